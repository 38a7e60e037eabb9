/*
 * Copies the file's bytes into a record before choosing the status, so a hand-over told to fail is
 * still listed with its content.
 */
#include "platform/fake/FakeShare.h"

#include "platform/FileIo.h"

namespace platform {

engine::Status FakeShare::ShareFile(const std::filesystem::path& file, const std::string& subject,
                                    const std::string& text) {
  Record record{file, subject, text, {}};
  (void)ReadFile(file, record.bytes, std::size_t{16} << 20);  // empty when there is none
  shares_.push_back(std::move(record));
  if (!fail.empty()) return engine::Status::Io(fail);
  return engine::Status::Ok();
}

}  // namespace platform
