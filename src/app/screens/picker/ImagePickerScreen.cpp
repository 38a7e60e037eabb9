// The image list as scene data: a covering screen carrying ImagePickerCanvas, hidden at start,
// with a card of one page of file rows, the page buttons around the "1–5 of 12" line, the path
// field, and Cancel and Open. Lengths are canvas units, positions y down from the card's
// top-left unless a Place anchor says otherwise. Buttons go by their handler's name without
// "Click" in the UI map; the rows are pickFile0, pickFile1, ...
#include <glm/vec2.hpp>
#include <string>

#include "app/core/RootView.h"
#include "app/core/SceneParts.h"
#include "app/core/Theme.h"
#include "app/screens/ScreenWidgets.h"
#include "app/screens/picker/ImagePickerCanvas.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace app {

namespace {

using engine::GameObject;
using engine::World;
namespace ui = engine::ui;
using namespace theme;
using namespace widgets;

constexpr float kWidth = 420.0f;
constexpr float kTop = 60.0f;
constexpr float kRowHeight = 38.0f, kRowGap = 6.0f, kGap = 10.0f;
constexpr float kPageButtonWidth = 80.0f;
constexpr int kPathLimit = 4096;

}  // namespace

void BuildImagePickerScreen(SceneRefs& refs) {
  World& world = *refs.world;
  using P = ImagePickerCanvas;
  const float inner = kWidth - 2.0f * kCardInset;
  const float rowsEnd = kTop + P::kRows * kRowHeight + (P::kRows - 1) * kRowGap;
  const float pageTop = rowsEnd + kGap;
  const float fieldTop = pageTop + kRowHeight + kGap;
  const glm::vec2 size{kWidth, fieldTop + kButtonHeight + kGap + kButtonHeight + 20.0f};
  Modal m = MakeModal(refs, "ImagePickerCanvas", size, "Open image");
  m.panel->SetName("imagePicker");
  auto& screen = m.screen->AddComponent<ImagePickerCanvas>();
  refs.view->imagePicker = &screen;
  refs.view->imageChooser = &screen;

  for (int i = 0; i < P::kRows; ++i) {
    const std::string name = "pickFile" + std::to_string(i);
    ui::Button& row = MakeButton(world, *m.panel, name.c_str(), "", false);
    RectOf(row.gameObject())
        .Place({0.5f, 0.0f}, {0.0f, kTop + static_cast<float>(i) * (kRowHeight + kRowGap)},
               {inner, kRowHeight});
    row.onClick.AddListener([&screen, i] { screen.ClickPickFile(i); });
    // A long file name keeps its start and its extension, cut in the middle to the row.
    for (ui::Text* label : row.gameObject().GetComponentsInChildren<ui::Text>(true)) {
      label->ellipsizeMiddle = true;
      RectOf(label->gameObject()).SetInsets(12.0f, 0.0f, 12.0f, 0.0f);
    }
    screen.rows.push_back(&row);
  }

  ui::Button& previous = MakeButton(world, *m.panel, "previousPage", "\u2039", false);
  RectOf(previous.gameObject())
      .Place({0.0f, 0.0f}, {kCardInset, pageTop}, {kPageButtonWidth, kRowHeight});
  previous.onClick.AddListener([&screen] { screen.ClickPreviousPage(); });
  ui::Button& next = MakeButton(world, *m.panel, "nextPage", "\u203a", false);
  RectOf(next.gameObject())
      .Place({1.0f, 0.0f}, {-kCardInset, pageTop}, {kPageButtonWidth, kRowHeight});
  next.onClick.AddListener([&screen] { screen.ClickNextPage(); });
  screen.previousPage = &previous;
  screen.nextPage = &next;
  // The whole row: "1–5 of 12" stays short of the page buttons, and the line for an empty
  // list, longer, is shown without them.
  ui::Text& page = Label(world, *m.panel, "Page", "", 15.0f, kTextDim);
  RectOf(page.gameObject()).Place({0.5f, 0.0f}, {0.0f, pageTop}, {inner, kRowHeight});
  screen.pageLabel = &page;

  GameObject& fieldObject =
      ui::CreateInputField(world, *m.panel, "pathField", "Path of a PNG file", 16.0f);
  RectOf(fieldObject).Place({0.5f, 0.0f}, {0.0f, fieldTop}, {inner, kButtonHeight});
  Round(*fieldObject.GetComponent<ui::Image>(), kFieldRadius);
  fieldObject.GetComponent<ui::Image>()->color = kField;
  auto& field = *fieldObject.GetComponent<ui::InputField>();
  field.characterLimit = kPathLimit;
  field.textComponent()->color = kText;
  field.placeholder()->color = kTextDim;
  RectOf(field.textComponent()->gameObject()).SetInsets(14.0f, 0.0f, 14.0f, 0.0f);
  RectOf(field.placeholder()->gameObject()).SetInsets(14.0f, 0.0f, 14.0f, 0.0f);
  // Return in the field is the Open button.
  field.onSubmit.AddListener([&screen](const std::string&) { screen.ClickOpenButton(); });
  screen.pathField = &field;

  const float half = (inner - 16.0f) * 0.5f;
  ui::Button& cancel = MakeButton(world, *m.panel, "cancelButton", "Cancel", false);
  RectOf(cancel.gameObject()).Place({0.0f, 1.0f}, {kCardInset, -20.0f}, {half, kButtonHeight});
  cancel.onClick.AddListener([&screen] { screen.ClickCancelButton(); });
  ui::Button& open = MakeButton(world, *m.panel, "openButton", "Open", true);
  RectOf(open.gameObject()).Place({1.0f, 1.0f}, {-kCardInset, -20.0f}, {half, kButtonHeight});
  open.onClick.AddListener([&screen] { screen.ClickOpenButton(); });
}

}  // namespace app
