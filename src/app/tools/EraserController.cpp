#include "app/tools/EraserController.h"

#include "app/model/Pixel.h"

namespace app {

// Base cells turn opaque white, clothing cells transparent (still hit, no longer drawn).
void EraserController::Apply(Pixel& hit) { hit.Erase(); }

}  // namespace app
