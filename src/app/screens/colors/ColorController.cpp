#include "app/screens/colors/ColorController.h"

#include "app/core/RootController.h"
#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/screens/colors/ColorPickerNewCanvas.h"
#include "app/screens/toolbar/MasterCanvas.h"
#include "app/services/SoundController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace app {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// One byte from a pair of characters that may have blanks before or after the digits
// ("3B", " B", "B "); -1 when there are no digits or something else is there.
int ParseBytePair(std::string_view pair) {
  std::size_t begin = 0, end = pair.size();
  while (begin < end && IsBlank(pair[begin])) ++begin;
  while (end > begin && IsBlank(pair[end - 1])) --end;
  if (begin == end) return -1;
  int value = 0;
  for (std::size_t i = begin; i < end; ++i) {
    const int d = HexDigit(pair[i]);
    if (d < 0) return -1;
    value = value * 16 + d;
  }
  return value;
}

}  // namespace

void ColorController::OnStart() {
  ColorSelection& colors = scene().colors();
  // The selection and this view both live as long as the scene root.
  colors.changed.AddListener([this](const Color& c, ColorOrigin o) { OnColorChanged(c, o); });
  // Picked, so that the picker shows the same colour when it is first opened.
  colors.Set(HexToColor("3B99D8"), ColorOrigin::Picked);
}

const Color& ColorController::currentColor() const { return scene().colors().current(); }

void ColorController::UpdateCurrentColor(const Color& color) { scene().colors().Set(color); }

void ColorController::OnColorChanged(const Color& color, ColorOrigin origin) {
  Scene& root = scene();
  if (MasterCanvas* toolbar = root.view->masterCanvas) toolbar->UpdateButtonColor(color);
  if (origin != ColorOrigin::Picked) return;
  if (ColorPickerNewCanvas* picker = root.view->colorPickerNew) picker->SyncOutsideColor(color);
}

void ColorController::OpenColorPicker() {
  Scene& root = scene();
  if (ColorPickerNewCanvas* picker = root.view->colorPickerNew)
    root.screens().Open(picker->gameObject());
}

void ColorController::CancelColorPicker() {
  Scene& root = scene();
  if (SoundController* sound = root.controller->sound) sound->PlayClickSound();
  if (ColorPickerNewCanvas* picker = root.view->colorPickerNew)
    root.screens().Close(picker->gameObject());
}

void ColorController::ConfirmColorPicker() {
  Scene& root = scene();
  ColorPickerNewCanvas* picker = root.view->colorPickerNew;
  if (!picker) return;
  root.screens().Close(picker->gameObject());
  UpdateCurrentColor(picker->currentColor);
}

Color ColorController::HexToColor(const std::string& hex) {
  const std::string_view text(hex);
  int bytes[3] = {0, 0, 0};
  bool ok = text.size() >= 6;
  for (int k = 0; k < 3; ++k) {
    const std::size_t at = static_cast<std::size_t>(k) * 2;
    const int b = at < text.size() ? ParseBytePair(text.substr(at, 2)) : -1;
    if (b < 0) ok = false;
    bytes[k] = b < 0 ? 0 : b;
  }
  // Only the built-in default comes here; a bad code is a fault in the code, not the user's.
  if (!ok) engine::log::Error("HexToColor: '{}' is not six hexadecimal digits", hex);
  return {bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, 1.0f};
}

bool ColorController::ParseHtmlColor(std::string_view code, Color& out) {
  if (code.size() != 7 || code[0] != '#') return false;
  int bytes[3];
  for (int k = 0; k < 3; ++k) {
    const int hi = HexDigit(code[1 + 2 * k]), lo = HexDigit(code[2 + 2 * k]);
    if (hi < 0 || lo < 0) return false;
    bytes[k] = hi * 16 + lo;
  }
  out = {bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, 1.0f};
  return true;
}

}  // namespace app
