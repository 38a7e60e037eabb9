// Skins into and out of the real app under Xvfb, with real X input (xdotool): a player's skin
// by name and a random player's skin from a skin service of our own on loopback
// (--skin-service), the error dialog for a name the service does not know, and the save
// screen's gallery button writing the skin as a PNG into the pictures folder (a scratch one,
// named by the scratch config folder's user-dirs.dirs). What the model wears is read from the
// last frame's screenshot, the dialogs from the --ui-map file.
#include <algorithm>
#include <mutex>

#include "AppSession.h"
#include "platform/LoopbackServer.h"

namespace {

using namespace e2e;

// Every pixel of a served skin has this colour, so a test can read any cell of the model without
// knowing which skin pixel it maps to.
constexpr engine::Rgba8 kServed{0xC8, 0x32, 0x5A, 255};
constexpr engine::Rgba8 kPaint{0x3B, 0x99, 0xD8, 255};  // the default colour "3B99D8"
constexpr const char* kKnownName = "Notch";

// Paints a 64 x 64 image in one colour and encodes it in memory. The bytes come back as a
// std::string because that is what the HTTP response takes as its body.
std::string SolidSkin(engine::Rgba8 c) {
  engine::Image skin(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) skin.SetPixel8(x, y, c);
  std::vector<std::uint8_t> bytes;
  engine::EncodePng(skin, bytes);
  return {bytes.begin(), bytes.end()};
}

// The map must be a JSON object, as value() throws on anything else. A map without the key gives
// null, which does not equal json::array(), so a wait for "no screen open" cannot pass on a
// missing list.
json Screens(const json& map) { return map.value("screens", json()); }

// Screens() returns by value, so its result is kept in a local: begin() and end() have to come
// from the same object.
bool Listed(const json& map, const char* screen) {
  const json screens = Screens(map);
  return screens.is_array() && std::find(screens.begin(), screens.end(), screen) != screens.end();
}

// Points in the window count y downwards from the top, while image rows run bottom-up, hence the
// flip: in a 720-row shot, y = 100.5 reads row 619. The point must lie inside the window; y = 720
// would ask for row -1.
engine::Rgba8 ShotPixel(const engine::Image& shot, glm::vec2 p) {
  return shot.GetPixel8(static_cast<int>(p.x), shot.height() - 1 - static_cast<int>(p.y));
}

// to_string widens the 8-bit channels to int, so a failure message shows numbers rather than
// characters: kServed reads "200,50,90,255".
std::string Describe(engine::Rgba8 c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
         std::to_string(c.a);
}

// A skin service that answers the names `known` picks with one solid skin and any other with
// 404, and notes every name asked for.
class SkinService {
 public:
  // The handler keeps `this`, which stays valid because the mutex member makes the class neither
  // copyable nor movable. The route is in place before Start() is called.
  explicit SkinService(std::function<bool(const std::string&)> known) : known_(std::move(known)) {
    // The group captures what stands between "/skin/" and ".png", so a request for /skin/Notch.png
    // yields "Notch".
    server_.server().Get(R"(/skin/(.*)\.png)",
                         [this](const httplib::Request& req, httplib::Response& res) {
                           const std::string name = req.matches[1];
                           {
                             // Requests are handled on the server's side while the test thread may
                             // call Asked(), so both take the lock. It is released before the skin
                             // is encoded.
                             const std::lock_guard lock(mutex_);
                             // Noted before known_ decides, so a name answered with 404 is
                             // recorded too; the error-dialog test counts on that.
                             asked_.push_back(name);
                           }
                           if (known_(name))
                             return res.set_content(SolidSkin(kServed), "image/png");
                           res.status = 404;
                         });
  }
  bool Start() { return server_.Start(); }
  std::string Url() const { return server_.Url("/skin/"); }
  // Hands out a copy made under the lock, so the caller can compare it while requests may still
  // come in.
  std::vector<std::string> Asked() {
    const std::lock_guard lock(mutex_);
    return asked_;
  }

 private:
  std::function<bool(const std::string&)> known_;
  std::mutex mutex_;
  std::vector<std::string> asked_;
  // Declared last and therefore destroyed first: the handler uses the three members above, which
  // must outlive the server.
  LoopbackServer server_;
};

class SkinsInAndOut : public AppTest {
 protected:
  SkinsInAndOut() : AppTest("skins-in-out") {}

