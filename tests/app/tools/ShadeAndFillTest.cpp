// The shade tool's inks (lighten, darken, noise) and the bucket's fills by colour (region,
// replace) through real pointer input: what each does to a cell and at its edges (white,
// black, alpha, transparent cells), once per cell per stroke, a region bounded by another
// colour, a replace across both layers that leaves hidden parts and a hidden layer alone, and
// every stroke one undo step.
#include <gtest/gtest.h>

#include <random>

#include "app/model/Character.h"
#include "app/tools/NoiseInk.h"
#include "engine/ui/HsvColorPicker.h"
#include "support/ToolTestHarness.h"

using engine::Color;
using testing_app::kInk;
using testing_app::kInk2;
using testing_app::ToolHarness;

namespace {

// The shade tool's and the bucket's mode values, as their options strips set them.
enum ShadeMode { kLighten = 0, kNoise = 1, kDarken = 2 };
enum BucketMode { kFace = 0, kRegion = 1, kReplace = 2 };

struct ModeHarness : ToolHarness {
  app::PaintTool& Use(const char* tool, int mode) {
    EXPECT_TRUE(ctrl().tools->Select(tool));
    app::PaintTool& t = *ctrl().tools->FindTool(tool);
    *t.mode() = mode;
    return t;
  }
  // A first stroke, so the history holds its baseline before a case counts on one undo.
  void WarmUp() {
    UseTool(ctrl().pencil);
    Tap(At(Face("Head.front"), 0, 0));
  }
};

void ExpectNear(const Color& got, const Color& want, const std::string& what) {
  EXPECT_NEAR(got.r, want.r, 1e-5f) << what;
  EXPECT_NEAR(got.g, want.g, 1e-5f) << what;
  EXPECT_NEAR(got.b, want.b, 1e-5f) << what;
  EXPECT_EQ(got.a, want.a) << what;
}

}  // namespace

TEST(ShadeTool, LightensAndDarkensByOneStepClampedWithAlphaKept) {
  struct Case {
    const char* what;
    int mode;
    Color before, after;
  };
  const Case cases[] = {
      {"lighten a mid red", kLighten, {0.5f, 0.25f, 0.25f, 1}, {0.58f, 0.29f, 0.29f, 1}},
      {"lighten keeps alpha", kLighten, {0.5f, 0.25f, 0.25f, 0.6f}, {0.58f, 0.29f, 0.29f, 0.6f}},
      {"lighten near full value clamps", kLighten, {0.96f, 0.48f, 0.48f, 1}, {1, 0.5f, 0.5f, 1}},
      // At full value the saturation steps down instead (0.5 to 0.42), towards white.
      {"lighten at full value", kLighten, {1, 0.5f, 0.5f, 1}, {1, 0.58f, 0.58f, 1}},
      {"lighten at white", kLighten, {1, 1, 1, 1}, {1, 1, 1, 1}},
      {"lighten black", kLighten, {0, 0, 0, 1}, {0.08f, 0.08f, 0.08f, 1}},
      {"darken a mid red", kDarken, {0.5f, 0.25f, 0.25f, 1}, {0.42f, 0.21f, 0.21f, 1}},
      {"darken keeps alpha", kDarken, {0.5f, 0.5f, 0.5f, 0.3f}, {0.42f, 0.42f, 0.42f, 0.3f}},
      {"darken clamps", kDarken, {0.05f, 0.05f, 0.05f, 1}, {0, 0, 0, 1}},
      {"darken at black", kDarken, {0, 0, 0, 1}, {0, 0, 0, 1}},
      {"lighten a transparent cell", kLighten, {0.3f, 0.3f, 0.3f, 0}, {0.3f, 0.3f, 0.3f, 0}},
      {"darken a transparent cell", kDarken, {0.3f, 0.3f, 0.3f, 0}, {0.3f, 0.3f, 0.3f, 0}},
  };
  ModeHarness h;
  app::BodyPart& body = h.Face("Body.front");
  for (const Case& c : cases) {
    body.GetPixel(3, 3)->ChangeColor(c.before);
    const Color neighbour = body.GetPixelColor(4, 3);
    h.Use("shade", c.mode);
    h.Tap(h.At(body, 3, 3));
    ExpectNear(body.GetPixelColor(3, 3), c.after, c.what);
    EXPECT_EQ(body.GetPixelColor(4, 3), neighbour) << c.what;
  }
  // Lightening a colour over and over reaches white.
  body.GetPixel(3, 3)->ChangeColor({0.2f, 0.6f, 0.1f, 1});
  h.Use("shade", kLighten);
  for (int k = 0; k < 30; ++k) h.Tap(h.At(body, 3, 3));
  ExpectNear(body.GetPixelColor(3, 3), {1, 1, 1, 1}, "lightened to white");
}

