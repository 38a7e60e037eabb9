/*
 * Checks PNG decoding, encoding, header reading and file loading against files built in memory.
 * Fixtures come either from libspng directly or from bytes assembled by hand with their own CRC,
 * so a mistake shared by the encoder and decoder under test cannot hide itself. Failure tests
 * decode into a prepared image and then require that its size, a marked pixel and its version are
 * unchanged, and that the message carries the expected words. File rows count from the top while
 * image rows count from the bottom, so the pixel checks convert between the two.
 */
#include <gtest/gtest.h>
#include <spng.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/image/Png.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// ---- Fixture builders: PNG files made with libspng directly, independent of EncodePng. ----

struct RawPng {
  int width = 0, height = 0;
  // The defaults from here to `interlaced` describe plain RGBA8, so a caller that wants that
  // format sets only the size and the rows.
  int colorType = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  int bitDepth = 8;
  bool interlaced = false;
  Bytes rows;  // PNG layout: file rows top-down, packed, 16-bit samples in host order
  std::vector<Rgba8> palette;
  std::vector<std::uint8_t> paletteAlpha;  // tRNS for palette images
  std::array<std::uint16_t, 3> trnsKey{};  // tRNS for grey (first value) and RGB images
  // A separate flag is needed because an all-zero key is a real colour: the grey cases below use
  // key 0.
  bool hasTrnsKey = false;
};

// Uses EXPECT rather than ASSERT throughout, because gtest's ASSERT macros return without a value
// and so cannot be used in a function that returns one.
Bytes EncodeWithSpng(const RawPng& raw) {
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr{};
  ihdr.width = static_cast<std::uint32_t>(raw.width);
  ihdr.height = static_cast<std::uint32_t>(raw.height);
  ihdr.bit_depth = static_cast<std::uint8_t>(raw.bitDepth);
  ihdr.color_type = static_cast<std::uint8_t>(raw.colorType);
  ihdr.interlace_method = raw.interlaced ? SPNG_INTERLACE_ADAM7 : SPNG_INTERLACE_NONE;
  // The header goes in first because libspng checks the palette and transparency chunks against
  // its colour type.
  EXPECT_EQ(spng_set_ihdr(ctx, &ihdr), 0);
  if (!raw.palette.empty()) {
    spng_plte plte{};
    plte.n_entries = static_cast<std::uint32_t>(raw.palette.size());
    for (std::size_t k = 0; k < raw.palette.size(); ++k) {
      plte.entries[k] = {raw.palette[k].r, raw.palette[k].g, raw.palette[k].b, 0};
    }
    EXPECT_EQ(spng_set_plte(ctx, &plte), 0);
  }
  // Runs after the palette is set, since tRNS for an indexed image refers to palette entries and
  // libspng wants those first.
  if (!raw.paletteAlpha.empty() || raw.hasTrnsKey) {
    spng_trns trns{};
    // Grey and RGB keys share the first value of `trnsKey`. Both are filled in and libspng uses
    // the one that matches the colour type, so no branch is needed here.
    trns.gray = raw.trnsKey[0];
    trns.red = raw.trnsKey[0];
    trns.green = raw.trnsKey[1];
    trns.blue = raw.trnsKey[2];
    trns.n_type3_entries = static_cast<std::uint32_t>(raw.paletteAlpha.size());
    std::copy(raw.paletteAlpha.begin(), raw.paletteAlpha.end(), trns.type3_alpha);
    EXPECT_EQ(spng_set_trns(ctx, &trns), 0);
  }
  const int rc =
      spng_encode_image(ctx, raw.rows.data(), raw.rows.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  EXPECT_EQ(rc, 0) << spng_strerror(rc);
  std::size_t len = 0;
  int err = 0;
  // The caller owns the buffer libspng returns, which is why it is copied into `out` and then
  // freed separately from the context.
  auto* buf = static_cast<std::uint8_t*>(spng_get_png_buffer(ctx, &len, &err));
  Bytes out(buf, buf + len);
  std::free(buf);
  spng_ctx_free(ctx);
  return out;
}

// An RGBA8 PNG whose file pixels (x, r), r counted from the top, are `at(x, r)`.
template <typename F>
Bytes MakeRgbaPng(int w, int h, F at) {
  RawPng raw;
  raw.width = w;
  raw.height = h;
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w; ++x) {
      const Rgba8 p = at(x, r);
      // Appending with the row loop outside gives the top-down, left-to-right order that the
      // packed rows need.
      raw.rows.insert(raw.rows.end(), {p.r, p.g, p.b, p.a});
    }
  return EncodeWithSpng(raw);
}

