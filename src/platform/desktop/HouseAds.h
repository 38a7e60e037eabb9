#pragma once
// The advertising SDK of the desktop build: our own house adverts from the advert service,
// loaded over the web client (platform::Web) and never drawn here: each loaded banner and
// interstitial carries its creative, which the app's advert views draw (app/services/AdView).
// main hands it, with services.web and the advert service's address, to the app as
// services.ads.
//
// Loading one unit, for a banner's LoadAd and for LoadInterstitial alike:
//  1. GET <service>/units/<unit id, percent-encoded as one path segment>.json, a JSON object
//     {"image": "<http or https address of a PNG>", "link": "<http, https or market address>"}
//     (other members are ignored), at most HouseAdsOptions::maxReplyBytes; the link must be one
//     that DesktopLinks opens, so that a tap on a loaded advert is never refused;
//  2. GET the image, at most maxImageBytes, and decode it as PNG within the unit's size cap
//     (a banner's is smaller than an interstitial's);
//  3. the banner keeps the creative and raises onBannerAdLoaded; the interstitial load hands a
//     new interstitial to its callback.
// Every failure ends the load as a network SDK's does, with an AdError whose text says why:
// the web client's for the unit's reply ("HTTP 404 Not Found", "Couldn't connect to server",
// a body over its cap), "not an advert: ..." for a reply of the wrong form, "image: ..." when
// the image cannot be fetched and "bad image: ..." when it is no PNG or too large. Results come
// from the web client's Poll in the frame loop, so every notification is on the main thread.
//
// Lifetimes: a banner belongs to its caller and drops its request when it goes; interstitial
// loads in flight belong to this object and are dropped, callbacks uncalled, when it goes. The
// web client must outlive both.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/Ads.h"
#include "platform/Web.h"

namespace platform {

struct HouseAdsOptions {
  // The unit's description is a few hundred bytes; this bounds a misbehaving service.
  std::size_t maxReplyBytes = std::size_t{64} << 10;
  std::size_t maxImageBytes = kMaxImageBytes;
  // A banner is drawn 320 x 50 canvas units; room for four times that on a dense screen.
  int maxBannerWidth = 1280;
  int maxBannerHeight = 200;
  int maxInterstitialSide = 2048;
};

class HouseAds final : public AdsSdk {
 public:
  // `service`: the advert service's address (http or https); the units are below it.
  HouseAds(Web& web, std::string service, HouseAdsOptions options = {});
  ~HouseAds() override;
  HouseAds(const HouseAds&) = delete;
  HouseAds& operator=(const HouseAds&) = delete;

  // Notifications always come from the web client's Poll, on the main thread.
  void SetRaiseAdEventsOnMainThread(bool) override {}
  // Nothing to set up: completes at once.
  void Initialize(std::function<void()> done) override;
  std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, BannerSize size,
                                           BannerPosition position) override;
  void LoadInterstitial(const std::string& unitId, const AdRequest& request,
                        InterstitialLoaded done) override;

  // Where a unit's description is read from.
  std::string UnitAddress(const std::string& unitId) const;

  class Load;  // one unit's reply and image, in flight

 private:
  Web& web_;
  std::string service_;
  HouseAdsOptions options_;
  std::vector<std::unique_ptr<Load>> interstitialLoads_;
};

}  // namespace platform