TEST(ShadeTool, AStrokeShadesEachCellOnceEvenWhereItPassesTwice) {
  for (int mode : {kLighten, kDarken}) {
    ModeHarness h;
    app::BodyPart& body = h.Face("Body.front");
    const Color grey{0.5f, 0.5f, 0.5f, 1};
    for (int i = 0; i < body.width; ++i) body.GetPixel(i, 5)->ChangeColor(grey);
    h.Use("shade", mode);
    // There and back along the row, holding still on cells on the way: the joined run passes
    // cells 1..6 twice and the ends in many frames.
    const auto a = h.At(body, 1, 5), b = h.At(body, 6, 5);
    h.Press(a);
    h.MoveTo(a);
    h.MoveTo(b);
    h.MoveTo(b);
    h.MoveTo(a);
    h.Release(a);
    const float v = mode == kLighten ? 0.58f : 0.42f;
    for (int i = 1; i <= 6; ++i)
      ExpectNear(body.GetPixelColor(i, 5), {v, v, v, 1}, "cell " + std::to_string(i));
    EXPECT_EQ(body.GetPixelColor(0, 5), grey);
    EXPECT_EQ(body.GetPixelColor(7, 5), grey);
    // The next stroke shades the same cells again.
    h.Tap(a);
    const float v2 = mode == kLighten ? 0.66f : 0.34f;
    ExpectNear(body.GetPixelColor(1, 5), {v2, v2, v2, 1}, "a second stroke");
  }
}

TEST(ShadeTool, NoiseIsThePaintingColoursValueMovedWithinSixPercentSeededByTheStroke) {
  const Color paint{0.5f, 0.25f, 0.25f, 0.8f};  // value 0.5, saturation 0.5, red
  const auto drag = [&](ModeHarness& h) {
    h.Paint(paint);
    h.Use("shade", kNoise);
    app::BodyPart& body = h.Face("Body.front");
    h.Stroke({h.At(body, 0, 2), h.At(body, 7, 2), h.At(body, 0, 2)});
    std::vector<Color> row;
    for (int i = 0; i < body.width; ++i) row.push_back(body.GetPixelColor(i, 2));
    return row;
  };
  ModeHarness h;
  const std::vector<Color> row = drag(h);
  bool varied = false;
  for (const Color& c : row) {
    const engine::ui::Hsv hsv = engine::ui::RgbToHsv(c);
    EXPECT_NEAR(hsv.h, 0.0f, 1e-5f);
    EXPECT_NEAR(hsv.s, 0.5f, 1e-5f);
    EXPECT_LE(std::abs(hsv.v - 0.5f), 0.06f + 1e-6f);
    EXPECT_EQ(c.a, paint.a);
    varied |= std::abs(hsv.v - engine::ui::RgbToHsv(row.front()).v) > 1e-4f;
  }
  EXPECT_TRUE(varied) << "each cell draws its own amount";
  ModeHarness again;
  EXPECT_EQ(drag(again), row) << "the same strokes, the same noise";

  // Exactly: a one-cell stroke's cell takes the first draw of the generator seeded with the
  // stroke's number.
  app::BodyPart& body = h.Face("Body.front");
  h.Tap(h.At(body, 4, 8));
  std::minstd_rand seeded(h.ctrl().tools->FindTool("shade")->loop().strokeNumber());
  const Color want =
      engine::ui::HsvToRgb({0.0f, 0.5f, 0.5f + app::NoiseInk::Offset(seeded())}, 0.8f);
  ExpectNear(body.GetPixelColor(4, 8), want, "the seeded draw");
  EXPECT_EQ(app::NoiseInk::Offset(std::minstd_rand::min()), -0.06f);
  EXPECT_EQ(app::NoiseInk::Offset(std::minstd_rand::max()), 0.06f);
}

TEST(ShadeTool, WithTheMirrorOnANoiseCellsImageTakesItsValue) {
  ModeHarness h;
  h.Paint({0.5f, 0.25f, 0.25f, 1.0f});
  h.Use("shade", kNoise);
  h.ctrl().tools->SetMirror(true);
  app::BodyPart& right = h.Face("RightArm.front");
  app::BodyPart& left = h.Face("LeftArm.front");
  h.Stroke({h.At(right, 0, 2), h.At(right, right.width - 1, 2)});
  for (int i = 0; i < right.width; ++i) {
    const Color source = right.GetPixelColor(i, 2);
    EXPECT_EQ(left.GetPixelColor(left.width - 1 - i, 2), source) << "column " << i;
  }
  EXPECT_NE(right.GetPixelColor(0, 2), right.GetPixelColor(right.width - 1, 2))
      << "each source cell draws its own value";
}

