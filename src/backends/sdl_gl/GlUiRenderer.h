#pragma once
// Draws the interface's draw list over the model: GlDevice::DrawUi hands each frame's list here.
// Every rect and text line is a textured quad (a 1x1 white texture stands in for "no sprite"),
// cut to its clip on the CPU, and gathered into batches of one texture each: a quad joins an
// earlier batch of its texture when nothing drawn after that batch overlaps it, so a software
// driver's cost per draw is paid per texture on screen rather than per quad. One upload a frame
// holds every batch.
//
// Spaces: draw-list rects are window pixels from the top-left; they are multiplied by uiScale
// into framebuffer pixels (top-left origin) on the CPU, so text can be snapped to whole pixels,
// and the shader's projection maps framebuffer pixels to clip space. The frame's region is the
// scissor (glScissor wants framebuffer pixels from the bottom-left, converted in ApplyClip); the
// list's own clips cut the quads.
//
// Filtering: sprites carry mipmaps and are minified with trilinear filtering; a sprite drawn at
// twice its size or more is drawn as with nearest filtering, so pixel-art icons, skin previews
// and nine-slice frames stay sharp instead of smearing their border texels into the middle.
// Text is drawn at one texel per pixel (level 0, bilinear at texel centres: exact). A plain
// sprite's texture starts its chain at the finest level its draws have read (trilinear
// filtering reads no level finer than log2 of the texels a pixel spans), so an icon drawn at a
// third of its size holds a quarter of level 0's bytes. Drawn larger later, it is made again
// with the finer levels; it never drops them for the same pixels.
//
// Blending is premultiplied alpha (ONE, ONE_MINUS_SRC_ALPHA): sprite and text texels are
// premultiplied on upload and tints in the vertex colour, so linearly filtered and mipmapped
// icon edges do not pick up dark fringes from transparent texels.
//
// Draw states: a software driver (Mesa's llvmpipe) compiles a shader for each mix of sampler
// and texture kind it meets, which is most of a cold start. So the interface has one draw
// state whatever sizes its icons, previews and lines have: every texture is a power of two on
// each side (an item is placed at its corner, sprites with their edge pixels repeated into the
// padding, as clamping would give), every texture has mip levels, and one sampler (trilinear,
// bilinear when magnified) reads them all. Sharp magnification is the vertex's `pixel` flag:
// the shader moves the lookup to the centre of the texel it falls in, where bilinear filtering
// gives that texel alone, and keeps the derivatives of the true coordinates so that the level
// of detail is unchanged.
#include <epoxy/gl.h>

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "backends/sdl_gl/GlProgram.h"
#include "backends/sdl_gl/GlTextureCache.h"
#include "engine/Color.h"
#include "engine/Status.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/ui/DrawList.h"

namespace engine {
class Image;
}

namespace backends {

class TtfFonts;

class GlUiRenderer {
 public:
  static constexpr std::size_t kMaxTextTextures = 256;
  static constexpr std::size_t kMaxSpriteTextures = 128;
  // Texture bytes (padding and mip chain included) the caches keep past the current frame: a
  // screen's text takes well under a MiB at common sizes, a sprite a few KiB to a few MiB.
  static constexpr std::size_t kTextTextureBytes = std::size_t{4} << 20;
  static constexpr std::size_t kSpriteTextureBytes = std::size_t{32} << 20;

  explicit GlUiRenderer(const TtfFonts& fonts);
  ~GlUiRenderer();
  GlUiRenderer(const GlUiRenderer&) = delete;
  GlUiRenderer& operator=(const GlUiRenderer&) = delete;

  // Needs the GL context current.
  engine::Status Init();
  // Draws inside `region` (framebuffer pixels from the top-left) only: quads wholly outside
  // it, or outside the clip they are under, are dropped before they reach GL. Commands before
  // `firstDrawn` only open and close their clips. A region that is the whole framebuffer lets
  // go of the text and sprite textures it did not draw.
  void Draw(const engine::ui::DrawList& list, float uiScale, glm::ivec2 framebufferSize,
            engine::PixelRect region, std::size_t firstDrawn = 0);

  std::size_t textTextureCount() const { return text_.size(); }
  std::size_t textTextureBytes() const { return text_.bytes(); }
  std::size_t spriteTextureBytes() const { return sprites_.bytes(); }
  std::size_t lastDrawCalls() const { return drawCalls_; }

