#pragma once
// Base of the UI components that draw (Image, Text) and that the pointer can hit. The
// EventSystem draws each active, enabled Graphic over its object's rect and casts the pointer
// against those that accept hits.
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/ui/DrawList.h"

namespace engine::ui {

// What a hit graphic does to the graphics under it (as Godot's Control::MouseFilter):
enum class MouseFilter {
  Stop,    // it is hit and hides everything below from the pointer
  Pass,    // it is hit and what is below is hit too
  Ignore,  // it is never hit (its children still can be)
};

inline Color Multiply(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

class Graphic : public Component {
 public:
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  // Whether the pointer can hit it at all; hit zones may be fully transparent.
  bool raycastTarget = true;
  MouseFilter mouseFilter = MouseFilter::Stop;

  bool acceptsHits() const { return raycastTarget && mouseFilter != MouseFilter::Ignore; }

  // Multiplied into `color` when drawn; a Button's colour transition sets it. Runtime state:
  // a copy starts untinted.
  const Color& tint() const { return tint_; }
  void SetTint(const Color& tint) { tint_ = tint; }
  Color drawColor() const { return Multiply(color, tint_); }

  // Appends what this graphic draws over `screenRect` (window pixels), `scale` being window
  // pixels per canvas unit.
  virtual void AppendDraw(const Rect& screenRect, float scale, DrawList& out) const = 0;

 protected:
  Graphic() = default;
  Graphic(const Graphic& other)
      : Component(other),
        color(other.color),
        raycastTarget(other.raycastTarget),
        mouseFilter(other.mouseFilter) {}

 private:
  Color tint_{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace engine::ui
