// The current colour and the colour screens in the whole editor, driven through the real
// widgets: the start-up default, the options screen, the palette and the picker screen's
// OK and Cancel, with the click sound counted where it must and must not play; and the screen
// stack (with the UI map's list of open screens) along every way in and out of them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/diagnostics/UiMapWriter.h"
#include "app/screens/colors/ColorCell.h"
#include "app/screens/colors/ColorController.h"
#include "app/screens/colors/ColorGrid.h"
#include "app/screens/colors/ColorGridCanvas.h"
#include "app/screens/colors/ColorOptionCanvas.h"
#include "app/screens/colors/ColorPickerNewCanvas.h"
#include "app/screens/toolbar/CircleButton.h"
#include "app/screens/toolbar/MasterCanvas.h"
#include "app/services/SoundController.h"
#include "app/visibility/BodyPartsController.h"
#include "engine/ui/HsvColorPicker.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "support/ToolTestHarness.h"

using engine::Color;
using testing_app::ToolHarness;

namespace {

// Taps the real widgets of the colour screens and checks what each tap leaves behind: the stored
// colour, the toolbar button, the picker's own fields, the click count and the open screens. The
// fixture holds a harness of its own, so each test starts from a new editor with the default
// colour and no clicks counted. A screen is opened through the stack, the controller or the
// toolbar, and its widgets are then found by name among the shown objects. Click totals run on
// through a test, so the order of the steps matters to the expected numbers.
Color Bytes(int r, int g, int b, float a = 1.0f) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }
// As hex digits this is 3B99D8 (59 = 3B, 153 = 99, 216 = D8), the text the picker's input field is
// expected to hold after start-up.
const Color kDefault = Bytes(59, 153, 216);

class ColorScreens : public ::testing::Test {
 protected:
  app::RootView& view() { return *h.sceneRoot().view; }
  app::ColorController& color() { return *h.ctrl().color; }
  app::ColorPickerNewCanvas& picker() { return *view().colorPickerNew; }
  engine::GameObject& options() { return view().colorOptionCanvas->gameObject(); }
  engine::GameObject& palette() { return view().colorGridCanvas->gameObject(); }
  engine::GameObject& pickerScreen() { return picker().gameObject(); }
  // A running total since the editor was built. A silent step is therefore checked by the number
  // staying the same, not by it being zero.
  int clicks() { return h.audio.PlayCount(h.ctrl().sound->clickSound); }

  // Goes through the screen stack instead of activating the object, so that the stack and the UI
  // map know of the screen. The frame lets a screen that has just been shown start up before a
  // test looks for its widgets.
  void Show(engine::GameObject& screen) {
    h.sceneRoot().screens().Open(screen);
    h.Frames(1);
  }
  // The open screens as the UI map lists them, bottom to top.
  std::vector<std::string> Listed() {
    return app::UiMapWriter::Build(h.world)["screens"].get<std::vector<std::string>>();
  }
  // The first shown object of that name on a screen.
  engine::GameObject* Find(engine::GameObject& screen, std::string_view name) {
    engine::GameObject* found = nullptr;
    screen.VisitHierarchy(false, [&](engine::GameObject& go) {
      // The callback cannot stop the visit, so without the test on found a later object of the
      // same name would replace the first.
      if (!found && go.name() == name) found = &go;
    });
    return found;
  }
  // The search stays within one screen because names such as buttonCancel occur on several. The
  // tap lands on the centre: a widget at x = 100 with width 40 is tapped at x = 120. A missing
  // widget ends this helper with a failure, but the calling test carries on.
  void Click(engine::GameObject& screen, std::string_view name) {
    engine::GameObject* go = Find(screen, name);
    ASSERT_NE(go, nullptr) << name;
    const engine::ui::Rect r = engine::ui::ScreenRectOf(*go);
    h.Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
  }
  // Gives the cells in child order, skipping children that are not cells. While the palette is
  // hidden the grid is not found and the result is empty, so callers assert the size before they
  // index.
  std::vector<app::ColorCell*> Cells() {
    engine::GameObject* grid = Find(palette(), "Grid");
    std::vector<app::ColorCell*> cells;
    if (grid)
      for (engine::Transform* child : grid->transform().children())
        if (auto* cell = child->gameObject().GetComponent<app::ColorCell>()) cells.push_back(cell);
    return cells;
  }
  // The toolbar's colour button shows `c`, when the toolbar is built.
  void ExpectToolbarShows(const Color& c) {
    app::MasterCanvas* toolbar = view().masterCanvas;
    if (!toolbar || !toolbar->Button(app::CommandId::Color)) return;
    EXPECT_EQ(toolbar->Button(app::CommandId::Color)
                  ->gameObject()
                  .GetComponent<engine::ui::Image>()
                  ->color,
              c);
  }
  // Looks at the three colour screens alone; another open screen, such as the body-parts viewer,
  // does not count.
  bool AnyScreenShown() {
    return options().activeSelf() || palette().activeSelf() || pickerScreen().activeSelf();
  }

