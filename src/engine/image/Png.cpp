#include "engine/image/Png.h"

#include <spng.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>
#include <tuple>
#include <utility>

namespace engine {

namespace {

struct SpngCtxDeleter {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using SpngCtx = std::unique_ptr<spng_ctx, SpngCtxDeleter>;

std::string SpngText(int code) { return std::string(spng_strerror(code)); }

// Width and height straight from the IHDR bytes, for the "too large" message: once libspng's
// own limit trips it no longer hands the header out. Valid whenever libspng got as far as
// checking the limits, which needs a complete signature and IHDR.
std::pair<std::uint32_t, std::uint32_t> RawIhdrSize(std::span<const std::uint8_t> bytes) {
  auto be32 = [&](std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
  };
  if (bytes.size() < 24) return {0, 0};
  return {be32(16), be32(20)};
}

Status TooLarge(std::uint64_t width, std::uint64_t height, const PngLimits& limits) {
  return Status::Invalid("PNG: image too large (" + std::to_string(width) + "x" +
                         std::to_string(height) + ", limit " + std::to_string(limits.maxWidth) +
                         "x" + std::to_string(limits.maxHeight) + ")");
}

// Turns a libspng error into a message a user or a log reader can act on.
Status DecodeError(int code, std::span<const std::uint8_t> bytes, const PngLimits& limits) {
  switch (code) {
    case SPNG_IO_EOF:
    case SPNG_EOF:
    case SPNG_EIDAT_TOO_SHORT:
      return Status::Invalid("PNG: truncated data (" + SpngText(code) + ")");
    case SPNG_ESIGNATURE:
      return Status::Invalid("PNG: not a PNG image (" + SpngText(code) + ")");
    case SPNG_EUSER_WIDTH:
    case SPNG_EUSER_HEIGHT: {
      const auto [w, h] = RawIhdrSize(bytes);
      return TooLarge(w, h, limits);
    }
    case SPNG_ECHUNK_CRC:
    case SPNG_EIDAT_STREAM:
    case SPNG_EZLIB:
    case SPNG_EFILTER:
      return Status::Invalid("PNG: corrupt data (" + SpngText(code) + ")");
    case SPNG_EMEM:
    case SPNG_ECHUNK_LIMITS:
      // Older libspng versions report a chunk over the limits as out of memory.
      return Status::Invalid("PNG: chunk data over the size limit or out of memory (" +
                             SpngText(code) + ")");
    default:
      return Status::Invalid("PNG: invalid image (" + SpngText(code) + ")");
  }
}

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Checked before libspng sees the bytes: it reads signature and header in one go, so a short
// non-PNG input would otherwise be reported as truncated rather than as not a PNG at all.
Status CheckSignature(std::span<const std::uint8_t> bytes) {
  const std::size_t n = std::min(bytes.size(), sizeof kSignature);
  if (!std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n), kSignature)) {
    return Status::Invalid("PNG: not a PNG image (no PNG signature)");
  }
  if (n < sizeof kSignature) return Status::Invalid("PNG: truncated data (incomplete signature)");
  return Status::Ok();
}

// libspng stops reading once the image data is complete and tolerates a cut inside the final
// IEND chunk; walking the chunk lengths makes every truncated file fail the same way.
bool EndsWithCompleteIend(std::span<const std::uint8_t> bytes) {
  std::uint64_t pos = sizeof kSignature;
  while (pos + 12 <= bytes.size()) {
    const std::size_t at = static_cast<std::size_t>(pos);
    const std::uint64_t length = (std::uint64_t{bytes[at]} << 24) |
                                 (std::uint64_t{bytes[at + 1]} << 16) |
                                 (std::uint64_t{bytes[at + 2]} << 8) | std::uint64_t{bytes[at + 3]};
    const std::uint64_t end = pos + 12 + length;
    if (end > bytes.size()) return false;
    if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0) return true;
    pos = end;
  }
  return false;
}

