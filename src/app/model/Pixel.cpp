#include "app/model/Pixel.h"

#include <array>
#include <random>

#include "app/model/BodyPart.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"

namespace app {

Pixel::Pixel(const Pixel& other)
    : SceneElement(other),
      r(other.r),
      g(other.g),
      b(other.b),
      a(other.a),
      isClothing(other.isClothing) {}

void Pixel::OnCreate() {
  if (auto* filter = gameObject().GetComponent<engine::MeshFilter>()) myMesh = &filter->mesh();
  myRenderer = gameObject().GetComponent<engine::MeshRenderer>();
}

void Pixel::ChangeColor(const Color& color) {
  r = color.r;
  g = color.g;
  b = color.b;
  a = color.a;
  if (myMesh) myMesh->SetColor(color);  // the four vertices alike: one flat colour
  if (myRenderer) myRenderer->SetEnabled(a >= 1.0f);
}

void Pixel::RandomColor() {
  static std::mt19937 rng{std::random_device{}()};
  // Both ends included, as a float drawn from [0, 1].
  std::uniform_int_distribution<int> steps(0, 1 << 24);
  auto unit = [&] { return static_cast<float>(steps(rng)) / static_cast<float>(1 << 24); };
  ChangeColor({unit(), unit(), unit(), 1.0f});
}

void Pixel::Erase() {
  if (parent && parent->isClothing)
    ChangeColor({0, 0, 0, 0});
  else
    ChangeColor({1, 1, 1, 1});
}

}  // namespace app
