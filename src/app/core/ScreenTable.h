#pragma once
// The shape of the editor's screen table (the table itself is the editor's build's,
// src/app/editor/ScreenTable.cpp): the parts of the scene in the order they are built, each
// with the covering screens it makes. The editor's build runs the builders in this order and
// gives each screen's canvas its order; the screen stack takes the screens' names from it, and
// the UI map lists an open screen by that name. The README's table of UI-map names has one
// row per screen here (tests/app/editor/ScreenTableTest.cpp holds the two together).
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace app {

class RootView;
struct SceneRefs;

struct ScreenRow {
  std::string_view name;  // as the UI map lists it (the view's field, or the screen's own)
  int canvasOrder;        // kScreenCanvasOrder, kDialogCanvasOrder, kInterstitialCanvasOrder
  // The built screen's object (the one the screen stack opens); null where none was built.
  engine::GameObject* (*object)(engine::World& world, const RootView& view);
};

struct ScenePart {
  std::string_view name;           // the builder's, for messages
  void (*build)(SceneRefs&);       // fills the references SceneParts.h says it fills
  std::vector<ScreenRow> screens;  // the covering screens it makes, if any
};

}  // namespace app
