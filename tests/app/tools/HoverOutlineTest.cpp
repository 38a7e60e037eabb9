// The cell under the pointer, outlined on the model: through real pointer motion, the outline
// follows the pointer from cell to cell on both layers, with every cell tool and never with
// rotate, and is gone over the interface, beside the model and under a covering screen. The UI
// map names the same cell.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "app/diagnostics/UiMapWriter.h"
#include "app/screens/colors/ColorOptionCanvas.h"
#include "app/tools/HoverCell.h"
#include "app/tools/HoverOutline.h"
#include "engine/Mesh.h"
#include "support/ToolTestHarness.h"

namespace testing_app {
namespace {

struct Hover : ToolHarness {
  app::Pixel* hovered() { return ctrl().tools->hover().cell(); }
  app::HoverOutline& outline() { return *world.FindObjectOfType<app::HoverOutline>(); }
  nlohmann::json mapped() { return app::UiMapWriter::Build(world)["hoverCell"]; }

  // The outline lies on `cell`: every corner within the cell's square (grown by a hair), a
  // little in front of it as the camera sees it.
  void ExpectOutlines(app::Pixel& cell) {
    ASSERT_TRUE(outline().shown());
    const glm::vec3 centre = cell.transform().position();
    const glm::vec3 corner = cell.transform().TransformPoint({0.5f, 0.5f, 0.0f});
    const float reach = glm::length(corner - centre) * 1.1f;
    const glm::vec3 eye = camera().transform().position();
    for (const engine::Mesh* side : outline().sides())
      for (const glm::vec3& v : side->vertices()) {
        EXPECT_LE(glm::length(v - centre), reach);
        EXPECT_LT(glm::length(v - eye), glm::length(centre - eye) + reach) << "in front";
      }
    const glm::vec3 mid =
        (outline().sides()[0]->vertices()[0] + outline().sides()[2]->vertices()[0]) * 0.5f;
    EXPECT_LT(glm::length(mid - eye), glm::length(centre - eye)) << "lifted toward the eye";
  }
};

TEST(HoverOutlineTest, FollowsThePointerFromCellToCellWithEveryCellTool) {
  Hover h;
  app::BodyPart& face = h.Face("Head.front");
  for (engine::Component* tool : {static_cast<engine::Component*>(h.ctrl().pencil),
                                  static_cast<engine::Component*>(h.ctrl().bucket),
                                  static_cast<engine::Component*>(h.ctrl().eraser),
                                  static_cast<engine::Component*>(h.ctrl().dropper)}) {
    h.UseTool(tool);
    h.MoveTo(h.At(face, 3, 3));
    EXPECT_EQ(h.hovered(), face.GetPixel(3, 3)) << tool->gameObject().name();
    h.ExpectOutlines(*face.GetPixel(3, 3));
    h.MoveTo(h.At(face, 5, 2));
    EXPECT_EQ(h.hovered(), face.GetPixel(5, 2));
    h.ExpectOutlines(*face.GetPixel(5, 2));
    EXPECT_EQ(h.mapped(),
              (nlohmann::json{{"face", "Head.front"}, {"i", 5}, {"j", 2}, {"isClothing", false}}));
    h.MoveTo(h.Beside());
    EXPECT_EQ(h.hovered(), nullptr);
    EXPECT_FALSE(h.outline().shown());
    EXPECT_TRUE(h.mapped().is_null());
  }
}

TEST(HoverOutlineTest, TheClothingCellWhenItIsTheOneHit) {
  Hover h;
  if (!h.ctrl().clothing->clothingOn) h.ctrl().clothing->ToggleClothing();
  h.UseTool(h.ctrl().pencil);
  app::BodyPart& hat = h.Face("HeadCloth.front");
  h.MoveTo(h.At(hat, 2, 6));
  EXPECT_EQ(h.hovered(), hat.GetPixel(2, 6));
  h.ExpectOutlines(*hat.GetPixel(2, 6));
  EXPECT_EQ(h.mapped()["isClothing"], true);
}

TEST(HoverOutlineTest, GoneOverTheInterfaceUnderAScreenAndWithRotate) {
  Hover h;
  app::BodyPart& face = h.Face("Body.front");
  const glm::vec2 cell = h.At(face, 2, 4);
  h.UseTool(h.ctrl().pencil);
  h.MoveTo(cell);
  ASSERT_TRUE(h.outline().shown());

  h.MoveTo(h.Blocker());
  EXPECT_FALSE(h.outline().shown()) << "over the interface";
  h.MoveTo(cell);
  EXPECT_TRUE(h.outline().shown());

  engine::GameObject& options = h.sceneRoot().view->colorOptionCanvas->gameObject();
  h.sceneRoot().screens().Open(options);
  h.MoveTo(cell + glm::vec2(1, 0));
  h.Frames(1);
  EXPECT_FALSE(h.outline().shown()) << "a covering screen is open";
  h.sceneRoot().screens().Close(options);
  h.MoveTo(cell);
  EXPECT_TRUE(h.outline().shown());

  h.UseTool(h.ctrl().camera);
  h.Frames(1);
  EXPECT_FALSE(h.outline().shown()) << "rotate";
  h.MoveTo(h.At(face, 3, 4));
  EXPECT_EQ(h.hovered(), nullptr);
  // Back to a cell tool by the toolbar's way: the outline is there without a move.
  h.ctrl().tools->Select("pencil");
  h.Frames(1);
  EXPECT_EQ(h.hovered(), face.GetPixel(3, 4));
}

}  // namespace
}  // namespace testing_app
