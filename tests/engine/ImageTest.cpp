#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/image/Image.h"

namespace engine {
namespace {

constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kHalfBlue{0, 0, 255, 128};

TEST(ImageTest, NewImagesAreTransparentBlackOrEmpty) {
  Image empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(empty.width(), 0);
  EXPECT_EQ(empty.sizeInBytes(), 0u);

  Image img(3, 2);
  EXPECT_EQ(img.width(), 3);
  EXPECT_EQ(img.height(), 2);
  ASSERT_EQ(img.sizeInBytes(), 3u * 2u * 4u);
  for (std::size_t k = 0; k < img.sizeInBytes(); ++k) EXPECT_EQ(img.data()[k], 0) << k;

  // Degenerate sizes give an empty image, never a 0xN or negative one.
  for (auto [w, h] : {std::pair{-1, 4}, {4, 0}, {0, 0}, {5, -7}}) {
    Image bad(w, h);
    EXPECT_TRUE(bad.empty());
    EXPECT_EQ(bad.width(), 0);
    EXPECT_EQ(bad.height(), 0);
  }
}

TEST(ImageTest, RowsAreStoredBottomUp) {
  Image img(4, 3);
  img.SetPixel8(1, 0, kRed);       // bottom row: first in memory
  img.SetPixel8(2, 2, kHalfBlue);  // top row: last in memory
  const std::uint8_t* d = img.data();
  EXPECT_EQ(0, std::memcmp(d + (0 * 4 + 1) * 4, &kRed, 4));
  EXPECT_EQ(0, std::memcmp(d + (2 * 4 + 2) * 4, &kHalfBlue, 4));
  EXPECT_EQ(img.GetPixel8(1, 0), kRed);
  EXPECT_EQ(img.GetPixel8(2, 2), kHalfBlue);
  EXPECT_EQ(img.GetPixel8(1, 2), Rgba8{});
}

TEST(ImageTest, FloatPixelsAreQuantisedAndClamped) {
  Image img(2, 1);
  img.SetPixel(0, 0, {0.5f, 1.0f, 0.0f, 0.25f});
  EXPECT_EQ(img.GetPixel8(0, 0), (Rgba8{128, 255, 0, 64}));
  img.SetPixel(1, 0, {-3.0f, 7.0f, 0.999f, 1.0f});
  EXPECT_EQ(img.GetPixel8(1, 0), (Rgba8{0, 255, 255, 255}));
  // Every 8-bit value survives the float round trip exactly.
  for (int v = 0; v < 256; ++v) {
    const Rgba8 p{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(255 - v), 7,
                  static_cast<std::uint8_t>(v)};
    img.SetPixel(0, 0, FromRgba8(p));
    ASSERT_EQ(img.GetPixel8(0, 0), p) << v;
    ASSERT_EQ(img.GetPixel(0, 0), FromRgba8(p)) << v;
  }
}

TEST(ImageTest, OutOfRangeReadsAreTransparentAndWritesAreIgnored) {
  Image img(3, 2);
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 2; ++y) img.SetPixel8(x, y, kRed);
  const std::vector<std::uint8_t> before(img.data(), img.data() + img.sizeInBytes());
  const std::uint64_t version = img.version();

  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {3, 2}, {-100000, 5}}) {
    EXPECT_EQ(img.GetPixel8(x, y), Rgba8{}) << x << "," << y;
    EXPECT_EQ(img.GetPixel(x, y), Color{}) << x << "," << y;
    img.SetPixel8(x, y, kHalfBlue);
    img.SetPixel(x, y, {0, 1, 0, 1});
  }
  EXPECT_EQ(std::vector<std::uint8_t>(img.data(), img.data() + img.sizeInBytes()), before);
  EXPECT_EQ(img.version(), version);

  Image empty;
  EXPECT_EQ(empty.GetPixel8(0, 0), Rgba8{});
  empty.SetPixel8(0, 0, kRed);
  EXPECT_TRUE(empty.empty());
}

TEST(ImageTest, VersionChangesWithEveryContentChangeAndIsUniqueAcrossImages) {
  Image a(2, 2);
  Image b(2, 2);
  EXPECT_NE(a.version(), b.version());  // same pixels, but a cache must not mix the two up

  std::uint64_t last = a.version();
  auto expectNewVersion = [&](const char* what) {
    EXPECT_NE(a.version(), last) << what;
    last = a.version();
  };
  a.SetPixel8(0, 0, kRed);
  expectNewVersion("SetPixel8");
  a.SetPixel(1, 1, {1, 1, 1, 1});
  expectNewVersion("SetPixel");
  a.Reinitialize(2, 2);
  expectNewVersion("Reinitialize to the same size");
  ASSERT_TRUE(a.Assign(1, 1, {1, 2, 3, 4}));
  expectNewVersion("Assign");
  (void)a.GetPixel8(0, 0);
  EXPECT_EQ(a.version(), last) << "reads must not change the version";

  // A copy holds the same pixels and so the same version, until one of them changes.
  Image copy = a;
  EXPECT_EQ(copy.version(), a.version());
  copy.SetPixel8(0, 0, kHalfBlue);
  EXPECT_NE(copy.version(), a.version());
  EXPECT_EQ(a.GetPixel8(0, 0), (Rgba8{1, 2, 3, 4}));

  // Replacing an image by assignment still gives a version the old content never had.
  const std::uint64_t old = b.version();
  b = Image(2, 2);
  EXPECT_NE(b.version(), old);
}

