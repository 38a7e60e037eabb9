// The skin service's address from the command line and the environment: http and https
// addresses are taken, anything else stops the app before it starts with the usage exit code
// and a line naming where the bad address came from; the option wins over the variable.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "support/ChildApp.h"

namespace {

namespace fs = std::filesystem;

app::CommandLine Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "vexelbrush");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  return app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

std::string Refused(const std::string& source, const std::string& shown) {
  return source + ": expected an http:// or https:// address, got '" + shown + "'";
}

const char* const kGood[] = {
    "https://minotar.net/skin/",      "http://127.0.0.1:8080/skin/",  "HTTPS://Example.org/skin/",
    "http://[::1]:9000/mirror/skin/", "http://127.0.0.1:65535/skin/",
};
const char* const kBad[] = {
    "ftp://example.org/skin/",
    "file:///srv/skin/",
    "example.org/skin/",
    "http://",
    "https:///skin/",
    "http:/x/skin/",
    "javascript:alert(1)",
    "",
    "http://a b/skin/",
    "http://x/sk\tin/",
    // A host and a port up to 65535, and no backslash to make a browser read another host.
    "http://:80/skin/",
    "http://127.0.0.1:183910/skin/",
    "http://127.0.0.1:65536/skin/",
    "http://127.0.0.1:0/skin/",
    "http://127.0.0.1:/skin/",
    "https://evil.test\\@example.com/skin/",
};

TEST(SkinServiceOption, TakesHttpAndHttpsAndRefusesEverythingElse) {
  EXPECT_TRUE(Parse({}).options.skinService.empty()) << "unset: the variable, else the default";
  for (const char* url : kGood) {
    SCOPED_TRACE(url);
    const app::CommandLine cl = Parse({"--skin-service", url});
    ASSERT_FALSE(cl.exitCode.has_value()) << cl.err;
    EXPECT_EQ(cl.options.skinService, url);
    EXPECT_EQ(app::SkinServiceProblem(app::kSkinServiceVariable, url), std::nullopt);
  }
  for (const char* url : kBad) {
    SCOPED_TRACE(url);
    const app::CommandLine cl = Parse({"--skin-service", url});
    EXPECT_EQ(cl.exitCode, app::kUsageExitCode);
    std::string shown = url;
    for (char& c : shown)
      if (c == '\t') c = '?';  // a control character is not echoed to the terminal
    EXPECT_EQ(cl.err, Refused("--skin-service", shown) + "\n");
    EXPECT_EQ(app::SkinServiceProblem(app::kSkinServiceVariable, url),
              Refused("VEXELBRUSH_SKIN_SERVICE", shown));
  }
  EXPECT_NE(Parse({"--help"}).out.find("--skin-service URL"), std::string::npos);
}

// The real binary, headless for a frame, with `extraEnv` added to its environment.
process::Finished RunApp(const fs::path& dir, std::vector<std::string> args,
                         const std::vector<std::string>& extraEnv) {
  args.insert(args.begin(), {"--headless", "--frames", "1"});
  return process::RunToEnd(dir / "home", std::move(args), extraEnv);
}

TEST(SkinServiceOption, TheBinaryTakesTheVariableAndTheOptionWins) {
  const fs::path dir = fs::temp_directory_path() / ("vx_skin_service_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string badVariable = std::string(app::kSkinServiceVariable) + "=gopher://x/skin/";

  process::Finished r = RunApp(dir, {}, {badVariable});
  EXPECT_EQ(r.exitCode, app::kUsageExitCode);
  EXPECT_EQ(r.err, Refused("VEXELBRUSH_SKIN_SERVICE", "gopher://x/skin/") + "\n");
  EXPECT_TRUE(process::NoAppFolders(dir / "home")) << "refused before any folder was made";

  r = RunApp(dir, {"--skin-service", "http://127.0.0.1:9/skin/"}, {badVariable});
  EXPECT_EQ(r.exitCode, 0) << "the option wins: " << r.err;
  r = RunApp(dir, {}, {std::string(app::kSkinServiceVariable) + "=http://127.0.0.1:9/skin/"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  r = RunApp(dir, {}, {std::string(app::kSkinServiceVariable) + "="});
  EXPECT_EQ(r.exitCode, 0) << "an empty variable is no setting: " << r.err;
  r = RunApp(dir, {"--skin-service", "ftp://x/"}, {});
  EXPECT_EQ(r.exitCode, app::kUsageExitCode);
  EXPECT_EQ(r.err, Refused("--skin-service", "ftp://x/") + "\n");
  fs::remove_all(dir);
}

}  // namespace
