// The 3D model of faces and cells, and the character's skin: grids, refresh, the write-back,
// the formats and the placement of every face.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "app/model/BodyPart.h"
#include "app/model/Pixel.h"
#include "app/model/SkinLayout.h"
#include "engine/Mesh.h"
#include "engine/image/Image.h"
#include "support/AppHarness.h"

using app::BodyPart;
using app::Pixel;
using engine::Color;
using testing_app::AppHarness;

namespace {

// The tests run a headless app through AppHarness: the first frame starts it and lets the faces
// build their grids, then a test loads or paints a skin and compares the cells, the character's
// document and the image from SkinImage. Images and the faces' skinX and skinY count rows from the
// bottom, while document().Get counts them from the top, so SkinColor converts between the two. A
// reversed face flips its cell rows once more on top of that. Each test builds its own harness, so
// nothing carries over between them.
constexpr Color kRed{1, 0, 0, 1};

// A 64x64 image where every pixel has its own opaque colour (some transparent ones too).
engine::Image DistinctSkin(int height = 64, bool withTransparent = true) {
  engine::Image img(64, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < 64; ++x) {
      // The transparent pixels keep their red, green and blue. Pixel (1, 4) gives 7 + 4 = 11 and
      // becomes {4, 16, 5, 0}, while (0, 0) also gets alpha 0 but is black, so both kinds of
      // transparency occur.
      const auto a = static_cast<std::uint8_t>(withTransparent && (x * 7 + y) % 11 == 0 ? 0 : 255);
      // Red and green alone identify a pixel: the largest coordinate, 63, gives 252, so neither
      // channel wraps.
      img.SetPixel8(x, y,
                    {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4),
                     static_cast<std::uint8_t>((x + y) % 256), a});
    }
  return img;
}

// Painting the texture sets the document; the refresh then makes every face read its cells from it
// again. Call it after the first frame, when the grids exist.
void LoadAndRefresh(app::Character& c, const engine::Image& img) {
  c.Paint64x64TextureOnSkin(img);
  for (BodyPart* bp : c.bodyParts) bp->RefreshSkinData();
}

// The document's colour of skin pixel (i, j) (skin space, rows from the bottom, as the faces'
// skinX and skinY count).
Color SkinColor(const app::Character& c, int i, int j) { return c.document().Get(i, 63 - j); }

// Returns null when no face has the name, so a renamed face shows up here as a null pointer.
BodyPart* FaceNamed(app::Character& c, const std::string& name) {
  for (BodyPart* bp : c.bodyParts)
    if (bp->gameObject().name() == name) return bp;
  return nullptr;
}

}  // namespace

TEST(SkinModel, EveryFaceBuildsItsGridAtStartAndShowsItsRectangle) {
  AppHarness h;
  h.Frames(1);
  app::Character& c = h.character();
  // Six body parts and their six clothing boxes, with six faces each.
  ASSERT_EQ(c.bodyParts.size(), 72u);
  std::size_t cells = 0;
  for (BodyPart* bp : c.bodyParts) {
    ASSERT_TRUE(bp->HasPixelsData()) << bp->gameObject().name();
    cells += bp->pixels.size();
    for (int i = 0; i < bp->width; ++i)
      for (int j = 0; j < bp->height; ++j) {
        // On a reversed face of height 8, skin row 0 of the rectangle sits in cell row 7.
        const int row = bp->reversedPixel ? bp->height - 1 - j : j;
        const Pixel* p = bp->GetPixel(i, row);
        EXPECT_EQ(p->GetColor(), SkinColor(c, bp->skinX + i, bp->skinY + j));
        EXPECT_EQ(p->myMesh->colors()[0], p->GetColor());
        EXPECT_EQ(p->i, i);
        EXPECT_EQ(p->j, row);
        EXPECT_EQ(p->parent, bp);
        EXPECT_EQ(p->isClothing, bp->isClothing);
        EXPECT_EQ(p->gameObject().tag(), "Pixel");
      }
  }
  // One layer has 384 cells for the head, 352 for the body and 224 for each of the four limbs,
  // 1632 in all; the clothing doubles that.
  EXPECT_EQ(cells, 3264u);
  // Together the faces cover each skin pixel of the layout exactly once.
  std::map<int, int> covered;
  // The key is column + 64 * row, unique as long as columns stay below 64. Two overlapping
  // rectangles would give a count of 2 and fewer keys than cells.
  for (BodyPart* bp : c.bodyParts)
    for (int i = 0; i < bp->width; ++i)
      for (int j = 0; j < bp->height; ++j) ++covered[(bp->skinX + i) + 64 * (bp->skinY + j)];
  EXPECT_EQ(covered.size(), 3264u);
  for (auto& [k, n] : covered) EXPECT_EQ(n, 1) << k;
}

