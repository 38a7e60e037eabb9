#pragma once
// The house-ad panel: promotes another app of ours with its install title and picture, and
// opens its store page from the panel's button. The menu's "More apps" button opens it
// (ShowAd, then ShowAdPanel). One instance at a time: a second one removes its own object when
// it is created.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace app {

class OstrelAdController : public engine::Component {
 public:
  static OstrelAdController* instance;  // the single active one, or null

  engine::GameObject* ostrelAdPanel = nullptr;
  engine::ui::Text* appTitle = nullptr;
  engine::ui::Image* appImage = nullptr;
  // Parallel lists: entry k of each describes the same app.
  std::vector<std::string> appIds;
  std::vector<std::string> appInstallTitles;
  std::vector<std::shared_ptr<engine::Image>> appImages;

  void ShowAd();
  void ShowAdPanel();
  void CloseAdPanel();
  void GoToAppLink();

  ~OstrelAdController() override;

 protected:
  void OnCreate() override;

 private:
  void CheckAppInstalled();
  int appIndex_ = 0;
};

}  // namespace app
