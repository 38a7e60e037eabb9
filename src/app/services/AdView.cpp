/*
 * Mirrors the advert controller's state on screen by polling it: each update compares the banner
 * and interstitial held there with what is displayed and changes what differs. An interstitial
 * goes up once it reports that it is presenting and has a picture, and is then held in presented_,
 * which the fitting and the click handlers work from. It comes down through Dismiss, whether the
 * advert stopped presenting by itself or a click ended it.
 */
#include "app/services/AdView.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/core/Scene.h"
#include "app/services/AdController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Status.h"
#include "engine/image/Image.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/Ads.h"
#include "platform/Links.h"

namespace app {

namespace {

// The share of the screen (canvas units) that the picture may take on each axis; the rest
// keeps the close button clear of it on a wide or tall picture.
constexpr float kPictureShareX = 0.86f;
constexpr float kPictureShareY = 0.80f;

// A missing link service comes back as a failed status, so both click handlers log it just as they
// log a refused address.
engine::Status Open(const Scene& root, const std::string& link) {
  platform::Links* links = root.services().links;
  if (!links) return engine::Status::NotFound("nothing opens addresses here");
  return links->OpenUrl(link);
}

void ReportUnopened(const std::string& link, const engine::Status& status) {
  engine::log::Error("Advert: the link {} was not opened: {}", engine::log::Escaped(link),
                     engine::log::Escaped(status.message()));
}

}  // namespace

void AdView::OnUpdate() {
  FollowBanner();
  FollowInterstitial();
}

void AdView::FollowBanner() {
  if (!banner || !bannerImage) return;
  const platform::AdCreative* creative = ad && ad->bannerAd ? ad->bannerAd->Creative() : nullptr;
  // Without a creative or with an empty picture the whole object is switched off, and its tap zone
  // goes with it.
  const bool show = creative && creative->image && !creative->image->empty();
  if (show && bannerImage->sprite != creative->image) bannerImage->sprite = creative->image;
  if (!show) bannerImage->sprite = nullptr;
  if (banner->activeSelf() != show) banner->SetActive(show);
}

void AdView::FollowInterstitial() {
  // Destroyed, or closed by the SDK on its own.
  if (presented_ && !presented_->Presenting()) Dismiss();
  // Tested after the dismissal above, so an ended advert can be replaced within the same frame.
  if (!presented_ && ad && ad->interstitialAd && ad->interstitialAd->Presenting()) {
    const platform::AdCreative* creative = ad->interstitialAd->Creative();
    if (creative && creative->image && !creative->image->empty()) Present(ad->interstitialAd);
  }
  if (presented_) FitPicture();
}

// Relies on the caller having checked the creative and its picture. If the screen or picture
// object is missing nothing is stored, so a set presented_ implies both exist; FitPicture counts
// on that when it dereferences interstitial.
void AdView::Present(std::shared_ptr<platform::InterstitialAd> shown) {
  if (!interstitial || !interstitialImage) return;
  presented_ = std::move(shown);
  interstitialImage->sprite = presented_->Creative()->image;
  FitPicture();
  scene().screens().Open(*interstitial);
}

// The returned pointer keeps the advert alive while the caller reports on it, after presented_ has
// been emptied.
std::shared_ptr<platform::InterstitialAd> AdView::Dismiss() {
  std::shared_ptr<platform::InterstitialAd> was = std::move(presented_);
  presented_.reset();
  if (interstitialImage) interstitialImage->sprite = nullptr;
  if (interstitial) scene().screens().Close(*interstitial);
  return was;
}

void AdView::FitPicture() {
  const platform::AdCreative* creative = presented_ ? presented_->Creative() : nullptr;
  auto* rect = interstitialImage
                   ? interstitialImage->gameObject().GetComponent<engine::ui::RectTransform>()
                   : nullptr;
  if (!creative || !creative->image || creative->image->empty() || !rect) return;
  const engine::ui::Rect screen = engine::ui::CanvasRectOf(*interstitial);
  const float boxW = std::max(0.0f, screen.width * kPictureShareX);
  const float boxH = std::max(0.0f, screen.height * kPictureShareY);
  const float w = static_cast<float>(creative->image->width());
  const float h = static_cast<float>(creative->image->height());
  // The smaller ratio keeps the whole picture inside the box. On a 1000 x 800 canvas the box is
  // 860 x 640; a 400 x 200 picture gets min(2.15, 3.2) = 2.15 and is drawn 860 x 430.
  const float scale = std::min(boxW / w, boxH / h);
  rect->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {w * scale, h * scale});
}

void AdView::ClickBanner() {
  const platform::AdCreative* creative = ad && ad->bannerAd ? ad->bannerAd->Creative() : nullptr;
  if (!creative) return;
  const std::string link = creative->link;
  if (engine::Status opened = Open(scene(), link); !opened) ReportUnopened(link, opened);
}

void AdView::ClickInterstitial() {
  const platform::AdCreative* creative = presented_ ? presented_->Creative() : nullptr;
  if (!creative) return;
  const std::string link = creative->link;
  if (engine::Status opened = Open(scene(), link); !opened) {
    // Not a click: the advert stays up, and its close button still ends it.
    ReportUnopened(link, opened);
    return;
  }
  // The person has left for the link: the advert ends as well as counting the click.
  const std::shared_ptr<platform::InterstitialAd> shown = Dismiss();
  // Both reports reach the controller, whose pending flag lets the first run the stored action and
  // makes the second skip it.
  shown->ReportClicked();
  shown->ReportClosed();
}

void AdView::ClickInterstitialClose() {
  // A repeated press finds presented_ empty and reports nothing twice.
  if (!presented_) return;
  const std::shared_ptr<platform::InterstitialAd> shown = Dismiss();
  shown->ReportClosed();
}

}  // namespace app
