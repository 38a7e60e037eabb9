/*
 * Lets the user choose an image through zenity or kdialog, run as a child process, and writes
 * images into an album folder under the pictures folder. Save results, and picks that could not
 * start, are queued in ready_ and run by Poll, so the caller's callback does not run inside the
 * call that asked for it. Poll also watches an open chooser, and FinishPick hands its answer
 * straight to the pick's callback. Both public save methods go through Save and differ in the
 * writer they pass; the file is written during the call, and just the result waits.
 */
#include "platform/desktop/DesktopGallery.h"

#include <utility>

#include "engine/AtomicFile.h"
#include "engine/Log.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

// One plain name: no folder part, nothing that walks up.
bool IsPlainName(const std::string& name) {
  // A NUL inside the name would cut the path short once it reaches a system call as a C string.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// The chooser's command for one pick. Both start in the pictures folder; the decoder reads PNG,
// so an image filter offers PNG files, with "All files" beside it.
std::vector<std::string> ChooserArguments(const std::string& name, const std::string& title,
                                          const std::string& mimeType, const fs::path& start) {
  // A backward search from position 0 can match only at the start, so this is a prefix test.
  const bool images = mimeType.rfind("image/", 0) == 0;
  const std::string shown = title.empty() ? "Open a skin image" : title;
  if (name == "zenity") {
    // Joining with an empty path adds a trailing slash ("/home/a/Pictures" gives
    // "/home/a/Pictures/"), which makes zenity open that folder instead of preselecting an entry
    // of its parent.
    std::vector<std::string> args = {"zenity", "--file-selection", "--title=" + shown,
                                     "--filename=" + (start / "").string()};
    if (images) {
      args.push_back("--file-filter=PNG images | *.png *.PNG");
      args.push_back("--file-filter=All files | *");
    }
    return args;
  }
  return {"kdialog",           "--title",      shown,
          "--getopenfilename", start.string(), images ? "image/png" : "all/allfiles"};
}

}  // namespace

DesktopGallery::DesktopGallery(fs::path picturesFolder, EnvLookup env)
    : pictures_(std::move(picturesFolder)), env_(std::move(env)) {}

DesktopGallery::~DesktopGallery() = default;  // an open chooser is closed (killed) with it

void DesktopGallery::PickImage(const std::string& title, const std::string& mimeType,
                               PickCallback done) {
  // Moves `done` away, so a path that calls this must return without using `done` again.
  const auto cancelled = [this, &done] {
    ready_.push_back([done = std::move(done)] { done(std::nullopt); });
  };
  if (chooser_) {
    engine::log::Error("A file chooser is open already; close it first");
    return cancelled();
  }
  // kdialog is tried only when zenity is not found; a program that is found but fails to start
  // ends the pick.
  for (const char* name : {"zenity", "kdialog"}) {
    const std::optional<fs::path> program = FindProgram(name, env_);
    if (!program) continue;
    const fs::path start =
        pictures_.empty() || !fs::is_directory(pictures_) ? fs::path("/") : pictures_;
    std::unique_ptr<ChildProcess> child;
    const engine::Status s =
        ChildProcess::Start(*program, ChooserArguments(name, title, mimeType, start),
                            ChildProcess::Output::Capture, ChildProcess::OnDestroy::Kill, child);
    if (!s) {
      engine::log::Error("File chooser: {}", engine::log::Escaped(s.message()));
      return cancelled();
    }
    engine::log::Info("File chooser: {}", name);
    chooser_ = std::move(child);
    chooserName_ = name;
    pickDone_ = std::move(done);
    return;
  }
  engine::log::Error("No file chooser is available: neither zenity nor kdialog is on PATH");
  cancelled();
}

bool DesktopGallery::HasChooser() const {
  return FindProgram("zenity", env_) || FindProgram("kdialog", env_);
}

void DesktopGallery::FinishPick() {
  std::optional<std::string> path;
  const int code = chooser_->exitCode();
  std::string out = chooser_->output();
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  // "/home/a/b.png\n" has become one clean path here; a line break still inside means it is not a
  // single path, and the pick counts as cancelled.
  if (code == 0 && !out.empty() && out.find('\n') == std::string::npos) {
    path = std::move(out);
  } else if (code != 0 && code != 1) {
    // 1 is how both choosers say "cancelled"; anything else is a failure of the chooser.
    engine::log::Error("File chooser {} failed (exit code {})", chooserName_, code);
  }
  // Chooser and callback are both cleared before the call, so the callback can open a new chooser
  // at once.
  chooser_.reset();
  PickCallback done = std::move(pickDone_);
  pickDone_ = nullptr;
  done(std::move(path));
}

void DesktopGallery::SaveImage(std::vector<std::uint8_t> bytes, const std::string& album,
                               const std::string& fileName, SaveCallback done) {
  // "a.b.png" splits into "a.b" and ".png"; ".png" or a name with no dot is all stem.
  const std::size_t dot = fileName.rfind('.');
  const std::string stem =
      dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot);
  const std::string extension = stem.size() == fileName.size() ? "" : fileName.substr(dot);
  Save(
      album, fileName,
      [&](const fs::path& folder, fs::path& written) {
        return engine::WriteNewFileAtomic(folder, stem, extension, bytes, written);
      },
      std::move(done));
}

void DesktopGallery::SaveNumberedImage(std::vector<std::uint8_t> bytes, const std::string& album,
                                       const std::string& prefix, const std::string& extension,
                                       SaveCallback done) {
  // The writer picks the real number, so a sample such as "skin-1.png" stands for it in the name
  // check.
  Save(
      album, prefix + "1" + extension,
      [&](const fs::path& folder, fs::path& written) {
        return engine::WriteNumberedFileAtomic(folder, prefix, extension, bytes, written);
      },
      std::move(done));
}

void DesktopGallery::Save(const std::string& album, const std::string& name, const Writer& write,
                          SaveCallback done) {
  const auto deliver = [this, &done](bool ok, std::string arg) {
    ready_.push_back([done = std::move(done), ok, arg = std::move(arg)] { done(ok, arg); });
  };
  if (!IsPlainName(album) || !IsPlainName(name)) {
    const std::string reason = "not a plain album or file name: " + album + "/" + name;
    engine::log::Error("Gallery: {}", engine::log::Escaped(reason));
    return deliver(false, reason);
  }
  if (pictures_.empty()) {
    engine::log::Error("Gallery: no pictures folder");
    return deliver(false, "no pictures folder");
  }
  const fs::path folder = pictures_ / album;
  fs::path written;
  engine::Status s = EnsureDir(folder);
  // Runs only once the folder is there, so `s` keeps the first failure.
  if (s) s = write(folder, written);
  if (!s) {
    engine::log::Error("Gallery: {}", engine::log::Escaped(s.message()));
    return deliver(false, s.message());
  }
  engine::log::Info("Saved to the pictures: {}", engine::log::Escaped(written.string()));
  deliver(true, written.string());
}

void DesktopGallery::Poll() {
  // This comes before the swap, so a save started by the pick's callback is reported in this same
  // Poll.
  if (chooser_ && chooser_->Poll()) FinishPick();
  // Work that these callbacks start is delivered by the next Poll.
  std::deque<std::function<void()>> ready;
  // Callbacks may append to ready_, which would invalidate a loop running over it directly.
  ready.swap(ready_);
  for (auto& fn : ready) fn();
}

}  // namespace platform