  void SetUp() override {
    AppTest::SetUp();
    // A skip or a fatal failure in the base SetUp() only returns from that function, so it has to
    // be checked here before going on.
    if (IsSkipped() || HasFatalFailure()) return;
    // The app finds the pictures folder the way the desktop does, through user-dirs.dirs in
    // the config folder; the session points XDG_CONFIG_HOME at <scratch>/config.
    pictures_ = dir_ / "pictures";
    // An ofstream does not create folders, so config must exist before the file is written. The
    // pictures folder is only named, not created.
    fs::create_directories(dir_ / "config");
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before a test starts its session.
    std::ofstream(dir_ / "config" / "user-dirs.dirs")
        << "XDG_PICTURES_DIR=\"" << pictures_.string() << "\"\n";
  }

  // The new-skin screen from the toolbar, then its search-by-name panel with `name` typed in.
  static bool TypeNameToSearch(AppSession& session, const std::string& name) {
    // Expects the editor with no screen open. After each click it waits for the map to show the
    // result before sending the next input, and gives up with false at the first step that fails;
    // a wait that did not succeed returns something other than an object.
    if (!session.ClickNamed("buttonNew")) return false;
    if (!session
             .WaitForMap([](const json& m) { return Listed(m, "newCharacter"); },
                         "the new-skin screen")
             .is_object())
      return false;
    if (!session.ClickNamed("searchOnlineButton")) return false;
    if (!session
             .WaitForMap(
                 [](const json& m) {
                   return Listed(m, "onlineNameCanvas") && Named(m["widgets"], "nameField");
                 },
                 "the name panel")
             .is_object())
      return false;
    // Nothing clicks the field first, so the panel itself must have taken the keyboard focus by
    // the time the keys arrive.
    EXPECT_EQ(Xdo({"type", "--delay", "40", name}), 0);
    return session
        .WaitForMap(
            [&name](const json& m) {
              // The keys arrive one by one, 40 ms apart. Waiting for the whole text keeps the
              // caller from confirming a partial name such as "Not".
              const json* field = Named(m["widgets"], "nameField");
              return field && field->value("text", std::string()) == name;
            },
            "the typed name in the name field")
        .is_object();
  }

