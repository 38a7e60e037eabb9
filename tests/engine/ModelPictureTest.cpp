// Pictures of the model (engine/render/ModelPicture.h) on the headless recording device: the
// framing puts the box of the quads a draw rasterises in the middle with the margin on its
// longer side, leaves out quads seen from behind, and a picture with nothing shown fails.
#include <gtest/gtest.h>

#include <memory>

#include "backends/headless/HeadlessBackend.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/World.h"
#include "engine/image/Image.h"
#include "engine/render/MeshBatcher.h"
#include "engine/render/ModelPicture.h"

namespace engine {
namespace {

class ModelPictureTest : public ::testing::Test {
 protected:
  MeshRenderer& Quad(glm::vec3 position, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
    GameObject& go = world.CreateObject("quad");
    go.transform().SetLocalPosition(position);
    go.transform().SetLocalRotation(rotation);
    go.AddComponent<MeshFilter>().SetSharedMesh(mesh);
    return go.AddComponent<MeshRenderer>();
  }
  // The box, in normalised device coordinates, of the corners of `quads` through `vp`.
  static MeshBatcher::ScreenBox BoxOf(const std::vector<glm::vec3>& centres, const glm::mat4& vp) {
    MeshBatcher::ScreenBox box;
    for (const glm::vec3& c : centres)
      for (const glm::vec2 d :
           {glm::vec2(-0.5f, -0.5f), {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}) {
        const glm::vec4 clip = vp * glm::vec4(c + glm::vec3(d, 0.0f), 1.0f);
        const glm::vec2 p = glm::vec2(clip) / clip.w;
        box.min = box.any ? glm::min(box.min, p) : p;
        box.max = box.any ? glm::max(box.max, p) : p;
        box.any = true;
      }
    return box;
  }

  World world;
  backends::RecordingDevice device;
  MeshBatcher batcher;
  std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>(Mesh::Quad());
};

TEST_F(ModelPictureTest, TheShownQuadsFillThePictureToItsMarginInTheMiddle) {
  Quad({0, 0, 0});
  Quad({3, 0, 0});
  // Turned away from the view: culled, so it may not widen the frame.
  Quad({-6, 0, 0}, glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
  world.FinishLoading();
  batcher.Sync(world, device);

  PictureView view;  // looking along +z at the quads' side that shows
  view.margin = 0.05f;
  glm::mat4 vp;
  ASSERT_TRUE(FramedViewProjection(batcher, view, vp));
  const MeshBatcher::ScreenBox box = BoxOf({{0, 0, 0}, {3, 0, 0}}, vp);
  EXPECT_NEAR(box.min.x, -0.9f, 1e-4f);
  EXPECT_NEAR(box.max.x, 0.9f, 1e-4f);
  EXPECT_NEAR(box.min.y + box.max.y, 0.0f, 1e-4f) << "centred top to bottom";
  EXPECT_NEAR((box.max.y - box.min.y) * 4.0f, box.max.x - box.min.x, 1e-3f) << "not stretched";
  const MeshBatcher::ScreenBox shown = batcher.ShownScreenBox(vp);
  EXPECT_NEAR(shown.min.x, box.min.x, 1e-5f);
  EXPECT_NEAR(shown.max.x, box.max.x, 1e-5f);

  view.size = 48;
  Image picture;
  ASSERT_TRUE(DrawModelPicture(batcher, device, view, picture).ok());
  EXPECT_EQ(picture.width(), 48);
  EXPECT_EQ(picture.height(), 48);
  EXPECT_EQ(device.picturesDrawn, 1u);
  EXPECT_EQ(device.lastSheets.size() + device.lastRuns.size(), 1u) << "one draw of the two";
}

TEST_F(ModelPictureTest, NothingShownIsNoPicture) {
  MeshRenderer& only = Quad({0, 0, 0});
  world.FinishLoading();
  only.SetEnabled(false);
  batcher.Sync(world, device);
  glm::mat4 vp(2.0f);
  EXPECT_FALSE(FramedViewProjection(batcher, PictureView{}, vp));
  EXPECT_EQ(vp, glm::mat4(2.0f)) << "untouched";
  Image picture(3, 3);
  const Status s = DrawModelPicture(batcher, device, PictureView{}, picture);
  EXPECT_FALSE(s.ok());
  EXPECT_EQ(picture.width(), 3) << "untouched";
  EXPECT_EQ(device.picturesDrawn, 0u);
}

}  // namespace
}  // namespace engine
