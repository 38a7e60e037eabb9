// The command table as the one source of the toolbar: its keys are unambiguous and each
// stands for its own command, the README's key table lists exactly the commands with keys,
// and in the running editor every command has its button with today's name and tooltip,
// whose click (and every key of it) waits for a due advert exactly when the table says gated.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands/Commands.h"
#include "engine/ui/Button.h"
#include "support/ToolbarTestHarness.h"

using app::CommandInfo;
using app::Commands;
using app::KeyBinding;
using testing_app::ToolbarHarness;

namespace {

engine::KeyEvent EventOf(const KeyBinding& k, bool shift) {
  return {k.key, engine::KeyMods{k.ctrl, shift, false}};
}

std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The body rows (header and rule left out) of the first table under "## Using it", each as
// its trimmed cells.
std::vector<std::vector<std::string>> ReadmeKeyTable() {
  std::ifstream in(std::string(VX_TEST_SRC_DIR) + "/README.md");
  EXPECT_TRUE(in) << "README.md not readable";
  std::vector<std::vector<std::string>> rows;
  std::string line;
  bool inSection = false, inTable = false;
  int tableLine = 0;
  while (std::getline(in, line)) {
    if (line.rfind("## ", 0) == 0) {
      if (inSection) break;
      inSection = Trim(line) == "## Using it";
      continue;
    }
    if (!inSection) continue;
    const bool tableRow = line.rfind('|', 0) == 0;
    if (!tableRow) {
      if (inTable) break;  // the first table only
      continue;
    }
    inTable = true;
    if (tableLine++ < 2) continue;
    std::vector<std::string> cells;
    std::stringstream cellsIn(Trim(line).substr(1));
    for (std::string cell; std::getline(cellsIn, cell, '|');) cells.push_back(Trim(cell));
    rows.push_back(cells);
  }
  EXPECT_TRUE(inTable) << "no table under \"## Using it\" in README.md";
  return rows;
}

// The README's row of the editor's widgets in the table of UI-map names.
std::string ReadmeEditorRow() {
  std::ifstream in(std::string(VX_TEST_SRC_DIR) + "/README.md");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("| (the editor) |", 0) == 0) return line;
  ADD_FAILURE() << "no \"(the editor)\" row in README.md";
  return "";
}

}  // namespace

TEST(CommandTable, TheReadmeNamesEachStripsButtonsInOrder) {
  const std::string row = ReadmeEditorRow();
  const std::pair<app::ToolbarStrip, const char*> strips[] = {
      {app::ToolbarStrip::Tools, "`toolStrip` with "},
      {app::ToolbarStrip::Views, "`viewStrip` with "}};
  for (const auto& [strip, lead] : strips) {
    std::string want = lead;
    const char* separator = "";
    for (const CommandInfo& c : Commands::All()) {
      if (c.strip != strip) continue;
      want += separator + std::string("`") + c.buttonName + "`";
      separator = ", ";
    }
    EXPECT_NE(row.find(want + ";"), std::string::npos)
        << "README's editor row should read " << want;
  }
  // Each options strip with its mode buttons, in the strip's order.
  for (const app::OptionsStripInfo& options : Commands::OptionsStrips()) {
    std::string want = "`" + std::string(options.name) + "` with ";
    const char* separator = "";
    for (const app::OptionMode& m : options.modes) {
      want += separator + std::string("`") + m.buttonName + "`";
      separator = ", ";
    }
    EXPECT_NE(row.find(want + " while"), std::string::npos)
        << "README's editor row should read " << want;
  }
}

TEST(CommandTable, EveryKeyStandsForItsOwnCommandAndHasAName) {
  std::vector<std::string> buttonNames;
  for (const CommandInfo& c : Commands::All()) {
    buttonNames.push_back(c.buttonName);
    for (const KeyBinding& k : c.keys) {
      // A plain key works with and without Shift; a Ctrl one only as written (with Shift
      // flipped it may be another command's: Ctrl+Z, Ctrl+Shift+Z). An earlier command
      // answering the key instead would be a key given twice.
      for (bool shift : {false, true}) {
        const CommandInfo* answer = Commands::ForKey(EventOf(k, shift));
        if (!k.ctrl || shift == k.shift)
          EXPECT_EQ(answer, &c) << c.label << " " << k.Text() << " shift " << shift;
        else
          EXPECT_NE(answer, &c) << c.label << " " << k.Text() << " shift " << shift;
      }
      engine::KeyEvent withAlt = EventOf(k, k.shift);
      withAlt.mods.alt = true;
      EXPECT_EQ(Commands::ForKey(withAlt), nullptr) << c.label << " Alt+" << k.Text();
      EXPECT_FALSE(k.Text().empty()) << c.label << ": a key without a name";
    }
  }
  std::sort(buttonNames.begin(), buttonNames.end());
  EXPECT_EQ(std::adjacent_find(buttonNames.begin(), buttonNames.end()), buttonNames.end())
      << "two commands share a button";
}