// A 16x16 gradient used as the valid starting point for the damage tests. No channel wraps: red
// and green reach 240, and alpha runs from 255 down to 225, so every pixel stays visible and
// neighbours differ.
Bytes SmallPng() {
  return MakeRgbaPng(16, 16, [](int x, int r) {
    return Rgba8{static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(r * 16), 77,
                 static_cast<std::uint8_t>(255 - x - r)};
  });
}

// The CRC that PNG chunks use, worked out bit by bit without a table. The chunk type IEND with no
// data gives 0xAE426082.
std::uint32_t Crc32(const std::uint8_t* p, std::size_t n) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t k = 0; k < n; ++k) {
    c ^= p[k];
    // `0u - (c & 1u)` is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in only for a set bit, without a branch.
    for (int b = 0; b < 8; ++b) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

// PNG stores integers with the most significant byte first, so 13 becomes 00 00 00 0D whatever the
// host's byte order.
void PutBe32(Bytes& out, std::uint32_t v) {
  out.insert(out.end(), {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                         static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
}

// One chunk with a correct length and CRC.
Bytes Chunk(const char type[4], const Bytes& data) {
  Bytes out;
  PutBe32(out, static_cast<std::uint32_t>(data.size()));
  // The CRC covers the type and the data but not the length, so the position just past the length
  // is kept as its starting point.
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBe32(out, Crc32(out.data() + typeAt, out.size() - typeAt));
  return out;
}

const Bytes kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// A well-formed signature and IHDR claiming w x h RGBA8, followed by nothing else.
Bytes HeaderOnly(std::uint32_t w, std::uint32_t h) {
  Bytes ihdr;
  PutBe32(ihdr, w);
  PutBe32(ihdr, h);
  // Bit depth 8, colour type 6 (RGBA), then the compression, filter and interlace methods, all 0.
  // With the two sizes this makes the 13 bytes of IHDR data, and a 33-byte result in total.
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  Bytes out = kSignature;
  const Bytes c = Chunk("IHDR", ihdr);
  out.insert(out.end(), c.begin(), c.end());
  return out;
}

// A sentinel target: failed decodes must leave it exactly as it was.
struct Sentinel {
  Image img{3, 2};
  std::uint64_t version;
  Sentinel() {
    img.SetPixel8(2, 1, {1, 2, 3, 4});
    // Read after the marker pixel is written, so that whatever the write does to the version is
    // already part of the baseline.
    version = img.version();
  }
  void ExpectUntouched() const {
    EXPECT_EQ(img.width(), 3);
    EXPECT_EQ(img.height(), 2);
    EXPECT_EQ(img.GetPixel8(2, 1), (Rgba8{1, 2, 3, 4}));
    EXPECT_EQ(img.version(), version);
  }
};

void ExpectDecodeFails(const Bytes& bytes, const std::string& messagePart,
                       const PngLimits& limits = {}) {
  Sentinel s;
  const Status st = DecodePng(bytes, s.img, limits);
  ASSERT_FALSE(st.ok());
  // `rfind` with position 0 can match only at the start, so this is a prefix check: the message
  // must begin with "PNG: ".
  EXPECT_EQ(st.message().rfind("PNG: ", 0), 0u) << st.message();
  EXPECT_NE(st.message().find(messagePart), std::string::npos) << st.message();
  s.ExpectUntouched();
}

// ---- Tests ----

TEST(PngTest, EncodeThenDecodeGivesBackEveryPixel) {
  Image img(13, 7);  // odd sizes catch row stride mistakes
  for (int x = 0; x < 13; ++x)
    for (int y = 0; y < 7; ++y) {
      // None of these products passes 255, so no two columns share a red value. Column 0 has alpha
      // 0 with a non-zero green above row 0, so a codec that drops the colour of transparent
      // pixels would fail the comparison.
      img.SetPixel8(x, y,
                    {static_cast<std::uint8_t>(x * 19), static_cast<std::uint8_t>(y * 37),
                     static_cast<std::uint8_t>(x * y), static_cast<std::uint8_t>(x * 20)});
    }
  Bytes png;
  ASSERT_TRUE(EncodePng(img, png).ok());
  // 33 bytes is the 8-byte signature plus the 25-byte IHDR chunk, so the fixed offsets read below
  // are in range.
  ASSERT_GT(png.size(), 33u);
  EXPECT_TRUE(std::equal(kSignature.begin(), kSignature.end(), png.begin()));
  // IHDR data starts at offset 16: width at 16 to 19, height at 20 to 23, then the bit depth at
  // 24.
  EXPECT_EQ(png[24], 8);  // bit depth
  EXPECT_EQ(png[25], 6);  // colour type RGBA

  Image back;
  ASSERT_TRUE(DecodePng(png, back).ok());
  ASSERT_EQ(back.width(), 13);
  ASSERT_EQ(back.height(), 7);
  EXPECT_EQ(0, std::memcmp(back.data(), img.data(), img.sizeInBytes()));
}

// Text chunks go out as tEXt ahead of the image data and come back in file order; a file
// without any gives none, and a keyword PNG does not allow is refused before anything is written.
TEST(PngTest, TextChunksRoundTripAndBadKeywordsAreRefused) {
  Image img(4, 4);
  img.SetPixel8(1, 2, {1, 2, 3, 4});
  const std::vector<PngText> texts = {{"vexelbrush-model", "slim"}, {"Comment", "made here"}};
  Bytes png;
  const Status encoded = EncodePng(img, png, texts);
  ASSERT_TRUE(encoded.ok()) << encoded.message();
  const std::string raw(png.begin(), png.end());
  // The keyword follows the chunk type with nothing between them, so one search proves both that
  // the chunk is tEXt and that the keyword is stored unchanged.
  ASSERT_NE(raw.find("tEXtvexelbrush-model"), std::string::npos);
  EXPECT_LT(raw.find("tEXt"), raw.find("IDAT"));
  Image back;
  // Starts with a stale entry to show that decoding replaces the list instead of appending to it.
  // The later decode of `plain` likewise has to empty a list that holds two entries.
  std::vector<PngText> read = {{"stale", "x"}};
  ASSERT_TRUE(DecodePng(png, back, {}, &read).ok());
  EXPECT_EQ(read, texts);
  EXPECT_EQ(back.GetPixel8(1, 2), (Rgba8{1, 2, 3, 4}));

  Bytes plain;
  ASSERT_TRUE(EncodePng(img, plain).ok());
  ASSERT_TRUE(DecodePng(plain, back, {}, &read).ok());
  EXPECT_TRUE(read.empty());

  for (const char* keyword : {"", " lead", "trail ", "two  spaces", "tab\there"}) {
    // The lone byte 7 shows that a refused encode neither clears nor extends the caller's buffer.
    Bytes out = {7};
    const std::vector<PngText> bad = {{keyword, "v"}};
    EXPECT_FALSE(EncodePng(img, out, bad).ok()) << keyword;
    EXPECT_EQ(out, Bytes{7}) << keyword;
  }
  // PNG keywords hold at most 79 bytes, so 80 is the first length that is too long. The second
  // case has a good keyword and is refused for its empty text.
  for (const PngText& bad : {PngText{std::string(80, 'k'), "v"}, PngText{"Comment", ""}}) {
    Bytes out;
    EXPECT_FALSE(EncodePng(img, out, std::vector<PngText>{bad}).ok()) << bad.keyword;
    EXPECT_TRUE(out.empty());
  }
}

TEST(PngTest, FileTopRowIsImageTopRow) {
  // Decode: the file's top-left pixel is image pixel (0, 63).
  const Bytes file = MakeRgbaPng(64, 64, [](int x, int r) {
    return x == 0 && r == 0 ? Rgba8{255, 0, 0, 255} : Rgba8{0, 0, 255, 255};
  });
  Image img;
  ASSERT_TRUE(DecodePng(file, img).ok());
  EXPECT_EQ(img.GetPixel(0, 63), (Color{1, 0, 0, 1}));
  EXPECT_EQ(img.GetPixel8(0, 0), (Rgba8{0, 0, 255, 255}));

  // Encode: image pixel (0, 63) is the first pixel that libspng itself reads from the file.
  Image top(64, 64);
  // Only this pixel is set, so the rest of the file should read back transparent and a flipped
  // image would move the green pixel to the last row.
  top.SetPixel8(0, 63, {0, 255, 0, 255});
  Bytes png;
  ASSERT_TRUE(EncodePng(top, png).ok());
  // Context flags of 0 make a decoder. Reading with libspng keeps DecodePng out of the check, so
  // matching flips in the encoder and decoder cannot cancel out.
  spng_ctx* ctx = spng_ctx_new(0);
  spng_set_png_buffer(ctx, png.data(), png.size());
  Bytes rgba(64 * 64 * 4);
  ASSERT_EQ(spng_decode_image(ctx, rgba.data(), rgba.size(), SPNG_FMT_RGBA8, 0), 0);
  spng_ctx_free(ctx);
  EXPECT_EQ(rgba[1], 255);
  EXPECT_EQ(rgba[3], 255);
  // Row 63, column 0 starts at byte 63 * 64 * 4 = 16128, and the added 3 selects its alpha.
  EXPECT_EQ(rgba[(63 * 64) * 4 + 3], 0);  // the file's bottom-left stays transparent
}

// Every colour type and bit depth, interlaced and not. Each case packs a known sample pattern,
// then checks each decoded pixel against the 8-bit RGBA the PNG rules give for that sample.
struct FormatCase {
  const char* name;
  int colorType;
  int bitDepth;
  bool interlaced;
  // For indexed colour this means a list of palette alphas; for grey and RGB it means a single
  // transparent colour key.
  bool trns;
};

class PngFormatTest : public ::testing::TestWithParam<FormatCase> {};

// Samples per pixel as stored in the file. An indexed pixel counts as one because it stores only
// its palette index.
int Channels(int colorType) {
  switch (colorType) {
    case SPNG_COLOR_TYPE_GRAYSCALE:
    case SPNG_COLOR_TYPE_INDEXED:
      return 1;
    case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA:
      return 2;
    case SPNG_COLOR_TYPE_TRUECOLOR:
      return 3;
    default:
      return 4;
  }
}

TEST_P(PngFormatTest, DecodesToRgba8) {
  const FormatCase fc = GetParam();
  constexpr int w = 9, h = 7;  // not a multiple of 8, and every Adam7 pass has pixels
  const int channels = Channels(fc.colorType);
  const int maxSample = (1 << fc.bitDepth) - 1;
  // A multiplicative hash that scatters samples over the full range of the bit depth and gives the
  // same values on every run. Unsigned arithmetic lets the product wrap. Pixel 0 at 8 bits gives
  // 0, 49 and 99 for its first three channels.
  const auto sampleAt = [&](int k, int c) {
    return ((k * 7 + c * 53) * 2654435761u >> 8) % (maxSample + 1);
  };
  // Shallow samples scale so that the maximum becomes 255: 1 at one bit gives 255, 1 at two bits
  // gives 85, and 5 at four bits gives 85. The division is exact because 1, 3, 15 and 255 all
  // divide 255. A 16-bit sample keeps its high byte, so 0x12FF gives 0x12.
  const auto to8 = [&](unsigned v) -> std::uint8_t {
    return fc.bitDepth == 16
               ? static_cast<std::uint8_t>(v >> 8)
               : static_cast<std::uint8_t>(v * 255 / static_cast<unsigned>(maxSample));
  };

  RawPng raw;
  raw.width = w;
  raw.height = h;
  raw.colorType = fc.colorType;
  raw.bitDepth = fc.bitDepth;
  raw.interlaced = fc.interlaced;
  if (fc.colorType == SPNG_COLOR_TYPE_INDEXED) {
    for (int k = 0; k <= maxSample; ++k) {
      // The casts wrap on purpose for large palettes: entry 9 has red 279 - 256 = 23. As 31 is
      // odd, all 256 possible entries still get different reds, so a wrong index shows up as a
      // wrong colour.
      raw.palette.push_back({static_cast<std::uint8_t>(k * 31), static_cast<std::uint8_t>(200 - k),
                             static_cast<std::uint8_t>(k * 7), 255});
    }
    // Index 0 becomes fully transparent and index 1 half so. Pixel 0 always has sample 0, which
    // guarantees the transparent pixel that the final count looks for.
    if (fc.trns) raw.paletteAlpha = {0, 128};  // entries past the list stay opaque
  }

  // The tRNS key is the first pixel's colour, so at least one pixel must turn transparent.
  const bool keyed = fc.trns && fc.colorType != SPNG_COLOR_TYPE_INDEXED;
  if (keyed) {
    raw.hasTrnsKey = true;
    for (int c = 0; c < channels; ++c) raw.trnsKey[c] = static_cast<std::uint16_t>(sampleAt(0, c));
  }

  std::vector<Rgba8> expected;
  for (int r = 0; r < h; ++r) {
    std::size_t bitPos = 0;
    const std::size_t rowStart = raw.rows.size();
    // Each row starts on a byte boundary, so its bit count is rounded up: nine 1-bit pixels take 2
    // bytes. `resize` zero-fills the new bytes, which the `|=` below relies on.
    raw.rows.resize(rowStart + (static_cast<std::size_t>(w) * channels * fc.bitDepth + 7) / 8);
    for (int x = 0; x < w; ++x) {
      const int k = r * w + x;
      unsigned s[4] = {};
      for (int c = 0; c < channels; ++c) {
        s[c] = sampleAt(k, c);
        if (fc.bitDepth == 16) {
          const auto v = static_cast<std::uint16_t>(s[c]);
          std::memcpy(&raw.rows[rowStart + bitPos / 8], &v, 2);  // host order for SPNG_FMT_PNG
        } else {
          // Samples fill each byte from the high bit down. At 4 bits the first pixel shifts by 4
          // and the second by 0; at 8 bits the shift is always 0.
          raw.rows[rowStart + bitPos / 8] |=
              static_cast<std::uint8_t>(s[c] << (8 - fc.bitDepth - bitPos % 8));
        }
        bitPos += static_cast<std::size_t>(fc.bitDepth);
      }
      Rgba8 e;
      switch (fc.colorType) {
        case SPNG_COLOR_TYPE_GRAYSCALE:
          e = {to8(s[0]), to8(s[0]), to8(s[0]), 255};
          // The key is compared at the file's own depth, not after reduction to 8 bits. Two 16-bit
          // greys that share a high byte give the same `to8` value, yet only the exact match is
          // transparent.
          if (keyed && s[0] == raw.trnsKey[0]) e.a = 0;
          break;
        case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA:
          e = {to8(s[0]), to8(s[0]), to8(s[0]), to8(s[1])};
          break;
        case SPNG_COLOR_TYPE_TRUECOLOR:
          e = {to8(s[0]), to8(s[1]), to8(s[2]), 255};
          if (keyed && s[0] == raw.trnsKey[0] && s[1] == raw.trnsKey[1] && s[2] == raw.trnsKey[2])
            e.a = 0;
          break;
        case SPNG_COLOR_TYPE_INDEXED:
          e = raw.palette[s[0]];
          // A tRNS list may be shorter than the palette, so the index is checked against the list
          // before it is used.
          if (s[0] < raw.paletteAlpha.size()) e.a = raw.paletteAlpha[s[0]];
          break;
        default:
          e = {to8(s[0]), to8(s[1]), to8(s[2]), to8(s[3])};
      }
      expected.push_back(e);
    }
  }

  const Bytes png = EncodeWithSpng(raw);
  // Confirms that the fixture really has the requested colour type and interlacing, so a case
  // cannot pass on some other format.
  ASSERT_EQ(png[25], fc.colorType);
  ASSERT_EQ(png[28], fc.interlaced ? 1 : 0);
  Image img;
  const Status st = DecodePng(png, img);
  ASSERT_TRUE(st.ok()) << st.message();
  ASSERT_EQ(img.width(), w);
  ASSERT_EQ(img.height(), h);
  int transparent = 0;
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w; ++x) {
      // `r` counts from the top of the file and image y from the bottom, so file row 0 is read at
      // y = 6 here.
      const Rgba8 got = img.GetPixel8(x, h - 1 - r);
      const Rgba8 want = expected[static_cast<std::size_t>(r * w + x)];
      ASSERT_EQ(got, want) << "file pixel " << x << "," << r << " got " << int(got.r) << ","
                           << int(got.g) << "," << int(got.b) << "," << int(got.a);
      transparent += got.a == 0;
    }
  if (fc.trns) {
    EXPECT_GT(transparent, 0);
  }
}

// The numbers are the PNG colour types: 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6 RGBA. The
// names become test name suffixes, so gtest needs them unique and made only of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    AllFormats, PngFormatTest,
    ::testing::Values(
        FormatCase{"Gray1", 0, 1, false, false}, FormatCase{"Gray2", 0, 2, false, false},
        FormatCase{"Gray4", 0, 4, false, false}, FormatCase{"Gray8", 0, 8, false, false},
        FormatCase{"Gray16", 0, 16, false, false}, FormatCase{"Gray8Trns", 0, 8, false, true},
        FormatCase{"Gray16Trns", 0, 16, false, true}, FormatCase{"GrayAlpha8", 4, 8, false, false},
        FormatCase{"GrayAlpha16", 4, 16, false, false}, FormatCase{"Palette1", 3, 1, false, true},
        FormatCase{"Palette2", 3, 2, false, false}, FormatCase{"Palette4", 3, 4, false, true},
        FormatCase{"Palette8", 3, 8, false, true}, FormatCase{"Rgb8", 2, 8, false, false},
        FormatCase{"Rgb16", 2, 16, false, false}, FormatCase{"Rgb8Trns", 2, 8, false, true},
        FormatCase{"Rgba8", 6, 8, false, false}, FormatCase{"Rgba16", 6, 16, false, false},
        FormatCase{"Gray1Interlaced", 0, 1, true, false},
        FormatCase{"Palette4Interlaced", 3, 4, true, true},
        FormatCase{"Rgba8Interlaced", 6, 8, true, false},
        FormatCase{"Rgb16Interlaced", 2, 16, true, false}),
    [](const ::testing::TestParamInfo<FormatCase>& p) { return std::string(p.param.name); });

TEST(PngTest, TruncatedDataFailsAtEveryCutPoint) {
  const Bytes png = SmallPng();
  // Runs up to one byte short of the whole file, so even a missing last byte of the IEND checksum
  // must be refused.
  for (std::size_t cut = 0; cut < png.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut) + " of " + std::to_string(png.size()));
    Sentinel s;
    const Status st = DecodePng(std::span(png.data(), cut), s.img);
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.message().rfind("PNG: ", 0), 0u) << st.message();
    // Once the signature is whole, a cut always reads as truncation, not as a vague failure.
    if (cut >= kSignature.size()) {
      EXPECT_NE(st.message().find("truncated"), std::string::npos) << st.message();
    }
    s.ExpectUntouched();
  }
}

