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

namespace {

// A message with no dialog to show it in: logged, so it is not lost.
class LoggedMessages final : public UserMessages {
 public:
  void ShowError(UserMessage m) override { Log("error", m); }
  void ShowInfo(UserMessage m) override { Log("information", m); }
  void ShowWaiting(UserMessage m) override { Log("waiting", m); }
  void CloseWaiting() override {}

 private:
  static void Log(const char* kind, const UserMessage& m) {
    engine::log::Error("No dialogs in the scene for the {} message: {} / {}", kind,
                       engine::log::Escaped(m.title), engine::log::Escaped(m.text));
  }
};

}  // namespace

UserMessages& Scene::messages() {
  static LoggedMessages logged;
  // The pointer is tested on every call, so a service installed later takes over from the next
  // call on.
  return messages_ ? *messages_ : logged;
}

void Scene::SaveLong(const std::string& key, std::int64_t value) {
  // Needs services with settings, although the constructor accepts a scene without them.
  services_->settings->SetString(key, std::to_string(value));
}

std::int64_t Scene::LoadLong(const std::string& key) {
  const std::string text = services_->settings->GetString(key).value_or("");
  std::int64_t value = 0;
  const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number: "12" gives 12, while "12x" stops early and gives 0, as does
  // a value too large for 64 bits.
  if (text.empty() || err != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

void Scene::SaveBool(const std::string& key, bool value) {
  services_->settings->SetInt(key, value ? 1 : 0);
}

bool Scene::LoadBool(const std::string& key) { return services_->settings->GetInt(key) == 1; }

}  // namespace app
