// The toolbar and the welcome panel as scene data: the advert controller, the toolbar canvas
// with a round button for each command of the command table in two strips, each button
// running its entry (laid out by ToolbarLayout, driven by MasterCanvas, with keyboard
// shortcuts), the options strips that tool entries name, the web-games panel
// (TovarroPanel.cpp), and the welcome panel on its own canvas above everything.
#include <memory>
#include <string>

#include "app/commands/Commands.h"
#include "app/commands/KeyboardShortcuts.h"
#include "app/core/RootController.h"
#include "app/core/RootView.h"
#include "app/core/SceneParts.h"
#include "app/core/Theme.h"
#include "app/diagnostics/UiMapState.h"
#include "app/screens/toolbar/CircleButton.h"
#include "app/screens/toolbar/MasterCanvas.h"
#include "app/screens/toolbar/OptionsStrip.h"
#include "app/screens/toolbar/ToolbarLayout.h"
#include "app/screens/toolbar/TovarroPanel.h"
#include "app/services/AdController.h"
#include "app/tools/TextureView.h"
#include "app/tools/TextureViewGraphic.h"
#include "app/tools/ToolBox.h"
#include "engine/World.h"
#include "engine/image/Resources.h"
#include "engine/ui/BuiltinSprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "platform/Ads.h"

namespace app {

namespace {

using engine::Color;
using engine::GameObject;
using engine::World;
namespace ui = engine::ui;

// Dark strips, slightly lighter round buttons, light icons and an accent ring for the tool in
// use (the shared theme), with a soft glow behind the ring.
using namespace theme;
constexpr Color kAccentGlow{kAccent.r, kAccent.g, kAccent.b, 0.28f};
constexpr int kSpritePx = 128;  // round sprites, drawn smaller with mipmaps

// Makes the toolbar's and the welcome panel's widgets in `world`, with icons from the resources.
struct Builder {
  World& world;
  const app::AppServices* services;

  std::shared_ptr<engine::Image> Icon(const std::string& name) const {
    if (!services || !services->resources) return nullptr;
    return services->resources->LoadImage("icons/" + name);
  }

  // A decoration: drawn, but leaves the pointer to the button or panel below.
  ui::Image& Decoration(GameObject& go) const {
    auto* image = go.GetComponent<ui::Image>();
    image->raycastTarget = false;
    return *image;
  }

  // An icon over the middle of `parent`: `lo`..`hi` of its rect on each axis (parent-normalised).
  void AddIcon(GameObject& parent, const std::string& name, float lo, float hi) const {
    auto sprite = Icon(name);
    GameObject& icon = ui::CreateImage(world, parent, "Icon", sprite, kText);
    auto* rect = icon.GetComponent<ui::RectTransform>();
    rect->SetAnchors({lo, lo}, {hi, hi});
    rect->sizeDelta = {0.0f, 0.0f};
    ui::Image& image = Decoration(icon);
    image.preserveAspect = true;
    // A missing file is already in the log; a plain disc beats a white square on it.
    if (!sprite) image.SetEnabled(false);
  }

  // A round button: a disc that takes the clicks, then (tool buttons only) the selector ring,
  // then the icon on top.
  app::CircleButton& RoundButton(GameObject& parent, const std::string& name,
                                 const std::string& icon, const std::string& tooltip,
                                 bool withRing) const {
    GameObject& go = ui::CreateImage(
        world, parent, name, ui::BuiltinSprite(ui::BuiltinSpriteKind::Circle, kSpritePx), kSurface);
    auto& button = go.AddComponent<ui::Button>();
    button.tooltip = tooltip;
    button.colors.highlightedColor = {1.22f, 1.22f, 1.22f, 1.0f};
    button.colors.pressedColor = {0.8f, 0.8f, 0.8f, 1.0f};
    auto& circle = go.AddComponent<app::CircleButton>();
    if (withRing) {
      // Drawn under the icon, a little outside the disc, with a soft fill over the disc.
      GameObject& ring =
          ui::CreateImage(world, go, "SelectorRing",
                          ui::BuiltinSprite(ui::BuiltinSpriteKind::Ring, kSpritePx), kAccent);
      ring.GetComponent<ui::RectTransform>()->SetInsets(-4, -4, -4, -4);
      circle.selectorRing = &Decoration(ring);
      go.AddComponent<app::UiMapState>().checked = [shown = &ring] { return shown->activeSelf(); };
      GameObject& glow =
          ui::CreateImage(world, ring, "Glow",
                          ui::BuiltinSprite(ui::BuiltinSpriteKind::Circle, kSpritePx), kAccentGlow);
      glow.GetComponent<ui::RectTransform>()->SetInsets(4, 4, 4, 4);
      Decoration(glow);
    }
    // The middle 60 % of the disc, whatever size the layout gives it.
    AddIcon(go, icon, 0.2f, 0.8f);
    return circle;
  }

