#include "backends/sdl_gl/GlUiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <limits>
#include <string_view>
#include <type_traits>
#include <variant>

#include "backends/sdl_gl/TtfFonts.h"
#include "engine/Log.h"
#include "engine/image/Image.h"

namespace backends {

using engine::Rgba8;
namespace ui = engine::ui;

namespace {

constexpr const char* kVertexShader = R"(
layout(location = 0) in vec2 aPosition;  // framebuffer pixels, top-left origin
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;     // premultiplied tint
layout(location = 3) in float aPixel;    // 1: unfiltered
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
flat out float vPixel;
void main() {
  vUv = aUv;
  vColor = aColor;
  vPixel = aPixel;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
flat in float vPixel;
uniform mediump sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
  // Unfiltered: the centre of the texel the pixel falls in, which bilinear filtering reads
  // alone; the level comes from the true coordinates' derivatives (taken outside any branch).
  vec2 size = vec2(textureSize(uTexture, 0));
  vec2 uv = mix(vUv, (floor(vUv * size) + 0.5) / size, vPixel);
  fragColor = textureGrad(uTexture, uv, dFdx(vUv), dFdy(vUv)) * vColor;
}
)";

Rgba8 Premultiplied(const engine::Color& c) {
  const float a = std::clamp(c.a, 0.0f, 1.0f);
  return engine::ToRgba8({c.r * a, c.g * a, c.b * a, a});
}

float Snap(float v) { return std::floor(v + 0.5f); }

// One line of a text split at '\n', with the byte offset where it starts in the whole text.
struct Line {
  std::string text;
  std::size_t start;
};
std::vector<Line> SplitLines(const std::string& text) {
  std::vector<Line> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(
        {text.substr(start, end == std::string::npos ? std::string::npos : end - start), start});
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

// A byte index clamped to the text and moved back to the start of its UTF-8 sequence.
std::size_t CodePointStart(const std::string& text, int byte) {
  std::size_t i = std::min(static_cast<std::size_t>(std::max(byte, 0)), text.size());
  while (i > 0 && i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
  return i;
}

}  // namespace

GlUiRenderer::GlUiRenderer(const TtfFonts& fonts) : fonts_(fonts) {}

GlUiRenderer::~GlUiRenderer() {
  text_.Clear();
  sprites_.Clear();
  if (white_ != 0) glDeleteTextures(1, &white_);
  if (sampler_ != 0) glDeleteSamplers(1, &sampler_);
  if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
}

engine::Status GlUiRenderer::Init() {
  if (engine::Status s = program_.Build("ui", GlslVersionLine(), kVertexShader, kFragmentShader);
      !s)
    return s;
  projectionUniform_ = program_.Uniform("uProjection");
  glUseProgram(program_.id());
  glUniform1i(program_.Uniform("uTexture"), 0);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, pixel)));
  glBindVertexArray(0);

  glGenSamplers(1, &sampler_);
  glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // 2 x 2 with its mip level, so that it has the same kind of texture as text and sprites.
  const std::uint8_t white[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                  255, 255, 255, 255, 255, 255, 255, 255};
  white_ = MakeTexture(2, 2, white, true, Padding::kTransparent);
  return engine::Status::Ok();
}

namespace {

int PowerOfTwo(int n) {
  int p = 1;
  while (p < n) p *= 2;
  return p;
}

// The finest mip level a draw reads when a pixel spans `texelsPerPixel` of level 0's texels:
// floor(log2), less a margin for the driver's rounding of the level of detail.
int FinestLevel(float texelsPerPixel) {
  if (!(texelsPerPixel >= 2.0f)) return 0;
  return std::max(0, static_cast<int>(std::floor(std::log2(texelsPerPixel) - 0.05f)));
}

}  // namespace

glm::ivec2 GlUiRenderer::PaddedSize(int itemWidth, int itemHeight) const {
  const glm::ivec2 padded{PowerOfTwo(itemWidth), PowerOfTwo(itemHeight)};
  if (padded.x > maxTextureSize_ || padded.y > maxTextureSize_) return {itemWidth, itemHeight};
  return padded;
}

