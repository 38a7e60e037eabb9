#pragma once
// The skin being edited: the working skin image (a pixel store that is never drawn), the flat
// colour map read from it, and the faces of the 3D model. Loads paint an image onto the skin
// (the legacy 64x32 layout is upgraded), re-read the colour map, and the faces refresh from
// it; before any write-out the skin is rebuilt from the cells (UpdateSkinFromPixels).
//
// Skin space: (i, j), i the column from the left, j the row from the BOTTOM; entry i + 64 * j
// of colorMaps is skin pixel (i, j), which is file pixel (i, 63 - j).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/SceneElement.h"
#include "engine/Color.h"
#include "engine/Status.h"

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
  // size is told to the user, fails with ErrorKind::Invalid and the size ("128x96") as its
  // message, and changes nothing.
  engine::Status HandleTexture(const engine::Image& texture);
  // HandleTexture's answer to any other size, for an image known only by its size (one too
  // large to decode, or a preview left undecoded): the error "Loading Skin Error" with the
  // size, the log line "Incorrect Size", that same failure, and nothing changes.
  engine::Status RefuseTextureSize(std::uint64_t width, std::uint64_t height);

  // --- Local files: the autosave, the pictures folder, the share, the game's folder
  // (CharacterFiles.cpp) ---
  // The autosave file: the data folder + "/autosave.png"; empty without a data folder.
  std::string AutoSavePath() const;
  // Ok when the autosave became the skin; NotFound without one; else the failure (an unusable
  // file: the user is told when it cannot be read, not when it has another size).
  engine::Status AutoLoad();
  // Rebuilds the skin from the cells and writes the autosave file (atomically: a kill mid-way
  // leaves the last complete one); PrepareAutoSave and the write, on the calling thread.
  engine::Status AutoSave();
  // The autosave's part on the main thread: rebuilds the skin from the cells and encodes it
  // into `png`. Fails with ErrorKind::Cancelled before the first frame's autoload (the file
  // still holds the last run's work, not yet read), and without a data folder or while an
  // unusable autosave file is in the way.
  engine::Status PrepareAutoSave(std::vector<std::uint8_t>& png);
  // This run leaves the autosave file as it is: the autoload may read it but moves nothing
  // aside, and PrepareAutoSave fails with `why` (another window holds the data folder).
  void LeaveAutoSaveFileAlone(std::string why);
  // An image file the user chose (picked in the gallery, dropped on the window, named on the
  // command line) into the skin through HandleTexture; a file that cannot be read or decoded
  // is told as "Loading Skin Error" and changes nothing; a PNG too large to decode is refused
  // by its size, as HandleTexture refuses other sizes. Every failure is told to the user and
  // returned.
  engine::Status LoadImageFile(const std::string& path);
  void LoadSkinGallery();
  void SaveGallery();
  void SaveGalleryCallBack(bool success, const std::string& arg);
  // The entry points below tell the user of a failure (and of an export's success) and
  // return what happened.
  engine::Status Share();
  engine::Status SaveMCPECallBack(const std::string& path);
  engine::Status LoadMCPECallBack(const std::string& path);
  std::optional<std::string> SearchMCPEFolder(const std::string& dataPath) const;
  std::optional<std::string> SearchMCPESkin(const std::string& dataPath) const;
  engine::Status LoadTextureFromDisk(const std::string& texturePath);
  bool FoundMCPESkin(const std::string& path) const;
  bool FoundMCPEFolder(const std::string& path) const;

  // --- Online skins (CharacterOnline.cpp) ---
  void LoadSkinOnline(const std::string& name);
  void LoadRandomSkinOnline();
  void Load(const std::string& url, bool random);

 protected:
  void OnCreate() override;
  // The first frame restores the autosave; later frames do nothing.
  void OnUpdate() override;

 private:
  void InitDefaultSkin();
  void InitBodyParts();
  // Set when an unusable autosave file could not be moved aside, or when another window holds
  // the data folder: the file is left alone this run, for this reason.
  std::string keepAutoSaveFile_;
};

}  // namespace app
