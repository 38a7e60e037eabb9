// The skin catalogue as scene data: a covering screen (hidden at start) carrying CatalogCanvas,
// with a card holding the page's label, the eight preview slots in two rows of four (each a
// button bound to ApplySkin with its slot number, the preview an image inside it), the page
// row (previous, the page field, next, random) and Cancel; Enter in the page field goes to the
// page typed. The new-skin screen's
// `catalogCanvas` points at it. In the UI map the screen goes by "catalogCanvas", the buttons
// by their handlers' names without "Click": applySkin0..7, previousPage, nextPage, randomPage,
// buttonCancel. Lengths are canvas units, positions y down from the card's top-left unless a
// Place anchor says otherwise.
#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "app/core/RootView.h"
#include "app/core/SceneParts.h"
#include "app/core/Theme.h"
#include "app/screens/ScreenWidgets.h"
#include "app/screens/catalog/CatalogCanvas.h"
#include "app/screens/newskin/NewCharacterCanvas.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/image/Image.h"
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

constexpr int kColumns = 4;
constexpr glm::vec2 kSlot{84.0f, 168.0f};  // a preview is twice as high as it is wide
constexpr float kGap = 12.0f;
constexpr float kInfoTop = 54.0f, kGridTop = 86.0f;
constexpr float kArrowWidth = 52.0f, kFieldWidth = 72.0f;
constexpr float kGridWidth = kColumns * kSlot.x + (kColumns - 1) * kGap;
constexpr float kGridHeight = 2 * kSlot.y + kGap;
constexpr float kPageRowTop = kGridTop + kGridHeight + 16.0f;
constexpr float kCancelTop = kPageRowTop + kButtonHeight + 12.0f;
constexpr glm::vec2 kCardSize{kGridWidth + 2 * kCardInset, kCancelTop + kButtonHeight + kCardInset};

void PreviewSlot(World& world, GameObject& panel, CatalogCanvas& catalog, int k,
                 const std::shared_ptr<engine::Image>& empty) {
  const std::string n = std::to_string(k);
  GameObject& go = ui::CreateButton(world, panel, "applySkin" + n, "", kSurface);
  Round(*go.GetComponent<ui::Image>(), kButtonRadius);
  const glm::vec2 at{kCardInset + static_cast<float>(k % kColumns) * (kSlot.x + kGap),
                     kGridTop + static_cast<float>(k / kColumns) * (kSlot.y + kGap)};
  RectOf(go).Place({0.0f, 0.0f}, at, kSlot);
  go.GetComponent<ui::Button>()->onClick.AddListener([&catalog, k] { catalog.ApplySkin(k); });

  // Until a download fills it, the slot shows a transparent pixel: its button's own colour.
  GameObject& preview = ui::CreateImage(world, go, "skinImage" + n, empty);
  auto& image = *preview.GetComponent<ui::Image>();
  image.raycastTarget = false;
  image.preserveAspect = true;
  RectOf(preview).SetInsets(6.0f, 6.0f, 6.0f, 6.0f);
  catalog.images[static_cast<std::size_t>(k)] = &image;

  // An answer too large for a preview shows its size here instead.
  ui::Text& size = Label(world, go, ("skinSize" + n).c_str(), "", 13.0f, kText);
  RectOf(size.gameObject()).SetInsets(4.0f, 0.0f, 4.0f, 0.0f);
  catalog.sizeTexts[static_cast<std::size_t>(k)] = &size;
}

void PageRow(World& world, GameObject& panel, CatalogCanvas& catalog) {
  ui::Button& previous = MakeButton(world, panel, "previousPage", "<", false);
  RectOf(previous.gameObject())
      .Place({0.0f, 0.0f}, {kCardInset, kPageRowTop}, {kArrowWidth, kButtonHeight});
  previous.onClick.AddListener([&catalog] { catalog.PreviousPage(); });

  // Shows the page; Enter goes to the page typed there.
  GameObject& fieldObject = ui::CreateInputField(world, panel, "pageInput", "", 18.0f);
  RectOf(fieldObject)
      .Place({0.0f, 0.0f}, {kCardInset + kArrowWidth + 8.0f, kPageRowTop},
             {kFieldWidth, kButtonHeight});
  Round(*fieldObject.GetComponent<ui::Image>(), kFieldRadius);
  fieldObject.GetComponent<ui::Image>()->color = kField;
  auto& field = *fieldObject.GetComponent<ui::InputField>();
  field.characterLimit = 9;
  field.textComponent()->color = kText;
  field.textComponent()->alignment = ui::TextAlign::MiddleCenter;
  RectOf(field.textComponent()->gameObject()).SetInsets(6.0f, 0.0f, 6.0f, 0.0f);
  catalog.pageInput = &field;
  field.onSubmit.AddListener([&catalog](const std::string& text) { catalog.PageEntered(text); });
  // Left without Enter: the field shows the page again, not a number that was never taken.
  field.onEndEdit.AddListener([&catalog](const std::string&) { catalog.RefreshPageInput(); });

  ui::Button& next = MakeButton(world, panel, "nextPage", ">", false);
  RectOf(next.gameObject())
      .Place({0.0f, 0.0f}, {kCardInset + kArrowWidth + kFieldWidth + 16.0f, kPageRowTop},
             {kArrowWidth, kButtonHeight});
  next.onClick.AddListener([&catalog] { catalog.NextPage(); });

  ui::Button& random = MakeButton(world, panel, "randomPage", "Random page", false);
  RectOf(random.gameObject())
      .Place({1.0f, 0.0f}, {-kCardInset, kPageRowTop},
             {kGridWidth - 2 * kArrowWidth - kFieldWidth - 32.0f, kButtonHeight});
  random.onClick.AddListener([&catalog] { catalog.RandomPage(); });
}

}  // namespace

void BuildCatalogScreen(SceneRefs& refs) {
  World& world = *refs.world;
  Modal m = MakeModal(refs, "catalogCanvas", kCardSize, "Skin catalogue");
  m.panel->SetName("catalogPanel");
  auto& catalog = m.screen->AddComponent<CatalogCanvas>();
  if (refs.view->newCharacter) refs.view->newCharacter->catalogCanvas = &catalog;

  ui::Text& info = Label(world, *m.panel, "skinInfo", "", 15.0f, kTextDim);
  RectOf(info.gameObject()).Place({0.5f, 0.0f}, {0.0f, kInfoTop}, {kGridWidth, 22.0f});
  catalog.skinInfo = &info;

  catalog.images.assign(CatalogCanvas::kSlots, nullptr);
  catalog.sizeTexts.assign(CatalogCanvas::kSlots, nullptr);
  const auto empty = std::make_shared<engine::Image>(1, 1);
  for (int k = 0; k < CatalogCanvas::kSlots; ++k) PreviewSlot(world, *m.panel, catalog, k, empty);
  PageRow(world, *m.panel, catalog);

  ui::Button& cancel = MakeButton(world, *m.panel, "buttonCancel", "Cancel", false);
  RectOf(cancel.gameObject()).Place({0.5f, 0.0f}, {0.0f, kCancelTop}, {kGridWidth, kButtonHeight});
  cancel.onClick.AddListener([&catalog] { catalog.ButtonCancelClicked(); });
}

}  // namespace app