TEST(SkinModel, ReversedFaceFlipsRows) {
  AppHarness h;
  h.Frames(1);
  app::Character& c = h.character();
  LoadAndRefresh(c, DistinctSkin(64, false));
  BodyPart* bottom = FaceNamed(c, "Head.bottom");
  // The height is asserted because the rows 0 and 7 below are only opposite ends on a face of
  // eight rows.
  ASSERT_TRUE(bottom && bottom->reversedPixel && bottom->height == 8);
  EXPECT_EQ(bottom->GetPixelColor(3, 0), SkinColor(c, bottom->skinX + 3, bottom->skinY + 7));
  EXPECT_EQ(bottom->GetPixelColor(3, 7), SkinColor(c, bottom->skinX + 3, bottom->skinY));
}

TEST(SkinModel, CellOperations) {
  AppHarness h;
  h.Frames(1);
  app::Character& c = h.character();
  BodyPart* front = FaceNamed(c, "Head.front");
  BodyPart* hat = FaceNamed(c, "HeadCloth.front");
  ASSERT_TRUE(front && hat);

  front->PaintAllPixels(kRed);
  for (Pixel* p : front->pixels) {
    EXPECT_EQ(p->GetColor(), kRed);
    EXPECT_TRUE(p->myRenderer->enabled());
  }

  Pixel* p = front->GetPixel(2, 3);
  // A cell that is not fully opaque is not drawn, yet it keeps its exact colour and alpha, in the
  // mesh as well. Even 0.999 hides it; alpha 1 brings it back.
  p->ChangeColor({0.2f, 0.4f, 0.6f, 0.5f});
  EXPECT_FLOAT_EQ(p->GetColor().a, 0.5f);
  EXPECT_FALSE(p->myRenderer->enabled());
  EXPECT_EQ(p->myMesh->colors()[3], (Color{0.2f, 0.4f, 0.6f, 0.5f}));
  p->ChangeColor({0, 0, 0, 0.999f});
  EXPECT_FALSE(p->myRenderer->enabled());
  p->ChangeColor({0, 0, 0, 1});
  EXPECT_TRUE(p->myRenderer->enabled());
  // Cells keep their own mesh copies.
  EXPECT_NE(p->myMesh, front->GetPixel(2, 4)->myMesh);
  // The neighbour is still red from PaintAllPixels, so painting one cell black did not reach
  // another cell's mesh.
  EXPECT_NE(front->GetPixel(2, 4)->myMesh->colors()[0], (Color{0, 0, 0, 1}));

  // What erasing leaves depends on the layer: opaque white on the base, which stays visible, and
  // transparent black on the clothing, which hides the cell.
  p->Erase();
  EXPECT_EQ(p->GetColor(), (Color{1, 1, 1, 1}));
  EXPECT_TRUE(p->myRenderer->enabled());
  Pixel* q = hat->GetPixel(1, 1);
  q->Erase();
  EXPECT_EQ(q->GetColor(), (Color{0, 0, 0, 0}));
  EXPECT_FALSE(q->myRenderer->enabled());

  front->SetPixelColor(1, 1, kRed);
  EXPECT_EQ(front->GetPixelColor(1, 1), kRed);
  front->SetPixelColor(8, 0, kRed);  // outside: nothing
  front->SetPixelColor(-1, 0, kRed);
  // Reading outside the grid is allowed too and gives the default colour.
  EXPECT_EQ(front->GetPixelColor(8, 0), Color{});

  for (int k = 0; k < 50; ++k) {
    q->RandomColor();
    const Color random = q->GetColor();
    EXPECT_EQ(random.a, 1.0f);
    for (float v : {random.r, random.g, random.b}) EXPECT_TRUE(v >= 0.0f && v <= 1.0f);
  }
}