int GlUiRenderer::BaseLevel(int itemWidth, int itemHeight, int finestLevel) const {
  const glm::ivec2 size = PaddedSize(itemWidth, itemHeight);
  // Not padded: its levels are no exact halves.
  if (size != glm::ivec2(PowerOfTwo(itemWidth), PowerOfTwo(itemHeight))) return 0;
  int coarsest = 0;  // the chain's last level, 1x1
  while ((std::max(size.x, size.y) >> coarsest) > 1) ++coarsest;
  return std::clamp(finestLevel, 0, coarsest);
}

std::size_t GlUiRenderer::TextureBytes(int itemWidth, int itemHeight, int baseLevel) const {
  const glm::ivec2 size = PaddedSize(itemWidth, itemHeight);
  const auto width = static_cast<std::size_t>(std::max(size.x >> baseLevel, 1));
  const auto height = static_cast<std::size_t>(std::max(size.y >> baseLevel, 1));
  return width * height * 4 * 4 / 3;  // a mip chain adds a third
}

GLuint GlUiRenderer::MakeTexture(int itemWidth, int itemHeight, const std::uint8_t* item,
                                 bool mipmaps, Padding padding, float* uMax, float* vMax,
                                 int baseLevel) {
  const glm::ivec2 size = PaddedSize(itemWidth, itemHeight);
  const int width = size.x, height = size.y;
  const std::uint8_t* rgba = item;
  std::vector<std::uint8_t> padded;
  if (width != itemWidth || height != itemHeight) {
    padded.assign(static_cast<std::size_t>(width) * height * 4, 0);
    const std::size_t itemRow = static_cast<std::size_t>(itemWidth) * 4;
    for (int y = 0; y < height; ++y) {
      if (y >= itemHeight && padding == Padding::kTransparent) break;
      const int from = std::min(y, itemHeight - 1);
      std::uint8_t* row = &padded[static_cast<std::size_t>(y) * width * 4];
      std::copy_n(item + static_cast<std::size_t>(from) * itemRow, itemRow, row);
      if (padding == Padding::kRepeatEdges)
        for (int x = itemWidth; x < width; ++x) std::copy_n(row + itemRow - 4, 4, row + x * 4);
    }
    rgba = padded.data();
  }
  if (uMax) *uMax = static_cast<float>(itemWidth) / static_cast<float>(width);
  if (vMax) *vMax = static_cast<float>(itemHeight) / static_cast<float>(height);

  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  if (!mipmaps) baseLevel = 0;
  if (baseLevel == 0)
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // Filtering comes from the sampler bound with the texture (see Filter).
  if (!mipmaps) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    return tex;
  }
  // The mip chain is made here, not by glGenerateMipmap: software drivers compile a blit
  // shader for that on first use, which cost more than the whole rest of start-up. Sprites
  // are small and premultiplied, so a 2x2 box filter is right and quick. Levels finer than
  // baseLevel are made on the way and not kept: the chain's level baseLevel is the texture's 0.
  std::vector<std::uint8_t> level(rgba, rgba + static_cast<std::size_t>(width) * height * 4), next;
  int w = width, h = height, index = -baseLevel;
  while (w > 1 || h > 1) {
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    next.assign(static_cast<std::size_t>(nw) * nh * 4, 0);
    for (int y = 0; y < nh; ++y)
      for (int x = 0; x < nw; ++x)
        for (int c = 0; c < 4; ++c) {
          auto at = [&](int sx, int sy) {
            sx = std::min(sx, w - 1);
            sy = std::min(sy, h - 1);
            return static_cast<unsigned>(level[(static_cast<std::size_t>(sy) * w + sx) * 4 + c]);
          };
          const unsigned sum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) +
                               at(2 * x + 1, 2 * y + 1);
          next[(static_cast<std::size_t>(y) * nw + x) * 4 + c] =
              static_cast<std::uint8_t>((sum + 2) / 4);
        }
    level.swap(next);
    w = nw;
    h = nh;
    if (++index >= 0)
      glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   level.data());
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, index);
  return tex;
}

