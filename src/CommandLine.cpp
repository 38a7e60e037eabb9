/*
 * Turns argv and the environment into checked options, or into an exit code with the text to
 * print. One function registers the whole option table with CLI11, and both the parser and the
 * option listing build from it, so the two cannot drift apart. CLI11 first fills in raw texts and
 * a parse error ends the run at once. The texts are then checked, problems are gathered rather
 * than returned singly, and the picture options are checked against the editor's. The environment
 * is read last, and only when no option was at fault.
 */
#include "CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "Version.h"
#include "app/online/SkinAddress.h"
#include "platform/UrlText.h"

namespace app {

namespace {

constexpr std::int64_t kMaxFrames = std::numeric_limits<std::int64_t>::max();
// The benchmark runs its untimed frames as well as those it is asked for: they must all fit.
constexpr std::int64_t kMaxBenchFrames = kMaxFrames - kBenchWarmupFrames;

// Spaces around a number are what a person may type inside quotes ("25, 10"); nothing else is
// skipped.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  // The result is a view into the caller's characters, so it lives only as long as they do. A text
  // of nothing but blanks comes back empty.
  return s;
}

// Plain decimal digits with an optional minus sign; no plus, no exponent, no trailing text.
// A number beyond 64 bits fails here rather than wrapping or saturating.
std::optional<std::int64_t> WholeNumber(std::string_view text, std::int64_t lo, std::int64_t hi) {
  // Trimming has to come first, because from_chars does not skip leading blanks and would refuse "
  // 10".
  text = Trim(text);
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, value);
  // Each test catches a different input. "12px" parses as 12 but stops at the p, so stop is not
  // end. A number beyond 64 bits does reach end, yet leaves value at 0, which lies within the
  // range of --frames: only ec gives it away.
  if (text.empty() || ec != std::errc() || stop != end || value < lo || value > hi)
    return std::nullopt;
  return value;
}

// A decimal number (exponent allowed) within lo..hi. NaN and infinities are refused here, as
// is anything too large for a double: none of them is a direction or a size.
std::optional<double> Decimal(std::string_view text, double lo, double hi) {
  text = Trim(text);
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, value);
  // from_chars reads "nan" and "inf" as valid numbers. NaN compares false with both lo and hi, so
  // the range test alone would let it through; isfinite is what stops it.
  if (text.empty() || ec != std::errc() || stop != end || !std::isfinite(value) || value < lo ||
      value > hi)
    return std::nullopt;
  return value;
}

// Splits at the first x and reads each half separately: "1280x720" gives 1280 and 720. The halves
// are trimmed, so "1280 x 720" works too. A second x lands in the height text and fails there as
// trailing text. The range check comes before the casts, so both sides fit an int.
std::optional<glm::ivec2> WindowSize(std::string_view text) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return std::nullopt;
  const auto w = WholeNumber(text.substr(0, x), kMinWindowSide, kMaxWindowSide);
  const auto h = WholeNumber(text.substr(x + 1), kMinWindowSide, kMaxWindowSide);
  if (!w || !h) return std::nullopt;
  return glm::ivec2(static_cast<int>(*w), static_cast<int>(*h));
}

// Yaw goes to x and pitch to y: "25,10" gives (25, 10). The comma is free to separate the two
// because from_chars takes only a point as the decimal mark, whatever the locale. In "1,2,3" the
// pitch text is "2,3", which is refused.
std::optional<glm::vec2> View(std::string_view text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const auto yaw = Decimal(text.substr(0, comma), -kMaxViewYaw, kMaxViewYaw);
  const auto pitch = Decimal(text.substr(comma + 1), -kMaxViewPitch, kMaxViewPitch);
  if (!yaw || !pitch) return std::nullopt;
  return glm::vec2(static_cast<float>(*yaw), static_cast<float>(*pitch));
}

std::string Got(const std::string& text) { return ", got '" + text + "'"; }

}  // namespace

std::optional<std::string> SkinServiceProblem(const std::string& source, const std::string& url) {
  if (platform::IsWebAddress(url)) return std::nullopt;
  // Shown in a terminal: the text as given, control characters and all, would not be safe.
  std::string shown;
  // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there,
  // compare below 0x20 and turn into a question mark. As it stands, bytes from 0x80 up are kept,
  // and one character replaces one character.
  for (const char c : url) shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
  return source + ": expected an http:// or https:// address" + Got(shown);
}

