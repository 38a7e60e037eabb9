#pragma once
// Pictures of the model: the quads a MeshBatcher shows, drawn from a given direction into a
// square off-screen picture with a transparent background and framed so that the whole model
// sits in its middle with a margin around it. The command line's --render draws with it from a
// scene that holds only the character; the editor's picture entry from the editor's own
// batcher, as the last frame synced it (the picture then shows what the view shows: hidden
// parts and the clothing layer as they are).
//
// The view is the editor camera's kind: a perspective of its field of view from `distance`
// away, looking at the middle of the model's box along the camera's direction; only the
// framing, a scale and shift after the projection, is the picture's own. Nothing is lit: each
// cell shows its own colour, as in the editor.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Status.h"

namespace engine {

class GraphicsDevice;
class Image;
class MeshBatcher;

struct PictureView {
  // The camera's turn: it looks along rotation * +z with rotation * +y up (world space).
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float distance = 10.0f;  // world units from the middle of the model to the eye
  float fieldOfView = 60.0f, nearClip = 0.05f, farClip = 200.0f;  // as engine::Camera's
  int size = 1024;                                                // pixels on each side
  float margin = 0.04f;  // of the side, left free beyond the model's widest extent
};

// The view-projection that frames the batcher's shown quads (as of its last Sync) for `view`;
// false, with `out` untouched, when none is shown.
bool FramedViewProjection(const MeshBatcher& batcher, const PictureView& view, glm::mat4& out);

// Draws the batcher's shown quads (as of its last Sync) into `out`: view.size pixels square,
// rows bottom-up, alpha 0 wherever the model is not. Fails when nothing is shown or the device
// cannot draw such a picture; `out` is then untouched.
Status DrawModelPicture(MeshBatcher& batcher, GraphicsDevice& device, const PictureView& view,
                        Image& out);

}  // namespace engine
