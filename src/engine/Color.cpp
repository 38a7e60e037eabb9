/*
 * Computes the byte / 255 table at compile time, so FromRgba8 needs only lookups.
 */
#include "engine/Color.h"

namespace engine {

namespace {
struct ByteTable {
  float v[256];
  constexpr ByteTable() : v() {
    for (int i = 0; i < 256; ++i) v[i] = static_cast<float>(i) / 255.0f;
  }
};
constexpr ByteTable kTable;
}  // namespace

// An array cannot be initialised from another array, so the macros spell out all 256 elements,
// four blocks of 64.
const float kByteToUnit[256] = {
#define VX_B(i) kTable.v[i]
#define VX_B4(i) VX_B(i), VX_B(i + 1), VX_B(i + 2), VX_B(i + 3)
#define VX_B16(i) VX_B4(i), VX_B4(i + 4), VX_B4(i + 8), VX_B4(i + 12)
#define VX_B64(i) VX_B16(i), VX_B16(i + 16), VX_B16(i + 32), VX_B16(i + 48)
    VX_B64(0), VX_B64(64), VX_B64(128), VX_B64(192)
#undef VX_B64
#undef VX_B16
#undef VX_B4
#undef VX_B
};

}  // namespace engine
