// The arm shape's two commands: the switch (the model changes shape, the pixels stay) and the
// convert (the arms redrawn for the other shape, their look kept), each one undo step that
// undo and redo take back and forth with the shape; loads that change the shape too. And the
// convert's columns, held to the model's own geometry and to a fixture of file pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/document/ArmShape.h"
#include "app/history/UndoRedoController.h"
#include "app/model/ArmConvert.h"
#include "app/model/BodyPart.h"
#include "app/model/Character.h"
#include "app/model/SkinLayout.h"
#include "app/screens/bodyparts/BodyPartsViewer.h"
#include "engine/image/Image.h"
#include "engine/ui/Text.h"
#include "support/ToolbarTestHarness.h"

using app::ArmShape;
using app::SkinDocument;
using engine::Color;

namespace {

// Every pixel opaque and of its own colour: a classic skin where any moved pixel shows.
Color Unique(int x, int y) {
  return {static_cast<float>(x + 1) / 64.0f, static_cast<float>(y + 1) / 64.0f, 0.5f, 1.0f};
}
engine::Image UniqueSkin() {
  engine::Image image(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const Color c = Unique(x, y);
      // engine::Image rows count from the bottom.
      image.SetPixel8(x, 63 - y,
                      {static_cast<std::uint8_t>(c.r * 255.0f + 0.5f),
                       static_cast<std::uint8_t>(c.g * 255.0f + 0.5f), 128, 255});
    }
  return image;
}
void FillUnique(SkinDocument& doc) {
  SkinDocument::Pixels pixels;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) pixels[SkinDocument::IndexOf(x, y)] = Unique(x, y);
  doc.Replace(pixels);
}

struct ArmHarness : testing_app::ToolbarHarness {
  app::UndoRedoController& undo() { return *ctrl().undoRedo; }
  ArmShape shape() { return character().armShape(); }
  SkinDocument::Pixels pixels() { return character().document().pixels(); }
  int width(const char* face) { return Face(face).width; }
  app::BodyPart& Face(const std::string& name) {
    for (app::BodyPart* bp : character().bodyParts)
      if (bp->gameObject().name() == name) return *bp;
    ADD_FAILURE() << name;
    return *character().bodyParts.front();
  }
};

}  // namespace

TEST(ArmCommands, TheSwitchAndTheConvertAreStepsThatUndoAndRedoShapeAndPixels) {
  ArmHarness h;
  ASSERT_TRUE(h.character().HandleTexture(UniqueSkin()).ok());
  ASSERT_EQ(h.shape(), ArmShape::Classic);
  const SkinDocument::Pixels classic = h.pixels();
  const std::size_t steps = h.undo().leftStack.size();

  h.Click("buttonBody");
  app::BodyPartsViewer& viewer = *h.sceneRoot().view->bodyPartsViewer;
  ASSERT_NE(viewer.armsLabel, nullptr);
  EXPECT_EQ(viewer.armsLabel->text, "Arms: classic");
  h.Click("buttonArms");
  EXPECT_EQ(h.shape(), ArmShape::Slim);
  EXPECT_EQ(h.width("RightArm.front"), 3);
  EXPECT_EQ(h.width("LeftArmCloth.back"), 3);
  EXPECT_EQ(viewer.armsLabel->text, "Arms: slim");
  EXPECT_TRUE(h.pixels() == classic) << "a switch keeps the pixels";
  EXPECT_EQ(h.undo().leftStack.size(), steps + 1) << "one step";

  h.Click("buttonConvertArms");  // slim back to classic, the look kept
  EXPECT_EQ(h.shape(), ArmShape::Classic);
  EXPECT_EQ(h.width("RightArm.front"), 4);
  const SkinDocument::Pixels converted = h.pixels();
  EXPECT_FALSE(converted == classic);
  EXPECT_EQ(h.undo().leftStack.size(), steps + 2) << "one step";

  // Back through both steps and forward again: the shape with the pixels at each.
  struct State {
    ArmShape shape;
    const SkinDocument::Pixels* pixels;
  };
  const State back[] = {{ArmShape::Slim, &classic}, {ArmShape::Classic, &classic}};
  for (const State& s : back) {
    h.undo().Undo();
    EXPECT_EQ(h.shape(), s.shape);
    EXPECT_TRUE(h.pixels() == *s.pixels);
    EXPECT_EQ(h.width("RightArm.front"), s.shape == ArmShape::Slim ? 3 : 4);
  }
  const State forward[] = {{ArmShape::Slim, &classic}, {ArmShape::Classic, &converted}};
  for (const State& s : forward) {
    h.undo().Redo();
    EXPECT_EQ(h.shape(), s.shape);
    EXPECT_TRUE(h.pixels() == *s.pixels);
  }

  // Key A in the editor: the same switch.
  h.Click("buttonOk");
  h.backend.KeyPress(engine::Key::A, {});
  h.backend.KeyRelease(engine::Key::A);
  h.Frames(1);
  EXPECT_EQ(h.shape(), ArmShape::Slim);
  h.undo().Undo();
  EXPECT_EQ(h.shape(), ArmShape::Classic);
}

