#pragma once
// Platform fakes that also note, at the moment each call comes in, what the editor looked like
// then (as the test describes it), so that a test sees the order of a button's steps (the
// click sound, the screen closed, the waiting dialog up, then the call) and not only where
// they ended. Install them over the harness's services after the scene is built: the scene
// reads its services each time it uses them.
#include <functional>
#include <string>
#include <vector>

#include "platform/fake/FakeGallery.h"
#include "platform/fake/FakeShare.h"
#include "platform/fake/FakeWeb.h"

namespace testing_app {

struct Moments {
  struct Moment {
    std::string call;   // "GET <url>", "pick image/*", "save <album>/<file>", "share <file>"
    std::string state;  // what `describe` said when it came
  };
  std::function<std::string()> describe;
  std::vector<Moment> seen;

  void Note(std::string call) { seen.push_back({std::move(call), describe ? describe() : ""}); }
  // The calls alone, in order.
  std::vector<std::string> calls() const {
    std::vector<std::string> out;
    for (const Moment& m : seen) out.push_back(m.call);
    return out;
  }
};

class RecordingWeb : public platform::FakeWeb {
 public:
  explicit RecordingWeb(Moments& moments) : moments_(moments) {}
  platform::RequestId Get(const std::string& url, const platform::WebRequest& request,
                          platform::WebCallback done) override {
    moments_.Note("GET " + url);
    return FakeWeb::Get(url, request, std::move(done));
  }

 private:
  Moments& moments_;
};

class RecordingGallery : public platform::FakeGallery {
 public:
  explicit RecordingGallery(Moments& moments) : moments_(moments) {}
  void PickImage(const std::string& title, const std::string& mimeType,
                 platform::PickCallback done) override {
    moments_.Note("pick " + mimeType);
    FakeGallery::PickImage(title, mimeType, std::move(done));
  }
  void SaveImage(std::vector<std::uint8_t> bytes, const std::string& album,
                 const std::string& fileName, platform::SaveCallback done) override {
    moments_.Note("save " + album + "/" + fileName);
    FakeGallery::SaveImage(std::move(bytes), album, fileName, std::move(done));
  }

 private:
  Moments& moments_;
};

class RecordingShare : public platform::FakeShare {
 public:
  explicit RecordingShare(Moments& moments) : moments_(moments) {}
  engine::Status ShareFile(const std::filesystem::path& file, const std::string& subject,
                           const std::string& text) override {
    moments_.Note("share " + file.filename().string());
    return FakeShare::ShareFile(file, subject, text);
  }

 private:
  Moments& moments_;
};

}  // namespace testing_app
