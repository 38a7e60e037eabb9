// The body-parts viewer screen: a covering screen (a dimmed full-window backdrop that takes
// the pointer, CoveringScreen.h) with a centred dark card holding a little figure of six part
// buttons, laid out as the character stands facing the user (its left arm on the viewer's
// right), and OK. Each part carries a small dark badge under its label with a check or a
// cross, so that its state does not rest on telling red from green.
#include <glm/vec2.hpp>

#include "app/core/RootController.h"
#include "app/core/RootView.h"
#include "app/core/SceneParts.h"
#include "app/core/Theme.h"
#include "app/diagnostics/UiMapState.h"
#include "app/screens/CoveringScreen.h"
#include "app/screens/bodyparts/BodyPartsViewer.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/image/Resources.h"
#include "engine/ui/BuiltinSprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace app {

namespace {

using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;

using namespace theme;
constexpr Color kShadow{0.0f, 0.0f, 0.0f, 0.35f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kPartShade{0.0f, 0.0f, 0.0f, 0.28f};
constexpr Color kPartLabel{1.0f, 1.0f, 1.0f, 0.95f};
constexpr Color kMarkBadge{0.0f, 0.0f, 0.0f, 0.55f};
constexpr float kMarkSize = 22.0f;

constexpr int kSpritePx = 64;
constexpr glm::vec2 kCardSize{320.0f, 440.0f};

// Rounded corners that stay round at any size: `pixelsPerUnit` 1 gives a 16-unit radius.
void Round(ui::Image& image, float pixelsPerUnit) {
  image.sprite = ui::BuiltinSprite(ui::BuiltinSpriteKind::RoundedRect, kSpritePx);
  image.sliceBorder = ui::BuiltinSpriteBorder(ui::BuiltinSpriteKind::RoundedRect, kSpritePx);
  image.pixelsPerUnit = pixelsPerUnit;
}

// One part of the figure; `topLeft` in canvas units from the figure's top-left corner.
// The image carries the green/red state tint; a soft shade over it keeps the pure colours
// from glaring, and a short label names the part (R and L as the character sees them).
// `mark`: the check-or-cross image, filled in.
ui::Image& PartButton(engine::World& world, GameObject& figure, const char* name, const char* label,
                      const char* tooltip, glm::vec2 topLeft, glm::vec2 size,
                      void (app::BodyPartsViewer::*toggle)(), app::BodyPartsViewer& viewer,
                      ui::Image*& mark) {
  GameObject& go = ui::CreateButton(world, figure, name, "");
  go.GetComponent<ui::RectTransform>()->Place({0.0f, 0.0f}, topLeft, size);
  auto& image = *go.GetComponent<ui::Image>();
  Round(image, 2.0f);
  GameObject& shade = ui::CreatePanel(world, go, "Shade", kPartShade);
  Round(*shade.GetComponent<ui::Image>(), 2.0f);
  shade.GetComponent<ui::Image>()->raycastTarget = false;
  GameObject& text = ui::CreateText(world, go, "Label", label, 13.0f, kPartLabel);
  text.GetComponent<ui::Text>()->bold = true;
  // Centred above the mark.
  text.GetComponent<ui::RectTransform>()->SetInsets(0.0f, 0.0f, 0.0f, kMarkSize + 4.0f);
  GameObject& badge =
      ui::CreateImage(world, go, "MarkBadge",
                      ui::BuiltinSprite(ui::BuiltinSpriteKind::Circle, kSpritePx), kMarkBadge);
  badge.GetComponent<ui::RectTransform>()->Place({0.5f, 1.0f}, {0.0f, -6.0f},
                                                 {kMarkSize, kMarkSize});
  badge.GetComponent<ui::Image>()->raycastTarget = false;
  GameObject& markObject = ui::CreateImage(world, badge, "Mark", nullptr, kWhite);
  markObject.GetComponent<ui::RectTransform>()->SetInsets(4.0f, 4.0f, 4.0f, 4.0f);
  mark = markObject.GetComponent<ui::Image>();
  mark->raycastTarget = false;
  mark->preserveAspect = true;
  go.AddComponent<app::UiMapState>().checked = [&viewer, image = mark] {
    return image->sprite && image->sprite == viewer.shownMark;
  };
  auto& button = *go.GetComponent<ui::Button>();
  button.tooltip = tooltip;
  button.onClick.AddListener([&viewer, toggle] { (viewer.*toggle)(); });
  return image;
}

}  // namespace

void BuildBodyPartsViewer(SceneRefs& refs) {
  engine::World& world = *refs.world;
  // Opened from the toolbar's body button.
  GameObject& screen = BuildCoveringScreen(refs, "BodyPartsViewerCanvas");
  auto& viewer = screen.AddComponent<app::BodyPartsViewer>();

  GameObject& shadow = ui::CreateImage(world, screen, "Shadow", nullptr, kShadow);
  shadow.GetComponent<ui::RectTransform>()->Place({0.5f, 0.5f}, {0.0f, 6.0f}, kCardSize + 8.0f);
  Round(*shadow.GetComponent<ui::Image>(), 1.0f);
  shadow.GetComponent<ui::Image>()->raycastTarget = false;

  GameObject& card = ui::CreateImage(world, screen, "Panel", nullptr, kPanel);
  card.GetComponent<ui::RectTransform>()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, kCardSize);
  Round(*card.GetComponent<ui::Image>(), 1.0f);