TEST(ArmCommands, ALoadThatChangesTheShapeUndoesToTheShapeBefore) {
  ArmHarness h;
  ASSERT_TRUE(h.character().HandleTexture(UniqueSkin()).ok());
  ASSERT_EQ(h.shape(), ArmShape::Classic);
  const SkinDocument::Pixels before = h.pixels();
  engine::Image slim = UniqueSkin();
  slim.SetPixel8(54, 63 - 25, {0, 0, 0, 0});  // a classic-only column not opaque
  ASSERT_TRUE(h.character().HandleTexture(slim).ok());
  EXPECT_EQ(h.shape(), ArmShape::Slim);
  h.undo().Undo();
  EXPECT_EQ(h.shape(), ArmShape::Classic);
  EXPECT_TRUE(h.pixels() == before);
  h.undo().Redo();
  EXPECT_EQ(h.shape(), ArmShape::Slim);
  // A PNG's kept shape over detection, and its undo.
  ASSERT_TRUE(h.character().HandleTexture(UniqueSkin(), ArmShape::Slim).ok());
  ASSERT_TRUE(h.character().HandleTexture(UniqueSkin(), ArmShape::Classic).ok());
  EXPECT_EQ(h.shape(), ArmShape::Classic);
  h.undo().Undo();
  EXPECT_EQ(h.shape(), ArmShape::Slim);
}

// The column the convert takes as next to the middle is, on every arm and sleeve face it
// widens or narrows, the one whose cells stand nearest the body's middle plane (x = 0) in the
// model as it is drawn, in both shapes.
TEST(ArmConvert, TheInnerColumnIsTheOneNearestTheBodysMiddle) {
  for (const ArmShape shape : {ArmShape::Classic, ArmShape::Slim})
    for (const app::BoxLayout& box : app::Boxes(shape)) {
      const std::string part = box.partName;
      if (part != "RightArm" && part != "LeftArm") continue;
      for (const app::FaceLayout& f : app::FacesOf(box)) {
        if (f.side == app::FaceSide::Left || f.side == app::FaceSide::Right) continue;
        int nearest = 0;
        float best = 1e9f;
        for (int j = 0; j < f.width; ++j) {
          const glm::vec3 at =
              f.origin + f.rotation * glm::vec3(static_cast<float>(j) * app::kCellSize * f.scale.x,
                                                0.0f, 0.0f);
          if (std::abs(at.x) < best) best = std::abs(at.x), nearest = j;
        }
        EXPECT_EQ(app::InnerArmColumn(part == "RightArm", f.side, f.width), nearest) << f.name;
      }
    }
}

