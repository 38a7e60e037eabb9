#pragma once
// The skin being edited and the 3D character that shows it. The skin's pixels live in one
// SkinDocument (document()), file space, rows from the TOP; the faces of the model are views of
// it: every cell shows its document pixel, and a change of the document reaches the cells
// through its notice (the character is its listener and keeps the map from a skin pixel to the
// cell that shows it, CellAt). Loads replace the document's image (the legacy 64x32 layout is
// upgraded); write-outs take SkinImage().
//
// Skin space, which the faces' skinX/skinY speak: (i, j), i the column from the left, j the row
// from the BOTTOM; skin pixel (i, j) is document (file) pixel (i, 63 - j).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/SceneElement.h"
#include "app/document/ArmShape.h"
#include "app/document/SkinDocument.h"
#include "engine/Color.h"
#include "engine/Status.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace app {

class BodyPart;
class Pixel;
using engine::Color;

class Character : public SceneElement {
 public:
  static constexpr int kSkinSize = SkinDocument::kSize;

  engine::GameObject *head = nullptr, *body = nullptr, *leftArm = nullptr, *rightArm = nullptr,
                     *leftLeg = nullptr, *rightLeg = nullptr;
  engine::GameObject *headCloth = nullptr, *bodyCloth = nullptr, *leftArmCloth = nullptr,
                     *rightArmCloth = nullptr, *leftLegCloth = nullptr, *rightLegCloth = nullptr;
  // Every face, hidden ones included, in the scene's tree order: the one list of them.
  std::vector<BodyPart*> bodyParts;
  std::shared_ptr<engine::Image> steveTexture;
  std::string mcpeCustomSkinPath = "games/com.mojang/minecraftpe/custom.png";
  std::string mcpeCustomSkinFolderPath = "games/com.mojang/minecraftpe";
  bool tryAutoLoad = false;

  // --- The skin's pixels ---
  SkinDocument& document() { return document_; }
  const SkinDocument& document() const { return document_; }
  // The cell that shows document pixel (x, y) (file space); null where no face with a grid
  // shows it (or outside the skin). Where two faces' rectangles overlap the later face's
  // cell shows it.
  Pixel* CellAt(int x, int y) const;
  // A face's cells join the map (its grid is built); BodyPart calls it once per face.
  void AddFaceCells(BodyPart& face);
  // Shows the document on every cell of every face with a grid: the one refresh.
  void RefreshFaces();
  // The skin as the write-outs store it, 64x64, rows from the bottom (engine::Image space) for
  // the PNG coder: what the model shows, so pixels no face shows are transparent black. (The
  // document itself keeps them as loaded.)
  engine::Image SkinImage() const;
  // SkinImage as PNG, with the arm shape kept in its tEXt chunk (ModelText): what every
  // write-out stores.
  engine::Status EncodeSkin(std::vector<std::uint8_t>& png) const;

  // The shape the arms are drawn with; classic until a skin found slim comes in.
  ArmShape armShape() const { return armShape_; }
  // The model takes `shape`: the arm and sleeve faces move and resize (as the game draws that
  // shape), the cell map follows; the skin's pixels stay as they are.
  void SetArmShape(ArmShape shape);

  // Paints the default skin into the document; the faces follow.
  void LoadSteveSkin();

  // Copies a 64x64 image pixel for pixel, transparent ones included, and takes the arm shape
  // its file kept (`kept`), else the one it is detected to have (DetectArmShape); other sizes
  // do nothing.
  void Paint64x64TextureOnSkin(const engine::Image& s, std::optional<ArmShape> kept = {});
  // Upgrades a 64x32 image: the upper half as it is, mirrored copies of the right leg and arm
  // into the left ones, everything else transparent; classic arms; other sizes do nothing.
  void Paint64x32TextureOnSkin(const engine::Image& s);

  // --- Every image from outside ends here (CharacterLoad.cpp) ---
  // A 64x64 or 64x32 image becomes the skin and every face with a grid shows it; any other
  // size is told to the user, fails with ErrorKind::Invalid and the size ("128x96") as its
  // message, and changes nothing. `kept`: the arm shape the file kept (a PNG of ours), ahead
  // of detection.
  engine::Status HandleTexture(const engine::Image& texture, std::optional<ArmShape> kept = {});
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
  // Writes the autosave file (atomically: a kill mid-way leaves the last complete one);
  // PrepareAutoSave and the write, on the calling thread.
  engine::Status AutoSave();
  // The autosave's part on the main thread: encodes the skin into `png`. Fails with
  // ErrorKind::Cancelled before the first frame's autoload (the file still holds the last run's
  // work, not yet read), and without a data folder or while an unusable autosave file is in the
  // way.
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
  void ShowArea(const SkinRect& area);
  void RebuildCellMap();
  ArmShape armShape_ = ArmShape::Classic;

  SkinDocument document_;
  // [x + 64 * y], file space: the cell showing each document pixel, null where none does.
  std::array<Pixel*, SkinDocument::kPixels> cells_{};
  std::vector<bool> shown_ = std::vector<bool>(SkinDocument::kPixels, false);
  bool anyFace_ = false;
  // Set when an unusable autosave file could not be moved aside, or when another window holds
  // the data folder: the file is left alone this run, for this reason.
  std::string keepAutoSaveFile_;
};

}  // namespace app