void GlUiRenderer::Draw(const ui::DrawList& list, float uiScale, glm::ivec2 framebufferSize,
                        engine::PixelRect region, std::size_t firstDrawn) {
  ++frame_;
  drawCalls_ = 0;
  scale_ = uiScale > 0.0f ? uiScale : 1.0f;
  framebuffer_ = framebufferSize;
  if (list.empty() || framebufferSize.x <= 0 || framebufferSize.y <= 0) return;

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);  // the model's quads are single-sided; the interface's are not
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.id());
  const glm::mat4 projection = glm::ortho(0.0f, static_cast<float>(framebufferSize.x),
                                          static_cast<float>(framebufferSize.y), 0.0f, -1.0f, 1.0f);
  glUniformMatrix4fv(projectionUniform_, 1, GL_FALSE, glm::value_ptr(projection));
  glBindVertexArray(vao_);
  glActiveTexture(GL_TEXTURE0);
  clips_.clear();
  clips_.push_back({std::max(region.x, 0), std::max(region.y, 0),
                    std::min(region.x + region.width, framebufferSize.x),
                    std::min(region.y + region.height, framebufferSize.y)});
  ApplyClip();

  for (std::size_t i = 0; i < list.size(); ++i) {
    const bool drawn = i >= firstDrawn;
    std::visit(
        [this, drawn](const auto& c) {
          using T = std::decay_t<decltype(c)>;
          if constexpr (std::is_same_v<T, ui::DrawRect>) {
            if (drawn) DrawRect(c);
          } else if constexpr (std::is_same_v<T, ui::DrawText>) {
            if (drawn) DrawText(c);
          } else if constexpr (std::is_same_v<T, ui::PushClip>) {
            PushClip(c.rect);
          } else {
            PopClip();
          }
        },
        list[i]);
  }
  Flush();
  // A pass over the whole window drew everything on screen: a line or sprite it did not draw
  // belongs to a screen that has gone, or lies under an opaque one, and is made again if it
  // shows again.
  if (region.x <= 0 && region.y <= 0 && region.x + region.width >= framebufferSize.x &&
      region.y + region.height >= framebufferSize.y) {
    text_.DropUnused(frame_);
    sprites_.DropUnused(frame_);
    // Fonts too: those neither drawn nor measured since the last such pass.
    fonts_.CloseUnusedSince(fontUsesAtLastWholePass_);
    fontUsesAtLastWholePass_ = fonts_.uses();
  }
  clips_.clear();
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindSampler(0, 0);
  glBindVertexArray(0);
}

bool GlUiRenderer::OutsideClip(float x0, float y0, float x1, float y1) const {
  const ClipBox& clip = clips_.back();
  return !(x0 < static_cast<float>(clip.x1) && x1 > static_cast<float>(clip.x0) &&
           y0 < static_cast<float>(clip.y1) && y1 > static_cast<float>(clip.y0));
}

