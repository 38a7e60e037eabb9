#include "app/screens/catalog/CatalogCanvas.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <optional>
#include <system_error>
#include <utility>

#include "app/core/RootController.h"
#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/model/Character.h"
#include "app/online/NameList.h"
#include "app/online/SkinAddress.h"
#include "app/online/SkinDownload.h"
#include "app/screens/newskin/NewCharacterController.h"
#include "app/services/SoundController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Task.h"
#include "engine/World.h"
#include "engine/image/Image.h"
#include "engine/image/Png.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace app {

namespace {

// One area of the preview: its corner and size in preview pixels, and (c0, r0), the source
// column of its left edge and the file row, counted from the top, just below its bottom edge
// (the source row of preview row y is h - r0 + y / 10, bottom-up in an image of height h).
struct PreviewArea {
  int x0, y0, width, height, c0, r0;
};
// Head, body, the arm areas right and left, the leg areas right and left: both arms show the
// right arm's front, both legs the right leg's front, and the clothing layer is left out.
constexpr PreviewArea kPreviewAreas[] = {
    {40, 240, 80, 80, 8, 16},  {40, 120, 80, 120, 20, 32}, {120, 120, 40, 120, 44, 32},
    {0, 120, 40, 120, 44, 32}, {80, 0, 40, 120, 4, 32},    {40, 0, 40, 120, 4, 32},
};
constexpr int kBlock = 10;  // preview pixels per skin pixel, each way

}  // namespace

engine::Task CatalogCanvas::SlotDownload(CatalogCanvas& catalog,
                                         std::shared_ptr<SkinDownload> download,
                                         std::string skinName, int index, std::uint64_t turn) {
  engine::TaskScheduler& tasks = catalog.world().tasks();
  while (!download->finished()) co_await tasks.NextFrame();
  // An answer of an earlier page or showing (one that came in the frame of the turn, before
  // its stop) is not this slot's any more.
  if (download->stopped() || turn != catalog.turn_) co_return;
  catalog.Fill(index, std::move(skinName), *download->response());
}

void CatalogCanvas::Fill(int index, std::string skinName, const platform::WebResponse& answer) {
  if (!answer.status) {
    engine::log::Error("Catalogue: no skin for {}: {}", engine::log::Escaped(skinName),
                       engine::log::Escaped(answer.status.message()));
    return;
  }
  const auto slot = static_cast<std::size_t>(index);
  // Its header first: an image far larger than a skin costs its whole size in memory to
  // decode, for a preview of its top-left corner. The slot shows its size instead, and a tap
  // gives the size error that applying it would give.
  if (engine::PngSize header;
      engine::ReadPngHeader(answer.body, header) &&
      (header.width > kMaxPreviewSource || header.height > kMaxPreviewSource)) {
    refusedSizes_[slot] = header;
    if (slot < sizeTexts.size() && sizeTexts[slot])
      sizeTexts[slot]->text =
          std::to_string(header.width) + "\u00d7" + std::to_string(header.height);
    namesArray[slot] = std::move(skinName);
    return;
  }
  auto skin = std::make_shared<engine::Image>(1, 1);
  std::vector<engine::PngText> texts;
  if (engine::Status decoded = engine::DecodePng(answer.body, *skin, {}, &texts); !decoded) {
    engine::log::Error("Catalogue: the skin of {} is not an image ({})",
                       engine::log::Escaped(skinName), engine::log::Escaped(decoded.message()));
    return;
  }
  if (engine::ui::Image* image = images[slot]) image->sprite = formattedSkin(*skin);
  skinsArray[slot] = std::move(skin);
  keptShapes_[slot] = KeptArmShape(texts);
  namesArray[slot] = std::move(skinName);
}

void CatalogCanvas::OnCreate() {
  Scene& root = scene();
  ctrl = root.controller;
  skinUrl = root.services().skinService;
  images.resize(kSlots, nullptr);
  sizeTexts.resize(kSlots, nullptr);
  emptyPreview_ = std::make_shared<engine::Image>(1, 1);
  InitSkinsArray();
}

