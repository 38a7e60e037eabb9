#pragma once
// The skin being edited: the working skin image (a pixel store that is never drawn), the flat
// colour map read from it, and the faces of the 3D model. Loads paint an image onto the skin
// (the legacy 64x32 layout is upgraded), re-read the colour map, and the faces refresh from
// it; before any write-out the skin is rebuilt from the cells (UpdateSkinFromPixels).
//
// Skin space: (i, j), i the column from the left, j the row from the BOTTOM; entry i + 64 * j
// of colorMaps is skin pixel (i, j), which is file pixel (i, 63 - j).
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/SceneElement.h"
#include "engine/Color.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace app {

class BodyPart;
using engine::Color;

class Character : public SceneElement {
 public:
  static constexpr int kSkinSize = 64;
  using SkinGrid = std::array<Color, kSkinSize * kSkinSize>;  // [i + 64 * j]

  std::shared_ptr<engine::Image> skin;
  engine::GameObject *head = nullptr, *body = nullptr, *leftArm = nullptr, *rightArm = nullptr,
                     *leftLeg = nullptr, *rightLeg = nullptr;
  engine::GameObject *headCloth = nullptr, *bodyCloth = nullptr, *leftArmCloth = nullptr,
                     *rightArmCloth = nullptr, *leftLegCloth = nullptr, *rightLegCloth = nullptr;
  std::vector<Color> colorMaps;
  std::vector<BodyPart*> bodyParts;
  std::shared_ptr<engine::Image> steveTexture;
  std::shared_ptr<engine::Image> blankTexture;
  std::string mcpeCustomSkinPath = "games/com.mojang/minecraftpe/custom.png";
  std::string mcpeCustomSkinFolderPath = "games/com.mojang/minecraftpe";
  bool tryAutoLoad = false;

  // Colour map entry of skin pixel (i, j); transparent black outside the skin.
  Color GetColor(int i, int j) const {
    const std::size_t k = static_cast<std::size_t>(i + j * kSkinSize);
    return i >= 0 && j >= 0 && i < kSkinSize && k < colorMaps.size() ? colorMaps[k] : Color{};
  }
  // Paints the default skin onto the working skin and re-reads the colour map; the caller
  // refreshes the faces.
  void LoadSteveSkin();
  // Paints the 64x32 blank template (through the legacy upgrade); no face refresh.
  void LoadBlankSkin();

  // Copies a 64x64 image pixel for pixel, transparent ones included; other sizes do nothing.
  void Paint64x64TextureOnSkin(const engine::Image& s);
  // Upgrades a 64x32 image: the upper half as it is, mirrored copies of the right leg and arm
  // into the left ones, everything else transparent; other sizes do nothing.
  void Paint64x32TextureOnSkin(const engine::Image& s);
  // Rebuilds the skin image from the cells of every face with a grid, then the colour map.
  void UpdateSkinFromPixels();
  std::unique_ptr<SkinGrid> CurrentPixelColors() const;
  static void Colorize(SkinGrid& skin, const BodyPart& bp, int i, int j);

  // Re-reads colorMaps from skin.
  void ReadColorMaps();

  // --- Every image from outside ends here (CharacterLoad.cpp) ---
  // A 64x64 or 64x32 image becomes the skin and every face with a grid shows it; any other
  // size gets the error dialog and changes nothing.
  void HandleTexture(const engine::Image& texture);

  // --- Local files: the autosave, the pictures folder, the share, the game's folder
  // (CharacterFiles.cpp) ---
  void AutoLoad();
  void AutoSave();
  void LoadSkinGallery();
  void SaveGallery();
  void SaveGalleryCallBack(bool success, const std::string& arg);
  void Share();
  void SaveMCPECallBack(const std::string& path);
  void LoadMCPECallBack(const std::string& path);
  std::optional<std::string> SearchMCPEFolder(const std::string& dataPath) const;
  std::optional<std::string> SearchMCPESkin(const std::string& dataPath) const;
  void LoadTextureFromDisk(const std::string& texturePath);
  void SaveSkinToPath(const std::string& path);
  bool FoundMCPESkin(const std::string& path) const;
  bool FoundMCPEFolder(const std::string& path) const;

  // --- Online skins (CharacterOnline.cpp) ---
  void LoadSkinOnine(const std::string& name);
  void LoadRandomSkinOnine();
  void Load(const std::string& url, bool random);

 protected:
  void OnCreate() override;

 private:
  void InitDefaultSkin();
  void InitBodyParts();
};

}  // namespace app
