// Where the faces of the model sit: every face shows its rectangle upright and unmirrored from
// outside (the bottom one as seen from above through the body), the body parts stand where a
// person expects, and the clothing boxes sit just outside the base ones.
#include <gtest/gtest.h>

#include <map>

#include "app/model/BodyPart.h"
#include "app/model/Pixel.h"
#include "app/model/SkinLayout.h"
#include "support/AppHarness.h"

using app::BodyPart;
using testing_app::AppHarness;

namespace {

// World centre of the cell that shows skin pixel (skinX + i, skinY + j) of a face.
glm::vec3 CellShowing(const BodyPart& bp, int i, int j) {
  const int row = bp.reversedPixel ? bp.height - 1 - j : j;
  return bp.GetPixel(i, row)->transform().position();
}

struct Box {
  glm::vec3 lo{1e9f}, hi{-1e9f};
  glm::vec3 centre() const { return (lo + hi) * 0.5f; }
};

std::map<std::string, Box> CellBoxes(app::Character& c) {
  std::map<std::string, Box> boxes;
  for (BodyPart* bp : c.bodyParts) {
    Box& b = boxes[bp->transform().parent()->gameObject().name()];
    for (auto* p : bp->pixels) {
      b.lo = glm::min(b.lo, p->transform().position());
      b.hi = glm::max(b.hi, p->transform().position());
    }
  }
  return boxes;
}

}  // namespace

TEST(ModelPlacement, FacesShowTheirRectanglesUprightFromOutside) {
  AppHarness h;
  h.Frames(1);
  app::Character& c = h.character();
  const auto boxes = CellBoxes(c);
  for (BodyPart* bp : c.bodyParts) {
    const std::string name = bp->gameObject().name();
    const Box& box = boxes.at(bp->transform().parent()->gameObject().name());
    const glm::vec3 o = CellShowing(*bp, 0, 0);
    // Skin columns run left to right and skin rows bottom to top in the picture.
    const glm::vec3 right = glm::normalize(CellShowing(*bp, bp->width - 1, 0) - o);
    const glm::vec3 up = glm::normalize(CellShowing(*bp, 0, bp->height - 1) - o);
    // The face lies in a plane across one axis; outward points away from the box's centre.
    const glm::vec3 far = CellShowing(*bp, bp->width - 1, bp->height - 1);
    glm::vec3 outward(0.0f);
    for (int a = 0; a < 3; ++a)
      if (std::abs(far[a] - o[a]) < 1e-4f) outward[a] = o[a] > box.centre()[a] ? 1.0f : -1.0f;
    ASSERT_NEAR(glm::length(outward), 1.0f, 1e-6f) << name;
    // Seen by a viewer, right x up is the viewing direction.
    const glm::vec3 view = glm::cross(right, up);
    const bool bottom = name.ends_with(".bottom");
    if (bottom) {
      // Seen from above, through the body: the viewer looks down.
      EXPECT_GT(glm::dot(view, glm::vec3(0, -1, 0)), 0.99f) << name;
    } else {
      EXPECT_LT(glm::dot(view, outward), -0.99f) << name << ": mirrored or facing inward";
    }
    // Cells are 0.2 units apart (a little more on the clothing layer).
    const float pitch =
        glm::length(bp->GetPixel(std::min(1, bp->width - 1), 0)->transform().position() -
                    bp->GetPixel(0, 0)->transform().position());
    if (bp->width > 1) {
      EXPECT_GE(pitch, 0.2f - 1e-4f) << name;
      EXPECT_LE(pitch, 0.26f) << name;
    }
  }
}

TEST(ModelPlacement, SidesAndTopsKeepTheGamesOrientation) {
  AppHarness h;
  h.Frames(1);
  app::Character& c = h.character();
  auto face = [&](const std::string& n) {
    for (BodyPart* bp : c.bodyParts)
      if (bp->gameObject().name() == n) return bp;
    return static_cast<BodyPart*>(nullptr);
  };
  // The character faces -z; its own right is at -x.
  const BodyPart* front = face("Head.front");
  EXPECT_LT(CellShowing(*front, 0, 0).x, CellShowing(*front, 7, 0).x);
  EXPECT_LT(CellShowing(*front, 0, 0).y, CellShowing(*front, 0, 7).y);
  // The top's and the bottom's bottom row lies along the front edge.
  for (const char* n : {"Head.top", "Head.bottom", "Body.top", "LeftLeg.bottom"}) {
    const BodyPart* f = face(n);
    EXPECT_LT(CellShowing(*f, 0, 0).z, CellShowing(*f, 0, f->height - 1).z) << n;
    EXPECT_LT(CellShowing(*f, 0, 0).x, CellShowing(*f, f->width - 1, 0).x) << n;
  }
  // The right side's rightmost column meets the front's leftmost one.
  const BodyPart* rightSide = face("Head.right");
  EXPECT_NEAR(CellShowing(*rightSide, 7, 0).z, CellShowing(*front, 0, 0).z, 0.21f);
  EXPECT_LT(CellShowing(*rightSide, 0, 0).x, 0.0f);
}

TEST(ModelPlacement, BodyPartsStandWhereAPersonExpects) {
  AppHarness h;
  h.Frames(1);
  const auto b = CellBoxes(h.character());
  // (Boxes of cell centres: neighbouring boxes share their touching plane.)
  const float eps = 1e-4f;
  EXPECT_GE(b.at("Head").lo.y, b.at("Body").hi.y - eps);      // head on the body
  EXPECT_LE(b.at("RightLeg").hi.y, b.at("Body").lo.y + eps);  // legs below it
  EXPECT_LE(b.at("RightArm").hi.x, b.at("Body").lo.x + eps);  // right arm at -x
  EXPECT_GE(b.at("LeftArm").lo.x, b.at("Body").hi.x - eps);   // left arm at +x
  EXPECT_GT(b.at("Head").centre().y, b.at("Body").centre().y);
  EXPECT_LT(b.at("RightLeg").centre().x, b.at("LeftLeg").centre().x);
  EXPECT_NEAR(b.at("Head").centre().x, 0.0f, 1e-4f);
  // Clothing boxes enclose their base boxes, a little larger.
  for (const char* part : {"Head", "Body", "RightArm", "LeftArm", "RightLeg", "LeftLeg"}) {
    const Box& base = b.at(part);
    const Box& cloth = b.at(std::string(part) + "Cloth");
    for (int a = 0; a < 3; ++a) {
      EXPECT_LT(cloth.lo[a], base.lo[a]) << part;
      EXPECT_GT(cloth.hi[a], base.hi[a]) << part;
      EXPECT_LT(base.lo[a] - cloth.lo[a], 0.15f) << part;
    }
  }
}