  ToolHarness h;
};

TEST_F(ColorScreens, StartUpSetsTheDefaultOnTheEditorTheToolbarAndThePicker) {
  EXPECT_EQ(color().currentColor(), kDefault);
  ExpectToolbarShows(kDefault);
  EXPECT_EQ(picker().colorInput->text(), "3B99D8");
  EXPECT_EQ(picker().currentColor, kDefault);
  EXPECT_EQ(picker().colorImage->color, kDefault);
  EXPECT_EQ(picker().colorPicker->color(), kDefault);
  EXPECT_FALSE(picker().ignoreInputFieldChanged);
  EXPECT_FALSE(AnyScreenShown());
  EXPECT_EQ(clicks(), 0);
}

// The chosen colour is handed to the picker once, before Cancel, and not again before OK. The
// second half therefore also proves that cancelling and reopening leave the picker's own colour as
// it was.
TEST_F(ColorScreens, CancelClicksAndKeepsTheColourOkAppliesItsAlphaSilently) {
  const Color chosen{0.2f, 0.4f, 0.6f, 0.5f};
  color().OpenColorPicker();
  h.Frames(1);
  EXPECT_TRUE(pickerScreen().activeSelf());
  EXPECT_FALSE(h.ctrl().AllowAction());
  EXPECT_EQ(clicks(), 0);  // opening is silent
  // Changes the picker but not the editor's current colour, which has to stay at the default until
  // OK is tapped.
  picker().SyncOutsideColor(chosen);

  Click(pickerScreen(), "buttonCancel");
  EXPECT_EQ(clicks(), 1);
  EXPECT_FALSE(pickerScreen().activeSelf());
  EXPECT_TRUE(h.ctrl().AllowAction());
  EXPECT_EQ(color().currentColor(), kDefault);
  ExpectToolbarShows(kDefault);

  color().OpenColorPicker();
  h.Frames(1);
  Click(pickerScreen(), "buttonOk");
  // Still the one click from Cancel: neither the second opening nor OK added to it.
  EXPECT_EQ(clicks(), 1);
  EXPECT_FALSE(pickerScreen().activeSelf());
  EXPECT_EQ(color().currentColor(), chosen);
  ExpectToolbarShows(chosen);
}

// Alpha 0 must not be taken for a missing colour or raised to opaque on its way to the toolbar.
TEST_F(ColorScreens, UpdateCurrentColorStoresATransparentColourUnchanged) {
  const Color clear{0.1f, 0.2f, 0.3f, 0.0f};
  color().UpdateCurrentColor(clear);
  EXPECT_EQ(color().currentColor(), clear);
  ExpectToolbarShows(clear);
  EXPECT_EQ(picker().currentColor, kDefault);  // the picker screen is left alone
}

TEST_F(ColorScreens, OptionsLeadToThePaletteOrThePickerOrBackWithAClickEach) {
  Show(options());
  Click(options(), "buttonGrid");
  EXPECT_EQ(clicks(), 1);
  EXPECT_FALSE(options().activeSelf());
  EXPECT_TRUE(palette().activeSelf());

  Click(palette(), "buttonCancel");
  EXPECT_EQ(clicks(), 2);
  EXPECT_FALSE(AnyScreenShown());

  Show(options());
  Click(options(), "buttonGradient");
  EXPECT_EQ(clicks(), 3);
  EXPECT_FALSE(options().activeSelf());
  EXPECT_TRUE(pickerScreen().activeSelf());
  // Opening the picker from the options must not alter the colour; that is left to OK.
  EXPECT_EQ(color().currentColor(), kDefault);
  EXPECT_EQ(picker().colorInput->text(), "3B99D8");
  Click(pickerScreen(), "buttonCancel");

  Show(options());
  // Cancel on the picker has just run without its click being checked, so the next check counts
  // from here instead of from a fixed total.
  const int before = clicks();
  Click(options(), "buttonCancel");
  EXPECT_EQ(clicks(), before + 1);
  EXPECT_FALSE(AnyScreenShown());
  EXPECT_EQ(color().currentColor(), kDefault);
}

// Opens the same palette three times, since a palette that filled itself on each opening would
// hold 112 cells the second time.
TEST_F(ColorScreens, ThePaletteHolds56CellsInTableOrderHoweverOftenItOpens) {
  for (int opening = 0; opening < 3; ++opening) {
    Show(palette());
    const std::vector<app::ColorCell*> cells = Cells();
    ASSERT_EQ(cells.size(), 56u);
    for (std::size_t k = 0; k < cells.size(); ++k) {
      Color want;
      // The table's entries carry no leading #, so it is added before parsing. The cell's stored
      // colour and its image must both match the result.
      ASSERT_TRUE(app::ColorController::ParseHtmlColor(
          std::string("#") + app::ColorGrid::kPalette[k], want));
      EXPECT_EQ(cells[k]->GetColor(), want) << k;
      EXPECT_EQ(cells[k]->gameObject().GetComponent<engine::ui::Image>()->color, want) << k;
    }
    // The loop takes its expected values from the palette's own table, so these two cells are also
    // checked against colours written out here. The second has green at 254 of 255, which a
    // rounding to plain white would lose.
    EXPECT_EQ(cells[3]->GetColor(), (Color{0, 0, 0, 1}));
    EXPECT_EQ(cells[52]->GetColor(), (Color{1, 254 / 255.0f, 1, 1}));
    Click(palette(), "buttonCancel");
  }
}

