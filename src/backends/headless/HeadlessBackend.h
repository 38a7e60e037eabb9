#pragma once
// The back end of the logic tests and benchmarks: no window and no GPU, a fixed time step,
// and input that a test scripts between frames. Its device records what it was asked to draw.
#include <functional>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/Input.h"
#include "engine/render/Regions.h"

namespace backends {

class RecordingDevice : public engine::GraphicsDevice {
 public:
  using engine::GraphicsDevice::BeginFrame;
  void BeginFrame(glm::ivec2 framebufferSize, engine::Color clear, engine::PixelRect region,
                  bool clearRegion) override;
  using engine::GraphicsDevice::BeginRegion;
  void BeginRegion(engine::PixelRect region, bool clearRegion) override;
  void ResizeQuadBuffer(std::size_t quadCount) override;
  void UploadVertices(std::size_t firstVertex,
                      std::span<const engine::BatchVertex> vertices) override;
  using engine::GraphicsDevice::DrawQuads;
  void DrawQuads(const glm::mat4& viewProjection, std::span<const engine::QuadRun> runs) override;
  void ResizeSheets(std::size_t sheetCount, glm::ivec2 atlasSize) override;
  void UploadSheetVertices(std::span<const engine::SheetVertex> vertices) override;
  void UploadSheetTexels(int firstRow, std::span<const engine::Rgba8> texels) override;
  void DrawSheets(const glm::mat4& viewProjection,
                  std::span<const engine::QuadRun> sheets) override;
  using engine::GraphicsDevice::DrawUi;
  void DrawUi(const engine::ui::DrawList& list, float uiScale, std::size_t firstDrawn) override;
  engine::Status ReadPixels(engine::Image& out) override;
  void EndFrame() override {}
  // Pictures are as blank as frames headless: transparent, of the size asked for.
  engine::Status BeginPicture(glm::ivec2 size) override;
  engine::Status EndPicture(engine::Image& out) override;
  std::size_t picturesDrawn = 0;

  // The quad buffer as uploaded, and counts of the last frame (the back end starts a count
  // at each poll, so a frame that draws nothing counts nothing).
  const std::vector<engine::BatchVertex>& vertices() const { return vertices_; }
  std::size_t frameDrawCalls = 0, frameUploadedBytes = 0, frameUploads = 0;
  std::size_t totalUploadedBytes = 0;
  std::size_t totalModelDrawCalls = 0;  // DrawQuads and DrawSheets, every frame
  // Frames begun (BeginFrame) in all, the region of the last one, and every region it drew
  // (its own, then each BeginRegion's).
  std::size_t framesBegun = 0;
  engine::PixelRect lastRegion;
  std::vector<engine::PixelRect> lastRegions;
  std::vector<bool> lastRegionsCleared;  // one for each of lastRegions
  // The interface as last drawn, and the first of its commands that drew.
  engine::ui::DrawList lastUi;
  std::size_t lastUiFirstDrawn = 0;
  // The quad runs of the last model draw.
  std::vector<engine::QuadRun> lastRuns;
  // Sheets as uploaded: corners, the atlas (rows from the top), and the runs of the last draw.
  const std::vector<engine::SheetVertex>& sheetVertices() const { return sheetVertices_; }
  const std::vector<engine::Rgba8>& atlas() const { return atlas_; }
  glm::ivec2 atlasSize() const { return atlasSize_; }
  std::vector<engine::QuadRun> lastSheets;
  std::size_t frameSheetBytes = 0;  // sheet corners and texels uploaded this frame
  void StartFrameCounts() {
    frameDrawCalls = frameUploadedBytes = frameUploads = frameSheetBytes = 0;
  }

 private:
  glm::ivec2 size_{0, 0};
  glm::ivec2 pictureSize_{0, 0};  // while a picture is drawn
  std::vector<engine::BatchVertex> vertices_;
  std::vector<engine::SheetVertex> sheetVertices_;
  std::vector<engine::Rgba8> atlas_;
  glm::ivec2 atlasSize_{0, 0};
};

class HeadlessBackend : public engine::Backend {
 public:
  explicit HeadlessBackend(glm::ivec2 windowSize = {960, 720}, double frameStep = 1.0 / 60.0);

  bool PollEvents(engine::Input& input) override;
  // 0 at the first frame, then one step later per frame, with the step as it was then.
  double Now() override { return now_; }
  glm::ivec2 WindowSize() override { return size_; }
  glm::ivec2 FramebufferSize() override { return size_; }
  float DpiScale() override { return 1.0f; }
  engine::GraphicsDevice& Device() override { return device_; }
  void Present() override {
    ++presents;
    lastPresented = {0, 0, size_.x, size_.y};
  }
  // Regions are shown as asked (and recorded), as on X11 with Mesa.
  bool CanPresentRegion() override { return true; }
  void PresentRegions(std::span<const engine::PixelRect> regions) override {
    ++presents;
    lastPresentedRegions.assign(regions.begin(), regions.end());
    lastPresented = {};
    for (const engine::PixelRect& r : regions) lastPresented = engine::Union(lastPresented, r);
  }
  // No real sleep: the clock moves on by the time asked, and each call is recorded. An event
  // wait ends at once when scripted input is queued; with nothing queued and no one to wake
  // it, the waits between two frames give up after idleWaitLimit seconds, as if an event came
  // (so a loop with nothing due cannot hang a test).
  bool WaitEvents(double seconds) override;
  double idleWaitLimit = 60.0;
  void Sleep(double seconds) override;
  bool TakeContentsLost() override;
  void Attach(engine::World& world) override;

  RecordingDevice& recorder() { return device_; }
  const RecordingDevice& recorder() const { return device_; }
  void SetWindowSize(glm::ivec2 size) { size_ = size; }
  // Applies from the next frame on; earlier frames keep their times.
  void SetFrameStep(double step) { step_ = step; }

  // Scripted input, applied at the start of the next frame in the order given.
  void PointerMove(glm::vec2 p);
  void PointerDown(glm::vec2 p);
  void PointerUp(glm::vec2 p);
  void Wheel(float dy);
  // The right or middle button at `p`.
  void OtherButton(engine::MouseButton b, bool down, glm::vec2 p);
  void KeyPress(engine::Key key, engine::KeyMods mods = {});
  void KeyRelease(engine::Key key);
  void Type(const std::string& utf8);
  void DropFile(const std::string& path);
  void Touch(std::int64_t finger, engine::TouchPhase phase, glm::vec2 p);
  void Close() { closed_ = true; }
  // The window's picture was lost (an expose), as the desktop would say.
  void Expose() { contentsLost_ = true; }
  std::string clipboard;
  // Frames presented, and the event waits and pace sleeps the loop asked for (seconds).
  std::size_t presents = 0;
  engine::PixelRect lastPresented;  // the box around what the last present showed
  std::vector<engine::PixelRect> lastPresentedRegions;
  std::vector<double> waits, sleeps;

 private:
  std::vector<std::function<void(engine::Input&)>> queued_;
  RecordingDevice device_;
  glm::ivec2 size_;
  double step_;
  std::int64_t polls_ = 0;
  double now_ = 0.0;
  bool closed_ = false;
  bool contentsLost_ = false;
  double waitedSincePoll_ = 0.0;
};

}  // namespace backends