TEST(BucketFill, ARegionStopsAtAnotherColourAndADragFillsEachRegionItCrosses) {
  // Body.front in two colour regions: columns 0-3 kInk2 and 4-7 white, with a white island
  // (5, 9)'s twin at (1, 9) inside the kInk2 half, and a kInk2 cell (6, 2) in the white half.
  const Color white{1, 1, 1, 1};
  const auto paintFixture = [&](ToolHarness& h) {
    app::BodyPart& body = h.Face("Body.front");
    for (int i = 0; i < body.width; ++i)
      for (int j = 0; j < body.height; ++j) body.GetPixel(i, j)->ChangeColor(i < 4 ? kInk2 : white);
    body.GetPixel(1, 9)->ChangeColor(white);
    body.GetPixel(6, 2)->ChangeColor(kInk2);
    return &body;
  };
  {
    ModeHarness h;
    app::BodyPart& body = *paintFixture(h);
    h.Paint(kInk);
    h.Use("bucket", kRegion);
    h.Tap(h.At(body, 2, 4));
    EXPECT_EQ(h.CountOf(kInk), 4u * 12u - 1u) << "the left half but its white island";
    EXPECT_EQ(body.GetPixelColor(1, 9), white);
    EXPECT_EQ(body.GetPixelColor(6, 2), kInk2) << "not connected: left alone";
    EXPECT_EQ(body.GetPixelColor(4, 4), white);
  }
  {
    ModeHarness h;
    app::BodyPart& body = *paintFixture(h);
    h.Paint(kInk);
    h.Use("bucket", kRegion);
    h.Stroke({h.At(body, 2, 4), h.At(body, 5, 4), h.At(body, 2, 4)});
    EXPECT_EQ(h.CountOf(kInk), 8u * 12u - 2u) << "both halves, neither island";
    EXPECT_EQ(body.GetPixelColor(1, 9), white);
    EXPECT_EQ(body.GetPixelColor(6, 2), kInk2);
  }
  {
    // The face's edge bounds it too: Body.front's neighbours on the model stay.
    ModeHarness h;
    h.Paint(kInk);
    h.Use("bucket", kRegion);
    app::BodyPart& head = h.Face("Head.front");
    for (app::Pixel* p : head.pixels) p->ChangeColor(kInk2);
    for (app::Pixel* p : h.Face("Head.right").pixels) p->ChangeColor(kInk2);
    h.Tap(h.At(head, 3, 3));
    EXPECT_EQ(h.CountOf(kInk), 64u);
  }
}

TEST(BucketFill, ReplaceTakesEveryShownCellOfTheColourOnBothLayersAndLeavesHiddenOnesAlone) {
  const Color nearly{kInk2.r + 1e-6f, kInk2.g, kInk2.b, kInk2.a};  // within the tolerance
  const Color other{kInk2.r + 0.01f, kInk2.g, kInk2.b, kInk2.a};   // outside it
  for (bool clothingShown : {true, false}) {
    ModeHarness h;
    if (clothingShown) h.ctrl().clothing->ToggleClothing();
    h.character().leftLeg->SetActive(false);
    const char* pressed = clothingShown ? "BodyCloth.front" : "Body.front";
    struct Mark {
      const char* face;
      Color color;
      bool replaced;
    };
    const Mark marks[] = {{pressed, kInk2, true},
                          {"Head.front", kInk2, true},
                          {"RightArm.back", nearly, true},
                          {"RightArm.top", other, false},
                          {"BodyCloth.back", kInk2, clothingShown},
                          {"LeftLeg.front", kInk2, false}};
    for (const Mark& m : marks) h.Face(m.face).GetPixel(1, 1)->ChangeColor(m.color);
    h.Paint(kInk);
    h.Use("bucket", kReplace);
    const auto start = h.At(h.Face(pressed), 1, 1);
    h.Press(start);
    // Dragging over another colour replaces nothing more: once per stroke.
    h.MoveTo(h.At(h.Face(pressed), 5, 5));
    h.Release(h.At(h.Face(pressed), 5, 5));
    std::size_t replaced = 0;
    for (const Mark& m : marks) {
      const Color got = h.Face(m.face).GetPixelColor(1, 1);
      EXPECT_EQ(got == kInk, m.replaced) << m.face << (clothingShown ? " (clothing shown)" : "");
      if (!m.replaced) {
        EXPECT_EQ(got, m.color) << m.face;
      }
      replaced += m.replaced;
    }
    EXPECT_EQ(h.CountOf(kInk), replaced);
  }
}

TEST(ShadeAndFill, EveryModeIsOneUndoStep) {
  struct Case {
    const char* tool;
    int mode;
  };
  const Case cases[] = {{"shade", kLighten}, {"shade", kDarken},  {"shade", kNoise},
                        {"bucket", kFace},   {"bucket", kRegion}, {"bucket", kReplace}};
  for (const Case& c : cases) {
    ModeHarness h;
    app::BodyPart& body = h.Face("Body.front");
    for (int i = 0; i < 4; ++i) body.GetPixel(i, 0)->ChangeColor(kInk2);
    h.WarmUp();  // the history's baseline: the skin as it is now
    h.Paint(kInk);
    const auto before = h.AllCells();
    const std::size_t steps = h.ctrl().undoRedo->leftStack.size();
    h.Use(c.tool, c.mode);
    h.Stroke({h.At(body, 0, 0), h.At(body, 3, 0), h.At(body, 3, 6)});
    const std::string what = std::string(c.tool) + " mode " + std::to_string(c.mode);
    EXPECT_NE(h.AllCells(), before) << what;
    EXPECT_EQ(h.ctrl().undoRedo->leftStack.size(), steps + 1) << what;
    h.ctrl().undoRedo->Undo();
    EXPECT_EQ(h.AllCells(), before) << what;
  }
}
