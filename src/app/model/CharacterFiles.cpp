// Character: the autosave, the pictures folder (the gallery), the share and the game's folder.
// Every write-out encodes the skin document as PNG (Character::SkinImage); every whole
// file goes through the one atomic write, so a crash or a kill leaves the old file or the new
// one. Every image from outside ends in HandleTexture (CharacterLoad.cpp), except the autoload,
// which takes only a 64x64 image and says nothing about others.
//
// The autoload, on the character's first frame:
//  1. no file at the autosave path: the log line "Can't find autosaved file."; the default skin
//     stays;
//  2. a file that cannot be read or decoded is moved aside (autosave.png.bad-<UTC time>, never
//     deleted), with an error line, and the user is told ("Attention"); the default skin stays;
//  3. a PNG of another size than 64x64 changes nothing and is moved aside the same way, with a
//     log line and no dialog (the next autosave would otherwise overwrite it);
//  4. otherwise the image becomes the skin document, and the faces follow it.
// Moving aside is left out while another window holds the data folder: that one's file.
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/core/ImageChooser.h"
#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/model/BodyPart.h"
#include "app/model/Character.h"
#include "app/model/GameFolderSearch.h"
#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/image/Image.h"
#include "engine/image/Png.h"
#include "platform/FileIo.h"
#include "platform/Gallery.h"
#include "platform/Paths.h"
#include "platform/Share.h"