  GameObject& title = ui::CreateText(world, card, "Title", "Body parts", 22.0f, kText);
  title.GetComponent<ui::RectTransform>()->Place({0.5f, 0.0f}, {0.0f, 18.0f}, {280.0f, 30.0f});
  title.GetComponent<ui::Text>()->bold = true;
  GameObject& hint =
      ui::CreateText(world, card, "Hint", "Tap a part to hide or show it", 14.0f, kTextDim);
  hint.GetComponent<ui::RectTransform>()->Place({0.5f, 0.0f}, {0.0f, 50.0f}, {280.0f, 20.0f});

  // The figure in character proportions (head 8x8, body 8x12, limbs 4x12 skin pixels) at 8
  // canvas units a pixel, with 4-unit gaps; legs share the body's width.
  GameObject& figure = ui::CreateImage(world, card, "Figure", nullptr, {0, 0, 0, 0});
  figure.GetComponent<ui::RectTransform>()->Place({0.5f, 0.0f}, {0.0f, 84.0f}, {136.0f, 264.0f});
  figure.GetComponent<ui::Image>()->raycastTarget = false;
  if (refs.services && refs.services->resources) {
    viewer.shownMark = refs.services->resources->LoadImage("icons/check");
    viewer.hiddenMark = refs.services->resources->LoadImage("icons/cross");
  }
  using V = app::BodyPartsViewer;
  viewer.head = &PartButton(world, figure, "buttonToggleHead", "Head", "Head", {36, 0}, {64, 64},
                            &V::ToggleHead, viewer, viewer.marks[0]);
  viewer.rightArm = &PartButton(world, figure, "buttonToggleRightArm", "R", "Right arm", {0, 68},
                                {32, 96}, &V::ToggleRightArm, viewer, viewer.marks[3]);
  viewer.body = &PartButton(world, figure, "buttonToggleBody", "Body", "Body", {36, 68}, {64, 96},
                            &V::ToggleBody, viewer, viewer.marks[1]);
  viewer.leftArm = &PartButton(world, figure, "buttonToggleLeftArm", "L", "Left arm", {104, 68},
                               {32, 96}, &V::ToggleLeftArm, viewer, viewer.marks[2]);
  viewer.rightLeg = &PartButton(world, figure, "buttonToggleRightLeg", "R", "Right leg", {36, 168},
                                {30, 96}, &V::ToggleRightLeg, viewer, viewer.marks[5]);
  viewer.leftLeg = &PartButton(world, figure, "buttonToggleLeftLeg", "L", "Left leg", {70, 168},
                               {30, 96}, &V::ToggleLeftLeg, viewer, viewer.marks[4]);

  GameObject& ok = ui::CreateButton(world, card, "buttonOk", "OK", kAccent, kWhite);
  ok.GetComponent<ui::RectTransform>()->Place({0.5f, 1.0f}, {0.0f, -20.0f},
                                              {200.0f, kButtonHeight});
  Round(*ok.GetComponent<ui::Image>(), 1.5f);
  if (auto* label = ok.transform().children().empty()
                        ? nullptr
                        : ok.transform().children()[0]->gameObject().GetComponent<ui::Text>())
    label->bold = true;
  ok.GetComponent<ui::Button>()->onClick.AddListener([&viewer] { viewer.ClickButtonOk(); });

  refs.view->bodyPartsViewer = &viewer;
  if (refs.controller->bodyParts) refs.controller->bodyParts->screen = &viewer;
}

}  // namespace app
