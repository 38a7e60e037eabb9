// The character's files: an image from outside into the model (HandleTexture, from the PNG's
// bytes to every face refreshed) and what an autosave costs the frame loop (the skin image from
// the document, the PNG encoding, and the atomic write with its sync, apart and together).
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/files/AutoSaveController.h"
#include "app/model/BodyPart.h"
#include "app/model/Character.h"
#include "app/model/Pixel.h"
#include "engine/AtomicFile.h"
#include "engine/image/Image.h"
#include "engine/image/Png.h"
#include "platform/FileIo.h"
#include "support/AppHarness.h"

namespace {

namespace fs = std::filesystem;

// The editor with its data folder in a scratch folder (removed afterwards), past its first
// frame's autoload.
struct Editor {
  explicit Editor(const char* name)
      : dir(fs::temp_directory_path() /
            (std::string("vx-bench-") + name + "-" + std::to_string(getpid()))),
        harness(Folders(dir)) {
    harness.Frames(3);
  }
  ~Editor() { fs::remove_all(dir); }
  static platform::AppFolders Folders(const fs::path& dir) {
    fs::create_directories(dir / "data");
    platform::AppFolders f;
    f.data = dir / "data";
    f.cache = dir / "cache";
    return f;
  }
  fs::path dir;
  testing_app::AppHarness harness;
};

std::vector<std::uint8_t> SkinPng() {
  std::vector<std::uint8_t> bytes;
  platform::ReadFile(std::string(VX_TEST_SRC_DIR) + "/assets/Skins/steve.png", bytes, 1 << 20);
  return bytes;
}

// The log lines of a load go to the terminal in the app; here they would measure the terminal.
struct QuietLog {
  QuietLog() { spdlog::set_level(spdlog::level::err); }
  ~QuietLog() { spdlog::set_level(spdlog::level::info); }
};

void BM_HandleTexturePng64(benchmark::State& state) {
  Editor e("handle");
  const std::vector<std::uint8_t> png = SkinPng();
  QuietLog quiet;
  for (auto _ : state) {
    engine::Image image;
    engine::DecodePng(png, image);
    e.harness.character().HandleTexture(image);
  }
}
BENCHMARK(BM_HandleTexturePng64)->Unit(benchmark::kMicrosecond);

// The part of an autosave that the main thread cannot hand away: the document into an image.
void BM_AutoSaveRebuildAndEncode(benchmark::State& state) {
  Editor e("encode");
  app::Character& c = e.harness.character();
  std::vector<std::uint8_t> png;
  for (auto _ : state) {
    png.clear();
    engine::EncodePng(c.SkinImage(), png);
  }
  state.counters["pngBytes"] = static_cast<double>(png.size());
}
BENCHMARK(BM_AutoSaveRebuildAndEncode)->Unit(benchmark::kMicrosecond);

// The write alone: temporary file, write, fsync, rename, folder sync, in the temporary folder.
void BM_AutoSaveAtomicWrite(benchmark::State& state) {
  Editor e("write");
  app::Character& c = e.harness.character();
  std::vector<std::uint8_t> png;
  engine::EncodePng(c.SkinImage(), png);
  const fs::path file = e.dir / "data" / "autosave.png";
  for (auto _ : state) engine::WriteFileAtomic(file, png);
}
BENCHMARK(BM_AutoSaveAtomicWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One whole autosave on the calling thread (Character::AutoSave), for comparison.
void BM_AutoSaveSynchronous(benchmark::State& state) {
  Editor e("autosave");
  app::Character& c = e.harness.character();
  for (auto _ : state) c.AutoSave();
}
BENCHMARK(BM_AutoSaveSynchronous)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What the timer's autosave costs the frame loop: the encoding and the hand-over to the writer
// thread, which writes in the background (a write still under way when the next comes makes
// that one wait its turn, never the frame). The timer runs it every 3 s; here it runs back to
// back, so this is the worst case of contention with the writer. One cell changes before each
// (an autosave with nothing changed writes nothing: bench_document.cpp).
void BM_AutoSaveFrameCost(benchmark::State& state) {
  Editor e("frame");
  auto* controller = e.harness.world.FindObjectOfType<app::AutoSaveController>(true);
  app::Pixel& cell = *e.harness.character().bodyParts[3]->GetPixel(1, 1);
  int k = 0;
  for (auto _ : state) {
    cell.ChangeColor({static_cast<float>(++k % 2), 0.5f, 0.5f, 1.0f});
    controller->AutoSave();
  }
  controller->Flush();
}
BENCHMARK(BM_AutoSaveFrameCost)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same at the timer's own pace of one autosave between frames, the writer idle each time.
void BM_AutoSaveFrameCostWriterIdle(benchmark::State& state) {
  Editor e("idle");
  auto* controller = e.harness.world.FindObjectOfType<app::AutoSaveController>(true);
  app::Pixel& cell = *e.harness.character().bodyParts[3]->GetPixel(1, 1);
  int k = 0;
  for (auto _ : state) {
    cell.ChangeColor({static_cast<float>(++k % 2), 0.5f, 0.5f, 1.0f});
    const auto start = std::chrono::steady_clock::now();
    controller->AutoSave();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    controller->Flush();
  }
}
BENCHMARK(BM_AutoSaveFrameCostWriterIdle)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
