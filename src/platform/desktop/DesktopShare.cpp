/*
 * Hands a file to another program without waiting for it. ShareFile tries xdg-email and, if that
 * is not found or does not start, opens the folder at once. A mail helper that starts but fails
 * later is noticed only in Poll, which then opens the folder remembered with it. So an Ok from
 * ShareFile means only that a helper started, and Poll must keep being called for the late
 * fallback to happen.
 */
#include "platform/desktop/DesktopShare.h"

#include <utility>

#include "engine/Log.h"

namespace platform {
namespace fs = std::filesystem;
using engine::log::Escaped;

DesktopShare::DesktopShare(EnvLookup env) : env_(std::move(env)) {}

engine::Status DesktopShare::OpenFolder(const fs::path& folder) {
  const std::optional<fs::path> open = FindProgram("xdg-open", env_);
  if (!open)
    return engine::Status::NotFound("cannot share: neither xdg-email nor xdg-open is on PATH");
  std::unique_ptr<ChildProcess> child;
  if (engine::Status s =
          ChildProcess::Start(*open, {"xdg-open", folder.string()}, ChildProcess::Output::Inherit,
                              ChildProcess::OnDestroy::LetRun, child);
      !s)
    return s;
  engine::log::Info("Share: opening the folder {} (xdg-open)", Escaped(folder.string()));
  // The empty folder tells Poll that there is nothing further to try if this helper fails.
  helpers_.push_back({std::move(child), {}});
  return engine::Status::Ok();
}

engine::Status DesktopShare::ShareFile(const fs::path& file, const std::string& subject,
                                       const std::string& text) {
  // A bare name such as "a.png" has no parent path, so the current folder stands in.
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (const std::optional<fs::path> email = FindProgram("xdg-email", env_)) {
    std::unique_ptr<ChildProcess> child;
    const engine::Status s = ChildProcess::Start(
        *email, {"xdg-email", "--attach", file.string(), "--subject", subject, "--body", text},
        ChildProcess::Output::Inherit, ChildProcess::OnDestroy::LetRun, child);
    if (s) {
      engine::log::Info("Share: a mail with {} attached (xdg-email)", Escaped(file.string()));
      helpers_.push_back({std::move(child), folder});
      return engine::Status::Ok();
    }
    engine::log::Error("Share: {}", Escaped(s.message()));
  }
  return OpenFolder(folder);
}

void DesktopShare::Poll() {
  // Folders are gathered first and opened after the sweep, because OpenFolder appends to helpers_,
  // which must not change while erase_if walks it.
  std::vector<fs::path> fallbacks;
  std::erase_if(helpers_, [&](Helper& h) {
    if (!h.child->Poll()) return false;
    if (h.child->exitCode() != 0 && !h.folder.empty()) {
      engine::log::Error("Share: xdg-email failed (exit code {})", h.child->exitCode());
      fallbacks.push_back(h.folder);
    }
    return true;
  });
  for (const fs::path& folder : fallbacks)
    if (engine::Status s = OpenFolder(folder); !s)
      engine::log::Error("Share: {}", Escaped(s.message()));
}

}  // namespace platform
