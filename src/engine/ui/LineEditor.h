#pragma once
// The editing core of a one-line text field (InputField holds one): the text, a caret and a
// selection anchor, all byte offsets on code-point boundaries, with edits that move and delete
// whole code points. Whatever comes in (typed, pasted, set by code) is cleaned first with
// utf8::SanitizeSingleLine and cut to the character limit, so the text is always well-formed
// UTF-8 without control characters. Edits return whether the text changed; raising events is
// the field's business.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::ui {

class LineEditor {
 public:
  const std::string& text() const { return text_; }
  std::size_t caret() const { return caret_; }
  std::size_t anchor() const { return anchor_; }
  bool hasSelection() const { return caret_ != anchor_; }
  std::size_t selectionBegin() const { return caret_ < anchor_ ? caret_ : anchor_; }
  std::size_t selectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
  std::string selectedText() const;

  // `limit` is the most code points the text may hold; 0 or less for no limit.
  // Replaces the whole text; the caret stays where it was if still inside, else at the end.
  bool SetText(std::string_view raw, int limit);
  // Inserts at the caret in place of the selection; what does not fit the limit is dropped.
  bool Insert(std::string_view raw, int limit);
  // Deletes the selection, else the code point before / after the caret.
  bool Backspace();
  bool Delete();

  // Moves the caret to `offset` (clamped, snapped back onto a code point start); with
  // `extend` the anchor stays, selecting what lies between.
  void SetCaret(std::size_t offset, bool extend = false);
  // One code point left / right; without `extend` a selection collapses to its side first.
  void MoveLeft(bool extend);
  void MoveRight(bool extend);
  void MoveHome(bool extend) { SetCaret(0, extend); }
  void MoveEnd(bool extend) { SetCaret(text_.size(), extend); }
  void SelectAll();

 private:
  bool EraseSelection();

  std::string text_;
  std::size_t caret_ = 0, anchor_ = 0;
};

}  // namespace engine::ui
