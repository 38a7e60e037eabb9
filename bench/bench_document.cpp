// The skin's way from a change to what shows and what is kept, on the whole headless editor:
// one cell painted from the pointer's press to its atlas row uploaded (the press frame of a
// pencil tap), and the autosave's cost to the frame loop after a one-cell change and with
// nothing changed. Written against the editor's outside (input, cells, controllers) only, so
// that the same file measures any build of it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/core/RootController.h"
#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/files/AutoSaveController.h"
#include "app/model/BodyPart.h"
#include "app/model/Character.h"
#include "app/model/Pixel.h"
#include "app/screens/colors/ColorController.h"
#include "app/screens/toolbar/MasterCanvas.h"
#include "app/tools/CameraController.h"
#include "app/tools/PaintTool.h"
#include "backends/headless/HeadlessBackend.h"
#include "engine/Camera.h"
#include "engine/Runner.h"
#include "engine/World.h"
#include "support/AppHarness.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The editor with its data folder in a scratch folder (removed afterwards), welcome panel
// gone, pencil on.
struct Editor {
  explicit Editor(const char* name)
      : dir(fs::temp_directory_path() /
            (std::string("vx-bench-doc-") + name + "-" + std::to_string(getpid()))),
        h(Folders(dir)) {
    Frame();
    if (app::MasterCanvas* toolbar = view().masterCanvas) toolbar->WelcomePanelClickedDelegate();
    ctrl().camera->gameObject().SetActive(false);
    ctrl().pencil->gameObject().SetActive(true);
    for (int k = 0; k < 3; ++k) Frame();
  }
  ~Editor() { fs::remove_all(dir); }
  static platform::AppFolders Folders(const fs::path& dir) {
    fs::create_directories(dir / "data");
    platform::AppFolders f;
    f.data = dir / "data";
    f.cache = dir / "cache";
    return f;
  }
  void Frame() { h.runner->Step(h.options); }
  app::RootController& ctrl() { return *h.world.FindObjectOfType<app::Scene>()->controller; }
  app::RootView& view() { return *h.world.FindObjectOfType<app::Scene>()->view; }
  app::BodyPart& BodyFront() {
    for (app::BodyPart* bp : view().character->bodyParts)
      if (bp->gameObject().name() == "Body.front") return *bp;
    std::abort();
  }
  glm::vec2 ScreenOf(const app::Pixel& cell) {
    const glm::vec3 s = h.world.mainCamera()->WorldToScreenPoint(cell.transform().position());
    return {s.x, s.y};
  }
  fs::path dir;
  testing_app::AppHarness h;
};

// The median of the iterations, in microseconds, as a counter beside the mean.
struct Median {
  explicit Median(benchmark::State& s) : state(s) {}
  void Add(double seconds) {
    state.SetIterationTime(seconds);
    samples.push_back(seconds);
  }
  ~Median() {
    if (samples.empty()) return;
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    state.counters["median_us"] = samples[samples.size() / 2] * 1e6;
  }
  benchmark::State& state;
  std::vector<double> samples;
};

// The press frame of a pencil tap on one cell, in one of two colours by turns: the tool's
// hit test and paint, the history's step opening, the cell's colour reaching the batcher, and
// the frame's draw with the atlas row uploaded. The release frame runs untimed.
void BM_OneCellPaintPressToAtlasRow(benchmark::State& state) {
  Editor e("paint");
  const glm::vec2 at = e.ScreenOf(*e.BodyFront().GetPixel(3, 5));
  const engine::Color inks[2] = {{0.9f, 0.1f, 0.2f, 1.0f}, {0.1f, 0.8f, 0.3f, 1.0f}};
  Median median(state);
  std::size_t k = 0, uploaded = 0;
  for (auto _ : state) {
    e.h.world.FindObjectOfType<app::Scene>()->colors().Set(inks[k++ % 2]);
    e.h.backend.PointerDown(at);
    const auto t0 = Clock::now();
    e.Frame();
    median.Add(Since(t0));
    uploaded += e.h.backend.recorder().frameSheetBytes;
    e.h.backend.PointerUp(at);
    e.Frame();
  }
  if (!(e.BodyFront().GetPixelColor(3, 5) == inks[(k - 1) % 2])) state.SkipWithError("not painted");
  state.counters["sheetBytes/press"] =
      static_cast<double>(uploaded) / static_cast<double>(std::max<std::size_t>(k, 1));
}
BENCHMARK(BM_OneCellPaintPressToAtlasRow)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The timer's autosave on the main thread (encoding and hand-over to the writer thread) after
// one cell changed, the writer idle each time, as at the timer's own pace.
void BM_AutoSaveAfterOneCellChanged(benchmark::State& state) {
  Editor e("changed");
  auto* autosave = e.h.world.FindObjectOfType<app::AutoSaveController>(true);
  app::Pixel& cell = *e.BodyFront().GetPixel(2, 2);
  Median median(state);
  int k = 0;
  for (auto _ : state) {
    cell.ChangeColor({static_cast<float>(++k % 2), 0.5f, 0.5f, 1.0f});
    const auto t0 = Clock::now();
    autosave->AutoSave();
    median.Add(Since(t0));
    autosave->Flush();
  }
}
BENCHMARK(BM_AutoSaveAfterOneCellChanged)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same with nothing changed since the last autosave; `fileRewritten` is 1 when any of
// the runs wrote the file again.
void BM_AutoSaveNothingChanged(benchmark::State& state) {
  Editor e("unchanged");
  auto* autosave = e.h.world.FindObjectOfType<app::AutoSaveController>(true);
  autosave->AutoSave();  // the first autosave of a run always writes
  autosave->Flush();
  const fs::path file = e.dir / "data" / "autosave.png";
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  fs::last_write_time(file, old);
  Median median(state);
  for (auto _ : state) {
    const auto t0 = Clock::now();
    autosave->AutoSave();
    median.Add(Since(t0));
    autosave->Flush();
  }
  state.counters["fileRewritten"] = fs::last_write_time(file) != old ? 1 : 0;
}
BENCHMARK(BM_AutoSaveNothingChanged)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
