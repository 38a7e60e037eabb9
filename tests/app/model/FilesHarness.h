#pragma once
// The headless editor with folders of its own in a scratch folder (data, cache, pictures), for
// the tests of the character's files: writing PNG files of made-up skins there, reading back
// what the app wrote, and checking what the faces show and what the dialogs say.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/files/AutoSaveController.h"
#include "app/model/BodyPart.h"
#include "app/model/Pixel.h"
#include "app/screens/dialogs/ErrorCanvas.h"
#include "app/screens/dialogs/InfoCanvas.h"
#include "engine/image/Image.h"
#include "engine/image/Png.h"
#include "engine/ui/Text.h"
#include "platform/FileIo.h"
#include "support/AppHarness.h"

namespace testing_app {

namespace fs = std::filesystem;

// A skin where each pixel has its own colour, opaque (so every face shows it exactly), `salt`
// telling two of them apart.
inline engine::Image PatternSkin(int width, int height, int salt = 0) {
  engine::Image img(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      img.SetPixel8(x, y,
                    {static_cast<std::uint8_t>(x * 4 + salt), static_cast<std::uint8_t>(y * 4),
                     static_cast<std::uint8_t>(x * 3 + y * 5 + salt * 7), 255});
  return img;
}

inline std::vector<std::uint8_t> Png(const engine::Image& img) {
  std::vector<std::uint8_t> png;
  EXPECT_TRUE(engine::EncodePng(img, png).ok());
  return png;
}

inline void WriteBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
  std::vector<std::uint8_t> bytes;
  (void)platform::ReadFile(file, bytes, std::size_t{64} << 20);
  return bytes;
}

// The image in the file; empty when there is none or it does not decode.
inline engine::Image Decoded(const fs::path& file) {
  engine::Image img;
  (void)engine::LoadPngFile(file.string(), img);
  return img;
}

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vx-files-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    folders.data = dir / "data" / "vexelbrush";
    folders.cache = dir / "cache" / "vexelbrush";
    folders.config = dir / "config" / "vexelbrush";
    folders.pictures = dir / "Pictures";
    fs::create_directories(folders.data);
    fs::create_directories(folders.cache);
  }
  void TearDown() override {
    app.reset();
    fs::remove_all(dir);
  }

  // The editor, built (not yet run) on the scratch folders.
  AppHarness& Start() {
    app = std::make_unique<AppHarness>(folders);
    return *app;
  }
  app::Character& character() { return app->character(); }
  fs::path autosave() const { return folders.data / "autosave.png"; }
  app::AutoSaveController& autoSaver() {
    return *app->world.FindObjectOfType<app::AutoSaveController>(true);
  }

  app::ErrorCanvas& error() { return *app->sceneRoot().view->errorCanvas; }
  app::InfoCanvas& info() { return *app->sceneRoot().view->infoCanvas; }
  static std::string Texts(const app::MessageDialog& d) {
    return d.shown() ? d.title->text + " / " + d.info->text : "(hidden)";
  }

  // Every face with a grid shows the skin document (skin pixel by skin pixel), and the document
  // is `skin` on every pixel that a face covers. The number of faces that differ.
  int FacesNotShowing(const engine::Image& skin) {
    int wrong = 0;
    for (app::BodyPart* bp : character().bodyParts) {
      bool ok = bp->HasPixelsData();
      for (int i = 0; ok && i < bp->width; ++i)
        for (int j = 0; ok && j < bp->height; ++j) {
          const int row = bp->reversedPixel ? bp->height - 1 - j : j;
          const int x = bp->skinX + i, y = bp->skinY + j;
          ok = bp->GetPixelColor(i, row) == engine::FromRgba8(skin.GetPixel8(x, y));
        }
      wrong += !ok;
    }
    return wrong;
  }
  // The skin image's bytes, to compare states with.
  std::vector<std::uint8_t> SkinBytes() {
    const engine::Image s = character().document().ToImage();
    return {s.data(), s.data() + s.sizeInBytes()};
  }
  // Paints one cell of the body's front (as a tool would: the cells only).
  app::BodyPart& BodyFront() {
    for (app::BodyPart* bp : character().bodyParts)
      if (bp->gameObject().name() == "Body.front") return *bp;
    ADD_FAILURE() << "no Body.front";
    return *character().bodyParts.front();
  }

  fs::path dir;
  platform::AppFolders folders;
  std::unique_ptr<AppHarness> app;
};

}  // namespace testing_app
