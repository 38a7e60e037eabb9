#pragma once
// The editor's screen table: every part of the scene after the character, in build order, with
// the covering screens each makes (ScreenTable.h in core gives the row's shape). A new screen is
// a row here and its builder; the build, the screen stack's names and the UI map follow.
#include <vector>

#include "app/core/ScreenTable.h"

namespace app {

const std::vector<ScenePart>& EditorParts();

// Runs every part's builder in table order, then gives each covering screen its canvas order
// and its name in the scene root's screen stack.
void BuildEditorParts(SceneRefs& refs);

}  // namespace app
