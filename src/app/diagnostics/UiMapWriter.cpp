#include "app/diagnostics/UiMapWriter.h"

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "app/core/RootController.h"
#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/diagnostics/UiMapState.h"
#include "app/diagnostics/UiMapText.h"
#include "app/history/UndoRedoController.h"
#include "app/model/BodyPart.h"
#include "app/model/Character.h"
#include "app/model/Pixel.h"
#include "app/tools/CameraController.h"
#include "app/tools/TextureView.h"
#include "app/tools/ToolBox.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "platform/FileIo.h"

namespace app {

namespace {

using nlohmann::json;

json Vec(const glm::vec3& v) { return json::array({v.x, v.y, v.z}); }

// The outer corner of cell [i, j] away from the grid's centre, in world space. Cells are unit
// quads centred on their origin, so the corner is half a cell out along each local axis.
glm::vec3 OuterCorner(const BodyPart& bp, int i, int j, float sx, float sy) {
  return bp.GetPixel(i, j)->transform().TransformPoint({0.5f * sx, 0.5f * sy, 0.0f});
}

json Faces(engine::World& world, Character& character) {
  json faces = json::array();
  engine::Camera* camera = world.mainCamera();
  for (BodyPart* bp : character.bodyParts) {
    if (!bp->gameObject().activeInHierarchy() || !bp->HasPixelsData() || bp->pixels.empty())
      continue;
    const int w = bp->width - 1, h = bp->height - 1;
    const glm::vec3 corners[4] = {OuterCorner(*bp, 0, 0, -1, -1), OuterCorner(*bp, w, 0, 1, -1),
                                  OuterCorner(*bp, w, h, 1, 1), OuterCorner(*bp, 0, h, -1, 1)};
    json screen = json::array(), worldCorners = json::array();
    for (const glm::vec3& c : corners) {
      worldCorners.push_back(Vec(c));
      const glm::vec3 s = camera ? camera->WorldToScreenPoint(c) : glm::vec3(0.0f);
      screen.push_back(json::array({s.x, s.y}));
    }
    faces.push_back({{"name", bp->gameObject().name()},
                     {"skinX", bp->skinX},
                     {"skinY", bp->skinY},
                     {"width", bp->width},
                     {"height", bp->height},
                     {"reversedPixel", bp->reversedPixel},
                     {"isClothing", bp->isClothing},
                     {"screen", screen},
                     {"world", worldCorners}});
  }
  return faces;
}

// The cell under the pointer that the tools outline, by its face's name and grid place; null
// when none is.
json HoverCellOf(const Scene* scene) {
  const ToolBox* tools = scene && scene->controller ? scene->controller->tools : nullptr;
  const Pixel* cell = tools ? tools->hover().cell() : nullptr;
  if (!cell || !cell->parent) return nullptr;
  return {{"face", cell->parent->gameObject().name()},
          {"i", cell->i},
          {"j", cell->j},
          {"isClothing", cell->parent->isClothing}};
}

// Collects the shown widgets that take the pointer, in draw order, with the text of their own
// label or of the first label below them.
struct WidgetCollector {
  json widgets = json::array();
  bool Enter(const engine::ui::UiNode& node) {
    engine::GameObject& go = *node.object;
    auto* graphic = go.GetComponent<engine::ui::Graphic>();
    if (!graphic || !graphic->enabled() || !graphic->acceptsHits()) return true;
    engine::ui::Rect r = node.screenRect;
    if (node.clipped) r = engine::ui::Intersect(r, node.clip);
    if (r.width <= 0.0f || r.height <= 0.0f) return true;
    json entry = {{"name", go.name()}, {"rect", json::array({r.x, r.y, r.width, r.height})}};
    if (const auto* mapText = go.GetComponent<UiMapText>()) {
      entry["text"] = mapText->Joined();
    } else {
      const auto labels = go.GetComponentsInChildren<engine::ui::Text>(false);
      if (!labels.empty() && !labels.front()->text.empty()) entry["text"] = labels.front()->text;
    }
    if (const auto* state = go.GetComponent<UiMapState>(); state && state->checked)
      entry["checked"] = state->checked();
    widgets.push_back(std::move(entry));
    return true;
  }
  void Leave(const engine::ui::UiNode&) {}
};

json Widgets(engine::World& world) {
  if (!world.uiSystem()) return json::array();
  WidgetCollector collector;
  engine::ui::CanvasWalker walker;
  walker.Walk(world, collector);
  return collector.widgets;
}

// The open covering screens, bottom to top, each by its name in the screen table (a screen
// that has none goes by its object's name).
json Screens(const Scene& scene) {
  json names = json::array();
  for (const engine::GameObject* screen : scene.screens().open())
    names.push_back(scene.screens().NameOf(*screen));
  return names;
}

}  // namespace

json UiMapWriter::Build(engine::World& world) {
  const glm::ivec2 size = world.screen().size;
  json map = {{"window", {{"width", size.x}, {"height", size.y}}}};
  engine::Camera* camera = world.mainCamera();
  map["camera"] = Vec(camera ? camera->transform().position() : glm::vec3(0.0f));
  map["widgets"] = Widgets(world);
  Scene* scene = world.FindObjectOfType<Scene>();
  // The orbit's state, for tests of the view's gestures.
  if (const CameraController* orbit =
          scene && scene->controller ? scene->controller->camera : nullptr)
    map["orbit"] = {{"target", Vec(orbit->target())},
                    {"distance", orbit->distance},
                    {"yaw", orbit->yaw()},
                    {"pitch", orbit->pitch()}};
  map["faces"] = scene && scene->view && scene->view->character
                     ? Faces(world, *scene->view->character)
                     : json::array();
  map["screens"] = scene ? Screens(*scene) : json::array();
  map["hoverCell"] = HoverCellOf(scene);
  // Equal revisions mean the same skin: a test can tell "nothing changed" without a picture.
  map["skinRevision"] = scene && scene->view && scene->view->character
                            ? scene->view->character->document().revision()
                            : 0;
  map["model"] = ArmShapeName(scene && scene->view && scene->view->character
                                  ? scene->view->character->armShape()
                                  : ArmShape::Classic);
  // Mirror painting on or off (the tool box's symmetry).
  map["mirror"] =
      scene && scene->controller && scene->controller->tools && scene->controller->tools->mirror();
  // The 2D view: window pixels per skin pixel and where file pixel (0, 0) lies (0 and the
  // origin of the last layout while it is not shown).
  const TextureView* flat = scene && scene->controller ? scene->controller->textureView : nullptr;
  map["textureScale"] = flat && flat->shown() ? flat->scale() : 0;
  map["textureOrigin"] =
      flat ? json::array({flat->origin().x, flat->origin().y}) : json::array({0, 0});
  // For the memory soak: what the undo history holds, so that its growth can be told apart
  // from any other.
  const UndoRedoController* history = world.FindObjectOfType<UndoRedoController>(true);
  map["historyBytes"] = history ? history->HistoryBytes() : 0;
  return map;
}

void UiMapWriter::Update(engine::World& world) {
  std::string text = Build(world).dump(1);
  if (text == last_) return;
  if (engine::Status s = platform::WriteFileAtomic(path_, text); !s) {
    // Tried again every frame, but said once: a test reading the map sees the first reason,
    // and the log is not flooded for as long as the folder stays unwritable.
    if (!failing_) engine::log::Error("UI map: {}", engine::log::Escaped(s.message()));
    failing_ = true;
    return;
  }
  if (failing_) engine::log::Info("UI map: writing {} again", engine::log::Escaped(path_.string()));
  failing_ = false;
  last_ = std::move(text);
}

}  // namespace app
