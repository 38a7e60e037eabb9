/*
 * Builds the themed widgets and cards that the covering screens share. MakeModal sets up the
 * hidden screen, its fitting component, the card panel and the heading; the message card and the
 * choice card are both built on it. The card makers work out sizes from the same constants that
 * the row and button helpers use to place their widgets, so a change to one side needs the same
 * change to the other. Callers attach their own click listeners to the buttons returned here.
 */
#include "app/screens/ScreenWidgets.h"

#include "app/core/RootController.h"
#include "app/core/Theme.h"
#include "app/diagnostics/UiMapText.h"
#include "app/screens/CoveringScreen.h"
#include "app/screens/ModalFit.h"
#include "app/services/SoundController.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/BuiltinSprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace app::widgets {

namespace ui = engine::ui;
using engine::GameObject;
using engine::World;
using namespace theme;

void Round(ui::Image& image, float radius) {
  constexpr int kSprite = 64;
  image.sprite = ui::BuiltinSprite(ui::BuiltinSpriteKind::RoundedRect, kSprite);
  image.sliceBorder = ui::BuiltinSpriteBorder(ui::BuiltinSpriteKind::RoundedRect, kSprite);
  // Dividing the border's pixels by the radius makes the border span `radius` canvas units
  // whatever the sprite's size; the radius must not be zero.
  image.pixelsPerUnit = image.sliceBorder.left / radius;
}

// Silent when there is no controller or it has no sound.
void PlayClick(const RootController* controller) {
  if (controller && controller->sound) controller->sound->PlayClickSound();
}

// The object must carry a RectTransform: the result is dereferenced unchecked.
ui::RectTransform& RectOf(GameObject& go) { return *go.GetComponent<ui::RectTransform>(); }

ui::Text& Label(World& world, GameObject& parent, const char* name, std::string text, float size,
                engine::Color color, bool bold) {
  GameObject& go = ui::CreateText(world, parent, name, std::move(text), size, color);
  auto& t = *go.GetComponent<ui::Text>();
  t.bold = bold;
  t.wrap = false;
  return t;
}

ui::Button& MakeButton(World& world, GameObject& parent, const char* name, std::string label,
                       bool primary) {
  GameObject& go = ui::CreateButton(world, parent, name, "", primary ? kAccent : kSurface);
  Round(*go.GetComponent<ui::Image>(), kButtonRadius);
  Label(world, go, "Label", std::move(label), 17.0f, kText, primary);
  return *go.GetComponent<ui::Button>();
}

ui::Button& MakeChoiceRow(World& world, GameObject& parent, const char* name, std::string label,
                          std::string hint, glm::vec2 topLeft, glm::vec2 size) {
  GameObject& go = ui::CreateButton(world, parent, name, "", kSurface);
  Round(*go.GetComponent<ui::Image>(), kButtonRadius);
  RectOf(go).Place({0.0f, 0.0f}, topLeft, size);
  ui::Text& title = Label(world, go, "Label", std::move(label), 17.0f, kText, true);
  title.alignment = ui::TextAlign::MiddleLeft;
  // Insets run left, top, right, bottom. In a row 52 high the title takes 6 to 28 from the top and
  // the hint 26 to 46, so the two bands share 2 units.
  RectOf(title.gameObject()).SetInsets(16.0f, 6.0f, 16.0f, size.y * 0.5f - 2.0f);
  ui::Text& line = Label(world, go, "Hint", std::move(hint), 13.0f, kTextDim);
  line.alignment = ui::TextAlign::MiddleLeft;
  RectOf(line.gameObject()).SetInsets(16.0f, size.y * 0.5f, 16.0f, 6.0f);
  return *go.GetComponent<ui::Button>();
}

Modal MakeModal(SceneRefs& refs, const char* name, glm::vec2 panelSize, std::string title,
                int sortOrder) {
  World& world = *refs.world;
  GameObject& screen = BuildCoveringScreen(refs, name, sortOrder);
  auto& canvas = *screen.GetComponent<ui::Canvas>();
  // At a constant pixel size the canvas takes its scale from scaleFactor, which ModalFit writes.
  canvas.scaleMode = ui::CanvasScaleMode::ConstantPixelSize;
  auto& fit = screen.AddComponent<ModalFit>();
  fit.canvas = &canvas;
  fit.panelSize = panelSize;
  GameObject& panel = ui::CreateImage(world, screen, "Panel", nullptr, kPanel);
  Round(*panel.GetComponent<ui::Image>(), kCardRadius);
  RectOf(panel).sizeDelta = panelSize;
  ui::Text& heading = Label(world, panel, "Title", std::move(title), 21.0f, kText, true);
  RectOf(heading.gameObject())
      .Place({0.5f, 0.0f}, {0.0f, 18.0f}, {panelSize.x - 2.0f * kCardInset, 30.0f});
  // The pointers are borrowed from the world's objects and hold only while the screen exists.
  return {&screen, &panel, &heading};
}

