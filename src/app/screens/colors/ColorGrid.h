#pragma once
// The palette of the palette screen: when it first starts it fills its own object with one
// ColorCell per entry of the fixed 56-colour table, in table order, each a copy of
// colorCellPrefab; the object's grid layout places them (seven columns show the table's rows).
#include <array>

#include "app/core/SceneElement.h"

namespace app {

class ColorCell;

class ColorGrid : public SceneElement {
 public:
  // The template of every cell, set by the scene data; kept out of sight (under an inactive
  // object) so that only its copies are drawn.
  ColorCell* colorCellPrefab = nullptr;

  // Six lower-case hex digits RRGGBB each. Rows of seven: three shades of one hue from dark
  // to light, a grey of a ramp from black to "fffeff" (green 254, not white), three skin tones.
  static constexpr std::array<const char*, 56> kPalette = {
      "651819", "9d2529", "cd3134", "000000", "3e2310", "3c1f10", "371c12",  //
      "7c5011", "ba7f1b", "ed5823", "3b3b3b", "795936", "785034", "734534",  //
      "a5a620", "fff938", "fdf95f", "57565e", "986d44", "996150", "905849",  //
      "2d7b2d", "43bc47", "77d77a", "737371", "c08d5f", "be7b59", "976051",  //
      "297f58", "46bc99", "79d5b2", "8e8f91", "dca96e", "de9774", "d48972",  //
      "2c627c", "4496ba", "79b7d7", "aaaaaa", "edbe8b", "f0ad83", "eaa285",  //
      "2a4877", "406fbb", "7799d3", "c7c7c7", "fed1a0", "fec0a2", "fab69a",  //
      "7a2f7d", "bc46bc", "d478d5", "fffeff", "fee7ca", "fedfc8", "fed6c7",  //
  };

 protected:
  void OnStart() override;
};

}  // namespace app
