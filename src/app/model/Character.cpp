#include "app/model/Character.h"

#include "app/core/Scene.h"
#include "app/model/BodyPart.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/image/Image.h"
#include "engine/image/Resources.h"

namespace app {

namespace {

// Below this squared length a cell counts as empty (transparent black): the single-precision
// value just under 1e-10.
constexpr float kEmptyColor = 9.99999944e-11f;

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
  InitDefaultSkin();
  InitBodyParts();
  tryAutoLoad = false;
}

void Character::InitDefaultSkin() {
  engine::Resources& res = *scene().services().resources;
  skin = res.LoadImage("Skins/empty");
  if (!IsDefaultSkinOfSize(skin, "Skins/empty", kSkinSize, kSkinSize, "using a blank skin"))
    skin = std::make_shared<engine::Image>(kSkinSize, kSkinSize);
  // LoadSteveSkin takes "Skins/steve" itself; taking it here too would report a broken file
  // twice.
  LoadSteveSkin();
}

void Character::InitBodyParts() {
  bodyParts = gameObject().GetComponentsInChildren<BodyPart>(true);
}

void Character::ReadColorMaps() {
  // Image rows are bottom-up like the colour map, so the two share one index.
  const std::size_t n =
      static_cast<std::size_t>(skin->width()) * static_cast<std::size_t>(skin->height());
  colorMaps.resize(n);
  const std::uint8_t* d = skin->data();
  for (std::size_t k = 0; k < n; ++k)
    colorMaps[k] = engine::FromRgba8({d[4 * k], d[4 * k + 1], d[4 * k + 2], d[4 * k + 3]});
}

void Character::LoadSteveSkin() {
  steveTexture = scene().services().resources->LoadImage("Skins/steve");
  if (IsDefaultSkinOfSize(steveTexture, "Skins/steve", kSkinSize, kSkinSize,
                          "the skin stays as it was"))
    Paint64x64TextureOnSkin(*steveTexture);
  ReadColorMaps();
}

void Character::Paint64x64TextureOnSkin(const engine::Image& s) {
  if (s.width() != kSkinSize || s.height() != kSkinSize) return;
  skin->Assign(kSkinSize, kSkinSize,
               std::vector<std::uint8_t>(s.data(), s.data() + s.sizeInBytes()));
}

void Character::Paint64x32TextureOnSkin(const engine::Image& s) {
  if (s.width() != kSkinSize || s.height() != kSkinSize / 2) return;
  for (int j = 0; j < kSkinSize; ++j)
    for (int i = 0; i < kSkinSize; ++i) skin->SetPixel8(i, j, {});
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < kSkinSize; ++x) skin->SetPixel8(x, y + 32, s.GetPixel8(x, y));
  for (const LegacyCopy& c : kLegacyCopies)
    for (int y = c.y0; y <= c.y1; ++y)
      for (int x = c.x0; x <= c.x1; ++x) skin->SetPixel8(c.mirror - x, y, s.GetPixel8(x, y));
}

std::unique_ptr<Character::SkinGrid> Character::CurrentPixelColors() const {
  auto grid = std::make_unique<SkinGrid>();  // value-initialised: all transparent black
  for (const BodyPart* bp : bodyParts)
    for (int i = 0; i < bp->width; ++i)
      for (int j = 0; j < bp->height; ++j) Colorize(*grid, *bp, i, j);
  return grid;
}

void Character::Colorize(SkinGrid& grid, const BodyPart& bp, int i, int j) {
  const int jj = bp.reversedPixel ? bp.height - 1 - j : j;
  const Color c = bp.GetPixelColor(i, jj);
  if (c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a < kEmptyColor) return;
  const int x = bp.skinX + i, y = bp.skinY + j;
  if (x < 0 || y < 0 || x >= kSkinSize || y >= kSkinSize) return;  // a face outside the skin
  grid[static_cast<std::size_t>(x + kSkinSize * y)] = c;
}

void Character::UpdateSkinFromPixels() {
  const auto grid = CurrentPixelColors();
  // One write of the whole image: the grid and the image share the bottom-up index.
  // The colour map is what re-reading the new image gives, so it is filled in the same pass.
  std::vector<std::uint8_t> bytes(grid->size() * 4);
  colorMaps.resize(grid->size());
  for (std::size_t k = 0; k < grid->size(); ++k) {
    const engine::Rgba8 p = engine::ToRgba8((*grid)[k]);
    bytes[4 * k] = p.r;
    bytes[4 * k + 1] = p.g;
    bytes[4 * k + 2] = p.b;
    bytes[4 * k + 3] = p.a;
    colorMaps[k] = engine::FromRgba8(p);
  }
  skin->Assign(kSkinSize, kSkinSize, std::move(bytes));
}

}  // namespace app
