// The skin document on its own (its file-space pixels, the change notice and the revision, the
// flip to and from engine::Image), and the character's map between its pixels and the cells of
// the 3D model.
#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/diagnostics/UiMapWriter.h"
#include "app/document/SkinDocument.h"
#include "app/model/BodyPart.h"
#include "app/model/Character.h"
#include "app/model/Pixel.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/image/Image.h"
#include "support/AppHarness.h"

using app::SkinDocument;
using app::SkinPoint;
using app::SkinRect;
using engine::Color;

namespace {

constexpr Color kRed{1, 0, 0, 1};

struct Recorder {
  explicit Recorder(SkinDocument& doc) {
    doc.AddListener([this](const SkinRect& r) { rects.push_back(r); });
  }
  std::vector<SkinRect> rects;
};

}  // namespace

TEST(SkinDocument, AChangeIsNoticedOnceWithItsRectangleAndNothingElseIs) {
  SkinDocument doc;
  Recorder seen(doc);
  EXPECT_EQ(doc.revision(), 0u);
  EXPECT_TRUE(doc.Set(5, 7, kRed));
  EXPECT_EQ(doc.Get(5, 7), kRed);
  EXPECT_EQ(seen.rects, (std::vector<SkinRect>{{5, 7, 1, 1}}));
  const std::uint64_t after = doc.revision();
  EXPECT_GT(after, 0u);

  // The same bits again, or outside the skin: no change, no notice, the same revision.
  EXPECT_FALSE(doc.Set(5, 7, kRed));
  EXPECT_FALSE(doc.Set(64, 0, kRed));
  EXPECT_FALSE(doc.Set(0, -1, kRed));
  EXPECT_EQ(doc.Get(-1, 3), Color{});
  EXPECT_EQ(seen.rects.size(), 1u);
  EXPECT_EQ(doc.revision(), after);
  // Another float is another colour, even -0.0 for 0.0: what was set is what is read.
  EXPECT_TRUE(doc.Set(0, 0, {-0.0f, 0, 0, 0}));
  EXPECT_EQ(doc.revision(), after + 1);

  // A whole image: one notice around every pixel that changed; none when none did.
  SkinDocument::Pixels pixels = doc.pixels();
  pixels[SkinDocument::IndexOf(3, 60)] = kRed;
  pixels[SkinDocument::IndexOf(40, 2)] = kRed;
  seen.rects.clear();
  doc.Replace(pixels);
  EXPECT_EQ(seen.rects, (std::vector<SkinRect>{{3, 2, 38, 59}}));
  doc.Replace(pixels);
  EXPECT_EQ(seen.rects.size(), 1u);
}

TEST(SkinDocument, ImagesAreFlippedToFileRowsAndBack) {
  engine::Image image(64, 64);                // rows from the bottom
  image.SetPixel8(2, 63, {10, 20, 30, 255});  // the file's first row
  image.SetPixel8(2, 0, {1, 2, 3, 4});        // its last
  SkinDocument doc;
  ASSERT_TRUE(doc.ReplaceFrom(image));
  EXPECT_EQ(engine::ToRgba8(doc.Get(2, 0)), (engine::Rgba8{10, 20, 30, 255}));
  EXPECT_EQ(engine::ToRgba8(doc.Get(2, 63)), (engine::Rgba8{1, 2, 3, 4}));
  const engine::Image back = doc.ToImage();
  EXPECT_EQ(std::vector<std::uint8_t>(back.data(), back.data() + back.sizeInBytes()),
            std::vector<std::uint8_t>(image.data(), image.data() + image.sizeInBytes()));
  // Only what `keep` says is written out.
  std::vector<bool> keep(SkinDocument::kPixels, false);
  keep[SkinDocument::IndexOf(2, 0)] = true;
  const engine::Image kept = doc.ToImage(&keep);
  EXPECT_EQ(kept.GetPixel8(2, 63), (engine::Rgba8{10, 20, 30, 255}));
  EXPECT_EQ(kept.GetPixel8(2, 0), engine::Rgba8{});
  // Another size changes nothing.
  const std::uint64_t revision = doc.revision();
  EXPECT_FALSE(doc.ReplaceFrom(engine::Image(64, 32)));
  EXPECT_EQ(doc.revision(), revision);
}