std::optional<bool> GlEsNamed(const std::string& source, const std::string& name,
                              std::string& problem) {
  // The match is exact, so "ES" and an empty text are refused. The problem string is written only
  // on that path; after a valid name it holds whatever the caller put there.
  if (name == "es") return true;
  if (name == "desktop") return false;
  std::string shown;  // for a terminal, as with the addresses
  for (const char c : name) shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
  problem = source + ": expected desktop or es" + Got(shown);
  return std::nullopt;
}

namespace {

// The options that are read back after parsing.
struct Registered {
  // These pointers are borrowed: the CLI::App owns its options, so a Registered must not outlive
  // the App it was made from.
  CLI::Option* window;
  CLI::Option* frames;
  CLI::Option* bench;
  CLI::Option* view;
  CLI::Option* skinService;
  CLI::Option* promoService;
  CLI::Option* adService;
  CLI::Option* importGame;
  CLI::Option* exportGame;
  CLI::Option* file;
  CLI::Option* gl;
  CLI::Option* render;
  CLI::Option* out;
  CLI::Option* renderDir;
  CLI::Option* outDir;
  CLI::Option* size;
  CLI::Option* model;
  CLI::Option* noClothing;
  // The editor's own options, which a picture does not use.
  std::vector<CLI::Option*> editorOnly;
};

// The command line's table: every option, its value's name and its help, once. Numbers are
// taken as text and checked after parsing, so that each error names what is allowed in words
// rather than as a validator's floating-point range.
Registered AddOptions(CLI::App& cli, CommandLineOptions& o, std::string& frames,
                      std::string& benchFrames, std::string& size) {
  // CLI11 keeps references to the fields of o and to the three texts, and writes to them during
  // parse, so all of them must still be alive then. The order of the calls below is also the order
  // in which the options are listed.
  Registered r{};
  cli.set_version_flag("--version", std::string("Vexelbrush ") + kVexelbrushVersion,
                       "Print the version and quit");
  r.window = cli.add_option("--window", o.window, "Window size in window pixels (default 960x720)")
                 ->type_name("WIDTHxHEIGHT");
  r.frames = cli.add_option("--frames", frames, "Quit after N frames")->type_name("N");
  CLI::Option* screenshot = cli.add_option("--screenshot", o.screenshot,
                                           "Write the last drawn frame as PNG before quitting")
                                ->type_name("PATH");
  CLI::Option* uiMap = cli.add_option("--ui-map", o.uiMap,
                                      "Keep a JSON map of widgets and faces on screen up to date")
                           ->type_name("PATH");
  r.bench =
      cli.add_option("--bench-frames", benchFrames,
                     "Draw N frames as fast as possible while the model turns; print ms/frame")
          ->type_name("N");
  // This assignment replaces the list, so it has to come before the additions further down. An
  // option that is not put on the list is accepted with a picture: --view, --assets and --gl are
  // such options.
  r.editorOnly = {r.window, r.frames, screenshot, uiMap, r.bench};
  r.view = cli.add_option("--view", o.view, "Start the camera at YAW,PITCH degrees (default 25,10)")
               ->type_name("YAW,PITCH");
  CLI::Option* headless =
      cli.add_flag("--headless", o.headless, "Run without a window (no drawing)");
  CLI::Option* textureView =
      cli.add_flag("--texture-view", o.textureView, "Start with the 2D view of the skin shown");
  cli.add_option("--assets", o.assets, "The assets folder (default: the built-in one)")
      ->type_name("DIR");
  r.skinService = cli.add_option("--skin-service", o.skinService,
                                 "The skin service's address before the player name (default " +
                                     std::string(kDefaultSkinService) + ")")
                      ->type_name("URL");
  r.promoService =
      cli.add_option("--promo-service", o.promoService,
                     "The cross-promotion service's address (its feed is /api/v2/ads below it)")
          ->type_name("URL");
  r.adService =
      cli.add_option("--ad-service", o.adService, "The advert service's address")->type_name("URL");
  r.importGame = cli.add_option("--import-game", o.importGame,
                                "Load the game's custom skin, found below PATH, into the editor")
                     ->type_name("PATH");
  r.exportGame = cli.add_option("--export-game", o.exportGame,
                                "Write the skin into the game's folder, found below PATH")
                     ->type_name("PATH");
  r.editorOnly.insert(r.editorOnly.end(), {headless, textureView, r.skinService, r.promoService,
                                           r.adService, r.importGame, r.exportGame});
  r.gl = cli.add_option("--gl", o.gl,
                        "The OpenGL API: desktop (OpenGL 3.3, the default) or es (OpenGL ES 3.0)")
             ->type_name("API");
  r.editorOnly.push_back(
      cli.add_option("--input-script", o.inputScript,
                     "A test aid: feed the timed finger and mouse events of FILE to the window")
          ->type_name("FILE"));
  r.render = cli.add_option("--render", o.renderSkin,
                            "Draw the character wearing SKIN into a PNG picture (with --out) and "
                            "quit; no window or display needed")
                 ->type_name("SKIN.png");
  r.out = cli.add_option("--out", o.renderOut, "The picture that --render writes")
              ->type_name("PICTURE.png");
  r.renderDir = cli.add_option("--render-dir", o.renderDir,
                               "Draw every PNG skin of the folder IN into --out-dir and quit")
                    ->type_name("IN");
  r.outDir = cli.add_option("--out-dir", o.renderOutDir,
                            "The folder that --render-dir writes its pictures into, by the "
                            "skins' names (made if missing)")
                 ->type_name("OUT");
  r.size = cli.add_option("--size", size,
                          "The picture's side in pixels, " + std::to_string(kMinRenderSize) +
                              " to " + std::to_string(kMaxRenderSize) + " (default " +
                              std::to_string(kDefaultRenderSize) + ")")
               ->type_name("N");
  r.model = cli.add_option("--model", o.model,
                           "The character's arms in the picture: classic or slim (default: the "
                           "skin's own)")
                ->type_name("SHAPE");
  r.noClothing =
      cli.add_flag("--no-clothing", o.noClothing, "Leave the clothing layer out of the picture");
  // A name without dashes makes this the positional argument. Its get_name is not the FILE that
  // users see in the help, which is why the error messages spell FILE out for it.
  r.file = cli.add_option("file", o.skinFile, "A PNG skin to load (after the autosave)")
               ->type_name("FILE");
  r.editorOnly.push_back(r.file);
  return r;
}

// A picture needs its input and its output, one kind at a time; the picture's own options mean
// nothing to the editor, and the editor's nothing to a picture.
void CheckPictureOptions(const Registered& r, CommandLineOptions& o, const std::string& size,
                         std::vector<std::string>& problems) {
  // Whether an option was given is decided by its count, not by its text, so that an explicit
  // empty value can be told from an absent option.
  const auto given = [](const CLI::Option* opt) { return opt->count() > 0; };
  // Rendering() looks only at whether the input paths are empty, so an empty --render let through
  // here would not count as a picture at all.
  for (const auto& [opt, value] :
       {std::pair{r.render, &o.renderSkin}, std::pair{r.out, &o.renderOut},
        std::pair{r.renderDir, &o.renderDir}, std::pair{r.outDir, &o.renderOutDir}})
    if (given(opt) && value->empty())
      problems.push_back(opt->get_name() + ": expected a path, got ''");
  if (given(r.render) && given(r.renderDir))
    problems.push_back("--render and --render-dir: one or the other");
  if (given(r.render) && !given(r.out)) problems.push_back("--render: needs --out PICTURE.png");
  if (given(r.out) && !given(r.render)) problems.push_back("--out: only with --render");
  if (given(r.renderDir) && !given(r.outDir))
    problems.push_back("--render-dir: needs --out-dir OUT");
  if (given(r.outDir) && !given(r.renderDir))
    problems.push_back("--out-dir: only with --render-dir");
  // Only the two input options make this a picture run. With "--out a.png --size 64" alone,
  // picture is false and two lines are reported, one for --out and one for --size.
  const bool picture = given(r.render) || given(r.renderDir);
  for (const CLI::Option* opt : {r.size, r.model, r.noClothing})
    if (given(opt) && !picture)
      problems.push_back(opt->get_name() + ": only with --render or --render-dir");
  if (picture)
    for (const CLI::Option* opt : r.editorOnly)
      if (given(opt))
        problems.push_back((opt == r.file ? std::string("FILE") : opt->get_name()) +
                           ": not with --render or --render-dir");
  // Without --size, renderSize keeps the default from CommandLineOptions. An empty value given on
  // purpose still gets here and is refused.
  if (given(r.size)) {
    if (const auto n = WholeNumber(size, kMinRenderSize, kMaxRenderSize))
      o.renderSize = static_cast<int>(*n);
    else
      problems.push_back("--size: expected a whole number from " + std::to_string(kMinRenderSize) +
                         " to " + std::to_string(kMaxRenderSize) + Got(size));
  }
  // An empty model stands for the skin's own shape, but only when the option is absent: given with
  // an empty value it is an error.
  if (given(r.model) && o.model != "classic" && o.model != "slim") {
    std::string shown;  // for a terminal, as with the addresses
    for (const char c : o.model)
      shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    problems.push_back("--model: expected classic or slim" + Got(shown));
  }
}

constexpr const char* kAbout = "Vexelbrush: paint Minecraft skins on a 3D character";

}  // namespace