// Swaps rows end for end: file order (top-down) <-> image order (bottom-up).
void FlipRows(std::vector<std::uint8_t>& pixels, std::size_t rowBytes, std::size_t rows) {
  if (rows < 2) return;
  for (std::size_t top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(top * rowBytes),
                     pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * rowBytes),
                     pixels.begin() + static_cast<std::ptrdiff_t>(bottom * rowBytes));
  }
}

}  // namespace

Status DecodePng(std::span<const std::uint8_t> bytes, Image& out, const PngLimits& limits,
                 std::vector<PngText>* texts) {
  if (bytes.empty()) return Status::Invalid("PNG: empty data");
  // libspng rejects a chunk limit above the cache limit; say so plainly, not as a bad file.
  if (limits.maxWidth < 1 || limits.maxHeight < 1 ||
      limits.maxChunkBytes > limits.maxChunkCacheBytes) {
    return Status::Invalid("PNG: invalid decode limits");
  }
  if (Status st = CheckSignature(bytes); !st) return st;

  SpngCtx ctx(spng_ctx_new(0));
  if (!ctx) return Status::Invalid("PNG: out of memory");
  // Limits go in before the header is read, so libspng itself refuses an oversized IHDR.
  int rc = spng_set_image_limits(ctx.get(), static_cast<std::uint32_t>(limits.maxWidth),
                                 static_cast<std::uint32_t>(limits.maxHeight));
  if (rc == SPNG_OK) {
    rc = spng_set_chunk_limits(ctx.get(), limits.maxChunkBytes, limits.maxChunkCacheBytes);
  }
  // A damaged critical chunk fails the decode; a damaged ancillary one (text, time, ...) holds
  // nothing a skin needs and is dropped, as most PNG readers do.
  if (rc == SPNG_OK) rc = spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_DISCARD);
  if (rc == SPNG_OK) rc = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());
  if (rc != SPNG_OK) return DecodeError(rc, bytes, limits);

  spng_ihdr ihdr{};
  rc = spng_get_ihdr(ctx.get(), &ihdr);
  if (rc != SPNG_OK) return DecodeError(rc, bytes, limits);
  // Checked again here so the bound never depends on libspng's defaults alone.
  if (ihdr.width > static_cast<std::uint32_t>(limits.maxWidth) ||
      ihdr.height > static_cast<std::uint32_t>(limits.maxHeight)) {
    return TooLarge(ihdr.width, ihdr.height, limits);
  }

  std::size_t size = 0;
  rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size);
  if (rc != SPNG_OK) return DecodeError(rc, bytes, limits);
  const std::size_t rowBytes = std::size_t{ihdr.width} * 4;
  if (size != rowBytes * ihdr.height) return Status::Invalid("PNG: unexpected decoded size");

  std::vector<std::uint8_t> pixels(size);
  rc = spng_decode_image(ctx.get(), pixels.data(), pixels.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
  // Reads on to IEND, which checks the last IDAT's CRC and any chunks after the image data.
  if (rc == SPNG_OK) rc = spng_decode_chunks(ctx.get());
  if (rc != SPNG_OK) return DecodeError(rc, bytes, limits);
  if (!EndsWithCompleteIend(bytes)) return Status::Invalid("PNG: truncated data (no end chunk)");

  std::vector<PngText> found;
  if (texts) {
    std::uint32_t n = 0;
    // SPNG_ECHUNKAVAIL: the file has no text chunk.
    if (spng_get_text(ctx.get(), nullptr, &n) == SPNG_OK && n > 0) {
      std::vector<spng_text> all(n);
      if (spng_get_text(ctx.get(), all.data(), &n) == SPNG_OK)
        for (const spng_text& t : all)
          if (t.type == SPNG_TEXT) found.push_back({t.keyword, std::string(t.text, t.length)});
    }
  }

  FlipRows(pixels, rowBytes, ihdr.height);
  if (!out.Assign(static_cast<int>(ihdr.width), static_cast<int>(ihdr.height), std::move(pixels))) {
    return Status::Invalid("PNG: internal size mismatch");
  }
  if (texts) *texts = std::move(found);
  return Status::Ok();
}

