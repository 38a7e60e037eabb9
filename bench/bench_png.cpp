// Decode and encode of one 64x64 skin, the size every skin load and write-out handles.
// Goal: at most 100 us each (median).
#include <benchmark/benchmark.h>
#include <spng.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/image/Png.h"

namespace {

// An empty result stands for a failed read; each benchmark tests for it and skips with an error
// instead of timing nothing.
std::vector<std::uint8_t> SkinBytes() {
  std::vector<std::uint8_t> bytes;
  const std::string path = std::string(VX_TEST_SRC_DIR) + "/assets/Skins/steve.png";
  if (!engine::ReadFileCapped(path, 1 << 20, bytes).ok()) bytes.clear();
  return bytes;
}

void BM_DecodeSkin(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = SkinBytes();
  engine::Image img;
  // One untimed decode shows that the file is readable and valid, so the timed loop need not check
  // its status.
  if (bytes.empty() || !engine::DecodePng(bytes, img).ok()) {
    state.SkipWithError("cannot read assets/Skins/steve.png");
    return;
  }
  for (auto _ : state) {
    engine::Status st = engine::DecodePng(bytes, img);
    benchmark::DoNotOptimize(st);
    benchmark::DoNotOptimize(img.data());
  }
  // The rate counts compressed file bytes, while BM_EncodeSkin counts raw pixel bytes, so the two
  // throughputs cannot be compared directly.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeSkin);

// Skins from downloads and other editors are usually written with libpng-style adaptive
// filtering, which costs more to undo than our own unfiltered files.
void BM_DecodeFilteredSkin(benchmark::State& state) {
  engine::Image img;
  const std::vector<std::uint8_t> own = SkinBytes();
  if (own.empty() || !engine::DecodePng(own, img).ok()) {
    state.SkipWithError("cannot read assets/Skins/steve.png");
    return;
  }
  std::vector<std::uint8_t> topDown;
  // The image keeps its bottom row first and PNG wants the top row first, so rows are copied from
  // height - 1 down to 0.
  for (int y = img.height() - 1; y >= 0; --y) {
    const std::uint8_t* row = img.data() + static_cast<std::size_t>(y) * img.width() * 4;
    topDown.insert(topDown.end(), row, row + img.width() * 4);
  }
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr{};
  // The size is fixed here, not taken from img, so topDown has to hold exactly 64 * 64 * 4 = 16384
  // bytes.
  ihdr.width = 64;
  ihdr.height = 64;
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  spng_set_ihdr(ctx, &ihdr);
  // No filter option is set, so libspng's default choice among the filters applies. Finalizing
  // writes the end chunk, which completes the buffer fetched below.
  spng_encode_image(ctx, topDown.data(), topDown.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  std::size_t len = 0;
  int err = 0;
  auto* buf = static_cast<std::uint8_t*>(spng_get_png_buffer(ctx, &len, &err));
  const std::vector<std::uint8_t> bytes(buf, buf + len);
  // The caller owns the buffer that libspng hands out, and spng_ctx_free does not release it;
  // bytes already holds a copy.
  std::free(buf);
  spng_ctx_free(ctx);

  for (auto _ : state) {
    engine::Status st = engine::DecodePng(bytes, img);
    benchmark::DoNotOptimize(st);
    benchmark::DoNotOptimize(img.data());
  }
}
BENCHMARK(BM_DecodeFilteredSkin);

void BM_EncodeSkin(benchmark::State& state) {
  engine::Image img;
  const std::vector<std::uint8_t> bytes = SkinBytes();
  // The decoded pixels are the encoder's input, so the decode stays outside the timed loop.
  if (bytes.empty() || !engine::DecodePng(bytes, img).ok()) {
    state.SkipWithError("cannot read assets/Skins/steve.png");
    return;
  }
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    engine::Status st = engine::EncodePng(img, out);
    benchmark::DoNotOptimize(st);
    benchmark::DoNotOptimize(out.data());
  }
  // Raw RGBA size per iteration: 16384 bytes for a 64x64 skin, however small the PNG comes out.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * img.sizeInBytes()));
}
BENCHMARK(BM_EncodeSkin);

}  // namespace