void GlUiRenderer::DrawRect(const ui::DrawRect& r) {
  const float fill = std::min(r.fillAmount, 1.0f);
  if (!(fill > 0.0f) || !(r.rect.width > 0.0f) || !(r.rect.height > 0.0f) || !(r.color.a > 0.0f))
    return;
  // Every piece lies inside the rect: one wholly outside the clip (the frame's region, most
  // often) costs no texture lookup and no quad.
  if (OutsideClip(r.rect.x * scale_, r.rect.y * scale_, (r.rect.x + r.rect.width) * scale_,
                  (r.rect.y + r.rect.height) * scale_))
    return;
  const bool sliced = r.sprite != nullptr && !r.sprite->empty() && !r.slice.empty();
  Filter filter = kSmooth;
  int finestLevel = 0;
  if (r.sprite != nullptr && !r.sprite->empty()) {
    const float w = static_cast<float>(r.sprite->width());
    const float h = static_cast<float>(r.sprite->height());
    const float width = r.rect.width * scale_, height = r.rect.height * scale_;
    const float magnification = sliced ? r.sliceScale * scale_ : std::min(width / w, height / h);
    filter = magnification >= 2.0f ? kPixel : kSmooth;
    // Trilinear filtering reads no level finer than log2 of the texels a pixel spans; the axis
    // that spans fewer counts, whichever the driver takes. A nine-slice's middle may be
    // stretched any amount: it keeps every level.
    if (!sliced) finestLevel = FinestLevel(std::min(w / width, h / height));
  }
  const Texture sprite = r.sprite ? SpriteTexture(*r.sprite, finestLevel) : Texture{white_};
  const GLuint texture = sprite.id;
  const float uMax = sprite.uMax, vMax = sprite.vMax;
  const Rgba8 color = Premultiplied(r.color);
  // The fill cut is a vertical line in framebuffer pixels; every piece is cut there with its uv,
  // so a plain sprite loses its right part and a nine-slice keeps its left corners whole.
  const float cut = (r.rect.x + r.rect.width * fill) * scale_;
  if (!sliced) {
    // Image rows are bottom-up and so are the texture's: the rect's top edge is v = 1.
    AddQuadCut(texture, filter,
               {r.rect.x * scale_, r.rect.y * scale_, (r.rect.x + r.rect.width) * scale_,
                (r.rect.y + r.rect.height) * scale_},
               {0.0f, vMax, uMax, 0.0f}, color, cut);
    return;
  }
  // Nine-slice: lines of the 3x3 grid in framebuffer pixels (x left to right, y top to bottom)
  // and the matching texture coordinates (v = 1 is the sprite's top row).
  const float w = static_cast<float>(r.sprite->width()), h = static_cast<float>(r.sprite->height());
  const float s = r.sliceScale * scale_;
  const float x0 = r.rect.x * scale_, x3 = (r.rect.x + r.rect.width) * scale_;
  const float y0 = r.rect.y * scale_, y3 = (r.rect.y + r.rect.height) * scale_;
  const float xs[4] = {x0, x0 + r.slice.left * s, x3 - r.slice.right * s, x3};
  const float ys[4] = {y0, y0 + r.slice.top * s, y3 - r.slice.bottom * s, y3};
  const float us[4] = {0.0f, r.slice.left / w * uMax, (1.0f - r.slice.right / w) * uMax, uMax};
  const float vs[4] = {vMax, (1.0f - r.slice.top / h) * vMax, r.slice.bottom / h * vMax, 0.0f};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      AddQuadCut(texture, filter, {xs[col], ys[row], xs[col + 1], ys[row + 1]},
                 {us[col], vs[row], us[col + 1], vs[row + 1]}, color, cut);
}

