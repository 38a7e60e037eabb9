#pragma once
// An aid for end-to-end tests: writes what is on screen as JSON — the window size, the visible
// widgets that take the pointer (name, window-pixel rectangle, text), the camera's world
// position, for each shown face of the model its skin rectangle and the outer corners of its
// cell grid in window pixels and in world space, and the open covering screens, bottom to top. main
// calls Update after every frame; the file is rewritten (atomically) only when its content changed.
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {
class World;
}

namespace app {

class UiMapWriter {
 public:
  explicit UiMapWriter(std::filesystem::path path) : path_(std::move(path)) {}
  // Rewrites the file if what it lists has changed since the last write.
  void Update(engine::World& world);
  // The map as it stands now.
  static nlohmann::json Build(engine::World& world);

 private:
  std::filesystem::path path_;
  std::string last_;
  bool failing_ = false;  // the last write failed (and was reported)
};

}  // namespace app
