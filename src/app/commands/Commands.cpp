#include "app/commands/Commands.h"

#include <string_view>

#include "app/core/RootController.h"
#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/history/UndoRedoController.h"
#include "app/model/ArmConvert.h"
#include "app/model/Character.h"
#include "app/tools/CameraController.h"
#include "app/tools/PaintTool.h"
#include "app/tools/TextureView.h"
#include "app/tools/ToolBox.h"
#include "app/visibility/BodyPartsController.h"
#include "app/visibility/ClothingController.h"
#include "engine/GameObject.h"

namespace app {

namespace {

using engine::Key;
using Context = CommandContext;

constexpr KeyBinding Plain(Key key) { return {key, false, false, true}; }
constexpr KeyBinding Ctrl(Key key) { return {key, true, false, true}; }
constexpr KeyBinding CtrlShift(Key key) { return {key, true, true, true}; }
constexpr KeyBinding Unlisted(Key key) { return {key, false, false, false}; }

constexpr bool kGated = true;    // waits for a due advert
constexpr bool kAtOnce = false;  // acts at once

// A tool's controller object, by its field of the root controller: the one place a command
// says which tool it selects.
// What the other commands do, each given the context. A controller that is not built makes
// its command do nothing.
template <auto Field>
void Open(Context& c) {
  c.Open(c.screens.*Field);
}
// The controller `Field` of the context's root controller, or null.
template <auto Field>
auto* Get(const Context& c) {
  return c.controllers ? c.controllers->*Field : nullptr;
}
void OpenBodyParts(Context& c) {
  if (auto* parts = Get<&RootController::bodyParts>(c)) parts->OpenBodyPartsViewer();
}
void ToggleClothing(Context& c) {
  if (auto* clothing = Get<&RootController::clothing>(c)) clothing->ToggleClothing();
}
bool ClothingOn(const Context& c) {
  const auto* clothing = Get<&RootController::clothing>(c);
  return clothing && clothing->clothingOn;
}
void ToggleMirror(Context& c) {
  if (auto* tools = Get<&RootController::tools>(c)) tools->SetMirror(!tools->mirror());
}
bool MirrorOn(const Context& c) {
  const auto* tools = Get<&RootController::tools>(c);
  return tools && tools->mirror();
}
void ToggleTextureView(Context& c) {
  if (auto* view = Get<&RootController::textureView>(c)) view->Toggle();
}
bool TextureViewShown(const Context& c) {
  const auto* view = Get<&RootController::textureView>(c);
  return view && view->shown();
}
// Where scale 2 does not fit beside the model the view cannot open.
bool TextureViewFits(const Context& c) {
  const auto* view = Get<&RootController::textureView>(c);
  return view && view->fits();
}
void ZoomIn(Context& c) {
  if (auto* camera = Get<&RootController::camera>(c)) camera->ZoomIn();
}
void ZoomOut(Context& c) {
  if (auto* camera = Get<&RootController::camera>(c)) camera->ZoomOut();
}
// The oldest snapshot is the state before anything was recorded: it is never undone.
bool CanUndo(const Context& c) {
  const auto* history = Get<&RootController::undoRedo>(c);
  return history && history->leftStack.size() >= 2;
}
bool CanRedo(const Context& c) {
  const auto* history = Get<&RootController::undoRedo>(c);
  return history && !history->rightStack.empty() && !history->leftStack.empty();
}
// Enabled only while there is a step to take, which implies the history is built.
void Undo(Context& c) { Get<&RootController::undoRedo>(c)->Undo(); }
void Redo(Context& c) { Get<&RootController::undoRedo>(c)->Redo(); }
Character* CharacterOf(const Context& c) {
  return c.scene && c.scene->view ? c.scene->view->character : nullptr;
}
// The model takes the other arm shape, the pixels stay: one undo step.
void SwitchArms(Context& c) {
  Character* character = CharacterOf(c);
  if (!character) return;
  HistoryStep step(*c.scene);
  character->SetArmShape(OtherArmShape(character->armShape()));
}
bool SlimArms(const Context& c) {
  const Character* character = CharacterOf(c);
  return character && character->armShape() == ArmShape::Slim;
}
// The skin's arms redrawn for the other shape, which the model takes: one undo step.
void ConvertArms(Context& c) {
  Character* character = CharacterOf(c);
  if (!character) return;
  HistoryStep step(*c.scene);
  const ArmShape from = character->armShape(), to = OtherArmShape(from);
  ConvertArmPixels(character->document(), from, to);
  character->SetArmShape(to);
}
void ShowTriggeredAd(Context& c) {
  if (c.showTriggeredAd) c.showTriggeredAd();
}
// Where the tool box's tool `Name` keeps the mode its options strip sets; null while it is
// not built.
template <const char* Name>
int* ModeOf(const Context& c) {
  auto* tools = Get<&RootController::tools>(c);
  PaintTool* tool = tools ? tools->FindTool(Name) : nullptr;
  return tool ? tool->mode() : nullptr;
}
constexpr char kBucket[] = "bucket";
constexpr char kShade[] = "shade";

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

bool CommandInfo::Checked(const CommandContext& context) const {
  if (tool) {
    const ToolBox* tools = context.controllers ? context.controllers->tools : nullptr;
    const ToolBox::Mode* on = tools ? tools->Selected() : nullptr;
    return on && on->name == tool;
  }
  return checked && checked(context);
}

bool CommandInfo::Enabled(const CommandContext& context) const {
  return !enabled || enabled(context);
}

void CommandContext::Open(engine::GameObject* screen) const {
  if (screen && scene) scene->screens().Open(*screen);
}

const std::vector<CommandInfo>& Commands::All() {
  using Screens = CommandScreens;
  using S = ToolbarStrip;
  using B = ButtonStyle;
  constexpr bool kSilent = false;
  constexpr bool kClicks = true;
  // The tool modes and the buttons that open a screen or switch the clothing layer or the
  // mirror wait for a due advert; zoom, history, the partner apps, the web games and the advert on
  // demand act at once. The partner-apps button is silent: the partner screen's own buttons click.
  // clang-format off
  static const std::vector<CommandInfo> commands = {
      // id, label, button's object name, icon, keys, gated,
      //   tool, action, checked, enabled, strip, look[, clicks, options strip]
      {CommandId::Rotate, "Rotate", "buttonRotate", "rotate", {Plain(Key::R)}, kGated,
       "rotate", nullptr, nullptr, nullptr, S::Tools, B::Tool},
      {CommandId::Pencil, "Pencil", "buttonPencil", "pencil", {Plain(Key::P)}, kGated,
       "pencil", nullptr, nullptr, nullptr, S::Tools, B::Tool},
      {CommandId::Bucket, "Paint bucket", "buttonBucket", "bucket", {Plain(Key::B)}, kGated,
       "bucket", nullptr, nullptr, nullptr, S::Tools, B::Tool, kClicks, "bucketOptions"},
      {CommandId::Dropper, "Eyedropper", "buttonDropper", "dropper", {Plain(Key::I)}, kGated,
       "dropper", nullptr, nullptr, nullptr, S::Tools, B::Tool},
      {CommandId::Eraser, "Eraser", "buttonEraser", "eraser", {Plain(Key::E)}, kGated,
       "eraser", nullptr, nullptr, nullptr, S::Tools, B::Tool},
      {CommandId::Shade, "Shade", "buttonShade", "shade", {Plain(Key::S)}, kGated,
       "shade", nullptr, nullptr, nullptr, S::Tools, B::Tool, kClicks, "shadeOptions"},
      {CommandId::Color, "Colour", "buttonColor", "palette", {Plain(Key::C)}, kGated,
       nullptr, Open<&Screens::colorOptions>, nullptr, nullptr, S::Tools, B::Swatch},
      {CommandId::Mirror, "Mirror painting", "buttonMirror", "mirror", {Plain(Key::X)}, kGated,
       nullptr, ToggleMirror, MirrorOn, nullptr, S::Tools, B::Switch},
      {CommandId::TextureView, "Flat view", "buttonTextureView", "texture-view", {Plain(Key::T)},
       kAtOnce, nullptr, ToggleTextureView, TextureViewShown, TextureViewFits, S::Tools,
       B::Switch},
      {CommandId::New, "New skin", "buttonNew", "new-skin", {Plain(Key::N)}, kGated,
       nullptr, Open<&Screens::newSkin>, nullptr, nullptr, S::Views, B::Plain},
      {CommandId::Save, "Save skin", "buttonSave", "save", {Ctrl(Key::S)}, kGated,
       nullptr, Open<&Screens::save>, nullptr, nullptr, S::Views, B::Plain},
      {CommandId::Body, "Body parts", "buttonBody", "person", {}, kGated,
       nullptr, OpenBodyParts, nullptr, nullptr, S::Views, B::Plain},
      {CommandId::Clothing, "Clothing layer", "buttonClothing", "shirt", {}, kGated,
       nullptr, ToggleClothing, ClothingOn, nullptr, S::Views, B::Switch},
      {CommandId::ZoomIn, "Zoom in", "buttonZoomIn", "zoom-in",
       {Plain(Key::Plus), Unlisted(Key::Equals), Unlisted(Key::KeypadPlus)}, kAtOnce,
       nullptr, ZoomIn, nullptr, nullptr, S::Views, B::Plain},
      {CommandId::ZoomOut, "Zoom out", "buttonZoomOut", "zoom-out",
       {Plain(Key::Minus), Unlisted(Key::KeypadMinus)}, kAtOnce,
       nullptr, ZoomOut, nullptr, nullptr, S::Views, B::Plain},
      {CommandId::Undo, "Undo", "buttonUndo", "undo", {Ctrl(Key::Z)}, kAtOnce,
       nullptr, Undo, nullptr, CanUndo, S::Views, B::Plain},
      {CommandId::Redo, "Redo", "buttonRedo", "redo", {Ctrl(Key::Y), CtrlShift(Key::Z)}, kAtOnce,
       nullptr, Redo, nullptr, CanRedo, S::Views, B::Plain},
      // The arm shape's two buttons stand in the body-parts viewer, not on a strip.
      {CommandId::Arms, "Arm shape", "buttonArms", "person", {Plain(Key::A)}, kAtOnce,
       nullptr, SwitchArms, SlimArms, nullptr, S::None, B::Switch},
      {CommandId::ConvertArms, "Convert arms", "buttonConvertArms", "person", {}, kAtOnce,
       nullptr, ConvertArms, nullptr, nullptr, S::None, B::Plain},
      {CommandId::Menu, "Menu", "buttonMenu", "menu", {Plain(Key::M)}, kGated,
       nullptr, Open<&Screens::menu>, nullptr, nullptr, S::Views, B::Plain},
      {CommandId::PartnerApps, "Partner apps", "buttonPartnerApps", "apps", {}, kAtOnce,
       nullptr, Open<&Screens::partnerApps>, nullptr, nullptr, S::Views, B::Plain, kSilent},
      {CommandId::Tovarro, "Web games", "buttonTovarro", "games", {Plain(Key::G)}, kAtOnce,
       nullptr, Open<&Screens::webGames>, nullptr, nullptr, S::Views, B::Plain},
      {CommandId::TriggeredAd, "Advert", "buttonTriggeredAd", "advert", {}, kAtOnce,
       nullptr, ShowTriggeredAd, nullptr, nullptr, S::Views, B::Plain},
  };
  // clang-format on
  return commands;
}

const std::vector<OptionsStripInfo>& Commands::OptionsStrips() {
  // Each mode's value is its place in its tool's list of strokes or inks (ToolKinds.cpp);
  // the buttons stand in the strip's order.
  // clang-format off
  static const std::vector<OptionsStripInfo> strips = {
      {"bucketOptions",
       {{"bucketFace", "bucket-face", "Whole face", 0},
        {"bucketRegion", "bucket-region", "Region", 1},
        {"bucketReplace", "bucket-replace", "Replace colour", 2}},
       ModeOf<kBucket>},
      {"shadeOptions",
       {{"shadeLighten", "shade-lighten", "Lighten", 0},
        {"shadeDarken", "shade-darken", "Darken", 2},
        {"shadeNoise", "shade-noise", "Noise", 1}},
       ModeOf<kShade>},
  };
  // clang-format on
  return strips;
}

const CommandInfo* Commands::ForKey(const engine::KeyEvent& event) {
  for (const CommandInfo& c : All())
    for (const KeyBinding& k : c.keys)
      if (k.Matches(event)) return &c;
  return nullptr;
}

const CommandInfo* Commands::Find(CommandId id) {
  for (const CommandInfo& c : All())
    if (c.id == id) return &c;
  return nullptr;
}

const OptionsStripInfo* Commands::FindOptions(const char* name) {
  if (!name) return nullptr;
  for (const OptionsStripInfo& s : OptionsStrips())
    if (std::string_view(s.name) == name) return &s;
  return nullptr;
}

void Commands::SelectTool(const CommandContext& context, const char* tool) {
  if (ToolBox* tools = context.controllers ? context.controllers->tools : nullptr; tools && tool)
    tools->Select(tool);
}

void Commands::Run(const CommandInfo& command, CommandContext& context) {
  auto act = [&command, &context] {
    if (command.clicks && context.click) context.click();
    if (command.Enabled(context)) {
      if (command.tool)
        SelectTool(context, command.tool);
      else if (command.action)
        command.action(context);
    }
    if (context.acted) context.acted();
  };
  if (command.gated && context.gate)
    context.gate(act);
  else
    act();
}

}  // namespace app
