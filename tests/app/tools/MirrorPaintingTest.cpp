// Mirror painting: every cell of every face, in both arm shapes and both layers, pairs with its
// image through the body's middle plane (the other limb's face of the same side, a right side
// with the other left side, the head and the body with themselves; columns flipped, rows kept);
// the tools that change cells act on both sides in one undo step while the dropper picks the
// hit cell alone; an ink is handed each partner with its source; and the toolbar's switch.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "app/commands/Commands.h"
#include "app/diagnostics/UiMapWriter.h"
#include "app/model/Character.h"
#include "app/tools/FaceStroke.h"
#include "app/tools/MirrorSymmetry.h"
#include "app/tools/RunStroke.h"
#include "app/tools/ToolCell.h"
#include "app/tools/ToolKind.h"
#include "app/visibility/ClothingController.h"
#include "support/ToolTestHarness.h"
#include "support/ToolbarTestHarness.h"

using app::ArmShape;
using engine::Color;
using testing_app::Cell;
using testing_app::kInk;
using testing_app::kInk2;
using testing_app::ToolHarness;

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kClear{0, 0, 0, 0};
constexpr Color kInk3{0.345f, 0.678f, 0.012f, 1.0f};

// The face a face pairs with, as a person names it: "RightArmCloth.right" with
// "LeftArmCloth.left", "Head.front" with itself.
std::string PartnerFaceName(const std::string& name) {
  const auto dot = name.find('.');
  std::string box = name.substr(0, dot), side = name.substr(dot + 1);
  if (box.starts_with("Right"))
    box = "Left" + box.substr(5);
  else if (box.starts_with("Left"))
    box = "Right" + box.substr(4);
  if (side == "right")
    side = "left";
  else if (side == "left")
    side = "right";
  return box + "." + side;
}

app::Pixel* PartnerOf(app::Pixel& cell) {
  static const app::MirrorSymmetry mirror;
  std::vector<app::Pixel*> out;
  mirror.AddPartners(cell, out);
  EXPECT_LE(out.size(), 1u);
  return out.empty() ? nullptr : out.front();
}

std::string NameOf(const app::Pixel& cell) { return cell.parent->gameObject().name(); }

}  // namespace

TEST(MirrorPainting, EveryCellPairsWithItsImageThroughTheMiddlePlaneInBothShapes) {
  for (ArmShape shape : {ArmShape::Classic, ArmShape::Slim}) {
    SCOPED_TRACE(app::ArmShapeName(shape));
    ToolHarness harness;
    app::Character& c = harness.character();
    c.SetArmShape(shape);
    const glm::mat4 toCharacter = c.transform().worldToLocal();
    auto local = [&toCharacter](const app::Pixel& p) {
      return glm::vec3(toCharacter * glm::vec4(p.transform().position(), 1.0f));
    };
    int cells = 0;
    for (app::BodyPart* face : c.bodyParts) {
      const std::string name = face->gameObject().name();
      for (int i = 0; i < face->width; ++i)
        for (int j = 0; j < face->height; ++j) {
          app::Pixel& cell = *face->GetPixel(i, j);
          app::Pixel* partner = PartnerOf(cell);
          ASSERT_NE(partner, nullptr) << name << " " << i << "," << j;
          ASSERT_NE(partner, &cell) << name << " " << i << "," << j;
          ++cells;
          EXPECT_EQ(NameOf(*partner), PartnerFaceName(name));
          EXPECT_EQ(partner->i, face->width - 1 - i) << name << " columns flipped";
          EXPECT_EQ(partner->j, j) << name << " rows kept";
          EXPECT_EQ(PartnerOf(*partner), &cell) << name << " " << i << "," << j;
          const glm::vec3 p = local(cell), q = local(*partner);
          EXPECT_NEAR(q.x, -p.x, 1e-4f) << name << " " << i << "," << j;
          EXPECT_NEAR(q.y, p.y, 1e-4f) << name << " " << i << "," << j;
          EXPECT_NEAR(q.z, p.z, 1e-4f) << name << " " << i << "," << j;
        }
    }
    // Head 8x8x8 and body 8x12x4, with arms 4 (classic) or 3 (slim) wide, legs 4: both layers.
    const int armW = shape == ArmShape::Slim ? 3 : 4;
    auto box = [](int w, int h, int d) { return 2 * (w * h + w * d + d * h); };
    EXPECT_EQ(cells, 2 * (box(8, 8, 8) + box(8, 12, 4) + 2 * box(armW, 12, 4) + 2 * box(4, 12, 4)));
    // The table pairs exactly the pixels some face shows, each with another one, both ways.
    for (int y = 0; y < app::SkinDocument::kSize; ++y)
      for (int x = 0; x < app::SkinDocument::kSize; ++x) {
        const app::SkinPoint q = app::MirrorSymmetry::Partner({x, y}, shape);
        EXPECT_EQ(q.valid(), c.CellAt(x, y) != nullptr) << x << "," << y;
        if (q.valid()) {
          EXPECT_EQ(app::MirrorSymmetry::Partner(q, shape), (app::SkinPoint{x, y}));
        }
      }
  }
}

