// The new-skin screen and its name panel in the headless editor, through real clicks and
// keys: the toolbar's new-skin button waits for a due advert, the open screen keeps the tools
// off the model, each button takes its steps in order (the click sound, the screen closed,
// the waiting dialog, the call it makes, as the recording fakes saw them when the call came),
// the name panel passes the name exactly as typed and keeps it, keys and the wheel leave the
// editor alone while the panel is up, and every button fits small windows.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/core/RootController.h"
#include "app/diagnostics/UiMapWriter.h"
#include "app/model/BodyPart.h"
#include "app/online/SkinAddress.h"
#include "app/screens/catalog/CatalogCanvas.h"
#include "app/screens/dialogs/ErrorCanvas.h"
#include "app/screens/dialogs/WaitingCanvas.h"
#include "app/screens/newskin/NewCharacterCanvas.h"
#include "engine/Camera.h"
#include "engine/ui/InputField.h"
#include "support/RecordingServices.h"
#include "support/ToolbarTestHarness.h"

namespace testing_app {
namespace {

using engine::Key;
using nlohmann::json;

struct NewSkin : ToolbarHarness {
  explicit NewSkin(glm::ivec2 window = {960, 720}) : ToolbarHarness(true, window) {
    services.web = &recordingWeb;
    services.gallery = &gallery;
    moments.describe = [this] { return State(); };
  }

  app::NewCharacterCanvas& screen() { return *sceneRoot().view->newCharacter; }
  bool open() { return screen().gameObject().activeSelf(); }
  bool namePanelOpen() { return screen().onlineNameCanvas->activeSelf(); }
  engine::ui::InputField& nameField() {
    return *screen().onlineNameCanvas->GetComponentsInChildren<engine::ui::InputField>(true)[0];
  }
  bool waiting() { return sceneRoot().view->waitingCanvas->shown(); }
  bool error() { return sceneRoot().view->errorCanvas->shown(); }
  bool catalogue() {
    const app::CatalogCanvas* c = screen().catalogCanvas;
    return c && c->shown();
  }
  // "clicks=N" and what is up, in a fixed order.
  std::string State() {
    std::string s = "clicks=" + std::to_string(clicks());
    if (open()) s += " newSkin";
    if (namePanelOpen()) s += " names";
    if (waiting()) s += " waiting";
    if (error()) s += " error";
    if (catalogue()) s += " catalogue";
    return s;
  }
  std::vector<std::string> Screens() {
    const json map = app::UiMapWriter::Build(world);
    std::vector<std::string> out;
    for (const json& s : map["screens"]) out.push_back(s);
    return out;
  }

  app::BodyPart& Face(const std::string& name) {
    for (app::BodyPart* bp : character().bodyParts)
      if (bp->gameObject().name() == name) return *bp;
    ADD_FAILURE() << "no face " << name;
    return *character().bodyParts.front();
  }
  glm::vec2 CellOnScreen(app::BodyPart& face, int i, int j) {
    const glm::vec3 s =
        world.mainCamera()->WorldToScreenPoint(face.GetPixel(i, j)->transform().position());
    return {s.x, s.y};
  }
  // Every cell of every face with a grid, by face and cell.
  std::map<std::string, std::vector<engine::Color>> Cells() {
    std::map<std::string, std::vector<engine::Color>> out;
    for (app::BodyPart* bp : character().bodyParts) {
      if (!bp->HasPixelsData()) continue;
      auto& cells = out[bp->gameObject().name()];
      for (int j = 0; j < bp->height; ++j)
        for (int i = 0; i < bp->width; ++i) cells.push_back(bp->GetPixelColor(i, j));
    }
    return out;
  }
  void Key1(Key key, engine::KeyMods mods = {}) {
    backend.KeyPress(key, mods);
    backend.KeyRelease(key);
    Frames(1);
  }