Status ReadPngHeader(std::span<const std::uint8_t> bytes, PngSize& size) {
  if (bytes.empty()) return Status::Invalid("PNG: empty data");
  if (Status st = CheckSignature(bytes); !st) return st;
  SpngCtx ctx(spng_ctx_new(0));
  if (!ctx) return Status::Invalid("PNG: out of memory");
  // libspng's own ceiling (2^31 - 1 each way), not the decode limits: the size is what is asked.
  const PngLimits none{INT32_MAX, INT32_MAX};
  int rc = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());
  spng_ihdr ihdr{};
  if (rc == SPNG_OK) rc = spng_get_ihdr(ctx.get(), &ihdr);
  if (rc != SPNG_OK) return DecodeError(rc, bytes, none);
  size = {ihdr.width, ihdr.height};
  return Status::Ok();
}

Status EncodePng(const Image& img, std::vector<std::uint8_t>& out, std::span<const PngText> texts) {
  if (img.empty()) return Status::Invalid("PNG: cannot encode an empty image");
  // PNG keywords: 1 to 79 printable Latin-1 characters, no leading, trailing or double space.
  for (const PngText& t : texts) {
    const std::string& k = t.keyword;
    bool ok = !k.empty() && k.size() <= 79 && k.front() != ' ' && k.back() != ' ' &&
              k.find("  ") == std::string::npos;
    for (const char c : k) {
      const auto u = static_cast<unsigned char>(c);
      ok = ok && ((u >= 32 && u <= 126) || u >= 161);
    }
    if (!ok) return Status::Invalid("PNG: invalid text keyword");
    if (t.text.empty()) return Status::Invalid("PNG: empty text for " + k);
  }

  SpngCtx ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx) return Status::Invalid("PNG: out of memory");
  int rc = spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  // Tuned for skins (64x64 pixel art, encoded on every autosave): unfiltered rows compress
  // better than filtered ones for flat colours, and a small window and hash table keep zlib's
  // set-up cost down. Measured on a 64x64 skin: about 8x faster and 25% smaller than libspng's
  // defaults. Larger images still encode correctly, only less tightly.
  for (const auto& [option, value] :
       {std::pair{SPNG_IMG_COMPRESSION_LEVEL, 3}, std::pair{SPNG_IMG_WINDOW_BITS, 12},
        std::pair{SPNG_IMG_MEM_LEVEL, 5},
        std::pair{SPNG_FILTER_CHOICE, int{SPNG_DISABLE_FILTERING}}}) {
    if (rc == SPNG_OK) rc = spng_set_option(ctx.get(), option, value);
  }

  spng_ihdr ihdr{};
  ihdr.width = static_cast<std::uint32_t>(img.width());
  ihdr.height = static_cast<std::uint32_t>(img.height());
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  if (rc == SPNG_OK) rc = spng_set_ihdr(ctx.get(), &ihdr);

  // libspng keeps pointers to the texts until the encode ends; `texts` outlives it.
  std::vector<spng_text> chunks(texts.size());
  for (std::size_t k = 0; k < texts.size(); ++k) {
    spng_text& c = chunks[k];
    std::memcpy(c.keyword, texts[k].keyword.data(), texts[k].keyword.size());
    c.keyword[texts[k].keyword.size()] = '\0';
    c.type = SPNG_TEXT;
    c.length = texts[k].text.size();
    c.text = const_cast<char*>(texts[k].text.data());
  }
  if (rc == SPNG_OK && !chunks.empty())
    rc = spng_set_text(ctx.get(), chunks.data(), static_cast<std::uint32_t>(chunks.size()));

  // Row by row, top file row first, straight from the image: no flipped copy is needed.
  if (rc == SPNG_OK) {
    rc = spng_encode_image(ctx.get(), nullptr, 0, SPNG_FMT_PNG,
                           SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE);
  }
  const std::size_t rowBytes = static_cast<std::size_t>(img.width()) * 4;
  for (int y = img.height() - 1; rc == SPNG_OK && y >= 0; --y) {
    rc = spng_encode_row(ctx.get(), img.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
  }
  // The last row reports "end of image"; anything else is a real failure.
  if (rc != SPNG_EOI) return Status::Invalid("PNG: encode failed (" + SpngText(rc) + ")");

  std::size_t length = 0;
  int error = 0;
  void* buffer = spng_get_png_buffer(ctx.get(), &length, &error);
  if (buffer == nullptr || error != SPNG_OK) {
    std::free(buffer);
    return Status::Invalid("PNG: encode failed (" + SpngText(error) + ")");
  }
  const auto* begin = static_cast<const std::uint8_t*>(buffer);
  out.assign(begin, begin + length);
  std::free(buffer);
  return Status::Ok();
}

