#pragma once
// The parts that the covering screens' builders share, so that the colour screens and the
// dialogs read as one app: rounded cards and buttons, labels, and the modal shell (a covering
// screen whose card shrinks to fit small windows, with a bold title at its top). Lengths are
// canvas units.
#include <glm/vec2.hpp>
#include <string>

#include "app/core/SceneParts.h"
#include "engine/Color.h"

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

}  // namespace app::widgets
