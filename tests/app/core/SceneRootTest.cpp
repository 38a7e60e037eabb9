// The scene root: stored settings, the action gate, quitting, the click sound.
#include <gtest/gtest.h>

#include "app/services/SoundController.h"
#include "support/AppHarness.h"

using testing_app::AppHarness;

TEST(SceneRoot, LongAndBoolSettings) {
  AppHarness h;
  app::Scene& s = h.sceneRoot();
  // A key that was never saved reads as 0 or false, not as an error.
  EXPECT_EQ(s.LoadLong("never"), 0);
  EXPECT_FALSE(s.LoadBool("never"));

  // The last value does not fit in 32 bits, so it would come back changed if it were narrowed on
  // the way.
  for (std::int64_t v : {std::int64_t{-5}, std::int64_t{0}, std::int64_t{123456789012345}}) {
    s.SaveLong("k", v);
    EXPECT_EQ(s.LoadLong("k"), v);
  }
  s.SaveLong("zero", 0);
  // Longs are stored as decimal text, and zero is written out too.
  EXPECT_EQ(h.settings.GetString("zero"), "0");

  s.SaveBool("b", true);
  EXPECT_EQ(h.settings.GetInt("b"), 1);
  EXPECT_TRUE(s.LoadBool("b"));
  s.SaveBool("b", false);
  EXPECT_FALSE(s.LoadBool("b"));
  h.settings.SetInt("two", 2);
  // Only a stored 1 counts as true; other numbers do not.
  EXPECT_FALSE(s.LoadBool("two"));
  // Text that only SaveLong could have written, and text it could not.
  for (const char* bad : {"", "12abc", "abc", " 7", "99999999999999999999"}) {
    h.settings.SetString("bad", bad);
    EXPECT_EQ(s.LoadLong("bad"), 0) << '"' << bad << '"';
  }
}

TEST(SceneRoot, AllowActionFollowsTheScreensOwnFlags) {
  AppHarness h;
  h.Frames(1);
  app::RootController& root = *h.sceneRoot().controller;
  // The three screen pointers are not set yet, and AllowAction has to take that as nothing open.
  EXPECT_TRUE(root.AllowAction());  // no modal screen exists yet

  engine::GameObject& hidden = h.world.CreateObject("HiddenParent");
  hidden.SetActive(false);
  engine::GameObject* screens[3] = {&h.world.CreateObject("A", &hidden),
                                    &h.world.CreateObject("B", &hidden),
                                    &h.world.CreateObject("C", &hidden)};
  root.colorPickerObject = screens[0];
  root.bodyPartsViewerObject = screens[1];
  root.newCharacterObject = screens[2];
  for (auto* s : screens) s->SetActive(false);
  EXPECT_TRUE(root.AllowAction());
  for (auto* open : screens) {
    open->SetActive(true);  // open by its own flag, though its parent is hidden
    EXPECT_FALSE(open->activeInHierarchy());
    EXPECT_FALSE(root.AllowAction()) << open->name();
    // Closed again, so that each pass tests one screen alone.
    open->SetActive(false);
  }
  EXPECT_TRUE(root.AllowAction());
}

TEST(SceneRoot, EscapeOrBackQuitsAtOnce) {
  for (engine::Key key : {engine::Key::Escape, engine::Key::Back}) {
    // A fresh app for each key, so the first key's quit request cannot pass for the second's.
    AppHarness h;
    h.Frames(2);
    EXPECT_FALSE(h.world.quitRequested());
    h.backend.KeyPress(key);
    h.Frames(1);
    EXPECT_TRUE(h.world.quitRequested());
  }
}

TEST(SceneRoot, ClickSoundIsAOneShotOverEarlierClicks) {
  AppHarness h;
  h.Frames(1);
  app::SoundController& sound = *h.sceneRoot().controller->sound;
  // An id of 0 means that the clip did not load, and the count below would then prove nothing.
  ASSERT_NE(sound.clickSound, 0u) << "the click clip loads from assets/sounds/click.wav";
  sound.PlayClickSound();
  sound.PlayClickSound();
  // The second play neither replaces the first nor is dropped because of it.
  EXPECT_EQ(h.audio.PlayCount(sound.clickSound), 2);
}