// Inserts `chunk` right after IHDR.
Bytes WithChunkAfterHeader(const Bytes& png, const Bytes& chunk) {
  // The 33 bytes are the signature and the IHDR chunk, so `png` must be at least that long and
  // begin with both.
  Bytes out(png.begin(), png.begin() + 33);
  out.insert(out.end(), chunk.begin(), chunk.end());
  out.insert(out.end(), png.begin() + 33, png.end());
  return out;
}

Bytes TextChunk(std::size_t textBytes) {
  Bytes text(8 + textBytes, 'a');
  // Copies seven letters and the terminating NUL, which is the separator tEXt requires between
  // keyword and text. The remaining `textBytes` stay 'a'.
  std::memcpy(text.data(), "Comment", 8);  // keyword and its NUL
  return Chunk("tEXt", text);
}

TEST(PngTest, CorruptDataIsRefused) {
  const Bytes png = SmallPng();
  ASSERT_EQ(0, std::memcmp(png.data() + 37, "IDAT", 4));
  // The chunk length occupies bytes 33 to 36, and only its low two bytes are read. That is enough
  // here: the raw data is 16 rows of 1 filter byte plus 64 pixel bytes, 1040 in all.
  const std::size_t idatLength = (std::size_t{png[35]} << 8) | png[36];
  const struct {
    const char* what;
    // The offsets are the first byte of the IHDR checksum (29), of the compressed data (41), and
    // of the checksum right after that data.
    std::size_t at;
  } cases[] = {{"IHDR CRC", 8 + 8 + 13}, {"IDAT data", 41}, {"IDAT CRC", 41 + idatLength}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bad = png;
    bad[c.at] ^= 0x40;
    ExpectDecodeFails(bad, "corrupt");
  }
  // A damaged ancillary chunk carries nothing a skin needs: it is dropped, before or after the
  // image data, and the pixels still come through.
  Bytes text = TextChunk(4);
  // Changes the last checksum byte only, so the chunk's length and layout stay valid and a decoder
  // can still step over it.
  text.back() ^= 1;
  // The last 12 bytes are the IEND chunk: length, type and checksum with no data. Splitting there
  // puts the damaged chunk after the image data.
  Bytes late(png.begin(), png.end() - 12);
  late.insert(late.end(), text.begin(), text.end());
  late.insert(late.end(), png.end() - 12, png.end());
  Image reference, early, after;
  ASSERT_TRUE(DecodePng(png, reference).ok());
  ASSERT_TRUE(DecodePng(WithChunkAfterHeader(png, text), early).ok());
  ASSERT_TRUE(DecodePng(late, after).ok());
  EXPECT_EQ(0, std::memcmp(early.data(), reference.data(), reference.sizeInBytes()));
  EXPECT_EQ(0, std::memcmp(after.data(), reference.data(), reference.sizeInBytes()));
}

