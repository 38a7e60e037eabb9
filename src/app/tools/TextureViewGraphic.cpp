/*
 * Passes the widget's draw on to the view, and draws nothing while `view` is null.
 */
#include "app/tools/TextureViewGraphic.h"

#include "app/tools/TextureView.h"

namespace app {

void TextureViewGraphic::AppendDraw(const engine::ui::Rect&, float,
                                    engine::ui::DrawList& out) const {
  if (view) view->AppendDraw(out);
}

}  // namespace app