TEST(SkinDocument, AListenerRemovedHearsNoMore) {
  SkinDocument doc;
  int heard = 0;
  const int handle = doc.AddListener([&](const SkinRect&) { ++heard; });
  doc.Set(1, 1, kRed);
  doc.RemoveListener(handle);
  doc.Set(1, 2, kRed);
  EXPECT_EQ(heard, 1);
}

// Every cell of every face (the reversed bottoms, the hidden clothing layer) shows one document
// pixel, and that pixel's cell is that cell: the map is one to one both ways, and a pixel no
// face shows has no cell.
TEST(SkinCellMap, EveryCellAndItsPixelFindEachOther) {
  testing_app::AppHarness h;
  h.Frames(1);
  app::Character& c = h.character();
  std::size_t cells = 0, reversed = 0;
  for (app::BodyPart* bp : c.bodyParts) {
    ASSERT_TRUE(bp->HasPixelsData()) << bp->gameObject().name();
    reversed += bp->reversedPixel;
    for (int i = 0; i < bp->width; ++i)
      for (int j = 0; j < bp->height; ++j) {
        const app::Pixel* cell = bp->GetPixel(i, j);
        const SkinPoint at = cell->SkinPixel();
        ASSERT_TRUE(at.valid()) << bp->gameObject().name() << " " << i << "," << j;
        EXPECT_EQ(c.CellAt(at.x, at.y), cell) << bp->gameObject().name() << " " << i << "," << j;
        // The face's rectangle in skin space (rows from the bottom), row j counted from the
        // other end on a reversed face.
        const int skinRow = bp->skinY + (bp->reversedPixel ? bp->height - 1 - j : j);
        EXPECT_EQ(at, (SkinPoint{bp->skinX + i, 63 - skinRow}));
        ++cells;
      }
  }
  EXPECT_EQ(reversed, 12u);
  std::size_t mapped = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      if (const app::Pixel* cell = c.CellAt(x, y)) {
        ++mapped;
        EXPECT_EQ(cell->SkinPixel(), (SkinPoint{x, y}));
      }
  EXPECT_EQ(mapped, cells);
  EXPECT_EQ(c.CellAt(0, 0), nullptr);  // the corner beside the head's top: no face
  EXPECT_EQ(c.CellAt(64, 0), nullptr);
}

// Painting a cell writes the document; a change of the document shows on its cell, hidden or
// not; a load shows on every cell at once.
TEST(SkinCellMap, TheCellsAreAViewOfTheDocument) {
  testing_app::AppHarness h;
  h.Frames(1);
  app::Character& c = h.character();
  app::BodyPart* hat = nullptr;
  for (app::BodyPart* bp : c.bodyParts)
    if (bp->gameObject().name() == "HeadCloth.bottom") hat = bp;
  ASSERT_TRUE(hat);
  c.headCloth->SetActive(false);
  app::Pixel& cell = *hat->GetPixel(1, 2);
  const SkinPoint at = cell.SkinPixel();

  const std::uint64_t revision = c.document().revision();
  EXPECT_EQ(app::UiMapWriter::Build(h.world)["skinRevision"].get<std::uint64_t>(), revision);
  cell.ChangeColor(kRed);
  EXPECT_EQ(c.document().Get(at), kRed);
  EXPECT_GT(c.document().revision(), revision);
  EXPECT_EQ(app::UiMapWriter::Build(h.world)["skinRevision"].get<std::uint64_t>(),
            c.document().revision());
  EXPECT_EQ(cell.myMesh->colors()[0], kRed);

  const Color green{0, 1, 0, 0.5f};
  c.document().Set(at, green);
  EXPECT_EQ(cell.GetColor(), green);
  EXPECT_EQ(cell.myMesh->colors()[2], green);
  EXPECT_FALSE(cell.myRenderer->enabled());  // drawn only when opaque

  engine::Image image(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      image.SetPixel8(x, y,
                      {static_cast<std::uint8_t>(4 * x), static_cast<std::uint8_t>(4 * y), 9, 255});
  c.HandleTexture(image);
  for (app::BodyPart* bp : c.bodyParts)
    for (const app::Pixel* p : bp->pixels) {
      const SkinPoint q = p->SkinPixel();
      ASSERT_EQ(engine::ToRgba8(p->myMesh->colors()[0]), image.GetPixel8(q.x, 63 - q.y))
          << bp->gameObject().name();
    }
}
