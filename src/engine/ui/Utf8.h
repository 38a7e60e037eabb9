#pragma once
// UTF-8 helpers for text fields and text layout: stepping by whole code points and cleaning
// untrusted text (typed, pasted or set by code) before a field stores it. Byte offsets index
// the UTF-8 string; a "boundary" is an offset where a code point starts (or the end).
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::ui::utf8 {

// Length in bytes of the well-formed code point that starts at `s[i]`, or 0 when the bytes
// there are not one (stray continuation byte, overlong form, surrogate, above U+10FFFF, cut
// short). `i` must be < s.size().
std::size_t SequenceLength(std::string_view s, std::size_t i);

// The boundary after / before offset `i` in well-formed text (clamped to [0, size]).
std::size_t NextBoundary(std::string_view s, std::size_t i);
std::size_t PrevBoundary(std::string_view s, std::size_t i);
// `i` clamped to the text and moved back onto the start of the code point it falls in.
std::size_t SnapToBoundary(std::string_view s, std::size_t i);

std::size_t CountCodePoints(std::string_view s);
// Byte offset after the first `n` code points (size() when there are fewer).
std::size_t OffsetOfCodePoint(std::string_view s, std::size_t n);

// Well-formed text without control characters: invalid bytes are dropped, and so are C0
// controls (below U+0020, line breaks and tabs included, since fields hold one line), DEL and
// C1 controls (U+0080..U+009F).
std::string SanitizeSingleLine(std::string_view s);

}  // namespace engine::ui::utf8
