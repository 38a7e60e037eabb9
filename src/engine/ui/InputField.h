#pragma once
// A one-line text field (the hex colour code, a player name, a page number). It takes focus
// when pressed and keeps it until Return, Escape or a press elsewhere (the EventSystem routes
// that and sends it the keyboard while focused). Editing: typed text, Backspace, Delete,
// Left, Right, Home, End (Shift extends a selection), Ctrl+A selects all, Ctrl+C / Ctrl+X /
// Ctrl+V copy, cut and paste through the world's clipboard. Anything that comes in is cleaned
// (see LineEditor): control characters and invalid UTF-8 bytes are dropped, the character
// limit cuts the rest.
//
// Events run synchronously inside the change that raises them:
//   onValueChanged(text)  after every change of the text, by the user or by SetText (not when
//                         the new text equals the old; never by SetTextWithoutNotify). A
//                         listener may call SetText again (nested changes are raised too, so
//                         a listener that rewrites the text must guard itself; nesting deeper
//                         than kMaxNotifyDepth is cut off with an error in the log);
//   onSubmit(text)        Return was pressed;
//   onEndEdit(text)       focus was lost (after onSubmit on Return).
//
// Display: the field writes the visible part of its text into its Text child (textComponent)
// and shows the caret (blinking) and the selection there; text wider than the child's rect
// scrolls so the caret stays in view. The placeholder Text is shown only while the text is
// empty. Offsets (caretPosition) are bytes of the UTF-8 text, on code-point boundaries.
//
// Copies (World::Instantiate) keep the settings and the text; the text and placeholder
// references map to the copy's children; listeners, focus, caret and scroll are not copied.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/Input.h"
#include "engine/ui/LineEditor.h"
#include "engine/ui/LocalRef.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class InputField : public Component, public PointerHandler, public PreDrawHandler {
  VX_COPYABLE_COMPONENT(InputField)
 public:
  static constexpr int kMaxNotifyDepth = 16;

  InputField() = default;

  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onSubmit;
  UiEvent<const std::string&> onEndEdit;
  // Most code points the text may hold; 0 for no limit.
  int characterLimit = 0;
  bool interactable = true;
  float caretBlinkPeriod = 1.0f;  // seconds for one on-off cycle; 0 keeps the caret on

  Text* textComponent() const { return text_.Get(gameObject()); }
  void SetTextComponent(Text* text) { text_ = text; }
  Text* placeholder() const { return placeholder_.Get(gameObject()); }
  void SetPlaceholder(Text* text) { placeholder_ = text; }

  const std::string& text() const { return editor_.text(); }
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);

  std::size_t caretPosition() const { return editor_.caret(); }
  // Moves the caret (clamped, snapped onto a code point) and clears the selection.
  void SetCaretPosition(std::size_t byteOffset);
  void MoveTextEnd() { SetCaretPosition(text().size()); }
  void SelectAll();
  bool hasSelection() const { return editor_.hasSelection(); }
  std::string selectedText() const { return editor_.selectedText(); }

  bool isFocused() const { return focused_; }
  // Takes / gives up the keyboard through the world's EventSystem.
  void ActivateInputField();
  void DeactivateInputField();

  // --- Called by the EventSystem ---
  void OnFocus();
  void OnBlur();  // raises onEndEdit
  // Applies this frame's typed text and keys; false when the field wants to lose focus.
  bool ProcessKeyboard();
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPreDraw() override { RefreshDisplay(); }
  // Writes the visible text, caret and selection into the Text child.
  void RefreshDisplay();

 protected:
  InputField(const InputField& other);

 private:
  struct View {  // how the text child shows the text, in window pixels
    Rect rect;
    float fontSize = 0;
    bool bold = false;
    float textX = 0;  // where byte drawStart_ is drawn
  };
  void Changed(bool changed);
  bool HandleKey(const KeyEvent& e);
  View LayOut();
  std::size_t OffsetAtX(float windowX);
  void RestartBlink();

  LineEditor editor_;
  LocalRef<Text> text_, placeholder_;
  bool focused_ = false;
  int notifyDepth_ = 0;
  std::size_t drawStart_ = 0, drawEnd_ = 0;  // visible bytes
  float blinkStart_ = 0.0f;
};

}  // namespace engine::ui