MessageCard MakeMessageCard(SceneRefs& refs, const char* objectName, const char* fieldName,
                            glm::vec2 cardSize, std::string title, std::string message,
                            int sortOrder, bool buttonRow) {
  MessageCard card{MakeModal(refs, objectName, cardSize, std::move(title), sortOrder)};
  // Only the card is renamed; the screen above it keeps objectName.
  card.panel->SetName(fieldName);
  card.title->wrap = true;
  GameObject& text =
      ui::CreateText(*refs.world, *card.panel, "Message", std::move(message), 17.0f, kTextDim);
  card.message = text.GetComponent<ui::Text>();
  card.message->wrap = true;
  // The button stands 20 units above the card's bottom, so the extra 36 leaves 16 between it and
  // the message. A card 220 high with a button row gives the message 220 - 56 - 36 = 128 units
  // less the button's height.
  const float below = buttonRow ? kButtonHeight + 36.0f : kCardInset;
  RectOf(text).Place({0.5f, 0.0f}, {0.0f, 56.0f},
                     {cardSize.x - 2.0f * kCardInset, cardSize.y - 56.0f - below});
  card.panel->AddComponent<UiMapText>().lines = {card.title, card.message};
  return card;
}

ui::Button& AddCardButton(World& world, MessageCard& card, const char* name, std::string label) {
  ui::Button& button = MakeButton(world, *card.panel, name, std::move(label), true);
  RectOf(button.gameObject()).Place({0.5f, 1.0f}, {0.0f, -20.0f}, {160.0f, kButtonHeight});
  return button;
}

namespace {
// The choice screens' card, in canvas units.
constexpr float kChoiceWidth = 380.0f;
constexpr float kChoiceTop = 64.0f;  // below the title
constexpr float kChoiceRowHeight = 52.0f, kChoiceRowGap = 8.0f;
}  // namespace

Modal MakeChoiceModal(SceneRefs& refs, const char* objectName, const char* fieldName,
                      std::string title, int rows) {
  const float n = static_cast<float>(rows);
  // There is one gap fewer than there are rows: three rows end at 64 + 156 + 16 = 236.
  const float rowsEnd = kChoiceTop + n * kChoiceRowHeight + (n - 1.0f) * kChoiceRowGap;
  // Below the last row come a gap of 20, the bottom button and the inset that
  // AddChoiceBottomButton keeps under it.
  const glm::vec2 size{kChoiceWidth, rowsEnd + 20.0f + kButtonHeight + kCardInset};
  Modal m = MakeModal(refs, objectName, size, std::move(title));
  m.panel->SetName(fieldName);
  return m;
}

ui::Button& AddChoiceRow(World& world, Modal& m, int index, const char* name, std::string label,
                         std::string hint) {
  // The index counts from 0: rows start at 64, 124 and 184, and the third ends at 236, matching
  // rowsEnd for three. Nothing here checks the index against the row count the card was sized for.
  const float top = kChoiceTop + static_cast<float>(index) * (kChoiceRowHeight + kChoiceRowGap);
  return MakeChoiceRow(world, *m.panel, name, std::move(label), std::move(hint), {kCardInset, top},
                       {kChoiceWidth - 2.0f * kCardInset, kChoiceRowHeight});
}

ui::Button& AddChoiceBottomButton(World& world, Modal& m, const char* name, std::string label) {
  ui::Button& button = MakeButton(world, *m.panel, name, std::move(label), false);
  // Anchored to the card's bottom edge, so it needs no row count; the negative offset lifts it by
  // the inset.
  RectOf(button.gameObject())
      .Place({0.5f, 1.0f}, {0.0f, -kCardInset}, {kChoiceWidth - 2.0f * kCardInset, kButtonHeight});
  return button;
}

}  // namespace app::widgets
