#pragma once
// Measures text for layout (text-field carets, tooltips, fitting labels). The SDL back end
// installs one that asks the real font; without it an estimate from the font size is used, so
// headless layout stays deterministic.
#include <glm/vec2.hpp>
#include <string_view>

namespace engine::ui {

class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  // Width and height in window pixels of `utf8` drawn at `fontSize` window pixels (one line).
  virtual glm::vec2 Measure(std::string_view utf8, float fontSize, bool bold) const = 0;
};

// The estimate: 0.55 em per code point, 1.2 em line height.
class EstimatedTextMetrics : public TextMetrics {
 public:
  glm::vec2 Measure(std::string_view utf8, float fontSize, bool bold) const override;
};

// The metrics in use; never null. The back end replaces it at start-up.
const TextMetrics& CurrentTextMetrics();
void SetTextMetrics(const TextMetrics* metrics);  // null restores the estimate

}  // namespace engine::ui
