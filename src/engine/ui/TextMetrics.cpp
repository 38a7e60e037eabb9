/*
 * Holds the metrics in use, starting with an estimate that needs no font.
 */
#include "engine/ui/TextMetrics.h"

namespace engine::ui {

namespace {
const EstimatedTextMetrics kEstimate;
const TextMetrics* gMetrics = &kEstimate;
}  // namespace

glm::vec2 EstimatedTextMetrics::Measure(std::string_view utf8, float fontSize, bool) const {
  int codePoints = 0;
  // UTF-8 continuation bytes look like 10xxxxxx, so skipping them counts "é" once.
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++codePoints;
  return {0.55f * fontSize * static_cast<float>(codePoints), 1.2f * fontSize};
}

const TextMetrics& CurrentTextMetrics() { return *gMetrics; }
// Only the pointer is stored, so the metrics must outlive their use.
void SetTextMetrics(const TextMetrics* metrics) { gMetrics = metrics ? metrics : &kEstimate; }

}  // namespace engine::ui