TEST(MirrorPainting, ToolsThatChangeCellsActOnBothSidesInOneStepAndTheDropperOnTheHitCell) {
  struct Tool {
    const char* name;
    // What the tool did, given the arm's and its partner's face and the arm's width.
    bool (*acted)(ToolHarness&, app::BodyPart& arm, app::BodyPart& other, int w);
    bool records;
  };
  const Tool tools[] = {
      {"pencil",
       [](ToolHarness& h, app::BodyPart& arm, app::BodyPart& other, int w) {
         const std::vector<Cell> run = {{1, 3}, {1, 4}, {1, 5}, {1, 6}},
                                 image = {{w - 2, 3}, {w - 2, 4}, {w - 2, 5}, {w - 2, 6}};
         return ToolHarness::CellsOf(arm, kInk) == run &&
                ToolHarness::CellsOf(other, kInk) == image && h.CountOf(kInk) == 8u;
       },
       true},
      {"bucket",
       [](ToolHarness& h, app::BodyPart& arm, app::BodyPart& other, int w) {
         const std::size_t n = static_cast<std::size_t>(w * 12);
         return ToolHarness::CellsOf(arm, kInk).size() == n &&
                ToolHarness::CellsOf(other, kInk).size() == n && h.CountOf(kInk) == 2 * n;
       },
       true},
      {"eraser",
       [](ToolHarness& h, app::BodyPart& arm, app::BodyPart& other, int w) {
         const Color erased = arm.isClothing ? kClear : kWhite;
         // The eraser takes the cell under the pointer in each frame: rows 3 and 6; the
         // other three of each side's painted cells are left.
         return arm.GetPixelColor(1, 3) == erased && arm.GetPixelColor(1, 6) == erased &&
                other.GetPixelColor(w - 2, 3) == erased &&
                other.GetPixelColor(w - 2, 6) == erased && h.CountOf(kInk2) == 3u &&
                h.CountOf(kInk3) == 3u;
       },
       true},
      {"dropper",
       [](ToolHarness& h, app::BodyPart&, app::BodyPart&, int) {
         // The last cell inked is the hit cell (1, 6), not its image.
         return h.sceneRoot().colors().current() == kInk2 && h.CountOf(kInk2) == 5u &&
                h.CountOf(kInk3) == 5u;
       },
       false},
  };
  for (ArmShape shape : {ArmShape::Classic, ArmShape::Slim})
    for (bool sleeve : {false, true})
      for (const Tool& tool : tools) {
        SCOPED_TRACE(std::string(app::ArmShapeName(shape)) + (sleeve ? " sleeve " : " arm ") +
                     tool.name);
        ToolHarness h;
        h.character().SetArmShape(shape);
        if (sleeve) h.ctrl().clothing->ToggleClothing();
        app::BodyPart& arm = h.Face(sleeve ? "RightArmCloth.front" : "RightArm.front");
        app::BodyPart& other = h.Face(sleeve ? "LeftArmCloth.front" : "LeftArm.front");
        const int w = arm.width;
        ASSERT_EQ(w, shape == ArmShape::Slim ? 3 : 4);
        // The stroke's cells and their images hold colours of their own before it.
        for (int j = 2; j <= 6; ++j) {
          arm.GetPixel(1, j)->ChangeColor(kInk2);
          other.GetPixel(w - 2, j)->ChangeColor(kInk3);
        }
        // A tap on the head, unmirrored, so that the history holds its baseline.
        h.UseTool(h.ctrl().pencil);
        h.Tap(h.At(h.Face(sleeve ? "HeadCloth.front" : "Head.front"), 1, 1));
        h.ctrl().tools->SetMirror(true);
        h.UseTool(h.ctrl().tools->Find(tool.name));
        h.Paint(kInk);
        const auto before = h.AllCells();
        const std::size_t steps = h.ctrl().undoRedo->leftStack.size();
        h.Stroke({h.At(arm, 1, 3), h.At(arm, 1, 6)});
        EXPECT_TRUE(tool.acted(h, arm, other, w));
        if (!tool.records) {
          EXPECT_EQ(h.ctrl().undoRedo->leftStack.size(), steps) << "no step";
          continue;
        }
        EXPECT_EQ(h.ctrl().undoRedo->leftStack.size(), steps + 1) << "one stroke, one step";
        h.ctrl().undoRedo->Undo();
        EXPECT_EQ(h.AllCells(), before) << "the one undo takes back both sides";
      }
}

