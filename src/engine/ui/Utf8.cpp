/*
 * Validates and steps through UTF-8 by byte offset, keeping no state between calls. SequenceLength
 * checks a code point in full, and SanitizeSingleLine uses it to filter raw text. The boundary and
 * counting functions only tell continuation bytes from the rest, so their results match whole code
 * points only in well-formed text.
 */
#include "engine/ui/Utf8.h"

namespace engine::ui::utf8 {

namespace {
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

std::size_t SequenceLength(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char c = b(0);
  if (c < 0x80) return 1;
  std::size_t n;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  // C0 and C1 are left out because they could only start overlong forms of U+0000 to U+007F; they
  // and stray continuation bytes end in the final branch.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;  // overlong
    if (c == 0xED) hi = 0x9F;  // UTF-16 surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;  // overlong
    if (c == 0xF4) hi = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  // Has to come before the reads of b(1) and b(k), which could otherwise run past the end.
  if (i + n > s.size()) return 0;
  if (b(1) < lo || b(1) > hi) return 0;
  for (std::size_t k = 2; k < n; ++k)
    if (!IsContinuation(b(k))) return 0;
  return n;
}

std::size_t NextBoundary(std::string_view s, std::size_t i) {
  if (i >= s.size()) return s.size();
  ++i;
  while (i < s.size() && IsContinuation(static_cast<unsigned char>(s[i]))) ++i;
  return i;
}

std::size_t PrevBoundary(std::string_view s, std::size_t i) {
  if (i > s.size()) i = s.size();
  if (i == 0) return 0;
  --i;
  while (i > 0 && IsContinuation(static_cast<unsigned char>(s[i]))) --i;
  return i;
}

// Unlike PrevBoundary, this stays put on a boundary: in the bytes 61 C3 A9, offset 2 moves to 1
// and offset 1 stays, where PrevBoundary gives 0 for 1.
std::size_t SnapToBoundary(std::string_view s, std::size_t i) {
  if (i >= s.size()) return s.size();
  while (i > 0 && IsContinuation(static_cast<unsigned char>(s[i]))) --i;
  return i;
}

std::size_t CountCodePoints(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if (!IsContinuation(c)) ++n;
  return n;
}

std::size_t OffsetOfCodePoint(std::string_view s, std::size_t n) {
  std::size_t i = 0;
  for (; n > 0 && i < s.size(); --n) i = NextBoundary(s, i);
  return i;
}

std::string SanitizeSingleLine(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = SequenceLength(s, i);
    if (n == 0) {  // drop the bad byte alone; what follows may still be good
      ++i;
      continue;
    }
    const auto c0 = static_cast<unsigned char>(s[i]);
    const bool c0Control = n == 1 && (c0 < 0x20 || c0 == 0x7F);
    // C2 80 to C2 9F encode U+0080 to U+009F; C2 A0, the no-break space, is kept.
    const bool c1Control = n == 2 && c0 == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0;
    if (!c0Control && !c1Control) out.append(s.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace engine::ui::utf8
