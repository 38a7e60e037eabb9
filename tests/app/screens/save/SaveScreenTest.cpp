// The save screen in the headless editor, through real clicks: the toolbar's save button waits
// for a due advert; each of the screen's buttons plays the click sound and hides the screen
// first; the gallery and share buttons then save or share at once without a ready advert, and
// with one (however soon after the last) only when it is closed or clicked, once; the gallery
// reports its outcome in a dialog, the share in none. The recording fakes note the state of
// the editor at the moment each call comes.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/core/RootController.h"
#include "app/diagnostics/UiMapWriter.h"
#include "app/screens/dialogs/ErrorCanvas.h"
#include "app/screens/dialogs/InfoCanvas.h"
#include "app/screens/save/SaveCharacterCanvas.h"
#include "engine/image/Image.h"
#include "engine/image/Png.h"
#include "engine/render/ModelPicture.h"
#include "engine/ui/Text.h"
#include "support/RecordingServices.h"
#include "support/ToolbarTestHarness.h"

namespace testing_app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Save : ToolbarHarness {
  explicit Save(glm::ivec2 window = {960, 720}) : ToolbarHarness(true, window) {
    services.gallery = &gallery;
    services.share = &share;
    cache = fs::path(::testing::TempDir()) /
            ("vx-save-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::create_directories(cache);
    services.folders.cache = cache;
    moments.describe = [this] { return State(); };
    services.drawModelPicture = [this](const engine::PictureView& view, engine::Image& out) {
      return engine::DrawModelPicture(runner->batcher(), backend.Device(), view, out);
    };
  }
  ~Save() { fs::remove_all(cache); }

  app::SaveCharacterCanvas& screen() { return *sceneRoot().view->saveCharacter; }
  bool open() { return screen().gameObject().activeSelf(); }
  // "clicks=N", the save screen, the adverts shown so far, the dialogs up.
  std::string State() {
    std::string s = "clicks=" + std::to_string(clicks());
    if (open()) s += " save";
    int shown = 0;
    for (const auto& ad : ads.interstitials) shown += ad->showCount;
    if (shown) s += " ads=" + std::to_string(shown);
    if (sceneRoot().view->infoCanvas->shown()) s += " info";
    if (sceneRoot().view->errorCanvas->shown()) s += " error";
    return s;
  }

  Moments moments;
  RecordingGallery gallery{moments};
  RecordingShare share{moments};
  fs::path cache;
};

TEST(SaveScreen, TheToolbarButtonWaitsForADueAdvert) {
  Save h;
  platform::FakeInterstitial& advert = h.LoadInterstitial();
  h.Click("buttonSave");
  EXPECT_EQ(h.State(), "clicks=0 ads=1") << "the screen waits for the advert";
  advert.RaiseClosed();
  h.Frames(1);
  EXPECT_EQ(h.State(), "clicks=1 save ads=1");
  const json map = app::UiMapWriter::Build(h.world);
  EXPECT_EQ(map["screens"], json::array({"saveCharacter"}));

  // Keys leave the editor alone behind it.
  h.backend.KeyPress(engine::Key::P);
  h.backend.KeyRelease(engine::Key::P);
  h.Frames(1);
  EXPECT_EQ(h.RingedButton(), h.toolbar().Button(app::CommandId::Rotate));
  EXPECT_TRUE(h.moments.seen.empty());
}

TEST(SaveScreen, EachButtonHidesTheScreenFirstAndSavesOrSharesAfterAReadyAdvert) {
  enum class Advert { None, Closed, Clicked };
  struct Case {
    const char* what;
    const char* button;
    Advert advert;
    bool galleryFails;
    std::string call;         // the one call it makes (a prefix), empty for none
    std::string afterClick;   // the state right after the click
    std::string stateAtCall;  // when the call came
    std::string afterAdvert;  // once the advert has ended (and a frame has run)
  };
  const std::string save = "save Vexelbrush/Skin";
  const Case cases[] = {
      {"gallery", "galleryButton", Advert::None, false, save, "clicks=2 info", "clicks=2", ""},
      {"gallery fails", "galleryButton", Advert::None, true, save, "clicks=2 error", "clicks=2",
       ""},
      {"gallery after advert", "galleryButton", Advert::Closed, false, save, "clicks=2 ads=1",
       "clicks=2 ads=1", "clicks=2 ads=1 info"},
      {"gallery after clicked advert", "galleryButton", Advert::Clicked, false, save,
       "clicks=2 ads=1", "clicks=2 ads=1", "clicks=2 ads=1 info"},
      {"picture", "renderButton", Advert::None, false, "save Vexelbrush/Render1.png",
       "clicks=2 info", "clicks=2", ""},
      {"picture fails", "renderButton", Advert::None, true, "save Vexelbrush/Render1.png",
       "clicks=2 error", "clicks=2", ""},
      {"picture after advert", "renderButton", Advert::Closed, false, "save Vexelbrush/Render1.png",
       "clicks=2 ads=1", "clicks=2 ads=1", "clicks=2 ads=1 info"},
      {"share", "shareButton", Advert::None, false, "share Skin.png", "clicks=2", "clicks=2", ""},
      {"share after advert", "shareButton", Advert::Closed, false, "share Skin.png",
       "clicks=2 ads=1", "clicks=2 ads=1", "clicks=2 ads=1"},
      {"close", "closeButton", Advert::None, false, "", "clicks=2", "", ""},
      {"close with advert ready", "closeButton", Advert::Closed, false, "", "clicks=2", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Save h;
    if (c.galleryFails) h.gallery.failSaves = "disk full";
    h.Click("buttonSave");  // no advert loaded yet: the screen opens at once
    ASSERT_EQ(h.State(), "clicks=1 save");
    platform::FakeInterstitial* advert = nullptr;
    if (c.advert != Advert::None) {
      advert = &h.LoadInterstitial();
      // One was just shown: the toolbar's gate would wait 240 s; this screen does not.
      h.ad().lastInterstitial = h.world.time().time();
    }
    h.Click(c.button);
    EXPECT_EQ(h.State(), c.afterClick);
    if (advert && !c.call.empty()) {
      EXPECT_TRUE(h.moments.seen.empty()) << "nothing before the advert ends";
      if (c.advert == Advert::Clicked) advert->RaiseClicked();
      advert->RaiseClosed();  // after a click too: the action runs once
      h.Frames(1);
      EXPECT_EQ(h.State(), c.afterAdvert);
    }
    if (c.call.empty()) {
      EXPECT_TRUE(h.moments.seen.empty()) << h.moments.seen.front().call;
      continue;
    }
    ASSERT_EQ(h.moments.seen.size(), 1u);
    EXPECT_EQ(h.moments.seen[0].call.rfind(c.call, 0), 0u) << h.moments.seen[0].call;
    EXPECT_EQ(h.moments.seen[0].state, c.stateAtCall);
  }
}

// The picture entry's pictures: numbered from 1 without overwriting, the size asked for, the
// success dialog's own text; where no picture can be drawn, the gallery's error dialog.
TEST(SaveScreen, ThePictureEntrySavesNumberedPicturesOrSaysItCannot) {
  Save h;
  for (const char* name : {"Render1.png", "Render2.png"}) {
    h.Click("buttonSave");
    h.Click("renderButton");
    ASSERT_EQ(h.gallery.saves().size(), name[6] == '1' ? 1u : 2u);
    EXPECT_EQ(h.gallery.saves().back().fileName, name);
    engine::Image picture;
    ASSERT_TRUE(engine::DecodePng(h.gallery.saves().back().bytes, picture).ok());
    EXPECT_EQ(picture.width(), app::SaveCharacterCanvas::kRenderSize);
    EXPECT_EQ(picture.height(), app::SaveCharacterCanvas::kRenderSize);
    EXPECT_EQ(h.sceneRoot().view->infoCanvas->info->text, "Picture is saved to gallery.");
    EXPECT_EQ(h.sceneRoot().view->infoCanvas->title->text, "Success!");
    h.sceneRoot().view->infoCanvas->Hide();
  }
  EXPECT_EQ(h.backend.recorder().picturesDrawn, 2u);

  Save none;
  none.services.drawModelPicture = nullptr;
  none.Click("buttonSave");
  none.Click("renderButton");
  EXPECT_EQ(none.State(), "clicks=2 error");
  EXPECT_TRUE(none.gallery.saves().empty());
}

TEST(SaveScreen, EveryButtonFitsSmallWindows) {
  for (glm::ivec2 window : {glm::ivec2{480, 480}, glm::ivec2{480, 900}, glm::ivec2{900, 480}}) {
    SCOPED_TRACE(std::to_string(window.x) + "x" + std::to_string(window.y));
    Save h(window);
    h.Click("buttonSave");
    std::vector<engine::ui::Rect> rects;
    for (const char* name : {"galleryButton", "renderButton", "shareButton", "closeButton"}) {
      const engine::ui::Rect r = h.RectOf(name);
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= window.x && r.y + r.height <= window.y &&
                  r.height >= 36.0f)
          << name;
      for (const engine::ui::Rect& o : rects)
        EXPECT_FALSE(r.x < o.x + o.width && o.x < r.x + r.width && r.y < o.y + o.height &&
                     o.y < r.y + r.height)
            << name;
      rects.push_back(r);
    }
  }
}

}  // namespace
}  // namespace testing_app
