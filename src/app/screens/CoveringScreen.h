#pragma once
// The shell of every screen that covers the editor (the colour options, palette and picker,
// the body-parts viewer, and the screens and dialogs to come), for the builders of those
// screens: a canvas under the view, above the toolbar, and a dimmed full-window backdrop that
// takes the pointer, so no tool acts under the screen wherever the pointer is. The screen
// starts hidden, through the scene root's screen stack like every later show and hide; the
// builder adds the screen's component and its panel to the returned canvas object.
#include "app/core/SceneParts.h"

namespace app {

// `sortOrder`: dialogs stand above the other covering screens.
engine::GameObject& BuildCoveringScreen(SceneRefs& refs, const char* name,
                                        int sortOrder = kScreenCanvasOrder);

}  // namespace app