// Builds the same table as the parser but never parses, so the local variables exist only to give
// AddOptions something to bind to.
std::vector<OptionDoc> DescribeOptions() {
  CommandLineOptions o;
  std::string frames, benchFrames, size;
  CLI::App cli{kAbout};
  AddOptions(cli, o, frames, benchFrames, size);
  std::vector<OptionDoc> rows;
  for (const CLI::Option* opt : cli.get_options()) {
    OptionDoc row;
    row.positional = !opt->nonpositional();
    if (row.positional) {
      row.name = opt->get_type_name();
    } else {
      // Short names go before long ones, each with its dashes: h and help become "-h" and then
      // "-h, --help". The test for an empty name keeps a comma from starting the text when there
      // is no short name.
      for (const std::string& s : opt->get_snames())
        row.name += (row.name.empty() ? "-" : ", -") + s;
      for (const std::string& l : opt->get_lnames())
        row.name += (row.name.empty() ? "--" : ", --") + l;
      row.value = opt->get_type_name();
    }
    row.description = opt->get_description();
    rows.push_back(std::move(row));
  }
  return rows;
}

platform::EnvLookup ProcessEnvironment() {
  return [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    // The text is copied because the pointer from getenv may stop being valid once the environment
    // changes. A variable set to nothing comes back as an empty string here, not as unset.
    return std::string(value);
  };
}

