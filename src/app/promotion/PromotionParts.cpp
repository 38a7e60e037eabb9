// The cross-promotion banner, the rating prompt and the house-ad panel as scene data, built
// after the toolbar (whose advert controller gets the banner) and the advert views:
//   - the banner: its own canvas at the toolbar's level (so every covering screen hides it),
//     a button `crossedPromotionBanner` in the advert banner's place at the bottom centre,
//     hidden until the feed load shows it, with the logo left and the title and description
//     right of it, clipped to the banner;
//   - the rating prompt: the covering screen `rateCanvas` at the dialogs' level (under the
//     welcome panel, which is tapped away first), its card by the same name, with the buttons
//     `hideRateCanvas` and `confirmRate`;
//   - the house-ad panel: the covering screen `ostrelAdPanel`, its card by the same name with
//     the promoted app's install title and picture, and the buttons `closeAdPanel` and
//     `goToAppLink`; it promotes the first partner app, with a picture drawn here.
// Every button plays the click sound first.
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/core/RootController.h"
#include "app/core/SceneParts.h"
#include "app/core/Theme.h"
#include "app/promotion/CrossedPromotionBanner.h"
#include "app/screens/ScreenWidgets.h"
#include "app/services/AdController.h"
#include "app/services/OstrelAdController.h"
#include "app/services/RatingController.h"
#include "app/services/SoundController.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/image/Image.h"
#include "engine/ui/BuiltinSprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace app {

