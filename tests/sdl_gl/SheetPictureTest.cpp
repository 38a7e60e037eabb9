// Sheets draw the same picture as the quads they stand for: a box of cells with an outer
// layer full of holes, seen from several sides in perspective, drawn by the batcher with
// sheets and without, on a real GL window under Xvfb, then compared pixel by pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <random>
#include <vector>

#include "ContextUnderTest.h"
#include "backends/sdl_gl/SdlGlBackend.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Mesh.h"
#include "engine/World.h"
#include "engine/image/Image.h"
#include "engine/render/MeshBatcher.h"

namespace {

using engine::Color;

// Six faces of `side` x `side` cells round the origin, each cell `pitch` wide; a cell is hidden
// with probability `holes`.
void Box(engine::World& world, int side, float pitch, double holes, std::mt19937& random,
         const std::shared_ptr<engine::Mesh>& quad) {
  const glm::vec2 turns[6] = {{0, 0}, {0, 90}, {0, 180}, {0, 270}, {90, 0}, {-90, 0}};
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (const glm::vec2& turn : turns) {
    engine::GameObject& face = world.CreateObject("face");
    face.transform().SetLocalRotation(engine::EulerDegrees(turn.x, turn.y));
    for (int j = 0; j < side; ++j)
      for (int i = 0; i < side; ++i) {
        engine::GameObject& cell = world.CreateObject("cell", &face);
        const float half = static_cast<float>(side - 1) / 2;
        cell.transform().SetLocalPosition({(static_cast<float>(i) - half) * pitch,
                                           (static_cast<float>(j) - half) * pitch,
                                           -static_cast<float>(side) * pitch / 2});
        cell.transform().SetLocalScale({pitch, pitch, 1});
        auto& filter = cell.AddComponent<engine::MeshFilter>();
        filter.SetSharedMesh(quad);
        filter.mesh().SetColor({unit(random), unit(random), unit(random), 1});
        cell.AddComponent<engine::MeshRenderer>();
        if (unit(random) < holes) cell.SetActive(false);
      }
  }
}

// A hidden window of `size` without vsync, its first events taken.
void OpenWindow(glm::ivec2 size, std::unique_ptr<backends::SdlGlBackend>& backend) {
  const engine::Status created = backends::SdlGlBackend::Create(TestWindow(size), backend);
  ASSERT_TRUE(created) << created.message();
  engine::Input input;
  backend->PollEvents(input);
}

TEST(SheetPicture, SheetsDrawWhatTheirQuadsWouldDraw) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server (Xvfb is not installed)";
  std::unique_ptr<backends::SdlGlBackend> backend;
  ASSERT_NO_FATAL_FAILURE(OpenWindow({320, 240}, backend));
  engine::log::Capture log;
  const glm::ivec2 size = backend->FramebufferSize();

  engine::World world;
  std::mt19937 random(7);
  const auto quad = std::make_shared<engine::Mesh>(engine::Mesh::Quad());
  Box(world, 8, 1.0f, 0.0, random, quad);     // the body, solid
  Box(world, 8, 1.0625f, 0.6, random, quad);  // its outer layer, mostly holes
  Box(world, 3, 0.37f, 0.0, random, quad);    // small cells, far inside: hidden by the rest
  world.FinishLoading();

