#include "app/commands/Commands.h"

#include "app/screens/toolbar/MasterCanvas.h"

namespace app {

namespace {

using engine::Key;

constexpr KeyBinding Plain(Key key) { return {key, false, false, true}; }
constexpr KeyBinding Ctrl(Key key) { return {key, true, false, true}; }
constexpr KeyBinding CtrlShift(Key key) { return {key, true, true, true}; }
constexpr KeyBinding Unlisted(Key key) { return {key, false, false, false}; }

constexpr bool kGated = true;    // the handler hands its follow-up to the advert gate
constexpr bool kAtOnce = false;  // the handler acts at once

// The names of the keys that commands use; the test of the table checks that every listed
// key has one.
std::string KeyName(Key key) {
  const auto k = static_cast<int>(key);
  if (k >= static_cast<int>(Key::A) && k <= static_cast<int>(Key::Z))
    return std::string(1, static_cast<char>(k));
  if (k >= static_cast<int>(Key::Num0) && k <= static_cast<int>(Key::Num9))
    return std::string(1, static_cast<char>('0' + k - static_cast<int>(Key::Num0)));
  switch (key) {
    case Key::Plus:
      return "+";
    case Key::Minus:
      return "-";  // ASCII, as the tooltip's font surely has it
    case Key::Equals:
      return "=";
    case Key::KeypadPlus:
      return "Keypad +";
    case Key::KeypadMinus:
      return "Keypad -";
    default:
      return "";
  }
}

}  // namespace

bool KeyBinding::Matches(const engine::KeyEvent& event) const {
  if (event.mods.alt || event.key != key || event.mods.ctrl != ctrl) return false;
  return !ctrl || event.mods.shift == shift;
}

std::string KeyBinding::Text() const {
  std::string text = ctrl ? "Ctrl+" : "";
  if (shift) text += "Shift+";
  const std::string name = KeyName(key);
  return name.empty() ? "" : text + name;
}

std::string CommandInfo::Tooltip() const {
  for (const KeyBinding& k : keys)
    if (k.listed) return std::string(label) + " (" + k.Text() + ")";
  return label;
}

std::string CommandInfo::KeysText() const {
  std::string text;
  for (const KeyBinding& k : keys) {
    if (!k.listed) continue;
    if (!text.empty()) text += " / ";
    text += k.Text();
  }
  return text;
}

const std::vector<CommandInfo>& Commands::All() {
  using M = MasterCanvas;
  using S = ToolbarStrip;
  using B = ButtonStyle;
  // Gated as the handlers are: the tool modes and the buttons that open a screen or switch
  // the clothing layer wait for a due advert; zoom, history, the partner apps, the web games
  // and the advert on demand act at once.
  // clang-format off
  static const std::vector<CommandInfo> commands = {
      // id, label, button's object name, icon, keys,
      //   gated, handler, button field, strip, look
      {CommandId::Rotate, "Rotate", "buttonRotate", "rotate", {Plain(Key::R)},
       kGated, &M::ClickButtonRotate, &M::buttonRotate, S::Tools, B::Tool},
      {CommandId::Pencil, "Pencil", "buttonPencil", "pencil", {Plain(Key::P)},
       kGated, &M::ClickButtonPencil, &M::buttonPencil, S::Tools, B::Tool},
      {CommandId::Bucket, "Paint bucket", "buttonBucket", "bucket", {Plain(Key::B)},
       kGated, &M::ClickButtonBucket, &M::buttonBucket, S::Tools, B::Tool},
      {CommandId::Dropper, "Eyedropper", "buttonDropper", "dropper", {Plain(Key::I)},
       kGated, &M::ClickButtonDropper, &M::buttonDropper, S::Tools, B::Tool},
      {CommandId::Eraser, "Eraser", "buttonEraser", "eraser", {Plain(Key::E)},
       kGated, &M::ClickButtonEraser, &M::buttonEraser, S::Tools, B::Tool},
      {CommandId::Color, "Colour", "buttonColor", "palette", {Plain(Key::C)},
       kGated, &M::ClickButtonColor, &M::buttonColor, S::Tools, B::Swatch},
      {CommandId::New, "New skin", "buttonNew", "new-skin", {Plain(Key::N)},
       kGated, &M::ClickButtonNew, &M::buttonNew, S::Views, B::Plain},
      {CommandId::Save, "Save skin", "buttonSave", "save", {Ctrl(Key::S)},
       kGated, &M::ClickButtonSave, &M::buttonSave, S::Views, B::Plain},
      {CommandId::Body, "Body parts", "buttonBody", "person", {},
       kGated, &M::ClickButtonBody, &M::buttonBody, S::Views, B::Plain},
      {CommandId::Clothing, "Clothing layer", "buttonClothing", "shirt", {},
       kGated, &M::ClickButtonClothing, &M::buttonClothing, S::Views, B::Switch},
      {CommandId::ZoomIn, "Zoom in", "buttonZoomIn", "zoom-in",
       {Plain(Key::Plus), Unlisted(Key::Equals), Unlisted(Key::KeypadPlus)},
       kAtOnce, &M::ClickButtonZoomIn, &M::buttonZoomIn, S::Views, B::Plain},
      {CommandId::ZoomOut, "Zoom out", "buttonZoomOut", "zoom-out",
       {Plain(Key::Minus), Unlisted(Key::KeypadMinus)},
       kAtOnce, &M::ClickButtonZoomOut, &M::buttonZoomOut, S::Views, B::Plain},
      {CommandId::Undo, "Undo", "buttonUndo", "undo", {Ctrl(Key::Z)},
       kAtOnce, &M::ClickButtonUndo, &M::buttonUndo, S::Views, B::Plain},
      {CommandId::Redo, "Redo", "buttonRedo", "redo", {Ctrl(Key::Y), CtrlShift(Key::Z)},
       kAtOnce, &M::ClickButtonRedo, &M::buttonRedo, S::Views, B::Plain},
      {CommandId::Menu, "Menu", "buttonMenu", "menu", {Plain(Key::M)},
       kGated, &M::ClickButtonMenu, nullptr, S::Views, B::Plain},
      {CommandId::PartnerApps, "Partner apps", "buttonPartnerApps", "apps", {},
       kAtOnce, &M::ClickButtonPartnerApps, nullptr, S::Views, B::Plain},
      {CommandId::Tovarro, "Web games", "buttonTovarro", "games", {Plain(Key::G)},
       kAtOnce, &M::ClickButtonTovarro, &M::buttonTovarro, S::Views, B::Plain},
      {CommandId::TriggeredAd, "Advert", "buttonTriggeredAd", "advert", {},
       kAtOnce, &M::ClickButtonTriggeredAd, &M::buttonTriggeredAd, S::Views, B::Plain},
  };
  // clang-format on
  return commands;
}

const CommandInfo* Commands::ForKey(const engine::KeyEvent& event) {
  for (const CommandInfo& c : All())
    for (const KeyBinding& k : c.keys)
      if (k.Matches(event)) return &c;
  return nullptr;
}

}  // namespace app