  Moments moments;
  RecordingWeb recordingWeb{moments};
  RecordingGallery gallery{moments};
};

TEST(NewSkinScreen, TheToolbarButtonWaitsForADueAdvertAndTheOpenScreenKeepsToolsOff) {
  NewSkin h;
  h.Click("buttonPencil");
  app::BodyPart& body = h.Face("Body.front");
  const engine::Color before = body.GetPixelColor(3, 5);
  platform::FakeInterstitial& advert = h.LoadInterstitial();

  h.Click("buttonNew");
  EXPECT_EQ(advert.showCount, 1);
  EXPECT_FALSE(h.open()) << "the screen waits for the advert";
  EXPECT_EQ(h.clicks(), 1) << "only the pencil's click so far";
  advert.RaiseClosed();
  h.Frames(1);
  EXPECT_EQ(h.State(), "clicks=2 newSkin");
  EXPECT_EQ(h.Screens(), std::vector<std::string>{"newCharacter"});
  EXPECT_FALSE(h.ctrl().AllowAction());

  // A tap beside the card, the rotate key, the wheel: the editor keeps still.
  const float distance = h.ctrl().camera->distance;
  h.Tap({150.0f, 360.0f});
  h.Key1(Key::R);
  h.backend.Wheel(1.0f);
  h.Frames(1);
  EXPECT_EQ(body.GetPixelColor(3, 5), before);
  EXPECT_EQ(h.State(), "clicks=2 newSkin");
  EXPECT_EQ(h.RingedButton(), h.toolbar().Button(app::CommandId::Pencil));
  EXPECT_FLOAT_EQ(h.ctrl().camera->distance, distance);

  h.Click("buttonCancel");
  EXPECT_TRUE(h.ctrl().AllowAction());
  EXPECT_TRUE(h.sceneRoot().screens().empty());
  h.Tap(h.CellOnScreen(body, 3, 5));
  EXPECT_NE(body.GetPixelColor(3, 5), before) << "the pencil paints again";
}

TEST(NewSkinScreen, EachButtonTakesItsStepsInOrder) {
  struct Case {
    const char* button;
    std::string callPrefix;  // every call the button makes starts so; empty: it makes none
    std::string stateAtCalls;
    std::string after;
  };
  const std::string skins = "GET " + std::string(app::kDefaultSkinService);
  const Case cases[] = {
      // The click sounds first (its builder plays it), then the catalogue shows (and starts
      // its page's downloads) before the close.
      {"catalogButton", skins, "clicks=2 newSkin catalogue", "clicks=2 catalogue"},
      {"steveButton", "", "", "clicks=2"},
      // The picker opens after the screen has gone.
      {"galleryButton", "pick image/*", "clicks=2", "clicks=2"},
      {"searchOnlineButton", "", "", "clicks=2 names"},
      // The waiting dialog is up before the download starts and the screen closes; the
      // service, which knows no one, answers in the same frame.
      {"randomOnlineButton", skins, "clicks=2 newSkin waiting", "clicks=2 error"},
      {"buttonCancel", "", "", "clicks=2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    NewSkin h;
    h.Click("buttonNew");
    ASSERT_EQ(h.State(), "clicks=1 newSkin");
    h.Click(c.button);
    EXPECT_EQ(h.State(), c.after);
    EXPECT_TRUE(h.ctrl().AllowAction());
    if (c.callPrefix.empty()) {
      EXPECT_TRUE(h.moments.seen.empty()) << h.moments.seen.front().call;
      continue;
    }
    ASSERT_FALSE(h.moments.seen.empty());
    for (const Moments::Moment& m : h.moments.seen) {
      EXPECT_EQ(m.call.rfind(c.callPrefix, 0), 0u) << m.call;
      EXPECT_EQ(m.state, c.stateAtCalls) << m.call;
    }
  }
}

TEST(NewSkinScreen, TheDefaultSkinButtonPutsSteveBackOnEveryCell) {
  NewSkin h;
  const auto steve = h.Cells();
  h.Click("buttonPencil");
  app::BodyPart& body = h.Face("Body.front");
  app::BodyPart& head = h.Face("Head.front");
  h.Tap(h.CellOnScreen(body, 3, 5));
  h.Tap(h.CellOnScreen(head, 2, 2));
  ASSERT_NE(h.Cells(), steve) << "painted";

  h.Click("buttonNew");
  h.Click("steveButton");
  EXPECT_EQ(h.Cells(), steve);
  EXPECT_EQ(h.State(), "clicks=3");
  EXPECT_TRUE(h.sceneRoot().screens().empty()) << "no dialog";
  EXPECT_EQ(h.RingedButton(), h.toolbar().Button(app::CommandId::Pencil)) << "the tool stays";
}

TEST(NewSkinScreen, TheNamePanelPassesTheNameExactlyAsTypedAndKeepsIt) {
  struct Case {
    std::string name;
    bool byReturn;  // Return in the field instead of the Download button
  };
  const Case cases[] = {{"Notch", false},   {"", false},           {"  two words ", false},
                        {"a/b?c#d", false}, {"J\u00fcrgen", true}, {"", true}};
  NewSkin h;
  std::string last;
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.name + "\"");
    h.Click("buttonNew");
    h.Click("searchOnlineButton");
    ASSERT_EQ(h.State(), "clicks=" + std::to_string(h.clicks()) + " names");
    EXPECT_EQ(h.Screens(), std::vector<std::string>{"onlineNameCanvas"});
    // Ready for typing, the last name still there and selected, so typing replaces it.
    EXPECT_TRUE(h.nameField().isFocused());
    EXPECT_EQ(h.nameField().text(), last);
    if (c.name.empty()) {
      h.Key1(Key::Backspace);
    } else {
      h.backend.Type(c.name);
      h.Frames(1);
    }
    ASSERT_EQ(h.nameField().text(), c.name);

    const int clicks = h.clicks();
    h.moments.seen.clear();
    if (c.byReturn)
      h.Key1(Key::Return);
    else
      h.Click("searchOnlineConfirm");
    ASSERT_EQ(h.moments.seen.size(), 1u);
    EXPECT_EQ(h.moments.seen[0].call, "GET " + app::SkinAddress(h.services.skinService, c.name));
    EXPECT_EQ(h.moments.seen[0].state, "clicks=" + std::to_string(clicks) + " names waiting");
    // The panel gone, back to the editor, not to the new-skin screen; the service does not
    // know the name, and the download's own error has replaced the wait.
    EXPECT_EQ(h.State(), "clicks=" + std::to_string(clicks + 1) + " error");
    h.Click("errorButton");
    EXPECT_TRUE(h.sceneRoot().screens().empty());
    last = c.name;
  }
}

TEST(NewSkinScreen, TheNamePanelCancelsBackToTheEditor) {
  NewSkin h;
  h.Click("buttonNew");
  h.Click("searchOnlineButton");
  h.backend.Type("Notch");
  h.Frames(1);
  h.Click("searchOnlineCancel");
  EXPECT_EQ(h.State(), "clicks=3");
  EXPECT_TRUE(h.moments.seen.empty()) << "no download";
  EXPECT_TRUE(h.sceneRoot().screens().empty());
  EXPECT_TRUE(h.ctrl().AllowAction());
}

TEST(NewSkinScreen, KeysAndTheWheelLeaveTheEditorAloneWhileTheNamePanelIsUp) {
  NewSkin h;
  h.Click("buttonNew");
  h.Click("searchOnlineButton");
  const float distance = h.ctrl().camera->distance;
  const engine::KeyMods ctrl{true, false, false};
  auto typeKeys = [&h, ctrl] {
    // As a keyboard sends them: the key, and the text it types.
    h.backend.KeyPress(Key::P);
    h.backend.Type("p");
    h.backend.KeyRelease(Key::P);
    h.backend.KeyPress(Key::Minus);
    h.backend.Type("-");
    h.backend.KeyRelease(Key::Minus);
    h.backend.KeyPress(Key::N);
    h.backend.Type("n");
    h.backend.KeyRelease(Key::N);
    h.backend.KeyPress(Key::S, ctrl);
    h.backend.KeyRelease(Key::S);
    h.backend.Wheel(-1.0f);
    h.Frames(1);
  };
  typeKeys();
  EXPECT_EQ(h.nameField().text(), "p-n") << "the letters are the name's";
  EXPECT_EQ(h.RingedButton(), h.toolbar().Button(app::CommandId::Rotate));
  EXPECT_FLOAT_EQ(h.ctrl().camera->distance, distance);
  EXPECT_EQ(h.State(), "clicks=2 names") << "no screen opened by N or Ctrl+S";

  // The field let go (a press on the card's title), the panel still covers the editor.
  const engine::ui::Rect card = h.RectOf("onlineNameCanvas");
  h.Tap({card.x + card.width * 0.5f, card.y + 12.0f});
  ASSERT_FALSE(h.nameField().isFocused());
  typeKeys();
  EXPECT_EQ(h.nameField().text(), "p-n");
  EXPECT_EQ(h.RingedButton(), h.toolbar().Button(app::CommandId::Rotate));
  EXPECT_FLOAT_EQ(h.ctrl().camera->distance, distance);
  EXPECT_EQ(h.State(), "clicks=2 names");

  h.Click("searchOnlineCancel");
  h.Key1(Key::P);
  EXPECT_EQ(h.RingedButton(), h.toolbar().Button(app::CommandId::Pencil)) << "keys are back";
}

TEST(NewSkinScreen, EveryButtonFitsSmallWindows) {
  const std::vector<std::string> screenButtons = {"catalogButton",      "steveButton",
                                                  "galleryButton",      "searchOnlineButton",
                                                  "randomOnlineButton", "buttonCancel"};
  const std::vector<std::string> panelButtons = {"nameField", "searchOnlineCancel",
                                                 "searchOnlineConfirm"};
  auto inside = [](const engine::ui::Rect& r, glm::ivec2 w) {
    return r.x >= 0 && r.y >= 0 && r.x + r.width <= w.x && r.y + r.height <= w.y && r.width > 0 &&
           r.height > 0;
  };
  auto overlap = [](const engine::ui::Rect& a, const engine::ui::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
  };
  for (glm::ivec2 window :
       {glm::ivec2{480, 480}, glm::ivec2{480, 900}, glm::ivec2{900, 480}, glm::ivec2{960, 720}}) {
    SCOPED_TRACE(std::to_string(window.x) + "x" + std::to_string(window.y));
    NewSkin h(window);
    for (const auto* names : {&screenButtons, &panelButtons}) {
      if (names == &screenButtons) {
        h.Click("buttonNew");
      } else {
        h.Click("searchOnlineButton");
      }
      std::vector<engine::ui::Rect> rects;
      for (const std::string& name : *names) {
        const engine::ui::Rect r = h.RectOf(name);
        EXPECT_TRUE(inside(r, window)) << name;
        EXPECT_GE(r.height, 36.0f) << name << " stays a target";
        for (const engine::ui::Rect& other : rects) EXPECT_FALSE(overlap(r, other)) << name;
        rects.push_back(r);
      }
    }
  }
}

}  // namespace
}  // namespace testing_app
