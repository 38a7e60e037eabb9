#include "platform/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <random>
#include <string>
#include <system_error>
#include <utility>

namespace platform {
namespace fs = std::filesystem;
using engine::Status;

namespace {

std::string ErrnoText(int error) { return std::generic_category().message(error); }

Status WriteError(const fs::path& target, const char* step, int error) {
  return Status::Io("cannot write " + target.string() + ": " + step + ": " + ErrnoText(error));
}

// Unique per process (pid), per call (counter) and per run (random salt, in case a pid is
// reused while an old temporary survives a crash). Dot-prefixed so file pickers hide it.
std::string TemporaryName(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  static const unsigned salt = std::random_device{}();
  // Keeps the name under NAME_MAX even for a target whose own name is near it.
  const std::string stem = target.filename().string().substr(0, 100);
  return "." + stem + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(salt) + "-" +
         std::to_string(counter.fetch_add(1));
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

}  // namespace

Status WriteFileAtomic(const fs::path& target, std::span<const std::uint8_t> bytes) {
  if (target.empty() || !target.has_filename()) {
    return Status::Invalid("cannot write \"" + target.string() + "\": not a file name");
  }
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");

  fs::path temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temporary = folder / TemporaryName(target);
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
  if (::rename(temporary.c_str(), target.c_str()) != 0) return fail("cannot replace the file");
  SyncFolder(folder);
  return Status::Ok();
}

Status WriteFileAtomic(const fs::path& target, std::string_view text) {
  return WriteFileAtomic(
      target, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Status ReadFile(const fs::path& file, std::vector<std::uint8_t>& out, std::size_t maxBytes) {
  const auto error = [&](const std::string& reason, engine::ErrorKind kind = engine::ErrorKind::Io) {
    return Status::Error(kind, "cannot read " + file.string() + ": " + reason);
  };
  // O_NONBLOCK so that opening a FIFO does not wait for a writer; it does nothing for files.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    const int e = errno;
    return error(ErrnoText(e), e == ENOENT ? engine::ErrorKind::NotFound : engine::ErrorKind::Io);
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};

  struct stat info {};
  if (::fstat(fd, &info) != 0) return error(ErrnoText(errno));
  if (!S_ISREG(info.st_mode)) return error("not a regular file", engine::ErrorKind::Invalid);
  const auto size = static_cast<std::uintmax_t>(info.st_size);
  if (size > maxBytes) {
    return error("it is " + std::to_string(size) + " bytes, over the limit of " +
                     std::to_string(maxBytes),
                 engine::ErrorKind::Invalid);
  }

  // The size can change while we read (or be reported as 0, as in /proc), so read until end of
  // file and hold the limit on what actually arrives; one byte over the limit is room enough
  // to notice that it went past.
  const std::size_t room = maxBytes < SIZE_MAX ? maxBytes + 1 : maxBytes;
  std::vector<std::uint8_t> bytes(std::min<std::size_t>(static_cast<std::size_t>(size) + 1, room));
  std::size_t done = 0;
  while (true) {
    if (done == bytes.size()) {
      if (done > maxBytes) {
        return error("it grew over the limit of " + std::to_string(maxBytes) + " bytes");
      }
      bytes.resize(bytes.size() < room / 2 ? bytes.size() * 2 : room);
    }
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return error(ErrnoText(errno));
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  out = std::move(bytes);
  return Status::Ok();
}

}  // namespace platform
