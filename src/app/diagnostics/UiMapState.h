#pragma once
// What the UI map gives as the on/off state of a widget that shows one (a ringed toolbar
// button, a body part of the viewer): read from what is drawn, so that a test sees the cue the
// user sees. The screen builders attach it; the UI map writer reads it as "checked".
#include <functional>

#include "engine/Component.h"

namespace app {

class UiMapState : public engine::Component {
 public:
  std::function<bool()> checked;
};

}  // namespace app
