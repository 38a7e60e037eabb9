#include "app/tools/HoverOutline.h"

#include <glm/geometric.hpp>

#include "app/model/Pixel.h"
#include "app/tools/HoverCell.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace app {

namespace {

constexpr engine::Color kEdge{0.05f, 0.05f, 0.05f, 1.0f};  // against light cells
constexpr engine::Color kInner{1.0f, 1.0f, 1.0f, 1.0f};    // against dark ones

}  // namespace

void HoverOutline::Follow(HoverCell& hover) {
  for (std::size_t k = 0; k < renderers_.size(); ++k) {
    engine::GameObject& side = world().CreateObject("HoverOutlineSide", &gameObject());
    auto& filter = side.AddComponent<engine::MeshFilter>();
    meshes_[k] = &filter.mesh();
    const engine::Color colors[4] = {kEdge, kEdge, kInner, kInner};
    meshes_[k]->SetColors(colors);
    renderers_[k] = &side.AddComponent<engine::MeshRenderer>();
    renderers_[k]->SetEnabled(false);
  }
  hover.changed.AddListener([this](Pixel* cell) { Show(cell); });
  Show(hover.cell());
}

void HoverOutline::Show(const Pixel* cell) {
  shown_ = cell != nullptr;
  for (engine::MeshRenderer* r : renderers_) r->SetEnabled(shown_);
  if (!cell) return;
  // The cell's corners in world space, in the order of its quad (so each side below runs the
  // same way round and shows the same side), then lifted along its normal toward the side it
  // shows (the camera's: the cell was hit from there), and the frame's inner corners a width
  // in from them.
  const engine::Transform& t = cell->transform();
  const glm::vec3 local[4] = {
      {-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}};
  glm::vec3 outer[4], inner[4];
  for (int k = 0; k < 4; ++k) outer[k] = t.TransformPoint(local[k]);
  const glm::vec3 centre = (outer[0] + outer[2]) * 0.5f;
  const glm::vec3 across = glm::cross(outer[1] - outer[0], outer[3] - outer[0]);
  const float size = glm::length(outer[1] - outer[0]);
  glm::vec3 lift(0.0f);
  if (glm::length(across) > 0.0f) {
    lift = glm::normalize(across) * (kLift * size);
    const engine::Camera* camera = world().mainCamera();
    if (camera && glm::dot(lift, camera->transform().position() - centre) < 0.0f) lift = -lift;
  }
  for (int k = 0; k < 4; ++k) {
    outer[k] += lift;
    inner[k] = outer[k] + (centre + lift - outer[k]) * (2.0f * kWidth);
  }
  for (int k = 0; k < 4; ++k) {
    const int n = (k + 1) % 4;
    meshes_[static_cast<std::size_t>(k)]->SetVertices({outer[k], outer[n], inner[n], inner[k]});
  }
}

}  // namespace app