TEST(SkinModel, FaceWithoutGridOrWithoutCells) {
  AppHarness h;
  engine::GameObject& holder = h.world.CreateObject("Off");
  // The inactive parent keeps the face from starting during the frame, so it never builds a grid.
  holder.SetActive(false);
  auto& idle = h.world.CreateObject("IdleFace", &holder).AddComponent<BodyPart>();
  idle.width = idle.height = 4;
  engine::GameObject& emptyObject = h.world.CreateObject("EmptyFace");
  auto& empty = emptyObject.AddComponent<BodyPart>();
  empty.width = 0;
  empty.height = 5;
  h.Frames(1);
  EXPECT_FALSE(idle.HasPixelsData());
  EXPECT_EQ(idle.GetPixelColor(0, 0), Color{});
  idle.SetPixelColor(0, 0, kRed);  // must not crash
  // A started face with zero width counts as built although it holds no cells; refreshing and
  // painting it must cope with the empty list.
  EXPECT_TRUE(empty.HasPixelsData());
  EXPECT_TRUE(empty.pixels.empty());
  empty.RefreshSkinData();
  empty.PaintAllPixels(kRed);
}

TEST(SkinModel, SixtyFourSquareSkinIsCopiedAndWrittenBack) {
  AppHarness h;
  h.Frames(1);
  app::Character& c = h.character();
  const engine::Image img = DistinctSkin();
  LoadAndRefresh(c, img);
  const engine::Image loaded = c.document().ToImage();
  for (int j = 0; j < 64; ++j)
    for (int i = 0; i < 64; ++i) ASSERT_EQ(loaded.GetPixel8(i, j), img.GetPixel8(i, j));
  EXPECT_EQ(SkinColor(c, 0, 0), img.GetPixel(0, 0));  // the bottom-left pixel: file pixel (0, 63)

  const engine::Image out = c.SkinImage();
  std::map<int, bool> covered;
  for (BodyPart* bp : c.bodyParts)
    for (int i = 0; i < bp->width; ++i)
      for (int j = 0; j < bp->height; ++j) covered[(bp->skinX + i) + 64 * (bp->skinY + j)] = true;
  for (int j = 0; j < 64; ++j)
    for (int i = 0; i < 64; ++i) {
      // The source has colour outside the faces' rectangles too, but SkinImage writes only what a
      // face covers. The other 4096 - 3264 = 832 pixels must come out as transparent black.
      const engine::Rgba8 want = covered.count(i + 64 * j) ? img.GetPixel8(i, j) : engine::Rgba8{};
      // A transparent pixel with colour is kept; a transparent black one stays empty.
      ASSERT_EQ(out.GetPixel8(i, j), want) << i << "," << j;
    }

  // Painted empty and painted "red with no alpha".
  BodyPart* front = FaceNamed(c, "Body.front");
  front->SetPixelColor(0, 0, {0, 0, 0, 0});
  front->SetPixelColor(1, 0, {1, 0, 0, 0});
  front->SetPixelColor(2, 0, {0, 0, 0, 0.00001f});  // below the tolerance: empty
  const engine::Image written = c.SkinImage();
  EXPECT_EQ(written.GetPixel8(front->skinX, front->skinY), engine::Rgba8{});
  EXPECT_EQ(written.GetPixel8(front->skinX + 1, front->skinY), (engine::Rgba8{255, 0, 0, 0}));
  EXPECT_EQ(written.GetPixel8(front->skinX + 2, front->skinY), engine::Rgba8{});
  EXPECT_EQ(SkinColor(c, front->skinX + 1, front->skinY), (Color{1, 0, 0, 0}));
  // Wrong sizes change nothing.
  const engine::Image before = c.document().ToImage();
  c.Paint64x64TextureOnSkin(engine::Image(32, 32));
  // The legacy loader must refuse even the square size that the other loader accepts.
  c.Paint64x32TextureOnSkin(engine::Image(64, 64));
  const engine::Image after = c.document().ToImage();
  for (int k = 0; k < 64 * 64; ++k)
    ASSERT_EQ(after.GetPixel8(k % 64, k / 64), before.GetPixel8(k % 64, k / 64));
}