TEST(PngTest, AncillaryChunksAreBoundedByTheCacheLimit) {
  const Bytes png = SmallPng();
  Image img;
  EXPECT_TRUE(DecodePng(WithChunkAfterHeader(png, TextChunk(2048)), img).ok());
  ExpectDecodeFails(WithChunkAfterHeader(png, TextChunk(5u << 20)), "limit");

  // Many chunks each under the limit still add up against it.
  PngLimits small;
  // Each chunk holds 1508 data bytes, under the limit of 2000. Two come to 3016 and fit in 4000,
  // while three come to 4524 and do not.
  small.maxChunkBytes = 2000;
  small.maxChunkCacheBytes = 4000;
  Bytes many = png;
  for (int k = 0; k < 3; ++k) many = WithChunkAfterHeader(many, TextChunk(1500));
  ExpectDecodeFails(many, "limit", small);

  PngLimits inverted;
  // A single-chunk limit above the total can never be reached in full, so the decoder is expected
  // to refuse the limits themselves even though the PNG is valid.
  inverted.maxChunkBytes = inverted.maxChunkCacheBytes + 1;
  ExpectDecodeFails(png, "invalid decode limits", inverted);
}

TEST(PngTest, NonPngInputIsRefusedClearly) {
  ExpectDecodeFails({}, "empty data");
  const std::string gif = "GIF89a\x01\x00\x01\x00\x00\x00\x00;";
  ExpectDecodeFails(Bytes(gif.begin(), gif.end()), "not a PNG");
  ExpectDecodeFails(Bytes(64, 0x00), "not a PNG");
  // A valid signature and header with nothing after it.
  ExpectDecodeFails(HeaderOnly(8, 8), "truncated");
}

