#pragma once
// Writes the autosave file on a thread of its own, so that the frame loop pays only for the
// skin image from the document and the PNG encoding (about 0.06 ms) and not for the sync to disk
// (about 1 ms on a virtual disk, tens of ms on a spinning one; bench/bench_files.cpp). Owned
// by the AutoSaveController, which alone calls it, from the main thread.
//
//  1. Write hands over one file's bytes and returns at once;
//  2. one writer thread writes them with the one atomic write (engine/AtomicFile.h), so a kill
//     at any moment leaves the last complete file and never half of one;
//  3. writes land in the order given: a write that arrives while another waits replaces the
//     waiting one, so an older content never lands after a newer one;
//  4. Flush waits until everything handed over is on disk (the quit's last autosave);
//     destruction flushes too, then ends the thread.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/Status.h"

namespace app {

class AutoSaveWriter {
 public:
  AutoSaveWriter() = default;
  ~AutoSaveWriter();
  AutoSaveWriter(const AutoSaveWriter&) = delete;
  AutoSaveWriter& operator=(const AutoSaveWriter&) = delete;

  // The folder of `file` is made again if something removed it.
  void Write(std::filesystem::path file, std::vector<std::uint8_t> bytes);
  void Flush();
  // The outcome of the last write finished since the previous call; nullopt when none was.
  std::optional<engine::Status> TakeResult();

 private:
  struct Job {
    std::filesystem::path file;
    std::vector<std::uint8_t> bytes;
  };
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::optional<Job> waiting_;
  bool busy_ = false, stop_ = false;
  std::optional<engine::Status> result_;
  std::thread thread_;  // started with the first write
};

}  // namespace app
