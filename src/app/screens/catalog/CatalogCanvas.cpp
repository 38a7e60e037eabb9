#include "app/screens/catalog/CatalogCanvas.h"

#include "engine/Log.h"

namespace app {

// Not built yet.
void CatalogCanvas::Show() { engine::log::Error("CatalogCanvas: not available"); }

}  // namespace app
