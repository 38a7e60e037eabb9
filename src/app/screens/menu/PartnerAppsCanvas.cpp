/*
 * Closes the partner screen and opens a store link built from the chosen partner's app id.
 */
#include "app/screens/menu/PartnerAppsCanvas.h"

#include "app/core/Addresses.h"
#include "app/core/Scene.h"
#include "app/screens/menu/OpenLink.h"
#include "engine/GameObject.h"

namespace app {

void PartnerAppsCanvas::Hide() { scene().screens().Close(gameObject()); }

void PartnerAppsCanvas::OpenPartner(std::size_t index) {
  Hide();
  const Scene& root = scene();
  OpenLink(root, Addresses::StoreLink(root.services().addresses.partnerAppIds[index]));
}

// The indexes 0, 1 and 2 follow the order of partnerAppIds; reordering that list would send these
// buttons to each other's pages.
void PartnerAppsCanvas::ClickButtonQuillon() { OpenPartner(0); }
void PartnerAppsCanvas::ClickButtonMarrowby() { OpenPartner(1); }
void PartnerAppsCanvas::ClickButtonDunselk() { OpenPartner(2); }
void PartnerAppsCanvas::ClickButtonCancel() { Hide(); }

}  // namespace app
