#pragma once
// A label: UTF-8 text drawn in its object's rect. Texts do not take the pointer by default
// (raycastTarget false), so a label on a button leaves hits to the button; set it to make a
// text a hit zone. An InputField drives the Text it displays through: it writes the visible
// part of the field into `text` and shows its caret and selection with SetEditDisplay.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine::ui {

class Text : public Graphic {
  VX_COPYABLE_COMPONENT(Text)
 public:
  Text() {
    color = {0.0f, 0.0f, 0.0f, 1.0f};
    raycastTarget = false;
  }

  std::string text;
  float fontSize = 14.0f;  // canvas units
  TextAlign alignment = TextAlign::UpperLeft;
  bool bold = false;
  // Breaks lines at spaces so that they fit the rect's width (a word longer than the width
  // stays whole and overflows). '\n' always breaks.
  bool wrap = true;
  // A text that does not fit the rect's width on one line loses its middle to an ellipsis
  // ("my_very_lo…skin.png"): the start and the end of a long name both stay readable. For
  // one-line texts (wrap off).
  bool ellipsizeMiddle = false;

  // Caret before byte `caret` (-1 none) and highlighted bytes [selectionStart, selectionEnd)
  // of `text`. Runtime state of the field that drives this text: a copy starts without.
  void SetEditDisplay(int caret, int selectionStart, int selectionEnd);
  int caret() const { return caret_; }

  void AppendDraw(const Rect& screenRect, float scale, DrawList& out) const override;

 protected:
  Text(const Text& other)
      : Graphic(other),
        text(other.text),
        fontSize(other.fontSize),
        alignment(other.alignment),
        bold(other.bold),
        wrap(other.wrap),
        ellipsizeMiddle(other.ellipsizeMiddle) {}

 private:
  int caret_ = -1, selectionStart_ = -1, selectionEnd_ = -1;
};

// `utf8` with spaces turned into '\n' where a line measured with CurrentTextMetrics would
// grow past `width` window pixels. Byte offsets are kept (one byte for one byte).
std::string WrapToWidth(std::string utf8, float width, float fontSize, bool bold);
// `utf8` as it fits `width` window pixels on one line, measured with CurrentTextMetrics: whole
// if it fits, else its first and last code points (as many as fit, the end one fewer when odd)
// around "\u2026"; just the ellipsis when not even two code points fit.
std::string EllipsizeMiddle(const std::string& utf8, float width, float fontSize, bool bold);

}  // namespace engine::ui