// Classic to slim drops the inner column of the front, back, top and bottom, the sides move
// whole with their faces, the columns slim leaves out are transparent; back to classic the
// inner column is repeated and everything that survived is where it was. Both layers.
TEST(ArmConvert, ClassicToSlimAndBackKeepsTheLookWhereTheColumnsSurvive) {
  SkinDocument doc;
  FillUnique(doc);
  app::ConvertArmPixels(doc, ArmShape::Classic, ArmShape::Slim);
  // The fixture, file space: a row of a face in slim, and the classic columns it shows.
  struct Row {
    const char* what;
    int y, x0;
    std::vector<int> from;
  };
  const Row slim[] = {
      {"right arm top", 17, 44, {44, 45, 46}},
      {"right arm bottom", 18, 47, {48, 49, 50}},
      {"right arm front", 25, 44, {44, 45, 46}},
      {"right arm back", 25, 51, {53, 54, 55}},
      {"right arm left side", 25, 47, {48, 49, 50, 51}},
      {"right arm right side", 25, 40, {40, 41, 42, 43}},
      {"right sleeve front", 41, 44, {44, 45, 46}},
      {"right sleeve back", 41, 51, {53, 54, 55}},
      {"left arm top", 49, 36, {37, 38, 39}},
      {"left arm bottom", 50, 39, {41, 42, 43}},
      {"left arm front", 56, 36, {37, 38, 39}},
      {"left arm back", 56, 43, {44, 45, 46}},
      {"left arm left side", 56, 39, {40, 41, 42, 43}},
      {"left sleeve front", 56, 52, {53, 54, 55}},
      {"left sleeve back", 56, 59, {60, 61, 62}},
  };
  for (const Row& r : slim)
    for (std::size_t k = 0; k < r.from.size(); ++k)
      EXPECT_EQ(doc.Get(r.x0 + static_cast<int>(k), r.y), Unique(r.from[k], r.y))
          << r.what << " column " << k;
  // Left unused: the classic-only columns of both layers.
  for (const auto& [x, y] : {std::pair{50, 16},
                             {51, 19},
                             {54, 20},
                             {55, 31},
                             {42, 48},
                             {43, 51},
                             {46, 52},
                             {47, 63},
                             {50, 32},
                             {55, 47},
                             {58, 48},
                             {63, 63}})
    EXPECT_EQ(doc.Get(x, y), Color{}) << x << "," << y;
  EXPECT_EQ(app::DetectArmShape(doc), ArmShape::Slim);
  // Outside the arms nothing moved.
  for (const auto& [x, y] : {std::pair{20, 25}, {8, 8}, {4, 20}, {20, 52}, {0, 0}, {56, 16}})
    EXPECT_EQ(doc.Get(x, y), Unique(x, y)) << x << "," << y;

  app::ConvertArmPixels(doc, ArmShape::Slim, ArmShape::Classic);
  // Every pixel of the classic arms is back but the inner column of the four widened faces,
  // which shows its neighbour; sides are whole.
  struct Inner {
    const char* what;
    int x, y, neighbour;
  };
  const Inner inner[] = {{"right arm front", 47, 25, 46},    {"right arm back", 52, 25, 53},
                         {"right arm top", 47, 17, 46},      {"right arm bottom", 51, 18, 50},
                         {"left arm front", 36, 56, 37},     {"left arm back", 47, 56, 46},
                         {"left arm top", 36, 49, 37},       {"left arm bottom", 40, 50, 41},
                         {"right sleeve front", 47, 41, 46}, {"left sleeve back", 63, 56, 62}};
  for (const Inner& c : inner) EXPECT_EQ(doc.Get(c.x, c.y), Unique(c.neighbour, c.y)) << c.what;
  for (const app::BoxLayout& box : app::Boxes(ArmShape::Classic)) {
    const std::string part = box.partName;
    if (part != "RightArm" && part != "LeftArm") continue;
    for (const app::FaceLayout& f : app::FacesOf(box)) {
      const int top = 64 - f.skinY - f.height;  // the face's first file row
      for (int j = 0; j < f.width; ++j) {
        const bool widened = f.side != app::FaceSide::Left && f.side != app::FaceSide::Right;
        if (widened && j == app::InnerArmColumn(part == "RightArm", f.side, f.width)) continue;
        for (int i = 0; i < f.height; ++i)
          EXPECT_EQ(doc.Get(f.skinX + j, top + i), Unique(f.skinX + j, top + i))
              << f.name << " " << j << "," << i;
      }
    }
  }
  EXPECT_EQ(app::DetectArmShape(doc), ArmShape::Classic);
}
