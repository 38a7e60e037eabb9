#include "app/screens/colors/ColorPickerNewCanvas.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/core/RootController.h"
#include "app/core/Scene.h"
#include "app/screens/colors/ColorController.h"
#include "engine/ui/HsvColorPicker.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"

namespace app {

namespace {

constexpr std::string_view kHexDigits = "0123456789ABCDEFabcdef";

// Clamped to 0..1 (NaN as 0), scaled to 0..255, ties to the even byte (0.5 gives 128).
int ToByteHalfEven(float unit) {
  const float v = unit == unit ? std::clamp(unit, 0.0f, 1.0f) : 0.0f;
  return static_cast<int>(std::nearbyint(v * 255.0f));
}

}  // namespace

void ColorPickerNewCanvas::SyncOutsideColor(const Color& c) {
  ignoreInputFieldChanged = true;
  if (colorImage) colorImage->color = c;
  // The field reports the change inside SetText; the flag makes this screen ignore it.
  if (colorInput) colorInput->SetText(ColorToHex(c));
  currentColor = c;
  if (colorPicker) {
    colorPicker->SetColor(c);
    // Reaches SetColor through the control's notification, which clears the flag.
    colorPicker->Refresh();
  }
  ignoreInputFieldChanged = false;
}

void ColorPickerNewCanvas::SetColor(const Color& c) {
  ignoreInputFieldChanged = true;
  if (colorImage) colorImage->color = c;
  if (colorInput) colorInput->SetText(ColorToHex(c));
  currentColor = c;
  ignoreInputFieldChanged = false;
}

void ColorPickerNewCanvas::ColorInputChanged(const std::string& text) {
  if (ignoreInputFieldChanged || !colorInput) return;
  std::string digits;
  for (char ch : text)
    if (kHexDigits.find(ch) != std::string_view::npos) digits.push_back(ch);
  // Writing the field calls this again with the filtered text, which filters to itself.
  colorInput->SetText(digits);
  colorInput->MoveTextEnd();
  if (colorInput->text().size() != 6) return;
  Color parsed;
  if (ColorController::ParseHtmlColor("#" + colorInput->text(), parsed)) SyncOutsideColor(parsed);
}

void ColorPickerNewCanvas::ClickButtonOk() {
  if (ColorController* color = scene().controller->color) color->ConfirmColorPicker();
}

void ColorPickerNewCanvas::ClickButtonCancel() {
  if (ColorController* color = scene().controller->color) color->CancelColorPicker();
}

std::string ColorPickerNewCanvas::ColorToHex(const Color& color) {
  static constexpr char kUpper[] = "0123456789ABCDEF";
  std::string out;
  for (float channel : {color.r, color.g, color.b}) {
    const int b = ToByteHalfEven(channel);
    out.push_back(kUpper[b >> 4]);
    out.push_back(kUpper[b & 15]);
  }
  return out;
}

}  // namespace app
