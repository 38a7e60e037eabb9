#include "engine/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <random>
#include <system_error>

#include "engine/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMarker = ".tmp-";
constexpr std::size_t kMaxStem = 100;  // keeps the name under NAME_MAX for any target

std::string ErrnoText(int error) { return std::generic_category().message(error); }

Status WriteError(const fs::path& target, const char* step, int error) {
  return Status::Io("cannot write " + target.string() + ": " + step + ": " + ErrnoText(error));
}

// Unique per process (pid), per call (counter) and per run (the salt, in case a pid is reused
// while an old temporary survives a crash).
std::uint32_t Salt() {
  static const std::uint32_t salt = std::random_device{}();
  return salt;
}
std::atomic<std::uint32_t> gCounter{0};

std::string MakeName(const fs::path& target, std::uint32_t counter) {
  // Dot-prefixed so that file pickers hide it.
  return "." + target.filename().string().substr(0, kMaxStem) + std::string(kMarker) +
         std::to_string(getpid()) + "-" + std::to_string(Salt()) + "-" + std::to_string(counter);
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The rename is only durable once the folder's entry list is on disk. Best effort: some file
// systems refuse fsync on a folder, and the data itself is already safe.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Digits only, no sign, no leading junk, and within the type.
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
  if (text.empty() || text.size() > 10) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

bool WriterMayBeAlive(const TemporaryName& name) {
  if (name.pid == static_cast<long>(getpid())) return name.salt == Salt();
  // EPERM: a process of that pid exists but is someone else's; it may be the writer.
  return ::kill(static_cast<pid_t>(name.pid), 0) == 0 || errno != ESRCH;
}

// Steps 1 to 3 of every write: a new temporary file beside `target` (for the name and the
// permission bits of an existing target), its bytes written and synced. On failure nothing is
// left behind.
Status WriteTemporary(const fs::path& target, std::span<const std::uint8_t> bytes,
                      fs::path& temporary) {
  if (target.empty() || !target.has_filename()) {
    return Status::Invalid("cannot write \"" + target.string() + "\": not a file name");
  }
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");

  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temporary = folder / MakeName(target, gCounter.fetch_add(1));
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return WriteError(target, "cannot create a temporary file", errno);

  const auto fail = [&](const char* step) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.c_str());
    return WriteError(target, step, error);
  };

  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
    if (::fchmod(fd, existing.st_mode & 07777) != 0) return fail("cannot copy permissions");
  }
  if (!WriteAll(fd, bytes.data(), bytes.size())) return fail("write failed");
  if (::fsync(fd) != 0) return fail("sync failed");
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return fail("close failed");
  return Status::Ok();
}

// Far more than an export folder holds of one name; bounds the search if something is wrong.
constexpr int kMaxNameSuffix = 100000;

}  // namespace

// Gives the temporary file the name `target` unless that name is taken; EEXIST when it is.
// The kernel's no-replace rename checks and renames in one step; where the file system lacks
// it, a hard link does the same; where that is refused too (FAT), a look before the rename is
// the best there is.
int RenameNoReplace(const fs::path& temporary, const fs::path& target) {
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
    return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (::link(temporary.c_str(), target.c_str()) == 0) {
    ::unlink(temporary.c_str());
    return 0;
  }
  if (errno == EEXIST) return EEXIST;
  if (errno != EPERM && errno != EOPNOTSUPP && errno != EXDEV) return errno;
  struct stat taken {};
  if (::lstat(target.c_str(), &taken) == 0) return EEXIST;
  return ::rename(temporary.c_str(), target.c_str()) == 0 ? 0 : errno;
}

Status WriteFileAtomic(const fs::path& target, std::span<const std::uint8_t> bytes) {
  fs::path temporary;
  if (Status s = WriteTemporary(target, bytes, temporary); !s) return s;
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return WriteError(target, "cannot replace the file", error);
  }
  SyncFolder(target.has_parent_path() ? target.parent_path() : fs::path("."));
  return Status::Ok();
}

namespace {

// Writes `bytes` under the first free name of nameFor(0), nameFor(1), ... (see
// WriteNewFileAtomic).
template <class NameFor>
Status WriteUnderFreeName(const fs::path& folder, const NameFor& nameFor,
                          std::span<const std::uint8_t> bytes, fs::path& written) {
  fs::path temporary;
  if (Status s = WriteTemporary(nameFor(0), bytes, temporary); !s) return s;
  for (int k = 0; k < kMaxNameSuffix; ++k) {
    const fs::path target = nameFor(k);
    const int error = RenameNoReplace(temporary, target);
    if (error == EEXIST) continue;
    if (error != 0) {
      ::unlink(temporary.c_str());
      return WriteError(target, "cannot name the file", error);
    }
    SyncFolder(folder);
    written = target;
    return Status::Ok();
  }
  ::unlink(temporary.c_str());
  return Status::Io("cannot write " + nameFor(0).string() + ": every name up to " +
                    nameFor(kMaxNameSuffix - 1).filename().string() + " is taken");
}

}  // namespace

