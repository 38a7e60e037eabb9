/*
 * Starts, resumes and destroys coroutine frames; the scheduler owns each from Start until it is
 * done.
 */
#include "engine/Task.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine {

void Task::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    log::Error("Task ended with an exception: {}", e.what());
  } catch (...) {
    log::Error("Task ended with an unknown exception");
  }
}

TaskScheduler::~TaskScheduler() {
  for (auto h : owned_) h.destroy();
}

void TaskScheduler::Start(Task task) {
  auto h = task.handle_;
  // Emptied so that the destructor of task leaves the frame to owned_.
  task.handle_ = {};
  if (!h) {  // a task that was already started (moved from)
    log::Error("TaskScheduler: Start was given a task with nothing to run");
    return;
  }
  owned_.push_back(h);
  Step(h);
}

void TaskScheduler::ResumeAll() {
  std::vector<std::coroutine_handle<>> now;
  // Swapped out because resumed tasks may push themselves onto waiting_ during the loop.
  now.swap(waiting_);
  for (auto h : now) Step(h);
}

void TaskScheduler::Step(std::coroutine_handle<> h) {
  h.resume();
  // final_suspend keeps a finished frame allocated, so it is destroyed here.
  if (h.done()) {
    std::erase(owned_, h);
    h.destroy();
  }
}

}  // namespace engine
