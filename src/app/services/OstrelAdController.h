#pragma once
// The house-ad panel: promotes another app of ours with its install title and picture, and
// opens its store page from the panel's button. The menu's "More apps" button opens it
// (instance->ShowAd(), then ShowAdPanel()); BuildPromotion makes it with its panel, a covering
// screen hidden at start whose buttons call GoToAppLink and CloseAdPanel, and one promoted app.
//
// One instance at a time: the first one created becomes `instance`; a later one switches its
// own object off when it is created (the engine never destroys objects before the scene ends)
// and stays out of the way, so the first is left as `instance`.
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

class Scene;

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

  // Selects the first app; does not show the panel.
  void ShowAd();
  // Shows the panel with the selected app's title and picture.
  void ShowAdPanel();
  void CloseAdPanel();
  // Opens the selected app's store page, then hides the panel.
  void GoToAppLink();

  int appIndex() const { return appIndex_; }

  ~OstrelAdController() override;

 protected:
  void OnCreate() override;

 private:
  void CheckAppInstalled();
  // appIndex_ names an entry of all three lists.
  bool Selected() const;
  int appIndex_ = 0;
  Scene* scene_ = nullptr;  // the scene root, taken at creation
};

}  // namespace app
