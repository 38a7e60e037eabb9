/*
 * Builds widgets as GameObjects with their components, some with child objects for their text.
 * Each builder starts at MakeUiObject, which sets the layer and adds the RectTransform, so
 * builders can dereference GetComponent<RectTransform>() straight away. Text, whether standalone,
 * a button's label or an input field's contents, is set up by AddText.
 */
#include "engine/ui/UiFactory.h"

#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {

// The parent is a pointer because a canvas may have none; the other builders pass the address of
// an object they hold by reference.
GameObject& MakeUiObject(World& world, std::string name, GameObject* parent) {
  GameObject& go = world.CreateObject(std::move(name), parent);
  go.SetLayer(kUiLayer);
  go.AddComponent<RectTransform>();
  return go;
}

Text& AddText(GameObject& go, std::string text, float fontSize, Color color, TextAlign align) {
  auto& t = go.AddComponent<Text>();
  t.text = std::move(text);
  t.fontSize = fontSize;
  t.color = color;
  t.alignment = align;
  return t;
}

}  // namespace

GameObject& CreateCanvas(World& world, std::string name, int sortOrder, GameObject* parent) {
  GameObject& go = MakeUiObject(world, std::move(name), parent);
  go.AddComponent<Canvas>().sortOrder = sortOrder;
  return go;
}

GameObject& CreatePanel(World& world, GameObject& parent, std::string name, Color color) {
  GameObject& go = MakeUiObject(world, std::move(name), &parent);
  go.GetComponent<RectTransform>()->StretchToFill();
  go.AddComponent<Image>().color = color;
  return go;
}

GameObject& CreateImage(World& world, GameObject& parent, std::string name,
                        std::shared_ptr<::engine::Image> sprite, Color color) {
  GameObject& go = MakeUiObject(world, std::move(name), &parent);
  auto& img = go.AddComponent<Image>();
  img.sprite = std::move(sprite);
  img.color = color;
  return go;
}

GameObject& CreateText(World& world, GameObject& parent, std::string name, std::string text,
                       float fontSize, Color color, TextAlign align) {
  GameObject& go = MakeUiObject(world, std::move(name), &parent);
  go.GetComponent<RectTransform>()->StretchToFill();
  AddText(go, std::move(text), fontSize, color, align);
  return go;
}

GameObject& CreateButton(World& world, GameObject& parent, std::string name, std::string label,
                         Color background, Color labelColor) {
  GameObject& go = MakeUiObject(world, std::move(name), &parent);
  go.GetComponent<RectTransform>()->sizeDelta = {160.0f, 40.0f};
  go.AddComponent<Image>().color = background;
  go.AddComponent<Button>();
  // The label is a child built by CreateText, so it stretches with the button when the caller
  // resizes it afterwards.
  if (!label.empty())
    CreateText(world, go, "Label", std::move(label), 16.0f, labelColor, TextAlign::MiddleCenter);
  return go;
}

GameObject& CreateInputField(World& world, GameObject& parent, std::string name,
                             std::string placeholder, float fontSize) {
  GameObject& go = MakeUiObject(world, std::move(name), &parent);
  go.GetComponent<RectTransform>()->sizeDelta = {200.0f, 36.0f};
  go.AddComponent<Image>().color = {1, 1, 1, 1};
  auto& field = go.AddComponent<InputField>();
  GameObject& text = MakeUiObject(world, "Text", &go);
  // Insets of 8 on the left and right leave 184 of the 200 units of width for text; the height is
  // not reduced.
  text.GetComponent<RectTransform>()->SetInsets(8, 0, 8, 0);
  Text& t = AddText(text, "", fontSize, {0, 0, 0, 1}, TextAlign::MiddleLeft);
  t.wrap = false;
  GameObject& hint = MakeUiObject(world, "Placeholder", &go);
  hint.GetComponent<RectTransform>()->SetInsets(8, 0, 8, 0);
  // Same insets, font size and alignment as the typed text, so the hint sits where typing will
  // appear, in a fainter black.
  Text& h =
      AddText(hint, std::move(placeholder), fontSize, {0, 0, 0, 0.45f}, TextAlign::MiddleLeft);
  h.wrap = false;
  // Wired last, once both Texts exist. The references field and t are held while further objects
  // are made, so this relies on components keeping their address as others are added.
  field.SetTextComponent(&t);
  field.SetPlaceholder(&h);
  return go;
}

}  // namespace engine::ui
