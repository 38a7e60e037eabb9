#pragma once
// The 2D view's widget graphic: hit over the view's half (so the model's tools and the orbit
// leave it to the view) and drawing what the view gives (TextureView::AppendDraw).
#include "engine/ui/Graphic.h"

namespace app {

class TextureView;

class TextureViewGraphic : public engine::ui::Graphic {
 public:
  const TextureView* view = nullptr;
  void AppendDraw(const engine::ui::Rect& screenRect, float scale,
                  engine::ui::DrawList& out) const override;
};

}  // namespace app
