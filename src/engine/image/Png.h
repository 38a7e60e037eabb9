#pragma once
// PNG coding for skins and app resources, on libspng. The character encodes its skin for every
// write-out, the gallery/game-folder/download paths decode what comes from outside, Resources
// loads the app's own images, and the fuzzer drives DecodePng with arbitrary bytes.
//
// Row order: a PNG file stores rows top-down (file row 0 at the top), an engine::Image stores
// them bottom-up (image row 0 at the bottom), so file pixel (x, r) is image pixel (x, h - 1 - r).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/Status.h"
#include "engine/image/Image.h"

namespace engine {

// Bounds on what a decode may allocate. Input comes from downloads and user files, so the image
// size is checked against these before any pixel buffer exists, and libspng is given both chunk
// limits: the cache limit bounds the total of ancillary chunk data it keeps (text, ICC profile,
// EXIF, ...) and a file over it is refused. With the defaults a decode never holds more than
// 64 MiB of pixels plus a few MiB of chunk data.
struct PngLimits {
  int maxWidth = 4096;
  int maxHeight = 4096;
  // Largest single chunk libspng buffers; must not exceed maxChunkCacheBytes.
  std::size_t maxChunkBytes = std::size_t{1} << 20;
  // Total of all ancillary chunk data kept while decoding.
  std::size_t maxChunkCacheBytes = std::size_t{4} << 20;
};

// One tEXt chunk: a keyword (1 to 79 Latin-1 characters) and its text. The app keeps facts about
// a skin this way (other tools keep and ignore such chunks).
struct PngText {
  std::string keyword;
  std::string text;
  friend bool operator==(const PngText&, const PngText&) = default;
};

// A PNG's size as its header gives it.
struct PngSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// True when DecodePng with `limits` refuses an image of this size.
inline bool OverLimits(const PngSize& size, const PngLimits& limits = {}) {
  return size.width > static_cast<std::uint32_t>(limits.maxWidth) ||
         size.height > static_cast<std::uint32_t>(limits.maxHeight);
}

// Largest file LoadPngFile reads; anything bigger is refused before reading.
inline constexpr std::size_t kMaxPngFileBytes = std::size_t{64} << 20;

// Decodes any PNG (grey, grey+alpha, palette with or without tRNS, RGB, RGBA; 1 to 16 bits;
// interlaced or not) to 8-bit RGBA. The tRNS chunk is applied; gamma is not, so stored values
// come through as they are. On failure `out` is left unchanged and the message starts "PNG: ".
// With `texts`, the file's tEXt chunks are put there in file order (other text chunks, zTXt and
// iTXt, are left out); on failure it is left unchanged too.
Status DecodePng(std::span<const std::uint8_t> bytes, Image& out, const PngLimits& limits = {},
                 std::vector<PngText>* texts = nullptr);

// Reads only the signature and the header chunk (IHDR) of `bytes`, checked by libspng (a size
// from 1 to 2^31 - 1 each way, a valid colour type and depth; libspng checks the chunk's CRC
// only later, on reading on), and no pixel: a caller learns the size of an image too large to
// decode, or one it would not decode at that size. On failure `size` is left unchanged and the
// message starts "PNG: ".
Status ReadPngHeader(std::span<const std::uint8_t> bytes, PngSize& size);

// Encodes `img` as an 8-bit RGBA PNG (file rows top-down), with one tEXt chunk per entry of
// `texts` ahead of the image data. Refuses an empty image, a keyword that is empty, longer
// than 79 bytes or holds a character PNG does not allow, and an empty text (libspng writes
// none). On failure `out` is left unchanged.
Status EncodePng(const Image& img, std::vector<std::uint8_t>& out,
                 std::span<const PngText> texts = {});

// Reads the file at `path` (at most kMaxPngFileBytes) and decodes it into `out`. On failure `out`
// is left unchanged and the message names the path. With `fileBytes`, the file as read is left
// there too (whether or not it decoded), for a caller that keeps it to decode again later.
Status LoadPngFile(const std::string& path, Image& out, const PngLimits& limits = {},
                   std::vector<std::uint8_t>* fileBytes = nullptr);

// Width and height from the header (IHDR) of the PNG file at `path`, reading only its first
// 24 bytes, so that a caller can refuse an image by its size before the file is read in full or
// decoded. Fails, without blocking, for anything that is not a regular file starting with a PNG
// signature and an IHDR chunk; the sizes are as stored (DecodePng checks them against limits).
Status PeekPngSize(const std::string& path, std::uint32_t& width, std::uint32_t& height);

// The checks ReadFileCapped makes before it reads: `path` is a regular file of at most
// `maxBytes` bytes (its size in `size`), for a reader that takes the file bit by bit.
Status CheckFileCapped(const std::string& path, std::size_t maxBytes, std::uintmax_t& size);

// Reads a whole regular file of at most `maxBytes` bytes into `out` (unchanged on failure). Special
// files (FIFOs, devices) are refused so that a read can never block or run forever.
Status ReadFileCapped(const std::string& path, std::size_t maxBytes,
                      std::vector<std::uint8_t>& out);

}  // namespace engine
