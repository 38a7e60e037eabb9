/*
 * Hands autosave bytes from the calling thread to one writer thread through a single waiting slot.
 * The mutex guards the slot, the flags and the result; wake_ signals new work or the stop, and
 * done_ a finished write.
 */
#include "app/files/AutoSaveWriter.h"

#include <utility>

#include "engine/AtomicFile.h"
#include "platform/Paths.h"

namespace app {

AutoSaveWriter::~AutoSaveWriter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void AutoSaveWriter::Write(std::filesystem::path file, std::vector<std::uint8_t> bytes) {
  {
    std::lock_guard lock(mutex_);
    waiting_ = Job{std::move(file), std::move(bytes)};
    // The new thread blocks on the mutex until this scope ends, so it finds the job already in
    // place.
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

void AutoSaveWriter::Flush() {
  std::unique_lock lock(mutex_);
  // A failed write ends the wait too; TakeResult tells which it was.
  done_.wait(lock, [this] { return !waiting_ && !busy_; });
}

std::optional<engine::Status> AutoSaveWriter::TakeResult() {
  std::lock_guard lock(mutex_);
  return std::exchange(result_, std::nullopt);
}

void AutoSaveWriter::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return waiting_ || stop_; });
    // On stop the waiting write still goes out: it is the user's latest work.
    if (!waiting_) return;
    Job job = std::move(*waiting_);
    waiting_.reset();
    busy_ = true;
    // Unlocked during the disk work, so Write can fill the slot again meanwhile; busy_ keeps Flush
    // waiting.
    lock.unlock();
    engine::Status s = platform::EnsureDir(job.file.parent_path());
    if (s) s = engine::WriteFileAtomic(job.file, job.bytes);
    lock.lock();
    busy_ = false;
    result_ = std::move(s);
    done_.notify_all();
  }
}

}  // namespace app