  // The colour button: a disc of the current colour (its own image, tinted by the toolbar) in
  // a white rim, with a small palette badge so it reads as a button on any colour.
  app::CircleButton& ColorButton(GameObject& parent, const std::string& name,
                                 const std::string& icon, const std::string& tooltip) const {
    GameObject& go =
        ui::CreateImage(world, parent, name,
                        ui::BuiltinSprite(ui::BuiltinSpriteKind::Circle, kSpritePx), {1, 1, 1, 1});
    auto& button = go.AddComponent<ui::Button>();
    button.tooltip = tooltip;
    auto& circle = go.AddComponent<app::CircleButton>();
    GameObject& rim = ui::CreateImage(
        world, go, "Rim", ui::BuiltinSprite(ui::BuiltinSpriteKind::Ring, kSpritePx), kText);
    rim.GetComponent<ui::RectTransform>()->StretchToFill();
    Decoration(rim);
    GameObject& badge = ui::CreateImage(
        world, go, "Badge", ui::BuiltinSprite(ui::BuiltinSpriteKind::Circle, kSpritePx), kSurface);
    auto* badgeRect = badge.GetComponent<ui::RectTransform>();
    badgeRect->SetAnchors({0.58f, 0.58f}, {1.04f, 1.04f});
    badgeRect->sizeDelta = {0.0f, 0.0f};
    Decoration(badge);
    AddIcon(badge, icon, 0.18f, 0.82f);
    return circle;
  }

  GameObject& Strip(GameObject& canvas, const std::string& name) const {
    GameObject& go = ui::CreateImage(
        world, canvas, name, ui::BuiltinSprite(ui::BuiltinSpriteKind::RoundedRect, 64), kStrip);
    auto* image = go.GetComponent<ui::Image>();
    image->sliceBorder = ui::BuiltinSpriteBorder(ui::BuiltinSpriteKind::RoundedRect, 64);
    // Tiny on purpose: the drawn corners shrink to fit, which makes the strip a pill.
    image->pixelsPerUnit = 0.01f;
    return go;  // takes hits, so a stroke cannot start under the strip
  }

  ui::Text& Label(GameObject& parent, const std::string& name, const std::string& text,
                  float fontSize, Color color, bool bold, glm::vec2 position,
                  glm::vec2 size) const {
    GameObject& go = ui::CreateText(world, parent, name, text, fontSize, color);
    go.GetComponent<ui::RectTransform>()->Place({0.5f, 0.5f}, position, size);
    auto* t = go.GetComponent<ui::Text>();
    t->bold = bold;
    t->wrap = false;
    return *t;
  }

