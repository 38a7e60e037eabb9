// The menu and the partner-apps screen as scene data: covering screens carrying MenuCanvas and
// PartnerAppsCanvas, hidden at start, each a card of choices (a row with its name and a line
// on where it leads) over a Cancel button. Buttons go by their handler's name without "Click"
// in the UI map (`ClickButtonMoreFromUs`: `buttonMoreFromUs`); both Cancel buttons are
// `buttonCancel`, as on the other screens, told apart by the screen that is open.
#include "app/core/RootView.h"
#include "app/core/SceneParts.h"
#include "app/screens/ScreenWidgets.h"
#include "app/screens/menu/MenuCanvas.h"
#include "app/screens/menu/PartnerAppsCanvas.h"

namespace app {

using namespace widgets;

void BuildMenuScreens(SceneRefs& refs) {
  using M = MenuCanvas;
  refs.view->menuCanvas = &MakeChoiceScreen<M>(
      refs, "MenuCanvas", "menuCanvas", "Menu",
      {
          {"buttonMoreFromUs", "More from us", "Our web site", &M::ClickButtonMoreFromUs},
          {"buttonRateThis", "Rate this app", "Its page in the app store", &M::ClickButtonRateThis},
          {"buttonMoreApps", "More apps", "Other apps of ours", &M::ClickButtonMoreApps},
          {"buttonAbout", "About", "Version and contact", &M::ClickButtonAbout},
          {"buttonFollowMe", "Follow me", "The author's social page", &M::ClickButtonFollowMe},
          {"buttonPolicy", "Privacy policy", "What the app does with your data",
           &M::ClickButtonPolicy},
      },
      {"buttonCancel", "Cancel", "", &M::ClickButtonCancel});

  using P = PartnerAppsCanvas;
  refs.view->partnerAppsCanvas = &MakeChoiceScreen<P>(
      refs, "PartnerAppsCanvas", "partnerAppsCanvas", "Partner apps",
      {
          {"buttonQuillon", "Quillon", "Its page in the app store", &P::ClickButtonQuillon},
          {"buttonMarrowby", "Marrowby", "Its page in the app store", &P::ClickButtonMarrowby},
          {"buttonDunselk", "Dunselk", "Its page in the app store", &P::ClickButtonDunselk},
      },
      {"buttonCancel", "Cancel", "", &P::ClickButtonCancel});
}

}  // namespace app
