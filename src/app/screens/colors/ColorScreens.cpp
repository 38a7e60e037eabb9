// The colour controller and the three colour screens as scene data: the options screen that
// the toolbar's colour button opens, the palette screen and the picker screen. Each screen is
// a covering screen (a hidden canvas with a full-window backdrop, CoveringScreen.h) with a
// rounded panel in the middle; the screen's component sits on the canvas object, which is
// what is shown and hidden. Lengths are canvas units (window pixels / canvas scale),
// positions y down from the parent's top-left unless a Place anchor says otherwise.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/core/RootController.h"
#include "app/core/RootView.h"
#include "app/core/SceneParts.h"
#include "app/core/Theme.h"
#include "app/screens/CoveringScreen.h"
#include "app/screens/ScreenWidgets.h"
#include "app/screens/colors/ColorCell.h"
#include "app/screens/colors/ColorController.h"
#include "app/screens/colors/ColorGrid.h"
#include "app/screens/colors/ColorGridCanvas.h"
#include "app/screens/colors/ColorOptionCanvas.h"
#include "app/screens/colors/ColorPickerNewCanvas.h"
#include "engine/World.h"
#include "engine/image/Image.h"
#include "engine/ui/BuiltinSprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HsvColorPicker.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace app {

namespace {

using engine::Color;
using engine::GameObject;
using engine::World;
namespace ui = engine::ui;

using namespace theme;
using namespace widgets;

// A colour wheel (hue round, saturation outwards), antialiased at its rim: the picker's icon.
std::shared_ptr<engine::Image> WheelIcon(int size) {
  // Four bytes a pixel, row by row: red, green, blue, alpha. The size is widened to size_t before
  // the multiplication, so the product is not worked out in int.
  std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * size * 4);
  const float half = static_cast<float>(size) * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Measured from the pixel's centre, hence the half: at size 96 the middle lies between
      // pixels 47 and 48, whose offsets are -0.5 and 0.5, so the wheel comes out symmetric.
      const float dx = static_cast<float>(x) + 0.5f - half,
                  dy = static_cast<float>(y) + 0.5f - half;
      const float r = std::sqrt(dx * dx + dy * dy);
      // atan2 gives -pi to pi; dividing by a full turn and adding 0.5 brings it to 0..1. A pixel
      // straight to the right gets hue 0.5, and the two ends of the range meet on the left.
      const float hue = std::atan2(dy, dx) / 6.2831853f + 0.5f;
      // Saturation is held at 1 beyond the rim, so the half-covered pixels there keep the full rim
      // colour and fade by alpha alone.
      const Color c = ui::HsvToRgb({hue, std::min(r / half, 1.0f), 1.0f});
      // A ramp one pixel wide across the rim. At size 96 (half 48) a radius of 47.5 gives 1, 48
      // gives 0.5 and 48.5 gives 0; the corners are fully transparent.
      const float coverage = std::clamp(half - r + 0.5f, 0.0f, 1.0f);
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * size + x) * 4];
      p[0] = static_cast<std::uint8_t>(std::lround(c.r * 255.0f));
      p[1] = static_cast<std::uint8_t>(std::lround(c.g * 255.0f));
      p[2] = static_cast<std::uint8_t>(std::lround(c.b * 255.0f));
      p[3] = static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
    }
  }
  auto image = std::make_shared<engine::Image>();
  image->Assign(size, size, std::move(px));
  return image;
}

// A decoration that leaves the pointer to the button under it.
ui::Image& Decoration(World& world, GameObject& parent, const char* name,
                      std::shared_ptr<engine::Image> sprite, Color color) {
  auto& image =
      *ui::CreateImage(world, parent, name, std::move(sprite), color).GetComponent<ui::Image>();
  image.raycastTarget = false;
  return image;
}

// Makes a 150 by 150 button with its caption near the bottom and room above for an icon. The
// button's own label is left empty because the caption is a separate text placed by hand. The
// caller adds the icon and the listener to the button returned.
ui::Button& BigChoice(World& world, GameObject& panel, const char* name, const char* label,
                      glm::vec2 topLeft) {
  GameObject& go = ui::CreateButton(world, panel, name, "", kSurface);
  Round(*go.GetComponent<ui::Image>(), 16.0f);
  RectOf(go).Place({0.0f, 0.0f}, topLeft, {150.0f, 150.0f});
  ui::Text& text = Label(world, go, "Label", label, 17.0f, kText, true);
  RectOf(text.gameObject()).Place({0.5f, 1.0f}, {0.0f, -16.0f}, {140.0f, 24.0f});
  return *go.GetComponent<ui::Button>();
}