void GlUiRenderer::DrawText(const ui::DrawText& t) {
  if (!(t.color.a > 0.0f)) return;
  const int px = TtfFonts::PixelSize(t.fontSize, scale_);
  const auto lineCount =
      static_cast<std::size_t>(std::count(t.text.begin(), t.text.end(), '\n')) + 1;
  const float lineHeight = static_cast<float>(fonts_.LineHeight(px, t.bold));
  const float lineSkip = static_cast<float>(fonts_.LineSkip(px, t.bold));
  const float blockHeight = lineHeight + static_cast<float>(lineCount - 1) * lineSkip;
  const Box rect{t.rect.x * scale_, t.rect.y * scale_, (t.rect.x + t.rect.width) * scale_,
                 (t.rect.y + t.rect.height) * scale_};
  const int align = static_cast<int>(t.align);
  const int column = align % 3, row = align / 3;  // TextAlign runs left-to-right, top-to-bottom
  float top = rect.y0;
  if (row == 1) top = (rect.y0 + rect.y1 - blockHeight) * 0.5f;
  if (row == 2) top = rect.y1 - blockHeight;
  // A line's bitmap, selection and caret are a line high from its snapped top; a line may run
  // past the rect's sides, so only the rows are known before measuring. A block above or below
  // the clip is not laid out.
  const float firstTop = Snap(top);
  const float lastBottom = Snap(top + static_cast<float>(lineCount - 1) * lineSkip) + lineHeight;
  constexpr float kAnyX = std::numeric_limits<float>::infinity();
  if (OutsideClip(-kAnyX, firstTop, kAnyX, lastBottom)) return;
  const std::vector<Line> lines = SplitLines(t.text);
  const Rgba8 color = Premultiplied(t.color);

  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    const auto& tex = TextTexture(line.text, px, t.bold);
    const float width = static_cast<float>(tex.width);
    float left = rect.x0;
    if (column == 1) left = (rect.x0 + rect.x1 - width) * 0.5f;
    if (column == 2) left = rect.x1 - width;
    left = Snap(left);
    const float lineTop = Snap(top + static_cast<float>(i) * lineSkip);
    const auto prefixX = [&](std::size_t byte) {
      return left + static_cast<float>(fonts_.LineWidth(
                        std::string_view(line.text).substr(0, byte - line.start), px, t.bold));
    };
    const std::size_t lineEnd = line.start + line.text.size();
    if (t.selectionStart < t.selectionEnd && t.selectionColor.a > 0.0f) {
      const std::size_t from = std::max(CodePointStart(t.text, t.selectionStart), line.start);
      const std::size_t to = std::min(CodePointStart(t.text, t.selectionEnd), lineEnd);
      if (from < to)  // behind the glyphs, so it goes first
        AddQuad(white_, kSmooth, {prefixX(from), lineTop, prefixX(to), lineTop + lineHeight},
                {0, 0, 1, 1}, Premultiplied(t.selectionColor));
    }
    if (tex.texture != 0)
      AddQuad(tex.texture, kSmooth,
              {left, lineTop, left + width, lineTop + static_cast<float>(tex.height)},
              {0.0f, 0.0f, tex.uMax, tex.vMax}, color);  // text bitmaps are top-down
    // The caret belongs to the line whose bytes, or whose end, hold it.
    if (t.caret < 0) continue;
    const std::size_t caret = CodePointStart(t.text, t.caret);
    if (caret < line.start || caret > lineEnd) continue;
    const float x = prefixX(caret);
    AddQuad(white_, kSmooth, {x, lineTop, x + std::max(1.0f, Snap(scale_)), lineTop + lineHeight},
            {0, 0, 1, 1}, color);
  }
}

const GlTextureCache<std::string>::Entry& GlUiRenderer::TextTexture(const std::string& line,
                                                                    int pixelSize, bool bold) {
  std::string key = std::to_string(pixelSize) + (bold ? 'b' : 'r') + line;
  if (auto* e = text_.Find(key, frame_)) return *e;
  // Measured before rasterising, so an absurdly long line (a huge paste) costs no bitmap.
  const int width = fonts_.LineWidth(line, pixelSize, bold);
  const int height = fonts_.LineHeight(pixelSize, bold);
  const bool fits = width <= maxTextureSize_ && height <= maxTextureSize_;
  auto& e = text_.Insert(key, frame_, fits ? TextureBytes(width, height) : 0);
  if (!fits) {
    engine::log::Error(
        "UI text: a line of {}x{} pixels is larger than the GPU's textures ({}); not drawn", width,
        height, maxTextureSize_);
    e.width = width;
    return e;
  }
  TtfFonts::Bitmap bitmap;
  if (engine::Status s = fonts_.Rasterize(line, pixelSize, bold, bitmap); !s) {
    engine::log::Error("UI text: {}", s.message());
    return e;
  }
  e.width = bitmap.width;
  e.height = bitmap.height;
  if (bitmap.width == 0 || bitmap.height == 0) return e;
  e.texture = MakeTexture(bitmap.width, bitmap.height, bitmap.rgba.data(), true,
                          Padding::kTransparent, &e.uMax, &e.vMax);
  return e;
}