namespace {

// A colour drawn anew for each cell, as noise does, and for a partner its source's colour;
// records each partner with its source and whether the source had been inked before it.
struct DrawnInk : app::Ink {
  static inline std::map<const app::Pixel*, const app::Pixel*> sources;
  static inline bool sourceFirst = true;
  std::map<const app::Pixel*, bool> inked;
  void Apply(app::Pixel& cell, app::ToolLoop& loop) override {
    const float v = static_cast<float>(loop.random()() % 1000) / 1000.0f;
    app::toolcell::Paint(cell, {v, 0.5f, 0.25f, 1.0f});
    inked[&cell] = true;
  }
  void ApplyMirrored(app::Pixel& partner, const app::Pixel& source, app::ToolLoop&) override {
    sources[&partner] = &source;
    sourceFirst = sourceFirst && inked.count(&source);
    app::toolcell::Paint(partner, app::toolcell::ColorOf(source));
  }
};

}  // namespace

TEST(MirrorPainting, AnInkIsHandedEachPartnerWithItsSourceAfterTheSource) {
  ToolHarness h;
  h.ctrl().tools->SetMirror(true);
  static constexpr app::ToolKind kind =
      app::MakeToolKind<app::RunStroke, DrawnInk>("drawn", "DrawnController");
  ASSERT_TRUE(h.ctrl().tools->Select(kind));
  app::BodyPart& arm = h.Face("RightArm.front");
  app::BodyPart& other = h.Face("LeftArm.front");
  h.Stroke({h.At(arm, 0, 2), h.At(arm, 0, 5)});
  EXPECT_EQ(DrawnInk::sources.size(), 4u);
  EXPECT_TRUE(DrawnInk::sourceFirst);
  for (int j = 2; j <= 5; ++j) {
    EXPECT_EQ(DrawnInk::sources[other.GetPixel(3, j)], arm.GetPixel(0, j)) << j;
    EXPECT_EQ(other.GetPixelColor(3, j), arm.GetPixelColor(0, j)) << j;
  }
}

TEST(MirrorPainting, TheMirrorButtonAndKeyXSwitchItAndTheUiMapTellsIt) {
  testing_app::ToolbarHarness h;
  // The map's "mirror", checked to be what the button's ring says.
  auto mapSays = [&h](const char* when) {
    SCOPED_TRACE(when);
    const nlohmann::json map = app::UiMapWriter::Build(h.world);
    int listed = 0;
    for (const auto& w : map["widgets"])
      if (w["name"] == "buttonMirror") {
        ++listed;
        EXPECT_EQ(w.value("checked", false), map["mirror"].get<bool>());
      }
    EXPECT_EQ(listed, 1);
    return map["mirror"].get<bool>();
  };
  EXPECT_FALSE(mapSays("start"));
  h.Click("buttonMirror");
  EXPECT_TRUE(h.ctrl().tools->mirror());
  EXPECT_TRUE(mapSays("clicked"));
  EXPECT_EQ(h.RingedButton(), h.toolbar().Button(app::CommandId::Rotate)) << "no tool change";
  h.backend.KeyPress(engine::Key::X);
  h.backend.KeyRelease(engine::Key::X);
  h.Frames(1);
  EXPECT_FALSE(h.ctrl().tools->mirror());
  EXPECT_FALSE(mapSays("key X"));
  EXPECT_EQ(h.clicks(), 2);
}

namespace {

// Counts how often each cell is inked.
struct CountingInk : app::Ink {
  static inline std::map<const app::Pixel*, int> applied;
  void Apply(app::Pixel& cell, app::ToolLoop& loop) override {
    ++applied[&cell];
    app::toolcell::Paint(cell, loop.color());
  }
};

}  // namespace

TEST(MirrorPainting, AFillWhoseImagesAreItsOwnCellsInksEachCellOnce) {
  // The body's front is its own image (a long frame, 96 cells); the arm's front has its image
  // on the other arm (a short one, 48 cells and 48 images).
  struct Case {
    const char* face;
    const char* image;
  };
  for (const Case& c :
       {Case{"Body.front", "Body.front"}, Case{"RightArm.front", "LeftArm.front"}}) {
    SCOPED_TRACE(c.face);
    ToolHarness h;
    h.ctrl().tools->SetMirror(true);
    static constexpr app::ToolKind kind =
        app::MakeToolKind<app::FaceStroke, CountingInk>("countFill", "CountFillController");
    ASSERT_TRUE(h.ctrl().tools->Select(kind));
    CountingInk::applied.clear();
    app::BodyPart& face = h.Face(c.face);
    app::BodyPart& image = h.Face(c.image);
    h.Tap(h.At(face, 2, 2));
    std::map<const app::Pixel*, int> once;
    for (app::BodyPart* f : {&face, &image})
      for (const app::Pixel* cell : f->pixels) once[cell] = 1;
    EXPECT_EQ(CountingInk::applied, once);
  }
}
