#include "app/core/Scene.h"

#include <charconv>

#include "app/core/SceneElement.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "platform/Settings.h"

namespace app {

Scene& SceneElement::scene() const {
  Scene* s = world().FindObjectOfType<Scene>();
  if (!s) {
    engine::log::Error("The scene has no active Scene root");
    std::abort();
  }
  return *s;
}

Scene::Scene(const AppServices* services) : services_(services) {
  if (services_ && services_->settings) recentColors_.Attach(services_->settings);
}

void Scene::SaveLong(const std::string& key, std::int64_t value) {
  services_->settings->SetString(key, std::to_string(value));
}

std::int64_t Scene::LoadLong(const std::string& key) {
  const std::string text = services_->settings->GetString(key).value_or("");
  std::int64_t value = 0;
  const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || err != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

void Scene::SaveBool(const std::string& key, bool value) {
  services_->settings->SetInt(key, value ? 1 : 0);
}

bool Scene::LoadBool(const std::string& key) { return services_->settings->GetInt(key) == 1; }

}  // namespace app
