#include "engine/Runner.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <limits>
#include <optional>
#include <variant>
#include <vector>

#include "engine/AtomicFile.h"
#include "engine/Backend.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/QuitSignals.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/image/Image.h"
#include "engine/image/Png.h"
#include "engine/render/MeshBatcher.h"
#include "engine/render/Regions.h"

namespace engine {

// A rect of the list that paints every pixel it reaches opaque: an opaque colour or a wholly
// opaque sprite, whole (no fill cut, no nine-slice); x0..y1 is what it reaches (framebuffer
// pixels), its rect cut to every clip it is under, clips at whole pixels as the renderer's are.
// Nothing drawn before it shows inside its box (a covering screen's background, the checkerboard
// under a flat view of the skin).
struct InterfaceCover {
  std::size_t command;
  float x0, y0, x1, y1;
  const Image* sprite;  // null: a plain colour
};

namespace {

const char* SignalName(int signal) {
  switch (signal) {
    case SIGTERM:
      return "SIGTERM";
    case SIGINT:
      return "SIGINT";
    default:
      return "a signal";
  }
}

// The longest single event wait: the quit signals are looked at between waits, as a signal
// need not end the back end's wait.
constexpr double kLongestWait = 0.25;

// The versions of the list's sprites, in list order, into `out` (cleared first).
void SpriteVersions(const ui::DrawList& list, std::vector<std::uint64_t>& out) {
  out.clear();
  for (const ui::DrawCommand& c : list)
    if (const auto* r = std::get_if<ui::DrawRect>(&c); r && r->sprite)
      out.push_back(r->sprite->version());
}

// Room around the model's projected box, in framebuffer pixels: edges are rasterised a little
// past their exact line.
constexpr int kRegionMargin = 2;

// The framebuffer rectangle that the box covers seen through `viewProjection`; false when
// that cannot be told this way (a corner at or behind the eye).
bool ProjectedRect(const MeshBatcher::Bounds& box, const glm::mat4& viewProjection,
                   glm::ivec2 framebuffer, PixelRect& out) {
  out = {};
  if (!box.any) return true;
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 p((corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                      (corner & 4) ? box.max.z : box.min.z);
    const glm::vec4 clip = viewProjection * glm::vec4(p, 1.0f);
    if (!(clip.w > 1e-4f)) return false;
    // Framebuffer pixels, y down from the top.
    const glm::vec2 px((clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(framebuffer.x),
                       (0.5f - clip.y / clip.w * 0.5f) * static_cast<float>(framebuffer.y));
    lo = glm::min(lo, px);
    hi = glm::max(hi, px);
  }
  const int x0 = std::max(static_cast<int>(std::floor(lo.x)) - kRegionMargin, 0);
  const int y0 = std::max(static_cast<int>(std::floor(lo.y)) - kRegionMargin, 0);
  const int x1 = std::min(static_cast<int>(std::ceil(hi.x)) + kRegionMargin, framebuffer.x);
  const int y1 = std::min(static_cast<int>(std::ceil(hi.y)) + kRegionMargin, framebuffer.y);
  if (x1 > x0 && y1 > y0) out = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

// The list's covers in list order, into `out` (cleared first). A sprite's pixels are looked at
// only when a region asks (CoverOf).
void FindCovers(const ui::DrawList& list, float scale, std::vector<InterfaceCover>& out) {
  out.clear();
  const auto px = [scale](float v) { return std::floor(v * scale + 0.5f); };
  constexpr float kAll = std::numeric_limits<float>::infinity();
  struct Box {
    float x0, y0, x1, y1;
  };
  static thread_local std::vector<Box> clips;  // the open clips, cut to each other
  clips.assign(1, Box{-kAll, -kAll, kAll, kAll});
  for (std::size_t i = 0; i < list.size(); ++i) {
    const ui::DrawCommand& c = list[i];
    const Box& in = clips.back();
    if (const auto* clip = std::get_if<ui::PushClip>(&c)) {
      const ui::Rect& r = clip->rect;
      clips.push_back({std::max(in.x0, px(r.x)), std::max(in.y0, px(r.y)),
                       std::min(in.x1, px(r.x + r.width)), std::min(in.y1, px(r.y + r.height))});
    } else if (std::holds_alternative<ui::PopClip>(c)) {
      if (clips.size() > 1) clips.pop_back();
    } else if (const auto* r = std::get_if<ui::DrawRect>(&c);
               r && r->color.a >= 1.0f && r->fillAmount >= 1.0f &&
               (r->sprite == nullptr || r->slice.empty())) {
      const InterfaceCover cover{i,
                                 std::max(in.x0, r->rect.x * scale),
                                 std::max(in.y0, r->rect.y * scale),
                                 std::min(in.x1, (r->rect.x + r->rect.width) * scale),
                                 std::min(in.y1, (r->rect.y + r->rect.height) * scale),
                                 r->sprite};
      if (cover.x1 > cover.x0 && cover.y1 > cover.y0) out.push_back(cover);
    }
  }
}

// The last of the covers that holds all of `rect` (framebuffer pixels).
std::optional<std::size_t> CoverOf(const std::vector<InterfaceCover>& covers,
                                   const PixelRect& rect) {
  for (auto it = covers.rbegin(); it != covers.rend(); ++it)
    if (it->x0 <= static_cast<float>(rect.x) && it->y0 <= static_cast<float>(rect.y) &&
        it->x1 >= static_cast<float>(rect.x + rect.width) &&
        it->y1 >= static_cast<float>(rect.y + rect.height) &&
        (it->sprite == nullptr || it->sprite->Opaque()))
      return it->command;
  return std::nullopt;
}

// The framebuffer rectangle of a window-pixel rect, with the margin.
PixelRect FramebufferRect(const ui::Rect& r, float scale, glm::ivec2 framebuffer) {
  const int x0 = std::max(static_cast<int>(std::floor(r.x * scale)) - kRegionMargin, 0);
  const int y0 = std::max(static_cast<int>(std::floor(r.y * scale)) - kRegionMargin, 0);
  const int x1 =
      std::min(static_cast<int>(std::ceil((r.x + r.width) * scale)) + kRegionMargin, framebuffer.x);
  const int y1 = std::min(static_cast<int>(std::ceil((r.y + r.height) * scale)) + kRegionMargin,
                          framebuffer.y);
  return x1 > x0 && y1 > y0 ? PixelRect{x0, y0, x1 - x0, y1 - y0} : PixelRect{};
}

// Where, in window pixels, a rect that stayed in place shows the pixels its sprite changed
// since `shownVersion`: false when that cannot be told (the sprite cannot say, or is drawn
// shrunk, sliced or cut, where one pixel reaches further). A pixel is taken with its
// neighbours, for smooth sampling.
bool ChangedPart(const ui::DrawRect& r, std::uint64_t shownVersion, ui::Rect& out) {
  const Image& image = *r.sprite;
  Image::Box box;
  if (!r.slice.empty() || r.fillAmount < 1.0f || image.empty() ||
      r.rect.width < static_cast<float>(image.width()) ||
      r.rect.height < static_cast<float>(image.height()) || !image.ChangedSince(shownVersion, box))
    return false;
  const int x0 = std::max(box.x0 - 1, 0), y0 = std::max(box.y0 - 1, 0);
  const int x1 = std::min(box.x1 + 1, image.width()), y1 = std::min(box.y1 + 1, image.height());
  const float sx = r.rect.width / static_cast<float>(image.width());
  const float sy = r.rect.height / static_cast<float>(image.height());
  // Image rows count from the bottom, the window's from the top.
  out = {r.rect.x + static_cast<float>(x0) * sx,
         r.rect.y + static_cast<float>(image.height() - y1) * sy, static_cast<float>(x1 - x0) * sx,
         static_cast<float>(y1 - y0) * sy};
  return true;
}

// Whether `now` differs from `before` in rects alone (the same commands in the same places,
// texts and clips equal): then `out` gets the framebuffer rectangle of every rect that changed,
// around it before and now, its sprite's pixels included (a stroke in a flat view of the skin,
// a ring moved from one cell to the next).
bool ChangedRects(const ui::DrawList& now, const std::vector<std::uint64_t>& nowVersions,
                  const ui::DrawList& before, const std::vector<std::uint64_t>& beforeVersions,
                  float scale, glm::ivec2 framebuffer, std::vector<PixelRect>& out) {
  if (now.size() != before.size()) return false;
  std::size_t kn = 0, kb = 0;
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (now[i].index() != before[i].index()) return false;
    const auto* a = std::get_if<ui::DrawRect>(&now[i]);
    if (!a) {
      if (!(now[i] == before[i])) return false;
      continue;
    }
    const auto& b = std::get<ui::DrawRect>(before[i]);
    const bool pixels = a->sprite && b.sprite && kn < nowVersions.size() &&
                        kb < beforeVersions.size() && nowVersions[kn] != beforeVersions[kb];
    const std::uint64_t shownVersion = pixels ? beforeVersions[kb] : 0;
    kn += a->sprite ? 1 : 0;
    kb += b.sprite ? 1 : 0;
    ui::Rect part;
    if (*a == b && pixels && ChangedPart(*a, shownVersion, part))
      out.push_back(FramebufferRect(part, scale, framebuffer));
    else if (!(*a == b) || pixels)
      out.push_back(Union(FramebufferRect(a->rect, scale, framebuffer),
                          FramebufferRect(b.rect, scale, framebuffer)));
  }
  return true;
}

}  // namespace

Runner::Runner(World& world, Backend& backend)
    : world_(world), backend_(backend), batcher_(std::make_unique<MeshBatcher>()) {
  backend_.Attach(world_);
}
Runner::~Runner() = default;

void Runner::CheckSettled(const RunOptions& options, double now) {
  if (settledSinceDraw_ || now - lastDrawTime_ < RunOptions::kSettleSeconds) return;
  settledSinceDraw_ = true;
  if (options.settled) options.settled();
}

void Runner::Wait(const RunOptions& options) {
  if (options.maxFps <= 0.0) return;
  const double period = 1.0 / options.maxFps;
  double now = backend_.Now();
  CheckSettled(options, now);  // live frames that draw nothing (a task waiting) settle too
  if (live_) {
    // A swap that waited for the display has paced the frame already.
    const bool paced = options.presentWaits && lastChanges_ != kNoChange;
    if (!paced && nextFrame_ > now) backend_.Sleep(nextFrame_ - now);
    nextFrame_ = (paced ? now : std::max(now, nextFrame_)) + period;
    return;
  }
  // Idle: nothing to do before an event, the next timer or the frame the world asked for.
  double due = std::numeric_limits<double>::infinity();
  if (const std::optional<float> timer = world_.timers().NextDue()) due = *timer;
  due = std::min(due, static_cast<double>(world_.requestedFrameTime()));
  while (now < due && QuitSignals::Received() == 0) {
    if (backend_.WaitEvents(std::min(due - now, kLongestWait))) break;
    now = backend_.Now();
    CheckSettled(options, now);
  }
  nextFrame_ = backend_.Now() + period;
}

bool Runner::ComputeLive(const RunOptions& options, bool drew) const {
  if (options.maxFrames >= 0 || options.maxFps <= 0.0) return true;
  const Input& input = world_.input();
  if (drew || input.anyEvent() || input.live() || world_.tasks().running() > 0) return true;
  if (options.busy && options.busy()) return true;
  // Due before the next frame would start anyway.
  const double soon = backend_.Now() + 1.0 / options.maxFps;
  if (world_.requestedFrameTime() <= soon) return true;
  const std::optional<float> timer = world_.timers().NextDue();
  return timer && *timer <= soon;
}

bool Runner::Step(const RunOptions& options) {
  Wait(options);
  Input& input = world_.input();
  input.BeginFrame(backend_.Now());
  if (!backend_.PollEvents(input)) {
    world_.RunQuitHandlers();
    return false;
  }
  world_.screen().size = backend_.WindowSize();
  world_.screen().dpiScale = backend_.DpiScale();
  world_.time().Advance(backend_.Now());
  world_.Frame();
  if (options.beforeDraw) options.beforeDraw(frames_);

  // What the picture is made of now, against what was presented last.
  GraphicsDevice& device = backend_.Device();
  // The list and versions are built into the storage of the picture before last, so that a
  // frame allocates nothing for them once the screen has settled.
  Picture now;
  now.ui = std::move(spare_.ui);
  now.ui.clear();
  now.spriteVersions = std::move(spare_.spriteVersions);
  now.valid = true;
  now.window = backend_.WindowSize();
  now.framebuffer = backend_.FramebufferSize();
  now.dpiScale = world_.screen().dpiScale;
  now.clear = options.clearColor;
  Camera* camera = world_.mainCamera();
  now.hasCamera = camera != nullptr;
  if (camera) now.viewProjection = camera->ViewProjection();
  const bool modelChanged = camera && batcher_->Sync(world_, device);
  // Where the model's picture changed, as an unmoved view sees it.
  PixelRect modelChanges;
  bool modelChangesKnown = false;
  if (camera) {
    now.modelRectKnown =
        ProjectedRect(batcher_->shownBounds(), now.viewProjection, now.framebuffer, now.modelRect);
    modelChangesKnown = modelChanged && ProjectedRect(batcher_->changedBounds(), now.viewProjection,
                                                      now.framebuffer, modelChanges);
  }
  if (UiSystem* ui = world_.uiSystem()) ui->BuildDrawList(world_, now.ui);
  SpriteVersions(now.ui, now.spriteVersions);

  unsigned changes = kNoChange;
  if (!shown_.valid) changes |= kFirstPicture;
  if (backend_.TakeContentsLost()) changes |= kContentsLost;
  if (now.window != shown_.window || now.framebuffer != shown_.framebuffer ||
      now.dpiScale != shown_.dpiScale || !(now.clear == shown_.clear))
    changes |= kWindowChanged;
  if (now.hasCamera != shown_.hasCamera || now.viewProjection != shown_.viewProjection)
    changes |= kCameraMoved;
  if (modelChanged) changes |= kModelChanged;
  if (now.ui != shown_.ui || now.spriteVersions != shown_.spriteVersions)
    changes |= kInterfaceChanged;

  ++frames_;
  const int signal = QuitSignals::Received();
  if (signal != 0) log::Info("Quitting on {}", SignalName(signal));
  const bool last = world_.quitRequested() || signal != 0 ||
                    (options.maxFrames >= 0 && frames_ >= options.maxFrames);
  if (options.drawEveryFrame || (last && !options.screenshotPath.empty())) changes |= kForced;
  bool draw = changes != kNoChange;
  // Only the model changed, or some rects of an interface that is otherwise the same (a stroke
  // in a flat view of the skin, a moved ring): their rectangles of before and now are all that
  // need drawing, in a pass each where they lie apart.
  const PixelRect whole{0, 0, now.framebuffer.x, now.framebuffer.y};
  constexpr unsigned kModelOnly = kModelChanged | kCameraMoved;
  const float scale =
      now.window.x > 0 ? static_cast<float>(now.framebuffer.x) / now.window.x : 1.0f;
  std::vector<PixelRect> parts;
  const bool rectsOnly = (changes & kInterfaceChanged) != 0 &&
                         ChangedRects(now.ui, now.spriteVersions, shown_.ui, shown_.spriteVersions,
                                      scale, now.framebuffer, parts);
  const unsigned partial = kModelOnly | (rectsOnly ? kInterfaceChanged : 0u);
  const bool modelKnown =
      (changes & kModelOnly) == 0 || (now.modelRectKnown && shown_.modelRectKnown);
  regions_.assign(1, whole);
  if ((changes & partial) != 0 && (changes & ~(partial | kForced)) == 0 && modelKnown &&
      backend_.CanPresentRegion()) {
    // A moved view changes the whole model; painted cells (and the outline that follows the
    // pointer) change their own pixels only.
    if ((changes & kCameraMoved) != 0 || ((changes & kModelChanged) != 0 && !modelChangesKnown))
      parts.push_back(Union(now.modelRect, shown_.modelRect));
    else if ((changes & kModelChanged) != 0)
      parts.push_back(modelChanges);
    regions_ = CoalesceRegions(parts);
    changes |= kRegionOnly;
    draw = !regions_.empty();  // a model wholly off screen, before and now, changes nothing
  }

  if (draw) {
    // A model under a covering screen (the welcome panel, say) is not drawn at all.
    const PixelRect model = now.modelRectKnown ? now.modelRect : whole;
    if (world_.uiSystem())
      FindCovers(now.ui, scale, covers_);
    else
      covers_.clear();
    modelHidden_ = camera && !model.empty() && CoverOf(covers_, model).has_value();
    for (std::size_t k = 0; k < regions_.size(); ++k) {
      // A pass that the interface covers with opaque pixels (a ring moved over the flat view's
      // checkerboard) is drawn from that cover on: no clear, no model, nothing under it.
      const std::optional<std::size_t> cover = CoverOf(covers_, regions_[k]);
      if (k == 0)
        device.BeginFrame(now.framebuffer, options.clearColor, regions_[0], !cover);
      else
        device.BeginRegion(regions_[k], !cover);
      // A pass the model does not reach (a ring in the flat view) leaves it out.
      if (camera && !modelHidden_ && !cover && Overlap(regions_[k], model))
        batcher_->DrawSynced(device, now.viewProjection);
      if (world_.uiSystem()) device.DrawUi(now.ui, scale, cover.value_or(0));
    }
  }
  if (last) world_.RunQuitHandlers();
  if (last && !options.screenshotPath.empty()) {
    Image shot;
    Status s = device.ReadPixels(shot);
    std::vector<std::uint8_t> png;
    if (s) s = EncodePng(shot, png);
    if (s) s = WriteFileAtomic(options.screenshotPath, png);
    if (!s) {
      log::Error("Screenshot: {}", log::Escaped(s.message()));
      result_ = s;
    }
  }
  if (draw) {
    device.EndFrame();
    if (changes & kRegionOnly)
      backend_.PresentRegions(regions_);
    else
      backend_.Present();
    ++framesDrawn_;
    lastDrawTime_ = backend_.Now();
    settledSinceDraw_ = false;
    spare_ = std::move(shown_);
    shown_ = std::move(now);
  } else {
    spare_ = std::move(now);
  }
  lastChanges_ = changes;
  live_ = ComputeLive(options, draw);
  if (options.afterFrame) options.afterFrame(frames_);
  return !last;
}

Status Runner::Run(const RunOptions& options) {
  result_ = Status::Ok();
  while (Step(options)) {
  }
  return result_;
}

}  // namespace engine