// An image with a maker may drop its pixels; every reader still finds them, and any change of
// content makes them the image's own again (a later drop keeps them).
TEST(ImageTest, DroppedPixelsAreMadeAgainAndAChangeForgetsTheMaker) {
  int made = 0;
  const std::vector<std::uint8_t> pixels = {255, 0, 0, 255, 0, 0, 255, 128};  // 2 x 1
  Image img;
  ASSERT_TRUE(img.Assign(2, 1, std::vector<std::uint8_t>(pixels)));
  img.SetPixelMaker(std::make_shared<const Image::PixelMaker>([&] {
    ++made;
    return pixels;
  }));
  const std::uint64_t version = img.version();

  // Each reader: one drop, one read, the same content and version, one making.
  const std::vector<std::pair<const char*, std::function<bool(const Image&)>>> reads = {
      {"GetPixel8", [](const Image& i) { return i.GetPixel8(1, 0) == kHalfBlue; }},
      {"GetPixel", [](const Image& i) { return i.GetPixel(0, 0).r == 1.0f; }},
      {"data", [&](const Image& i) { return std::memcmp(i.data(), pixels.data(), 8) == 0; }},
      {"sizeInBytes", [](const Image& i) { return i.sizeInBytes() == 8; }},
  };
  for (const auto& [what, read] : reads) {
    img.DropPixels();
    EXPECT_TRUE(img.pixelsDropped()) << what;
    EXPECT_EQ(img.width(), 2) << what;
    EXPECT_TRUE(read(img)) << what;
    EXPECT_FALSE(img.pixelsDropped()) << what;
    EXPECT_EQ(img.version(), version) << what;
  }
  EXPECT_EQ(made, 4);

  // A copy of a dropped image makes its own pixels from the shared maker.
  img.DropPixels();
  const Image copy = img;
  EXPECT_EQ(copy.GetPixel8(0, 0), kRed);

  // A pixel written to a dropped image lands on the made pixels; from then on nothing drops.
  img.SetPixel8(0, 0, kHalfBlue);
  EXPECT_EQ(img.GetPixel8(1, 0), kHalfBlue);
  img.DropPixels();
  EXPECT_FALSE(img.pixelsDropped());
  EXPECT_EQ(img.GetPixel8(0, 0), kHalfBlue);

  // Without a maker, or after a replacement, a drop does nothing.
  Image plain(2, 2);
  plain.DropPixels();
  EXPECT_FALSE(plain.pixelsDropped());
  Image replaced = copy;
  replaced.Reinitialize(1, 1);
  replaced.DropPixels();
  EXPECT_FALSE(replaced.pixelsDropped());
  EXPECT_EQ(replaced.GetPixel8(0, 0), (Rgba8{}));

  // An image made when read has its size at once and its pixels at the first read.
  int later = 0;
  const Image lazy = Image::MadeWhenRead(2, 1, std::make_shared<const Image::PixelMaker>([&] {
    ++later;
    return pixels;
  }));
  const std::uint64_t lazyVersion = lazy.version();
  EXPECT_EQ(lazy.width(), 2);
  EXPECT_TRUE(lazy.pixelsDropped());
  EXPECT_EQ(later, 0);
  EXPECT_EQ(lazy.GetPixel8(1, 0), kHalfBlue);
  EXPECT_EQ(later, 1);
  EXPECT_EQ(lazy.version(), lazyVersion);
  EXPECT_TRUE(Image::MadeWhenRead(0, 3, nullptr).empty());

  // A maker that can no longer give the pixels leaves transparent black of the same size.
  Image failing;
  ASSERT_TRUE(failing.Assign(2, 1, std::vector<std::uint8_t>(pixels)));
  failing.SetPixelMaker(
      std::make_shared<const Image::PixelMaker>([] { return std::vector<std::uint8_t>{}; }));
  failing.DropPixels();
  EXPECT_EQ(failing.sizeInBytes(), 8u);
  EXPECT_EQ(failing.GetPixel8(0, 0), (Rgba8{}));
}

