#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "engine/image/Png.h"
#include "engine/image/Resources.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A throwaway asset folder, and spdlog's default logger swapped for one whose lines the test
// can read.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("vx_resources_test_" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "assets" / "Skins");
    sink_ = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64);
    previous_ = spdlog::default_logger();
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("test", sink_));
  }
  void TearDown() override {
    spdlog::set_default_logger(previous_);
    fs::remove_all(root_);
  }

  fs::path assets() const { return root_ / "assets"; }

  void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  void WritePng(const fs::path& path, int w, int h, Rgba8 fill) {
    Image img(w, h);
    for (int x = 0; x < w; ++x)
      for (int y = 0; y < h; ++y) img.SetPixel8(x, y, fill);
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(EncodePng(img, png).ok());
    WriteFile(path, std::string(png.begin(), png.end()));
  }
  std::size_t ErrorLines(const std::string& part) const {
    std::size_t n = 0;
    for (const auto& msg : sink_->last_raw()) {
      if (msg.level == spdlog::level::err &&
          std::string_view(msg.payload.data(), msg.payload.size()).find(part) != std::string::npos)
        ++n;
    }
    return n;
  }

  fs::path root_;
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
  std::shared_ptr<spdlog::logger> previous_;
};

TEST_F(ResourcesTest, ImagesAreLoadedOnceAndShared) {
  WritePng(assets() / "Skins" / "tmp.png", 2, 2, {10, 20, 30, 40});
  Resources res(assets());
  const auto first = res.LoadImage("Skins/tmp");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetPixel8(1, 1), (Rgba8{10, 20, 30, 40}));

  // A caller's change (a scratch image being decoded into) is what the next caller sees, even
  // after the file on disk changed or vanished.
  first->Reinitialize(5, 5);
  fs::remove(assets() / "Skins" / "tmp.png");
  const auto second = res.LoadImage("Skins/tmp");
  EXPECT_EQ(second.get(), first.get());
  EXPECT_EQ(second->width(), 5);
}

// A loaded image keeps its file's bytes, not its pixels, until they are read; they come back
// the same after every drop (the renderer has them in a texture), even with the file gone.
TEST_F(ResourcesTest, LoadedImagesKeepTheirFileAndMakeThePixelsWhenRead) {
  WritePng(assets() / "Skins" / "tmp.png", 3, 2, {10, 20, 30, 40});
  Resources res(assets());
  const auto image = res.LoadImage("Skins/tmp");
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->pixelsDropped());
  const std::uint64_t version = image->version();
  fs::remove(assets() / "Skins" / "tmp.png");
  EXPECT_EQ(image->GetPixel8(0, 0), (Rgba8{10, 20, 30, 40}));
  image->DropPixels();
  ASSERT_TRUE(image->pixelsDropped());
  EXPECT_EQ(image->width(), 3);
  EXPECT_EQ(image->GetPixel8(2, 1), (Rgba8{10, 20, 30, 40}));
  EXPECT_EQ(image->version(), version);
  EXPECT_EQ(ErrorLines(""), 0u);
}

TEST_F(ResourcesTest, MissingOrCorruptImagesGiveNullAndAnErrorAndAreRetried) {
  Resources res(assets());
  EXPECT_EQ(res.LoadImage("Skins/nothing"), nullptr);
  EXPECT_EQ(ErrorLines("Skins/nothing"), 1u);

  WriteFile(assets() / "Skins" / "bad.png", "\x89PNG\r\n\x1a\n garbage");
  EXPECT_EQ(res.LoadImage("Skins/bad"), nullptr);
  EXPECT_EQ(ErrorLines("Skins/bad"), 1u);

  // Failures are not remembered: once the file is fixed it loads.
  WritePng(assets() / "Skins" / "bad.png", 1, 1, {1, 1, 1, 255});
  const auto fixed = res.LoadImage("Skins/bad");
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(fixed->width(), 1);
}

TEST_F(ResourcesTest, TextIsReturnedByteForByte) {
  WriteFile(assets() / "names.txt", "Alpha\n\nBeta\r\nGamma\n");
  Resources res(assets());
  EXPECT_EQ(res.LoadText("names"), std::string("Alpha\n\nBeta\r\nGamma\n"));
  EXPECT_EQ(res.LoadText("absent"), std::nullopt);
  EXPECT_EQ(ErrorLines("absent"), 1u);
}

