// Draws the app's own assets and writes them into the asset folder: the default skin, the blank
// legacy template, the empty and scratch skins, the click sound, the two player-name lists and
// the toolbar's icons (IconArt).
// Run by hand when the art changes (`make_assets [ASSET_DIR]`); its output is committed.
//
// All drawing here is in file coordinates (column from the left, row from the TOP, as the skin
// layout is usually written down); SetFile converts to image space, whose rows run bottom-up.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "AppIcon.h"
#include "IconArt.h"
#include "engine/AtomicFile.h"
#include "engine/image/Image.h"
#include "engine/image/Png.h"

namespace {

// The desktop's name for the app: its desktop entry, icon and metainfo are named after it.
constexpr const char* kAppId = "app.vexelbrush.skineditor";

using engine::Image;
using engine::Rgba8;
namespace fs = std::filesystem;

// ---- Files ----

// Through the app's one atomic-write routine, so a failed run never leaves half a file behind.
bool WriteFileAtomic(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (ec) {
    std::fprintf(stderr, "make_assets: cannot create %s: %s\n", path.parent_path().c_str(),
                 ec.message().c_str());
    return false;
  }
  if (engine::Status st = engine::WriteFileAtomic(path, bytes); !st) {
    std::fprintf(stderr, "make_assets: %s\n", st.message().c_str());
    return false;
  }
  std::printf("wrote %s (%zu bytes)\n", path.c_str(), bytes.size());
  return true;
}

bool WritePng(const fs::path& path, const Image& img) {
  std::vector<std::uint8_t> png;
  if (engine::Status st = engine::EncodePng(img, png); !st) {
    std::fprintf(stderr, "make_assets: %s\n", st.message().c_str());
    return false;
  }
  return WriteFileAtomic(path, png);
}

bool WriteText(const fs::path& path, const std::vector<const char*>& lines) {
  // Lines joined by "\n" with no trailing newline: the app splits at every line feed and keeps
  // empty entries, so a final newline would add an empty name.
  std::string text;
  for (const char* line : lines) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  return WriteFileAtomic(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// ---- Skin layout ----

void SetFile(Image& img, int x, int row, Rgba8 c) { img.SetPixel8(x, img.height() - 1 - row, c); }

// A rectangle in file coordinates.
struct Rect {
  int x, y, w, h;
};

enum Face { kTop, kBottom, kRight, kFront, kLeft, kBack };

// The six face rectangles of a box of size w x h x d whose texture origin is (u, v). Seen from
// outside, side faces and the top face show their rectangle upright and unmirrored; right and
// left are the character's own, so the front's column 0 is on the character's right.
Rect FaceRect(int u, int v, int w, int h, int d, Face face) {
  switch (face) {
    case kTop:
      return {u + d, v, w, d};
    case kBottom:
      return {u + d + w, v, w, d};
    case kRight:
      return {u, v + d, d, h};
    case kFront:
      return {u + d, v + d, w, h};
    case kLeft:
      return {u + d + w, v + d, d, h};
    case kBack:
      return {u + 2 * d + w, v + d, w, h};
  }
  return {};
}

struct Box {
  int u, v, w, h, d;
  Rect operator[](Face f) const { return FaceRect(u, v, w, h, d, f); }
};

constexpr Box kHead{0, 0, 8, 8, 8};
constexpr Box kHat{32, 0, 8, 8, 8};
constexpr Box kRightLeg{0, 16, 4, 12, 4};
constexpr Box kBody{16, 16, 8, 12, 4};
constexpr Box kRightArm{40, 16, 4, 12, 4};
constexpr Box kBodyOverlay{16, 32, 8, 12, 4};
constexpr Box kLeftLeg{16, 48, 4, 12, 4};
constexpr Box kLeftArm{32, 48, 4, 12, 4};

// ---- Palette: two or three tones per material ----

struct Material {
  Rgba8 light, mid, dark;
  unsigned grain;  // percent of speckled pixels on a face: cloth is rough, skin smooth
};

constexpr Material kSkin{{240, 196, 158, 255}, {226, 174, 134, 255}, {204, 150, 114, 255}, 6};
constexpr Material kHair{{134, 88, 50, 255}, {104, 66, 38, 255}, {72, 44, 26, 255}, 20};
constexpr Material kShirt{{84, 188, 170, 255}, {48, 156, 142, 255}, {30, 116, 108, 255}, 18};
constexpr Material kJacket{{92, 108, 170, 255}, {62, 76, 132, 255}, {42, 52, 96, 255}, 20};
constexpr Material kTrousers{{82, 104, 150, 255}, {62, 82, 126, 255}, {44, 60, 96, 255}, 18};
constexpr Material kShoe{{112, 84, 66, 255}, {86, 62, 48, 255}, {54, 40, 34, 255}, 10};
constexpr Material kBelt{{120, 82, 44, 255}, {96, 64, 34, 255}, {70, 46, 24, 255}, 20};
constexpr Rgba8 kEyeWhite{246, 246, 242, 255};
constexpr Rgba8 kPupil{46, 84, 150, 255};
constexpr Rgba8 kMouth{150, 72, 66, 255};
constexpr Rgba8 kLips{196, 112, 100, 255};
constexpr Rgba8 kGold{236, 196, 72, 255};
constexpr Rgba8 kGoldDark{186, 140, 40, 255};
constexpr Rgba8 kStrap{44, 44, 50, 255};
constexpr Rgba8 kLaceRight{240, 240, 236, 255};  // right shoe: white laces
constexpr Rgba8 kLaceLeft{232, 96, 44, 255};     // left shoe: orange laces
constexpr Rgba8 kClear{0, 0, 0, 0};

// The characters of the hand-drawn faces below.
Rgba8 Ink(char c) {
  switch (c) {
    case 's':
      return kSkin.light;
    case 'S':
      return kSkin.mid;
    case 'k':
      return kSkin.dark;
    case 'h':
      return kHair.light;
    case 'H':
      return kHair.mid;
    case 'd':
      return kHair.dark;
    case 'W':
      return kEyeWhite;
    case 'P':
      return kPupil;
    case 'M':
      return kMouth;
    case 'm':
      return kLips;
    case 't':
      return kShirt.light;
    case 'T':
      return kShirt.mid;
    case 'D':
      return kShirt.dark;
    case 'B':
      return kGold;
    case 'b':
      return kGoldDark;
    case 'L':
      return kBelt.mid;
    case 'l':
      return kBelt.dark;
    case 'G':
      return kGold;
    case 'j':
      return kJacket.light;
    case 'J':
      return kJacket.mid;
    case 'K':
      return kJacket.dark;
    default:
      return kClear;
  }
}

// Paints rows of characters into rectangle r, row 0 at the rectangle's top.
void Draw(Image& img, Rect r, const std::vector<const char*>& rows) {
  for (int y = 0; y < r.h && y < static_cast<int>(rows.size()); ++y)
    for (int x = 0; x < r.w && rows[y][x] != '\0'; ++x)
      SetFile(img, r.x + x, r.y + y, Ink(rows[y][x]));
}

// A fixed pseudo-random number per file pixel, for the hand-painted speckle.
unsigned Speckle(int x, int y) {
  unsigned h = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return (h ^ (h >> 15)) % 100;
}

// The tone of material m at local pixel (lx, ly) of face f (rectangle w x h): tops catch the
// light, bottoms and the faces turned away are in shade, the rest is speckled.
Rgba8 Tone(const Material& m, Face f, int fileX, int fileY, int lx, int w) {
  const unsigned n = Speckle(fileX, fileY);
  const unsigned g = m.grain;
  switch (f) {
    case kTop:
      return n < g ? m.mid : m.light;
    case kBottom:
      return n < g ? m.mid : m.dark;
    case kBack:
      return n < g + g / 3 ? m.dark : (n < g + g / 2 ? m.light : m.mid);
    case kRight:
      if (lx == 0) return m.dark;  // the edge towards the back
      break;
    case kLeft:
      if (lx == w - 1) return m.dark;
      break;
    case kFront:
      break;
  }
  return n < g / 2 ? m.light : (n < g ? m.dark : m.mid);
}

// Fills the four side faces of box b row band [fromRow, toRow) (rows counted from the box's top)
// with material m, and its top or bottom face too when asked.
void Band(Image& img, const Box& b, const Material& m, int fromRow, int toRow) {
  for (Face f : {kRight, kFront, kLeft, kBack}) {
    const Rect r = b[f];
    for (int ly = fromRow; ly < toRow; ++ly)
      for (int lx = 0; lx < r.w; ++lx) {
        Rgba8 c = Tone(m, f, r.x + lx, r.y + ly, lx, r.w);
        if (ly == toRow - 1 && f != kBack) c = m.dark;  // hem or cuff at the band's lower edge
        if (ly == fromRow && f == kFront && Speckle(r.x + lx, r.y) < 50) c = m.light;
        SetFile(img, r.x + lx, r.y + ly, c);
      }
  }
}

void Cap(Image& img, const Box& b, Face f, const Material& m) {
  const Rect r = b[f];
  for (int ly = 0; ly < r.h; ++ly)
    for (int lx = 0; lx < r.w; ++lx)
      SetFile(img, r.x + lx, r.y + ly, Tone(m, f, r.x + lx, r.y + ly, lx, r.w));
}

// ---- The default skin ----

void DrawHead(Image& img) {
  // Hair parted on the character's right (front column 2) and swept to the left.
  Draw(img, kHead[kTop],
       {"HHdHHHdH", "HdHHhHHH", "HHkhHHdH", "dHkhhHHH", "HHkhHhHd", "HdkhhHHH", "HHkhHHhH",
        "hHkhhHHh"});
  Draw(img, kHead[kBottom],
       {"kkkkkkkk", "kSkkSkkk", "kkSkkkSk", "kSkkkSkk", "kkkSkkkk", "kSkkkkSk", "kkkkSkkk",
        "kkSkkkkk"});
  // Front: column 0 is the character's right.
  Draw(img, kHead[kFront],
       {"hHdHhHHh", "SsssssHd", "SddSSddS", "SWPSSPWS", "SsSkkSsS", "SSmSSmSS", "SSSMMSSS",
        "kSSSSSSk"});
  // Right side: column 7 meets the face, column 0 the back of the head.
  Draw(img, kHead[kRight],
       {"HHHHHHHh", "HHhHHHdS", "HdHHHdSS", "HHHdkSSS", "HHdHkkSS", "dHHdSSSS", "HdHSSSSS",
        "kSSSSSSk"});
  // Left side: column 0 meets the face; the swept hair covers the temple.
  Draw(img, kHead[kLeft],
       {"hHHHHHHH", "dHHhHHHH", "SSdHHHdH", "SSSkdHHH", "SSkkHdHH", "SSSSdHHd", "SSSSSHdH",
        "kSSSSSSk"});
  // Back: column 0 is the character's left.
  Draw(img, kHead[kBack],
       {"HHhHHdHH", "HdHHhHHH", "HHHdHHdH", "hHHHHhHH", "HHdHHHHd", "dHHHdHHH", "HdHHHHdH",
        "kSSSSSSk"});
  // Clothing layer: only the fringe, hanging over the forehead away from the parting.
  Draw(img, kHat[kFront], {"hHdHhHHh", "H..hHHHd", ".......H"});
}

void DrawBody(Image& img) {
  Band(img, kBody, kShirt, 0, 11);
  Band(img, kBody, kBelt, 11, 12);
  Cap(img, kBody, kTop, kShirt);
  Cap(img, kBody, kBottom, kTrousers);
  // Front, column 0 on the character's right: a V neck, a gold badge on the LEFT chest and the
  // belt buckle.
  Draw(img, kBody[kFront],
       {"tTSSSSTt", "TTtSStTT", "TTTTTTTT", "TtTTTBBT", "TTTTTbbT", "TTTtTTTT", "DTTTTTTD",
        "TTTTtTTT", "TtTTTTTT", "DTTTTTtD", "DDTTTTDD", "LLlGGlLL"});
  // Clothing layer: the edges of an open jacket, with lapels at the top.
  Draw(img, kBodyOverlay[kFront],
       {"jJ....Jj", "JK....KJ", "J......J", "j......J", "J......j", "J......J", "K......J",
        "J......K", "j......J", "J......J", "J......J", "K......K"});
}

void DrawArm(Image& img, const Box& arm, bool watch) {
  Band(img, arm, kShirt, 0, 4);  // short sleeve
  Band(img, arm, kSkin, 4, 12);
  Cap(img, arm, kTop, kShirt);
  Cap(img, arm, kBottom, kSkin);
  if (!watch) return;
  // A wristwatch: a strap all round the wrist and a gold face on the outer (left) side.
  constexpr int kWristRow = 9;
  for (Face f : {kRight, kFront, kLeft, kBack}) {
    const Rect r = arm[f];
    for (int lx = 0; lx < r.w; ++lx) SetFile(img, r.x + lx, r.y + kWristRow, kStrap);
  }
  const Rect outer = arm[kLeft];
  SetFile(img, outer.x + 1, outer.y + kWristRow, kGold);
  SetFile(img, outer.x + 2, outer.y + kWristRow, kGoldDark);
  const Rect front = arm[kFront];
  SetFile(img, front.x + 3, front.y + kWristRow, kGoldDark);  // the watch face's edge
}

void DrawLeg(Image& img, const Box& leg, Rgba8 lace) {
  Band(img, leg, kTrousers, 0, 9);
  Band(img, leg, kShoe, 9, 12);
  Cap(img, leg, kTop, kTrousers);
  Cap(img, leg, kBottom, kShoe);
  const Rect front = leg[kFront];
  SetFile(img, front.x + 1, front.y + 9, lace);
  SetFile(img, front.x + 2, front.y + 9, lace);
  SetFile(img, front.x + 1, front.y + 10, kShoe.light);  // toe cap
  SetFile(img, front.x + 2, front.y + 10, kShoe.light);
}

Image DefaultSkin() {
  Image img(64, 64);
  DrawHead(img);
  DrawBody(img);
  DrawArm(img, kRightArm, false);
  DrawArm(img, kLeftArm, true);
  DrawLeg(img, kRightLeg, kLaceRight);
  DrawLeg(img, kLeftLeg, kLaceLeft);
  return img;
}

// ---- The blank legacy template: every base face light grey with a faint outline ----

Image BlankTemplate() {
  Image img(64, 32);
  constexpr Rgba8 kFill{214, 214, 214, 255};
  constexpr Rgba8 kEdge{186, 186, 186, 255};
  for (const Box& box : {kHead, kRightLeg, kBody, kRightArm})
    for (Face f : {kTop, kBottom, kRight, kFront, kLeft, kBack}) {
      const Rect r = box[f];
      for (int ly = 0; ly < r.h; ++ly)
        for (int lx = 0; lx < r.w; ++lx) {
          const bool edge = lx == 0 || ly == 0 || lx == r.w - 1 || ly == r.h - 1;
          SetFile(img, r.x + lx, r.y + ly, edge ? kEdge : kFill);
        }
    }
  return img;
}

// ---- The click: a short decaying two-tone burst with a soft attack ----

std::vector<std::uint8_t> ClickWav() {
  constexpr int kRate = 44100;
  constexpr double kSeconds = 0.040;
  const int count = static_cast<int>(kRate * kSeconds);
  constexpr double kPi = 3.14159265358979323846;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
  std::uint32_t noise = 12345;
  for (int k = 0; k < count; ++k) {
    const double t = static_cast<double>(k) / kRate;
    const double attack = std::min(1.0, t / 0.0008);
    const double decay = std::exp(-t / 0.0055);
    const double tail = std::min(1.0, (kSeconds - t) / 0.005);  // fade out: ends at silence
    noise = noise * 1664525u + 1013904223u;
    const double grit =
        (static_cast<double>(noise >> 8) / (1u << 24) - 0.5) * std::exp(-t / 0.0012);
    const double tone =
        0.65 * std::sin(2 * kPi * 2400 * t) + 0.35 * std::sin(2 * kPi * 3150 * t + 0.7);
    const double v = 0.42 * attack * decay * tail * (tone + 0.6 * grit);
    samples[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(std::lround(v * 32767));
  }
  std::vector<std::uint8_t> out;
  auto u16 = [&](unsigned v) {
    out.insert(out.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)});
  };
  auto u32 = [&](std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  auto tag = [&](const char* s) { out.insert(out.end(), s, s + 4); };
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  tag("RIFF");
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);  // bytes per second
  u16(2);          // block align
  u16(16);         // bits per sample
  tag("data");
  u32(dataBytes);
  for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
  return out;
}

// ---- Player names: invented, one per line ----

const std::vector<const char*> kCatalogNames = {
    "PixelFox42",    "MossyLantern", "QuartzPilot",   "EmberWhisk",   "NimbleOtter",
    "CobaltBiscuit", "SirPancake77", "TundraLynx",    "VoxelVoyager", "CrimsonTeapot",
    "LunarBadger",   "MapleCircuit", "FrostyWaffle",  "GravelKnight", "TwilightMoth",
    "CopperSprout",  "RustyCompass", "ZephyrPaws",    "BramblePike",  "OrbitNoodle",
    "SaltyPenguin",  "IronMarigold", "DuskRunner_9",  "PebbleBard",   "HollowOak88",
    "JadeSparrow",   "MidnightKiwi", "StormyPretzel", "FernWarden",   "SolarGoose",
    "BlockyBanjo",   "CinderTrout",  "VelvetAnvil",   "QuietComet",   "MarbleFalcon",
    "TinkerMole",    "AmberDrift",   "WobblyYeti",    "ChunkyMantis", "NovaPebble"};

const std::vector<const char*> kRandomNames = {
    "BouncyRaven",   "CaptainScone", "DriftwoodElk", "EchoMuffin",   "FizzyKraken",  "GlitterBoots",
    "HazelRocket",   "IcyPumpkin",   "JumpyWalrus",  "KiloTurnip",   "LavaLlama_3",  "MintyGolem",
    "NeonBadger22",  "OakenBiscuit", "PlumWizard",   "QuirkyHeron",  "RadishKing",   "SnowyTaco",
    "TurboHedgehog", "UmberFinch",   "VividPuffin",  "WaffleDruid",  "XenonSquid",   "YodelYak",
    "ZestyGecko",    "AcornPilot",   "BasaltBunny",  "CometCrumpet", "DaisyGrinder", "EmeraldSloth",
    "FoggyMarmot",   "GingerCobalt", "HoneyFlint",   "InkyPelican",  "JollyQuarry",  "KelpKnight",
    "LoftyCabbage",  "MuddyOrbit",   "NutmegRaptor", "OpalTumble"};

}  // namespace

int main(int argc, char** argv) {
#ifdef VX_ASSET_DIR
  fs::path dir = VX_ASSET_DIR;
#else
  fs::path dir = "assets";
#endif
#ifdef VX_DATA_DIR
  fs::path data = VX_DATA_DIR;
#else
  fs::path data = "data";
#endif
  if (argc > 3) {
    std::fprintf(stderr, "usage: %s [ASSET_DIR [DATA_DIR]]\n", argv[0]);
    return 2;
  }
  if (argc >= 2) dir = argv[1];
  if (argc == 3) data = argv[2];

  bool ok = true;
  ok &= WritePng(dir / "Skins" / "steve.png", DefaultSkin());
  ok &= WritePng(dir / "Skins" / "blank.png", BlankTemplate());
  ok &= WritePng(dir / "Skins" / "empty.png", Image(64, 64));
  ok &= WritePng(dir / "Skins" / "disk_tmp.png", Image(2, 2));
  ok &= WritePng(dir / "Skins" / "internet_tmp.png", Image(2, 2));
  ok &= WriteFileAtomic(dir / "sounds" / "click.wav", ClickWav());
  ok &= WriteText(dir / "catalog.txt", kCatalogNames);
  ok &= WriteText(dir / "skins_list.txt", kRandomNames);
  for (const tools::NamedIcon& icon : tools::DrawIcons())
    ok &= WritePng(dir / "icons" / (icon.name + ".png"), icon.image);
  // The application icon in the desktop's hicolor theme, every size a launcher asks for.
  const fs::path hicolor = data / "icons" / "hicolor";
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    ok &= WritePng(hicolor / folder / "apps" / (std::string(kAppId) + ".png"),
                   tools::DrawAppIcon(size));
  }
  const std::string svg = tools::AppIconSvg();
  ok &= WriteFileAtomic(hicolor / "scalable" / "apps" / (std::string(kAppId) + ".svg"),
                        std::vector<std::uint8_t>(svg.begin(), svg.end()));
  return ok ? 0 : 1;
}
