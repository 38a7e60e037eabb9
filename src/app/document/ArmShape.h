#pragma once
// The two arm shapes a skin is drawn with: classic (4 pixels wide) and slim (3), and how a
// skin's shape is found: kept in its PNG under kModelKeyword, else detected from its pixels.
#include <optional>
#include <string_view>
#include <vector>

#include "app/document/SkinDocument.h"
#include "engine/image/Png.h"

namespace app {

enum class ArmShape { Classic, Slim };

// The tEXt keyword under which every PNG the app writes keeps the shape ("classic", "slim").
inline constexpr const char* kModelKeyword = "vexelbrush-model";

// The text chunk that keeps `shape`, and the shape a file's chunks keep (the first
// kModelKeyword chunk with a known value; none without one).
engine::PngText ModelText(ArmShape shape);
std::optional<ArmShape> KeptArmShape(const std::vector<engine::PngText>& texts);

// "classic" or "slim", as the file and the UI map spell them.
const char* ArmShapeName(ArmShape shape);
// The shape a name stands for; none for anything else.
std::optional<ArmShape> ArmShapeFromName(std::string_view name);

// Slim when any base-layer pixel that only the classic arms use is not opaque (file space:
// x 50-51 of rows 16-19, x 54-55 of rows 20-31, x 42-43 of rows 48-51, x 46-47 of rows 52-63);
// else classic. The sleeves are not looked at: many classic skins leave them empty.
ArmShape DetectArmShape(const SkinDocument& skin);

}  // namespace app
