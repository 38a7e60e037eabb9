#pragma once
// The gallery for tests: nothing is shown and nothing is written. Picks wait until the test
// answers them; saves are recorded with their bytes and succeed unless told to fail. It keeps
// the contract of platform/Gallery.h: every callback comes from a later Poll.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/Gallery.h"

namespace platform {

class FakeGallery : public Gallery {
 public:
  struct PickRecord {
    std::string title, mimeType;
  };
  struct SaveRecord {
    std::vector<std::uint8_t> bytes;
    std::string album, fileName;
  };

  void PickImage(const std::string& title, const std::string& mimeType, PickCallback done) override;
  void SaveImage(std::vector<std::uint8_t> bytes, const std::string& album,
                 const std::string& fileName, SaveCallback done) override;
  // Recorded under the first name of the series that no earlier save of the album took.
  void SaveNumberedImage(std::vector<std::uint8_t> bytes, const std::string& album,
                         const std::string& prefix, const std::string& extension,
                         SaveCallback done) override;
  void Poll() override;
  bool HasChooser() const override { return hasChooser; }

  // Answers the open pick (delivered by the next Poll); false when none is open.
  bool AnswerPick(std::optional<std::string> path);
  bool pickOpen() const { return static_cast<bool>(pickDone_); }
  // false: the desktop has no chooser (picks still wait for an answer).
  bool hasChooser = true;
  // Later saves fail with this reason; empty: they succeed.
  std::string failSaves;

  const std::vector<PickRecord>& picks() const { return picks_; }
  const std::vector<SaveRecord>& saves() const { return saves_; }

 private:
  PickCallback pickDone_;
  std::vector<PickRecord> picks_;
  std::vector<SaveRecord> saves_;
  std::deque<std::function<void()>> ready_;
};

}  // namespace platform
