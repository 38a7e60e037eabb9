/*
 * Serves text measuring and line bitmaps from two font files that stay open as streams. Load
 * checks both files and only then puts them in place of the earlier pair. Measuring and drawing
 * alike get their font from Font, which keeps a small cache keyed by pixel size and face and
 * stamps each use with a counter. The const methods therefore still change the cache and the
 * counter. Fonts borrow the streams, so they have to be closed before them.
 */
#include "backends/sdl_gl/TtfFonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/image/AssetLimits.h"
#include "engine/image/Png.h"

namespace backends {

namespace {

constexpr std::size_t kMaxFontFileBytes = engine::AssetLimits::kFontFileBytes;

// Calls f at least once: empty text gives one empty line, and "a\n" gives "a" and then an empty
// line.
template <class F>
void ForEachLine(std::string_view text, F&& f) {
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    f(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

}  // namespace

TtfFonts::~TtfFonts() { CloseAll(); }

// Leaves no font and no file behind, so a second call does nothing and Load can fill the slots
// afterwards.
void TtfFonts::CloseAll() {
  // The fonts first: they read from the files.
  for (OpenFont& f : open_) TTF_CloseFont(f.font);
  open_.clear();
  for (SDL_RWops*& file : files_) {
    if (file != nullptr) SDL_RWclose(file);
    file = nullptr;
  }
}

engine::Status TtfFonts::Load(const std::string& regularPath, const std::string& boldPath) {
  const std::string* paths[2] = {&regularPath, &boldPath};
  SDL_RWops* files[2] = {nullptr, nullptr};
  // Closes whichever of the new streams are open; files_ is untouched, so a failed Load leaves the
  // earlier pair in use.
  const auto fail = [&files](std::string message) {
    for (SDL_RWops* file : files)
      if (file != nullptr) SDL_RWclose(file);
    return engine::Status::Error(std::move(message));
  };
  for (int i = 0; i < 2; ++i) {
    std::uintmax_t bytes = 0;
    if (engine::Status s = engine::CheckFileCapped(*paths[i], kMaxFontFileBytes, bytes); !s)
      return fail("font: " + s.message());
    files[i] = SDL_RWFromFile(paths[i]->c_str(), "rb");
    const Sint64 openBytes = files[i] ? SDL_RWsize(files[i]) : -1;
    // -1 stands for a failed open as well as an unknown size. It has to be caught before the cast
    // below, which would turn it into a huge unsigned number.
    if (openBytes < 0) return fail("font: cannot open file: " + *paths[i]);
    // The file may have been swapped since it was measured; what is open is what counts.
    if (static_cast<std::uint64_t>(openBytes) > kMaxFontFileBytes) {
      return fail("font: file too large (" + std::to_string(openBytes) + " bytes, limit " +
                  std::to_string(kMaxFontFileBytes) + "): " + *paths[i]);
    }
    // The 0 tells SDL_ttf not to own the stream, so closing the probe leaves the file open for
    // later fonts.
    TTF_Font* probe = TTF_OpenFontRW(files[i], 0, 16);
    if (probe == nullptr)
      return fail("font: " + *paths[i] + " is not a usable font: " + TTF_GetError());
    TTF_CloseFont(probe);
  }
  CloseAll();
  files_[0] = files[0];
  files_[1] = files[1];
  return engine::Status::Ok();
}

// Rounds to whole pixels: 13 at scale 1.5 is 19.5 and gives 20. The upper limit is applied while
// the value is still a float, because converting one too large for an int is undefined.
int TtfFonts::PixelSize(float fontSize, float scale) {
  const float px = std::round(fontSize * scale);
  if (!(px >= 1.0f)) return 1;  // also catches NaN
  return static_cast<int>(std::min(px, static_cast<float>(kMaxPixelSize)));
}

// The cache owns the returned font. A later call may evict it, so callers use it at once and don't
// store it.
TTF_Font* TtfFonts::Font(int pixelSize, bool bold) const {
  SDL_RWops* file = files_[bold ? 1 : 0];
  if (file == nullptr) return nullptr;
  ++useCounter_;
  for (OpenFont& f : open_) {
    if (f.pixelSize == pixelSize && f.bold == bold) {
      f.lastUse = useCounter_;
      return f.font;
    }
  }
  // Makes room before opening, so the count stays within kMaxOpenFonts. The entry holds a bare
  // pointer, so erasing it alone would not close the font.
  if (open_.size() >= kMaxOpenFonts) {
    auto oldest = std::min_element(
        open_.begin(), open_.end(),
        [](const OpenFont& a, const OpenFont& b) { return a.lastUse < b.lastUse; });
    TTF_CloseFont(oldest->font);
    open_.erase(oldest);
  }
  // SDL_ttf takes the face to start where the file stands; the other fonts moved it.
  TTF_Font* font =
      SDL_RWseek(file, 0, RW_SEEK_SET) == 0 ? TTF_OpenFontRW(file, 0, pixelSize) : nullptr;
  // A failed open is not remembered; the next request tries again.
  if (font != nullptr) open_.push_back({pixelSize, bold, font, useCounter_});
  return font;
}

// With mark 10, a font last used at 10 is closed and one used at 11 stays, since Font raises the
// counter before stamping.
void TtfFonts::CloseUnusedSince(std::uint64_t mark) const {
  std::erase_if(open_, [mark](const OpenFont& f) {
    if (f.lastUse > mark) return false;
    TTF_CloseFont(f.font);
    return true;
  });
}

// Font comes first, so even an empty line counts as a use.
int TtfFonts::LineWidth(std::string_view utf8, int pixelSize, bool bold) const {
  TTF_Font* font = Font(pixelSize, bold);
  if (font == nullptr || utf8.empty()) return 0;
  int w = 0, h = 0;
  // The copy supplies the terminating zero that a string_view need not have.
  if (TTF_SizeUTF8(font, std::string(utf8).c_str(), &w, &h) != 0) return 0;
  return w;
}

int TtfFonts::LineHeight(int pixelSize, bool bold) const {
  TTF_Font* font = Font(pixelSize, bold);
  return font ? TTF_FontHeight(font) : pixelSize;
}

int TtfFonts::LineSkip(int pixelSize, bool bold) const {
  TTF_Font* font = Font(pixelSize, bold);
  return font ? TTF_FontLineSkip(font) : pixelSize;
}

glm::vec2 TtfFonts::Measure(std::string_view utf8, float fontSize, bool bold) const {
  const int px = PixelSize(fontSize, scale_);
  int widest = 0, lines = 0;
  ForEachLine(utf8, [&](std::string_view line) {
    widest = std::max(widest, LineWidth(line, px, bold));
    ++lines;
  });
  // The last line adds its full box, the ones before it a skip each: three lines with height 19
  // and skip 20 make 59 pixels, or 29.5 at scale 2. Empty text still has one line's height.
  const int height = LineHeight(px, bold) + (lines - 1) * LineSkip(px, bold);
  return glm::vec2(static_cast<float>(widest), static_cast<float>(height)) / scale_;
}

engine::Status TtfFonts::Rasterize(std::string_view utf8, int pixelSize, bool bold,
                                   Bitmap& out) const {
  // Cleared first, so an error leaves an empty bitmap and not the previous line's.
  out = {};
  if (utf8.empty()) return engine::Status::Ok();
  TTF_Font* font = Font(pixelSize, bold);
  if (font == nullptr) return engine::Status::Error(std::string("font: ") + TTF_GetError());
  SDL_Surface* rendered =
      TTF_RenderUTF8_Blended(font, std::string(utf8).c_str(), SDL_Color{255, 255, 255, 255});
  if (rendered == nullptr) return engine::Status::Error(std::string("font: ") + TTF_GetError());
  // Blended output is ARGB8888 today; convert anything else rather than trust it.
  SDL_Surface* argb = rendered->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? rendered
                          : SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  if (argb == nullptr) {
    SDL_FreeSurface(rendered);
    return engine::Status::Error(std::string("font: ") + SDL_GetError());
  }
  out.width = argb->w;
  out.height = argb->h;
  out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
  SDL_LockSurface(argb);
  for (int y = 0; y < out.height; ++y) {
    // Rows are stepped by pitch, as a surface may pad them beyond width * 4 bytes.
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                               static_cast<std::ptrdiff_t>(y) * argb->pitch);
    std::uint8_t* dst =
        &out.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) * 4];
    for (int x = 0; x < out.width; ++x) {
      const std::uint32_t p = row[x];
      // Shifts on the whole 32-bit value give the same channels on either byte order. Colour is
      // scaled by alpha: 255 at alpha 128 becomes 128.
      const std::uint32_t a = p >> 24;
      dst[4 * x + 0] = static_cast<std::uint8_t>(((p >> 16) & 0xFF) * a / 255);
      dst[4 * x + 1] = static_cast<std::uint8_t>(((p >> 8) & 0xFF) * a / 255);
      dst[4 * x + 2] = static_cast<std::uint8_t>((p & 0xFF) * a / 255);
      dst[4 * x + 3] = static_cast<std::uint8_t>(a);
    }
  }
  SDL_UnlockSurface(argb);
  // Without a conversion both pointers name one surface, which must be freed only once.
  if (argb != rendered) SDL_FreeSurface(argb);
  SDL_FreeSurface(rendered);
  return engine::Status::Ok();
}

}  // namespace backends
