/*
 * Builds a face's grid of cells, fits it to a layout and shows the skin document's colours on it.
 * On start the cells are built once, join the character's map and take their colours from the
 * document. Reshape later shows more or fewer of the built columns without making cells;
 * Character::SetArmShape then rebuilds the map and refreshes the faces.
 */
#include "app/model/BodyPart.h"

#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/model/Character.h"
#include "app/model/Pixel.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace app {

void BodyPart::OnStart() {
  character = scene().view->character;
  BuildGrid();
  if (character) character->AddFaceCells(*this);
  RefreshSkinData();
}

void BodyPart::BuildGrid() {
  if (built_) return;
  // Set before the checks, so a face without a size or template is not tried again and counts as
  // built with an empty grid.
  built_ = true;
  if (width <= 0 || height <= 0) return;
  if (!pixelPrefab) {
    engine::log::Error("Face {} has no cell template", gameObject().name());
    return;
  }
  pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), nullptr);
  engine::World& w = world();
  for (int i = 0; i < width; ++i) {
    for (int j = 0; j < height; ++j) {
      engine::GameObject& cell = w.Instantiate(pixelPrefab->gameObject(), &gameObject());
      engine::Transform& t = cell.transform();
      t.SetLocalPosition({0.2f * i, 0.2f * j, 0.0f});
      t.SetLocalRotation(glm::quat(1, 0, 0, 0));  // the face's world rotation
      t.SetLocalScale({0.2f, 0.2f, 1.0f});
      Pixel* p = cell.GetComponent<Pixel>();
      p->parent = this;
      p->isClothing = isClothing;
      p->i = i;
      p->j = j;
      pixels[Index(i, j)] = p;
    }
  }
  builtCells_ = pixels;
  builtWidth_ = width;
}

void BodyPart::Reshape(const FaceLayout& layout) {
  // Tested before anything is assigned, so a refused layout leaves the face untouched. Height is
  // the stride of Index, so a built grid cannot change it.
  if (built_ && !builtCells_.empty() && (layout.height != height || layout.width > builtWidth_)) {
    engine::log::Error("Face {} cannot grow past its grid ({}x{} built, {}x{} asked)",
                       gameObject().name(), builtWidth_, height, layout.width, layout.height);
    return;
  }
  engine::Transform& t = gameObject().transform();
  t.SetLocalPosition(layout.origin);
  t.SetLocalRotation(layout.rotation);
  t.SetLocalScale(layout.scale);
  skinX = layout.skinX;
  skinY = layout.skinY;
  reversedPixel = layout.reversedPixel;
  if (!built_ || builtCells_.empty()) {
    width = layout.width;
    height = layout.height;
    return;
  }
  width = layout.width;
  const std::size_t shown = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // Column-major: the first `shown` cells are the first `width` columns.
  pixels.assign(builtCells_.begin(), builtCells_.begin() + static_cast<std::ptrdiff_t>(shown));
  // From 4 to 3 columns of 12 rows, cells 0 to 35 stay on and 36 to 47 go off.
  for (std::size_t k = 0; k < builtCells_.size(); ++k)
    builtCells_[k]->gameObject().SetActive(k < shown);
}

void BodyPart::RefreshSkinData() {
  if (!built_ || pixels.empty() || !character) return;
  const SkinDocument& doc = character->document();
  for (Pixel* p : pixels) p->Show(doc.Get(p->SkinPixel()));
}

void BodyPart::PaintAllPixels(const Color& color) {
  for (Pixel* p : pixels) p->ChangeColor(color);
}

void BodyPart::SetPixelColor(int i, int j, const Color& color) {
  // Without the bounds test a row too high would land in the next column: at height 12, (0, 12) is
  // the index of (1, 0).
  if (pixels.empty() || !Inside(i, j)) return;
  pixels[Index(i, j)]->ChangeColor(color);
}

}  // namespace app
