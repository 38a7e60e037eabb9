// The promotion and advert services' addresses from the command line and the environment, as
// the skin service's: http and https addresses are taken, anything else stops the app before
// it starts with the usage exit code and a line naming where the bad address came from; the
// option wins over the variable, and an empty variable is no setting.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CommandLine.h"

extern char** environ;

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

struct Service {
  const char* option;
  const char* variable;
  std::string app::CommandLineOptions::*field;
};
const Service kServices[] = {
    {"--promo-service", app::kPromoServiceVariable, &app::CommandLineOptions::promoService},
    {"--ad-service", app::kAdServiceVariable, &app::CommandLineOptions::adService},
};

TEST(ServiceOptions, TakeHttpAndHttpsAndRefuseEverythingElse) {
  const char* const good[] = {"https://promo.vexelbrush.app", "http://127.0.0.1:8080/",
                              "HTTP://[::1]:9000/ads/"};
  const char* const bad[] = {"ftp://x/", "file:///srv/", "javascript:alert(1)", "",
                             "http://",  "x.org/",       "http://a b/"};
  for (const Service& s : kServices) {
    SCOPED_TRACE(s.option);
    EXPECT_TRUE((Parse({}).options.*s.field).empty()) << "unset: the variable, else the setting";
    for (const char* url : good) {
      const app::CommandLine cl = Parse({s.option, url});
      ASSERT_FALSE(cl.exitCode.has_value()) << url << cl.err;
      EXPECT_EQ(cl.options.*s.field, url);
    }
    for (const char* url : bad) {
      const app::CommandLine cl = Parse({s.option, url});
      EXPECT_EQ(cl.exitCode, app::kUsageExitCode) << url;
      EXPECT_EQ(cl.err, Refused(s.option, url) + "\n");
      EXPECT_EQ(app::ServiceAddressProblem(s.variable, url), Refused(s.variable, url));
    }
    EXPECT_NE(Parse({"--help"}).out.find(std::string(s.option) + " URL"), std::string::npos);
  }
  // Both wrong: both said.
  const app::CommandLine both = Parse({"--promo-service", "a", "--ad-service", "b"});
  EXPECT_EQ(both.err, Refused("--promo-service", "a") + "\n" + Refused("--ad-service", "b") + "\n");
}

struct AppRun {
  int exitCode = -1;
  std::string err;
};

// The real binary, headless for a frame, with `extraEnv` added to its environment (and the
// service variables of ours taken out of it).
AppRun RunApp(const fs::path& dir, std::vector<std::string> args,
              const std::vector<std::string>& extraEnv) {
  args.insert(args.begin(), {VX_APP_BINARY, "--headless", "--frames", "1"});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool ours = false;
    for (const char* v :
         {app::kSkinServiceVariable, app::kPromoServiceVariable, app::kAdServiceVariable})
      ours = ours || entry.rfind(std::string(v) + "=", 0) == 0;
    if (!ours) env.push_back(entry);
  }
  for (const char* xdg : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
    env.push_back(std::string(xdg) + "=" + (dir / "home").string());
  env.push_back("SDL_AUDIODRIVER=dummy");
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  const std::string errPath = (dir / "stderr.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  AppRun r;
  const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return r;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return r;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  std::ifstream in(errPath);
  std::ostringstream text;
  text << in.rdbuf();
  r.err = text.str();
  return r;
}

TEST(ServiceOptions, TheBinaryTakesTheVariablesAndTheOptionsWin) {
  const fs::path dir =
      fs::temp_directory_path() / ("vx_service_options_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const Service& s : kServices) {
    SCOPED_TRACE(s.option);
    const std::string badVariable = std::string(s.variable) + "=gopher://x/";
    AppRun r = RunApp(dir, {}, {badVariable});
    EXPECT_EQ(r.exitCode, app::kUsageExitCode);
    EXPECT_EQ(r.err, Refused(s.variable, "gopher://x/") + "\n");
    EXPECT_FALSE(fs::exists(dir / "home")) << "refused before any folder was made";

    r = RunApp(dir, {s.option, "http://127.0.0.1:9/"}, {badVariable});
    EXPECT_EQ(r.exitCode, 0) << "the option wins: " << r.err;
    r = RunApp(dir, {}, {std::string(s.variable) + "=http://127.0.0.1:9/"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    r = RunApp(dir, {}, {std::string(s.variable) + "="});
    EXPECT_EQ(r.exitCode, 0) << "an empty variable is no setting: " << r.err;
    r = RunApp(dir, {s.option, "ftp://x/"}, {});
    EXPECT_EQ(r.exitCode, app::kUsageExitCode);
    EXPECT_EQ(r.err, Refused(s.option, "ftp://x/") + "\n");
    fs::remove_all(dir / "home");
  }
  fs::remove_all(dir);
}

}  // namespace
