/*
 * Queues each answer as a closure in ready_, and Poll runs them. A pick first waits in pickDone_
 * until AnswerPick moves it to the queue, while saves are queued at once.
 */
#include "platform/fake/FakeGallery.h"

#include <utility>

namespace platform {

void FakeGallery::PickImage(const std::string& title, const std::string& mimeType,
                            PickCallback done) {
  picks_.push_back({title, mimeType});
  if (pickDone_) {  // one at a time, as on the desktop
    ready_.push_back([done = std::move(done)] { done(std::nullopt); });
    return;
  }
  pickDone_ = std::move(done);
}

bool FakeGallery::AnswerPick(std::optional<std::string> path) {
  if (!pickDone_) return false;
  ready_.push_back([done = std::move(pickDone_), path = std::move(path)] { done(path); });
  // A moved-from function may still test as set, so it is emptied to let the next pick open.
  pickDone_ = nullptr;
  return true;
}

void FakeGallery::SaveImage(std::vector<std::uint8_t> bytes, const std::string& album,
                            const std::string& fileName, SaveCallback done) {
  saves_.push_back({std::move(bytes), album, fileName});
  // The outcome is fixed here; changing failSaves before Poll has no effect on this save.
  const bool ok = failSaves.empty();
  std::string arg = ok ? album + "/" + fileName : failSaves;
  ready_.push_back([done = std::move(done), ok, arg = std::move(arg)] { done(ok, arg); });
}

void FakeGallery::SaveNumberedImage(std::vector<std::uint8_t> bytes, const std::string& album,
                                    const std::string& prefix, const std::string& extension,
                                    SaveCallback done) {
  const auto taken = [&](const std::string& name) {
    for (const SaveRecord& s : saves_)
      if (s.album == album && s.fileName == name) return true;
    return false;
  };
  // With prefix1 and prefix2 recorded in the album, n ends at 3. Failed saves are recorded too, so
  // they also use up a number.
  int n = 1;
  while (taken(prefix + std::to_string(n) + extension)) ++n;
  SaveImage(std::move(bytes), album, prefix + std::to_string(n) + extension, std::move(done));
}

void FakeGallery::Poll() {
  std::deque<std::function<void()>> ready;
  // Swapped out first, so that work queued by a callback waits for the next Poll.
  ready.swap(ready_);
  for (auto& fn : ready) fn();
}

}  // namespace platform
