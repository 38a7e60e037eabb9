#pragma once
// Builders for the usual widgets, so a screen is a few lines of scene code. Each makes a
// GameObject on the UI layer under `parent` with a RectTransform and the widget's components,
// and returns it; adjust the RectTransform (anchors, size) and fields afterwards. Lengths are
// canvas units.
#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/ui/DrawList.h"

namespace engine {
class Image;
class World;
}  // namespace engine

namespace engine::ui {

// A root Canvas (ConstantPixelSize) at `sortOrder`, under `parent` if given (a non-UI holder).
GameObject& CreateCanvas(World& world, std::string name, int sortOrder = 0,
                         GameObject* parent = nullptr);
// An Image of plain colour covering the parent.
GameObject& CreatePanel(World& world, GameObject& parent, std::string name, Color color);
// An Image showing `sprite` (null: plain colour), 100 x 100 at the parent's centre.
GameObject& CreateImage(World& world, GameObject& parent, std::string name,
                        std::shared_ptr<::engine::Image> sprite, Color color = {1, 1, 1, 1});
// A Text covering the parent.
GameObject& CreateText(World& world, GameObject& parent, std::string name, std::string text,
                       float fontSize = 14.0f, Color color = {0, 0, 0, 1},
                       TextAlign align = TextAlign::MiddleCenter);
// An Image + Button, 160 x 40 at the parent's centre, with a child Text "Label" covering it
// (no child when `label` is empty).
GameObject& CreateButton(World& world, GameObject& parent, std::string name, std::string label,
                         Color background = {1, 1, 1, 1}, Color labelColor = {0, 0, 0, 1});
// An Image + InputField, 200 x 36 at the parent's centre, with children "Text" and
// "Placeholder" (left-aligned, inset 8 units left and right) wired to the field.
GameObject& CreateInputField(World& world, GameObject& parent, std::string name,
                             std::string placeholder, float fontSize = 16.0f);

}  // namespace engine::ui
