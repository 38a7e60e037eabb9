// The arm shapes: a skin's shape found from its pixels, the names the files and the UI map
// use, and the slim layout of the arm faces in the skin.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/diagnostics/UiMapWriter.h"
#include "app/document/ArmShape.h"
#include "app/model/BodyPart.h"
#include "app/model/Character.h"
#include "app/model/Pixel.h"
#include "app/model/SkinLayout.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/image/Image.h"
#include "support/AppHarness.h"

using app::ArmShape;
using app::SkinDocument;

namespace {

// Every pixel opaque: the classic arms have all their columns.
void FillOpaque(SkinDocument& doc) {
  SkinDocument::Pixels pixels;
  pixels.fill({0.5f, 0.5f, 0.5f, 1.0f});
  doc.Replace(pixels);
}

}  // namespace

TEST(ArmShape, ASkinIsSlimWhenAnyColumnOnlyTheClassicArmsUseIsNotOpaque) {
  SkinDocument doc;
  EXPECT_EQ(app::DetectArmShape(doc), ArmShape::Slim);  // all transparent
  FillOpaque(doc);
  EXPECT_EQ(app::DetectArmShape(doc), ArmShape::Classic);
  // One pixel of each area, its corners included (file space), makes it slim.
  const std::pair<int, int> cases[] = {{50, 16}, {51, 19}, {54, 20}, {55, 31},
                                       {42, 48}, {43, 51}, {46, 52}, {47, 63}};
  for (const auto& [x, y] : cases) {
    FillOpaque(doc);
    doc.Set(x, y, {0.5f, 0.5f, 0.5f, 0.99f});
    EXPECT_EQ(app::DetectArmShape(doc), ArmShape::Slim) << x << "," << y;
  }
  // Beside the areas, and the sleeves, say nothing.
  for (const auto& [x, y] : {std::pair{49, 16}, {52, 19}, {53, 25}, {50, 20}, {54, 36}, {46, 40}}) {
    FillOpaque(doc);
    doc.Set(x, y, {});
    EXPECT_EQ(app::DetectArmShape(doc), ArmShape::Classic) << x << "," << y;
  }
  EXPECT_STREQ(app::ArmShapeName(ArmShape::Slim), "slim");
  EXPECT_STREQ(app::ArmShapeName(ArmShape::Classic), "classic");
  EXPECT_EQ(app::ArmShapeFromName("slim"), ArmShape::Slim);
  EXPECT_EQ(app::ArmShapeFromName("classic"), ArmShape::Classic);
  EXPECT_EQ(app::ArmShapeFromName("Slim"), std::nullopt);
}

// The slim arms' faces sit where a 3-wide box from the same corner puts them, no two faces of
// the model share a skin pixel, and the arms' inner sides stay against the body.
TEST(ArmShape, SlimArmFacesAreLaidOutForAThreeWideBox) {
  std::map<std::string, app::FaceLayout> faces;
  std::map<std::pair<int, int>, std::string> owner;
  for (const app::BoxLayout& box : app::Boxes(ArmShape::Slim))
    for (const app::FaceLayout& f : app::FacesOf(box)) {
      faces[f.name] = f;
      for (int i = 0; i < f.width; ++i)
        for (int j = 0; j < f.height; ++j) {
          const auto [it, fresh] = owner.emplace(std::pair{f.skinX + i, f.skinY + j}, f.name);
          EXPECT_TRUE(fresh) << f.name << " overlaps " << it->second;
        }
    }
  struct Want {
    const char* name;
    int skinX, skinY, width;
  };
  for (const Want& w : {Want{"RightArm.front", 44, 32, 3}, Want{"RightArm.back", 51, 32, 3},
                        Want{"LeftArm.front", 36, 0, 3}, Want{"LeftArm.back", 43, 0, 3},
                        Want{"RightArm.top", 44, 44, 3}, Want{"RightArmCloth.front", 44, 16, 3},
                        Want{"RightArm.left", 47, 32, 4}, Want{"Body.front", 20, 32, 8}}) {
    const app::FaceLayout& f = faces.at(w.name);
    EXPECT_EQ(f.skinX, w.skinX) << w.name;
    EXPECT_EQ(f.skinY, w.skinY) << w.name;
    EXPECT_EQ(f.width, w.width) << w.name;
  }
  // The classic layout is as it was.
  for (const app::BoxLayout& box : app::Boxes(ArmShape::Classic))
    if (std::string(box.name) == "RightArm") {
      EXPECT_EQ(box.width, 4);
    }
  // The right arm's left side (its inner side) faces the body at the same place in both
  // shapes; a slim arm is half a pixel lower.
  auto find = [](ArmShape shape, const std::string& name) {
    for (const app::BoxLayout& box : app::Boxes(shape))
      for (const app::FaceLayout& f : app::FacesOf(box))
        if (f.name == name) return f;
    return app::FaceLayout{};
  };
  const app::FaceLayout slim = find(ArmShape::Slim, "RightArm.left");
  const app::FaceLayout classic = find(ArmShape::Classic, "RightArm.left");
  EXPECT_FLOAT_EQ(slim.origin.x, classic.origin.x);
  EXPECT_NEAR(slim.origin.y, classic.origin.y - 0.5f * app::kCellSize, 1e-5f);
}