TEST(SkinModel, LegacySkinIsUpgraded) {
  AppHarness h;
  h.Frames(1);
  app::Character& c = h.character();
  const engine::Image legacy = DistinctSkin(32);
  c.Paint64x32TextureOnSkin(legacy);
  const engine::Image skin = c.document().ToImage();
  // Counts rows from the top whatever the height: file row 0 is y = 31 in the legacy image and y =
  // 63 in the upgraded one, so equal file rows can be compared directly.
  auto file = [](const engine::Image& img, int x, int fileRow) {
    return img.GetPixel8(x, img.height() - 1 - fileRow);
  };
  // File rows 0..31 unchanged.
  for (int r = 0; r < 32; ++r)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(file(skin, x, r), file(legacy, x, r));
  // The mirrored copies, in file coordinates: source columns and rows -> target column rule.
  struct Copy {
    // Both ranges include their ends. A source column x lands in column mirror - x, 32 rows
    // further down.
    int x0, x1, r0, r1, mirror;
  };
  // Mirroring also swaps the two sides of a limb: with 27, columns 0 to 3 land in 27 to 24 and
  // columns 8 to 11 in 19 to 16. The bottom face (columns 8 to 11, rows 16 to 19) must not move
  // with that side, so it has its own constant, 35, and lands in 27 to 24. The arms follow the
  // same pattern with 83, 99 and 91.
  const Copy copies[] = {{0, 3, 20, 31, 27},   {4, 7, 16, 31, 27},   {8, 11, 20, 31, 27},
                         {12, 15, 20, 31, 43}, {8, 11, 16, 19, 35},  {40, 43, 20, 31, 83},
                         {44, 47, 16, 31, 83}, {48, 51, 20, 31, 83}, {52, 55, 20, 31, 99},
                         {48, 51, 16, 19, 91}};
  // Remembers the target pixels as (column, file row), so that the rest of the lower half can be
  // checked for being empty.
  std::map<std::pair<int, int>, bool> written;
  for (const Copy& k : copies)
    for (int r = k.r0; r <= k.r1; ++r)
      for (int x = k.x0; x <= k.x1; ++x) {
        EXPECT_EQ(file(skin, k.mirror - x, r + 32), file(legacy, x, r));
        written[{k.mirror - x, r + 32}] = true;
      }
  // Everything else of the lower half is transparent black, the overlay boxes included.
  for (int r = 32; r < 64; ++r)
    for (int x = 0; x < 64; ++x)
      if (!written.count({x, r})) {
        ASSERT_EQ(file(skin, x, r), engine::Rgba8{}) << x << "," << r;
      }
  // The right leg front's leftmost column becomes the left leg front's rightmost one.
  for (int r = 20; r < 32; ++r) EXPECT_EQ(file(skin, 23, r + 32), file(legacy, 4, r));
}

// Hiding the clothing is a matter of display only: its faces keep their grids, and SkinImage must
// still write their cells.
TEST(SkinModel, HiddenClothingStillWritesItsOverlay) {
  // Something that hides the clothing layer as soon as it starts must come after the faces.
  struct HideOnStart : app::SceneElement {
    std::vector<engine::GameObject*> nodes;
    void OnStart() override {
      for (auto* n : nodes) n->SetActive(false);
    }
  };
  AppHarness h;
  app::Character& c = h.character();
  auto& hider = h.world.CreateObject("Hider").AddComponent<HideOnStart>();
  // The list is filled before the first frame, because OnStart reads it during that frame.
  hider.nodes = {c.headCloth,     c.bodyCloth,    c.leftArmCloth,
                 c.rightArmCloth, c.leftLegCloth, c.rightLegCloth};
  h.Frames(2);
  EXPECT_FALSE(c.headCloth->activeInHierarchy());
  for (BodyPart* bp : c.bodyParts) EXPECT_TRUE(bp->HasPixelsData()) << bp->gameObject().name();
  const engine::Image steve = *c.steveTexture;
  const engine::Image written = c.SkinImage();
  BodyPart* hat = FaceNamed(c, "HeadCloth.front");
  int overlayPixels = 0;
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j)
      overlayPixels += steve.GetPixel8(hat->skinX + i, hat->skinY + j).a > 0;
  // Without any visible pixel here, the comparison below could pass on an overlay that was simply
  // left empty.
  ASSERT_GT(overlayPixels, 0) << "the default skin has a fringe on the hat's front";
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j)
      EXPECT_EQ(written.GetPixel8(hat->skinX + i, hat->skinY + j),
                steve.GetPixel8(hat->skinX + i, hat->skinY + j));
}