void BuildOptions(SceneRefs& refs) {
  World& world = *refs.world;
  // The two big choices, a row of the recent colours' swatches, the cancel button.
  constexpr float kSwatch = 34.0f, kSwatchStep = 41.0f, kSwatchTop = 226.0f;
  // The choices end at 64 + 150 = 214, which leaves 12 units above the swatches at 226. The height
  // adds the swatch row, a gap of 12, the cancel button and the bottom inset, so a change to one
  // of these moves the card's lower edge too.
  const glm::vec2 size{372.0f, kSwatchTop + kSwatch + 12.0f + kButtonHeight + kCardInset};
  Modal m = MakeModal(refs, "ColorOptionCanvas", size, "Choose a color");
  auto& screen = m.screen->AddComponent<app::ColorOptionCanvas>();
  refs.view->colorOptionCanvas = &screen;

  ui::Button& grid = BigChoice(world, *m.panel, "buttonGrid", "Palette", {kCardInset, 64.0f});
  // The palette's icon: a three-by-three block of its own swatches.
  GameObject& swatches = ui::CreateImage(world, grid.gameObject(), "Icon", nullptr, {0, 0, 0, 0});
  swatches.GetComponent<ui::Image>()->raycastTarget = false;
  RectOf(swatches).Place({0.5f, 0.0f}, {0.0f, 22.0f}, {76.0f, 76.0f});
  const char* icon[9] = {"cd3134", "fff938", "43bc47", "ed5823", "aaaaaa",
                         "4496ba", "edbe8b", "bc46bc", "406fbb"};
  for (int k = 0; k < 9; ++k) {
    Color c{};
    app::ColorController::ParseHtmlColor(std::string("#") + icon[k], c);
    ui::Image& cell = Decoration(world, swatches, "Swatch", nullptr, c);
    Round(cell, 5.0f);
    // Row and column from one index: k = 5 gives column 2, row 1, placed at (54, 27). Steps of 27
    // with swatches of 22 span 2 * 27 + 22 = 76, the exact size of the icon's holder.
    const glm::vec2 at{static_cast<float>(k % 3) * 27.0f, static_cast<float>(k / 3) * 27.0f};
    RectOf(cell.gameObject()).Place({0.0f, 0.0f}, at, {22.0f, 22.0f});
  }
  // The listener holds a reference to the component, so the component has to live as long as the
  // button can be clicked.
  grid.onClick.AddListener([&screen] { screen.ClickButtonGrid(); });

  ui::Button& gradient =
      BigChoice(world, *m.panel, "buttonGradient", "Color picker", {198.0f, 64.0f});
  ui::Image& wheel = Decoration(world, gradient.gameObject(), "Icon", WheelIcon(96), {1, 1, 1, 1});
  RectOf(wheel.gameObject()).Place({0.5f, 0.0f}, {0.0f, 22.0f}, {76.0f, 76.0f});
  gradient.onClick.AddListener([&screen] { screen.ClickButtonGradient(); });

  // Hidden until the screen's start shows one per recent colour.
  const float row = (RecentColors::kCount - 1) * kSwatchStep + kSwatch;
  for (std::size_t k = 0; k < RecentColors::kCount; ++k) {
    const std::string name = "recentColor" + std::to_string(k);
    GameObject& go = ui::CreateButton(world, *m.panel, name.c_str(), "", {1, 1, 1, 1});
    Round(*go.GetComponent<ui::Image>(), 8.0f);
    const float x = (size.x - row) * 0.5f + static_cast<float>(k) * kSwatchStep;
    RectOf(go).Place({0.0f, 0.0f}, {x, kSwatchTop}, {kSwatch, kSwatch});
    // The index is captured by value, since k changes with the loop. It must match the place in
    // screen.recentColors, because the tap looks up the recent colour by this number and not by
    // the swatch's tint.
    go.GetComponent<ui::Button>()->onClick.AddListener(
        [&screen, k] { screen.ClickRecentColor(k); });
    screen.recentColors[k] = go.GetComponent<ui::Image>();
    go.SetActive(false);
  }

  ui::Button& cancel = MakeButton(world, *m.panel, "buttonCancel", "Cancel", false);
  RectOf(cancel.gameObject()).Place({0.5f, 1.0f}, {0.0f, -kCardInset}, {324.0f, kButtonHeight});
  cancel.onClick.AddListener([&screen] { screen.ClickButtonCancel(); });
}

