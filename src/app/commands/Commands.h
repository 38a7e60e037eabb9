#pragma once
// The toolbar's commands, each written once: its button (object name, icon, look, strip), its
// label, its keys, whether it waits for the advert gate, what it does and when it shows as on.
// BuildToolbar makes the buttons and their tooltips from this list and runs a button's entry
// when it is clicked, KeyboardShortcuts runs the entry of a key, and a test holds the README's
// key table to it. Commands::Run is the one way a command acts: through the gate when the
// entry is gated, then the click sound, then its action when it is enabled. A new toolbar
// command is one more entry here (DEVELOPING.md, "A new command").
//
// A tool's entry may name an options strip (OptionsStrips()): a row of mode buttons that
// stands beside the tool strip while that tool is on, each setting a mode value its tool reads.
#include <string>
#include <vector>

#include "app/commands/CommandContext.h"
#include "engine/Input.h"

namespace app {

enum class CommandId {
  Rotate,
  Pencil,
  Bucket,
  Dropper,
  Eraser,
  Shade,
  Color,
  Mirror,
  TextureView,
  New,
  Save,
  Body,
  Clothing,
  ZoomIn,
  ZoomOut,
  Undo,
  Redo,
  Arms,
  ConvertArms,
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

// Where a command's button sits, in the order the strips are built; None: a command of keys
// only, without a button (its buttonName still names it in tests and logs).
enum class ToolbarStrip { Tools, Views, None };

enum class ButtonStyle {
  Plain,
  Tool,    // a tool mode: ringed while its tool is on
  Switch,  // a view that is on or off: ringed while on
  Swatch,  // shows the current colour, its icon on a small badge
};

struct CommandInfo {
  using Action = void (*)(CommandContext&);
  using State = bool (*)(const CommandContext&);

  CommandId id;
  const char* label;  // "Paint bucket"; the tooltip and the README's name for it
  // The button's object name, as the UI map lists it: the name its handler always had,
  // without "Click", first letter lower case (ClickButtonPencil: "buttonPencil").
  const char* buttonName;
  const char* icon;              // "icons/<icon>" among the resources
  std::vector<KeyBinding> keys;  // none for a command that only has its button
  bool gated;                    // Run hands the rest to the advert gate first
  // A tool's entry: its mode's name in the tool box ("pencil"). Selecting it switches that
  // mode on and every other one off, and the entry is checked while its mode is on.
  const char* tool = nullptr;
  Action action = nullptr;  // any other entry's action
  State checked = nullptr;  // null: never shown as on (a tool's entry: while its tool is on)
  State enabled = nullptr;  // null: always; a disabled command clicks but does nothing
  ToolbarStrip strip = ToolbarStrip::Views;
  ButtonStyle style = ButtonStyle::Plain;
  bool clicks = true;             // Run plays the click sound as it acts
  const char* options = nullptr;  // a tool's options strip, by its name; null for none

  // The label with the first listed key: "Pencil (P)"; the label alone without a key.
  std::string Tooltip() const;
  // Every listed key, " / " between them: "Ctrl+Y / Ctrl+Shift+Z"; empty without a key.
  std::string KeysText() const;
  bool Checked(const CommandContext& context) const;
  bool Enabled(const CommandContext& context) const;
};

// One mode button of an options strip.
struct OptionMode {
  const char* buttonName;  // its object name, as the UI map lists it ("bucketRegion")
  const char* icon;        // "icons/<icon>" among the resources
  const char* label;       // its tooltip
  int value;               // what it sets the strip's mode to
};

// A row of mode buttons shown beside the tool strip while the tool whose entry names it is on.
// Its mode lives with the tool (which reads it); a mode button sets it, and the button whose
// value it holds is ringed.
struct OptionsStripInfo {
  using Mode = int* (*)(const CommandContext&);

  const char* name;  // the strip's object name, as the UI map lists it ("bucketOptions")
  std::vector<OptionMode> modes;
  Mode mode;  // where the tool keeps the mode it reads; returns null while it is not built
};

class Commands {
 public:
  // Every command, each strip's buttons in the order they stand on it.
  static const std::vector<CommandInfo>& All();
  // The command that `event` stands for, or null for a key without a command.
  static const CommandInfo* ForKey(const engine::KeyEvent& event);
  static const CommandInfo* Find(CommandId id);
  // Every options strip that an entry names.
  static const std::vector<OptionsStripInfo>& OptionsStrips();
  static const OptionsStripInfo* FindOptions(const char* name);

  // The one way a command acts: a gated command hands the rest to the context's gate; then the
  // click sound (for a command that clicks), and the action while the command is enabled; then
  // the context is told. `command` and `context` must outlive a gated run (the table's
  // entries do).
  static void Run(const CommandInfo& command, CommandContext& context);
  // Switches the tool box's mode `tool` on and every other one off; nothing without a tool box.
  static void SelectTool(const CommandContext& context, const char* tool);
};

}  // namespace app
