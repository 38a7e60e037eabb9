// The skin catalogue in the headless editor against the scripted web service: the first
// showing (names read, page 1, eight downloads), the page buttons and their wrap, the page
// field, the random page's range, the previews pixel for pixel against the layout table, the
// slots emptied and the earlier page stopped on every turn, answers too large for a preview,
// a tap on a preview, cancel back to the editor, the downloads stopped when the screen hides,
// and the same page downloaded again on reopening.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/online/NameList.h"
#include "app/online/SkinAddress.h"
#include "app/online/SkinImages.h"
#include "app/screens/catalog/CatalogCanvas.h"
#include "app/screens/dialogs/ErrorCanvas.h"
#include "app/screens/newskin/NewCharacterCanvas.h"
#include "app/screens/newskin/NewCharacterController.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "platform/UrlText.h"
#include "platform/fake/FakeWeb.h"
#include "support/ToolbarTestHarness.h"

namespace testing_app {
namespace {

constexpr const char* kBase = "https://minotar.net/skin/";

std::string Url(const std::string& name) {
  return kBase + platform::PercentEncodeSegment(name) + ".png";
}

std::vector<std::string> Names(int count) {
  std::vector<std::string> names;
  for (int k = 0; k < count; ++k) names.push_back("Player" + std::to_string(k));
  return names;
}

struct Catalog : ToolbarHarness {
  app::CatalogCanvas& catalog() { return *sceneRoot().view->newCharacter->catalogCanvas; }
  // Replaces the shipped list (and starts at page 1), as a longer catalogue would be read.
  void UseNames(std::vector<std::string> names) {
    catalog().skinNames = std::move(names);
    catalog().InitPage();
  }
  // The addresses asked for since `from`, in order.
  std::vector<std::string> Asked(std::size_t from = 0) {
    std::vector<std::string> urls;
    for (std::size_t k = from; k < web.requests().size(); ++k)
      urls.push_back(web.requests()[k].url);
    return urls;
  }
  std::vector<std::string> UrlsOf(const std::vector<std::string>& names, int first, int count) {
    std::vector<std::string> urls;
    for (int k = first; k < first + count; ++k)
      urls.push_back(Url(names[static_cast<std::size_t>(k)]));
    return urls;
  }
  // Every name of `names` answers with its own skin (seed = its position).
  void AnswerAll(const std::vector<std::string>& names, int heldPolls = 0) {
    for (std::size_t k = 0; k < names.size(); ++k) {
      platform::FakeWeb::Answer a;
      a.body = PngBytes(PatternImage(64, 64, static_cast<std::uint8_t>(k)));
      a.heldPolls = heldPolls;
      web.SetAnswer(Url(names[k]), a);
    }
  }
  std::string label() { return catalog().skinInfo->text; }
  std::string pageField() { return catalog().pageInput->text(); }
};

// What the preview table says preview pixel (x, y) (y from the bottom) shows of a skin of
// height h: a skin pixel in image space, or nothing.
bool PreviewSource(int x, int y, int h, int& col, int& imageRow) {
  int fileCol = -1, fileRow = -1;
  if (x >= 40 && x <= 119 && y >= 240 && y <= 319) {  // head front
    fileCol = 8 + (x - 40) / 10;
    fileRow = 8 + (319 - y) / 10;
  } else if (x >= 40 && x <= 119 && y >= 120 && y <= 239) {  // body front
    fileCol = 20 + (x - 40) / 10;
    fileRow = 20 + (239 - y) / 10;
  } else if ((x <= 39 || x >= 120) && y >= 120 && y <= 239) {  // right arm front, twice
    fileCol = 44 + (x >= 120 ? x - 120 : x) / 10;
    fileRow = 20 + (239 - y) / 10;
  } else if (x >= 40 && x <= 119 && y <= 119) {  // right leg front, twice
    fileCol = 4 + (x >= 80 ? x - 80 : x - 40) / 10;
    fileRow = 20 + (119 - y) / 10;
  } else {
    return false;
  }
  col = fileCol;
  imageRow = h - 1 - fileRow;
  return true;
}

// The number of preview pixels that differ from the table.
int PreviewMismatches(const engine::Image& preview, const engine::Image& skin) {
  if (preview.width() != 160 || preview.height() != 320) return -1;
  int wrong = 0;
  for (int y = 0; y < 320; ++y) {
    for (int x = 0; x < 160; ++x) {
      int col = 0, row = 0;
      const engine::Rgba8 want =
          PreviewSource(x, y, skin.height(), col, row) ? skin.GetPixel8(col, row) : engine::Rgba8{};
      wrong += preview.GetPixel8(x, y) == want ? 0 : 1;
    }
  }
  return wrong;
}

TEST(CatalogTest, TheFirstShowingReadsTheListAndDownloadsPageOne) {
  Catalog h;
  app::CatalogCanvas& c = h.catalog();
  EXPECT_FALSE(c.shown()) << "hidden at start";
  std::ifstream in(std::string(VX_TEST_SRC_DIR) + "/assets/catalog.txt", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::vector<std::string> shipped = app::SplitNameList(text.str());
  ASSERT_GE(shipped.size(), 16u) << "at least two full pages ship with the app";
  h.AnswerAll(shipped);

  c.Show();
  EXPECT_TRUE(c.shown());
  EXPECT_EQ(h.sceneRoot().screens().Top(), &c.gameObject());
  EXPECT_EQ(c.gameObject().name(), "catalogCanvas") << "the UI map's name of the screen";
  EXPECT_EQ(c.skinNames, shipped);
  EXPECT_EQ(c.page, 1);
  EXPECT_EQ(h.label(), "Skin 1 - 8");
  EXPECT_EQ(h.pageField(), "1");
  EXPECT_EQ(h.Asked(), h.UrlsOf(shipped, 0, 8)) << "positions 0..7, in order";
  for (const auto& r : h.web.requests()) EXPECT_EQ(r.request.maxBodyBytes, std::size_t{1} << 20);
  EXPECT_EQ(c.running(), 8u);
  EXPECT_EQ(h.clicks(), 0) << "Show plays no sound of its own";

  h.Frames(1);
  EXPECT_EQ(c.running(), 0u);
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    const engine::Image skin = PatternImage(64, 64, static_cast<std::uint8_t>(k));
    ASSERT_TRUE(c.skinsArray[k]);
    EXPECT_TRUE(SamePixels(*c.skinsArray[k], skin));
    EXPECT_EQ(c.namesArray[k], shipped[k]);
    ASSERT_TRUE(c.images[k]->sprite);
    EXPECT_EQ(PreviewMismatches(*c.images[k]->sprite, skin), 0);
  }
}

TEST(CatalogTest, PreviewsFollowTheLayoutTablePixelForPixel) {
  // Every pixel of the skin is different, so a pixel read from the wrong place shows.
  const engine::Image skin64 = PatternImage(64, 64, 5);
  EXPECT_EQ(PreviewMismatches(*app::CatalogCanvas::formattedSkin(skin64), skin64), 0);

  // A 64x32 skin with the same top 32 file rows gives the same preview.
  engine::Image skin32(64, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) skin32.SetPixel8(x, y, skin64.GetPixel8(x, 32 + y));
  const auto p64 = app::CatalogCanvas::formattedSkin(skin64);
  const auto p32 = app::CatalogCanvas::formattedSkin(skin32);
  EXPECT_EQ(PreviewMismatches(*p32, skin32), 0);
  EXPECT_TRUE(SamePixels(*p64, *p32));

  // Another size is read from the same places counted from its top; a tiny one gives
  // transparent pixels where it has none.
  const engine::Image big = PatternImage(128, 96, 1);
  EXPECT_EQ(PreviewMismatches(*app::CatalogCanvas::formattedSkin(big), big), 0);
  const engine::Image tiny = PatternImage(1, 1, 1);
  EXPECT_EQ(PreviewMismatches(*app::CatalogCanvas::formattedSkin(tiny), tiny), 0);

  // The corners beside the head and the legs stay transparent even under an opaque skin.
  engine::Image opaque(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) opaque.SetPixel8(x, y, {200, 100, 50, 255});
  const auto p = app::CatalogCanvas::formattedSkin(opaque);
  for (const auto& [x, y] : {std::pair{0, 319},
                             {39, 240},
                             {120, 300},
                             {159, 240},
                             {0, 0},
                             {39, 119},
                             {120, 0},
                             {159, 119}})
    EXPECT_EQ(p->GetPixel8(x, y), engine::Rgba8{}) << x << "," << y;
  EXPECT_EQ(p->GetPixel8(40, 0).a, 255);
  EXPECT_EQ(p->GetPixel8(0, 120).a, 255);
}

TEST(CatalogTest, ThePageButtonsTurnAndWrapAndAskForTheirPage) {
  Catalog h;
  const std::vector<std::string> names = Names(801);  // 800 names and one more
  h.UseNames(names);
  app::CatalogCanvas& c = h.catalog();
  c.Show();
  EXPECT_EQ(c.totalPage(), 100) << "801 names still make 100 pages";

  struct Step {
    const char* button;
    int page;
    const char* label;
  };
  const Step steps[] = {
      {"previousPage", 100, "Skin 793 - 800"},  // from the first page to the last
      {"nextPage", 1, "Skin 1 - 8"},            // and back
      {"nextPage", 2, "Skin 9 - 16"},          {"nextPage", 3, "Skin 17 - 24"},
      {"previousPage", 2, "Skin 9 - 16"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.button) + " to " + std::to_string(s.page));
    const std::size_t asked = h.web.requests().size();
    const int clicks = h.clicks();
    h.Click(s.button);  // a real press and release on the button
    EXPECT_EQ(h.clicks(), clicks + 1);
    EXPECT_EQ(c.page, s.page);
    EXPECT_EQ(h.label(), s.label);
    EXPECT_EQ(h.pageField(), std::to_string(s.page));
    EXPECT_EQ(h.Asked(asked), h.UrlsOf(names, (s.page - 1) * 8, 8));
  }
  for (const auto& r : h.web.requests()) EXPECT_NE(r.url, Url(names[800])) << "never asked";
}

TEST(CatalogTest, TheRandomPageIsNeverOneOfTheLastTwo) {
  Catalog h;
  app::CatalogCanvas& c = h.catalog();
  c.Seed(99);
  h.UseNames(Names(800));
  c.Show();
  std::set<int> drawn;
  for (int k = 0; k < 1000; ++k) {
    c.RandomPage();
    ASSERT_GE(c.page, 1);
    ASSERT_LE(c.page, 98);
    drawn.insert(c.page);
  }
  EXPECT_EQ(drawn.size(), 98u) << "every page from 1 to 98 comes up";
  h.Click("randomPage");
  EXPECT_EQ(h.label(),
            "Skin " + std::to_string(c.page * 8 - 7) + " - " + std::to_string(c.page * 8));

  // Short catalogues: with two pages or fewer the only page drawn is the first.
  for (const int count : {16, 23, 8, 5}) {
    SCOPED_TRACE(count);
    h.UseNames(Names(count));
    c.page = 2;
    c.RandomPage();
    EXPECT_EQ(c.page, 1);
  }
  h.UseNames(Names(24));  // three pages: only page 1 can be drawn
  for (int k = 0; k < 20; ++k) {
    c.RandomPage();
    EXPECT_EQ(c.page, 1);
  }
}

TEST(CatalogTest, ACatalogueShorterThanAPageAsksOnlyForItsNames) {
  Catalog h;
  const std::vector<std::string> names = Names(5);
  h.UseNames(names);
  app::CatalogCanvas& c = h.catalog();
  c.Show();
  EXPECT_EQ(h.Asked(), h.UrlsOf(names, 0, 5));
  c.NextPage();
  EXPECT_EQ(c.page, 1);
  c.PreviousPage();
  EXPECT_EQ(c.page, 1) << "no page 0";
  EXPECT_EQ(h.label(), "Skin 1 - 8");
  h.UseNames({});  // nothing at all: one (empty) page
  EXPECT_EQ(c.totalPage(), 1);
}

// Slot k shows nothing and holds nothing: no skin, no name, no preview, no size.
void ExpectEmpty(Catalog& h, int k) {
  app::CatalogCanvas& c = h.catalog();
  EXPECT_FALSE(c.skinsArray[k]) << "slot " << k;
  EXPECT_EQ(c.namesArray[k], "") << "slot " << k;
  ASSERT_TRUE(c.images[k]->sprite);
  EXPECT_EQ(c.images[k]->sprite->width(), 1) << "slot " << k << " still shows a preview";
  EXPECT_EQ(c.sizeTexts[k]->text, "") << "slot " << k;
}

TEST(CatalogTest, APageTurnStopsTheEarlierPageAndEmptiesTheSlotsTillTheirSkinsCome) {
  Catalog h;
  const std::vector<std::string> names = Names(32);
  h.UseNames(names);
  app::CatalogCanvas& c = h.catalog();
  h.AnswerAll(names);
  for (int k = 8; k < 16; ++k) {  // page 2 is slow
    platform::FakeWeb::Answer late;
    late.body = PngBytes(PatternImage(64, 64, static_cast<std::uint8_t>(k)));
    late.heldPolls = 100;
    h.web.SetAnswer(Url(names[static_cast<std::size_t>(k)]), late);
  }
  c.Show();
  h.Frames(1);
  ASSERT_EQ(c.namesArray[4], names[4]);

  h.Click("nextPage");  // page 2: nothing of page 1 is left to see or to tap
  for (int k = 0; k < 8; ++k) ExpectEmpty(h, k);
  const int clicks = h.clicks();
  h.Click("applySkin4");
  EXPECT_TRUE(c.shown());
  EXPECT_EQ(h.clicks(), clicks) << "a tap on an empty slot does nothing";
  EXPECT_EQ(h.web.pendingCount(), 8u);

  h.Click("nextPage");  // page 3: page 2's eight downloads stop
  EXPECT_EQ(h.web.cancelCount(), 8);
  h.Frames(1);
  EXPECT_EQ(h.web.pendingCount(), 0u) << "page 3's answers have come";
  EXPECT_EQ(c.namesArray[4], names[20]);
  h.Frames(200);
  EXPECT_EQ(c.namesArray[4], names[20]) << "no late answer of page 2 lands";
  EXPECT_EQ(PreviewMismatches(*c.images[4]->sprite, PatternImage(64, 64, 20)), 0);
  h.Click("applySkin4");
  EXPECT_TRUE(SamePixels(h.character().document().ToImage(), PatternImage(64, 64, 20)));

  // An answer already in when the page turns, its slot not yet filled, is dropped as well.
  for (int k = 24; k < 32; ++k) {  // page 4 is slow
    platform::FakeWeb::Answer late;
    late.heldPolls = 100;
    h.web.SetAnswer(Url(names[static_cast<std::size_t>(k)]), late);
  }
  c.Show();
  h.web.Poll();  // page 3's answers are in, their tasks not yet resumed
  c.NextPage();
  h.Frames(2);
  for (int k = 0; k < 8; ++k) ExpectEmpty(h, k);
}

TEST(CatalogTest, FailedDownloadsLeaveTheirSlotsEmptyAndSilent) {
  Catalog h;
  const std::vector<std::string> names = Names(16);
  h.UseNames(names);
  app::CatalogCanvas& c = h.catalog();
  h.AnswerAll(names);
  c.Show();
  h.Frames(1);
  // Page 2: slot 0 is unknown, slot 1 is not an image, slot 2 has no connection.
  h.web.SetBody(Url(names[8]), "gone", 404);
  h.web.SetBody(Url(names[9]), "<html/>");
  h.web.SetFailure(Url(names[10]), engine::Status::Network("Could not connect"));
  c.NextPage();
  h.Frames(1);
  for (int k = 0; k < 3; ++k) ExpectEmpty(h, k);
  EXPECT_EQ(c.namesArray[3], names[11]) << "the others show page 2";
  EXPECT_FALSE(h.sceneRoot().view->errorCanvas->shown()) << "failures are silent";
  c.ApplySkin(1);
  EXPECT_TRUE(c.shown());
}

TEST(CatalogTest, ATapOnAPreviewLoadsItsSkinAndHidesTheScreen) {
  Catalog h;
  const std::vector<std::string> names = Names(16);
  h.UseNames(names);
  app::CatalogCanvas& c = h.catalog();
  h.AnswerAll(names);
  platform::FakeWeb::Answer never;
  never.body = PngBytes(PatternImage(64, 64, 0));
  never.heldPolls = 1000;
  h.web.SetAnswer(Url(names[7]), never);
  c.Show();
  h.Frames(1);

  // A slot without a skin: nothing at all, not even the sound.
  h.Click("applySkin7");
  EXPECT_TRUE(c.shown());
  EXPECT_EQ(h.clicks(), 0);
  c.ApplySkin(-1);
  c.ApplySkin(8);
  EXPECT_TRUE(c.shown());

  h.Click("applySkin3");
  EXPECT_EQ(h.clicks(), 1);
  EXPECT_FALSE(c.shown());
  EXPECT_TRUE(h.sceneRoot().screens().empty()) << "back to the editor";
  EXPECT_TRUE(SamePixels(h.character().document().ToImage(), PatternImage(64, 64, 3)));
  EXPECT_EQ(h.web.pendingCount(), 0u) << "slot 7's download was stopped";
  EXPECT_EQ(c.running(), 0u);
}

TEST(CatalogTest, AnImageOfAnotherSizeGetsAPreviewAndTheSizeErrorWhenApplied) {
  Catalog h;
  const std::vector<std::string> names = Names(16);
  h.UseNames(names);
  app::CatalogCanvas& c = h.catalog();
  const engine::Image big = PatternImage(128, 128, 4);
  h.web.SetBody(Url(names[0]), PngBytes(big));
  c.Show();
  h.Frames(1);
  ASSERT_TRUE(c.images[0]->sprite);
  EXPECT_EQ(PreviewMismatches(*c.images[0]->sprite, big), 0);
  const engine::Image before = h.character().document().ToImage();
  c.ApplySkin(0);
  EXPECT_FALSE(c.shown()) << "the screen hides as after every apply";
  app::ErrorCanvas& error = *h.sceneRoot().view->errorCanvas;
  ASSERT_TRUE(error.shown());
  EXPECT_EQ(error.title->text, "Loading Skin Error");
  EXPECT_EQ(error.info->text, "128x128");
  EXPECT_TRUE(SamePixels(h.character().document().ToImage(), before));
}

TEST(CatalogTest, AnAnswerTooLargeForAPreviewShowsItsSizeAndGivesTheSizeErrorWhenTapped) {
  struct Case {
    int width, height;
    const char* shown;  // the slot's size text; empty: a preview
    const char* error;
  };
  const Case cases[] = {
      {4096, 4096, "4096\u00d74096", "4096x4096"},
      {513, 64, "513\u00d764", "513x64"},
      {64, 600, "64\u00d7600", "64x600"},
      {5000, 1, "5000\u00d71", "5000x1"},
      {512, 512, "", "512x512"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.error);
    Catalog h;
    const std::vector<std::string> names = Names(16);
    h.UseNames(names);
    app::CatalogCanvas& c = h.catalog();
    h.web.SetBody(Url(names[2]), PngBytes(engine::Image(k.width, k.height)));
    c.Show();
    h.Frames(1);
    EXPECT_EQ(c.sizeTexts[2]->text, k.shown);
    EXPECT_EQ(c.images[2]->sprite->width(), *k.shown ? 1 : 160) << "a preview only when small";
    EXPECT_EQ(c.namesArray[2], names[2]);
    const engine::Image before = h.character().document().ToImage();
    h.Click("applySkin2");
    EXPECT_EQ(h.clicks(), 1);
    EXPECT_FALSE(c.shown()) << "the screen hides as after every apply";
    app::ErrorCanvas& error = *h.sceneRoot().view->errorCanvas;
    ASSERT_TRUE(error.shown());
    EXPECT_EQ(error.title->text, "Loading Skin Error");
    EXPECT_EQ(error.info->text, k.error);
    EXPECT_TRUE(SamePixels(h.character().document().ToImage(), before));
  }
}

TEST(CatalogTest, CancelStopsTheDownloadsAndReturnsToTheEditor) {
  Catalog h;
  const std::vector<std::string> names = Names(16);
  h.UseNames(names);
  h.AnswerAll(names, /*heldPolls=*/50);
  app::CatalogCanvas& c = h.catalog();
  const std::size_t idleTasks = h.world.tasks().running();
  // As the user gets there: the new-skin screen's catalogue button.
  h.ctrl().newCharacter->OpenNewCharacterView();
  h.sceneRoot().view->newCharacter->ClickCatalogButton();
  h.Frames(1);
  EXPECT_EQ(h.web.pendingCount(), 8u);
  EXPECT_EQ(h.world.tasks().running(), idleTasks + 8);

  const int clicks = h.clicks();
  h.Click("buttonCancel");
  EXPECT_FALSE(c.shown());
  EXPECT_TRUE(h.sceneRoot().screens().empty()) << "back to the editor";
  EXPECT_EQ(h.clicks(), clicks + 1);
  EXPECT_EQ(h.web.pendingCount(), 0u);
  EXPECT_EQ(h.web.cancelCount(), 8);
  EXPECT_EQ(c.running(), 0u);
  EXPECT_EQ(h.world.tasks().running(), idleTasks) << "the waiting tasks ended";
  h.Frames(60);
  for (int k = 0; k < 8; ++k) EXPECT_FALSE(c.skinsArray[k]) << "no late answer reached slot " << k;

  // Cancel closes the new-skin screen's flow even if that screen were still up.
  h.ctrl().newCharacter->OpenNewCharacterView();
  c.Show();
  c.ButtonCancelClicked();
  EXPECT_TRUE(h.sceneRoot().screens().empty());
}

TEST(CatalogTest, ReopeningShowsTheSamePageDownloadedAfresh) {
  Catalog h;
  const std::vector<std::string> names = Names(24);
  h.UseNames(names);
  h.AnswerAll(names);
  app::CatalogCanvas& c = h.catalog();
  c.Show();
  c.NextPage();
  h.Frames(1);
  ASSERT_EQ(c.namesArray[0], names[8]);
  c.ButtonCancelClicked();

  const std::size_t asked = h.web.requests().size();
  c.Show();
  EXPECT_EQ(c.page, 2);
  EXPECT_EQ(h.label(), "Skin 9 - 16");
  EXPECT_EQ(h.pageField(), "2");
  for (int k = 0; k < 8; ++k)
    EXPECT_FALSE(c.skinsArray[k]) << "slots cleared until the answers come";
  EXPECT_EQ(h.Asked(asked), h.UrlsOf(names, 8, 8));
  h.Frames(1);
  EXPECT_EQ(c.namesArray[0], names[8]);

  // Again with the page slow to come: no slot shows the last showing's preview meanwhile.
  c.ButtonCancelClicked();
  h.AnswerAll(names, /*heldPolls=*/50);
  c.Show();
  h.Frames(2);
  for (int k = 0; k < 8; ++k) ExpectEmpty(h, k);
  h.Click("applySkin0");
  EXPECT_TRUE(c.shown()) << "an empty slot takes no tap";
  h.Frames(50);
  EXPECT_EQ(c.namesArray[0], names[8]);
  EXPECT_EQ(c.images[0]->sprite->width(), 160);
}

TEST(CatalogTest, EnterInThePageFieldGoesToThatPageClampedToTheFirstAndLast) {
  Catalog h;
  const std::vector<std::string> names = Names(800);
  h.UseNames(names);
  app::CatalogCanvas& c = h.catalog();
  c.Show();
  h.Frames(1);
  struct Case {
    const char* typed;
    int page;  // where Enter goes
  };
  const Case cases[] = {{"5", 5},   {"100", 100}, {"0", 1},  {"250", 100},       {" 7 ", 7},
                        {"abc", 7}, {"-3", 7},    {"3x", 7}, {"999999999", 100}, {"00012", 12},
                        {"", 12},   {"12", 12},   {"1", 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string("\"") + k.typed + "\"");
    const int before = c.page;
    const std::size_t asked = h.web.requests().size();
    h.Click("pageInput");
    ASSERT_TRUE(c.pageInput->isFocused()) << "the field takes typing";
    c.pageInput->SelectAll();  // typing replaces the page shown
    if (*k.typed) {
      h.backend.Type(k.typed);
    } else {
      h.backend.KeyPress(engine::Key::Backspace);
      h.backend.KeyRelease(engine::Key::Backspace);
    }
    h.Frames(1);
    ASSERT_EQ(c.pageInput->text(), k.typed);
    h.backend.KeyPress(engine::Key::Return);
    h.backend.KeyRelease(engine::Key::Return);
    h.Frames(1);
    EXPECT_EQ(c.page, k.page);
    EXPECT_EQ(h.pageField(), std::to_string(k.page)) << "the field shows the page again";
    EXPECT_EQ(h.label(),
              "Skin " + std::to_string(k.page * 8 - 7) + " - " + std::to_string(k.page * 8));
    EXPECT_EQ(h.Asked(asked),
              k.page == before ? std::vector<std::string>{} : h.UrlsOf(names, (k.page - 1) * 8, 8));
  }
  // Typed and left without Enter: the page stays, and so does what the field shows.
  h.Click("pageInput");
  h.backend.Type("9");
  h.Frames(1);
  h.Click("nextPage");
  EXPECT_EQ(c.page, 2);
  EXPECT_EQ(h.pageField(), "2");
}

TEST(CatalogTest, TheNewSkinScreenOpensItAndTheScreenIsLaidOutInTheWindow) {
  Catalog h;
  h.ctrl().newCharacter->OpenNewCharacterView();
  h.sceneRoot().view->newCharacter->ClickCatalogButton();
  app::CatalogCanvas& c = h.catalog();
  EXPECT_TRUE(c.shown());
  ASSERT_EQ(h.sceneRoot().screens().open().size(), 1u) << "the new-skin screen closed itself";
  h.Frames(1);
  const engine::ui::Rect card = h.RectOf("catalogPanel");
  for (const char* name : {"applySkin0", "applySkin7", "previousPage", "pageInput", "nextPage",
                           "randomPage", "buttonCancel", "skinInfo"}) {
    SCOPED_TRACE(name);
    const engine::ui::Rect r = h.RectOf(name);
    EXPECT_GT(r.width, 0.0f);
    EXPECT_GE(r.x, card.x);
    EXPECT_GE(r.y, card.y);
    EXPECT_LE(r.x + r.width, card.x + card.width + 0.5f);
    EXPECT_LE(r.y + r.height, card.y + card.height + 0.5f);
  }
  EXPECT_LE(card.height, 720.0f);
}

}  // namespace
}  // namespace testing_app
