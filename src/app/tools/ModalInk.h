#pragma once
// An ink of several modes, one of them in use (`mode`, an index into the list, set by the
// tool's options strip): `ModalInk<LightenInk, DarkenInk, NoiseInk>` is the shade tool's ink.
// Begin and End reach every mode's ink, so a mode changed between strokes starts clean; Apply
// reaches the one in use (an index out of range means the first).
#include <tuple>

#include "app/tools/Ink.h"

namespace app {

template <class... Inks>
class ModalInk : public Ink {
 public:
  int mode = 0;

  void Begin(ToolLoop& loop) override {
    std::apply([&](auto&... ink) { (ink.Begin(loop), ...); }, inks_);
  }
  void Apply(Pixel& cell, ToolLoop& loop) override { Current().Apply(cell, loop); }
  void ApplyMirrored(Pixel& partner, const Pixel& source, ToolLoop& loop) override {
    Current().ApplyMirrored(partner, source, loop);
  }
  void End(ToolLoop& loop) override {
    std::apply([&](auto&... ink) { (ink.End(loop), ...); }, inks_);
  }
  int* Mode() override { return &mode; }

 private:
  Ink& Current() {
    Ink* chosen = &std::get<0>(inks_);
    int k = 0;
    std::apply([&](auto&... ink) { ((k++ == mode ? chosen = &ink : chosen), ...); }, inks_);
    return *chosen;
  }

  std::tuple<Inks...> inks_;
};

}  // namespace app
