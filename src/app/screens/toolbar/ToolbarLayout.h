#pragma once
// Lays the toolbar's two button groups out for the shape of the window, every frame, so that
// resizing or turning the window re-lays them: on a landscape canvas each group is a vertical
// strip, the tools on the left edge and the others on the right; on a portrait canvas the
// tools are a strip along the bottom and the others one along the top. A strip that cannot
// hold its buttons in one line at full size takes two or three lines (columns of a vertical
// strip, rows of a horizontal one). Of the ways to line both strips up, the one with the
// biggest buttons wins (the fewest lines among equals), as long as the strips leave the
// middle of the window to the character; all buttons share one size, which shrinks only when
// no way fits at full size. The advert banner's place at the bottom centre (kAdBannerWidth by
// kAdBannerHeight) stays free: the strips stand above its band.
//
// A small window tries, in order, until every button fits inside it at minButtonSize at least:
//  1. the strips above the banner's band, up to maxLines lines;
//  2. the same with up to mostLines lines;
//  3. (wide windows) the strips over the whole height, each narrow enough to stay beside the
//     banner's place;
//  4. the banner gives way: its canvases are hidden and the strips take the whole window;
//  5. as 4, the middle kept only as a gap between the strips.
// Where nothing fits, the buttons keep minButtonSize laid out as in 5 and run past the window,
// the banner still hidden: a tap meant for a button never lands on the advert.
// The options strip of the tool in use (one line, the only one of `options` whose panel is
// shown) stands beside the tool strip, towards the middle, and counts with it in every try.
// It sits on the toolbar canvas's root object; BuildToolbar fills the groups, the advert views
// and the cross promotion add their banners' canvases.
//
// All lengths are canvas units (window pixels / the canvas scale).
#include <glm/vec2.hpp>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/DrawList.h"

namespace engine {
class GameObject;
}

namespace app {

class ToolbarLayout : public engine::Component {
 public:
  struct Group {
    engine::GameObject* panel = nullptr;       // the strip's backdrop; parent of the buttons
    std::vector<engine::GameObject*> buttons;  // in order along the strip, line by line
  };
  Group tools;  // left (landscape) or bottom (portrait)
  Group views;  // right (landscape) or top (portrait)
  // The options strips, each shown by the toolbar while its tool is on.
  std::vector<Group> options;
  // The root canvases of what is drawn in the banner's place; shown only while the strips
  // leave it free.
  std::vector<engine::GameObject*> banners;

  float buttonSize = 56.0f;
  float spacing = 10.0f;  // between buttons, and between lines
  float padding = 10.0f;  // between the strip's edge and its buttons
  float margin = 14.0f;   // between the window's edge (or the banner's band) and the strip
  float minButtonSize = 24.0f;
  int maxLines = 3;
  int mostLines = 6;  // on a window too small for maxLines
  // The share of the window across the strips that is kept for the character between them.
  float middleShare = 0.4f;

  // Lays out for the canvas's current size.
  void Apply();
  bool landscape() const { return landscape_; }
  // How many lines each strip has now.
  int toolLines() const { return toolLines_; }
  int viewLines() const { return viewLines_; }
  // Whether the banners have their place (false: they are hidden for the buttons).
  bool bannerShown() const { return bannerShown_; }
  // The part of the canvas the strips leave free (the model's and the 2D view's), a margin
  // from every strip and clear of the banner's place while that is shown; canvas units.
  engine::ui::Rect room() const { return room_; }

 protected:
  void OnStart() override { Apply(); }
  void OnUpdate() override { Apply(); }

 private:
  // Where the strips stand towards the banner's place.
  enum class BannerRoom {
    Band,    // above its band (side strips) or on it (bottom strip)
    Beside,  // side strips to the left and right of it, over the whole height
    None,    // the banner is hidden
  };
  struct Fit {
    float size = -1.0f;
    int toolLines = 1, viewLines = 1;
  };
  // The best way for the canvas `size` with up to `lines` lines a strip; `keepMiddle`: the
  // strips leave middleShare of the window across them, else only a gap at the centre;
  // `shown`: the options strip beside the tools, or null.
  // Where no way fits at minButtonSize: the fewest lines that hold the strips along the
  // window at that size (else `fallback`'s).
  Fit LinesAtSmallest(glm::vec2 size, const Group* shown, Fit fallback) const;
  Fit Search(glm::vec2 size, BannerRoom room, int lines, bool keepMiddle, const Group* shown) const;
  // The options strip that is shown, or null.
  Group* ShownOptions();
  // The largest button size (up to buttonSize) at which `group` in `lines` lines fits along
  // `extent`; unclamped below.
  float SizeAlong(const Group& group, int lines, float extent) const;
  // The strip's depth across its lines for buttons of size `s`.
  float Across(int lines, float s) const;
  // `s`: the buttons' size; `shift`: how far a side strip moves down its edge (negative: up),
  // or how far the bottom strip is lifted; `inset`: how much farther from its edge it stands.
  void PlaceGroup(Group& group, int lines, bool vertical, bool atFarEdge, float s, float shift,
                  float inset = 0.0f);

  // The largest button size at which `lines` lines (with `withOptions`, and the options strip's
  // line beside them) are at most `depth` deep.
  float SizeAcross(int lines, float depth, bool withOptions = false) const;

  bool landscape_ = true;
  bool bannerShown_ = true;
  int toolLines_ = 1;
  int viewLines_ = 1;
  engine::ui::Rect room_;
};

}  // namespace app
