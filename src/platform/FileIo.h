#pragma once
// Whole-file reads and writes for everything the app stores (skins, settings, cache). Writes
// are atomic so that a crash, a full disk or a kill mid-save leaves either the old file or the
// new one, never half of one; they go through the engine's one atomic-write routine, which the
// engine's own screenshot writer shares (the engine may not link platform/).
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/AtomicFile.h"
#include "engine/Status.h"

namespace platform {

// Writes `bytes` to a new file beside `target`, syncs it to disk, then renames it over
// `target`. On failure the temporary file is removed and `target` is untouched. An existing
// target's permission bits are kept. The folder must exist. (engine/AtomicFile.h)
using engine::WriteFileAtomic;

// Reads a whole regular file into `out`. Refuses (without reading) files larger than
// `maxBytes` and anything that is not a regular file, so a FIFO or device cannot hang or flood
// the caller. `out` is only changed on success.
engine::Status ReadFile(const std::filesystem::path& file, std::vector<std::uint8_t>& out,
                        std::size_t maxBytes);

// A moment in UTC as it goes into file names: "20261225T231900Z" (no colons, sorts by time).
std::string UtcStamp(std::time_t when);

// Moves a file (or whatever is at `file`) that the app cannot use out of the way, never over
// anything: to "<file>.bad-<UTC time>", with "-1", "-2", ... after it while that name is
// taken. On success `aside` is the new name. The file's own folder must allow the rename.
engine::Status KeepAside(const std::filesystem::path& file, std::filesystem::path& aside,
                         std::time_t when = std::time(nullptr));

// Whether what is at `path` (a link itself, and what it leads to) belongs to another user:
// neither the user `self` nor root. False when nothing is there. On a shared machine a folder
// that another user made in a world-writable place is not ours to read skins from or write
// them into.
bool OwnedByAnotherUser(const std::filesystem::path& path, unsigned self);
// The same for the user this process runs as.
bool OwnedByAnotherUser(const std::filesystem::path& path);

// An advisory lock (flock) on a file, made if missing, held for the life of the object. Locks
// of one file exclude each other across processes and across objects of one process (each
// holds its own open of the file), so one instance of the app can keep a folder to itself.
class FileLock {
 public:
  enum class Outcome {
    Held,    // ours until destruction
    Busy,    // another holds it
    Failed,  // the file cannot be opened or locked (see reason)
  };
  explicit FileLock(const std::filesystem::path& file);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  Outcome outcome() const { return outcome_; }
  const std::string& reason() const { return reason_; }

 private:
  int fd_ = -1;
  Outcome outcome_ = Outcome::Failed;
  std::string reason_;
};

}  // namespace platform
