// The advert views as scene data: the banner's place at the bottom centre on a canvas of its
// own just above the toolbar's, and the interstitial's covering screen above everything
// (a near-black backdrop, the picture, a round close button at the top right), both driven by
// one AdView on a holder under the view.
#include "app/core/RootController.h"
#include "app/core/SceneParts.h"
#include "app/core/Theme.h"
#include "app/screens/CoveringScreen.h"
#include "app/services/AdView.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/BuiltinSprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace app {

namespace {

using engine::GameObject;
namespace ui = engine::ui;

constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// An interstitial covers the editor all but completely.
constexpr engine::Color kInterstitialBackdrop{0.0f, 0.0f, 0.0f, 0.92f};
constexpr float kCloseSize = 44.0f;   // canvas units
constexpr float kCloseInset = 12.0f;  // from the top-right corner

void BuildBanner(SceneRefs& refs, GameObject& holder, AdView& view) {
  engine::World& world = *refs.world;
  // Equal sort orders draw by creation: this canvas is drawn over the toolbar's, whose
  // buttons stay out of the banner's place anyway (the canvas is hidden when they cannot).
  GameObject& canvas = ui::CreateCanvas(world, "AdBanner", kToolbarCanvasOrder, &holder);
  GameObject& banner = ui::CreateImage(world, canvas, "bannerAd", nullptr, kWhite);
  banner.GetComponent<ui::RectTransform>()->Place({0.5f, 1.0f}, {0.0f, 0.0f},
                                                  {kAdBannerWidth, kAdBannerHeight});
  ui::Image& picture = *banner.GetComponent<ui::Image>();
  picture.preserveAspect = true;
  banner.AddComponent<ui::Button>().onClick.AddListener([&view] { view.ClickBanner(); });
  banner.SetActive(false);  // until a banner has loaded
  view.banner = &banner;
  view.bannerImage = &picture;
  GiveBannerPlaceToToolbar(refs, canvas);
}

void BuildInterstitial(SceneRefs& refs, AdView& view) {
  engine::World& world = *refs.world;
  GameObject& screen = BuildCoveringScreen(refs, "interstitialAd", kInterstitialCanvasOrder);
  for (engine::Transform* child : screen.transform().children())
    if (child->gameObject().name() == "Backdrop")
      if (auto* image = child->gameObject().GetComponent<ui::Image>())
        image->color = kInterstitialBackdrop;

  // AdView sizes the picture to its creative each frame; it is its own tap zone.
  GameObject& picture = ui::CreateImage(world, screen, "interstitialAd", nullptr, kWhite);
  picture.AddComponent<ui::Button>().onClick.AddListener([&view] { view.ClickInterstitial(); });

  GameObject& close =
      ui::CreateButton(world, screen, "interstitialClose", "\u00d7", theme::kSurface, theme::kText);
  close.GetComponent<ui::RectTransform>()->Place({1.0f, 0.0f}, {-kCloseInset, kCloseInset},
                                                 {kCloseSize, kCloseSize});
  close.GetComponent<ui::Image>()->sprite = ui::BuiltinSprite(ui::BuiltinSpriteKind::Circle, 128);
  for (ui::Text* label : close.GetComponentsInChildren<ui::Text>(true)) {
    label->fontSize = 28.0f;
    label->bold = true;
  }
  close.GetComponent<ui::Button>()->onClick.AddListener([&view] { view.ClickInterstitialClose(); });

  view.interstitial = &screen;
  view.interstitialImage = picture.GetComponent<ui::Image>();
}

}  // namespace

void BuildAdViews(SceneRefs& refs) {
  engine::World& world = *refs.world;
  GameObject& holder = world.CreateObject("AdViews", refs.viewObject);
  auto& view = holder.AddComponent<AdView>();
  view.ad = refs.controller->ad;
  BuildBanner(refs, holder, view);
  BuildInterstitial(refs, view);
}

}  // namespace app