GlUiRenderer::Texture GlUiRenderer::SpriteTexture(const engine::Image& image, int finestLevel) {
  if (image.empty()) return {white_};
  auto* e = sprites_.Find(&image, frame_);
  if (e != nullptr && e->version == image.version() && e->baseLevel <= finestLevel)
    return e->texture != 0 ? Texture{e->texture, e->uMax, e->vMax} : Texture{white_};
  // New pixels (perhaps a new size, charged afresh), or the same ones drawn larger than the
  // texture's levels serve: it is made again. Levels once made are kept for the same pixels,
  // so a sprite drawn at two sizes settles on the finer one.
  GLuint replaced = 0;
  if (e != nullptr) {
    if (e->version == image.version()) finestLevel = std::min(finestLevel, e->baseLevel);
    replaced = e->texture;
    sprites_.Erase(&image);
  }
  const bool fits = image.width() <= maxTextureSize_ && image.height() <= maxTextureSize_;
  const int base = BaseLevel(image.width(), image.height(), finestLevel);
  e = &sprites_.Insert(&image, frame_,
                       fits ? TextureBytes(image.width(), image.height(), base) : 0);
  e->version = image.version();
  e->baseLevel = base;
  if (!fits) {
    engine::log::Error(
        "UI sprite: {}x{} is larger than the GPU's textures ({}); drawn as a plain rect",
        image.width(), image.height(), maxTextureSize_);
    return {white_};
  }
  scratch_.assign(image.data(), image.data() + image.sizeInBytes());
  for (std::size_t i = 0; i < scratch_.size(); i += 4) {
    const unsigned a = scratch_[i + 3];
    for (std::size_t c = 0; c < 3; ++c)
      scratch_[i + c] = static_cast<std::uint8_t>((scratch_[i + c] * a + 127) / 255);
  }
  e->width = image.width();
  e->height = image.height();
  e->texture = MakeTexture(image.width(), image.height(), scratch_.data(), true,
                           Padding::kRepeatEdges, &e->uMax, &e->vMax, base);
  image.DropPixels();  // where they can be made again (icons): the texture holds them now
  // This frame's earlier quads of the sprite draw from the new texture: it holds every level
  // the old one did, and the old one is gone.
  if (replaced != 0 && replaced != e->texture)
    for (std::size_t k = 0; k < batchCount_; ++k)
      if (batches_[k].texture == replaced) batches_[k].texture = e->texture;
  return {e->texture, e->uMax, e->vMax};
}

void GlUiRenderer::AddQuadCut(GLuint texture, Filter filter, Box b, Box uv, Rgba8 c, float cutX) {
  if (!(b.x1 > b.x0) || !(b.y1 > b.y0) || !(cutX > b.x0)) return;
  if (b.x1 > cutX) {
    uv.x1 = uv.x0 + (uv.x1 - uv.x0) * (cutX - b.x0) / (b.x1 - b.x0);
    b.x1 = cutX;
  }
  AddQuad(texture, filter, b, uv, c);
}

