#pragma once
// What the promotion tests do to the headless editor as a person would: tap the welcome panel
// away, click a shown widget by its name (one press and one release over its centre, a frame
// each), and read the open screens and the shown widgets from the UI map.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/diagnostics/UiMapWriter.h"
#include "app/screens/toolbar/MasterCanvas.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "support/AppHarness.h"

namespace testing_app {

using Strings = std::vector<std::string>;

// The first frame (every component starts), then the welcome panel away.
inline void StartPastWelcome(AppHarness& h) {
  h.Frames(1);
  h.sceneRoot().view->masterCanvas->WelcomePanelClickedDelegate();
  h.Frames(1);
}

inline Strings OpenScreens(AppHarness& h) {
  Strings names;
  const nlohmann::json map = app::UiMapWriter::Build(h.world);
  for (const auto& n : map["screens"]) names.push_back(n);
  return names;
}

// The UI map's entry of the shown widget `name`, or null.
inline nlohmann::json MapWidget(AppHarness& h, const std::string& name) {
  const nlohmann::json map = app::UiMapWriter::Build(h.world);
  for (const auto& w : map["widgets"])
    if (w["name"] == name) return w;
  return nullptr;
}

// Clicks the centre of the widget the UI map lists as `name`; fails the test when none is.
inline void ClickWidget(AppHarness& h, const std::string& name) {
  const nlohmann::json w = MapWidget(h, name);
  ASSERT_TRUE(w.is_object()) << name << " is not on screen";
  const auto& r = w["rect"];
  const glm::vec2 p{r[0].get<float>() + r[2].get<float>() * 0.5f,
                    r[1].get<float>() + r[3].get<float>() * 0.5f};
  h.backend.PointerMove(p);
  h.backend.PointerDown(p);
  h.Frames(1);
  h.backend.PointerUp(p);
  h.Frames(1);
}

}  // namespace testing_app