TEST(CommandTable, TheReadmeKeyTableListsTheCommandsWithKeysInOrder) {
  const auto rows = ReadmeKeyTable();
  std::vector<const CommandInfo*> keyed;
  for (const CommandInfo& c : Commands::All())
    if (!c.KeysText().empty()) keyed.push_back(&c);
  ASSERT_FALSE(keyed.empty());
  for (std::size_t i = 0; i < std::max(rows.size(), keyed.size()); ++i) {
    if (i >= keyed.size()) {
      ADD_FAILURE() << "README row " << i + 1 << " has no command: | " << rows[i][0] << " |";
      continue;
    }
    const CommandInfo& c = *keyed[i];
    const std::string want = "| " + c.KeysText() + " | " + Lower(c.label) + ": ... |";
    if (i >= rows.size()) {
      ADD_FAILURE() << "README lacks row " << i + 1 << ": " << want;
      continue;
    }
    ASSERT_EQ(rows[i].size(), 2u) << "README row " << i + 1;
    EXPECT_EQ(rows[i][0], c.KeysText()) << "README row " << i + 1 << " should read " << want;
    const std::string name = rows[i][1].substr(0, rows[i][1].find(':'));
    EXPECT_EQ(name, Lower(c.label)) << "README row " << i + 1 << " should read " << want;
  }
}

TEST(CommandTable, EachCommandHasItsButtonWithTodaysNameAndTooltip) {
  // The names are the UI map's; the tooltips are what users have seen all along.
  const std::pair<const char*, const char*> expected[] = {
      {"buttonRotate", "Rotate (R)"},        {"buttonPencil", "Pencil (P)"},
      {"buttonBucket", "Paint bucket (B)"},  {"buttonDropper", "Eyedropper (I)"},
      {"buttonEraser", "Eraser (E)"},        {"buttonShade", "Shade (S)"},
      {"buttonColor", "Colour (C)"},         {"buttonMirror", "Mirror painting (X)"},
      {"buttonTextureView", "Flat view (T)"}, {"buttonNew", "New skin (N)"},
      {"buttonSave", "Save skin (Ctrl+S)"},  {"buttonBody", "Body parts"},
      {"buttonClothing", "Clothing layer"},  {"buttonZoomIn", "Zoom in (+)"},
      {"buttonZoomOut", "Zoom out (-)"},     {"buttonUndo", "Undo (Ctrl+Z)"},
      {"buttonRedo", "Redo (Ctrl+Y)"},       {"buttonMenu", "Menu (M)"},
      {"buttonPartnerApps", "Partner apps"}, {"buttonTovarro", "Web games (G)"},
      {"buttonTriggeredAd", "Advert"},
  };
  ToolbarHarness h;
  // The toolbar's commands; the ones without a strip have no toolbar button.
  std::vector<const CommandInfo*> onStrips;
  for (const CommandInfo& c : Commands::All())
    if (c.strip == app::ToolbarStrip::None)
      EXPECT_EQ(h.toolbar().Button(c.id), nullptr) << c.buttonName;
    else
      onStrips.push_back(&c);
  ASSERT_EQ(onStrips.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const CommandInfo& c = *onStrips[i];
    EXPECT_STREQ(c.buttonName, expected[i].first);
    EXPECT_EQ(c.Tooltip(), expected[i].second);
    engine::GameObject* go = h.Find(c.buttonName);
    ASSERT_NE(go, nullptr) << c.buttonName;
    ASSERT_NE(h.toolbar().Button(c.id), nullptr) << c.buttonName;
    EXPECT_EQ(&h.toolbar().Button(c.id)->gameObject(), go) << c.buttonName;
    EXPECT_EQ(go->GetComponent<engine::ui::Button>()->tooltip, expected[i].second);
  }
}

TEST(CommandTable, AClickOrKeyWaitsForADueAdvertExactlyWhenTheCommandIsGated) {
  for (const CommandInfo& c : Commands::All()) {
    // The button (if it has one), then each of its keys, each in a fresh editor with an
    // advert due.
    const int first = c.strip == app::ToolbarStrip::None ? 0 : -1;
    for (int way = first; way < static_cast<int>(c.keys.size()); ++way) {
      ToolbarHarness h;
      platform::FakeInterstitial& advert = h.LoadInterstitial();
      if (way < 0) {
        h.Click(c.buttonName);
      } else {
        const KeyBinding& k = c.keys[static_cast<std::size_t>(way)];
        h.backend.KeyPress(k.key, {k.ctrl, k.shift, false});
        h.backend.KeyRelease(k.key);
        h.Frames(1);
      }
      const std::string how = way < 0 ? "click" : c.keys[static_cast<std::size_t>(way)].Text();
      // The advert on demand is no gate: it shows the advert with nothing waiting for it.
      const bool showsAdvert = c.gated || c.id == app::CommandId::TriggeredAd;
      EXPECT_EQ(advert.showCount, showsAdvert ? 1 : 0) << c.label << " by " << how;
      if (!c.gated) continue;
      EXPECT_EQ(h.clicks(), 0) << c.label << " by " << how << ": the follow-up waits";
      advert.RaiseClosed();
      EXPECT_EQ(h.clicks(), 1) << c.label << " by " << how << ": the follow-up came";
    }
  }
}