bool CatalogCanvas::shown() const { return gameObject().activeSelf(); }

void CatalogCanvas::Show() {
  scene().screens().Open(gameObject());
  Refresh();
}

void CatalogCanvas::Refresh() {
  if (skinNames.empty()) {
    InitCatalog();
    InitPage();
  }
  StopDownloads();
  InitSkinsArray();
  LoadSkinsOnPage();
}

void CatalogCanvas::InitCatalog() { skinNames = ReadNameList(scene().services(), "catalog"); }

void CatalogCanvas::InitPage() {
  page = 1;
  RefreshPageInput();
  RefreshSkinInfo();
}

// Every slot empty, its preview and size text too: nothing of another page or showing is
// left to see or to tap.
void CatalogCanvas::InitSkinsArray() {
  namesArray.assign(kSlots, std::string());
  skinsArray.assign(kSlots, nullptr);
  refusedSizes_.assign(kSlots, std::nullopt);
  keptShapes_.assign(kSlots, std::nullopt);
  for (engine::ui::Image* image : images)
    if (image) image->sprite = emptyPreview_;
  for (engine::ui::Text* text : sizeTexts)
    if (text) text->text.clear();
}

void CatalogCanvas::LoadSkinsOnPage() {
  // Positions past the list (a catalogue shorter than one page) have no name to ask for.
  const std::int64_t first = (static_cast<std::int64_t>(page) - 1) * kSlots;
  for (std::int64_t k = std::max<std::int64_t>(first, 0);
       k < first + kSlots && k < static_cast<std::int64_t>(skinNames.size()); ++k)
    Load(skinNames[static_cast<std::size_t>(k)], static_cast<int>(k % kSlots));
}

void CatalogCanvas::RefreshPageInput() {
  if (pageInput) pageInput->SetTextWithoutNotify(std::to_string(page));
}

void CatalogCanvas::RefreshSkinInfo() {
  const std::int64_t last = static_cast<std::int64_t>(page) * kSlots;
  if (skinInfo)
    skinInfo->text = "Skin " + std::to_string(last - (kSlots - 1)) + " - " + std::to_string(last);
}

int CatalogCanvas::totalPage() const {
  if (skinNames.empty()) return 1;
  return static_cast<int>(std::min<std::size_t>(skinNames.size() / kSlots, INT32_MAX));
}

void CatalogCanvas::ChangePage(std::int32_t newPage) {
  StopDownloads();
  InitSkinsArray();
  page = newPage;
  RefreshPageInput();
  RefreshSkinInfo();
  LoadSkinsOnPage();
}

// With fewer than eight names totalPage() counts no page at all; the arrows then stay on
// page 1 instead of turning to page 0.
void CatalogCanvas::PreviousPage() {
  ClickSound();
  const std::int32_t previous = page - 1;
  ChangePage(previous <= 0 ? std::max(totalPage(), 1) : previous);
}

void CatalogCanvas::NextPage() {
  ClickSound();
  const std::int32_t next = page + 1;
  ChangePage(next > totalPage() ? 1 : next);
}

void CatalogCanvas::RandomPage() {
  ClickSound();
  const int pages = totalPage();
  // The last two pages are never drawn; with two pages or fewer the range is page 1 alone.
  std::int32_t drawn = 1;
  if (pages >= 3) drawn = std::uniform_int_distribution<std::int32_t>(1, pages - 2)(random_);
  ChangePage(drawn);
}

