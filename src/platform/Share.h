#pragma once
// Handing a file to the system to share it (the share sheet of a phone; on the desktop, a mail
// with the file attached, or the folder that holds it). Character::Share calls it after writing
// the share file; main picks platform/desktop/DesktopShare, tests platform/fake/FakeShare.
//
// What the system then does with the file is not observed: success means it was handed over.
// Poll, once a frame on the main thread, tidies up after the hand-over (no callbacks).
#include <filesystem>
#include <string>

#include "engine/Status.h"

namespace platform {

class Share {
 public:
  virtual ~Share() = default;

  // Offers `file` with a subject and a text. Fails, with the reason, when nothing on the system
  // could take it.
  virtual engine::Status ShareFile(const std::filesystem::path& file, const std::string& subject,
                                   const std::string& text) = 0;
  virtual void Poll() {}
};

}  // namespace platform
