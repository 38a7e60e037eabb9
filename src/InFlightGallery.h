#pragma once
// The gallery as main hands it to the scene: it counts the picks and saves whose callbacks
// have not come yet (a file chooser open, a save to deliver), so that the frame loop keeps
// polling at its pace until they come and sleeps otherwise. Everything else is the wrapped
// gallery's.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Gallery.h"

class InFlightGallery final : public platform::Gallery {
 public:
  explicit InFlightGallery(platform::Gallery& inner) : inner_(inner) {}

  void PickImage(const std::string& title, const std::string& mimeType,
                 platform::PickCallback done) override {
    ++inFlight_;
    inner_.PickImage(title, mimeType,
                     [this, done = std::move(done)](std::optional<std::string> path) {
                       --inFlight_;
                       if (done) done(std::move(path));
                     });
  }
  void SaveImage(std::vector<std::uint8_t> bytes, const std::string& album,
                 const std::string& fileName, platform::SaveCallback done) override {
    ++inFlight_;
    inner_.SaveImage(std::move(bytes), album, fileName,
                     [this, done = std::move(done)](bool success, std::string arg) {
                       --inFlight_;
                       if (done) done(success, std::move(arg));
                     });
  }
  void SaveNumberedImage(std::vector<std::uint8_t> bytes, const std::string& album,
                         const std::string& prefix, const std::string& extension,
                         platform::SaveCallback done) override {
    ++inFlight_;
    inner_.SaveNumberedImage(std::move(bytes), album, prefix, extension,
                             [this, done = std::move(done)](bool success, std::string arg) {
                               --inFlight_;
                               if (done) done(success, std::move(arg));
                             });
  }
  void Poll() override { inner_.Poll(); }
  bool HasChooser() const override { return inner_.HasChooser(); }

  std::size_t inFlight() const { return inFlight_; }

 private:
  platform::Gallery& inner_;
  std::size_t inFlight_ = 0;
};
