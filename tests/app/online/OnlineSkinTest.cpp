// Skins downloaded by player name and of a random player, in the headless editor against the
// scripted web service: what is asked for, every way an answer ends (the skin loaded, the size
// error, the online-load error with the wording of its button), the waiting dialog closed at
// the end of each, and two downloads side by side where the later finish wins.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SkinImages.h"
#include "app/online/RandomSkinController.h"
#include "app/screens/dialogs/ErrorCanvas.h"
#include "app/screens/dialogs/WaitingCanvas.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "platform/fake/FakeWeb.h"
#include "support/AppHarness.h"

namespace testing_app {
namespace {

// Each test scripts an answer for an address in the harness's fake web service, starts a download
// by name or at random, and then runs frames by hand. Starting a download only records the
// request. The answer arrives while frames run, so a test can check the state before, during and
// after it. The script must be in place before the frames that deliver it, and the results are
// read from the dialogs, the character's document, the task count and the captured log.
constexpr const char* kBase = "https://minotar.net/skin/";
constexpr const char* kByName = "1. Check Internet connection.\n2. Check if the name is correct.";
constexpr const char* kRandom = "Please try again.";

struct Online : AppHarness {
  Online() {
    Frames(1);
    // Taken after the first frame, so tasks the scene starts by itself count as the baseline and
    // not as downloads.
    idleTasks = world.tasks().running();
  }
  // Download tasks still running (other parts of the scene may have tasks of their own).
  std::size_t downloads() { return world.tasks().running() - idleTasks; }
  // The subtraction in downloads() is unsigned: it holds only while the tasks counted here keep
  // running.
  std::size_t idleTasks = 0;
  app::ErrorCanvas& error() { return *sceneRoot().view->errorCanvas; }
  app::WaitingCanvas& waiting() { return *sceneRoot().view->waitingCanvas; }
  // As the new-skin screen does it: the waiting dialog first, then the download.
  void ByName(const std::string& name) {
    // The order matters when a download fails inside the call, as it does with no web service: a
    // dialog shown afterwards would have nothing left to close it.
    waiting().ShowLoadingSkinOnlineWaiting();
    character().LoadSkinOnline(name);
  }
  void Random() {
    waiting().ShowLoadingSkinOnlineWaiting();
    character().LoadRandomSkinOnline();
  }
  // The random controller's next name is `name`.
  void NextRandomIs(const std::string& name) {
    app::RandomSkinController& r = *sceneRoot().controller->randomSkin;
    r.skinNames = {name};
    // A list of one name has 0 as its only valid index.
    r.index = 0;
  }
  engine::Image Skin() { return character().document().ToImage(); }
};

TEST(OnlineSkinTest, AsksTheServiceForTheNameAsOneSegmentWithTheSkinCap) {
  Online h;
  h.ByName("Some One/2");
  // No frame has run yet, so the request goes out within the call itself.
  ASSERT_EQ(h.web.requests().size(), 1u);
  const platform::FakeWeb::Record& r = h.web.requests()[0];
  // The space becomes %20 and the slash %2F, so a name holding a slash cannot add a path segment
  // of its own.
  EXPECT_EQ(r.url, std::string(kBase) + "Some%20One%2F2.png");
  EXPECT_EQ(r.request.content, platform::WebContent::Image);
  EXPECT_EQ(r.request.maxBodyBytes, std::size_t{1} << 20);

  // The address follows the setting.
  h.services.skinService = "http://127.0.0.1:9/skin/";
  // An empty name is still asked for, which leaves just the extension after the base address.
  h.ByName("");
  EXPECT_EQ(h.web.requests().back().url, "http://127.0.0.1:9/skin/.png") << "an empty name";
}

TEST(OnlineSkinTest, EveryAnswerEndsInItsResultAndTheWaitingDialogCloses) {
  const engine::Image skin64 = PatternImage(64, 64, 7);
  const engine::Image skin32 = PatternImage(64, 32, 9);
  // One row serves both ways of asking. The size errors show the same message in each, while the
  // online-load error words it differently. `loaded` points at the images above, which outlive the
  // table, and is null exactly where `title` is set.
  struct Case {
    const char* what;
    std::function<void(platform::FakeWeb&, const std::string& url)> answer;
    // Expected error dialog: no title for none.
    const char* title;
    const char* byName;  // message by name
    const char* random;  // message of the random button
    const engine::Image* loaded;
  };
  const Case cases[] = {
      {"a 64x64 skin",
       [&](platform::FakeWeb& w, const std::string& u) { w.SetBody(u, PngBytes(skin64)); }, nullptr,
       nullptr, nullptr, &skin64},
      {"a 64x32 skin",
       [&](platform::FakeWeb& w, const std::string& u) { w.SetBody(u, PngBytes(skin32)); }, nullptr,
       nullptr, nullptr, &skin32},
      {"a 128x128 image",
       [](platform::FakeWeb& w, const std::string& u) {
         w.SetBody(u, PngBytes(PatternImage(128, 128, 1)));
       },
       "Loading Skin Error", "128x128", "128x128", nullptr},
      {"a 64x48 image",
       [](platform::FakeWeb& w, const std::string& u) {
         // The width is right, but the height is neither 32 nor 64.
         w.SetBody(u, PngBytes(PatternImage(64, 48, 1)));
       },
       "Loading Skin Error", "64x48", "64x48", nullptr},
      {"an unknown name (404)",
       [](platform::FakeWeb& w, const std::string& u) { w.SetBody(u, "no such player", 404); },
       "Can't download skin", kByName, kRandom, nullptr},
      {"a server error with a PNG body",
       [&](platform::FakeWeb& w, const std::string& u) { w.SetBody(u, PngBytes(skin64), 500); },
       "Can't download skin", kByName, kRandom, nullptr},
      {"no connection",
       [](platform::FakeWeb& w, const std::string& u) {
         // A failure without any HTTP answer, unlike the 404 and 500 rows, which do carry a
         // status.
         w.SetFailure(u, engine::Status::Network("Could not connect"));
       },
       "Can't download skin", kByName, kRandom, nullptr},
      {"a body that is not an image",
       [](platform::FakeWeb& w, const std::string& u) { w.SetBody(u, "<html>hello</html>"); },
       "Can't download skin", kByName, kRandom, nullptr},
      {"an empty body", [](platform::FakeWeb& w, const std::string& u) { w.SetBody(u, ""); },
       "Can't download skin", kByName, kRandom, nullptr},
      {"a body over the skin cap",
       [](platform::FakeWeb& w, const std::string& u) {
         // 1,048,577 bytes, a single byte over the cap of 1,048,576.
         w.SetBody(u, std::string((std::size_t{1} << 20) + 1, 'x'));
       },
       "Can't download skin", kByName, kRandom, nullptr},
  };
  for (const Case& c : cases) {
    for (const bool random : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (random ? ", random" : ", by name"));
      // A new harness for each run, so no dialog, skin or request carries over from the case
      // before.
      Online h;
      const std::string name = "Player_1";
      c.answer(h.web, std::string(kBase) + name + ".png");
      // Copied before the download starts, to show later that a failed one left the skin
      // untouched.
      const engine::Image before = h.Skin();
      if (random) {
        h.NextRandomIs(name);
        h.Random();
      } else {
        h.ByName(name);
      }
      EXPECT_TRUE(h.waiting().shown()) << "up while the request runs";
      h.Frames(1);
      EXPECT_FALSE(h.waiting().shown()) << "closed when the download ends";
      EXPECT_EQ(h.web.pendingCount(), 0u);
      EXPECT_EQ(h.downloads(), 0u) << "the download task ended";
      if (c.title) {
        ASSERT_TRUE(h.error().shown());
        EXPECT_EQ(h.error().title->text, c.title);
        EXPECT_EQ(h.error().info->text, random ? c.random : c.byName);
        EXPECT_TRUE(SamePixels(h.Skin(), before)) << "the skin is unchanged";
      } else {
        EXPECT_FALSE(h.error().shown());
      }
      if (c.loaded) {
        const engine::Image skin = h.Skin();
        EXPECT_TRUE(UpperHalfIs(skin, *c.loaded)) << "the downloaded skin is on the character";
        // A 64x32 file has no lower half to compare with, so only a 64x64 skin must match in every
        // pixel.
        if (c.loaded->height() == 64) {
          EXPECT_TRUE(SamePixels(skin, *c.loaded));
        }
      }
    }
  }
}

TEST(OnlineSkinTest, TheWaitingDialogStaysUntilTheAnswerComes) {
  Online h;
  platform::FakeWeb::Answer slow;
  slow.body = PngBytes(PatternImage(64, 64, 3));
  // Each frame uses up one held poll: after five frames the answer is still out, and the sixth
  // delivers it.
  slow.heldPolls = 5;
  h.web.SetAnswer(std::string(kBase) + "Slowpoke.png", slow);
  h.ByName("Slowpoke");
  h.Frames(5);
  EXPECT_TRUE(h.waiting().shown());
  EXPECT_EQ(h.downloads(), 1u);
  h.Frames(1);
  EXPECT_FALSE(h.waiting().shown());
  EXPECT_FALSE(h.error().shown());
  EXPECT_TRUE(SamePixels(h.Skin(), PatternImage(64, 64, 3)));
}

TEST(OnlineSkinTest, TwoQuickRandomLoadsBothLoadAndTheLaterFinishStays) {
  Online h;
  const engine::Image first = PatternImage(64, 64, 1), second = PatternImage(64, 64, 2);
  platform::FakeWeb::Answer late;
  late.body = PngBytes(first);
  late.heldPolls = 3;
  h.web.SetAnswer(std::string(kBase) + "First.png", late);
  h.web.SetBody(std::string(kBase) + "Second.png", PngBytes(second));
  app::RandomSkinController& r = *h.sceneRoot().controller->randomSkin;
  r.skinNames = {"First", "Second"};
  r.index = 0;
  h.Random();
  h.Random();  // does not cancel the first
  // Both requests are out before any frame runs, one for each name in the list.
  EXPECT_EQ(h.web.pendingCount(), 2u);
  h.Frames(1);
  EXPECT_TRUE(SamePixels(h.Skin(), second)) << "the quicker answer loads first";
  // The two downloads share one dialog, so the first to finish closes it while the other still
  // runs.
  EXPECT_FALSE(h.waiting().shown()) << "its end closes the dialog";
  // Frames two to four: three polls are held, so the late answer lands on the fourth frame and
  // replaces the skin already loaded.
  h.Frames(3);
  EXPECT_TRUE(SamePixels(h.Skin(), first)) << "the later finish wins";
  EXPECT_EQ(h.downloads(), 0u);
}

TEST(OnlineSkinTest, WithoutAWebServiceTheDownloadFailsAtOnce) {
  Online h;
  h.services.web = nullptr;
  engine::log::Capture log;
  h.Random();
  // No frame is run before these checks: the error is up and the dialog closed by the time the
  // call returns.
  EXPECT_TRUE(h.error().shown());
  EXPECT_EQ(h.error().info->text, kRandom);
  EXPECT_FALSE(h.waiting().shown());
  EXPECT_TRUE(log.Contains(engine::log::Level::Error, "no web service"));
}

TEST(OnlineSkinTest, FailuresAreLoggedWithTheAddressAndTheReason) {
  Online h;
  engine::log::Capture log;
  // The body is empty as well, yet the logged reason is the status.
  h.web.SetBody(std::string(kBase) + "Nobody.png", "", 404);
  h.ByName("Nobody");
  h.Frames(1);
  EXPECT_TRUE(log.Contains(engine::log::Level::Error,
                           "Skin download failed: https://minotar.net/skin/Nobody.png: HTTP 404"));
  h.web.SetBody(std::string(kBase) + "Text.png", "plain words");
  h.ByName("Text");
  h.Frames(1);
  // Only the start of the reason is matched, so the decoder's own wording after "PNG: " can change
  // freely.
  EXPECT_TRUE(log.Contains(engine::log::Level::Error, "the answer is not an image (PNG: "));
}

}  // namespace
}  // namespace testing_app
