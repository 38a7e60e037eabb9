#pragma once
// The interface's two faces (regular and bold) through SDL2_ttf: measures text for layout (it
// is the engine's TextMetrics while the SDL back end lives) and rasterises lines for the UI
// renderer. Sizes are whole framebuffer pixels; an open TTF_Font exists per (size, face) in
// use, at most kMaxOpenFonts of them.
//
// Measure speaks window pixels like the rest of the layout: it measures at the size the renderer
// will draw (fontSize * scale, rounded) and divides back, so layout and drawing agree to the pixel
// on HiDPI screens too. The back end keeps `scale` equal to framebuffer pixels per window pixel.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Status.h"
#include "engine/ui/TextMetrics.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_RWops;

namespace backends {

class TtfFonts : public engine::ui::TextMetrics {
 public:
  static constexpr int kMaxPixelSize = 512;
  static constexpr std::size_t kMaxOpenFonts = 24;

  // A rasterised line: white glyphs with premultiplied alpha, rows top-down, 4 bytes a pixel.
  struct Bitmap {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
  };

  TtfFonts() = default;
  ~TtfFonts() override;
  TtfFonts(const TtfFonts&) = delete;
  TtfFonts& operator=(const TtfFonts&) = delete;

  // Opens both font files (needs TTF_Init first); FreeType reads from them as it needs, so they
  // stay open while this lives. The status names a file that is missing, too large or not a font.
  engine::Status Load(const std::string& regularPath, const std::string& boldPath);

  // Framebuffer pixels per window pixel, for Measure.
  void SetScale(float scale) { scale_ = scale > 0.0f ? scale : 1.0f; }
  // Window pixels; lines split at '\n' give the widest line and the height of the block.
  glm::vec2 Measure(std::string_view utf8, float fontSize, bool bold) const override;

  // Pixel size for a font size in window pixels at `scale`, clamped to 1..kMaxPixelSize.
  static int PixelSize(float fontSize, float scale);
  // Framebuffer pixels, one line, at a pixel size from PixelSize.
  int LineWidth(std::string_view utf8, int pixelSize, bool bold) const;
  int LineHeight(int pixelSize, bool bold) const;  // one line's box
  int LineSkip(int pixelSize, bool bold) const;    // baseline to baseline
  // Empty bitmap for an empty line; error when SDL_ttf fails (the status says why).
  engine::Status Rasterize(std::string_view utf8, int pixelSize, bool bold, Bitmap& out) const;

  // Every measure, rasterisation or line metric counts as a use of its font. A font (a face at
  // a size, with SDL_ttf's glyph cache) not used since `uses()` returned `mark` is closed by
  // CloseUnusedSince, and opened again when next asked for.
  std::uint64_t uses() const { return useCounter_; }
  void CloseUnusedSince(std::uint64_t mark) const;
  std::size_t openFontCount() const { return open_.size(); }

 private:
  struct OpenFont {
    int pixelSize;
    bool bold;
    TTF_Font* font;
    std::uint64_t lastUse;
  };
  TTF_Font* Font(int pixelSize, bool bold) const;

  void CloseAll();

  // Regular, bold. Every open font of a face reads through its one file: SDL_ttf seeks before
  // each read, and this class is used from one thread.
  SDL_RWops* files_[2] = {nullptr, nullptr};
  mutable std::vector<OpenFont> open_;
  mutable std::uint64_t useCounter_ = 0;
  float scale_ = 1.0f;
};

}  // namespace backends
