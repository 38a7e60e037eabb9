#include "platform/FileIo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

namespace platform {
namespace fs = std::filesystem;
using engine::Status;

namespace {

std::string ErrnoText(int error) { return std::generic_category().message(error); }

}  // namespace

Status ReadFile(const fs::path& file, std::vector<std::uint8_t>& out, std::size_t maxBytes) {
  const auto error = [&](const std::string& reason,
                         engine::ErrorKind kind = engine::ErrorKind::Io) {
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
    return error(
        "it is " + std::to_string(size) + " bytes, over the limit of " + std::to_string(maxBytes),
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

std::string UtcStamp(std::time_t when) {
  std::tm utc{};
  gmtime_r(&when, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  return stamp;
}

Status KeepAside(const fs::path& file, fs::path& aside, std::time_t when) {
  const std::string base = file.string() + ".bad-" + UtcStamp(when);
  // Far more than one second's worth of kept files; bounds the search if something is wrong.
  constexpr int kMaxSuffix = 1000;
  for (int k = 0; k < kMaxSuffix; ++k) {
    const fs::path name = k == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(k));
    const int error = engine::RenameNoReplace(file, name);
    if (error == EEXIST) continue;
    if (error != 0) {
      return Status::Io("cannot move " + file.string() + " aside: " + ErrnoText(error));
    }
    aside = name;
    return Status::Ok();
  }
  return Status::Io("cannot move " + file.string() + " aside: every name is taken");
}

bool OwnedByAnotherUser(const fs::path& path, unsigned self) {
  const auto foreign = [self](const struct stat& info) {
    return info.st_uid != self && info.st_uid != 0;
  };
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return false;
  if (foreign(info)) return true;
  // A link of ours may still lead into another user's folder.
  if (S_ISLNK(info.st_mode) && ::stat(path.c_str(), &info) == 0) return foreign(info);
  return false;
}

bool OwnedByAnotherUser(const fs::path& path) {
  return OwnedByAnotherUser(path, static_cast<unsigned>(::getuid()));
}

FileLock::FileLock(const fs::path& file) {
  // Read-only is enough for flock, and lets an existing lock file in a folder we may no longer
  // write to be locked all the same.
  fd_ = ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) {
    reason_ = "cannot open " + file.string() + ": " + ErrnoText(errno);
    return;
  }
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    if (error == EWOULDBLOCK) {
      outcome_ = Outcome::Busy;
      reason_ = file.string() + " is locked by another";
    } else {
      reason_ = "cannot lock " + file.string() + ": " + ErrnoText(error);
    }
    return;
  }
  outcome_ = Outcome::Held;
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // the lock goes with the last open of it
}

}  // namespace platform
