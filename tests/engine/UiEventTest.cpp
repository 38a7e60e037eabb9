// The pointer through the EventSystem: what a cast hits (filters, hidden objects, masks,
// canvas order), click and drag semantics, button states and tooltips, and widget copies made
// with World::Instantiate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

namespace engine::ui {
namespace {

using testing::UiScene;
using Names = std::vector<std::string>;

// Records what it is told, with positions, as the colour area of a picker would.
class Recorder : public Component, public PointerHandler {
 public:
  std::vector<std::string> log;
  std::vector<glm::vec2> positions;
  void OnPointerEnter(const PointerEventData&) override { log.push_back("enter"); }
  void OnPointerExit(const PointerEventData&) override { log.push_back("exit"); }
  void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
  void OnDrag(const PointerEventData& e) override { Note("drag", e); }
  void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
  void OnPointerClick(const PointerEventData& e) override { Note("click", e); }

 private:
  void Note(const char* what, const PointerEventData& e) {
    log.push_back(what);
    positions.push_back(e.position);
  }
};

using HitTest = UiScene;

TEST_F(HitTest, FiltersStopPassAndIgnore) {
  Box(*canvas, "Below", {0, 0}, {200, 200});
  GameObject& over = Box(*canvas, "Over", {50, 50}, {100, 100});
  Image& overImage = *over.GetComponent<Image>();
  struct Case {
    MouseFilter filter;
    bool raycastTarget;
    Names expected;
  };
  const Case cases[] = {
      {MouseFilter::Stop, true, {"Over"}},
      {MouseFilter::Pass, true, {"Over", "Below"}},
      {MouseFilter::Ignore, true, {"Below"}},
      {MouseFilter::Stop, false, {"Below"}},
  };
  for (const Case& c : cases) {
    overImage.mouseFilter = c.filter;
    overImage.raycastTarget = c.raycastTarget;
    EXPECT_EQ(HitNames({100, 100}), c.expected) << static_cast<int>(c.filter);
  }
  EXPECT_EQ(HitNames({10, 10}), Names{"Below"});
  EXPECT_TRUE(HitNames({300, 300}).empty());  // not over the interface
}

TEST_F(HitTest, HiddenThingsAreNeitherHitNorDrawn) {
  GameObject& screen = CreatePanel(world, *canvas, "Screen", {0, 0, 0, 0});  // transparent
  GameObject& button = CreateButton(world, screen, "Button", "OK");
  const glm::vec2 centre{400, 300};
  Step();
  // A fully transparent panel still takes the pointer (a modal backdrop), but draws nothing.
  EXPECT_EQ(HitNames(centre), Names{"Button"});
  EXPECT_EQ(HitNames({5, 5}), Names{"Screen"});
  EXPECT_EQ(drawn().size(), 2u);  // the button's image and label

  screen.SetActive(false);
  Step();
  EXPECT_TRUE(HitNames(centre).empty());
  EXPECT_TRUE(drawn().empty());
  screen.SetActive(true);

  button.GetComponent<Image>()->SetEnabled(false);
  Step();
  EXPECT_EQ(HitNames(centre), Names{"Screen"});
  EXPECT_EQ(drawn().size(), 1u);  // the label only
  button.GetComponent<Image>()->SetEnabled(true);

  canvas->GetComponent<Canvas>()->SetEnabled(false);
  Step();
  EXPECT_TRUE(HitNames(centre).empty());
  EXPECT_TRUE(drawn().empty());
}

TEST_F(HitTest, MasksClipHitsAndHigherCanvasesComeFirst) {
  GameObject& view = Box(*canvas, "View", {0, 0}, {100, 100});
  view.AddComponent<RectMask2D>();
  view.GetComponent<Image>()->raycastTarget = false;
  Box(view, "Inside", {50, 50}, {100, 100});  // half outside the mask
  EXPECT_EQ(HitNames({75, 75}), Names{"Inside"});
  EXPECT_TRUE(HitNames({125, 125}).empty());

  GameObject& top = CreateCanvas(world, "Dialogs", 5);
  Box(top, "Dialog", {60, 60}, {20, 20});
  GameObject& back = CreateCanvas(world, "Back", -1);
  Box(back, "Backdrop", {0, 0}, {800, 600}).GetComponent<Image>()->mouseFilter = MouseFilter::Pass;
  // Made last but sorted first: the backdrop is below everything.
  EXPECT_EQ(HitNames({70, 70}), Names{"Dialog"});
  EXPECT_EQ(HitNames({75, 90}), (Names{"Inside"}));
  EXPECT_EQ(HitNames({700, 500}), Names{"Backdrop"});

  // Among equal orders the canvas raised last comes first, whichever was made first.
  GameObject& message = CreateCanvas(world, "Message", 5);
  Box(message, "Card", {60, 60}, {20, 20});
  EXPECT_EQ(HitNames({70, 70}), Names{"Card"}) << "never raised: by creation";
  top.GetComponent<Canvas>()->raised = 1;
  EXPECT_EQ(HitNames({70, 70}), Names{"Dialog"});
  message.GetComponent<Canvas>()->raised = 2;
  EXPECT_EQ(HitNames({70, 70}), Names{"Card"});
}

using ClickTest = UiScene;

TEST_F(ClickTest, AClickIsAPressAndAReleaseOnTheSameButton) {
  GameObject& a = CreateButton(world, *canvas, "A", "A");
  a.GetComponent<RectTransform>()->Place({0, 0}, {0, 0}, {100, 50});
  GameObject& b = CreateButton(world, *canvas, "B", "B");
  b.GetComponent<RectTransform>()->Place({0, 0}, {200, 0}, {100, 50});
  int clicksA = 0, clicksB = 0;
  a.GetComponent<Button>()->onClick.AddListener([&] { ++clicksA; });
  b.GetComponent<Button>()->onClick.AddListener([&] { ++clicksB; });
  const glm::vec2 inA{50, 25}, inB{250, 25}, outside{500, 500};

  Click(inA);
  EXPECT_EQ(clicksA, 1);
  Down(inA);
  Up(inB);  // moved off before letting go
  Down(outside);
  Up(inA);  // the press started elsewhere
  EXPECT_EQ(clicksA, 1);
  EXPECT_EQ(clicksB, 0);

  // Press and release within one frame still clicks (the input shows the release a frame
  // after the press).
  backend.PointerDown(inB);
  backend.PointerUp(inB);
  Step(2);
  EXPECT_EQ(clicksB, 1);

  // Released and pressed again within one frame (a quick double click at a low frame rate):
  // the press follows a frame after the release.
  Down(inB);
  backend.PointerUp(inB);
  backend.PointerDown(inB);
  Step();
  EXPECT_EQ(clicksB, 2);
  Step();
  EXPECT_EQ(events.pressTarget(), b.GetComponent<Button>());
  Up(inB);
  EXPECT_EQ(clicksB, 3);

  // A selector ring drawn over a button passes the pointer on; a Stop overlay would not.
  GameObject& ring = Box(*canvas, "Ring", {190, 0}, {120, 50});
  Image& ringImage = *ring.GetComponent<Image>();
  ringImage.mouseFilter = MouseFilter::Pass;
  Click(inB);
  EXPECT_EQ(clicksB, 4);
  ringImage.mouseFilter = MouseFilter::Stop;
  Click(inB);
  EXPECT_EQ(clicksB, 4);
  ring.SetActive(false);

  // A button that cannot be used takes the pointer but does not click.
  b.GetComponent<Button>()->interactable = false;
  Click(inB);
  EXPECT_EQ(clicksB, 4);
  EXPECT_EQ(HitNames(inB), Names{"B"});
}

TEST_F(ClickTest, PressDragAndReleaseReachAHandlerAboveTheHitObject) {
  GameObject& area = Box(*canvas, "Area", {100, 100}, {200, 100});
  area.GetComponent<Image>()->raycastTarget = false;
  Recorder& rec = area.AddComponent<Recorder>();
  Box(area, "Gradient", {0, 0}, {200, 100});  // what the pointer actually hits

  Move({150, 150});
  Down({150, 150});
  Move({180, 140});
  Move({350, 90});  // out of the area: the drag still goes to it
  Up({350, 90});
  const std::vector<std::string> expected{"enter", "down", "drag", "exit", "drag", "up"};
  EXPECT_EQ(rec.log, expected);
  const std::vector<glm::vec2> at{{150, 150}, {180, 140}, {350, 90}, {350, 90}};
  EXPECT_EQ(rec.positions, at);

  rec.log.clear();
  Move({150, 150});
  Click({150, 150});
  EXPECT_EQ(rec.log, (std::vector<std::string>{"enter", "down", "up", "click"}));

  // Switched off mid-press: the release is still told (to drop pressed looks), but no click.
  rec.log.clear();
  Down({150, 150});
  area.SetActive(false);
  Up({150, 150});
  EXPECT_EQ(rec.log, (std::vector<std::string>{"down", "exit", "up"}));
}

TEST_F(ClickTest, ButtonTintsItsGraphicByState) {
  GameObject& go = CreateButton(world, *canvas, "B", "");
  go.GetComponent<RectTransform>()->Place({0, 0}, {0, 0}, {100, 50});
  Button& button = *go.GetComponent<Button>();
  Image& image = *go.GetComponent<Image>();
  image.color = {1, 0.5f, 0, 1};
  button.colors.highlightedColor = {0.5f, 0.5f, 0.5f, 1};
  button.colors.pressedColor = {0.25f, 0.25f, 0.25f, 1};
  const auto drawnColor = [&] { return std::get<DrawRect>(drawn().at(0)).color; };

  Move({10, 10});
  EXPECT_EQ(drawnColor(), (Color{0.5f, 0.25f, 0, 1}));
  Down({10, 10});
  EXPECT_EQ(drawnColor(), (Color{0.25f, 0.125f, 0, 1}));
  Move({300, 300});  // still held, pointer off: not shown pressed
  EXPECT_EQ(drawnColor(), (Color{1, 0.5f, 0, 1}));
  Up({300, 300});
  button.interactable = false;
  Step();
  EXPECT_EQ(drawnColor(), Multiply(image.color, button.colors.disabledColor));
}

TEST_F(ClickTest, TooltipShowsAfterThePointerRests) {
  GameObject& go = CreateButton(world, *canvas, "Pencil", "");
  go.GetComponent<RectTransform>()->Place({0, 0}, {0, 0}, {50, 50});
  go.GetComponent<Button>()->tooltip = "Pencil (P)";
  Move({20, 20});
  Step(30);  // half a second at 60 frames a second
  EXPECT_FALSE(events.tooltipVisible());
  Move({22, 20});  // moving restarts the wait
  Step(30);
  EXPECT_FALSE(events.tooltipVisible());
  Step(10);
  ASSERT_TRUE(events.tooltipVisible());
  EXPECT_EQ(events.tooltipText(), "Pencil (P)");
  // Drawn over everything: the last command is its text, near the pointer.
  const auto& tip = std::get<DrawText>(drawn().back());
  EXPECT_EQ(tip.text, "Pencil (P)");
  EXPECT_GT(tip.rect.x, 22.0f);
  EXPECT_GT(tip.rect.y, 20.0f);

  Move({25, 25});  // small moves over the button keep it
  EXPECT_TRUE(events.tooltipVisible());
  Down({25, 25});
  EXPECT_FALSE(events.tooltipVisible());
  Up({25, 25});
  Step(60);
  EXPECT_FALSE(events.tooltipVisible());  // not again until the pointer leaves and comes back
  Move({300, 300});
  Move({20, 20});
  Step(40);
  EXPECT_TRUE(events.tooltipVisible());
  Move({300, 300});
  EXPECT_FALSE(events.tooltipVisible());
}

TEST_F(ClickTest, CopiedButtonsClickOnTheirOwnAndTintTheirOwnParts) {
  GameObject& palette = Box(*canvas, "Palette", {0, 0}, {400, 100});
  auto& grid = palette.AddComponent<GridLayoutGroup>();
  grid.cellSize = {50, 50};
  grid.constraint = GridConstraint::FixedColumnCount;
  grid.constraintCount = 7;
  GameObject& holder = CreatePanel(world, *canvas, "Templates", {0, 0, 0, 0});
  holder.SetActive(false);
  GameObject& cellTemplate = CreateButton(world, holder, "Cell", "");
  GameObject& face = CreateImage(world, cellTemplate, "Face", nullptr);
  face.GetComponent<RectTransform>()->StretchToFill();
  Button& templateButton = *cellTemplate.GetComponent<Button>();
  templateButton.SetTargetGraphic(face.GetComponent<Image>());
  templateButton.tooltip = "Colour";
  int templateClicks = 0;
  templateButton.onClick.AddListener([&] { ++templateClicks; });
  Step();

  std::vector<int> clicks(3, 0);
  std::vector<Button*> copies;
  for (int i = 0; i < 3; ++i) {
    GameObject& copy = world.Instantiate(cellTemplate, &palette);
    Button* b = copy.GetComponent<Button>();
    b->onClick.AddListener([&clicks, i] { ++clicks[i]; });
    copies.push_back(b);
  }
  Step();
  Click({125, 25});  // the third cell
  EXPECT_EQ(clicks, (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(templateClicks, 0);  // listeners are not copied

  // Each copy tints its own Face child; the template still points at its own.
  for (Button* b : copies) {
    ASSERT_NE(b->targetGraphic(), nullptr);
    EXPECT_EQ(&b->targetGraphic()->gameObject(),
              &b->gameObject().transform().children()[0]->gameObject());
    EXPECT_EQ(b->tooltip, "Colour");
  }
  EXPECT_EQ(templateButton.targetGraphic(), face.GetComponent<Image>());
  Move({130, 30});
  EXPECT_EQ(copies[2]->targetGraphic()->tint(), copies[2]->colors.highlightedColor);
  EXPECT_EQ(copies[1]->targetGraphic()->tint(), copies[1]->colors.normalColor);

  // A copy of a copy maps again, to its own child.
  GameObject& again = world.Instantiate(copies[0]->gameObject(), &palette);
  EXPECT_EQ(&again.GetComponent<Button>()->targetGraphic()->gameObject(),
            &again.transform().children()[0]->gameObject());
}

TEST_F(ClickTest, CopiedInputFieldsEditTheirOwnText) {
  GameObject& original = CreateInputField(world, *canvas, "Field", "Name");
  original.GetComponent<InputField>()->SetText("Steve");
  GameObject& copy = world.Instantiate(original, canvas);
  copy.GetComponent<RectTransform>()->anchoredPosition.y += 100;
  Step();
  InputField& field = *copy.GetComponent<InputField>();
  EXPECT_EQ(field.text(), "Steve");
  ASSERT_NE(field.textComponent(), nullptr);
  EXPECT_EQ(&field.textComponent()->gameObject().transform().parent()->gameObject(), &copy);
  Click({400, 400});
  EXPECT_TRUE(field.isFocused());
  backend.Type("!");
  Step();
  EXPECT_EQ(field.textComponent()->text, "Steve!");  // the click put the caret at the end
  EXPECT_EQ(original.GetComponent<InputField>()->textComponent()->text, "Steve");
}

}  // namespace
}  // namespace engine::ui
