#pragma once
// The gallery on the desktop: the user's pictures folder (XDG_PICTURES_DIR, else ~/Pictures;
// platform::ResolveAppFolders finds it) with one folder per album, and the desktop's own file
// chooser for picking: zenity or kdialog, whichever $PATH has first in that order, run as a
// child process and polled once a frame, so the editor keeps drawing while it is open. Where
// neither is installed HasChooser says so (the app then lists the pictures itself) and a pick
// says so in the log and ends as cancelled. main hands it to the
// app as services.gallery.
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/Gallery.h"
#include "platform/Paths.h"
#include "platform/desktop/ChildProcess.h"

namespace platform {

class DesktopGallery : public Gallery {
 public:
  // `env` gives $PATH for finding the chooser (tests put stand-ins first on it).
  explicit DesktopGallery(std::filesystem::path picturesFolder, EnvLookup env);
  ~DesktopGallery() override;

  void PickImage(const std::string& title, const std::string& mimeType, PickCallback done) override;
  void SaveImage(std::vector<std::uint8_t> bytes, const std::string& album,
                 const std::string& fileName, SaveCallback done) override;
  void SaveNumberedImage(std::vector<std::uint8_t> bytes, const std::string& album,
                         const std::string& prefix, const std::string& extension,
                         SaveCallback done) override;
  void Poll() override;
  // zenity or kdialog is on $PATH.
  bool HasChooser() const override;

 private:
  void FinishPick();
  // The album's folder, made if missing, and the write into it; the answer waits for Poll.
  using Writer = std::function<engine::Status(const std::filesystem::path& folder,
                                              std::filesystem::path& written)>;
  void Save(const std::string& album, const std::string& name, const Writer& write,
            SaveCallback done);

  std::filesystem::path pictures_;
  EnvLookup env_;
  // The open chooser and whom it answers.
  std::unique_ptr<ChildProcess> chooser_;
  std::string chooserName_;
  PickCallback pickDone_;
  // Work finished inside a call, delivered by the next Poll.
  std::deque<std::function<void()>> ready_;
};

}  // namespace platform
