#include "engine/ui/Text.h"

#include <string_view>
#include <vector>

#include "engine/ui/TextMetrics.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {

void Text::SetEditDisplay(int caret, int selectionStart, int selectionEnd) {
  caret_ = caret;
  selectionStart_ = selectionStart;
  selectionEnd_ = selectionEnd;
}

void Text::AppendDraw(const Rect& screenRect, float scale, DrawList& out) const {
  const Color c = drawColor();
  if (c.a <= 0.0f || (text.empty() && caret_ < 0)) return;
  DrawText cmd;
  cmd.rect = screenRect;
  cmd.fontSize = fontSize * scale;
  cmd.text = wrap              ? WrapToWidth(text, screenRect.width, cmd.fontSize, bold)
             : ellipsizeMiddle ? EllipsizeMiddle(text, screenRect.width, cmd.fontSize, bold)
                               : text;
  cmd.color = c;
  cmd.align = alignment;
  cmd.bold = bold;
  cmd.caret = caret_;
  cmd.selectionStart = selectionStart_;
  cmd.selectionEnd = selectionEnd_;
  out.emplace_back(std::move(cmd));
}

std::string WrapToWidth(std::string s, float width, float fontSize, bool bold) {
  if (width <= 0.0f) return s;
  const TextMetrics& metrics = CurrentTextMetrics();
  std::size_t lineStart = 0;
  std::size_t lastSpace = std::string::npos;  // last break candidate on the current line
  for (std::size_t i = 0; i <= s.size(); ++i) {
    const bool end = i == s.size();
    if (!end && s[i] != ' ' && s[i] != '\n') continue;
    // [lineStart, i) ends at a word end: does it still fit?
    const std::string_view line(s.data() + lineStart, i - lineStart);
    if (metrics.Measure(line, fontSize, bold).x > width && lastSpace != std::string::npos) {
      // The word moves to a new line; it is alone there, so it stays whatever its width.
      s[lastSpace] = '\n';
      lineStart = lastSpace + 1;
    }
    if (end) break;
    if (s[i] == '\n') {
      lineStart = i + 1;
      lastSpace = std::string::npos;
    } else {
      lastSpace = i;
    }
  }
  return s;
}

std::string EllipsizeMiddle(const std::string& s, float width, float fontSize, bool bold) {
  const TextMetrics& metrics = CurrentTextMetrics();
  if (metrics.Measure(s, fontSize, bold).x <= width) return s;
  // Code point boundaries, so that a cut never splits a character.
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < s.size(); i = utf8::NextBoundary(s, i)) starts.push_back(i);
  const std::size_t count = starts.size();
  starts.push_back(s.size());  // the end, where a tail of none starts
  const auto kept = [&](std::size_t n) {
    const std::size_t head = n - n / 2, tail = n / 2;
    return s.substr(0, starts[head]) + "\u2026" + s.substr(starts[count - tail]);
  };
  // The most code points kept (fewer than all: the whole does not fit) whose line fits.
  std::size_t lo = 0, hi = count - 1;
  while (lo < hi) {
    const std::size_t mid = (lo + hi + 1) / 2;
    if (metrics.Measure(kept(mid), fontSize, bold).x <= width)
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo < 2 ? "\u2026" : kept(lo);
}

}  // namespace engine::ui