TEST_F(ResourcesTest, NamesThatCouldLeaveTheAssetFolderAreRefused) {
  // The targets exist, so only the name check stands between the caller and them.
  WritePng(root_ / "outside.png", 1, 1, {9, 9, 9, 255});
  WriteFile(root_ / "outside.txt", "secret");
  Resources res(assets());
  for (const std::string& name : std::vector<std::string>{
           "../outside", "Skins/../../outside", "/" + (root_ / "outside").string(), "", "..",
           std::string("Skins/a\0b", 9), "..\\outside"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(res.LoadImage(name), nullptr);
    EXPECT_EQ(res.LoadText(name), std::nullopt);
    EXPECT_EQ(res.PathOf(name, ".wav"), std::nullopt);
  }
  EXPECT_EQ(res.PathOf("sounds/click", ".wav"), assets() / "sounds" / "click.wav");
}

// ---- The app's shipped assets ----

// One face rectangle in file coordinates (column, row from the top).
struct FaceRect {
  int x, y, w, h;
};

// The six faces of a box with size W x H x D and texture origin (u, v), in file coordinates,
// in the order top, bottom, right, front, left, back.
std::array<FaceRect, 6> BoxFaces(int u, int v, int w, int h, int d) {
  return {{{u + d, v, w, d},
           {u + d + w, v, w, d},
           {u, v + d, d, h},
           {u + d, v + d, w, h},
           {u + d + w, v + d, d, h},
           {u + 2 * d + w, v + d, w, h}}};
}

struct Box {
  const char* name;
  int u, v, w, h, d;
};
constexpr Box kBaseBoxes[] = {{"head", 0, 0, 8, 8, 8},        {"right leg", 0, 16, 4, 12, 4},
                              {"body", 16, 16, 8, 12, 4},     {"right arm", 40, 16, 4, 12, 4},
                              {"left leg", 16, 48, 4, 12, 4}, {"left arm", 32, 48, 4, 12, 4}};

std::shared_ptr<Image> ShippedImage(const char* name) {
  Resources res(fs::path(VX_TEST_SRC_DIR) / "assets");
  return res.LoadImage(name);
}

// File pixel (x, r), r from the top.
Rgba8 FilePixel(const Image& img, int x, int r) { return img.GetPixel8(x, img.height() - 1 - r); }

TEST(ShippedAssetsTest, DefaultSkinCoversEveryBaseFaceAndNothingOutsideTheLayout) {
  const auto steve = ShippedImage("Skins/steve");
  ASSERT_NE(steve, nullptr);
  ASSERT_EQ(steve->width(), 64);
  ASSERT_EQ(steve->height(), 64);

  std::vector<bool> used(64 * 64, false);
  for (const Box& box : kBaseBoxes) {
    for (const FaceRect& f : BoxFaces(box.u, box.v, box.w, box.h, box.d))
      for (int x = f.x; x < f.x + f.w; ++x)
        for (int r = f.y; r < f.y + f.h; ++r) {
          used[r * 64 + x] = true;
          ASSERT_EQ(FilePixel(*steve, x, r).a, 255) << box.name << " file pixel " << x << "," << r;
        }
  }
  // Overlay boxes may hold clothing; everything else of the file stays transparent.
  constexpr Box kOverlays[] = {{"hat", 32, 0, 8, 8, 8},
                               {"right leg overlay", 0, 32, 4, 12, 4},
                               {"body overlay", 16, 32, 8, 12, 4},
                               {"right arm overlay", 40, 32, 4, 12, 4},
                               {"left leg overlay", 0, 48, 4, 12, 4},
                               {"left arm overlay", 48, 48, 4, 12, 4}};
  int overlayPixels = 0;
  for (const Box& box : kOverlays)
    for (const FaceRect& f : BoxFaces(box.u, box.v, box.w, box.h, box.d))
      for (int x = f.x; x < f.x + f.w; ++x)
        for (int r = f.y; r < f.y + f.h; ++r) {
          used[r * 64 + x] = true;
          overlayPixels += FilePixel(*steve, x, r).a != 0;
        }
  EXPECT_GT(overlayPixels, 0);
  for (int x = 0; x < 64; ++x)
    for (int r = 0; r < 64; ++r)
      if (!used[r * 64 + x]) {
        ASSERT_EQ(FilePixel(*steve, x, r).a, 0) << x << "," << r;
      }
}

TEST(ShippedAssetsTest, DefaultSkinTellsLeftFromRight) {
  const auto steve = ShippedImage("Skins/steve");
  ASSERT_NE(steve, nullptr);
  // Front faces read left to right as seen from the front, so a mirrored model shows up as a
  // front face that differs from its own mirror image, and as arms and legs that differ.
  auto mirroredDiffers = [&](FaceRect f) {
    for (int x = 0; x < f.w; ++x)
      for (int r = f.y; r < f.y + f.h; ++r)
        if (FilePixel(*steve, f.x + x, r) != FilePixel(*steve, f.x + f.w - 1 - x, r)) return true;
    return false;
  };
  EXPECT_TRUE(mirroredDiffers({8, 8, 8, 8})) << "head front";
  EXPECT_TRUE(mirroredDiffers({20, 20, 8, 12})) << "body front";
  auto sameFace = [&](FaceRect a, FaceRect b) {
    for (int x = 0; x < a.w; ++x)
      for (int r = 0; r < a.h; ++r)
        if (FilePixel(*steve, a.x + x, a.y + r) != FilePixel(*steve, b.x + x, b.y + r))
          return false;
    return true;
  };
  EXPECT_FALSE(sameFace({44, 20, 4, 12}, {36, 52, 4, 12})) << "arm fronts";
  EXPECT_FALSE(sameFace({4, 20, 4, 12}, {20, 52, 4, 12})) << "leg fronts";
}

TEST(ShippedAssetsTest, OtherSkinsHaveTheirSizes) {
  const auto blank = ShippedImage("Skins/blank");
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(blank->width(), 64);
  EXPECT_EQ(blank->height(), 32);
  // The legacy layout's base boxes are drawn; the hat stays clear so it never hides the head.
  for (const Box& box : {kBaseBoxes[0], kBaseBoxes[1], kBaseBoxes[2], kBaseBoxes[3]})
    for (const FaceRect& f : BoxFaces(box.u, box.v, box.w, box.h, box.d))
      EXPECT_EQ(FilePixel(*blank, f.x + 1, f.y + 1).a, 255) << box.name;
  EXPECT_EQ(FilePixel(*blank, 40, 8).a, 0);

  const auto empty = ShippedImage("Skins/empty");
  ASSERT_NE(empty, nullptr);
  ASSERT_EQ(empty->width(), 64);
  ASSERT_EQ(empty->height(), 64);
  for (std::size_t k = 3; k < empty->sizeInBytes(); k += 4) ASSERT_EQ(empty->data()[k], 0);

  for (const char* scratch : {"Skins/disk_tmp", "Skins/internet_tmp"}) {
    const auto img = ShippedImage(scratch);
    ASSERT_NE(img, nullptr) << scratch;
    EXPECT_EQ(img->width(), 2);
    EXPECT_EQ(img->height(), 2);
  }
}

TEST(ShippedAssetsTest, NameListsHoldDistinctPlayerNames) {
  Resources res(fs::path(VX_TEST_SRC_DIR) / "assets");
  // [A-Za-z0-9_]{3,16}, by hand: g++ 12's <regex> warns (maybe-uninitialized) under ASan.
  const auto isPlayerName = [](const std::string& name) {
    return name.size() >= 3 && name.size() <= 16 &&
           std::all_of(name.begin(), name.end(), [](char ch) {
             return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
                    (ch >= '0' && ch <= '9') || ch == '_';
           });
  };
  for (const char* list : {"catalog", "skins_list"}) {
    SCOPED_TRACE(list);
    const auto text = res.LoadText(list);
    ASSERT_TRUE(text.has_value());
    // Split as the app does, at every line feed keeping empty entries: a trailing newline
    // would give an empty name, so there must be none.
    std::set<std::string> names;
    std::size_t count = 0;
    std::stringstream in(*text);
    for (std::string name; std::getline(in, name, '\n'); ++count) {
      EXPECT_TRUE(isPlayerName(name)) << "\"" << name << "\"";
      names.insert(name);
    }
    EXPECT_NE(text->back(), '\n');
    EXPECT_GE(count, 16u);  // the catalogue needs at least two pages of eight
    EXPECT_EQ(names.size(), count) << "duplicate names";
  }
}

TEST(ShippedAssetsTest, ClickSoundIsAShortMono16BitWave) {
  Resources res(fs::path(VX_TEST_SRC_DIR) / "assets");
  const auto path = res.PathOf("sounds/click", ".wav");
  ASSERT_TRUE(path.has_value());
  std::vector<std::uint8_t> wav;
  ASSERT_TRUE(ReadFileCapped(path->string(), 1 << 20, wav).ok());
  ASSERT_GE(wav.size(), 44u);
  auto u16 = [&](std::size_t at) { return wav[at] | (wav[at + 1] << 8); };
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(u16(at) | (u16(at + 2) << 16));
  };
  EXPECT_EQ(0, std::memcmp(wav.data(), "RIFF", 4));
  EXPECT_EQ(u32(4), wav.size() - 8);
  EXPECT_EQ(0, std::memcmp(wav.data() + 8, "WAVEfmt ", 8));
  EXPECT_EQ(u16(20), 1);       // PCM
  EXPECT_EQ(u16(22), 1);       // mono
  EXPECT_EQ(u32(24), 44100u);  // sample rate
  EXPECT_EQ(u16(34), 16);      // bits per sample
  EXPECT_EQ(0, std::memcmp(wav.data() + 36, "data", 4));
  const std::uint32_t dataBytes = u32(40);
  ASSERT_EQ(dataBytes + 44, wav.size());
  const double seconds = dataBytes / 2 / 44100.0;
  EXPECT_GT(seconds, 0.02);
  EXPECT_LT(seconds, 0.08);

  // Audible, not clipped, and it ends in silence so it never pops.
  int peak = 0;
  for (std::size_t at = 44; at < wav.size(); at += 2)
    peak = std::max(peak, std::abs(static_cast<int>(static_cast<std::int16_t>(u16(at)))));
  EXPECT_GT(peak, 3000);
  EXPECT_LT(peak, 32767);
  EXPECT_LT(std::abs(static_cast<int>(static_cast<std::int16_t>(u16(wav.size() - 2)))), 64);
}

}  // namespace
}  // namespace engine
