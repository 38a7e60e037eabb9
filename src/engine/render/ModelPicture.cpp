#include "engine/render/ModelPicture.h"

#include <algorithm>
#include <string>

#include "engine/Camera.h"
#include "engine/image/Image.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/MeshBatcher.h"

namespace engine {

Status GraphicsDevice::BeginPicture(glm::ivec2 size) {
  (void)size;
  return Status::Error("this graphics device draws no pictures");
}

Status GraphicsDevice::EndPicture(Image& out) {
  (void)out;
  return Status::Error("this graphics device draws no pictures");
}

bool FramedViewProjection(const MeshBatcher& batcher, const PictureView& view, glm::mat4& out) {
  const MeshBatcher::Bounds& bounds = batcher.shownBounds();
  if (!bounds.any) return false;
  const glm::vec3 middle = (bounds.min + bounds.max) * 0.5f;
  const glm::vec3 eye = middle + view.rotation * glm::vec3(0.0f, 0.0f, -view.distance);
  const glm::mat4 viewProjection =
      Camera::Perspective(view.fieldOfView, 1.0f, view.nearClip, view.farClip) *
      Camera::ViewMatrixAt(eye, view.rotation);
  const MeshBatcher::ScreenBox box = batcher.ShownScreenBox(viewProjection);
  if (!box.any) return false;
  // Normalised device coordinates span 2 each way: the box's longer side is scaled to fill all
  // but the margins, and its middle moved to the picture's. As a map of clip space (x' = s x -
  // s c w), it keeps w, so depth and the perspective are untouched.
  const glm::vec2 extent = box.max - box.min;
  const float longest = std::max({extent.x, extent.y, 1e-6f});
  const float scale = 2.0f * (1.0f - 2.0f * view.margin) / longest;
  const glm::vec2 centre = (box.min + box.max) * 0.5f;
  glm::mat4 frame(1.0f);
  frame[0][0] = scale;
  frame[1][1] = scale;
  frame[3][0] = -scale * centre.x;
  frame[3][1] = -scale * centre.y;
  out = frame * viewProjection;
  return true;
}

Status DrawModelPicture(MeshBatcher& batcher, GraphicsDevice& device, const PictureView& view,
                        Image& out) {
  glm::mat4 viewProjection;
  if (!FramedViewProjection(batcher, view, viewProjection))
    return Status::NotFound("nothing of the character is shown to draw");
  const glm::ivec2 size(view.size, view.size);
  if (Status s = device.BeginPicture(size); !s) return s;
  device.BeginFrame(size, Color{0.0f, 0.0f, 0.0f, 0.0f});
  batcher.DrawSynced(device, viewProjection);
  device.EndFrame();
  return device.EndPicture(out);
}

}  // namespace engine