namespace {

using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;
using namespace theme;
using namespace widgets;

// `handler` after the click sound, for a button's listener.
std::function<void()> WithClick(SoundController* sound, std::function<void()> handler) {
  return [sound, handler = std::move(handler)] {
    if (sound) sound->PlayClickSound();
    handler();
  };
}

// Paints the coverage sprite `shape` (white, its alpha the coverage) in `color` over `canvas`,
// its bottom-left corner at image pixel (x0, y0) (image space, rows from the bottom).
void Paint(engine::Image& canvas, const engine::Image& shape, Color color, int x0, int y0) {
  for (int y = 0; y < shape.height(); ++y)
    for (int x = 0; x < shape.width(); ++x) {
      const int cx = x0 + x, cy = y0 + y;
      if (cx < 0 || cy < 0 || cx >= canvas.width() || cy >= canvas.height()) continue;
      const float a = shape.GetPixel(x, y).a * color.a;
      if (a <= 0.0f) continue;
      const Color under = canvas.GetPixel(cx, cy);
      const float out = a + under.a * (1.0f - a);
      auto mix = [&](float top, float bottom) {
        return (top * a + bottom * under.a * (1.0f - a)) / out;
      };
      canvas.SetPixel(cx, cy,
                      {mix(color.r, under.r), mix(color.g, under.g), mix(color.b, under.b), out});
    }
}

// A side x side picture painted by `paint` when it is first read (drawn), so a panel that
// stays hidden holds none of it. The shapes it paints with are let go again after each
// painting: they are made again when next read.
std::shared_ptr<engine::Image> PaintedWhenRead(int side, void (*paint)(engine::Image&)) {
  return std::make_shared<engine::Image>(engine::Image::MadeWhenRead(
      side, side, std::make_shared<const engine::Image::PixelMaker>([side, paint] {
        engine::Image picture(side, side);
        paint(picture);
        return std::vector<std::uint8_t>(picture.data(), picture.data() + picture.sizeInBytes());
      })));
}

void PaintShape(engine::Image& canvas, ui::BuiltinSpriteKind kind, int size, Color color, int x0,
                int y0) {
  const std::shared_ptr<engine::Image> shape = ui::BuiltinSprite(kind, size);
  Paint(canvas, *shape, color, x0, y0);
  shape->DropPixels();
}

// The promoted app's picture, 128 x 128: a white "Q" (a ring and a tail) on a purple tile.
std::shared_ptr<engine::Image> QuillonPicture() {
  return PaintedWhenRead(128, [](engine::Image& picture) {
    const Color purple{0.42f, 0.28f, 0.72f, 1.0f}, white{1.0f, 1.0f, 1.0f, 1.0f};
    PaintShape(picture, ui::BuiltinSpriteKind::RoundedRect, 128, purple, 0, 0);
    PaintShape(picture, ui::BuiltinSpriteKind::Ring, 76, white, 26, 30);
    PaintShape(picture, ui::BuiltinSpriteKind::Circle, 22, white, 78, 24);
  });
}

// The logo's picture until an artwork arrives: a blank tile of the buttons' colour.
std::shared_ptr<engine::Image> BlankLogo() {
  return PaintedWhenRead(64, [](engine::Image& picture) {
    PaintShape(picture, ui::BuiltinSpriteKind::RoundedRect, 64, kSurface, 0, 0);
  });
}

void BuildBanner(SceneRefs& refs) {
  engine::World& world = *refs.world;
  GameObject& canvas =
      ui::CreateCanvas(world, "PromotionBanner", kToolbarCanvasOrder, refs.viewObject);
  GiveBannerPlaceToToolbar(refs, canvas);
  GameObject& object = ui::CreateButton(world, canvas, "crossedPromotionBanner", "", kPanel);
  Round(*object.GetComponent<ui::Image>(), 8.0f);
  RectOf(object).Place({0.5f, 1.0f}, {0.0f, 0.0f}, {kAdBannerWidth, kAdBannerHeight});
  object.AddComponent<ui::RectMask2D>();
  auto& banner = object.AddComponent<CrossedPromotionBanner>();
  banner.services = refs.services;

  constexpr float kInset = 5.0f, kLogo = kAdBannerHeight - 2.0f * kInset;
  GameObject& logo = ui::CreateImage(world, object, "logo", BlankLogo());
  RectOf(logo).Place({0.0f, 0.5f}, {kInset, 0.0f}, {kLogo, kLogo});
  auto& logoImage = *logo.GetComponent<ui::Image>();
  logoImage.preserveAspect = true;
  logoImage.raycastTarget = false;  // the banner's button takes the tap
  banner.logo = &logoImage;

  constexpr float kTextLeft = kInset + kLogo + 8.0f;
  ui::Text& title = Label(world, object, "textTitle", "", 15.0f, kText, true);
  title.alignment = ui::TextAlign::UpperLeft;
  RectOf(title.gameObject()).SetInsets(kTextLeft, 5.0f, 8.0f, kAdBannerHeight - 24.0f);
  banner.textTitle = &title;
  ui::Text& description = Label(world, object, "textDescription", "", 12.0f, kTextDim);
  description.alignment = ui::TextAlign::UpperLeft;
  description.wrap = true;
  RectOf(description.gameObject()).SetInsets(kTextLeft, 24.0f, 8.0f, 2.0f);
  banner.textDescription = &description;

  object.GetComponent<ui::Button>()->onClick.AddListener(
      WithClick(refs.controller->sound, [&banner] { banner.Clicked(); }));
  object.SetActive(false);  // until the feed load shows an entry
  if (refs.controller->ad) refs.controller->ad->crossedPromotionBanner = &banner;
}

// Two buttons side by side at the card's bottom: the dismissing one left, the primary right.
void AddButtonPair(SceneRefs& refs, Modal& m, glm::vec2 cardSize, const char* leftName,
                   const char* leftLabel, std::function<void()> left, const char* rightName,
                   const char* rightLabel, std::function<void()> right) {
  engine::World& world = *refs.world;
  const float width = (cardSize.x - 3.0f * kCardInset) / 2.0f;
  ui::Button& dismiss = MakeButton(world, *m.panel, leftName, leftLabel, false);
  RectOf(dismiss.gameObject()).Place({0.0f, 1.0f}, {kCardInset, -20.0f}, {width, kButtonHeight});
  dismiss.onClick.AddListener(WithClick(refs.controller->sound, std::move(left)));
  ui::Button& primary = MakeButton(world, *m.panel, rightName, rightLabel, true);
  RectOf(primary.gameObject()).Place({1.0f, 1.0f}, {-kCardInset, -20.0f}, {width, kButtonHeight});
  primary.onClick.AddListener(WithClick(refs.controller->sound, std::move(right)));
}

void BuildRatingPrompt(SceneRefs& refs) {
  engine::World& world = *refs.world;
  constexpr glm::vec2 kCard{400.0f, 220.0f};
  // A screen's rank, not a message's: it opens at start on its own account, so a message of
  // the same start (an export's "Success!", a failed autosave) stands above it to be answered.
  MessageCard m = MakeMessageCard(
      refs, "rateCanvas", "rateCanvas", kCard, "Enjoying Vexelbrush?",
      "If you like painting skins here, please rate the app in the store. It takes a moment "
      "and helps a lot.",
      kScreenCanvasOrder, true);

  GameObject& object = world.CreateObject("RatingController", refs.controllerObject);
  auto& rating = object.AddComponent<RatingController>();
  rating.rateCanvas = m.screen;
  AddButtonPair(
      refs, m, kCard, "hideRateCanvas", "Later", [&rating] { rating.HideRateCanvas(); },
      "confirmRate", "Rate", [&rating] { rating.ConfirmRate(); });
}

void BuildHouseAd(SceneRefs& refs) {
  engine::World& world = *refs.world;
  constexpr glm::vec2 kCard{360.0f, 300.0f};
  Modal m = MakeModal(refs, "ostrelAdPanel", kCard, "", kScreenCanvasOrder);
  m.panel->SetName("ostrelAdPanel");
  GameObject& picture = ui::CreateImage(world, *m.panel, "appImage", nullptr);
  RectOf(picture).Place({0.5f, 0.0f}, {0.0f, 64.0f}, {128.0f, 128.0f});
  auto& image = *picture.GetComponent<ui::Image>();
  image.preserveAspect = true;
  image.raycastTarget = false;

  GameObject& object = world.CreateObject("OstrelAdController", refs.controllerObject);
  auto& house = object.AddComponent<OstrelAdController>();
  house.ostrelAdPanel = m.screen;
  house.appTitle = m.title;
  house.appImage = &image;
  house.appIds = {refs.services->addresses.partnerAppIds[0]};
  house.appInstallTitles = {"Get Quillon"};
  house.appImages = {QuillonPicture()};
  AddButtonPair(
      refs, m, kCard, "closeAdPanel", "Close", [&house] { house.CloseAdPanel(); }, "goToAppLink",
      "Install", [&house] { house.GoToAppLink(); });
}

}  // namespace

void BuildPromotion(SceneRefs& refs) {
  BuildBanner(refs);
  BuildRatingPrompt(refs);
  BuildHouseAd(refs);
}

}  // namespace app