// A skin found slim draws the arms slim: their faces take the slim rectangles and widths, the
// cells of the dropped column leave the model and the map, and a classic skin brings them back.
TEST(ArmShape, ALoadedSkinSetsTheModelsArmShape) {
  testing_app::AppHarness h;
  h.Frames(1);
  app::Character& c = h.character();
  ASSERT_EQ(c.armShape(), ArmShape::Classic);
  auto face = [&](const std::string& name) -> app::BodyPart& {
    for (app::BodyPart* bp : c.bodyParts)
      if (bp->gameObject().name() == name) return *bp;
    throw std::runtime_error(name);
  };
  app::BodyPart& front = face("RightArm.front");
  app::Pixel* dropped = front.GetPixel(3, 0);  // built classic: 4 columns; file row 31

  engine::Image slim = *c.steveTexture;  // classic, every arm column opaque
  slim.SetPixel8(54, 63 - 25, {});       // a pixel only the classic right arm uses
  c.HandleTexture(slim);
  EXPECT_EQ(c.armShape(), ArmShape::Slim);
  EXPECT_EQ(app::UiMapWriter::Build(h.world)["model"], "slim");
  EXPECT_EQ(front.width, 3);
  EXPECT_EQ(front.skinX, 44);
  EXPECT_EQ(front.pixels.size(), 36u);
  EXPECT_FALSE(dropped->gameObject().activeSelf());
  EXPECT_EQ(face("RightArm.back").skinX, 51);
  EXPECT_EQ(face("LeftArmCloth.front").width, 3);
  // The map follows: the front's third column, then the inner side right after it.
  EXPECT_EQ(c.CellAt(46, 20), front.GetPixel(2, 11));
  EXPECT_EQ(c.CellAt(47, 20), face("RightArm.left").GetPixel(0, 11));
  for (app::BodyPart* bp : c.bodyParts)
    for (const app::Pixel* p : bp->pixels) {
      const app::SkinPoint at = p->SkinPixel();
      ASSERT_EQ(c.CellAt(at.x, at.y), p) << bp->gameObject().name();
      ASSERT_EQ(engine::ToRgba8(p->myMesh->colors()[0]), slim.GetPixel8(at.x, 63 - at.y));
    }

  c.HandleTexture(*c.steveTexture);
  EXPECT_EQ(c.armShape(), ArmShape::Classic);
  EXPECT_EQ(app::UiMapWriter::Build(h.world)["model"], "classic");
  EXPECT_EQ(front.width, 4);
  EXPECT_TRUE(dropped->gameObject().activeSelf());
  EXPECT_EQ(c.CellAt(47, 31), dropped);
  c.HandleTexture(engine::Image(64, 32));  // the legacy layout: classic
  EXPECT_EQ(c.armShape(), ArmShape::Classic);
}