void BuildPalette(SceneRefs& refs) {
  World& world = *refs.world;
  constexpr float kCell = 40.0f, kSpacing = 8.0f;
  // Seven columns and eight rows hold the 56 entries of ColorGrid::kPalette: 7 * 40 + 6 * 8 = 328
  // wide and 8 * 40 + 7 * 8 = 376 high. A table of another length needs another row count here, as
  // the card's height follows from it.
  const glm::vec2 gridSize{7 * kCell + 6 * kSpacing, 8 * kCell + 7 * kSpacing};
  const glm::vec2 size{gridSize.x + 2.0f * kCardInset,
                       64.0f + gridSize.y + 24.0f + kButtonHeight + kCardInset};
  Modal m = MakeModal(refs, "ColorGridCanvas", size, "Palette");
  auto& screen = m.screen->AddComponent<app::ColorGridCanvas>();
  refs.view->colorGridCanvas = &screen;

  // The cell template, out of sight: ColorGrid copies it once per colour.
  GameObject& templates = world.CreateObject("ColorCellTemplates", m.screen);
  templates.SetActive(false);
  GameObject& cellObject = ui::CreateImage(world, templates, "ColorCell", nullptr);
  Round(*cellObject.GetComponent<ui::Image>(), 9.0f);
  // The button goes on before ColorCell, whose OnCreate looks for a button on its own object and
  // connects the tap to it.
  cellObject.AddComponent<ui::Button>();
  auto& cellTemplate = cellObject.AddComponent<app::ColorCell>();

  GameObject& gridObject = world.CreateObject("Grid", m.panel);
  // This object is created bare rather than through the UI factory, so its layer and RectTransform
  // are set by hand.
  gridObject.SetLayer(engine::kUiLayer);
  gridObject.AddComponent<ui::RectTransform>().Place({0.5f, 0.0f}, {0.0f, 64.0f}, gridSize);
  auto& layout = gridObject.AddComponent<ui::GridLayoutGroup>();
  layout.cellSize = {kCell, kCell};
  layout.spacing = {kSpacing, kSpacing};
  layout.constraint = ui::GridConstraint::FixedColumnCount;
  // Has to agree with the seven columns in gridSize and with the table's rows of seven, or the
  // hues no longer line up in rows.
  layout.constraintCount = 7;
  layout.childAlignment = ui::TextAlign::UpperCenter;
  // The template must be set before ColorGrid starts: its OnStart makes the cells, and with a null
  // template it logs an error and leaves the palette empty.
  gridObject.AddComponent<app::ColorGrid>().colorCellPrefab = &cellTemplate;

  // Two buttons with 16 units between them fill the grid's width: (328 - 16) / 2 = 156 each.
  const float half = (gridSize.x - 16.0f) * 0.5f;
  ui::Button& cancel = MakeButton(world, *m.panel, "buttonCancel", "Cancel", false);
  RectOf(cancel.gameObject()).Place({0.0f, 1.0f}, {kCardInset, -kCardInset}, {half, kButtonHeight});
  cancel.onClick.AddListener([&screen] { screen.ClickButtonCancel(); });
  ui::Button& more = MakeButton(world, *m.panel, "buttonMoreColor", "More colors", true);
  RectOf(more.gameObject()).Place({1.0f, 1.0f}, {-kCardInset, -kCardInset}, {half, kButtonHeight});
  more.onClick.AddListener([&screen] { screen.ClickButtonMoreColor(); });
}

