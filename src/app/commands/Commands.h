#pragma once
// The toolbar's commands, each written once: its button (object name, icon, look, strip),
// its label, its keys, whether it waits for the advert gate, and the toolbar handler it runs.
// BuildToolbar makes the buttons and their tooltips from this list, KeyboardShortcuts looks
// keys up in it, and a test holds the README's key table to it. A new toolbar command is one
// more entry here, once its handler exists.
#include <string>
#include <vector>

#include "engine/Input.h"

namespace app {

class CircleButton;
class MasterCanvas;

enum class CommandId {
  Rotate,
  Pencil,
  Bucket,
  Dropper,
  Eraser,
  Color,
  New,
  Save,
  Body,
  Clothing,
  ZoomIn,
  ZoomOut,
  Undo,
  Redo,
  Menu,
  PartnerApps,
  Tovarro,
  TriggeredAd
};

// A key that runs a command. A plain key ignores Shift: letters are the same in either case,
// and '+' is Shift+'=' on most layouts. With Ctrl, Shift must be as written, since Ctrl+Z and
// Ctrl+Shift+Z are different commands. Alt never matches: its combinations are the desktop's.
struct KeyBinding {
  engine::Key key = engine::Key::Unknown;
  bool ctrl = false;
  bool shift = false;
  // False for another way of typing a key that is already listed ('=' for '+', the keypad):
  // it works, but tooltips and the README name only the listed ones.
  bool listed = true;

  bool Matches(const engine::KeyEvent& event) const;
  // As a person reads it: "P", "+", "Ctrl+Shift+Z".
  std::string Text() const;
};

// Where a command's button sits, in the order the strips are built.
enum class ToolbarStrip { Tools, Views };

enum class ButtonStyle {
  Plain,
  Tool,    // a tool mode: ringed while its tool is on
  Switch,  // a view that is on or off: ringed while on
  Swatch,  // shows the current colour, its icon on a small badge
};

struct CommandInfo {
  using Handler = void (MasterCanvas::*)();

  CommandId id;
  const char* label;             // "Paint bucket"; the tooltip and the README's name for it
  const char* buttonName;        // the button's object name, as the UI map lists it
  const char* icon;              // "icons/<icon>" among the resources
  std::vector<KeyBinding> keys;  // none for a command that only has its button
  bool gated;                    // the handler hands its follow-up to the advert gate
  Handler handler;               // the toolbar's click handler, the one entry point
  // Where the toolbar keeps the button; null for the menu and partner-apps buttons, which the
  // toolbar's code never reads.
  CircleButton* MasterCanvas::*button;
  ToolbarStrip strip;
  ButtonStyle style;

  // The label with the first listed key: "Pencil (P)"; the label alone without a key.
  std::string Tooltip() const;
  // Every listed key, " / " between them: "Ctrl+Y / Ctrl+Shift+Z"; empty without a key.
  std::string KeysText() const;
};

class Commands {
 public:
  // Every command, each strip's buttons in the order they stand on it.
  static const std::vector<CommandInfo>& All();
  // The command that `event` stands for, or null for a key without a command.
  static const CommandInfo* ForKey(const engine::KeyEvent& event);
};

}  // namespace app
