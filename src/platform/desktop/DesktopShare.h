#pragma once
// Sharing on the desktop, which has no share sheet: a new mail with the file attached, through
// xdg-email, where $PATH has it; otherwise the folder that holds the file, opened with
// xdg-open, so the user can take the file from there (also when xdg-email ends in failure, for
// want of a mail program). Each is started by posix_spawn with an argument vector (never a
// shell) and not waited for; Poll reaps the helpers that have ended. A log line says which way
// the file went. main hands it to the app as services.share.
#include <memory>
#include <vector>

#include "platform/Paths.h"
#include "platform/Share.h"
#include "platform/desktop/ChildProcess.h"

namespace platform {

class DesktopShare : public Share {
 public:
  // `env` gives $PATH for finding the helpers (tests put stand-ins first on it).
  explicit DesktopShare(EnvLookup env);

  engine::Status ShareFile(const std::filesystem::path& file, const std::string& subject,
                           const std::string& text) override;
  void Poll() override;

  // The helpers started and not yet reaped.
  std::size_t running() const { return helpers_.size(); }

 private:
  engine::Status OpenFolder(const std::filesystem::path& folder);

  struct Helper {
    std::unique_ptr<ChildProcess> child;
    std::filesystem::path folder;  // opened instead when a mail helper fails; empty otherwise
  };
  EnvLookup env_;
  std::vector<Helper> helpers_;
};

}  // namespace platform