TEST(PngTest, TheHeaderAloneGivesTheSizeOfAnImageTooLargeToDecode) {
  PngSize size;
  ASSERT_TRUE(ReadPngHeader(HeaderOnly(5000, 1), size).ok()) << "no pixel data is needed";
  EXPECT_EQ(size.width, 5000u);
  EXPECT_EQ(size.height, 1u);
  EXPECT_TRUE(OverLimits(size));
  // The limit is inclusive: 4096 on both sides is still accepted.
  EXPECT_FALSE(OverLimits({4096, 4096}));
  ExpectDecodeFails(HeaderOnly(5000, 1), "too large");  // the decode limit stays

  const Bytes whole = HeaderOnly(64, 64);
  const struct {
    const char* what;
    Bytes bytes;
  } bad[] = {{"empty", {}},
             {"not a PNG", Bytes(40, 0x00)},
             {"cut in the header", Bytes(whole.begin(), whole.begin() + 20)},
             {"no width", HeaderOnly(0, 64)},
             {"width over 2^31 - 1", HeaderOnly(0x80000000u, 1)}};
  for (const auto& c : bad) {
    SCOPED_TRACE(c.what);
    // Arbitrary non-zero values, so that a failed read which clears or partly fills the result is
    // noticed.
    PngSize kept{7, 9};
    const Status st = ReadPngHeader(c.bytes, kept);
    EXPECT_FALSE(st.ok());
    EXPECT_EQ(st.message().rfind("PNG: ", 0), 0u) << st.message();
    EXPECT_EQ(kept.width, 7u);
    EXPECT_EQ(kept.height, 9u);
  }
}

