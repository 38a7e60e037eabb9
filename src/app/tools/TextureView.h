#pragma once
// The 2D view of the skin: the 64x64 file as a flat image at a whole-number scale (window
// pixels per skin pixel) beside the model, to its right in a landscape window and under it in
// a portrait one, in the half of the room the toolbar's strips leave (the model is framed for
// the other half). The toggle asks for it; it shows only while scale 2 fits (`fits`).
//
// What it draws (TextureViewGraphic, on `widget`, whose rect is the view's half): a
// checkerboard under transparent pixels, the skin as the faces show it (a hidden face's pixels
// dimmed, the clothing layer with its switch), pixels no face uses greyed, a light grid from
// scale kGridScale up, every face's outline and the hovered cell (ToolBox::hover, found on the
// model or here) ringed as on the model. The composed image follows the document's
// notice, only in the changed rect (and whole when a face is shown or hidden): an idle frame
// builds nothing, and a stroke re-sends one sprite.
//
// As a CellSurface it gives the cell tools the cell under the pointer (through
// Character::CellAt), so every tool, ink, symmetry and the undo work in it as on the model. A
// wheel over it steps its scale about the pointer; a right or middle drag pans it.
//
// Geometry, window pixels: file pixel (x, y), y from the top of the file, is the square at
// origin() + (x, y) * scale(), clipped to area().
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/SceneElement.h"
#include "app/document/SkinDocument.h"
#include "app/tools/CellSurface.h"
#include "engine/image/Image.h"
#include "engine/ui/DrawList.h"

namespace engine {
class GameObject;
}

namespace app {

class BodyPart;
class Character;
class ToolBox;

class TextureView : public SceneElement, public CellSurface {
 public:
  static constexpr int kMinScale = 2;   // below it the view does not fit
  static constexpr int kMaxScale = 40;  // the wheel's farthest step in
  static constexpr int kGridScale = 6;  // the grid between pixels from this scale up
  static constexpr int kSize = SkinDocument::kSize;

  // Where the view and the model go for a room (window pixels) in a window of `window`
  // pixels: the view's half (right or bottom), the model's part of the window (the rest), and
  // the largest whole scale at which the skin fits in the view's half.
  struct Place {
    engine::ui::Rect area;   // the view's half of the room
    engine::ui::Rect model;  // the window less the view's side
    int fitScale = 0;
    bool fits() const { return fitScale >= kMinScale; }
  };
  static Place Fit(const engine::ui::Rect& room, glm::vec2 window);

  // The room the strips leave, window pixels (the toolbar's layout); unset: the window.
  std::function<engine::ui::Rect()> room;
  // The widget the view draws in and takes the pointer with; shown while the view is.
  engine::GameObject* widget = nullptr;

  // The toggle: asked for or not, laid out at once. It shows only while it fits.
  void Toggle();
  bool wanted() const { return wanted_; }
  bool shown() const { return wanted_ && place_.fits(); }
  // Whether scale 2 fits in this frame's layout (the toggle is enabled).
  bool fits() const { return place_.fits(); }

  int scale() const { return scale_; }
  glm::vec2 origin() const { return origin_; }
  const engine::ui::Rect& area() const { return place_.area; }
  // The file pixel under a window point of the shown view; none off it.
  SkinPoint PixelAt(glm::vec2 screenPoint) const;
  // The composed 64x64 image (engine::Image rows from the bottom).
  const engine::Image& image() const { return image_; }

  // CellSurface.
  bool Covers(glm::vec2 screenPoint) const override;
  Pixel* CellUnder(glm::vec2 screenPoint) const override;
  bool TakesGestures(glm::vec2 screenPoint) const override;

  // What TextureViewGraphic draws, window pixels.
  void AppendDraw(engine::ui::DrawList& out) const;

  // The faces' outlines as lines of skin pixels: a line one window pixel thick along one side
  // of a face, inside it. Sides of neighbouring faces that continue each other (the top edges of
  // a box's four sides) are one line, so each pixel is under as many lines as under the four
  // sides of each face that it lies on, with a fraction of the rects.
  struct OutlineLine {
    enum Side { kTop, kBottom, kLeft, kRight } side;
    int at = 0;            // file-space row (top, bottom: the row below) or column
    int from = 0, to = 0;  // the columns (top, bottom) or rows it spans, to exclusive
  };
  static std::vector<OutlineLine> OutlineLines(const std::vector<BodyPart*>& faces);

  // Lays out, takes the gestures and brings the image up to date now (OnUpdate's work).
  void Update();

 protected:
  void OnStart() override;
  void OnUpdate() override { Update(); }

 private:
  void Layout();
  void Gestures();
  void Compose(const SkinRect& rect);
  // Which faces are shown and the arm shape, to tell when the picture changes without a pixel.
  std::vector<bool> ShownFaces() const;
  void StepScale(int steps, glm::vec2 about);
  void Centre();

  Character* character_ = nullptr;
  const ToolBox* tools_ = nullptr;  // its hovered cell is outlined here too
  bool wanted_ = false;
  Place place_;
  glm::vec2 window_{0.0f};
  int scale_ = 0;
  glm::vec2 origin_{0.0f};
  bool panning_ = false;
  engine::Image image_{kSize, kSize};
  engine::Image checker_;
  // The document's notice writes the changed area here; shared so that the listener stays
  // harmless whichever of the view and the document goes first.
  std::shared_ptr<SkinRect> dirty_ = std::make_shared<SkinRect>(SkinDocument::kWhole);
  std::vector<bool> faces_;
  bool composedOnce_ = false;
  // OutlineLines of the character's faces, found again with faces_ (an arm reshaped).
  std::vector<OutlineLine> outlines_;
};

}  // namespace app