// Opaque follows the content: one pixel short of alpha 255 is not, a change is seen at once,
// and an image whose pixels were dropped is read from its maker and keeps them dropped.
TEST(ImageTest, OpaqueFollowsTheContentAndLeavesDroppedPixelsDropped) {
  EXPECT_FALSE(Image().Opaque());
  EXPECT_FALSE(Image(2, 2).Opaque()) << "transparent black";
  Image img(2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) img.SetPixel8(x, y, kRed);
  EXPECT_TRUE(img.Opaque());
  img.SetPixel8(1, 1, {255, 0, 0, 254});
  EXPECT_FALSE(img.Opaque());
  img.SetPixel8(1, 1, kRed);
  EXPECT_TRUE(img.Opaque());

  int made = 0;
  const Image icon = Image::MadeWhenRead(
      1, 2, std::make_shared<const Image::PixelMaker>([&made] {
        ++made;
        return std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 128};
      }));
  EXPECT_FALSE(icon.Opaque());
  EXPECT_FALSE(icon.Opaque());
  EXPECT_EQ(made, 1) << "asked again of the same content";
  EXPECT_TRUE(icon.pixelsDropped());
}

TEST(ImageTest, ReinitializeResizesAndClears) {
  Image img(2, 2);
  img.SetPixel8(1, 1, kRed);
  img.Reinitialize(5, 3);
  EXPECT_EQ(img.width(), 5);
  EXPECT_EQ(img.height(), 3);
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 3; ++y) ASSERT_EQ(img.GetPixel8(x, y), Rgba8{});
  img.Reinitialize(-1, 3);
  EXPECT_TRUE(img.empty());
}

TEST(ImageTest, AssignTakesExactlySizedBuffersOnly) {
  Image img(1, 1);
  img.SetPixel8(0, 0, kRed);
  const std::uint64_t version = img.version();
  EXPECT_FALSE(img.Assign(2, 2, std::vector<std::uint8_t>(15)));
  EXPECT_FALSE(img.Assign(-1, -4, std::vector<std::uint8_t>(16)));
  EXPECT_EQ(img.width(), 1);
  EXPECT_EQ(img.GetPixel8(0, 0), kRed);
  EXPECT_EQ(img.version(), version);

  // Bytes are taken as bottom-up rows: the first four bytes are pixel (0, 0).
  ASSERT_TRUE(img.Assign(1, 2, {9, 8, 7, 6, 1, 2, 3, 4}));
  EXPECT_EQ(img.GetPixel8(0, 0), (Rgba8{9, 8, 7, 6}));
  EXPECT_EQ(img.GetPixel8(0, 1), (Rgba8{1, 2, 3, 4}));
}

// What an image can say of the pixels set since one of its versions: the box around them while
// its record reaches back that far, each ask starting a new record; nothing it can vouch for
// across a resize, a whole new buffer, or another image's version.
TEST(ImageChangesTest, TheBoxOfPixelsSetSinceAVersionWhileTheRecordReachesBack) {
  Image image(8, 8);
  Image::Box box;
  const std::uint64_t v0 = image.version();
  EXPECT_TRUE(image.ChangedSince(v0, box));
  EXPECT_TRUE(box.empty()) << "nothing since now";
  image.SetPixel8(1, 2, {1, 2, 3, 255});
  image.SetPixel8(4, 3, {1, 2, 3, 255});
  ASSERT_TRUE(image.ChangedSince(v0, box));
  EXPECT_EQ(box, (Image::Box{1, 2, 5, 4}));

  const std::uint64_t v1 = image.version();
  image.SetPixel8(7, 7, {0, 0, 0, 255});
  ASSERT_TRUE(image.ChangedSince(v1, box));
  EXPECT_EQ(box, (Image::Box{7, 7, 8, 8})) << "asked at v1: only what came after";
  ASSERT_TRUE(image.ChangedSince(v0, box));
  EXPECT_EQ(box, (Image::Box{1, 2, 8, 8}));

  const std::uint64_t v2 = image.version();
  for (int k = 0; k < 20; ++k) {  // more records than are kept
    image.SetPixel8(k % 8, 0, {0, 0, 0, 255});
    ASSERT_TRUE(image.ChangedSince(image.version(), box));
  }
  EXPECT_FALSE(image.ChangedSince(v2, box)) << "too long ago";
  EXPECT_FALSE(image.ChangedSince(Image(8, 8).version(), box)) << "another image's version";

  const std::uint64_t v3 = image.version();
  image.Reinitialize(8, 8);
  EXPECT_FALSE(image.ChangedSince(v3, box));
  const std::uint64_t v4 = image.version();
  ASSERT_TRUE(image.Assign(8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 0)));
  EXPECT_FALSE(image.ChangedSince(v4, box));
  image.SetPixel8(-1, 0, {0, 0, 0, 255});  // outside: no change at all
  EXPECT_TRUE(image.ChangedSince(image.version(), box));
}

}  // namespace
}  // namespace engine
