#pragma once
// The desktop app's command line: main hands its argv over and gets back either checked
// options or the exit code and the text to print. Every value is checked here, before any
// window, folder or scene exists, so a bad value costs nothing and says in plain words what is
// allowed. Kept apart from main so that the tests can run every case without a process.
#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/Paths.h"

namespace app {

// Frames `--bench-frames` draws before it starts timing: the first frames make what the
// editor's interface needs once (its textures, the driver's programs for its draw states) and
// are not the frame being measured. The floor program leaves out as many.
inline constexpr std::int64_t kBenchWarmupFrames = 30;

// What the options ask for, after checking. The raw texts are kept beside the parsed values
// for main's messages.
struct CommandLineOptions {
  std::string window = "960x720";
  glm::ivec2 windowSize{960, 720};
  std::int64_t frames = -1;  // -1: run until the user quits
  std::string screenshot;
  std::string uiMap;
  std::int64_t benchFrames = 0;  // 0: no benchmark
  bool headless = false;
  bool textureView = false;  // the 2D view shown from the start
  std::string view;  // empty: the scene's own start view
  float viewYaw = 0.0f;
  float viewPitch = 0.0f;
  std::string assets;
  std::string skinService;  // empty: VEXELBRUSH_SKIN_SERVICE, else the built-in address
  // Empty: their variables, else the settings, else the built-in addresses.
  std::string promoService;
  std::string adService;
  // Run once the autoload is done, in this order; empty: not asked for.
  std::string skinFile;    // an image file to load as the skin
  std::string importGame;  // a path below the storage root that holds the game's folder
  std::string exportGame;
  // The OpenGL API the window asks for; unset: VEXELBRUSH_GL, else desktop OpenGL.
  std::string gl;
  std::optional<bool> glEs;
  // From the environment (the back end's display check; SdlGlOptions says what they mean).
  bool displayNamed = true;
  bool videoDriverNamed = false;
  std::string inputScript;  // a test aid: timed input events for the window, see InputScript.h
  // A picture of the character instead of the editor: one skin to one picture, or every skin
  // of a folder to a folder; empty: not asked for. The picture is renderSize pixels square,
  // seen from --view (the editor's start view without it).
  std::string renderSkin, renderOut;
  std::string renderDir, renderOutDir;
  int renderSize = 1024;
  std::string model;  // "classic" or "slim"; empty: the skin's own shape
  bool noClothing = false;
  bool Rendering() const { return !renderSkin.empty() || !renderDir.empty(); }
};

// Limits of the options, in the units the messages name.
inline constexpr int kMinWindowSide = 64;
inline constexpr int kMaxWindowSide = 16384;
// A full turn either way: any start direction can be given, and the number stays small
// enough for a float to hold it to a small fraction of a degree.
inline constexpr int kMaxViewYaw = 360;
inline constexpr int kMaxViewPitch = 90;
inline constexpr int kMinRenderSize = 16;
inline constexpr int kMaxRenderSize = 4096;
inline constexpr int kDefaultRenderSize = 1024;

// The exit code of every command-line error (wrong value, unknown option, missing value).
inline constexpr int kUsageExitCode = 2;

struct CommandLine {
  CommandLineOptions options;
  // Set when main should stop at once: 0 after --help, kUsageExitCode after an error.
  std::optional<int> exitCode;
  std::string out;  // for stdout: the help text
  std::string err;  // for stderr: what was wrong, one line per problem
};

// The process's own environment: the one place the app reads it. main hands it on to the
// services that look variables up (the folders, the programs the desktop opens).
platform::EnvLookup ProcessEnvironment();

// The options, then the environment's word where an option is not given: the skin, promotion
// and advert services (their variables below), the OpenGL API (kGlVariable), the display. A bad
// value in a variable is an error as a bad option is (checked once the options are good).
CommandLine ParseCommandLine(int argc, const char* const* argv,
                             const platform::EnvLookup& env = ProcessEnvironment());

// One row of the command line's table as the help shows it: the manual page is written from
// these, so it lists exactly the options ParseCommandLine takes.
struct OptionDoc {
  std::string name;   // "--window", or "-h, --help"; a positional's own name ("FILE")
  std::string value;  // what follows the option ("WIDTHxHEIGHT"); empty for a flag
  std::string description;
  bool positional = false;
};
std::vector<OptionDoc> DescribeOptions();

// The environment variable that sets the skin service when --skin-service does not.
inline constexpr const char* kSkinServiceVariable = "VEXELBRUSH_SKIN_SERVICE";
// What is wrong with a skin service address, as one line naming `source` (the option or the
// variable), or nothing for an http or https address with a host.
std::optional<std::string> SkinServiceProblem(const std::string& source, const std::string& url);

// The environment variables that set the promotion and the advert service when
// --promo-service and --ad-service do not.
inline constexpr const char* kPromoServiceVariable = "VEXELBRUSH_PROMO_SERVICE";
inline constexpr const char* kAdServiceVariable = "VEXELBRUSH_AD_SERVICE";
// The same check for any service address: the promotion and advert services too.
inline std::optional<std::string> ServiceAddressProblem(const std::string& source,
                                                        const std::string& url) {
  return SkinServiceProblem(source, url);
}

// The environment variable that picks the OpenGL API when --gl does not.
inline constexpr const char* kGlVariable = "VEXELBRUSH_GL";
// Whether `name` asks for OpenGL ES ("es") or desktop OpenGL ("desktop"); nothing for any other
// text, with `problem` set to the line that says so, naming `source` (the option or the
// variable).
std::optional<bool> GlEsNamed(const std::string& source, const std::string& name,
                              std::string& problem);

}  // namespace app
