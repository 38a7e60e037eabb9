// The promotion and advert services' addresses from the command line and the environment, as
// the skin service's: http and https addresses are taken, anything else stops the app before
// it starts with the usage exit code and a line naming where the bad address came from; the
// option wins over the variable, and an empty variable is no setting.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "support/ChildApp.h"

namespace {

namespace fs = std::filesystem;

// Checks how the two service addresses are accepted or refused, at two levels. The first test
// calls the parser and app::ServiceAddressProblem in process; the second runs the real binary
// through RunApp and reads its exit code and error output. Both loop over kServices, so each
// service gets the same checks, and Refused builds the expected message for an option or a
// variable alike. The binary's runs for one service share a home folder, so their order matters.
app::CommandLine Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "vexelbrush");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  return app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Has no newline at the end: ServiceAddressProblem returns the bare message, while the parser's
// err has one newline after each.
std::string Refused(const std::string& source, const std::string& shown) {
  return source + ": expected an http:// or https:// address, got '" + shown + "'";
}

// Ties an option and its variable to the member that receives the address, so the loops can read
// it with .*field.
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
  // Covers an address without a closing slash, an upper-case scheme and a bracketed IPv6 host;
  // each must be stored exactly as typed.
  const char* const good[] = {"https://promo.vexelbrush.app", "http://127.0.0.1:8080/",
                              "HTTP://[::1]:9000/ads/"};
  // Some have a right scheme but a bad rest: no host, a space, a port above 65535 or a backslash.
  // The empty string is refused here as an option's value, though an empty variable counts as
  // unset.
  const char* const bad[] = {"ftp://x/",
                             "file:///srv/",
                             "javascript:alert(1)",
                             "",
                             "http://",
                             "x.org/",
                             "http://a b/",
                             "http://:80/",
                             "http://127.0.0.1:183910/",
                             "https://a.test\\@b.test/"};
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
      // The same check under the variable's name: only the source at the front of the message
      // changes.
      EXPECT_EQ(app::ServiceAddressProblem(s.variable, url), Refused(s.variable, url));
    }
    EXPECT_NE(Parse({"--help"}).out.find(std::string(s.option) + " URL"), std::string::npos);
  }
  // Both wrong: both said.
  const app::CommandLine both = Parse({"--promo-service", "a", "--ad-service", "b"});
  // The first bad address doesn't end the checking; the messages come one per line, the promotion
  // service's first.
  EXPECT_EQ(both.err, Refused("--promo-service", "a") + "\n" + Refused("--ad-service", "b") + "\n");
}

// The real binary, headless for a frame, with `extraEnv` added to its environment.
process::Finished RunApp(const fs::path& dir, std::vector<std::string> args,
                         const std::vector<std::string>& extraEnv) {
  // One headless frame lets an accepted run end by itself with exit code 0.
  args.insert(args.begin(), {"--headless", "--frames", "1"});
  return process::RunToEnd(dir / "home", std::move(args), extraEnv);
}

TEST(ServiceOptions, TheBinaryTakesTheVariablesAndTheOptionsWin) {
  // The process id keeps test processes running at the same time out of each other's folders.
  const fs::path dir =
      fs::temp_directory_path() / ("vx_service_options_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const Service& s : kServices) {
    SCOPED_TRACE(s.option);
    const std::string badVariable = std::string(s.variable) + "=gopher://x/";
    process::Finished r = RunApp(dir, {}, {badVariable});
    EXPECT_EQ(r.exitCode, app::kUsageExitCode);
    EXPECT_EQ(r.err, Refused(s.variable, "gopher://x/") + "\n");
    // Holds only while no accepted run has used this home folder, so the refused run comes first.
    EXPECT_TRUE(process::NoAppFolders(dir / "home")) << "refused before any folder was made";

    // The bad variable is still set; it alone would give the usage exit code, so 0 shows that it
    // was passed over.
    r = RunApp(dir, {s.option, "http://127.0.0.1:9/"}, {badVariable});
    EXPECT_EQ(r.exitCode, 0) << "the option wins: " << r.err;
    r = RunApp(dir, {}, {std::string(s.variable) + "=http://127.0.0.1:9/"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    r = RunApp(dir, {}, {std::string(s.variable) + "="});
    EXPECT_EQ(r.exitCode, 0) << "an empty variable is no setting: " << r.err;
    r = RunApp(dir, {s.option, "ftp://x/"}, {});
    EXPECT_EQ(r.exitCode, app::kUsageExitCode);
    EXPECT_EQ(r.err, Refused(s.option, "ftp://x/") + "\n");
    // The accepted runs may have left folders here, which would fail the next service's
    // NoAppFolders check.
    fs::remove_all(dir / "home");
  }
  fs::remove_all(dir);
}

}  // namespace
