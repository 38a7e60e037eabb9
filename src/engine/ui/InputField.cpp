/*
 * Runs a one-line text field: editor_ owns text, caret and selection, and this code connects it to
 * keyboard, pointer, clipboard, listeners and the Text child. Input edits editor_, and Changed
 * then restarts the blink, redraws and raises onValueChanged if the text differs. LayOut picks the
 * byte range drawStart_ to drawEnd_ that fits the child. RefreshDisplay writes that range out, and
 * OffsetAtX uses the same layout to turn a pointer position into a byte offset. Focus is granted
 * from outside through OnFocus and OnBlur.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {

InputField::InputField(const InputField& other)
    : Component(other),
      onValueChanged(other.onValueChanged),
      onSubmit(other.onSubmit),
      onEndEdit(other.onEndEdit),
      characterLimit(other.characterLimit),
      interactable(other.interactable),
      caretBlinkPeriod(other.caretBlinkPeriod),
      text_(LocalRef<Text>::CopyFor(other.text_, other.gameObject())),
      placeholder_(LocalRef<Text>::CopyFor(other.placeholder_, other.gameObject())) {
  // The limit of 0 takes the text over whole, even if it is longer than characterLimit; the caret
  // then starts at the front.
  editor_.SetText(other.text(), 0);
  editor_.SetCaret(0);
}

void InputField::SetText(std::string_view text) { Changed(editor_.SetText(text, characterLimit)); }

void InputField::SetTextWithoutNotify(std::string_view text) {
  editor_.SetText(text, characterLimit);
  RefreshDisplay();
}

void InputField::SetCaretPosition(std::size_t byteOffset) {
  editor_.SetCaret(byteOffset);
  RestartBlink();
  RefreshDisplay();
}

void InputField::SelectAll() {
  editor_.SelectAll();
  RefreshDisplay();
}

// Redraws even when nothing changed, since the caret or selection may have moved. The redraw comes
// before the event, so listeners find the Text child up to date.
void InputField::Changed(bool changed) {
  RestartBlink();
  RefreshDisplay();
  if (!changed) return;
  // At this depth the new text stays and is shown; only the event is held back, which ends a loop
  // of listeners that keep setting the text.
  if (notifyDepth_ >= kMaxNotifyDepth) {
    log::Error("InputField '{}': onValueChanged nested {} deep; not raised again",
               gameObject().name(), notifyDepth_);
    return;
  }
  struct Depth {  // undone even if a listener throws
    int& d;
    explicit Depth(int& depth) : d(depth) { ++d; }
    ~Depth() { --d; }
  } depth(notifyDepth_);
  const std::string value = text();  // listeners may change the text while they read it
  onValueChanged.Invoke(value);
}

void InputField::ActivateInputField() {
  if (EventSystem* es = EventSystem::Of(world()))
    es->SetFocus(this);
  else
    log::Error("InputField '{}': no EventSystem to take the focus", gameObject().name());
}

void InputField::DeactivateInputField() {
  EventSystem* es = EventSystem::Of(world());
  // Gives up the focus only if this field holds it, so another field's focus is left alone.
  if (es && es->focusedField() == this) es->SetFocus(nullptr);
}

void InputField::OnFocus() {
  focused_ = true;
  RestartBlink();
  RefreshDisplay();
}

void InputField::OnBlur() {
  // Cleared before the redraw and the event: the caret disappears, and an onEndEdit listener sees
  // isFocused() as false.
  focused_ = false;
  editor_.SetCaret(editor_.caret());  // drop the selection
  RefreshDisplay();
  const std::string value = text();
  onEndEdit.Invoke(value);
}

bool InputField::ProcessKeyboard() {
  Input& in = world().input();
  // Typed text goes in before the keys, so a Return in the same frame submits it too.
  if (!in.text().empty()) Changed(editor_.Insert(in.text(), characterLimit));
  // The focus is tested again before each key, because a listener raised by the text or an earlier
  // key may have moved it. The first key that ends editing also discards the rest of the frame's
  // keys.
  for (const KeyEvent& e : in.keyEvents())
    if (!focused_ || !HandleKey(e)) return false;
  return focused_;
}

bool InputField::HandleKey(const KeyEvent& e) {
  const bool shift = e.mods.shift;
  World& w = world();
  switch (e.key) {
    case Key::Return: {
      // A copy, since a listener may change the text while it holds the reference. Returning false
      // asks for the focus to be dropped; onEndEdit follows from OnBlur.
      const std::string value = text();
      onSubmit.Invoke(value);
      return false;
    }
    case Key::Escape:
    case Key::Back:
      return false;
    case Key::Backspace:
      Changed(editor_.Backspace());
      break;
    case Key::Delete:
      Changed(editor_.Delete());
      break;
    case Key::Left:
      editor_.MoveLeft(shift);
      break;
    case Key::Right:
      editor_.MoveRight(shift);
      break;
    case Key::Home:
      editor_.MoveHome(shift);
      break;
    case Key::End:
      editor_.MoveEnd(shift);
      break;
    case Key::A:
      if (e.mods.ctrl) editor_.SelectAll();
      break;
    case Key::C:
    case Key::X:
      if (!e.mods.ctrl) break;
      if (w.setClipboard)
        w.setClipboard(hasSelection() ? selectedText() : text());
      else
        log::Error("InputField '{}': no clipboard to copy to", gameObject().name());
      // Cut removes just a selection; without one the text stays as it is.
      if (e.key == Key::X && hasSelection()) Changed(editor_.Backspace());
      break;
    case Key::V:
      if (!e.mods.ctrl) break;
      if (w.getClipboard)
        Changed(editor_.Insert(w.getClipboard(), characterLimit));
      else
        log::Error("InputField '{}': no clipboard to paste from", gameObject().name());
      break;
    default:
      break;
  }
  // Caret moves and Ctrl+A do not pass through Changed, so they need their own redraw here.
  RestartBlink();
  RefreshDisplay();
  return true;
}

void InputField::RestartBlink() {
  // Starting the cycle at the current time keeps the caret lit for the first half period after
  // each edit or move. A field that has no world yet can still be edited.
  if (gameObject().worldIfAny()) blinkStart_ = world().time().time();
}

// Updates drawStart_ and drawEnd_ as well as returning the geometry. The old drawStart_ is its
// starting point, so the scroll position carries over between calls.
InputField::View InputField::LayOut() {
  View v;
  const std::string& s = text();
  Text* t = textComponent();
  if (!t) {
    drawStart_ = 0;
    drawEnd_ = s.size();
    return v;
  }
  const float scale = CanvasScaleOf(t->gameObject());
  v.rect = ScreenRectOf(t->gameObject());
  v.fontSize = t->fontSize * scale;
  v.bold = t->bold;
  const TextMetrics& metrics = CurrentTextMetrics();
  const std::string_view all(s);
  const auto width = [&](std::size_t a, std::size_t b) {
    return metrics.Measure(all.substr(a, b - a), v.fontSize, v.bold).x;
  };
  const float room = v.rect.width;
  const std::size_t caret = editor_.caret();
  // Scroll as little as keeps the caret in view; each step measures only visible text.
  drawStart_ = std::min(utf8::SnapToBoundary(s, drawStart_), caret);
  if (width(drawStart_, caret) > room) {
    // Walks back from the caret while the text still fits. With room 50, glyphs 10 wide and the
    // caret at byte 8, it stops at 3, as bytes 3 to 8 fill the 50.
    std::size_t k = caret;
    while (k > drawStart_) {
      const std::size_t prev = utf8::PrevBoundary(s, k);
      if (width(prev, caret) > room) break;
      k = prev;
    }
    drawStart_ = k;
  }
  drawEnd_ = drawStart_;
  while (drawEnd_ < s.size()) {
    const std::size_t next = utf8::NextBoundary(s, drawEnd_);
    if (width(drawStart_, next) > room) break;
    drawEnd_ = next;
  }
  drawEnd_ = std::max(drawEnd_, caret);  // a glyph wider than the field
  if (drawEnd_ == s.size()) {            // room left after the end: bring earlier text back
    // After a deletion that leaves 6 such glyphs with the start at 3, only 30 is used, so the
    // start moves back to 1.
    while (drawStart_ > 0) {
      const std::size_t prev = utf8::PrevBoundary(s, drawStart_);
      if (width(prev, drawEnd_) > room) break;
      drawStart_ = prev;
    }
  }
  const float shown = width(drawStart_, drawEnd_);
  const float alignX = AlignmentFractions(t->alignment).x;
  // Text that fills the field starts at its left edge; with 20 to spare, centred text starts 10
  // in.
  v.textX = v.rect.x + std::max(room - shown, 0.0f) * alignX;
  return v;
}

void InputField::RefreshDisplay() {
  if (Text* ph = placeholder()) {
    const bool show = text().empty();
    // OnPreDraw brings this method here before draws, so the placeholder is touched only when its
    // state has to change.
    if (ph->enabled() != show) ph->SetEnabled(show);
  }
  LayOut();
  Text* t = textComponent();
  if (!t) return;
  t->text = text().substr(drawStart_, drawEnd_ - drawStart_);
  // -1 means not shown. The offsets passed on count from drawStart_, because the child holds only
  // the visible slice.
  int caret = -1, selB = -1, selE = -1;
  if (focused_) {
    // Clips the selection to the visible bytes: 1 to 5 with bytes 3 to 8 shown becomes 0 to 2 in
    // the child.
    const std::size_t b = std::max(editor_.selectionBegin(), drawStart_);
    const std::size_t e = std::min(editor_.selectionEnd(), drawEnd_);
    if (b < e) {
      selB = static_cast<int>(b - drawStart_);
      selE = static_cast<int>(e - drawStart_);
    } else {
      const float now = gameObject().worldIfAny() ? world().time().time() : 0.0f;
      const float phase =
          caretBlinkPeriod > 0.0f ? std::fmod(now - blinkStart_, caretBlinkPeriod) : 0.0f;
      const bool on = caretBlinkPeriod <= 0.0f || phase < caretBlinkPeriod * 0.5f;
      if (on) caret = static_cast<int>(editor_.caret() - drawStart_);
      // The blink changes the picture with no input to wake the frame loop: ask for the frame
      // of the next flip.
      if (caretBlinkPeriod > 0.0f && gameObject().worldIfAny()) {
        const float half = caretBlinkPeriod * 0.5f;
        // now - phase is the start of the current cycle. With a period of 1 begun at 10, time 10.2
        // asks for 10.5 and time 10.7 asks for 11.
        world().RequestFrameAt(now - phase + (on ? half : caretBlinkPeriod));
      }
    }
  }
  t->SetEditDisplay(caret, selB, selE);
}

// Lays out afresh, so the offset matches the current text and scroll.
std::size_t InputField::OffsetAtX(float x) {
  const View v = LayOut();
  const std::string& s = text();
  if (!textComponent()) return s.size();
  // Past an edge of scrolled text: step one code point that way, so a drag scrolls.
  if (x < v.rect.x && drawStart_ > 0) return utf8::PrevBoundary(s, drawStart_);
  if (x > v.rect.x + v.rect.width && drawEnd_ < s.size()) return utf8::NextBoundary(s, drawEnd_);
  const TextMetrics& metrics = CurrentTextMetrics();
  std::size_t best = drawStart_;
  float bestDistance = std::numeric_limits<float>::max();
  // Compares the pointer with each code-point boundary, including the one after the last visible
  // glyph. With glyphs 10 wide, a press 14 from the text's start has distances 14, 4 and 6, so the
  // caret goes after the first glyph.
  for (std::size_t b = drawStart_;; b = utf8::NextBoundary(s, b)) {
    const std::string_view shown = std::string_view(s).substr(drawStart_, b - drawStart_);
    const float d = std::abs(v.textX + metrics.Measure(shown, v.fontSize, v.bold).x - x);
    if (d < bestDistance) {
      bestDistance = d;
      best = b;
    }
    if (b >= drawEnd_) break;
  }
  return best;
}

void InputField::OnPointerDown(const PointerEventData& e) {
  if (!interactable) return;
  editor_.SetCaret(OffsetAtX(e.position.x));
  RestartBlink();
  RefreshDisplay();
}

// Needs the focus, which the press alone does not set here. Passing true extends the selection
// instead of dropping it.
void InputField::OnDrag(const PointerEventData& e) {
  if (!interactable || !focused_) return;
  editor_.SetCaret(OffsetAtX(e.position.x), true);
  RestartBlink();
  RefreshDisplay();
}

}  // namespace engine::ui
