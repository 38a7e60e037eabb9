/*
 * Ties a grid cell to its skin pixel and carries colour between them. Writes go to the character's
 * document when the cell has one, and its change notice brings the colour back through Show. A
 * cell without a document is coloured directly, and reads split the same way.
 */
#include "app/model/Pixel.h"

#include <array>
#include <random>

#include "app/model/BodyPart.h"
#include "app/model/Character.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"

namespace app {

Pixel::Pixel(const Pixel& other) : SceneElement(other), isClothing(other.isClothing) {}

void Pixel::OnCreate() {
  if (auto* filter = gameObject().GetComponent<engine::MeshFilter>()) myMesh = &filter->mesh();
  myRenderer = gameObject().GetComponent<engine::MeshRenderer>();
}

SkinPoint Pixel::SkinPixel() const {
  if (!parent) return {};
  const BodyPart& face = *parent;
  if (i < 0 || j < 0 || i >= face.width || j >= face.height) return {};
  // Face rectangles are placed in skin space, rows from the bottom; the document counts rows
  // from the top.
  const int x = face.skinX + i;
  // With skinY 8, height 12 and j 0 this gives 63 - 8 = 55, or 63 - 19 = 44 when reversedPixel
  // flips the rows.
  const int y =
      SkinDocument::kSize - 1 - (face.skinY + (face.reversedPixel ? face.height - 1 - j : j));
  if (!SkinDocument::Inside(x, y)) return {};
  return {x, y};
}

SkinDocument* Pixel::Document() const {
  return parent && parent->character ? &parent->character->document() : nullptr;
}

Color Pixel::GetColor() const {
  if (const SkinDocument* doc = Document()) return doc->Get(SkinPixel());
  return myMesh && !myMesh->colors().empty() ? myMesh->colors()[0] : Color{};
}

void Pixel::ChangeColor(const Color& color) {
  if (SkinDocument* doc = Document()) {
    doc->Set(SkinPixel(), color);
    return;
  }
  Show(color);
}

void Pixel::Show(const Color& color) {
  if (myMesh) myMesh->SetColor(color);  // the four vertices alike: one flat colour
  if (myRenderer) myRenderer->SetEnabled(color.a >= 1.0f);
}

void Pixel::RandomColor() {
  static std::mt19937 rng{std::random_device{}()};
  // Both ends included, as a float drawn from [0, 1].
  std::uniform_int_distribution<int> steps(0, 1 << 24);
  // A float holds every integer up to 2^24 exactly, so no draw is rounded and 1.0 can come up.
  auto unit = [&] { return static_cast<float>(steps(rng)) / static_cast<float>(1 << 24); };
  ChangeColor({unit(), unit(), unit(), 1.0f});
}

void Pixel::Erase() {
  // The face's flag decides, not the cell's own; a cell without a face turns white.
  if (parent && parent->isClothing)
    ChangeColor({0, 0, 0, 0});
  else
    ChangeColor({1, 1, 1, 1});
}

}  // namespace app
