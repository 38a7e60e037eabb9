/*
 * Edits UTF-8 text through two byte offsets, a caret and an anchor, whose ordered pair is the
 * selection. Incoming text is sanitized, then cut to the limit, before it touches the stored
 * string. Insert, Backspace and Delete remove a selection through EraseSelection, and the offsets
 * stay on code point boundaries because the next edit cuts the string at them.
 */
#include "engine/ui/LineEditor.h"

#include "engine/ui/Utf8.h"

namespace engine::ui {

namespace {

// `s` cut to at most `room` code points.
std::string_view Truncate(std::string_view s, std::size_t room) {
  return s.substr(0, utf8::OffsetOfCodePoint(s, room));
}

}  // namespace

std::string LineEditor::selectedText() const {
  return text_.substr(selectionBegin(), selectionEnd() - selectionBegin());
}

bool LineEditor::SetText(std::string_view raw, int limit) {
  std::string clean = utf8::SanitizeSingleLine(raw);
  // The limit counts code points but resize takes bytes, so only the cut view's length is used:
  // limit 2 on "éab" keeps 3 bytes.
  if (limit > 0) clean.resize(Truncate(clean, static_cast<std::size_t>(limit)).size());
  const bool changed = clean != text_;
  text_ = std::move(clean);
  // The old offsets may lie past the new end or inside a multi-byte character of the new text.
  caret_ = utf8::SnapToBoundary(text_, caret_);
  anchor_ = utf8::SnapToBoundary(text_, anchor_);
  return changed;
}

bool LineEditor::Insert(std::string_view raw, int limit) {
  const std::string clean = utf8::SanitizeSingleLine(raw);
  std::string_view add = clean;
  if (limit > 0) {
    // Selected code points are about to be replaced, so they free room: with limit 5, a text of 5
    // and 2 selected, kept is 3 and 2 more fit.
    const std::size_t kept =
        utf8::CountCodePoints(text_) - utf8::CountCodePoints(std::string_view(text_).substr(
                                           selectionBegin(), selectionEnd() - selectionBegin()));
    const auto max = static_cast<std::size_t>(limit);
    // The comparison keeps the unsigned subtraction from wrapping when the text already exceeds
    // the limit.
    add = Truncate(add, kept < max ? max - kept : 0);
  }
  if (add.empty()) return false;  // nothing fits: leave the selection alone
  EraseSelection();
  text_.insert(caret_, add);
  caret_ += add.size();
  anchor_ = caret_;
  return true;
}

bool LineEditor::EraseSelection() {
  if (!hasSelection()) return false;
  const std::size_t b = selectionBegin();
  text_.erase(b, selectionEnd() - b);
  caret_ = anchor_ = b;
  return true;
}

bool LineEditor::Backspace() {
  if (EraseSelection()) return true;
  if (caret_ == 0) return false;
  const std::size_t from = utf8::PrevBoundary(text_, caret_);
  text_.erase(from, caret_ - from);
  caret_ = anchor_ = from;
  return true;
}

bool LineEditor::Delete() {
  if (EraseSelection()) return true;
  if (caret_ >= text_.size()) return false;
  // The anchor equals the caret here and only bytes after them go, so neither offset needs
  // adjusting.
  text_.erase(caret_, utf8::NextBoundary(text_, caret_) - caret_);
  return true;
}

void LineEditor::SetCaret(std::size_t offset, bool extend) {
  caret_ = utf8::SnapToBoundary(text_, offset);
  if (!extend) anchor_ = caret_;
}

void LineEditor::MoveLeft(bool extend) {
  if (hasSelection() && !extend)
    SetCaret(selectionBegin());
  else
    SetCaret(utf8::PrevBoundary(text_, caret_), extend);
}

void LineEditor::MoveRight(bool extend) {
  if (hasSelection() && !extend)
    SetCaret(selectionEnd());
  else
    SetCaret(utf8::NextBoundary(text_, caret_), extend);
}

void LineEditor::SelectAll() {
  anchor_ = 0;
  caret_ = text_.size();
}

}  // namespace engine::ui