  void Welcome(GameObject& holder, app::MasterCanvas& toolbar) const {
    GameObject& canvas = ui::CreateCanvas(world, "WelcomeCanvas", kWelcomeCanvasOrder, &holder);
    GameObject& panel = ui::CreatePanel(world, canvas, "welcomePanel", kBackground);
    auto& tap = panel.AddComponent<ui::Button>();
    tap.colors.highlightedColor = tap.colors.pressedColor = tap.colors.normalColor;
    tap.onClick.AddListener([&toolbar] { toolbar.WelcomePanelClicked(); });
    toolbar.welcomePanel = &panel;

    // A column in the middle of the window, canvas units from the window's centre.
    GameObject& logo = ui::CreateImage(
        world, panel, "Logo", ui::BuiltinSprite(ui::BuiltinSpriteKind::Circle, kSpritePx), kAccent);
    logo.GetComponent<ui::RectTransform>()->Place({0.5f, 0.5f}, {0.0f, -96.0f}, {96.0f, 96.0f});
    Decoration(logo);
    AddIcon(logo, "pencil", 0.22f, 0.78f);
    Label(panel, "Title", "Vexelbrush", 40.0f, kText, true, {0.0f, -8.0f}, {420.0f, 52.0f});
    Label(panel, "Subtitle", "Paint your skin in 3D", 17.0f, kTextDim, false, {0.0f, 32.0f},
          {420.0f, 24.0f});

    GameObject& track =
        ui::CreateImage(world, panel, "ProgressTrack",
                        ui::BuiltinSprite(ui::BuiltinSpriteKind::RoundedRect, 64), kSurface);
    track.GetComponent<ui::RectTransform>()->Place({0.5f, 0.5f}, {0.0f, 84.0f}, {260.0f, 8.0f});
    ui::Image& trackImage = Decoration(track);
    trackImage.sliceBorder = ui::BuiltinSpriteBorder(ui::BuiltinSpriteKind::RoundedRect, 64);
    trackImage.pixelsPerUnit = 0.01f;
    GameObject& fill = ui::CreatePanel(world, track, "welcomeProgress", kAccent);
    ui::Image& fillImage = Decoration(fill);
    fillImage.sprite = trackImage.sprite;
    fillImage.sliceBorder = trackImage.sliceBorder;
    fillImage.pixelsPerUnit = trackImage.pixelsPerUnit;
    fillImage.fillAmount = 0.0f;
    toolbar.welcomeProgress = &fillImage;

    toolbar.welcomePercentText = &Label(panel, "welcomePercentText", "0 %", 15.0f, kTextDim, false,
                                        {0.0f, 110.0f}, {260.0f, 22.0f});
    ui::Text& done = Label(panel, "welcomeDoneText", "Tap to start", 20.0f, kText, true,
                           {0.0f, 150.0f}, {320.0f, 28.0f});
    done.gameObject().SetActive(false);
    toolbar.welcomeDoneText = &done;
  }
};

// The 2D view's widget, under the strips, placed by its controller in the room they leave.
void BuildTextureView(SceneRefs& refs, GameObject& canvas, ToolbarLayout& layout) {
  GameObject& widget = refs.world->CreateObject("textureView", &canvas);
  widget.AddComponent<ui::RectTransform>();
  widget.AddComponent<app::TextureViewGraphic>();
  auto& view = canvas.AddComponent<app::TextureView>();
  view.widget = &widget;
  widget.GetComponent<app::TextureViewGraphic>()->view = &view;
  auto* scale = canvas.GetComponent<ui::Canvas>();
  view.room = [&layout, scale] { return ui::ScaleRect(layout.room(), scale ? scale->scale() : 1); };
  widget.SetActive(false);
  refs.controller->textureView = &view;
  if (refs.controller->tools) refs.controller->tools->SetSurface(&view);
}

}  // namespace

void BuildToolbar(SceneRefs& refs) {
  World& world = *refs.world;
  Builder b{world, refs.services};

  GameObject& adObject = world.CreateObject("AdController", refs.controllerObject);
  refs.controller->ad = &adObject.AddComponent<app::AdController>();

  GameObject& canvas = ui::CreateCanvas(world, "Toolbar", kToolbarCanvasOrder, refs.viewObject);
  auto& toolbar = canvas.AddComponent<app::MasterCanvas>();
  refs.view->masterCanvas = &toolbar;
  auto& layout = canvas.AddComponent<app::ToolbarLayout>();
  auto& keys = canvas.AddComponent<app::KeyboardShortcuts>();
  keys.context = &toolbar.context();
  BuildTextureView(refs, canvas, layout);

  // The buttons in the command table's order, strip by strip.
  struct StripOf {
    ToolbarStrip where;
    const char* name;
    ToolbarLayout::Group* group;
  };
  const StripOf strips[] = {{ToolbarStrip::Tools, "toolStrip", &layout.tools},
                            {ToolbarStrip::Views, "viewStrip", &layout.views}};
  for (const StripOf& strip : strips) {
    strip.group->panel = &b.Strip(canvas, strip.name);
    for (const CommandInfo& c : Commands::All()) {
      if (c.strip != strip.where) continue;
      app::CircleButton& button =
          c.style == ButtonStyle::Swatch
              ? b.ColorButton(*strip.group->panel, c.buttonName, c.icon, c.Tooltip())
              : b.RoundButton(*strip.group->panel, c.buttonName, c.icon, c.Tooltip(),
                              c.style == ButtonStyle::Tool || c.style == ButtonStyle::Switch);
      toolbar.buttons.push_back({&c, &button});
      button.gameObject().GetComponent<ui::Button>()->onClick.AddListener(
          [&toolbar, &c] { toolbar.Run(c); });
      strip.group->buttons.push_back(&button.gameObject());
    }
  }
  for (const CommandInfo& c : Commands::All())
    if (const OptionsStripInfo* options = Commands::FindOptions(c.options))
      AddOptionsStrip(world, refs.services, toolbar, *options, c);

  toolbar.tovarroPanel = &BuildTovarroPanel(refs, toolbar);
  b.Welcome(*refs.viewObject, toolbar);
  keys.welcomePanel = toolbar.welcomePanel;
}

void AddOptionsStrip(World& world, const AppServices* services, MasterCanvas& toolbar,
                     const OptionsStripInfo& strip, const CommandInfo& owner) {
  Builder b{world, services};
  auto* layout = toolbar.gameObject().GetComponent<ToolbarLayout>();
  ToolbarLayout::Group group;
  group.panel = &b.Strip(toolbar.gameObject(), strip.name);
  const std::size_t index = toolbar.optionsStrips.size();
  MasterCanvas::OptionsButtons shown{&strip, &owner, group.panel, {}};
  for (std::size_t k = 0; k < strip.modes.size(); ++k) {
    const OptionMode& mode = strip.modes[k];
    app::CircleButton& button =
        b.RoundButton(*group.panel, mode.buttonName, mode.icon, mode.label, true);
    button.gameObject().GetComponent<ui::Button>()->onClick.AddListener(
        [&toolbar, index, k] { toolbar.SelectMode(toolbar.optionsStrips[index], k); });
    shown.modes.push_back(&button);
    group.buttons.push_back(&button.gameObject());
  }
  // Hidden until its tool is on; the toolbar shows it with the tool's ring.
  group.panel->SetActive(false);
  toolbar.optionsStrips.push_back(std::move(shown));
  if (layout) layout->options.push_back(std::move(group));
  toolbar.ShowStates();
}

void GiveBannerPlaceToToolbar(SceneRefs& refs, GameObject& canvas) {
  if (!refs.view->masterCanvas) return;
  if (auto* layout = refs.view->masterCanvas->gameObject().GetComponent<ToolbarLayout>())
    layout->banners.push_back(&canvas);
}

}  // namespace app
