#pragma once
// The editor's colours and the covering screens' common lengths, shared by every screen so that
// the toolbar, the modal screens and the welcome panel read as one app: dark surfaces, light
// text, one blue accent, one button height.
#include "engine/Color.h"

namespace app::theme {

using engine::Color;

constexpr Color kBackdrop{0.02f, 0.03f, 0.05f, 0.6f};    // dims the editor behind a modal screen
constexpr Color kBackground{0.07f, 0.08f, 0.10f, 1.0f};  // full-window panels (welcome)
constexpr Color kStrip{0.07f, 0.08f, 0.10f, 0.86f};      // the toolbar's strips
constexpr Color kPanel{0.125f, 0.137f, 0.165f, 1.0f};    // a modal screen's card
constexpr Color kSurface{0.2f, 0.216f, 0.259f, 1.0f};    // buttons and tracks
constexpr Color kField{0.075f, 0.082f, 0.1f, 1.0f};      // text fields
constexpr Color kAccent{0.231f, 0.6f, 0.847f, 1.0f};     // the app's blue, 3B99D8
constexpr Color kText{0.95f, 0.96f, 0.98f, 1.0f};
constexpr Color kTextDim{0.62f, 0.66f, 0.73f, 1.0f};

// In canvas units.
constexpr float kButtonHeight = 44.0f;  // a card's buttons and one-line text fields
constexpr float kCardInset = 24.0f;     // between a card's side (or bottom) edge and what it holds
constexpr float kCardRadius = 18.0f;    // a card's rounded corners
constexpr float kButtonRadius = 12.0f;  // a card's buttons' rounded corners
constexpr float kFieldRadius = 10.0f;   // a text field's rounded corners

}  // namespace app::theme
