#pragma once
// What one stroke of a tool shares with its ink: the painting colour, a random generator
// seeded anew at each press (so an ink's noise is the same for the same strokes in a
// session), and which cells the stroke has already inked (for an ink that acts at most once
// per cell per stroke). PaintTool owns it and begins it at every press.
#include <cstdint>
#include <optional>
#include <random>
#include <unordered_set>

#include "app/core/ColorSelection.h"

namespace app {

class Pixel;

class ToolLoop {
 public:
  explicit ToolLoop(ColorSelection* colors = nullptr) : colors_(colors) {}

  // The painting colour: the scene root's, or opaque black without one (a bare tool).
  Color color() const { return colors_ ? colors_->current() : Color{0, 0, 0, 1}; }
  // Makes `color` the painting colour, as a colour picked outside the picker screen; false
  // (and nothing changed) without a colour selection.
  bool PickColor(const Color& color);

  std::minstd_rand& random() { return random_; }
  // The number of strokes begun so far (the first stroke is 1).
  std::uint32_t strokeNumber() const { return strokes_; }
  // True the first time a cell is asked about in this stroke, false afterwards.
  bool FirstTouch(const Pixel& cell) { return touched_.insert(&cell).second; }

  // An ink that changed a cell with a colour says so; the stroke's last such colour, if any,
  // is the one it painted with (the recent colours take it at the stroke's end).
  void NotePainted(const Color& color) { painted_ = color; }
  const std::optional<Color>& paintedColor() const { return painted_; }

  void SetColors(ColorSelection* colors) { colors_ = colors; }
  // A new stroke: forgets the touched cells and the painted colour, and seeds the generator with
  // the stroke number.
  void Begin();

 private:
  ColorSelection* colors_;
  std::minstd_rand random_;
  std::uint32_t strokes_ = 0;
  std::unordered_set<const Pixel*> touched_;
  std::optional<Color> painted_;
};

}  // namespace app