void BuildPicker(SceneRefs& refs) {
  World& world = *refs.world;
  constexpr float kSquare = 300.0f, kBar = 28.0f, kGap = 16.0f;
  // 300 + 16 + 28 = 344. The bar and the gap are also passed to the picker control, so both uses
  // must change together to keep the square 300 units wide.
  constexpr float kWidth = kSquare + kGap + kBar;
  constexpr float kRowY = 64.0f + kSquare + 22.0f, kButtonsY = kRowY + kButtonHeight + 22.0f;
  const glm::vec2 size{kWidth + 60.0f, kButtonsY + kButtonHeight + kCardInset};
  Modal m = MakeModal(refs, "ColorPickerNewCanvas", size, "Pick a color");
  auto& screen = m.screen->AddComponent<app::ColorPickerNewCanvas>();
  refs.view->colorPickerNew = &screen;

  ui::HsvColorPicker& picker =
      ui::HsvColorPicker::Create(world, *m.panel, "colorPicker", kBar, kGap);
  RectOf(picker.gameObject()).Place({0.5f, 0.0f}, {0.0f, 64.0f}, {kWidth, kSquare});
  screen.colorPicker = &picker;
  // SetColor updates the swatch, the hex text and currentColor but does not write back to the
  // control, so a drag does not set off a loop. The painting colour waits for OK.
  picker.onColorChanged.AddListener([&screen](const Color& c) { screen.SetColor(c); });

  // Swatch, "#" and the hex field on one row under the control.
  GameObject& row = ui::CreateImage(world, *m.panel, "HexRow", nullptr, {0, 0, 0, 0});
  row.GetComponent<ui::Image>()->raycastTarget = false;
  RectOf(row).Place({0.5f, 0.0f}, {0.0f, kRowY}, {kWidth, kButtonHeight});
  ui::Image& frame = Decoration(world, row, "SwatchFrame", nullptr, kSurface);
  Round(frame, 12.0f);
  RectOf(frame.gameObject()).Place({0.0f, 0.0f}, {0.0f, 0.0f}, {110.0f, kButtonHeight});
  // The accent tint is a starting value; SyncOutsideColor and SetColor replace it through
  // screen.colorImage.
  ui::Image& swatch = Decoration(world, frame.gameObject(), "colorImage", nullptr, kAccent);
  Round(swatch, 9.0f);
  RectOf(swatch.gameObject()).SetInsets(4.0f, 4.0f, 4.0f, 4.0f);
  screen.colorImage = &swatch;

  ui::Text& hash = Label(world, row, "HashLabel", "#", 22.0f, kTextDim, true);
  hash.alignment = engine::ui::TextAlign::MiddleRight;
  RectOf(hash.gameObject()).Place({0.0f, 0.0f}, {118.0f, 0.0f}, {28.0f, kButtonHeight});
  GameObject& fieldObject = ui::CreateInputField(world, row, "colorInput", "RRGGBB", 20.0f);
  // Anchored right and 344 - 154 = 190 wide, so it starts at 154, 8 units after the hash label,
  // which runs from 118 to 146.
  RectOf(fieldObject).Place({1.0f, 0.0f}, {0.0f, 0.0f}, {kWidth - 154.0f, kButtonHeight});
  Round(*fieldObject.GetComponent<ui::Image>(), kFieldRadius);
  fieldObject.GetComponent<ui::Image>()->color = kField;
  auto& field = *fieldObject.GetComponent<ui::InputField>();
  field.textComponent()->color = kText;
  field.placeholder()->color = kTextDim;
  RectOf(field.textComponent()->gameObject()).SetInsets(14.0f, 0.0f, 14.0f, 0.0f);
  RectOf(field.placeholder()->gameObject()).SetInsets(14.0f, 0.0f, 14.0f, 0.0f);
  screen.colorInput = &field;
  // Called for the screen's own writes to the field too, which is why ColorInputChanged checks its
  // ignore flag first. A pasted "#3b99d8" loses the hash, leaves six digits and is applied to the
  // whole screen; "3b9" stays in the field without changing the colour.
  field.onValueChanged.AddListener(
      [&screen](const std::string& text) { screen.ColorInputChanged(text); });

  // (344 - 16) / 2 = 164. On the card of 404 the buttons cover 30 to 194 and 210 to 374, in line
  // with the control above.
  const float half = (kWidth - 16.0f) * 0.5f;
  ui::Button& cancel = MakeButton(world, *m.panel, "buttonCancel", "Cancel", false);
  RectOf(cancel.gameObject()).Place({0.0f, 0.0f}, {30.0f, kButtonsY}, {half, kButtonHeight});
  cancel.onClick.AddListener([&screen] { screen.ClickButtonCancel(); });
  ui::Button& ok = MakeButton(world, *m.panel, "buttonOk", "OK", true);
  RectOf(ok.gameObject()).Place({1.0f, 0.0f}, {-30.0f, kButtonsY}, {half, kButtonHeight});
  ok.onClick.AddListener([&screen] { screen.ClickButtonOk(); });
}

}  // namespace

// Creates the colour controller and the three screens and records them in the root controller and
// root view, where they find one another at the time of a click. The pointers should be in place
// before ColorController starts: its OnStart sets the first colour and passes it to the picker
// through the view, skipping a picker that is still null.
void BuildColorScreens(SceneRefs& refs) {
  World& world = *refs.world;
  GameObject& controllerObject = world.CreateObject("ColorController", refs.controllerObject);
  refs.controller->color = &controllerObject.AddComponent<app::ColorController>();

  BuildOptions(refs);
  BuildPalette(refs);
  BuildPicker(refs);
}

}  // namespace app
