#include "app/model/Character.h"

#include "app/core/Scene.h"
#include "app/model/BodyPart.h"
#include "app/model/Pixel.h"
#include "app/model/SkinLayout.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/image/Image.h"
#include "engine/image/Png.h"
#include "engine/image/Resources.h"

namespace app {

namespace {

// The legacy upgrade: each copy takes source file columns [x0, x1] and source skin rows
// [y0, y1] (skin rows of the 64x32 image, which keep their number in the 64x64 skin) to target
// column `mirror - x`.
struct LegacyCopy {
  int x0, x1, y0, y1, mirror;
};
constexpr LegacyCopy kLegacyCopies[] = {
    {0, 3, 0, 11, 27},     // right leg, right side -> left leg, left side
    {4, 7, 0, 15, 27},     // right leg, top and front -> left leg, top and front
    {8, 11, 0, 11, 27},    // right leg, left side -> left leg, right side
    {12, 15, 0, 11, 43},   // right leg, back -> left leg, back
    {8, 11, 12, 15, 35},   // right leg, bottom -> left leg, bottom
    {40, 43, 0, 11, 83},   // right arm, right side -> left arm, left side
    {44, 47, 0, 15, 83},   // right arm, top and front -> left arm, top and front
    {48, 51, 0, 11, 83},   // right arm, left side -> left arm, right side
    {52, 55, 0, 11, 99},   // right arm, back -> left arm, back
    {48, 51, 12, 15, 91},  // right arm, bottom -> left arm, bottom
};

// True when a default skin resource has the size its use needs. One that loaded with another
// size gets its one log line here; one that did not load had its line from Resources.
bool IsDefaultSkinOfSize(const std::shared_ptr<engine::Image>& image, const char* name, int width,
                         int height, const char* consequence) {
  if (!image) return false;
  if (image->width() == width && image->height() == height) return true;
  engine::log::Error("{} is {}x{}, not {}x{}; {}", name, image->width(), image->height(), width,
                     height, consequence);
  return false;
}

}  // namespace

void Character::OnCreate() {
  // The cells follow the document: the character owns both, so the listener lives as long.
  document_.AddListener([this](const SkinRect& area) { ShowArea(area); });
  // The faces first: the default skin may set the arm shape, which reshapes them.
  InitBodyParts();
  InitDefaultSkin();
  tryAutoLoad = false;
}

void Character::InitDefaultSkin() {
  engine::Resources& res = *scene().services().resources;
  // The document starts transparent black: the blank skin, unless the resource says otherwise.
  if (const std::shared_ptr<engine::Image> empty = res.LoadImage("Skins/empty");
      IsDefaultSkinOfSize(empty, "Skins/empty", kSkinSize, kSkinSize, "using a blank skin"))
    document_.ReplaceFrom(*empty);
  // LoadSteveSkin takes "Skins/steve" itself; taking it here too would report a broken file
  // twice.
  LoadSteveSkin();
}

void Character::InitBodyParts() {
  bodyParts = gameObject().GetComponentsInChildren<BodyPart>(true);
}

void Character::LoadSteveSkin() {
  steveTexture = scene().services().resources->LoadImage("Skins/steve");
  if (IsDefaultSkinOfSize(steveTexture, "Skins/steve", kSkinSize, kSkinSize,
                          "the skin stays as it was"))
    Paint64x64TextureOnSkin(*steveTexture);
}

void Character::Paint64x64TextureOnSkin(const engine::Image& s, std::optional<ArmShape> kept) {
  if (s.width() != kSkinSize || s.height() != kSkinSize) return;
  document_.ReplaceFrom(s);
  SetArmShape(kept ? *kept : DetectArmShape(document_));
}

void Character::Paint64x32TextureOnSkin(const engine::Image& s) {
  if (s.width() != kSkinSize || s.height() != kSkinSize / 2) return;
  // Built in engine::Image space (rows from the bottom), where the copies are written.
  engine::Image skin(kSkinSize, kSkinSize);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < kSkinSize; ++x) skin.SetPixel8(x, y + 32, s.GetPixel8(x, y));
  for (const LegacyCopy& c : kLegacyCopies)
    for (int y = c.y0; y <= c.y1; ++y)
      for (int x = c.x0; x <= c.x1; ++x) skin.SetPixel8(c.mirror - x, y, s.GetPixel8(x, y));
  document_.ReplaceFrom(skin);
  SetArmShape(ArmShape::Classic);  // the legacy layout has classic arms only
}

Pixel* Character::CellAt(int x, int y) const {
  return SkinDocument::Inside(x, y) ? cells_[SkinDocument::IndexOf(x, y)] : nullptr;
}

void Character::AddFaceCells(BodyPart& face) {
  for (Pixel* p : face.pixels) {
    const SkinPoint at = p->SkinPixel();
    if (!at.valid()) continue;  // a face outside the skin
    const std::size_t k = SkinDocument::IndexOf(at.x, at.y);
    cells_[k] = p;
    shown_[k] = true;
    anyFace_ = true;
  }
}

void Character::SetArmShape(ArmShape shape) {
  if (shape == armShape_) return;
  armShape_ = shape;
  for (const BoxLayout& box : Boxes(shape)) {
    const std::string part = box.partName;
    if (part != "RightArm" && part != "LeftArm") continue;
    for (const FaceLayout& f : FacesOf(box))
      for (BodyPart* bp : bodyParts)
        if (bp->gameObject().name() == f.name) bp->Reshape(f);
  }
  RebuildCellMap();
  RefreshFaces();
}

void Character::RebuildCellMap() {
  cells_.fill(nullptr);
  shown_.assign(shown_.size(), false);
  anyFace_ = false;
  for (BodyPart* bp : bodyParts)
    if (bp->HasPixelsData()) AddFaceCells(*bp);
}

void Character::ShowArea(const SkinRect& area) {
  // A large area (a load, an undo of a whole skin) goes face by face, in the order the cells
  // were made, which keeps their meshes' memory in order; a stroke's few pixels go by the map.
  if (area.width * area.height > SkinDocument::kPixels / 4) return RefreshFaces();
  const SkinDocument::Pixels& pixels = document_.pixels();
  for (int y = area.y; y < area.y + area.height; ++y)
    for (int x = area.x; x < area.x + area.width; ++x) {
      const std::size_t k = SkinDocument::IndexOf(x, y);
      if (Pixel* p = cells_[k]) p->Show(pixels[k]);
    }
}

void Character::RefreshFaces() {
  for (BodyPart* bp : bodyParts)
    if (bp->HasPixelsData()) bp->RefreshSkinData();
}

engine::Image Character::SkinImage() const {
  return document_.ToImage(anyFace_ ? &shown_ : nullptr);
}

engine::Status Character::EncodeSkin(std::vector<std::uint8_t>& png) const {
  const engine::PngText kept[] = {ModelText(armShape_)};
  return engine::EncodePng(SkinImage(), png, kept);
}

}  // namespace app