TEST(PngTest, EncodeRefusesAnEmptyImage) {
  Bytes out{1, 2, 3};
  const Status st = EncodePng(Image(), out);
  EXPECT_FALSE(st.ok());
  EXPECT_NE(st.message().find("empty"), std::string::npos);
  EXPECT_EQ(out, (Bytes{1, 2, 3}));
}

class PngFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so the tests of this fixture do not share a folder.
    dir_ = std::filesystem::temp_directory_path() /
           ("vx_png_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears anything left by an earlier run that ended before TearDown.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Write(const std::string& name, const Bytes& bytes) {
    const auto path = dir_ / name;
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before its path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }
  std::filesystem::path dir_;
};

TEST_F(PngFileTest, LoadsAFileAndNamesThePathOnFailure) {
  Image img;
  ASSERT_TRUE(LoadPngFile(Write("ok.png", SmallPng()), img).ok());
  EXPECT_EQ(img.width(), 16);

  const Bytes png = SmallPng();
  // Forty bytes keep the header whole and stop one byte before the end of the IDAT type, so the
  // file is recognised as a PNG and fails for its length.
  const std::string cutPath = Write("cut.png", Bytes(png.begin(), png.begin() + 40));
  const std::string missingPath = (dir_ / "missing.png").string();
  const struct {
    std::string path, part;
  } cases[] = {
      {cutPath, "truncated"}, {missingPath, "not found"}, {dir_.string(), "not a regular file"}};
  for (const auto& c : cases) {
    Sentinel s;
    const Status st = LoadPngFile(c.path, s.img);
    ASSERT_FALSE(st.ok()) << c.path;
    EXPECT_NE(st.message().find(c.part), std::string::npos) << st.message();
    // The path has to appear in the message, since the decoder's own error knows only the bytes
    // and not where they came from.
    EXPECT_NE(st.message().find(c.path), std::string::npos) << st.message();
    s.ExpectUntouched();
  }
}

TEST_F(PngFileTest, RefusesFilesOverTheSizeCapWithoutReadingThem) {
  const std::string path = Write("huge.png", SmallPng());
  // One byte over the cap is the smallest size that must be refused. The file still begins with a
  // complete 16x16 PNG, so its contents give no other reason for "too large".
  std::filesystem::resize_file(path, kMaxPngFileBytes + 1);  // sparse: costs no disk
  Sentinel s;
  const Status st = LoadPngFile(path, s.img);
  ASSERT_FALSE(st.ok());
  EXPECT_NE(st.message().find("too large"), std::string::npos) << st.message();
  s.ExpectUntouched();
}

}  // namespace
}  // namespace engine
