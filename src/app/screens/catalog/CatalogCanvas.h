#pragma once
// The skin catalogue screen: pages of eight players' skins from the skin service, each shown
// as a flat front-view preview; a tap loads that skin. The new-skin screen opens it with Show;
// its preview buttons, page buttons and cancel button (CatalogScreen.cpp) call the handlers
// below.
//
// Pages: page p holds the names at list positions (p - 1) * 8 to p * 8 - 1 (from 0), the name
// at position k in slot k mod 8; names beyond the last full page are never shown. Every showing
// and every page turn starts the eight downloads of the page; a turn does not clear the slots
// nor stop the earlier downloads, so the last download to finish for a slot decides what it
// shows and what ApplySkin loads. Hiding the screen (apply or cancel) stops every download
// still running.
//
// Preview space: x from the left, y from the bottom, 160 x 320 pixels, ten per skin pixel.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/core/SceneElement.h"

namespace engine {
class Image;
}
namespace engine::ui {
class Image;
class InputField;
class Text;
}  // namespace engine::ui

namespace app {

class RootController;
class SkinDownload;

class CatalogCanvas : public SceneElement {
 public:
  static constexpr int kSlots = 8;
  static constexpr int kPreviewWidth = 160;
  static constexpr int kPreviewHeight = 320;

  engine::ui::InputField* pageInput = nullptr;  // shows `page`; written, never read
  engine::ui::Text* skinInfo = nullptr;         // "Skin " + first + " - " + last
  std::vector<engine::ui::Image*> images;       // the eight preview slots
  // The downloaded skin (null until its download succeeds) and the name of each slot.
  std::vector<std::shared_ptr<engine::Image>> skinsArray;
  std::vector<std::string> namesArray;
  std::vector<std::string> skinNames;  // the whole catalogue, in file order
  std::int32_t page = 0;               // from 1
  std::string skinUrl;                 // the skin service's base address, taken at creation
  std::string skinSuffix = ".png";

  // Shows the screen, then refreshes its page.
  void Show();
  // Reads the names on the first showing (and starts at page 1); then, every time, clears the
  // slots and downloads the current page.
  void Refresh();
  void InitCatalog();
  void InitPage();
  void InitSkinsArray();
  void LoadSkinsOnPage();
  void RefreshPageInput();
  void RefreshSkinInfo();
  // Full pages of eight; 1 when there are no names.
  int totalPage() const;

  // The page buttons; each plays the click sound first.
  void PreviousPage();  // wraps from the first page to the last
  void NextPage();      // wraps from the last page to the first
  void RandomPage();    // any page but the last two
  // The button of preview slot `index`: loads its skin (if it has one) and hides the screen.
  void ApplySkin(int index);
  // Hides the screen and closes the new-skin screen's flow, back to the editor.
  void ButtonCancelClicked();

  // The preview of a skin of any size (read from its top 32 file rows).
  static std::shared_ptr<engine::Image> formattedSkin(const engine::Image& texture);
  // The download task of one slot: starts at once, ends when its answer is in the slot (or
  // failed, silently), or when the screen hides.
  void Load(const std::string& skinName, int index);

  bool shown() const;
  // Downloads started and not yet finished or stopped.
  std::size_t running() const;
  // Makes RandomPage repeatable, for tests.
  void Seed(std::uint32_t seed) { random_.seed(seed); }

 protected:
  void OnCreate() override;

 private:
  void Hide();
  void ChangePage(std::int32_t newPage);
  void ClickSound();

  RootController* ctrl = nullptr;
  std::vector<std::shared_ptr<SkinDownload>> downloads_;  // this showing's, some finished
  std::mt19937 random_{std::random_device{}()};
};

}  // namespace app