void CatalogCanvas::PageEntered(const std::string& text) {
  // Digits only; a sign or anything else leaves the page as it is (and shown again).
  const char* first = text.data();
  const char* last = first + text.size();
  while (first < last && *first == ' ') ++first;
  while (last > first && last[-1] == ' ') --last;
  std::int64_t wanted = 0;
  const auto [end, error] = std::from_chars(first, last, wanted);
  const bool digits = first < last && *first != '-' && end == last;
  if (!digits || (error != std::errc() && error != std::errc::result_out_of_range)) {
    RefreshPageInput();
    return;
  }
  const std::int64_t lastPage = std::max(totalPage(), 1);
  wanted = error == std::errc::result_out_of_range ? lastPage
                                                   : std::clamp<std::int64_t>(wanted, 1, lastPage);
  if (wanted == page) {
    RefreshPageInput();
    return;
  }
  ChangePage(static_cast<std::int32_t>(wanted));
}

void CatalogCanvas::ApplySkin(int index) {
  if (index < 0 || index >= kSlots || static_cast<std::size_t>(index) >= skinsArray.size()) return;
  const auto slot = static_cast<std::size_t>(index);
  const std::shared_ptr<engine::Image> skin = skinsArray[slot];
  const std::optional<engine::PngSize> refused = refusedSizes_[slot];
  if (!skin && !refused) return;  // nothing downloaded here (yet): a silent tap
  ClickSound();
  if (Character* character = scene().view->character) {
    if (skin)
      character->HandleTexture(*skin, keptShapes_[slot]);
    else
      character->RefuseTextureSize(refused->width, refused->height);
  }
  Hide();
}

void CatalogCanvas::ButtonCancelClicked() {
  Hide();
  ClickSound();
  if (ctrl && ctrl->newCharacter) ctrl->newCharacter->CloseNewCharacterView();
}

std::shared_ptr<engine::Image> CatalogCanvas::formattedSkin(const engine::Image& texture) {
  const int h = texture.height();
  constexpr std::size_t kRowBytes = std::size_t{kPreviewWidth} * 4;
  std::vector<std::uint8_t> pixels(kRowBytes * kPreviewHeight, 0);
  for (const PreviewArea& a : kPreviewAreas) {
    // Ten preview rows share a source row: build the first, copy it to the other nine.
    for (int y = 0; y < a.height; y += kBlock) {
      std::uint8_t* first = &pixels[static_cast<std::size_t>(a.y0 + y) * kRowBytes + a.x0 * 4];
      const int sourceRow = h - a.r0 + y / kBlock;
      for (int x = 0; x < a.width; ++x) {
        const engine::Rgba8 p = texture.GetPixel8(a.c0 + x / kBlock, sourceRow);
        first[4 * x] = p.r;
        first[4 * x + 1] = p.g;
        first[4 * x + 2] = p.b;
        first[4 * x + 3] = p.a;
      }
      const std::size_t bytes = static_cast<std::size_t>(a.width) * 4;
      for (int r = 1; r < kBlock && y + r < a.height; ++r)
        std::memcpy(first + static_cast<std::size_t>(r) * kRowBytes, first, bytes);
    }
  }
  auto preview = std::make_shared<engine::Image>();
  preview->Assign(kPreviewWidth, kPreviewHeight, std::move(pixels));
  return preview;
}

void CatalogCanvas::Load(const std::string& skinName, int index) {
  if (index < 0 || index >= kSlots) return;
  std::erase_if(downloads_, [](const auto& d) { return d->finished(); });
  auto download =
      SkinDownload::Start(scene().services().web, SkinAddress(skinUrl, skinName, skinSuffix));
  downloads_.push_back(download);
  world().tasks().Start(SlotDownload(*this, std::move(download), skinName, index, turn_));
}

std::size_t CatalogCanvas::running() const {
  return static_cast<std::size_t>(std::count_if(downloads_.begin(), downloads_.end(),
                                                [](const auto& d) { return !d->finished(); }));
}

void CatalogCanvas::StopDownloads() {
  ++turn_;
  for (const auto& d : downloads_) d->Stop();
  downloads_.clear();
}

void CatalogCanvas::Hide() {
  StopDownloads();
  scene().screens().Close(gameObject());
}

void CatalogCanvas::ClickSound() {
  if (ctrl && ctrl->sound) ctrl->sound->PlayClickSound();
}

}  // namespace app
