// The screen table is the one list of the editor's covering screens: the build makes every
// screen it names, with the canvas order it gives, the screen stack and so the UI map know each
// by its name, and the README's table of UI-map names has one row per screen of it.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "app/core/ScreenStack.h"
#include "app/editor/ScreenTable.h"
#include "engine/ui/Canvas.h"
#include "support/AppHarness.h"

namespace {

std::multiset<std::string> TableNames() {
  std::multiset<std::string> names;
  for (const app::ScenePart& part : app::EditorParts())
    for (const app::ScreenRow& row : part.screens) names.emplace(row.name);
  return names;
}

// The screens of the README's table of UI-map names: the names in backticks in the first
// column of its rows, after the editor's own row.
std::multiset<std::string> ReadmeNames() {
  std::ifstream in(std::string(VX_TEST_SRC_DIR) + "/README.md");
  std::multiset<std::string> names;
  bool inSection = false;
  const std::regex name("`([A-Za-z0-9]+)`");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("#", 0) == 0) {
      if (inSection) break;
      inSection = line.find("Names in the UI map") != std::string::npos;
      continue;
    }
    if (!inSection || line.rfind("| `", 0) != 0) continue;
    const std::string first = line.substr(2, line.find('|', 2) - 2);
    for (std::sregex_iterator it(first.begin(), first.end(), name), end; it != end; ++it)
      names.insert((*it)[1].str());
  }
  return names;
}

TEST(ScreenTable, TheReadmeListsEveryScreenOfTheTableOnce) {
  const std::multiset<std::string> table = TableNames(), readme = ReadmeNames();
  ASSERT_FALSE(readme.empty()) << "no screens under \"Names in the UI map\" in README.md";
  for (const std::string& n : table) {
    EXPECT_EQ(table.count(n), 1u) << n << " is in the screen table twice";
    EXPECT_EQ(readme.count(n), 1u) << n << " should have one row in README.md's UI-map names";
  }
  for (const std::string& n : readme)
    EXPECT_EQ(table.count(n), 1u) << "README.md lists " << n << ", which the screen table lacks";
}

TEST(ScreenTable, TheBuildMakesEveryScreenWithItsOrderAndName) {
  testing_app::AppHarness h;
  h.Frames(1);
  app::ScreenStack& stack = h.sceneRoot().screens();
  std::set<const engine::GameObject*> seen;
  for (const app::ScenePart& part : app::EditorParts())
    for (const app::ScreenRow& row : part.screens) {
      engine::GameObject* screen = row.object(h.world, *h.sceneRoot().view);
      ASSERT_NE(screen, nullptr) << part.name << " made no " << row.name;
      EXPECT_TRUE(seen.insert(screen).second) << row.name << " is another row's screen";
      const auto* canvas = screen->GetComponent<engine::ui::Canvas>();
      ASSERT_NE(canvas, nullptr) << row.name << " has no canvas of its own";
      EXPECT_EQ(canvas->sortOrder, row.canvasOrder) << row.name;
      EXPECT_EQ(stack.NameOf(*screen), row.name);
      // Opened as a user opens it, it is the stack's top, and the UI map's name for it is the
      // table's.
      stack.Open(*screen);
      EXPECT_EQ(stack.Top(), screen) << row.name;
      stack.Close(*screen);
    }
}

}  // namespace
