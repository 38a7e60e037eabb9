// The 2D view of the skin through the real editor and its input: where it stands for each
// window shape, which square each file pixel is, painting in it with every tool and undoing,
// and the pixels that take no ink.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/core/SceneParts.h"
#include "app/diagnostics/UiMapWriter.h"
#include "app/model/BodyPart.h"
#include "app/model/Character.h"
#include "app/tools/TextureView.h"
#include "support/ToolTestHarness.h"

using engine::Color;
using engine::ui::Rect;
using testing_app::kInk;
using testing_app::ToolHarness;

namespace {

constexpr Color kWhite{1, 1, 1, 1};

struct ViewHarness : ToolHarness {
  explicit ViewHarness(glm::ivec2 window = {960, 720}) : ToolHarness(window) {}
  app::TextureView& view() { return *ctrl().textureView; }
  void Key(engine::Key key, engine::KeyMods mods = {}) {
    backend.KeyPress(key, mods);
    backend.KeyRelease(key);
    Frames(1);
  }
  // The window point at the middle of file pixel (x, y)'s square, by the UI map's figures.
  glm::vec2 Square(int x, int y) {  // window point, by the UI map
    const nlohmann::json map = app::UiMapWriter::Build(world);
    const float scale = map["textureScale"];
    const glm::vec2 origin{map["textureOrigin"][0], map["textureOrigin"][1]};
    return origin + (glm::vec2(x, y) + 0.5f) * scale;
  }
  Rect WidgetRect(const std::string& name) {
    const nlohmann::json map = app::UiMapWriter::Build(world);
    for (const auto& w : map["widgets"])
      if (w["name"] == name)
        return {w["rect"][0].get<float>(), w["rect"][1].get<float>(), w["rect"][2].get<float>(),
                w["rect"][3].get<float>()};
    return {};
  }
  Color Doc(int x, int y) { return character().document().Get(x, y); }
};

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

TEST(TextureViewGeometry, TheViewTakesTheFarHalfOfTheRoomAtTheLargestWholeScale) {
  struct Case {
    Rect room;
    glm::vec2 window;
    Rect area, model;
    int scale;
  };
  const Case cases[] = {
      // Landscape: the right half; the model keeps the window left of it.
      {{100, 14, 600, 600}, {960, 720}, {400, 14, 300, 600}, {0, 0, 400, 720}, 4},
      {{90.5f, 10, 801, 200}, {1000, 300}, {491, 10, 400, 200}, {0, 0, 491, 300}, 3},
      // Portrait: the lower half; the model keeps the window above it.
      {{14, 100, 692, 1000}, {720, 1280}, {14, 600, 692, 500}, {0, 0, 720, 600}, 7},
      // Too small for scale 2.
      {{0, 0, 250, 120}, {250, 200}, {125, 0, 125, 120}, {0, 0, 125, 200}, 1},
  };
  for (const Case& c : cases) {
    const app::TextureView::Place p = app::TextureView::Fit(c.room, c.window);
    EXPECT_EQ(p.area, c.area) << c.room.width << "x" << c.room.height;
    EXPECT_EQ(p.model, c.model) << c.room.width << "x" << c.room.height;
    EXPECT_EQ(p.fitScale, c.scale) << c.room.width << "x" << c.room.height;
    EXPECT_EQ(p.fits(), c.scale >= 2);
  }
}

TEST(TextureView, EachFilePixelIsItsSquareInBothWindowShapesAndAtEveryScale) {
  for (const glm::ivec2 window : {glm::ivec2(960, 720), glm::ivec2(720, 1280)}) {
    const std::string where = std::to_string(window.x) + "x" + std::to_string(window.y);
    ViewHarness h(window);
    EXPECT_FALSE(h.view().shown());
    EXPECT_EQ(app::UiMapWriter::Build(h.world)["textureScale"], 0);
    h.Key(engine::Key::T);
    ASSERT_TRUE(h.view().shown()) << where;
    const Rect area = h.WidgetRect("textureView");
    EXPECT_EQ(area, h.view().area()) << where;
    // Beside the model: right of it or under it, clear of the strips and of the banner.
    if (window.x > window.y)
      EXPECT_GT(area.x, window.x * 0.4f) << where;
    else
      EXPECT_GT(area.y, window.y * 0.4f) << where;
    for (const char* strip : {"toolStrip", "viewStrip"})
      EXPECT_FALSE(Overlap(area, h.WidgetRect(strip))) << strip << " " << where;
    EXPECT_LE(area.y + area.height, window.y - app::kAdBannerHeight) << where;
    // The largest whole scale that fits in the half, and the model framed in the rest.
    const int fit = static_cast<int>(std::min(area.width, area.height)) / 64;
    EXPECT_EQ(h.view().scale(), fit) << where;
    const glm::vec4 viewport = h.camera().viewport;
    EXPECT_GT(viewport.z, 0.0f);
    EXPECT_LE(window.x > window.y ? viewport.x + viewport.z : viewport.y + viewport.w,
              window.x > window.y ? area.x : area.y)
        << where;
    int zoomed = 0;
    for (const int steps : {0, 1, 3}) {
      zoomed += steps;
      for (int k = 0; k < steps; ++k) {
        h.backend.PointerMove(h.Square(20, 20));
        h.backend.Wheel(1.0f);
        h.Frames(1);
      }
      const int scale = h.view().scale();
      const glm::vec2 origin = h.view().origin();
      for (const auto& [x, y] : {std::pair{0, 0}, {63, 63}, {8, 8}, {20, 20}, {40, 17}}) {
        const glm::vec2 corner = origin + glm::vec2(x, y) * static_cast<float>(scale);
        if (!area.Contains(corner.x, corner.y)) continue;  // clipped by the view's rect
        EXPECT_EQ(h.view().PixelAt(corner).x, x) << where << " scale " << scale;
        EXPECT_EQ(h.view().PixelAt(corner).y, y) << where << " scale " << scale;
        const glm::vec2 last = corner + glm::vec2(static_cast<float>(scale) - 0.01f);
        if (area.Contains(last.x, last.y)) {
          EXPECT_EQ(h.view().PixelAt(last).x, x) << where;
        }
      }
      // The wheel steps the scale about the pointer: pixel (20, 20) stays under it.
      EXPECT_EQ(scale, fit + zoomed) << where;
      const glm::vec2 p = h.Square(20, 20);
      EXPECT_EQ(h.view().PixelAt(p).x, 20) << where << " scale " << scale;
    }
    // A right-button drag pans it: the same pixel follows the pointer.
    const glm::vec2 from = h.Square(30, 30);
    h.backend.OtherButton(engine::MouseButton::Right, true, from);
    h.Frames(1);
    h.backend.PointerMove(from + glm::vec2(-40, 25));
    h.Frames(1);
    h.backend.OtherButton(engine::MouseButton::Right, false, from + glm::vec2(-40, 25));
    h.Frames(1);
    EXPECT_EQ(h.view().PixelAt(from + glm::vec2(-40, 25)).x, 30) << where;
    EXPECT_EQ(h.view().PixelAt(from + glm::vec2(-40, 25)).y, 30) << where;
    const auto orbit = app::UiMapWriter::Build(h.world)["orbit"];
    EXPECT_EQ(orbit["distance"], 10) << "the wheel over the view is not the camera's";
    h.Key(engine::Key::T);
    EXPECT_FALSE(h.view().shown());
    EXPECT_EQ(h.camera().viewport, glm::vec4(0.0f)) << "the model has the window again";
  }
}

TEST(TextureView, OnAWindowTooSmallForScaleTwoTheToggleDoesNothing) {
  ViewHarness h({400, 300});
  EXPECT_FALSE(h.view().fits());
  h.Key(engine::Key::T);
  EXPECT_FALSE(h.view().shown());
  EXPECT_EQ(app::UiMapWriter::Build(h.world)["textureScale"], 0);
  EXPECT_EQ(h.WidgetRect("textureView"), Rect{});
}

TEST(TextureView, EveryToolPaintsTheCellOfThePixelAndUndoTakesItBack) {
  ViewHarness h;
  h.Key(engine::Key::T);
  ASSERT_TRUE(h.view().shown());
  app::Character& c = h.character();
  // File pixel (10, 10) is on the head's front (file x 8-15, y 8-15).
  app::Pixel* cell = c.CellAt(10, 10);
  ASSERT_NE(cell, nullptr);
  app::BodyPart& face = *cell->parent;
  const Color before = h.Doc(10, 10);
  h.Paint(kInk);

  h.UseTool(h.ctrl().pencil);
  h.Tap(h.Square(10, 10));
  EXPECT_EQ(cell->GetColor(), kInk);
  EXPECT_EQ(h.ToolHarness::CountOf(kInk), 1u);
  h.ctrl().undoRedo->Undo();
  EXPECT_EQ(cell->GetColor(), before);

  // A fast stroke is joined in a straight run on the face: (9, 12) to (14, 12) in one move.
  h.Stroke({h.Square(9, 12), h.Square(14, 12)});
  for (int x = 9; x <= 14; ++x) EXPECT_EQ(h.Doc(x, 12), kInk) << x;
  // Across the face's edge (into the head's left side, x < 8) the run stays on each face.
  h.Stroke({h.Square(9, 14), h.Square(2, 14)});
  EXPECT_EQ(h.Doc(9, 14), kInk);
  EXPECT_EQ(h.Doc(2, 14), kInk);
  h.ctrl().undoRedo->Undo();
  h.ctrl().undoRedo->Undo();
  EXPECT_EQ(h.ToolHarness::CountOf(kInk), 0u);

  h.UseTool(h.ctrl().bucket);
  h.Tap(h.Square(10, 10));
  EXPECT_EQ(ToolHarness::CellsOf(face, kInk).size(),
            static_cast<std::size_t>(face.width * face.height));
  h.ctrl().undoRedo->Undo();
  EXPECT_EQ(h.Doc(10, 10), before);

  h.UseTool(h.ctrl().eraser);
  h.Tap(h.Square(10, 10));
  EXPECT_EQ(h.Doc(10, 10), kWhite);  // a base cell
  h.ctrl().undoRedo->Undo();
  EXPECT_EQ(h.Doc(10, 10), before);

  h.UseTool(h.ctrl().dropper);
  h.Tap(h.Square(10, 10));
  EXPECT_EQ(h.sceneRoot().colors().current(), before);
}

TEST(TextureView, PixelsNoFaceUsesAndHiddenFacesTakeNoInk) {
  ViewHarness h;
  h.Key(engine::Key::T);
  ASSERT_TRUE(h.view().shown());
  app::Character& c = h.character();
  h.Paint(kInk);
  ASSERT_EQ(c.CellAt(0, 0), nullptr);  // the top-left corner of the file is no face's
  // The hat (file x 40-47, y 8-15) is the clothing layer, hidden at start.
  ASSERT_NE(c.CellAt(42, 10), nullptr);
  const auto revision = c.document().revision();
  for (engine::Component* tool : std::initializer_list<engine::Component*>{
           h.ctrl().pencil, h.ctrl().bucket, h.ctrl().eraser}) {
    h.UseTool(tool);
    h.Tap(h.Square(0, 0));
    h.Tap(h.Square(42, 10));
    h.Stroke({h.Square(1, 1), h.Square(5, 5)});
  }
  EXPECT_EQ(c.document().revision(), revision);
  // Nothing reached the model behind the view either.
  EXPECT_EQ(h.ToolHarness::CountOf(kInk), 0u);
  // Shown again, the hat takes ink in the view.
  h.ctrl().clothing->ToggleClothing();
  h.Frames(1);
  h.UseTool(h.ctrl().pencil);
  h.Tap(h.Square(42, 10));
  EXPECT_EQ(h.Doc(42, 10), kInk);
}

// The outlines are drawn as long lines, one where the sides of neighbouring faces continue each
// other; every pixel is still under as many of them as under the four sides of each face it
// lies on (so no line is lost, and none darkens a pixel twice where the faces' did not).
TEST(TextureView, TheOutlinesCoverEachPixelAsOftenAsEachFacesFourSides) {
  ViewHarness h;
  h.Key(engine::Key::T);
  ASSERT_TRUE(h.view().shown());
  for (const app::ArmShape shape : {app::ArmShape::Classic, app::ArmShape::Slim}) {
    SCOPED_TRACE(shape == app::ArmShape::Slim ? "slim" : "classic");
    h.character().SetArmShape(shape);
    h.Frames(1);
    const int s = h.view().scale(), side = 64 * s;
    const glm::vec2 origin = h.view().origin();
    std::vector<int> drawn(static_cast<std::size_t>(side * side)), sides(drawn.size());
    const auto cover = [side](std::vector<int>& counts, int x, int y, int w, int hgt) {
      for (int j = y; j < y + hgt; ++j)
        for (int i = x; i < x + w; ++i) ++counts[static_cast<std::size_t>(j * side + i)];
    };
    engine::ui::DrawList list;
    h.view().AppendDraw(list);
    std::size_t lines = 0;
    for (const auto& c : list)
      if (const auto* r = std::get_if<engine::ui::DrawRect>(&c);
          r && r->color == Color{0.0f, 0.0f, 0.0f, 0.65f}) {
        ++lines;
        cover(drawn, static_cast<int>(r->rect.x - origin.x), static_cast<int>(r->rect.y - origin.y),
              static_cast<int>(r->rect.width), static_cast<int>(r->rect.height));
      }
    std::size_t faces = 0;
    for (const app::BodyPart* f : h.character().bodyParts) {
      if (f->width <= 0 || f->height <= 0) continue;
      ++faces;
      const int x = f->skinX * s, y = (64 - f->skinY - f->height) * s;
      const int w = f->width * s, hgt = f->height * s;
      cover(sides, x, y, w, 1);
      cover(sides, x, y + hgt - 1, w, 1);
      cover(sides, x, y, 1, hgt);
      cover(sides, x + w - 1, y, 1, hgt);
    }
    EXPECT_TRUE(drawn == sides) << "the outlines cover other pixels than the faces' sides";
    EXPECT_LT(lines, 2 * faces) << "of " << 4 * faces << " sides";
  }
}

TEST(TextureView, TheHoveredCellIsRingedInTheViewWhereverThePointerFoundIt) {
  ViewHarness h;
  h.Key(engine::Key::T);
  ASSERT_TRUE(h.view().shown());
  h.UseTool(h.ctrl().pencil);
  const auto ringAt = [&h](int x, int y) {
    engine::ui::DrawList list;
    h.view().AppendDraw(list);
    const float s = static_cast<float>(h.view().scale());
    const glm::vec2 corner = h.view().origin() + glm::vec2(x, y) * s;
    for (const auto& c : list)
      if (const auto* r = std::get_if<engine::ui::DrawRect>(&c);
          r && r->color == Color{1, 1, 1, 1} && r->rect.x == corner.x && r->rect.y == corner.y &&
          r->rect.width == s)
        return true;
    return false;
  };
  // Over the view: the pixel's cell is the hovered one, ringed here (and on the model).
  h.MoveTo(h.Square(10, 10));
  EXPECT_EQ(h.ctrl().tools->hover().cell(), h.character().CellAt(10, 10));
  EXPECT_TRUE(ringAt(10, 10));
  // Over the model: the cell found there is ringed in the view as well.
  app::BodyPart& body = h.Face("Body.front");
  h.MoveTo(h.At(body, 2, 5));
  const app::SkinPoint p = body.GetPixel(2, 5)->SkinPixel();
  EXPECT_EQ(h.ctrl().tools->hover().cell(), body.GetPixel(2, 5));
  EXPECT_TRUE(ringAt(p.x, p.y));
  EXPECT_FALSE(ringAt(10, 10));
  // On a pixel no face uses: none.
  h.MoveTo(h.Square(0, 0));
  EXPECT_EQ(h.ctrl().tools->hover().cell(), nullptr);
  EXPECT_FALSE(ringAt(0, 0));
}