 private:
  // Framebuffer pixels, top-left origin; uv given at the top-left and bottom-right corners.
  struct Vertex {
    float x, y, u, v;
    engine::Rgba8 color;  // premultiplied tint
    float pixel;          // 1: the texel under the pixel, unfiltered (see Filter)
  };
  struct Box {
    float x0, y0, x1, y1;
  };
  enum Filter { kSmooth, kPixel };  // kPixel: sprites magnified twice or more
  struct ClipBox {
    int x0, y0, x1, y1;  // framebuffer pixels, top-left origin
  };

  // Whether a box of framebuffer pixels misses the clip it would be drawn under.
  bool OutsideClip(float x0, float y0, float x1, float y1) const;
  void DrawRect(const engine::ui::DrawRect& r);
  void DrawText(const engine::ui::DrawText& t);
  void PushClip(const engine::ui::Rect& r);
  void PopClip();
  void ApplyClip();
  void AddQuad(GLuint texture, Filter filter, Box box, Box uv, engine::Rgba8 premultiplied);
  // Drops the part right of `cutX` (framebuffer pixels), shrinking the uv with it.
  void AddQuadCut(GLuint texture, Filter filter, Box box, Box uv, engine::Rgba8 premultiplied,
                  float cutX);
  // Draws the frame's batches.
  void Flush();
  struct Texture {
    GLuint id = 0;
    float uMax = 1.0f, vMax = 1.0f;  // the item's far corner, see GlTextureCache::Entry
  };
  // `finestLevel`: the finest mip level the draw reads (0 unless it is minified twice or more);
  // the texture keeps no level finer than its draws have read.
  Texture SpriteTexture(const engine::Image& image, int finestLevel);
  const GlTextureCache<std::string>::Entry& TextTexture(const std::string& line, int pixelSize,
                                                        bool bold);
  // A texture of the item padded to powers of two (transparent padding, or the item's edges
  // repeated); its far corner goes to uMax, vMax.
  enum class Padding { kTransparent, kRepeatEdges };
  // With mipmaps, the chain starts at `baseLevel` (from BaseLevel): the finer levels are made on
  // the way and dropped, and uMax, vMax are as for the whole chain.
  GLuint MakeTexture(int width, int height, const std::uint8_t* rgba, bool mipmaps, Padding padding,
                     float* uMax = nullptr, float* vMax = nullptr, int baseLevel = 0);
  // The texture's level 0 for an item: powers of two on each side, or the item's own size where
  // those would pass the GPU's limit (too large to pad).
  glm::ivec2 PaddedSize(int width, int height) const;
  // The first level of the padded item's chain to keep for draws that read `finestLevel` and
  // coarser: `finestLevel` within the chain, 0 where the item cannot be padded.
  int BaseLevel(int width, int height, int finestLevel) const;
  // The bytes MakeTexture's texture of an item of this size takes, its mip chain included.
  std::size_t TextureBytes(int width, int height, int baseLevel = 0) const;

  const TtfFonts& fonts_;
  GlProgram program_;
  GLint projectionUniform_ = -1;
  GLuint vao_ = 0, vbo_ = 0, white_ = 0;
  GLint maxTextureSize_ = 0;
  GlTextureCache<std::string> text_{kMaxTextTextures, kTextTextureBytes};
  GlTextureCache<const engine::Image*> sprites_{kMaxSpriteTextures, kSpriteTextureBytes};
  struct Batch {
    GLuint texture = 0;
    Box bounds{};  // around its quads
    std::vector<Vertex> vertices;
  };
  // How many batches back a quad looks for one of its texture: bounds the walk on screens of
  // many textures (a page of skins, lines of text), where the nearest ones are the likely match.
  static constexpr std::size_t kBatchLookBack = 32;
  std::vector<Batch> batches_;  // the first batchCount_ are this frame's; the rest keep storage
  std::size_t batchCount_ = 0;
  std::vector<Vertex> vertices_;  // every batch's, in draw order, for the upload
  GLuint sampler_ = 0;
  std::vector<ClipBox> clips_;  // the frame's region first, then the list's clips
  std::vector<std::uint8_t> scratch_;
  float scale_ = 1.0f;
  glm::ivec2 framebuffer_{0, 0};
  std::uint64_t frame_ = 0;
  std::uint64_t fontUsesAtLastWholePass_ = 0;
  std::size_t drawCalls_ = 0;
  bool warnedPop_ = false;
};

}  // namespace backends