void GlUiRenderer::AddQuad(GLuint texture, Filter filter, Box b, Box uv, Rgba8 c) {
  // Cut to the clip it is under here rather than by the scissor, so that clips break no batch.
  // A quad is axis-aligned and its uv affine, so the cut quad covers exactly the pixels the
  // scissor would have left and gives each the uv it had.
  const ClipBox& clip = clips_.back();
  const Box cut{
      std::max(b.x0, static_cast<float>(clip.x0)), std::max(b.y0, static_cast<float>(clip.y0)),
      std::min(b.x1, static_cast<float>(clip.x1)), std::min(b.y1, static_cast<float>(clip.y1))};
  if (!(cut.x1 > cut.x0) || !(cut.y1 > cut.y0)) return;
  const auto u = [&](float x) { return uv.x0 + (uv.x1 - uv.x0) * ((x - b.x0) / (b.x1 - b.x0)); };
  const auto v = [&](float y) { return uv.y0 + (uv.y1 - uv.y0) * ((y - b.y0) / (b.y1 - b.y0)); };
  const Box cutUv{cut.x0 == b.x0 ? uv.x0 : u(cut.x0), cut.y0 == b.y0 ? uv.y0 : v(cut.y0),
                  cut.x1 == b.x1 ? uv.x1 : u(cut.x1), cut.y1 == b.y1 ? uv.y1 : v(cut.y1)};

  // The quad joins the last batch of its texture when no batch drawn after that one overlaps
  // it: it is then drawn earlier than the list has it, but only past quads it does not touch,
  // which leaves every pixel as the list's order paints it. Buttons (a backdrop each, then an
  // icon) make one batch of backdrops and one per icon texture instead of a batch per quad.
  const auto overlaps = [](const Box& a, const Box& o) {
    return a.x0 < o.x1 && o.x0 < a.x1 && a.y0 < o.y1 && o.y0 < a.y1;
  };
  Batch* target = nullptr;
  for (std::size_t k = batchCount_, looked = 0; k > 0 && looked < kBatchLookBack; --k, ++looked) {
    Batch& batch = batches_[k - 1];
    if (batch.texture == texture) {
      target = &batch;
      break;
    }
    if (overlaps(batch.bounds, cut)) break;
  }
  if (target == nullptr) {
    if (batchCount_ == batches_.size()) batches_.emplace_back();
    target = &batches_[batchCount_++];
    target->texture = texture;
    target->bounds = cut;
    target->vertices.clear();
  } else {
    target->bounds = {std::min(target->bounds.x0, cut.x0), std::min(target->bounds.y0, cut.y0),
                      std::max(target->bounds.x1, cut.x1), std::max(target->bounds.y1, cut.y1)};
  }
  const float p = filter == kPixel ? 1.0f : 0.0f;
  const Vertex tl{cut.x0, cut.y0, cutUv.x0, cutUv.y0, c, p};
  const Vertex tr{cut.x1, cut.y0, cutUv.x1, cutUv.y0, c, p};
  const Vertex br{cut.x1, cut.y1, cutUv.x1, cutUv.y1, c, p};
  const Vertex bl{cut.x0, cut.y1, cutUv.x0, cutUv.y1, c, p};
  target->vertices.insert(target->vertices.end(), {tl, tr, br, tl, br, bl});
}

void GlUiRenderer::Flush() {
  if (batchCount_ == 0) return;
  // Every batch's vertices in one store, uploaded once; a draw for each batch, in order.
  vertices_.clear();
  for (std::size_t k = 0; k < batchCount_; ++k)
    vertices_.insert(vertices_.end(), batches_[k].vertices.begin(), batches_[k].vertices.end());
  glBindSampler(0, sampler_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // A fresh store each time lets the driver keep drawing from the last one without a stall.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.data(), GL_STREAM_DRAW);
  GLint first = 0;
  for (std::size_t k = 0; k < batchCount_; ++k) {
    const GLsizei count = static_cast<GLsizei>(batches_[k].vertices.size());
    glBindTexture(GL_TEXTURE_2D, batches_[k].texture);
    glDrawArrays(GL_TRIANGLES, first, count);
    first += count;
    ++drawCalls_;
  }
  batchCount_ = 0;
}

void GlUiRenderer::PushClip(const ui::Rect& r) {
  ClipBox box{static_cast<int>(Snap(r.x * scale_)), static_cast<int>(Snap(r.y * scale_)),
              static_cast<int>(Snap((r.x + r.width) * scale_)),
              static_cast<int>(Snap((r.y + r.height) * scale_))};
  const ClipBox& outer = clips_.back();
  box = {std::max(box.x0, outer.x0), std::max(box.y0, outer.y0), std::min(box.x1, outer.x1),
         std::min(box.y1, outer.y1)};
  clips_.push_back(box);
}

void GlUiRenderer::PopClip() {
  if (clips_.size() <= 1) {  // only the frame's region is left
    if (!warnedPop_) engine::log::Error("UI: PopClip without a PushClip; ignored");
    warnedPop_ = true;
    return;
  }
  clips_.pop_back();
}

void GlUiRenderer::ApplyClip() {
  const ClipBox& c = clips_.back();
  if (clips_.size() == 1 && c.x0 <= 0 && c.y0 <= 0 && c.x1 >= framebuffer_.x &&
      c.y1 >= framebuffer_.y) {
    glDisable(GL_SCISSOR_TEST);  // the whole frame
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  glScissor(c.x0, framebuffer_.y - c.y1, std::max(c.x1 - c.x0, 0), std::max(c.y1 - c.y0, 0));
}

}  // namespace backends
