// libFuzzer target for the PNG decoder, the way skins from downloads and user files reach it:
// straight from bytes (DecodePng) and through a file on disk (LoadPngFile, as Resources and the
// gallery import load). Besides the sanitizers it checks the decoder's promises and traps when
// one is broken:
//   1. a failed decode leaves the target image untouched and says "PNG: ...";
//   2. a decoded image lies within the limits and re-encodes to a PNG that decodes to the same
//      pixels;
//   3. loading the same bytes from a file gives the same result as decoding them directly.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "engine/image/Image.h"
#include "engine/image/Png.h"

namespace {

// Smaller than the app's limits so the fuzzer spends its time on parsing, not on zeroing
// 64 MiB buffers; the size checks themselves are the same code either way.
engine::PngLimits FuzzLimits() {
  engine::PngLimits limits;
  limits.maxWidth = 512;
  limits.maxHeight = 512;
  limits.maxChunkBytes = 64 << 10;
  limits.maxChunkCacheBytes = 256 << 10;
  return limits;
}

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// The file the on-disk path reads: a scratch file that is unlinked as soon as it exists, and
// reached through /proc/self/fd. Nothing is left behind however the run ends, including the
// crashes, timeouts and memory limits after which libFuzzer exits without atexit handlers.
int ScratchFd() {
  static const int fd = [] {
    const char* dir = std::getenv("TMPDIR");
    std::string templ = std::string(dir != nullptr ? dir : "/tmp") + "/vx_fuzz_png_XXXXXX";
    const int made = mkstemp(templ.data());
    Check(made >= 0);
    Check(unlink(templ.c_str()) == 0);
    return made;
  }();
  return fd;
}

const std::string& ScratchPath() {
  static const std::string path = "/proc/self/fd/" + std::to_string(ScratchFd());
  return path;
}

void WriteScratch(const std::uint8_t* data, std::size_t size) {
  const int fd = ScratchFd();
  Check(ftruncate(fd, 0) == 0);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
    Check(n > 0);
    done += static_cast<std::size_t>(n);
  }
}

bool SamePixels(const engine::Image& a, const engine::Image& b) {
  return a.width() == b.width() && a.height() == b.height() &&
         (a.sizeInBytes() == 0 || std::memcmp(a.data(), b.data(), a.sizeInBytes()) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const engine::PngLimits limits = FuzzLimits();
  const std::span<const std::uint8_t> bytes(data, size);

  engine::Image img(3, 2);
  img.SetPixel8(1, 1, {1, 2, 3, 4});
  const std::uint64_t before = img.version();
  const engine::Status st = engine::DecodePng(bytes, img, limits);
  if (!st.ok()) {
    Check(st.message().rfind("PNG: ", 0) == 0);
    Check(img.version() == before && img.width() == 3 && img.height() == 2);
    Check(img.GetPixel8(1, 1) == engine::Rgba8{1, 2, 3, 4});
  } else {
    Check(img.width() >= 1 && img.width() <= limits.maxWidth);
    Check(img.height() >= 1 && img.height() <= limits.maxHeight);
    Check(img.sizeInBytes() == static_cast<std::size_t>(img.width()) * img.height() * 4);
    std::vector<std::uint8_t> png;
    Check(engine::EncodePng(img, png).ok());
    engine::Image again;
    Check(engine::DecodePng(png, again, limits).ok());
    Check(SamePixels(img, again));
  }

  WriteScratch(data, size);
  engine::Image fromFile;
  const engine::Status fileSt = engine::LoadPngFile(ScratchPath(), fromFile, limits);
  Check(fileSt.ok() == st.ok());
  if (fileSt.ok()) Check(SamePixels(fromFile, img));
  return 0;
}