namespace app {

namespace fs = std::filesystem;
using engine::Status;
using engine::log::Escaped;

namespace {

constexpr const char* kAlbum = "Vexelbrush";
constexpr const char* kShareFile = "Skin.png";

// The skin image as PNG, written whole to `path`. The app's own folders are made again if
// something removed them; a folder of the user's must be there.
enum class Folder { Ours, Theirs };
Status WriteSkin(const Character& character, const fs::path& path, Folder folder) {
  std::vector<std::uint8_t> png;
  Status s = character.EncodeSkin(png);
  if (s && folder == Folder::Ours) s = platform::EnsureDir(path.parent_path());
  if (s) s = engine::WriteFileAtomic(path, png);
  return s;
}

std::mt19937& Random() {
  static std::mt19937 random{std::random_device{}()};
  return random;
}

}  // namespace

void Character::OnUpdate() {
  if (tryAutoLoad) return;
  AutoLoad();
  tryAutoLoad = true;
}

std::string Character::AutoSavePath() const {
  const fs::path& data = scene().services().folders.data;
  return data.empty() ? std::string() : data.string() + "/autosave.png";
}

Status Character::AutoLoad() {
  const std::string path = AutoSavePath();
  std::error_code ec;
  if (path.empty() || !fs::exists(fs::symlink_status(path, ec))) {
    engine::log::Info("Can't find autosaved file.");
    return Status::NotFound("no autosave file");
  }
  // Moves the file out of the way of the next autosave, or else keeps that from overwriting it.
  const auto keepAside = [&](const std::string& problem) {
    fs::path aside;
    if (!keepAutoSaveFile_.empty()) {
      engine::log::Error("The autosave cannot be used ({}); it is left as it is", Escaped(problem));
    } else if (const Status kept = platform::KeepAside(path, aside); !kept) {
      keepAutoSaveFile_ = "the unusable autosave file " + path + " is in the way";
      engine::log::Error(
          "The autosave cannot be used ({}) nor moved aside ({}); it is left as it "
          "is and not overwritten",
          Escaped(problem), Escaped(kept.message()));
    } else {
      engine::log::Error("The autosave cannot be used ({}); kept as {}", Escaped(problem),
                         Escaped(aside.string()));
    }
  };
  engine::Image saved;
  std::vector<engine::PngText> texts;
  if (const Status s = platform::ReadImageFile(path, saved, nullptr, &texts); !s) {
    keepAside(s.message());
    scene().messages().ShowError(messages::CantLoadAutoSaveError());
    return s;
  }
  if (saved.width() != kSkinSize || saved.height() != kSkinSize) {
    // Ignored, as the autoload ignores every other size; but not lost.
    const std::string problem = "it is " + std::to_string(saved.width()) + "x" +
                                std::to_string(saved.height()) + ", not 64x64";
    keepAside(problem);
    return Status::Invalid(problem);
  }
  Paint64x64TextureOnSkin(saved, KeptArmShape(texts));
  return Status::Ok();
}

Status Character::PrepareAutoSave(std::vector<std::uint8_t>& png) {
  if (!tryAutoLoad) return Status::Cancelled("not before the autoload");
  const std::string path = AutoSavePath();
  if (path.empty()) return Status::NotFound("no data folder: the autosave is off");
  if (!keepAutoSaveFile_.empty()) return Status::Invalid(keepAutoSaveFile_);
  return EncodeSkin(png);
}

void Character::LeaveAutoSaveFileAlone(std::string why) { keepAutoSaveFile_ = std::move(why); }

Status Character::AutoSave() {
  std::vector<std::uint8_t> png;
  Status s = PrepareAutoSave(png);
  const fs::path path = AutoSavePath();
  if (s) s = platform::EnsureDir(path.parent_path());
  if (s) s = engine::WriteFileAtomic(path, png);
  return s;
}

Status Character::LoadImageFile(const std::string& path) {
  engine::Image image;
  engine::PngSize header;
  std::vector<engine::PngText> texts;
  if (const Status s = platform::ReadImageFile(path, image, &header, &texts); !s) {
    engine::log::Error("Cannot load the image: {}", Escaped(s.message()));
    // Whole and only too large to decode: a skin of a wrong size, as any other size is.
    if (engine::OverLimits(header)) return RefuseTextureSize(header.width, header.height);
    scene().messages().ShowError(
        messages::LoadingSkinError("Can't read this file as a PNG image."));
    return s;
  }
  return HandleTexture(image, KeptArmShape(texts));
}

void Character::LoadSkinGallery() {
  platform::Gallery* gallery = scene().services().gallery;
  if (!gallery) {
    engine::log::Error("Gallery: not available");
    return;
  }
  platform::PickCallback done = [this](std::optional<std::string> path) {
    engine::log::Info("Image path: {}", path ? Escaped(*path) : std::string());
    if (path) LoadImageFile(*path);
  };
  // Without a chooser on the desktop the app lists the pictures itself.
  ImageChooser* picker = scene().view ? scene().view->imageChooser : nullptr;
  if (!gallery->HasChooser() && picker) {
    engine::log::Info("No file chooser: the image list instead");
    picker->Show(kAlbum, std::move(done));
    return;
  }
  gallery->PickImage("", "image/*", std::move(done));
}

void Character::SaveGallery() {
  platform::Gallery* gallery = scene().services().gallery;
  std::vector<std::uint8_t> png;
  Status s = gallery ? EncodeSkin(png) : Status::NotFound("no gallery");
  if (!s) {
    engine::log::Error("Gallery: {}", Escaped(s.message()));
    SaveGalleryCallBack(false, s.message());
    return;
  }
  const int n = std::uniform_int_distribution<int>(0, 999)(Random());
  gallery->SaveImage(std::move(png), kAlbum, "Skin" + std::to_string(n) + ".png",
                     [this](bool success, std::string arg) { SaveGalleryCallBack(success, arg); });
}

void Character::SaveGalleryCallBack(bool success, const std::string&) {
  if (!success)
    scene().messages().ShowError(messages::CantSaveGallerySkinError());
  else
    scene().messages().ShowInfo(messages::GalleryExportSuccessInfo());
}

Status Character::Share() {
  const AppServices& services = scene().services();
  const fs::path file = services.folders.cache / kShareFile;
  Status s = services.folders.cache.empty() ? Status::NotFound("no cache folder")
                                            : WriteSkin(*this, file, Folder::Ours);
  if (s)
    s = services.share ? services.share->ShareFile(file, "Awesome Skin", "Checkout this skin!")
                       : Status::NotFound("nothing to share with");
  if (!s) {
    engine::log::Error("Share: {}", Escaped(s.message()));
    scene().messages().ShowError(messages::CantShareSkinError());
  }
  return s;
}

Status Character::SaveMCPECallBack(const std::string& path) {
  const std::optional<std::string> folder = SearchMCPEFolder(path);
  if (!folder) {
    engine::log::Error("No game folder below {}", Escaped(path));
    scene().messages().ShowError(messages::CantSaveMCPESkinError());
    return Status::NotFound("no game folder below " + path);
  }
  const std::string file = *folder + "/custom.png";
  if (const Status s = WriteSkin(*this, file, Folder::Theirs); !s) {
    // The success message would be a lie: the game's skin is as it was.
    engine::log::Error("Export into the game: {}", Escaped(s.message()));
    scene().messages().ShowError(messages::CantSaveMCPESkinError());
    return s;
  }
  engine::log::Info("Exported into the game: {}", Escaped(file));
  scene().messages().ShowInfo(messages::MCPEExportSuccessInfo());
  return Status::Ok();
}

Status Character::LoadMCPECallBack(const std::string& path) {
  const std::optional<std::string> file = SearchMCPESkin(path);
  if (!file) {
    engine::log::Error("No game skin below {}", Escaped(path));
    scene().messages().ShowError(messages::CantFindMCPESkinError());
    return Status::NotFound("no game skin below " + path);
  }
  return LoadTextureFromDisk(*file);
}

namespace {

// The test of one prefix of the game-folder search: `found`, and no step of `relative` below
// the prefix another user's (GameFolderSearch.h).
std::function<bool(const std::string&)> TrustedPrefix(
    const std::function<bool(const std::string&)>& found, const std::string& relative,
    const std::function<bool(const std::string&)>& foreign) {
  return [&found, &relative, &foreign](const std::string& prefix) {
    if (!found(prefix)) return false;
    if (!ForeignBelow(prefix, relative, foreign)) return true;
    engine::log::Error("Game folder search: skipping {}, another user's",
                       Escaped(prefix + relative));
    return false;
  };
}

}  // namespace

std::optional<std::string> Character::SearchMCPEFolder(const std::string& dataPath) const {
  const std::function<bool(const std::string&)> found = [this](const std::string& p) {
    return FoundMCPEFolder(p);
  };
  const std::string relative = mcpeCustomSkinFolderPath;
  const auto prefix = SearchByPrefix(
      dataPath, TrustedPrefix(found, relative, scene().services().ownedByAnotherUser));
  if (!prefix) return std::nullopt;
  return *prefix + mcpeCustomSkinFolderPath;
}

std::optional<std::string> Character::SearchMCPESkin(const std::string& dataPath) const {
  const std::function<bool(const std::string&)> found = [this](const std::string& p) {
    return FoundMCPESkin(p);
  };
  const std::string relative = mcpeCustomSkinPath;
  const auto prefix = SearchByPrefix(
      dataPath, TrustedPrefix(found, relative, scene().services().ownedByAnotherUser));
  if (!prefix) return std::nullopt;
  return *prefix + mcpeCustomSkinPath;
}

Status Character::LoadTextureFromDisk(const std::string& texturePath) {
  engine::Image image;
  engine::PngSize header;
  std::vector<engine::PngText> texts;
  if (const Status s = platform::ReadImageFile(texturePath, image, &header, &texts); !s) {
    engine::log::Error("Cannot load the game's skin: {}", Escaped(s.message()));
    if (engine::OverLimits(header)) return RefuseTextureSize(header.width, header.height);
    scene().messages().ShowError(messages::CantFindMCPESkinError());
    return s;
  }
  return HandleTexture(image, KeptArmShape(texts));
}

bool Character::FoundMCPESkin(const std::string& path) const {
  std::error_code ec;
  return fs::is_regular_file(path + mcpeCustomSkinPath, ec);
}

bool Character::FoundMCPEFolder(const std::string& path) const {
  std::error_code ec;
  return fs::is_directory(path + mcpeCustomSkinFolderPath, ec);
}

}  // namespace app