namespace {

// A variable that is set and not empty.
std::optional<std::string> Named(const platform::EnvLookup& env, const char* variable) {
  std::optional<std::string> value = env(variable);
  // Treats an empty variable like an unset one, so it neither raises an error nor overrides a
  // default.
  if (value && value->empty()) value.reset();
  return value;
}

// The environment's word on what the options left open; the first bad value is the problem.
void ReadEnvironment(CommandLineOptions& o, const platform::EnvLookup& env,
                     std::vector<std::string>& problems) {
  // The skin service: the option, else the environment, else the built-in address.
  if (const auto url = Named(env, kSkinServiceVariable); o.skinService.empty() && url) {
    // Reached only when the option left the text empty. With --skin-service given, the variable is
    // not even checked, so a bad value in it does no harm.
    if (auto problem = SkinServiceProblem(kSkinServiceVariable, *url))
      problems.push_back(std::move(*problem));
    else
      o.skinService = *url;
  }
  // The promotion and advert services the same way; the settings come below them.
  for (const auto& [variable, value] : {std::pair{kPromoServiceVariable, &o.promoService},
                                        std::pair{kAdServiceVariable, &o.adService}}) {
    const auto url = Named(env, variable);
    // The test on problems stops at the first bad variable: if both are bad, only the promotion
    // service's line appears. A text left empty here is what lets the settings have their say
    // later.
    if (!value->empty() || !url || !problems.empty()) continue;
    if (auto problem = ServiceAddressProblem(variable, *url))
      problems.push_back(std::move(*problem));
    else
      *value = *url;
  }
  // The OpenGL API the same way: the option, else the environment, else desktop OpenGL.
  if (const auto name = Named(env, kGlVariable); !o.glEs && name && problems.empty()) {
    // The condition above asks whether glEs is set, not whether it is true: "--gl desktop" stores
    // false and must still win over the variable.
    std::string problem;
    if (const std::optional<bool> named = GlEsNamed(kGlVariable, *name, problem))
      o.glEs = named;
    else
      problems.push_back(std::move(problem));
  }
  o.videoDriverNamed = Named(env, "SDL_VIDEODRIVER").has_value();
#if defined(__unix__) && !defined(__APPLE__) && !defined(__ANDROID__)
  // On other platforms displayNamed keeps its default of true. Here a named video driver counts as
  // a display too, so videoDriverNamed has to be set first.
  o.displayNamed = Named(env, "DISPLAY") || Named(env, "WAYLAND_DISPLAY") || o.videoDriverNamed;
#endif
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv, const platform::EnvLookup& env) {
  CommandLine result;
  // CLI11 writes straight into the result through this reference. After an error the options may
  // therefore be partly filled, and exitCode is what tells the caller to stop.
  CommandLineOptions& o = result.options;
  std::string frames, benchFrames, renderSize;
  CLI::App cli{kAbout};
  const Registered r = AddOptions(cli, o, frames, benchFrames, renderSize);
  CLI::Option* const windowOpt = r.window;
  CLI::Option* const framesOpt = r.frames;
  CLI::Option* const benchOpt = r.bench;
  CLI::Option* const viewOpt = r.view;
  CLI::Option* const skinServiceOpt = r.skinService;
  CLI::Option* const promoServiceOpt = r.promoService;
  CLI::Option* const adServiceOpt = r.adService;
  CLI::Option* const importOpt = r.importGame;
  CLI::Option* const exportOpt = r.exportGame;
  CLI::Option* const fileOpt = r.file;
  CLI::Option* const glOpt = r.gl;

  // cli.exit prints its help or error text into these instead of the process's own streams, so the
  // caller gets it as strings.
  std::ostringstream out, err;
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports --help and --version as "success" errors; everything else is a usage error, and
    // all of those share one exit code.
    const int code = cli.exit(e, out, err);
    result.exitCode = code == 0 ? 0 : kUsageExitCode;
    result.out = out.str();
    result.err = err.str();
    return result;
  }

