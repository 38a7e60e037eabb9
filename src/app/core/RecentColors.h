#pragma once
// The colours the user last painted with, most recent first, at most kCount and each once: a
// painting stroke adds its colour when it commits (PaintTool), the colour options screen shows
// them as one-tap swatches. Kept between starts in the stored settings under kSettingsKey, as
// the colours' codes RRGGBBAA (lower-case hex, 8-bit channels) separated by blanks; a stored
// entry that is not such a code is left out, a value that is not a string is ignored. Owned by
// the scene root (Scene::recentColors()). The painting colour itself is not kept.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/ui/UiEvent.h"

namespace platform {
class Settings;
}

namespace app {

using engine::Color;

class RecentColors {
 public:
  static constexpr std::size_t kCount = 8;
  static constexpr const char* kSettingsKey = "recentColors";

  // Most recent first.
  const std::vector<Color>& colors() const { return colors_; }
  // Puts `color` in front; an equal one already in the list (the same 8-bit channels) moves
  // there instead, and the oldest falls off past kCount. Stores the list and raises `changed`
  // when the list changed (a repeat of the front colour changes nothing).
  void Add(const Color& color);

  // Reads the list from `settings` and keeps it there from now on; null keeps it in memory.
  void Attach(platform::Settings* settings);

  // The stored form of a list, and back (entries that do not parse are left out, as are
  // repeats and any past kCount).
  static std::string Encode(const std::vector<Color>& colors);
  static std::vector<Color> Decode(std::string_view text);

  // Raised after every change of the list.
  engine::ui::UiEvent<> changed;

 private:
  std::vector<Color> colors_;
  platform::Settings* settings_ = nullptr;
};

}  // namespace app
