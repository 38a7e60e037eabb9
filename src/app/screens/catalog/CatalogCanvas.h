#pragma once
// The skin catalogue screen: pages of eight players' skins from the skin service, each shown
// as a flat front-view preview; a tap loads that skin. The new-skin screen opens it with Show;
// its preview buttons, page buttons and cancel button (CatalogScreen.cpp) call the handlers
// below.
//
// Pages: page p holds the names at list positions (p - 1) * 8 to p * 8 - 1 (from 0), the name
// at position k in slot k mod 8; names beyond the last full page are never shown. Every showing
// and every page turn first stops the downloads still running and empties the slots (skin,
// name, preview), then starts the eight downloads of the page, so a slot shows and applies
// only this page's skin, once it has come; an answer of an earlier page never lands. At most
// eight downloads are in flight. Hiding the screen (apply or cancel) stops them too.
//
// An answer whose PNG header gives more than 512 pixels either way is not decoded (that costs
// its whole size in memory): the slot shows the size, "W×H", and a tap gives the size error.
//
// Preview space: x from the left, y from the bottom, 160 x 320 pixels, ten per skin pixel.
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/core/SceneElement.h"
#include "app/document/ArmShape.h"
#include "engine/Task.h"
#include "engine/image/Png.h"

namespace engine {
class Image;
}
namespace engine::ui {
class Image;
class InputField;
class Text;
}  // namespace engine::ui

namespace platform {
struct WebResponse;
}

namespace app {

class RootController;
class SkinDownload;

class CatalogCanvas : public SceneElement {
 public:
  static constexpr int kSlots = 8;
  static constexpr int kPreviewWidth = 160;
  static constexpr int kPreviewHeight = 320;
  // The largest width and height of an answer that is decoded for its preview.
  static constexpr std::uint32_t kMaxPreviewSource = 512;

  // Shows `page`; Enter goes to the page typed there (PageEntered).
  engine::ui::InputField* pageInput = nullptr;
  engine::ui::Text* skinInfo = nullptr;    // "Skin " + first + " - " + last
  std::vector<engine::ui::Image*> images;  // the eight preview slots
  // Each slot's size text: "W×H" of an answer too large for a preview, else empty.
  std::vector<engine::ui::Text*> sizeTexts;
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
  // Enter in the page field: goes to the page typed, clamped to the first and the last; text
  // that is not a number leaves the page as it was, and the field shows it again.
  void PageEntered(const std::string& text);
  // The button of preview slot `index`: loads its skin (if it has one) and hides the screen.
  void ApplySkin(int index);
  // Hides the screen and closes the new-skin screen's flow, back to the editor.
  void ButtonCancelClicked();

  // The preview of a skin of any size (read from its top 32 file rows).
  static std::shared_ptr<engine::Image> formattedSkin(const engine::Image& texture);
  // The download task of one slot: starts at once, ends when its answer is in the slot (or
  // failed, silently), or when the page turns or the screen hides.
  void Load(const std::string& skinName, int index);

  bool shown() const;
  // Downloads started and not yet finished or stopped.
  std::size_t running() const;
  // Makes RandomPage repeatable, for tests.
  void Seed(std::uint32_t seed) { random_.seed(seed); }

 protected:
  void OnCreate() override;

 private:
  static engine::Task SlotDownload(CatalogCanvas& catalog, std::shared_ptr<SkinDownload> download,
                                   std::string skinName, int index, std::uint64_t turn);
  // Puts a slot's answer in the slot: its skin and preview, or its size, or nothing.
  void Fill(int index, std::string skinName, const platform::WebResponse& answer);
  // Stops the downloads running; their answers, even those already in, reach no slot.
  void StopDownloads();
  void Hide();
  void ChangePage(std::int32_t newPage);
  void ClickSound();

  RootController* ctrl = nullptr;
  std::vector<std::shared_ptr<SkinDownload>> downloads_;  // this page's, some finished
  std::uint64_t turn_ = 0;                                // counts StopDownloads
  // The header's size of each slot's answer that was too large for a preview.
  std::vector<std::optional<engine::PngSize>> refusedSizes_;
  // The arm shape each slot's PNG kept (one of ours), ahead of detection when it is applied.
  std::vector<std::optional<ArmShape>> keptShapes_;
  // What an empty slot shows: one transparent pixel, the button's own colour.
  std::shared_ptr<engine::Image> emptyPreview_;
  std::mt19937 random_{std::random_device{}()};
};

}  // namespace app