  // From here on no check returns early. "--window 10x10 --frames x" gives two lines in one run:
  // 10 is below the smallest side of 64, and x is not a number.
  std::vector<std::string> problems;
  // Without the option nothing parses the default text: windowSize has its own 960 by 720, so the
  // two defaults in CommandLineOptions and the one in the help must be changed together.
  if (windowOpt->count() > 0) {
    if (const auto size = WindowSize(o.window))
      o.windowSize = *size;
    else
      problems.push_back("--window: expected WIDTHxHEIGHT, each a whole number from " +
                         std::to_string(kMinWindowSide) + " to " + std::to_string(kMaxWindowSide) +
                         Got(o.window));
  }
  if (framesOpt->count() > 0) {
    // Zero is a valid count and differs from the default of -1, which means no limit.
    if (const auto n = WholeNumber(frames, 0, kMaxFrames))
      o.frames = *n;
    else
      problems.push_back("--frames: expected a whole number from 0 to " +
                         std::to_string(kMaxFrames) + Got(frames));
  }
  if (benchOpt->count() > 0) {
    // The upper bound is 9223372036854775777: with the 30 warm-up frames added, it comes to
    // exactly the largest 64-bit value and does not overflow.
    if (const auto n = WholeNumber(benchFrames, 1, kMaxBenchFrames))
      o.benchFrames = *n;
    else
      problems.push_back("--bench-frames: expected a whole number from 1 to " +
                         std::to_string(kMaxBenchFrames) + Got(benchFrames));
  }
  if (viewOpt->count() > 0) {
    // A view of 0,0 is a valid request, so the two floats cannot show whether one was made; the
    // text kept in o.view does.
    if (const auto view = View(o.view)) {
      o.viewYaw = view->x;
      o.viewPitch = view->y;
    } else {
      problems.push_back("--view: expected YAW,PITCH in degrees, the yaw from -" +
                         std::to_string(kMaxViewYaw) + " to " + std::to_string(kMaxViewYaw) +
                         " and the pitch from -" + std::to_string(kMaxViewPitch) + " to " +
                         std::to_string(kMaxViewPitch) + Got(o.view));
    }
  }
  if (skinServiceOpt->count() > 0)
    if (auto problem = SkinServiceProblem("--skin-service", o.skinService))
      problems.push_back(std::move(*problem));
  for (const auto& [opt, value] :
       {std::pair{promoServiceOpt, &o.promoService}, std::pair{adServiceOpt, &o.adService}})
    if (opt->count() > 0)
      if (auto problem = ServiceAddressProblem(opt->get_name(), *value))
        problems.push_back(std::move(*problem));
  // In the options an empty path means "not asked for", so an empty value let through here would
  // be dropped without a word.
  for (const auto& [opt, value] :
       {std::pair{importOpt, &o.importGame}, std::pair{exportOpt, &o.exportGame},
        std::pair{fileOpt, &o.skinFile}})
    if (opt->count() > 0 && value->empty())
      problems.push_back((opt == fileOpt ? std::string("FILE") : opt->get_name()) +
                         ": expected a path, got ''");
  if (glOpt->count() > 0) {
    std::string problem;
    // A bad name leaves glEs unset but also adds a problem, so the environment is not read and its
    // variable cannot stand in for a mistyped option.
    o.glEs = GlEsNamed("--gl", o.gl, problem);
    if (!o.glEs) problems.push_back(std::move(problem));
  }
  CheckPictureOptions(r, o, renderSize, problems);
  // The environment step takes an empty text or an unset glEs to mean that the option was absent,
  // which holds only once the options have passed their checks.
  if (problems.empty()) ReadEnvironment(o, env, problems);
  // With no problems exitCode stays unset, which tells the caller to go on.
  if (!problems.empty()) {
    for (const std::string& p : problems) result.err += p + "\n";
    result.exitCode = kUsageExitCode;
  }
  return result;
}

}  // namespace app