  const auto draw = [&](bool sheets, const glm::mat4& viewProjection, engine::Image& out,
                        engine::MeshBatcher::Stats& stats) {
    engine::MeshBatcher batcher;  // a new one uploads everything to the device again
    batcher.SetSheetsEnabled(sheets);
    engine::GraphicsDevice& device = backend->Device();
    device.BeginFrame(size, {0.1f, 0.1f, 0.1f, 1});
    batcher.Draw(world, device, viewProjection);
    ASSERT_TRUE(device.ReadPixels(out));
    device.EndFrame();
    stats = batcher.stats();
  };
  const glm::mat4 projection = glm::perspective(
      glm::radians(40.0f), static_cast<float>(size.x) / static_cast<float>(size.y), 1.0f, 100.0f);
  const glm::vec3 eyes[] = {{3, 4, -22}, {-17, 9, -12}, {14, -11, 13}, {0.5f, 21, 0.7f}};
  for (const glm::vec3& eye : eyes) {
    SCOPED_TRACE(testing::Message() << "eye " << eye.x << "," << eye.y << "," << eye.z);
    const glm::mat4 viewProjection = projection * glm::lookAt(eye, {0, 0, 0}, {0, 1, 0});
    engine::Image withSheets, loose;
    engine::MeshBatcher::Stats sheetStats, looseStats;
    draw(true, viewProjection, withSheets, sheetStats);
    draw(false, viewProjection, loose, looseStats);
    EXPECT_EQ(sheetStats.sheets, 18u);
    EXPECT_EQ(sheetStats.drawnQuads, looseStats.drawnQuads);

    // Only where two cells meet may the pictures differ (which of them owns a pixel centre
    // that lies on their edge is the rasteriser's to round), and there a pixel must be the
    // colour the quads gave it or a neighbour of it.
    int model = 0, differing = 0, unexplained = 0;
    const engine::Rgba8 clear = loose.GetPixel8(0, 0);
    for (int y = 0; y < size.y; ++y)
      for (int x = 0; x < size.x; ++x) {
        const engine::Rgba8 a = withSheets.GetPixel8(x, y), b = loose.GetPixel8(x, y);
        model += !(b == clear);
        if (a == b) continue;
        ++differing;
        bool neighbour = false;
        for (int dy = -1; dy <= 1 && !neighbour; ++dy)
          for (int dx = -1; dx <= 1 && !neighbour; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < size.x && ny < size.y)
              neighbour = loose.GetPixel8(nx, ny) == a;
          }
        unexplained += !neighbour;
      }
    EXPECT_GT(model, size.x * size.y / 10) << "the box fills a good part of the frame";
    EXPECT_EQ(unexplained, 0) << "pixels no cell near them has";
    EXPECT_LE(differing, model / 1000) << differing << " of " << model << " pixels differ";
  }
  EXPECT_FALSE(log.Contains(engine::log::Level::Error, "")) << "errors were logged";
}

// Sheets that the first frames leave out (a covering screen over the model) have their shader
// warmed at the end of the second such frame, without a pixel of it showing.
TEST(SheetPicture, TheWarmUpOfAnUndrawnModelLeavesThePictureAlone) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server (Xvfb is not installed)";
  std::unique_ptr<backends::SdlGlBackend> backend;
  ASSERT_NO_FATAL_FAILURE(OpenWindow({64, 64}, backend));
  engine::log::Capture log;
  // One white sheet over the middle of clip space, where the warm-up's view would put it.
  engine::World world;
  engine::GameObject& cell = world.CreateObject("cell");
  cell.transform().SetLocalScale({1.5f, 1.5f, 1});
  cell.AddComponent<engine::MeshFilter>().SetSharedMesh(std::make_shared<engine::Mesh>(engine::Mesh::Quad()));
  cell.AddComponent<engine::MeshRenderer>();
  world.FinishLoading();
  engine::MeshBatcher batcher;
  engine::GraphicsDevice& device = backend->Device();
  engine::Image frame;
  for (int k = 0; k < 3; ++k) {
    device.BeginFrame(backend->FramebufferSize(), {0, 0, 0, 1});
    batcher.Sync(world, device);  // up to date, but not drawn
    device.EndFrame();
    ASSERT_TRUE(device.ReadPixels(frame));
    for (int y = 0; y < frame.height(); ++y)
      for (int x = 0; x < frame.width(); ++x)
        ASSERT_EQ(frame.GetPixel8(x, y), (engine::Rgba8{0, 0, 0, 255})) << x << "," << y;
  }
  ASSERT_EQ(batcher.stats().sheets, 1u);
  EXPECT_FALSE(log.Contains(engine::log::Level::Error, "")) << "errors were logged";
}

}  // namespace