Status CheckFileCapped(const std::string& path, std::size_t maxBytes, std::uintmax_t& size) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec || !fs::exists(status)) return Status::NotFound("file not found: " + path);
  if (!fs::is_regular_file(status)) return Status::Io("not a regular file: " + path);
  size = fs::file_size(path, ec);
  if (ec) return Status::Io("cannot read file size (" + ec.message() + "): " + path);
  if (size > maxBytes) {
    return Status::Invalid("file too large (" + std::to_string(size) + " bytes, limit " +
                           std::to_string(maxBytes) + "): " + path);
  }
  return Status::Ok();
}

Status ReadFileCapped(const std::string& path, std::size_t maxBytes,
                      std::vector<std::uint8_t>& out) {
  std::uintmax_t size = 0;
  if (Status s = CheckFileCapped(path, maxBytes, size); !s) return s;

  std::ifstream in(path, std::ios::binary);
  if (!in) return Status::Io("cannot open file: " + path);
  // Ask for one byte more than the size seen, so a file that grew since is noticed and refused.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size) + 1);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) return Status::Io("read error: " + path);
  const auto got = static_cast<std::size_t>(in.gcount());
  if (got > size) return Status::Io("file changed while reading: " + path);
  bytes.resize(got);
  out = std::move(bytes);
  return Status::Ok();
}

Status PeekPngSize(const std::string& path, std::uint32_t& width, std::uint32_t& height) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec || !fs::exists(status)) return Status::NotFound("PNG: file not found: " + path);
  // Opening a FIFO or a device could block; only regular files are read.
  if (!fs::is_regular_file(status)) return Status::Io("PNG: not a regular file: " + path);
  std::array<std::uint8_t, 24> head{};
  std::ifstream in(path, std::ios::binary);
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  if (in.gcount() != static_cast<std::streamsize>(head.size()) ||
      !std::equal(std::begin(kSignature), std::end(kSignature), head.begin()) ||
      std::memcmp(head.data() + 12, "IHDR", 4) != 0) {
    return Status::Invalid("PNG: no PNG header in " + path);
  }
  std::tie(width, height) = RawIhdrSize(head);
  return Status::Ok();
}

Status LoadPngFile(const std::string& path, Image& out, const PngLimits& limits,
                   std::vector<std::uint8_t>* fileBytes) {
  std::vector<std::uint8_t> bytes;
  Status read = ReadFileCapped(path, kMaxPngFileBytes, bytes);
  if (!read) return Status::Invalid("PNG: " + read.message());
  Status decoded = DecodePng(bytes, out, limits);
  if (fileBytes) *fileBytes = std::move(bytes);
  if (!decoded) return Status::Error(decoded.kind(), decoded.message() + " in " + path);
  return Status::Ok();
}

}  // namespace engine
