// The folders of src/app include each other in one direction only, the order the README draws
// under "The layers of src/app": a file may include its own folder and the folders drawn below
// its own, never one beside it or above it. The drawing is the one place the order is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = VX_TEST_SRC_DIR;

// The drawing's folders, each with its level: 0 at the bottom. Lines of the fenced block after
// the heading, top first; a line is the folders of one level, "|" lines are the arrows.
std::map<std::string, int> ReadLayers(std::string& error) {
  std::ifstream in(kRoot / "README.md");
  std::string line;
  bool heading = false, block = false;
  std::vector<std::vector<std::string>> rows;
  while (std::getline(in, line)) {
    if (!heading) {
      heading = line.rfind("#", 0) == 0 && line.find("The layers of src/app") != std::string::npos;
      continue;
    }
    if (line.rfind("```", 0) == 0) {
      if (block) break;
      block = true;
      continue;
    }
    if (!block) continue;
    std::istringstream words(line);
    std::vector<std::string> row;
    for (std::string w; words >> w;)
      if (std::regex_match(w, std::regex("[a-z]+"))) row.push_back(w);
    if (!row.empty()) rows.push_back(row);
  }
  std::map<std::string, int> level;
  if (rows.empty()) error = "README.md has no drawing under a heading \"The layers of src/app\"";
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (const std::string& folder : rows[r]) {
      if (level.count(folder)) error = "the drawing names " + folder + " twice";
      level[folder] = static_cast<int>(rows.size() - 1 - r);
    }
  return level;
}

// Every `#include "PREFIX<folder>/..."` (or <...>) of the sources below `dir`, as (file, folder).
std::vector<std::pair<fs::path, std::string>> Includes(const fs::path& dir,
                                                       const std::string& prefix) {
  std::vector<std::pair<fs::path, std::string>> found;
  const std::regex include("^\\s*#\\s*include\\s*[\"<]" + prefix + "([a-z_]+)/");
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::smatch m;
    for (std::string line; std::getline(in, line);)
      if (std::regex_search(line, m, include)) found.emplace_back(entry.path(), m[1].str());
  }
  return found;
}

TEST(IncludeOrder, EveryIncludeOfTheAppRunsDownTheReadmesLayers) {
  std::string error;
  const std::map<std::string, int> level = ReadLayers(error);
  ASSERT_TRUE(error.empty()) << error;
  const fs::path app = kRoot / "src" / "app";
  for (const auto& entry : fs::directory_iterator(app)) {
    if (!entry.is_directory()) continue;
    EXPECT_TRUE(level.count(entry.path().filename().string()))
        << "src/app/" << entry.path().filename().string()
        << " is not in the README's drawing of the layers";
  }
  for (const auto& [folder, _] : level)
    EXPECT_TRUE(fs::is_directory(app / folder))
        << "the drawing names src/app/" << folder << ", which does not exist";
  for (const auto& [file, to] : Includes(app, "app/")) {
    const std::string from = fs::relative(file, app).begin()->string();
    if (from == to || !level.count(from) || !level.count(to)) continue;
    EXPECT_LT(level.at(to), level.at(from))
        << fs::relative(file, kRoot).string() << " includes app/" << to << "/: " << from
        << " may include only what the README draws below it";
  }
}

TEST(IncludeOrder, TheEngineAndThePlatformNeverIncludeTheApp) {
  for (const char* lower : {"engine", "platform"})
    for (const auto& [file, to] : Includes(kRoot / "src" / lower, "app/"))
      ADD_FAILURE() << fs::relative(file, kRoot).string() << " includes app/" << to << "/";
}

}  // namespace