  fs::path pictures_;
};

TEST_F(SkinsInAndOut, ANameTheServiceKnowsPutsItsSkinOnTheModel) {
  SkinService service([](const std::string& name) { return name == kKnownName; });
  ASSERT_TRUE(service.Start());
  AppSession session(dir_);
  ASSERT_TRUE(session.StartPastWelcome({"--window", "960x720", "--skin-service", service.Url()}));
  // Named() returns a pointer into the map it is given, so the map is kept in a variable instead
  // of being passed as a temporary.
  const json start = session.Map();
  const json* found = Named(start["faces"], "Head.front");
  ASSERT_TRUE(found);
  // The face's corners are taken now and used on the last screenshot; that holds because nothing
  // in the test turns the camera or resizes the window.
  const json face = *found;

  ASSERT_TRUE(TypeNameToSearch(session, kKnownName));
  ASSERT_TRUE(session.ClickNamed("searchOnlineConfirm"));
  // The name panel was listed before the click, so an empty list means that both it and the
  // waiting dialog have closed.
  const json after = session.WaitForMap([](const json& m) { return Screens(m) == json::array(); },
                                        "the editor once the waiting dialog closed");
  ASSERT_TRUE(after.is_object());
  // The whole list is compared, so a repeated request would fail here as well as a wrong name.
  EXPECT_EQ(service.Asked(), std::vector<std::string>{kKnownName}) << "one request, by that name";

  const engine::Image shot = session.QuitWithEscape("skin_by_name.png");
  ASSERT_FALSE(shot.empty());
  for (const auto& [col, row] : {std::pair{1, 1}, {4, 3}, {6, 6}}) {
    const engine::Rgba8 got =
        ShotPixel(shot, CellCentre(face, static_cast<float>(col), static_cast<float>(row)));
    EXPECT_TRUE(Near(got, kServed))
        << "Head.front cell " << col << "," << row << " shows " << Describe(got);
  }
}

TEST_F(SkinsInAndOut, ANameTheServiceDoesNotKnowGetsTheErrorDialogAndKeepsTheSkin) {
  SkinService service([](const std::string&) { return false; });
  ASSERT_TRUE(service.Start());
  AppSession session(dir_);
  ASSERT_TRUE(session.StartPastWelcome({"--window", "960x720", "--skin-service", service.Url()}));
  const json start = session.Map();
  const json* found = Named(start["faces"], "Head.front");
  ASSERT_TRUE(found);
  const json face = *found;

  ASSERT_TRUE(TypeNameToSearch(session, "NoSuchPlayer"));
  ASSERT_TRUE(session.ClickNamed("searchOnlineConfirm"));
  const json error = session.WaitForMap(
      [](const json& m) { return Named(m["widgets"], "errorCanvas") != nullptr; },
      "the error dialog");
  ASSERT_TRUE(error.is_object());
  EXPECT_EQ(Named(error["widgets"], "errorCanvas")->value("text", std::string()),
            "Can't download skin\n1. Check Internet connection.\n2. Check if the name is correct.");
  // The waiting dialog must be missing from the widgets and from the list of screens, which the
  // map reports separately.
  EXPECT_EQ(Named(error["widgets"], "waitingCanvas"), nullptr) << "the waiting dialog is gone";
  EXPECT_FALSE(Listed(error, "waitingCanvas"));
  EXPECT_EQ(service.Asked(), std::vector<std::string>{"NoSuchPlayer"});

  // The dialog is closed before quitting, since the last frame has to show the model without it.
  ASSERT_TRUE(session.ClickNamed("errorButton"));
  ASSERT_TRUE(session
                  .WaitForMap([](const json& m) { return Screens(m) == json::array(); },
                              "the editor once the error dialog closed")
                  .is_object());
  const engine::Image shot = session.QuitWithEscape("skin_404.png");
  ASSERT_FALSE(shot.empty());
  for (const auto& [col, row] : {std::pair{1, 1}, {4, 3}, {6, 6}}) {
    const engine::Rgba8 got =
        ShotPixel(shot, CellCentre(face, static_cast<float>(col), static_cast<float>(row)));
    // Skin() gives the default skin's colour for the cell, so a failed download must have left the
    // model as it was.
    EXPECT_TRUE(Near(got, Skin(face, col, row)))
        << "Head.front cell " << col << "," << row << " still shows the default skin, not "
        << Describe(got);
  }
}

TEST_F(SkinsInAndOut, TheRandomButtonLoadsAListedPlayersSkin) {
  std::vector<std::string> listed;
  {
    std::ifstream in(std::string(VX_TEST_SRC_DIR) + "/assets/skins_list.txt", std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      // The file is read in binary, so a line ending in CRLF keeps its '\r'. Left on, it would
      // make the name differ from the one the service is asked for.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) listed.push_back(line);
    }
  }
  ASSERT_FALSE(listed.empty());
  // Which player gets picked is not known beforehand, so the service answers every name and the
  // test checks afterwards that the name is on the list.
  SkinService service([](const std::string&) { return true; });
  ASSERT_TRUE(service.Start());
  AppSession session(dir_);
  ASSERT_TRUE(session.StartPastWelcome({"--window", "960x720", "--skin-service", service.Url()}));
  const json start = session.Map();
  const json* found = Named(start["faces"], "Body.front");
  ASSERT_TRUE(found);
  const json face = *found;

  ASSERT_TRUE(session.ClickNamed("buttonNew"));
  ASSERT_TRUE(
      session.WaitForMap([](const json& m) { return Listed(m, "newCharacter"); }, "new-skin screen")
          .is_object());
  ASSERT_TRUE(session.ClickNamed("randomOnlineButton"));
  ASSERT_TRUE(session
                  .WaitForMap([](const json& m) { return Screens(m) == json::array(); },
                              "the editor once the waiting dialog closed")
                  .is_object());
  const std::vector<std::string> asked = service.Asked();
  // Fatal on purpose: asked[0] below needs an entry.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(std::find(listed.begin(), listed.end(), asked[0]), listed.end())
      << asked[0] << " is one of the random-skin list's players";

  const engine::Image shot = session.QuitWithEscape("skin_random.png");
  ASSERT_FALSE(shot.empty());
  for (const auto& [col, row] : {std::pair{1, 1}, {4, 6}, {6, 10}}) {
    const engine::Rgba8 got =
        ShotPixel(shot, CellCentre(face, static_cast<float>(col), static_cast<float>(row)));
    EXPECT_TRUE(Near(got, kServed))
        << "Body.front cell " << col << "," << row << " shows " << Describe(got);
  }
}

TEST_F(SkinsInAndOut, TheGalleryButtonWritesTheSkinIntoThePicturesFolder) {
  constexpr int kCol = 3, kRow = 5;  // a cell of Body.front (8 x 12)
  AppSession session(dir_);
  ASSERT_TRUE(session.StartPastWelcome({"--window", "960x720"}));
  const json start = session.Map();
  const json* found = Named(start["faces"], "Body.front");
  ASSERT_TRUE(found);
  const json face = *found;
  ASSERT_TRUE(session.ClickNamed("buttonPencil"));
  session.ClickAt(CellCentre(face, kCol, kRow));

  ASSERT_TRUE(session.ClickNamed("buttonSave"));
  ASSERT_TRUE(
      session
          .WaitForMap([](const json& m) { return Screens(m) == json::array({"saveCharacter"}); },
                      "the save screen")
          .is_object());
  ASSERT_TRUE(session.ClickNamed("galleryButton"));
  const json info =
      session.WaitForMap([](const json& m) { return Named(m["widgets"], "infoCanvas") != nullptr; },
                         "the info dialog");
  ASSERT_TRUE(info.is_object());
  // The match is exact, including the space at the end of the text.
  EXPECT_EQ(Named(info["widgets"], "infoCanvas")->value("text", std::string()),
            "Success!\nSkin is saved to gallery. ");
  EXPECT_FALSE(Listed(info, "saveCharacter")) << "the save screen hid itself";

  std::vector<fs::path> saved;
  std::error_code ec;
  // With the error code, a missing folder gives an empty loop instead of an exception, and the
  // size check below reports it.
  for (const auto& entry : fs::directory_iterator(pictures_ / "Vexelbrush", ec))
    saved.push_back(entry.path());
  ASSERT_EQ(saved.size(), 1u) << "one file in <pictures>/Vexelbrush";
  const std::string file = saved[0].filename().string();
  // The length check comes first, so that the later offsets stay in range and at least one digit
  // is required: "Skin1.png" has 9 characters and passes, "Skin.png" has 8 and fails.
  EXPECT_TRUE(
      file.size() > 8 && file.rfind("Skin", 0) == 0 && file.substr(file.size() - 4) == ".png" &&
      std::all_of(file.begin() + 4, file.end() - 4, [](char c) { return c >= '0' && c <= '9'; }))
      << file << " is named Skin<n>.png";
  engine::Image png;
  ASSERT_TRUE(engine::LoadPngFile(saved[0].string(), png).ok());
  ASSERT_EQ(png.width(), 64);
  ASSERT_EQ(png.height(), 64);

  // The painted cell's pixel, found as Skin() finds it; every other pixel is the default skin's.
  const int paintX = face["skinX"].get<int>() + kCol;
  // On this 12-row face, row 5 is 12 - 1 - 5 = 6 rows below skinY when the face is stored
  // reversed, and 5 rows below it otherwise.
  const int paintY =
      face["skinY"].get<int>() +
      (face["reversedPixel"].get<bool>() ? face["height"].get<int>() - 1 - kRow : kRow);
  // No tolerance here, as the file holds the colour itself and not a rendered picture of it: the
  // pixel must be exactly 59,153,216,255.
  EXPECT_TRUE(Near(png.GetPixel8(paintX, paintY), kPaint, 0) &&
              png.GetPixel8(paintX, paintY).a == 255)
      << "the tapped cell, " << Describe(png.GetPixel8(paintX, paintY));
  int differing = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      if (x == paintX && y == paintY) continue;
      const engine::Rgba8 a = png.GetPixel8(x, y), b = steve_.GetPixel8(x, y);
      // Two fully transparent pixels count as equal whatever their colour channels hold, since
      // that colour is not visible.
      const bool same = a.a == b.a && (a.a == 0 || Near(a, b, 0));
      // The count rises for every differing pixel, but only the first five are described, which
      // keeps the output short if the whole skin is wrong.
      if (!same && ++differing <= 5)
        ADD_FAILURE() << "pixel " << x << "," << y << ": saved " << Describe(a) << ", default "
                      << Describe(b);
    }
  EXPECT_EQ(differing, 0) << "pixels unlike the default skin besides the tapped one";

  ASSERT_TRUE(session.ClickNamed("infoButton"));
  EXPECT_TRUE(session
                  .WaitForMap([](const json& m) { return Screens(m) == json::array(); },
                              "the editor once the info dialog closed")
                  .is_object());
  EXPECT_FALSE(session.QuitWithEscape("skin_saved.png").empty());
}

}  // namespace
