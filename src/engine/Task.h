#pragma once
// Tasks that resume once per frame: C++20 coroutines driven by a TaskScheduler that the World
// resumes after the per-frame pass. A download, for instance, is written as
//   engine::Task Fetch(...) { while (!request.done()) co_await tasks.NextFrame(); ... }
// and started with tasks.Start(Fetch(...)). Tasks run on the main thread only.
#include <coroutine>
#include <exception>
#include <vector>

namespace engine {

class Task {
 public:
  struct promise_type {
    Task get_return_object() {
      return Task(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  Task(Task&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() {
    if (handle_) handle_.destroy();
  }

 private:
  friend class TaskScheduler;
  explicit Task(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
};

class TaskScheduler {
 public:
  TaskScheduler() = default;
  TaskScheduler(const TaskScheduler&) = delete;
  ~TaskScheduler();

  // Runs the task up to its first suspension now, then once per frame until it ends. A task
  // that was moved from (already started) is refused with an error.
  void Start(Task task);
  // Resumes every task waiting for the next frame (tasks suspended during this call wait for
  // the following one).
  void ResumeAll();
  std::size_t running() const { return waiting_.size(); }

  struct NextFrameAwaiter {
    TaskScheduler& scheduler;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) { scheduler.waiting_.push_back(h); }
    void await_resume() const noexcept {}
  };
  NextFrameAwaiter NextFrame() { return {*this}; }

 private:
  void Step(std::coroutine_handle<> h);
  std::vector<std::coroutine_handle<>> waiting_;
  std::vector<std::coroutine_handle<>> owned_;  // every live task frame, destroyed at the end
};

}  // namespace engine
