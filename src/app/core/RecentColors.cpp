/*
 * Keeps a short list of distinct colours, newest first, and mirrors it to the settings as text.
 * Add reorders the list, writes it through Encode and then notifies; Attach replaces the list with
 * what Decode makes of the stored text. Both sides compare colours by their 8-bit channels, the
 * precision the text holds.
 */
#include "app/core/RecentColors.h"

#include <algorithm>
#include <cstdio>

#include "platform/Settings.h"

namespace app {

namespace {

bool Same(const Color& x, const Color& y) { return engine::ToRgba8(x) == engine::ToRgba8(y); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Eight hex digits RRGGBBAA; false for anything else.
bool ParseCode(std::string_view code, Color& out) {
  if (code.size() != 8) return false;
  std::uint8_t bytes[4];
  for (int k = 0; k < 4; ++k) {
    const int hi = HexDigit(code[2 * k]), lo = HexDigit(code[2 * k + 1]);
    if (hi < 0 || lo < 0) return false;
    // For example "3b" gives 3 * 16 + 11 = 59.
    bytes[k] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  out = engine::FromRgba8({bytes[0], bytes[1], bytes[2], bytes[3]});
  return true;
}

}  // namespace

void RecentColors::Add(const Color& color) {
  if (!colors_.empty() && Same(colors_.front(), color)) {
    colors_.front() = color;  // the same stored code: nothing to tell or store
    return;
  }
  // Removing the equal entry before inserting keeps each colour in the list once.
  std::erase_if(colors_, [&](const Color& c) { return Same(c, color); });
  colors_.insert(colors_.begin(), color);
  if (colors_.size() > kCount) colors_.resize(kCount);
  if (settings_) settings_->SetString(kSettingsKey, Encode(colors_));
  changed.Invoke();
}

void RecentColors::Attach(platform::Settings* settings) {
  settings_ = settings;
  if (!settings_) return;
  // Replaces whatever the list held before. The temporary string lives until Decode returns, and
  // Decode keeps no view into it.
  colors_ = Decode(settings_->GetString(kSettingsKey).value_or(""));
  changed.Invoke();
}

std::string RecentColors::Encode(const std::vector<Color>& colors) {
  std::string text;
  for (const Color& c : colors) {
    const engine::Rgba8 p = engine::ToRgba8(c);
    // Eight hex digits and the terminating null.
    char code[9];
    std::snprintf(code, sizeof code, "%02x%02x%02x%02x", p.r, p.g, p.b, p.a);
    if (!text.empty()) text += ' ';
    text += code;
  }
  return text;
}

std::vector<Color> RecentColors::Decode(std::string_view text) {
  std::vector<Color> out;
  std::size_t at = 0;
  while (at < text.size() && out.size() < kCount) {
    // Without a further blank, find returns npos and min turns it into the end of the text.
    const std::size_t end = std::min(text.find(' ', at), text.size());
    Color c{};
    if (ParseCode(text.substr(at, end - at), c) &&
        std::none_of(out.begin(), out.end(), [&](const Color& o) { return Same(o, c); }))
      out.push_back(c);
    // Skips the blank; after the last entry this passes the end of the text, which ends the loop.
    at = end + 1;
  }
  return out;
}

}  // namespace app
