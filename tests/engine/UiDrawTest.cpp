// What the EventSystem asks the back end to draw: order over canvases and hierarchy, what is
// left out, fill amounts, clipping, text sizes, wrapping and cutting, and the built-in sprites.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/image/Image.h"
#include "engine/ui/BuiltinSprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"

namespace engine::ui {
namespace {

using testing::ExpectRect;
using testing::UiScene;

// A compact view of a draw list: "rect r,g", "text ...", "push", "pop".
std::vector<std::string> Describe(const DrawList& list) {
  std::vector<std::string> out;
  for (const auto& cmd : list) {
    if (auto* r = std::get_if<DrawRect>(&cmd))
      out.push_back("rect " + std::to_string(static_cast<int>(r->color.r * 10)) + "," +
                    std::to_string(static_cast<int>(r->color.g * 10)));
    else if (auto* t = std::get_if<DrawText>(&cmd))
      out.push_back("text " + t->text);
    else if (std::holds_alternative<PushClip>(cmd))
      out.push_back("push");
    else
      out.push_back("pop");
  }
  return out;
}

using DrawTest = UiScene;

TEST_F(DrawTest, CanvasesInSortOrderThenDepthFirstOverActiveObjects) {
  GameObject& p = Box(*canvas, "P", {0, 0}, {100, 100}, {1, 0, 0, 1});
  Box(p, "Q", {10, 10}, {20, 20}, {0, 1, 0, 1});
  Box(p, "Clear", {0, 0}, {5, 5}, {1, 1, 1, 0});  // fully transparent: hit zone only
  Box(p, "Hidden", {0, 0}, {5, 5}).SetActive(false);
  CreateText(world, p, "T", "hello");
  Box(*canvas, "R", {200, 0}, {10, 10}, {0.5f, 0.5f, 0, 1});
  GameObject& under = CreateCanvas(world, "Under", -1);
  Box(under, "Back", {0, 0}, {800, 600}, {0, 0, 1, 1});
  GameObject& hud = CreateCanvas(world, "Hud", 3);
  Box(hud, "Over", {0, 0}, {1, 1}, {0.2f, 0.2f, 0.2f, 1});
  Step();
  const std::vector<std::string> expected{"rect 0,0",   "rect 10,0", "rect 0,10",
                                          "text hello", "rect 5,5",  "rect 2,2"};
  EXPECT_EQ(Describe(drawn()), expected);
}

// The walk keeps its list of root canvases between frames: each change that can make or unmake
// a root, or reorder them, shows in the next frame's list.
TEST_F(DrawTest, TheRootCanvasesFollowOrderActivityParentsAndNewCanvasesFromFrameToFrame) {
  Box(*canvas, "Base", {0, 0}, {10, 10}, {0.1f, 0, 0, 1});
  GameObject& a = CreateCanvas(world, "A", 1);
  Box(a, "InA", {0, 0}, {10, 10}, {0.2f, 0, 0, 1});
  GameObject& b = CreateCanvas(world, "B", 2);
  Box(b, "InB", {0, 0}, {10, 10}, {0.3f, 0, 0, 1});
  const auto frame = [&] {
    Step();
    return Describe(drawn());
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(frame(), (Names{"rect 1,0", "rect 2,0", "rect 3,0"}));
  a.GetComponent<Canvas>()->sortOrder = 5;  // a plain field: no version of the world moves
  EXPECT_EQ(frame(), (Names{"rect 1,0", "rect 3,0", "rect 2,0"}));
  b.SetActive(false);
  EXPECT_EQ(frame(), (Names{"rect 1,0", "rect 2,0"}));
  b.SetActive(true);
  EXPECT_EQ(frame(), (Names{"rect 1,0", "rect 3,0", "rect 2,0"}));
  // Both stay active: only the parent changes.
  a.transform().SetParent(&b.transform());  // no longer a root: drawn as part of B
  EXPECT_EQ(frame(), (Names{"rect 1,0", "rect 3,0", "rect 2,0"}));
  a.transform().SetParent(nullptr);
  EXPECT_EQ(frame(), (Names{"rect 1,0", "rect 3,0", "rect 2,0"}));
  GameObject& c = CreateCanvas(world, "C", 3);
  Box(c, "InC", {0, 0}, {10, 10}, {0.4f, 0, 0, 1});
  EXPECT_EQ(frame(), (Names{"rect 1,0", "rect 3,0", "rect 4,0", "rect 2,0"}));
  c.GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_EQ(frame(), (Names{"rect 1,0", "rect 3,0", "rect 2,0"}));
}

TEST_F(DrawTest, FillAmountCutsFromTheLeft) {
  GameObject& bar = Box(*canvas, "Progress", {10, 10}, {200, 20});
  Image& image = *bar.GetComponent<Image>();
  struct Case {
    float fill;
    std::size_t commands;
    float drawnFill;
  };
  for (const Case& c : {Case{0.3f, 1, 0.3f}, Case{1.5f, 1, 1.0f}, Case{0.0f, 0, 0}}) {
    image.fillAmount = c.fill;
    Step();
    ASSERT_EQ(drawn().size(), c.commands) << c.fill;
    if (!c.commands) continue;
    const auto& r = std::get<DrawRect>(drawn()[0]);
    EXPECT_FLOAT_EQ(r.fillAmount, c.drawnFill);
    ExpectRect(r.rect, 10, 10, 200, 20);  // the rect stays whole; the back end cuts it
  }
}

TEST_F(DrawTest, MasksClipTheirSubtree) {
  GameObject& outer = Box(*canvas, "Outer", {0, 0}, {100, 100}, {1, 0, 0, 1});
  outer.AddComponent<RectMask2D>();
  GameObject& inner = Box(outer, "Inner", {50, 50}, {100, 100}, {0, 1, 0, 1});
  inner.AddComponent<RectMask2D>();
  Box(inner, "Leaf", {0, 0}, {10, 10}, {0, 0, 1, 1});
  Box(*canvas, "After", {0, 0}, {10, 10}, {0.5f, 0, 0, 1});
  GameObject& empty = Box(*canvas, "Empty", {300, 300}, {0, 0});
  empty.AddComponent<RectMask2D>();
  Box(empty, "Unseen", {0, 0}, {10, 10});
  Step();
  EXPECT_EQ(Describe(drawn()), (std::vector<std::string>{"push", "rect 10,0", "push", "rect 0,10",
                                                         "rect 0,0", "pop", "pop", "rect 5,0"}));
  // The inner clip is already narrowed by the outer one.
  ExpectRect(std::get<PushClip>(drawn()[2]).rect, 50, 50, 50, 50);
}

TEST_F(DrawTest, TextScalesWithTheCanvasAndWrapsAtSpaces) {
  GameObject& label = CreateText(world, *canvas, "Label", "alpha beta gamma", 10);
  label.GetComponent<RectTransform>()->Place({0, 0}, {0, 0}, {60, 40});
  Step();
  // 0.55 em a character: "alpha beta" is 55 units and fits 60, "gamma" does not.
  auto text = std::get<DrawText>(drawn().at(0));
  EXPECT_EQ(text.text, "alpha beta\ngamma");
  EXPECT_FLOAT_EQ(text.fontSize, 10);

  world.screen().dpiScale = 2;
  DrawList list;
  events.BuildDrawList(world, list);
  text = std::get<DrawText>(list.at(0));
  EXPECT_FLOAT_EQ(text.fontSize, 20);
  EXPECT_EQ(text.text, "alpha beta\ngamma");  // the same lines at any scale
  ExpectRect(text.rect, 0, 0, 120, 80);

  // A word wider than the line stays whole; '\n' always breaks.
  EXPECT_EQ(WrapToWidth("a\nverylongword b", 30, 10, false), "a\nverylongword\nb");
  EXPECT_EQ(WrapToWidth("no limit here", 0, 10, false), "no limit here");
}

TEST_F(DrawTest, AOneLineTextTooWideLosesItsMiddleToAnEllipsis) {
  // 5.5 units a code point at size 10, the ellipsis one of them.
  GameObject& label = CreateText(world, *canvas, "Name", "my_very_long_name_of_a_skin.png", 10);
  label.GetComponent<RectTransform>()->Place({0, 0}, {0, 0}, {112, 20});
  Text& text = *label.GetComponent<Text>();
  text.wrap = false;
  text.ellipsizeMiddle = true;
  Step();
  // 20 code points fit 112: 10 from the start, the ellipsis, 9 from the end.
  EXPECT_EQ(std::get<DrawText>(drawn().at(0)).text, "my_very_lo\u2026_skin.png");
  EXPECT_EQ(text.text, "my_very_long_name_of_a_skin.png") << "the text itself is kept";
  world.screen().dpiScale = 2;  // the same cut at any scale
  DrawList list;
  events.BuildDrawList(world, list);
  EXPECT_EQ(std::get<DrawText>(list.at(0)).text, "my_very_lo\u2026_skin.png");

  struct Case {
    const char* text;
    float width;
    const char* shown;
  };
  for (const Case& c :
       {Case{"short.png", 112, "short.png"},
        // Whole code points only: each of these is two bytes.
        Case{"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", 28, "\u00e9\u00e9\u2026\u00e9\u00e9"},
        Case{"abcdef", 10, "\u2026"}, Case{"", 1, ""}})
    EXPECT_EQ(EllipsizeMiddle(c.text, c.width, 10, false), c.shown) << c.text;
}

TEST_F(DrawTest, SpritesKeepAspectAndNineSliceBorders) {
  auto wide = std::make_shared<::engine::Image>(40, 20);
  GameObject& icon = CreateImage(world, *canvas, "Icon", wide);
  icon.GetComponent<RectTransform>()->Place({0, 0}, {0, 0}, {100, 100});
  Image& image = *icon.GetComponent<Image>();
  image.preserveAspect = true;
  Step();
  auto r = std::get<DrawRect>(drawn().at(0));
  EXPECT_EQ(r.sprite, wide.get());
  ExpectRect(r.rect, 0, 25, 100, 50);

  image.preserveAspect = false;
  image.sprite = BuiltinSprite(BuiltinSpriteKind::RoundedRect, 64);
  image.sliceBorder = BuiltinSpriteBorder(BuiltinSpriteKind::RoundedRect, 64);
  image.pixelsPerUnit = 2;  // 16-pixel corners are 8 units
  Step();
  r = std::get<DrawRect>(drawn().at(0));
  EXPECT_EQ(r.slice, (SliceBorder{16, 16, 16, 16}));
  EXPECT_FLOAT_EQ(r.sliceScale, 0.5f);
  icon.GetComponent<RectTransform>()->sizeDelta = {100, 8};  // thinner than two corners
  Step();
  EXPECT_FLOAT_EQ(std::get<DrawRect>(drawn().at(0)).sliceScale, 8.0f / 32.0f);
}

TEST(BuiltinSpriteTest, WhiteAntialiasedShapesMadeOncePerSize) {
  const auto alpha = [](const ::engine::Image& img, int x, int y) {
    return static_cast<int>(img.GetPixel8(x, y).a);
  };
  const auto circle = BuiltinSprite(BuiltinSpriteKind::Circle, 64);
  ASSERT_EQ(circle->width(), 64);
  EXPECT_EQ(alpha(*circle, 32, 32), 255);
  EXPECT_EQ(alpha(*circle, 0, 0), 0);
  EXPECT_EQ(circle->GetPixel8(32, 32), (Rgba8{255, 255, 255, 255}));
  // The edge is a ramp, not a staircase: some pixel on the rim is partly covered.
  bool partial = false;
  for (int x = 0; x < 64; ++x) {
    const int a = alpha(*circle, x, 10);
    partial |= a > 0 && a < 255;
  }
  EXPECT_TRUE(partial);

  const auto ring = BuiltinSprite(BuiltinSpriteKind::Ring, 64);
  EXPECT_EQ(alpha(*ring, 32, 32), 0);
  EXPECT_EQ(alpha(*ring, 32, 2), 255);  // on the band, 0.1 of the size wide
  EXPECT_EQ(alpha(*ring, 0, 0), 0);

  const auto rounded = BuiltinSprite(BuiltinSpriteKind::RoundedRect, 64);
  EXPECT_EQ(alpha(*rounded, 0, 0), 0);
  EXPECT_EQ(alpha(*rounded, 0, 32), 255);
  EXPECT_EQ(alpha(*rounded, 32, 63), 255);

  EXPECT_EQ(BuiltinSprite(BuiltinSpriteKind::Circle, 64), circle);
  EXPECT_NE(BuiltinSprite(BuiltinSpriteKind::Circle, 32), circle);
  EXPECT_EQ(BuiltinSprite(BuiltinSpriteKind::Circle, -5)->width(), 2);  // clamped, not empty

  // Once the renderer has a texture the pixels may go; they are drawn again, the same.
  const std::vector<std::uint8_t> drawn(rounded->data(), rounded->data() + rounded->sizeInBytes());
  rounded->DropPixels();
  ASSERT_TRUE(rounded->pixelsDropped());
  EXPECT_EQ(std::vector<std::uint8_t>(rounded->data(), rounded->data() + rounded->sizeInBytes()),
            drawn);
}

}  // namespace
}  // namespace engine::ui
