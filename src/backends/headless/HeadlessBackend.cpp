/*
 * Runs the engine without a window or a graphics device: the device keeps copies and counts of
 * what it is given, and the backend plays queued input against a clock of its own. The input calls
 * only queue closures; PollEvents runs them on the engine's Input in the order they were queued.
 * Time moves by `step_` at each poll after the first and by the seconds given to waits and sleeps,
 * so nothing here blocks.
 */
#include "backends/headless/HeadlessBackend.h"

#include <algorithm>
#include <cstring>

#include "engine/World.h"
#include "engine/image/Image.h"

namespace backends {

using engine::BatchVertex;

void RecordingDevice::BeginFrame(glm::ivec2 framebufferSize, engine::Color,
                                 engine::PixelRect region, bool clearRegion) {
  size_ = framebufferSize;
  lastRegion = region;
  // The frame starts with one region and BeginRegion appends to both lists together, so the same
  // index in each means the same region.
  lastRegions.assign(1, region);
  lastRegionsCleared.assign(1, clearRegion);
  ++framesBegun;
}

void RecordingDevice::BeginRegion(engine::PixelRect region, bool clearRegion) {
  lastRegions.push_back(region);
  lastRegionsCleared.push_back(clearRegion);
}

void RecordingDevice::ResizeQuadBuffer(std::size_t quadCount) {
  // Four vertices to a quad: 3 quads give 12. The old contents are dropped, so every quad has to
  // be uploaded again after a resize.
  vertices_.assign(quadCount * 4, BatchVertex{0, 0, 0, {}});
}

void RecordingDevice::UploadVertices(std::size_t firstVertex,
                                     std::span<const BatchVertex> vertices) {
  // An upload that would run past the end is dropped whole and not counted: of 12 vertices, 4 from
  // index 8 fit, 4 from index 9 do not.
  if (firstVertex + vertices.size() > vertices_.size()) return;
  std::memcpy(&vertices_[firstVertex], vertices.data(), vertices.size_bytes());
  frameUploadedBytes += vertices.size_bytes();
  totalUploadedBytes += vertices.size_bytes();
  ++frameUploads;
}

void RecordingDevice::DrawQuads(const glm::mat4&, std::span<const engine::QuadRun> runs) {
  lastRuns.assign(runs.begin(), runs.end());
  ++frameDrawCalls;
  ++totalModelDrawCalls;
}

void RecordingDevice::ResizeSheets(std::size_t sheetCount, glm::ivec2 atlasSize) {
  sheetVertices_.assign(sheetCount * 4, engine::SheetVertex{});
  // A negative side becomes 0 here, because the cast to size_t below would turn it into a huge
  // count.
  atlasSize_ = glm::max(atlasSize, glm::ivec2(0));
  atlas_.assign(static_cast<std::size_t>(atlasSize_.x) * static_cast<std::size_t>(atlasSize_.y),
                engine::Rgba8{});
}

void RecordingDevice::UploadSheetVertices(std::span<const engine::SheetVertex> vertices) {
  if (vertices.size() > sheetVertices_.size()) return;
  std::copy(vertices.begin(), vertices.end(), sheetVertices_.begin());
  frameSheetBytes += vertices.size_bytes();
}

void RecordingDevice::UploadSheetTexels(int firstRow, std::span<const engine::Rgba8> texels) {
  if (firstRow < 0) return;
  // Rows are as wide as the atlas: at 16 texels wide, row 3 starts at texel 48.
  const std::size_t first =
      static_cast<std::size_t>(firstRow) * static_cast<std::size_t>(atlasSize_.x);
  if (first + texels.size() > atlas_.size()) return;
  std::copy(texels.begin(), texels.end(), atlas_.begin() + static_cast<std::ptrdiff_t>(first));
  frameSheetBytes += texels.size_bytes();
}

void RecordingDevice::DrawSheets(const glm::mat4&, std::span<const engine::QuadRun> sheets) {
  lastSheets.assign(sheets.begin(), sheets.end());
  ++frameDrawCalls;
  ++totalModelDrawCalls;
}

void RecordingDevice::DrawUi(const engine::ui::DrawList& list, float, std::size_t firstDrawn) {
  lastUi = list;
  lastUiFirstDrawn = firstDrawn;
  // An empty list is still recorded above but does not count as a draw call.
  if (!list.empty()) ++frameDrawCalls;
}

engine::Status RecordingDevice::ReadPixels(engine::Image& out) {
  // Nothing is rasterised headless: the shot is the clear colour's size, blank.
  out.Reinitialize(std::max(size_.x, 1), std::max(size_.y, 1));
  return engine::Status::Ok();
}

engine::Status RecordingDevice::BeginPicture(glm::ivec2 size) {
  // Refused before pictureSize_ is touched, so its zero width can stand for "no picture begun" in
  // EndPicture.
  if (size.x <= 0 || size.y <= 0) return engine::Status::Invalid("an empty picture");
  pictureSize_ = size;
  return engine::Status::Ok();
}

engine::Status RecordingDevice::EndPicture(engine::Image& out) {
  if (pictureSize_.x <= 0) return engine::Status::Error("no picture is being drawn");
  out.Reinitialize(pictureSize_.x, pictureSize_.y);
  // Closes the picture: a second EndPicture without a new BeginPicture returns the error.
  pictureSize_ = {0, 0};
  ++picturesDrawn;
  return engine::Status::Ok();
}

HeadlessBackend::HeadlessBackend(glm::ivec2 windowSize, double frameStep)
    : size_(windowSize), step_(frameStep) {}

void HeadlessBackend::Attach(engine::World& world) {
  // Both functions hold `this`, so the backend must outlive the world's use of them.
  world.getClipboard = [this] { return clipboard; };
  world.setClipboard = [this](const std::string& s) { clipboard = s; };
}

bool HeadlessBackend::WaitEvents(double seconds) {
  waits.push_back(seconds);
  // Queued input ends the wait at once, and so does reaching the idle limit: with a limit of 10
  // and waits of 4, three calls return false (4, 8, 12 seconds) and the fourth returns true.
  // PollEvents starts the sum again.
  if (!queued_.empty() || waitedSincePoll_ >= idleWaitLimit) return true;
  now_ += std::max(seconds, 0.0);
  waitedSincePoll_ += std::max(seconds, 0.0);
  return false;
}

void HeadlessBackend::Sleep(double seconds) {
  sleeps.push_back(seconds);
  // A negative time is recorded as given but counts as zero, so the clock never runs back.
  now_ += std::max(seconds, 0.0);
}

bool HeadlessBackend::TakeContentsLost() {
  const bool lost = contentsLost_;
  // Cleared as it is read, so one loss is reported once.
  contentsLost_ = false;
  return lost;
}

bool HeadlessBackend::PollEvents(engine::Input& input) {
  device_.StartFrameCounts();
  waitedSincePoll_ = 0.0;
  // The first poll leaves the clock alone: three polls add two steps.
  if (polls_++ > 0) now_ += step_;
  // Moved out before running, so an event queued by one of these closures waits for the next poll
  // instead of growing the list being walked.
  auto queued = std::move(queued_);
  queued_.clear();
  for (auto& f : queued) f(input);
  return !closed_;
}

void HeadlessBackend::PointerMove(glm::vec2 p) {
  // Captured by value, as in the calls below, because the closure runs at a later poll, when the
  // arguments are gone.
  queued_.push_back([p](engine::Input& in) { in.PointerMoved(p); });
}
void HeadlessBackend::PointerDown(glm::vec2 p) {
  queued_.push_back([p](engine::Input& in) { in.PointerButton(true, p); });
}
void HeadlessBackend::PointerUp(glm::vec2 p) {
  queued_.push_back([p](engine::Input& in) { in.PointerButton(false, p); });
}
void HeadlessBackend::Wheel(float dy) {
  queued_.push_back([dy](engine::Input& in) { in.Wheel(dy); });
}
void HeadlessBackend::OtherButton(engine::MouseButton b, bool down, glm::vec2 p) {
  queued_.push_back([=](engine::Input& in) { in.OtherButton(b, down, p); });
}
void HeadlessBackend::KeyPress(engine::Key key, engine::KeyMods mods) {
  queued_.push_back([=](engine::Input& in) { in.KeyChanged(key, true, mods); });
}
void HeadlessBackend::KeyRelease(engine::Key key) {
  queued_.push_back([=](engine::Input& in) { in.KeyChanged(key, false, {}); });
}
void HeadlessBackend::Type(const std::string& utf8) {
  queued_.push_back([utf8](engine::Input& in) { in.TextTyped(utf8); });
}
void HeadlessBackend::DropFile(const std::string& path) {
  queued_.push_back([path](engine::Input& in) { in.FileDropped(path); });
}
void HeadlessBackend::Touch(std::int64_t finger, engine::TouchPhase phase, glm::vec2 p) {
  queued_.push_back([=](engine::Input& in) { in.TouchChanged(finger, phase, p); });
}

}  // namespace backends
