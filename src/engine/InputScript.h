#pragma once
// A test aid: a small text of timed input events that a back end feeds in at their times, as
// if a person made them (for touch, where no real touch source exists). One event a line:
//
//   TIME finger-down|finger-move|finger-up ID X Y
//   TIME mouse-move X Y
//   TIME mouse-down|mouse-up left|right|middle X Y
//   TIME wheel DY
//   TIME key NAME            (a press and its release; NAME: a letter, a digit or home)
//
// TIME is seconds from the first frame, not below the line before; X and Y are window pixels
// from the top-left; ID is a finger's number (0 to 1000). Blank lines and lines starting with
// '#' are skipped. Anything else is an error that names the line.
#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Input.h"
#include "engine/Status.h"

namespace engine {

struct ScriptEvent {
  enum class Kind { FingerDown, FingerMove, FingerUp, MouseMove, MouseDown, MouseUp, Wheel, Key };
  double time = 0.0;
  Kind kind = Kind::MouseMove;
  std::int64_t finger = 0;
  int button = 0;  // 0 left, 1 right, 2 middle
  glm::vec2 position{0.0f};
  float wheel = 0.0f;
  Key key = Key::Unknown;
};

// The events of `text`, in order; on an error, `out` is left empty.
Status ParseInputScript(std::string_view text, std::vector<ScriptEvent>& out);

}  // namespace engine
