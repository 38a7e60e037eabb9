/*
 * Tests the settings stores at two levels. The contract tests run one set of expectations against
 * both MemorySettings and FileSettings through the Settings interface, and the rest look at the
 * settings.json behind FileSettings: reloading, damaged or foreign content, and failed saves.
 * FileSettings reads its file on construction and writes it on a change, so a typical test puts a
 * file in place, opens a Capture, constructs the store, changes a value, and then inspects the
 * folder or a second instance. The Capture has to come before the store, or the messages from
 * loading would be missed.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "FileSizeLimit.h"
#include "engine/Log.h"
#include "platform/MemorySettings.h"
#include "platform/desktop/FileSettings.h"

namespace platform {
namespace {
namespace fs = std::filesystem;
using engine::log::Capture;
using engine::log::Level;

class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/vx-settings-XXXXXX";
    if (mkdtemp(pattern)) path_ = pattern;
  }
  ~TempFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Reads in binary so that contents compare byte for byte. A file that cannot be opened yields an
// empty string.
std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// --- What every Settings implementation promises -------------------------------------------

struct Maker {
  // Becomes part of the generated test's name, so it may hold only letters, digits and
  // underscores.
  const char* name;
  std::function<std::unique_ptr<Settings>(const fs::path& folder)> make;
};

class SettingsContractTest : public ::testing::TestWithParam<Maker> {
 protected:
  // Declared before settings because the initializer below uses it, and so that the folder is
  // removed only after the store is destroyed.
  TempFolder folder;
  std::unique_ptr<Settings> settings = GetParam().make(folder.path() / "cfg");
};

// A key holds one value of one kind. Storing the other kind replaces it, and asking for the wrong
// kind gives nullopt, not a conversion.
TEST_P(SettingsContractTest, StringsAndIntsAreSeparateKindsUnderOneKey) {
  EXPECT_FALSE(settings->Has("k"));
  EXPECT_EQ(settings->GetString("k"), std::nullopt);
  EXPECT_EQ(settings->GetInt("k"), std::nullopt);

  settings->SetString("k", "text");
  EXPECT_TRUE(settings->Has("k"));
  EXPECT_EQ(settings->GetString("k"), "text");
  EXPECT_EQ(settings->GetInt("k"), std::nullopt);

  settings->SetInt("k", -7);
  EXPECT_EQ(settings->GetInt("k"), -7);
  EXPECT_EQ(settings->GetString("k"), std::nullopt);

  // An empty string is a stored value, not the same as a missing key.
  settings->SetString("other", "");
  settings->Remove("k");
  // Removing a key that was never set must be harmless.
  settings->Remove("never set");
  EXPECT_FALSE(settings->Has("k"));
  EXPECT_EQ(settings->GetString("other"), "");
}

INSTANTIATE_TEST_SUITE_P(All, SettingsContractTest,
                         ::testing::Values(Maker{"Memory",
                                                 [](const fs::path&) {
                                                   return std::make_unique<MemorySettings>();
                                                 }},
                                           Maker{"File",
                                                 [](const fs::path& folder) {
                                                   return std::make_unique<FileSettings>(folder);
                                                 }}),
                         [](const auto& test) { return std::string(test.param.name); });

// --- The file behind FileSettings ----------------------------------------------------------

class FileSettingsTest : public ::testing::Test {
 protected:
  void WriteSettingsFile(const std::string& text) {
    fs::create_directories(cfg);
    std::ofstream(cfg / "settings.json", std::ios::binary) << text;
  }

  // What was kept aside as settings.json.bad-<UTC time>: the one file's content, or what went
  // wrong. Clears the way for the next case.
  std::string KeptAside() {
    std::vector<fs::path> kept;
    for (const auto& e : fs::directory_iterator(cfg)) {
      const std::string name = e.path().filename().string();
      // Matches without the trailing hyphen, so that a file kept under a slightly wrong name is
      // found and reported below instead of being counted as absent.
      if (name.rfind("settings.json.bad", 0) == 0) kept.push_back(e.path());
    }
    // Problems are returned as text, so the caller's comparison with the expected content fails
    // and shows the cause.
    if (kept.size() != 1) return std::to_string(kept.size()) + " files kept aside";
    const std::string name = kept.front().filename().string();
    // The stamp has the shape YYYYMMDDTHHMMSSZ: eight date digits, T at index 8, six time digits
    // and Z, 16 characters in all.
    const std::string stamp = name.substr(std::string("settings.json.bad-").size());
    if (name.rfind("settings.json.bad-", 0) != 0 || stamp.size() != 16 || stamp[8] != 'T' ||
        stamp.back() != 'Z')
      return "kept under the wrong name " + name;
    std::string text = Slurp(kept.front());
    fs::remove(kept.front());
    return text;
  }

  TempFolder folder;
  // Only a path at this point; the folder is created by WriteSettingsFile or by the first save.
  fs::path cfg = folder.path() / "cfg";
};

TEST_F(FileSettingsTest, SecondInstanceReadsWhatTheFirstStored) {
  {
    Capture log;
    FileSettings first(cfg);  // the folder does not exist yet: first run, nothing to report
    first.SetString("skinServer", "https://example.test/skins?user=a&b=\"c\"");
    first.SetString("name", "Zoë ✓");
    // The two ends of the 64-bit range would not both survive a detour through a floating-point
    // number.
    first.SetInt("min", INT64_MIN);
    first.SetInt("max", INT64_MAX);
    first.SetInt("gone", 1);
    first.Remove("gone");
    // The key changes kind before the reload, so the file must not keep the old string beside the
    // new number.
    first.SetString("kind", "string first");
    first.SetInt("kind", 2);
    // The empty text matches any message, so this says that no error at all was logged.
    EXPECT_FALSE(log.Contains(Level::Error, ""));
  }
  // The first store is already destroyed, so these values can only have come from the file.
  FileSettings second(cfg);
  EXPECT_EQ(second.GetString("skinServer"), "https://example.test/skins?user=a&b=\"c\"");
  EXPECT_EQ(second.GetString("name"), "Zoë ✓");
  EXPECT_EQ(second.GetInt("min"), INT64_MIN);
  EXPECT_EQ(second.GetInt("max"), INT64_MAX);
  EXPECT_FALSE(second.Has("gone"));
  EXPECT_EQ(second.GetInt("kind"), 2);
  EXPECT_EQ(second.GetString("kind"), std::nullopt);
}

TEST_F(FileSettingsTest, InvalidUtf8IsStoredWithoutThrowing) {
  {
    FileSettings first(cfg);
    // JSON text must be valid UTF-8, and the JSON library throws by default when asked to write
    // anything else. A stray byte in a key or value must not stop the save.
    first.SetString("bad\xff key", "value \xc3");
    first.SetInt("after", 1);
  }
  FileSettings second(cfg);
  EXPECT_EQ(second.GetInt("after"), 1);
  // The bad byte comes back as U+FFFD, the bytes ef bf bd, so after a reload the entry is found
  // under the altered key.
  EXPECT_TRUE(second.Has("bad\xef\xbf\xbd key"));
}

TEST_F(FileSettingsTest, UnreadableFileStartsEmptyAndIsKeptAsideOnFirstSave) {
  // 400,000 arrays inside one another, deep enough to exhaust the stack of code that recurses once
  // per level.
  const std::string deep = std::string(400000, '[') + std::string(400000, ']');
  // Each content is unusable as a whole, either because it does not parse, is too large, is not an
  // object, or has neither a "strings" nor an "ints" section. The size case holds 2 << 20, that is
  // 2,097,152, characters in one value.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"not JSON", "{\"strings\": {\"a\": "},
      {"empty", ""},
      {"an array", "[1, 2, 3]"},
      {"a string", "\"hello\""},
      {"null", "null"},
      {"binary", std::string("\0\xff\xfe{", 4)},
      {"deeply nested", deep},
      {"over the size cap", "{\"strings\": {\"a\": \"" + std::string(2 << 20, 'x') + "\"}}"},
      // Valid JSON, but some other program's: none of our sections.
      {"a flat object of other keys", R"({"a": "x", "volume": 3, "theme": {"dark": true}})"},
      {"an object of one other key", R"({"KEY_BOOL_RATED": 1})"},
  };
  for (const auto& [name, content] : cases) {
    SCOPED_TRACE(name);
    // Clears files kept aside by an earlier case, since KeptAside insists on finding exactly one.
    fs::remove_all(cfg);
    WriteSettingsFile(content);
    Capture log;
    FileSettings settings(cfg);
    EXPECT_TRUE(
        log.Contains(Level::Error, "Settings: cannot read " + (cfg / "settings.json").string()));
    EXPECT_TRUE(log.Contains(Level::Error, "; starting empty"));
    EXPECT_FALSE(settings.Has("a"));

    // Two saves on purpose: the first moves the unusable file aside, and the second must neither
    // move the new good file nor log again.
    settings.SetInt("n", 5);
    settings.SetInt("n", 6);
    EXPECT_EQ(KeptAside(), content);
    std::size_t kept = 0;
    for (const auto& line : log.lines())
      kept += line.text.find("Settings: kept the file it could not use as") != std::string::npos;
    EXPECT_EQ(kept, 1u) << "logged once";
    EXPECT_EQ(FileSettings(cfg).GetInt("n"), 6);
  }
}

TEST_F(FileSettingsTest, EntriesOfTheWrongKindAreSkippedAndTheRestKept) {
  // The limits are exact: 9223372036854775807 is the largest signed 64-bit value and loads, while
  // 18446744073709551615 fits only unsigned and is skipped. 1.5 is skipped, not rounded.
  const std::string content = R"({
    "strings": {"a": "x", "b": 5, "c": null, "d": ["y"]},
    "ints": {"n": 3, "big": 9223372036854775807, "f": 1.5, "s": "t",
             "over": 18446744073709551615, "neg": -9223372036854775808},
    "unknown": true
  })";
  WriteSettingsFile(content);
  Capture log;
  FileSettings settings(cfg);
  EXPECT_EQ(settings.GetString("a"), "x");
  EXPECT_EQ(settings.GetInt("n"), 3);
  EXPECT_EQ(settings.GetInt("big"), INT64_MAX);
  EXPECT_EQ(settings.GetInt("neg"), INT64_MIN);
  for (const char* skipped : {"b", "c", "d", "f", "s", "over"}) {
    EXPECT_FALSE(settings.Has(skipped)) << skipped;
    EXPECT_TRUE(log.Contains(Level::Error, "ignoring \"" + std::string(skipped) + "\"")) << skipped;
  }
  // Saving drops the skipped entries, so the original is kept beside the new file.
  settings.SetString("a", "y");
  EXPECT_EQ(KeptAside(), content);
  FileSettings reloaded(cfg);
  EXPECT_EQ(reloaded.GetString("a"), "y");
  EXPECT_EQ(reloaded.GetInt("big"), INT64_MAX);
}

TEST_F(FileSettingsTest, AFileOfOursWithMembersWeDoNotKnowWorksAndKeepsThem) {
  // A file counts as ours if it has at least one of the two sections or is an empty object. Other
  // top-level members must then survive a save untouched.
  struct Case {
    const char* what;
    std::string content;
    std::optional<std::int64_t> n;
  } const cases[] = {
      {"a later version's member", R"({"version": 3, "strings": {"a": "x"}, "ints": {"n": 1}})", 1},
      {"one section only", R"({"ints": {"n": 2}, "window": [960, 720]})", 2},
      {"an empty object", "{}", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(cfg);
    WriteSettingsFile(c.content);
    Capture log;
    FileSettings settings(cfg);
    EXPECT_EQ(settings.GetInt("n"), c.n);
    settings.SetInt("m", 7);
    EXPECT_FALSE(log.Contains(Level::Error, ""));
    // Counts the folder's entries: one means settings.json alone, with no kept copy and no
    // leftover temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(cfg), fs::directory_iterator()), 1)
        << "nothing kept aside";
    const nlohmann::json saved = nlohmann::json::parse(Slurp(cfg / "settings.json"));
    const nlohmann::json before = nlohmann::json::parse(c.content);
    for (const auto& [key, value] : before.items()) {
      // The two sections are left out of the comparison because the save above has just added "m"
      // to the ints.
      if (key != "strings" && key != "ints") {
        EXPECT_EQ(saved[key], value) << key;
      }
    }
    EXPECT_EQ(FileSettings(cfg).GetInt("m"), 7);
  }
}

TEST_F(FileSettingsTest, KeysFromTheFileReachTheLogEscaped) {
  // A key that would recolour the terminal and forge a log line of its own.
  WriteSettingsFile(R"({"strings": {"\u001b[31mred\nfake [error]": 1}, "ints": {"ok": 2}})");
  Capture log;
  FileSettings settings(cfg);
  EXPECT_EQ(settings.GetInt("ok"), 2);
  EXPECT_TRUE(log.Contains(Level::Error, "ignoring \"\\x1b[31mred\\x0afake [error]\""));
  // Checks every captured line, so a raw control character in some other message would be caught
  // too.
  for (const auto& line : log.lines())
    EXPECT_EQ(line.text.find_first_of("\x1b\n"), std::string::npos) << line.text;
}

TEST_F(FileSettingsTest, SectionsOfTheWrongTypeAreIgnored) {
  // One section of the wrong type is dropped whole, while the valid one beside it still loads.
  WriteSettingsFile(R"({"strings": ["a"], "ints": {"n": 1}})");
  Capture log;
  FileSettings settings(cfg);
  EXPECT_EQ(settings.GetInt("n"), 1);
  EXPECT_TRUE(log.Contains(Level::Error, "\"strings\" is not an object"));
}

TEST_F(FileSettingsTest, FailedSaveKeepsTheOldFileAndTheValueForThisRun) {
  FileSettings settings(cfg);
  settings.SetString("theme", "dark");
  const std::string before = Slurp(cfg / "settings.json");
  {
    // Leaves room for 100 bytes more than the present file, so a save with the 10,000-character
    // value cannot fit. The block confines the limit to that one save.
    FileSizeLimit limit(before.size() + 100);
    Capture log;
    settings.SetString("notes", std::string(10000, 'n'));
    EXPECT_TRUE(log.Contains(Level::Error, "Settings: cannot save"));
    EXPECT_TRUE(log.Contains(Level::Error, "File too large"));
  }
  // The value stays in memory although it never reached the disk.
  EXPECT_EQ(settings.GetString("notes")->size(), 10000u);
  EXPECT_EQ(Slurp(cfg / "settings.json"), before);
  // The failed attempt must not leave a partial file beside the old one.
  EXPECT_EQ(std::distance(fs::directory_iterator(cfg), fs::directory_iterator()), 1);
}

TEST_F(FileSettingsTest, ConfigFolderThatCannotExistIsReportedOnSave) {
  // A plain file where a parent folder is needed, so the config folder can never be created.
  std::ofstream(folder.path() / "plain") << "x";
  Capture log;
  FileSettings settings(folder.path() / "plain/cfg");
  EXPECT_TRUE(log.lines().empty());  // nothing stored is not an error
  settings.SetInt("n", 1);
  EXPECT_TRUE(log.Contains(Level::Error, "Settings: cannot save"));
  EXPECT_EQ(settings.GetInt("n"), 1);
}

}  // namespace
}  // namespace platform