// A tap on a cell must reach the picker as well, unlike a plain UpdateCurrentColor, which leaves
// it alone. The bytes 9D, 25 and 29 come back as the text 9D2529.
TEST_F(ColorScreens, TappingACellAppliesItClosesThePaletteSilentlyAndSyncsThePicker) {
  Show(palette());
  const std::vector<app::ColorCell*> cells = Cells();
  ASSERT_EQ(cells.size(), 56u);
  const engine::ui::Rect r = engine::ui::ScreenRectOf(cells[1]->gameObject());
  h.Tap({r.x + r.width / 2, r.y + r.height / 2});
  const Color want = Bytes(0x9d, 0x25, 0x29);
  EXPECT_EQ(color().currentColor(), want);
  ExpectToolbarShows(want);
  EXPECT_FALSE(palette().activeSelf());
  EXPECT_EQ(clicks(), 0);
  EXPECT_EQ(picker().colorInput->text(), "9D2529");
  EXPECT_EQ(picker().currentColor, want);
  EXPECT_EQ(picker().colorPicker->color(), want);
}

TEST_F(ColorScreens, MoreColoursClicksOnceAndSwapsThePaletteForThePicker) {
  Show(palette());
  Click(palette(), "buttonMoreColor");
  EXPECT_EQ(clicks(), 1);
  EXPECT_FALSE(palette().activeSelf());
  EXPECT_TRUE(pickerScreen().activeSelf());
  EXPECT_EQ(color().currentColor(), kDefault);
}

TEST_F(ColorScreens, TheScreenStackFollowsEveryWayInAndOutAndTheUiMapListsIt) {
  using Names = std::vector<std::string>;
  // A reference to the live stack, so each later check sees its state at that moment.
  const app::ScreenStack& stack = h.sceneRoot().screens();
  // Enters by the toolbar button instead of Show, so the way in is tested along with the ways out.
  auto clickToolbarColour = [&] {
    const engine::ui::Rect r =
        engine::ui::ScreenRectOf(view().masterCanvas->Button(app::CommandId::Color)->gameObject());
    h.Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
  };
  EXPECT_TRUE(stack.empty());
  EXPECT_EQ(Listed(), Names{});

  clickToolbarColour();
  EXPECT_EQ(Listed(), Names{"colorOptionCanvas"});
  EXPECT_EQ(stack.Top(), &options());
  Click(options(), "buttonGrid");
  EXPECT_EQ(Listed(), Names{"colorGridCanvas"});
  h.Frames(1);  // the palette fills itself when it first starts
  // Guards the index 5 below, which would run past the end of an empty list.
  ASSERT_EQ(Cells().size(), 56u);
  const engine::ui::Rect cell = engine::ui::ScreenRectOf(Cells()[5]->gameObject());
  h.Tap({cell.x + cell.width / 2, cell.y + cell.height / 2});
  EXPECT_EQ(Listed(), Names{}) << "a colour cell closes the palette";
  EXPECT_FALSE(AnyScreenShown());

  // Each step swaps one screen for the next, so after options, palette and picker the list still
  // holds a single name and one OK empties the stack.
  clickToolbarColour();
  Click(options(), "buttonGrid");
  Click(palette(), "buttonMoreColor");
  EXPECT_EQ(Listed(), Names{"colorPickerNew"});
  Click(pickerScreen(), "buttonOk");
  EXPECT_TRUE(stack.empty());

  clickToolbarColour();
  Click(options(), "buttonGradient");
  EXPECT_EQ(Listed(), Names{"colorPickerNew"});
  EXPECT_TRUE(stack.IsOpen(pickerScreen()));
  Click(pickerScreen(), "buttonCancel");
  EXPECT_TRUE(stack.empty());

  clickToolbarColour();
  Click(options(), "buttonCancel");
  EXPECT_TRUE(stack.empty());
  clickToolbarColour();
  Click(options(), "buttonGrid");
  Click(palette(), "buttonCancel");
  EXPECT_TRUE(stack.empty());
  EXPECT_FALSE(AnyScreenShown());

  // Screens opened over one another are listed bottom to top, the body-parts viewer too.
  color().OpenColorPicker();
  h.ctrl().bodyParts->OpenBodyPartsViewer();
  // The viewer is opened over the picker without closing it, so two names are listed. They are
  // then closed from the top down.
  EXPECT_EQ(Listed(), (Names{"colorPickerNew", "bodyPartsViewer"}));
  h.ctrl().bodyParts->CloseBodyPartsViewer();
  color().ConfirmColorPicker();
  EXPECT_TRUE(stack.empty());
}

}  // namespace
