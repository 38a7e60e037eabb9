#include "platform/FileIo.h"

#include <fcntl.h>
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

}  // namespace platform
