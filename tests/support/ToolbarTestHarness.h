#pragma once
// The headless editor with its interface event system on, for the toolbar and advert gate
// tests: widgets are found by object name and clicked through the real event system (a press
// and a release, one frame each, at the widget's centre in window pixels); the clock is moved
// by whole steps so a frame lands on an exact time; an interstitial of the fake advertising SDK
// can be handed to the advert controller as the loading will do.
#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "app/screens/toolbar/CircleButton.h"
#include "app/screens/toolbar/MasterCanvas.h"
#include "app/services/AdController.h"
#include "app/services/SoundController.h"
#include "app/tools/CameraController.h"
#include "app/tools/PaintTool.h"
#include "app/tools/ToolBox.h"
#include "engine/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/fake/FakeAds.h"
#include "support/AppHarness.h"

namespace testing_app {

struct ToolbarHarness : AppHarness {
  // The first frame runs at t = 0 s; with `dismissWelcome` the panel is then clicked away as
  // its follow-up would, so that the toolbar is in reach.
  explicit ToolbarHarness(bool dismissWelcome = true, glm::ivec2 window = {960, 720}) {
    services.ads = &ads;
    backend.SetWindowSize(window);
    Frames(1);
    if (dismissWelcome) {
      toolbar().WelcomePanelClickedDelegate();
      Frames(1);
    }
  }

  app::RootController& ctrl() { return *sceneRoot().controller; }
  app::MasterCanvas& toolbar() { return *sceneRoot().view->masterCanvas; }
  app::AdController& ad() { return *ctrl().ad; }
  int clicks() { return audio.PlayCount(ctrl().sound->clickSound); }

  // The next frame runs `seconds` later than the last one (then steps go back to none, so
  // the clock holds still until told).
  void AdvanceTo(double seconds) {
    backend.SetFrameStep(seconds - backend.Now());
    Frames(1);
    backend.SetFrameStep(0.0);
  }

  // A loaded, showable interstitial taken into use by the advert controller.
  platform::FakeInterstitial& LoadInterstitial() {
    auto ad = std::make_shared<platform::FakeInterstitial>();
    ads.interstitials.push_back(ad);
    this->ad().UseInterstitial(ad);
    return *ad;
  }

  engine::GameObject* Find(std::string_view name) {
    for (const auto& go : world.objects())
      if (go->name() == name && go->activeInHierarchy()) return go.get();
    return nullptr;
  }
  engine::ui::Rect RectOf(std::string_view name) {
    engine::GameObject* go = Find(name);
    EXPECT_NE(go, nullptr) << name;
    return go ? engine::ui::ScreenRectOf(*go) : engine::ui::Rect{};
  }
  static glm::vec2 Centre(const engine::ui::Rect& r) {
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  }
  void Tap(glm::vec2 p) {
    backend.PointerMove(p);
    backend.PointerDown(p);
    Frames(1);
    backend.PointerUp(p);
    Frames(1);
  }
  void Click(std::string_view name) { Tap(Centre(RectOf(name))); }

  // The controller objects that are on, and the tool buttons whose ring shows.
  engine::GameObject* ActiveTool() {
    engine::GameObject* on = nullptr;
    int count = 0;
    for (engine::Component* c : Tools())
      if (c->gameObject().activeSelf()) {
        on = &c->gameObject();
        ++count;
      }
    EXPECT_EQ(count, 1) << "exactly one tool controller is on";
    return on;
  }
  app::CircleButton* RingedButton() {
    app::CircleButton* ringed = nullptr;
    int count = 0;
    for (const app::MasterCanvas::CommandButton& b : toolbar().buttons)
      if (b.command->tool && b.button->selectorRing->gameObject().activeInHierarchy()) {
        ringed = b.button;
        ++count;
      }
    EXPECT_EQ(count, 1) << "exactly one ring shows";
    return ringed;
  }
  // The five tool controllers, in the order the toolbar switches them off.
  std::vector<engine::Component*> Tools() {
    return {ctrl().camera, ctrl().pencil,  ctrl().bucket,
            ctrl().eraser, ctrl().dropper, ctrl().tools->FindTool("shade")};
  }

  platform::FakeAds ads;
};

}  // namespace testing_app
