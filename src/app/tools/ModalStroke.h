#pragma once
// A stroke of several modes, one of them in use (`mode`, an index into the list, set by the
// tool's options strip): `ModalStroke<FaceStroke, RegionStroke, ReplaceStroke>` is the
// bucket's. Begin and Release reach every mode's stroke, so none keeps a stale run or region
// when the mode changes between strokes; Hit reaches the one in use (an index out of range
// means the first), and its Release answers for the frame.
#include <tuple>

#include "app/tools/Stroke.h"

namespace app {

template <class... Strokes>
class ModalStroke : public Stroke {
 public:
  int mode = 0;

  void Begin() override {
    std::apply([](auto&... stroke) { (stroke.Begin(), ...); }, strokes_);
  }
  void Hit(Pixel& hit, std::vector<Pixel*>& cells) override { Current().Hit(hit, cells); }
  bool Release() override {
    Stroke& current = Current();
    bool ends = false;
    std::apply(
        [&](auto&... stroke) {
          ((&stroke == &current ? void(ends = stroke.Release()) : void(stroke.Release())), ...);
        },
        strokes_);
    return ends;
  }
  int* Mode() override { return &mode; }

  // The stroke of mode `k` as its own kind (tests, benchmarks).
  template <std::size_t k>
  auto& Of() {
    return std::get<k>(strokes_);
  }

 private:
  Stroke& Current() {
    Stroke* chosen = &std::get<0>(strokes_);
    int k = 0;
    std::apply([&](auto&... stroke) { ((k++ == mode ? chosen = &stroke : chosen), ...); },
               strokes_);
    return *chosen;
  }

  std::tuple<Strokes...> strokes_;
};

}  // namespace app