Status WriteNewFileAtomic(const fs::path& folder, std::string_view stem, std::string_view extension,
                          std::span<const std::uint8_t> bytes, fs::path& written) {
  const auto nameFor = [&](int k) {
    std::string name(stem);
    if (k > 0) name += "-" + std::to_string(k);
    return folder / (name + std::string(extension));
  };
  return WriteUnderFreeName(folder, nameFor, bytes, written);
}

Status WriteNumberedFileAtomic(const fs::path& folder, std::string_view prefix,
                               std::string_view extension, std::span<const std::uint8_t> bytes,
                               fs::path& written) {
  const auto nameFor = [&](int k) {
    return folder / (std::string(prefix) + std::to_string(k + 1) + std::string(extension));
  };
  return WriteUnderFreeName(folder, nameFor, bytes, written);
}

Status WriteFileAtomic(const fs::path& target, std::string_view text) {
  return WriteFileAtomic(
      target, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string NextTemporaryName(const fs::path& target) { return MakeName(target, gCounter.load()); }

std::optional<TemporaryName> ParseTemporaryName(std::string_view fileName) {
  if (fileName.size() < 2 || fileName.front() != '.') return std::nullopt;
  const std::size_t marker = fileName.rfind(kMarker);
  if (marker == std::string_view::npos || marker < 2) return std::nullopt;  // a stem is needed
  TemporaryName name;
  name.stem = std::string(fileName.substr(1, marker - 1));
  if (name.stem.size() > kMaxStem) return std::nullopt;

  std::string_view rest = fileName.substr(marker + kMarker.size());
  const std::size_t dash1 = rest.find('-');
  const std::size_t dash2 = dash1 == std::string_view::npos ? dash1 : rest.find('-', dash1 + 1);
  if (dash2 == std::string_view::npos) return std::nullopt;
  std::uint32_t pid = 0;
  if (!ParseNumber(rest.substr(0, dash1), pid) ||
      !ParseNumber(rest.substr(dash1 + 1, dash2 - dash1 - 1), name.salt) ||
      !ParseNumber(rest.substr(dash2 + 1), name.counter))
    return std::nullopt;
  // A pid is a positive pid_t; anything else was not written by us.
  if (pid == 0 || pid > 0x7fffffffu) return std::nullopt;
  name.pid = static_cast<long>(pid);
  return name;
}

int RemoveStaleTemporaries(const fs::path& folder, std::chrono::seconds minAge) {
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) {
    if (errno != ENOENT)
      log::Error("Cannot look for stale temporary files in {}: {}", log::Escaped(folder.string()),
                 ErrnoText(errno));
    return 0;
  }
  DIR* dir = ::fdopendir(dirFd);
  if (dir == nullptr) {
    log::Error("Cannot look for stale temporary files in {}: {}", log::Escaped(folder.string()),
               ErrnoText(errno));
    ::close(dirFd);
    return 0;
  }
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  int removed = 0, failed = 0;
  std::string firstFailure;
  while (const dirent* entry = ::readdir(dir)) {
    const std::optional<TemporaryName> name = ParseTemporaryName(entry->d_name);
    if (!name) continue;
    struct stat info {};
    if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode)) continue;
    if (now.tv_sec - info.st_mtim.tv_sec < minAge.count()) continue;
    if (WriterMayBeAlive(*name)) continue;
    // unlinkat never follows a link, so an entry swapped since the check is no danger.
    if (::unlinkat(dirFd, entry->d_name, 0) == 0) {
      ++removed;
    } else if (errno != ENOENT) {
      if (failed++ == 0)
        firstFailure = log::Escaped(entry->d_name) + std::string(": ") + ErrnoText(errno);
    }
  }
  ::closedir(dir);  // closes dirFd too
  if (removed > 0)
    log::Info("Removed {} stale temporary file{} from {}", removed, removed == 1 ? "" : "s",
              log::Escaped(folder.string()));
  if (failed > 0)
    log::Error("Cannot remove {} stale temporary file{} from {} ({})", failed,
               failed == 1 ? "" : "s", log::Escaped(folder.string()), firstFailure);
  return removed;
}

}  // namespace engine
