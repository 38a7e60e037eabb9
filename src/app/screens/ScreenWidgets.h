#pragma once
// The parts that the covering screens' builders share, so that the colour screens and the
// dialogs read as one app: rounded cards and buttons, labels, and the modal shell (a covering
// screen whose card shrinks to fit small windows, with a bold title at its top). Lengths are
// canvas units.
#include <glm/vec2.hpp>
#include <string>

#include "app/core/SceneParts.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace app {
class RootController;
}

namespace app::widgets {

// Rounded corners of `radius` canvas units at any size (a nine-sliced built-in sprite).
void Round(engine::ui::Image& image, float radius);
engine::ui::RectTransform& RectOf(engine::GameObject& go);
// A one-line label covering its parent.
engine::ui::Text& Label(engine::World& world, engine::GameObject& parent, const char* name,
                        std::string text, float size, engine::Color color, bool bold = false);
// A rounded button with a centred label; `primary` ones carry the accent colour.
engine::ui::Button& MakeButton(engine::World& world, engine::GameObject& parent, const char* name,
                               std::string label, bool primary);
// A wide choice button: its name in bold over a dim line on what it does, both left-aligned;
// `topLeft` from the parent's top-left.
engine::ui::Button& MakeChoiceRow(engine::World& world, engine::GameObject& parent,
                                  const char* name, std::string label, std::string hint,
                                  glm::vec2 topLeft, glm::vec2 size);

struct Modal {
  engine::GameObject* screen = nullptr;  // the canvas object: shown and hidden as a whole
  engine::GameObject* panel = nullptr;   // the card, `panelSize` at the window's centre
  engine::ui::Text* title = nullptr;
};

// A hidden covering screen with a centred card and its title.
Modal MakeModal(SceneRefs& refs, const char* name, glm::vec2 panelSize, std::string title,
                int sortOrder = kScreenCanvasOrder);

// A message card: the modal shell `objectName` with its card named `fieldName`, the title
// (wrapped) and the message below it (wrapped, line feeds kept), read "title\nmessage" in the UI
// map. With `buttonRow` the message leaves room for one row of buttons at the card's bottom,
// which the caller adds (AddCardButton for one). The message dialogs, the permission dialogs
// and the rating prompt are such cards.
struct MessageCard : Modal {
  engine::ui::Text* message = nullptr;
};
MessageCard MakeMessageCard(SceneRefs& refs, const char* objectName, const char* fieldName,
                            glm::vec2 cardSize, std::string title, std::string message,
                            int sortOrder, bool buttonRow);
// The one primary button of a message card, centred at its bottom.
engine::ui::Button& AddCardButton(engine::World& world, MessageCard& card, const char* name,
                                  std::string label);

// A screen of choices (the new-skin and save screens): a card with one row a choice, its
// label over a line on what it does, and one full-width button below them (cancel or close).
// Each button plays the click sound, then calls its handler on the screen's component, which
// is added to the canvas.
template <class Screen>
struct Choice {
  const char* name;  // the button's object name, as the UI map lists it
  const char* label;
  const char* hint;  // unused for the bottom button
  void (Screen::*handler)();
};

// The card for `rows` choices, its panel named `fieldName`; AddChoiceRow and
// AddChoiceBottomButton fill it.
Modal MakeChoiceModal(SceneRefs& refs, const char* objectName, const char* fieldName,
                      std::string title, int rows);
engine::ui::Button& AddChoiceRow(engine::World& world, Modal& m, int index, const char* name,
                                 std::string label, std::string hint);
engine::ui::Button& AddChoiceBottomButton(engine::World& world, Modal& m, const char* name,
                                          std::string label);

// The shared click of the screens' buttons (through the scene's sound controller, when built).
void PlayClick(const RootController* controller);

template <class Screen>
Screen& MakeChoiceScreen(SceneRefs& refs, const char* objectName, const char* fieldName,
                         std::string title, std::initializer_list<Choice<Screen>> rows,
                         const Choice<Screen>& bottom) {
  Modal m =
      MakeChoiceModal(refs, objectName, fieldName, std::move(title), static_cast<int>(rows.size()));
  auto& screen = m.screen->template AddComponent<Screen>();
  const RootController* controller = refs.controller;
  auto run = [&screen, controller](void (Screen::*handler)()) {
    return [&screen, controller, handler] {
      PlayClick(controller);
      (screen.*handler)();
    };
  };
  int index = 0;
  for (const Choice<Screen>& c : rows)
    AddChoiceRow(*refs.world, m, index++, c.name, c.label, c.hint)
        .onClick.AddListener(run(c.handler));
  AddChoiceBottomButton(*refs.world, m, bottom.name, bottom.label)
      .onClick.AddListener(run(bottom.handler));
  return screen;
}

}  // namespace app::widgets
