#pragma once
// The advertising SDK as the editor sees it: a banner at the bottom of the screen and
// full-screen interstitials, loaded by unit identifier. The advert controller
// (app/services/AdController) drives it; notifications are delivered on the main thread, in
// the frame loop. Every back end fills this one interface:
//  - platform/desktop/HouseAds: our own house adverts from the advert service, loaded over the
//    web client; it draws nothing itself, so its banners and interstitials carry a creative
//    (picture and link) that the app's advert views draw (app/services/AdView);
//  - an Android SDK, which draws its own adverts: no creative, and Show() shows the advert;
//  - platform/fake/FakeAds, the test double.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Image;
}

namespace platform {

struct AdRequest {};  // no options

struct AdError {
  std::string message;
  std::string ToString() const { return message; }
};

enum class BannerSize { Standard };
enum class BannerPosition { Bottom };

// What an SDK that leaves the drawing to the app hands over: the picture and the address a tap
// opens. The link is outside input: the app opens it only through services.links, which
// refuses every scheme but http, https and market.
struct AdCreative {
  std::shared_ptr<engine::Image> image;  // decoded, image space (rows bottom-up)
  std::string link;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual bool CanShowAd() const = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;
  virtual std::string ResponseInfo() const = 0;

  // For an advert the app draws itself. Null where the SDK draws its own adverts; the three
  // below then do nothing.
  virtual const AdCreative* Creative() const { return nullptr; }
  // From Show() until the advert is closed or destroyed: the app presents it full screen.
  virtual bool Presenting() const { return false; }
  // The app's advert view reports what the person did: a tap on the picture (once the view has
  // opened the link) raises onAdClicked; the close button ends the presentation and raises
  // onAdFullScreenContentClosed.
  virtual void ReportClicked() {}
  virtual void ReportClosed() {}

  // Raised when the shown advert is closed, and when it is clicked.
  std::function<void()> onAdFullScreenContentClosed;
  std::function<void()> onAdClicked;
};

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Destroy() = 0;
  // The loaded picture and link when the app draws the banner itself; null until a load
  // succeeds, after Destroy, and always where the SDK draws its own banner.
  virtual const AdCreative* Creative() const { return nullptr; }
  std::function<void(const AdError&)> onBannerAdLoadFailed;
  std::function<void()> onBannerAdLoaded;
};

using InterstitialLoaded =
    std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error)>;

class AdsSdk {
 public:
  virtual ~AdsSdk() = default;
  // Notifications arrive on the main thread when true.
  virtual void SetRaiseAdEventsOnMainThread(bool onMainThread) = 0;
  virtual void Initialize(std::function<void()> done) = 0;
  virtual std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, BannerSize size,
                                                   BannerPosition position) = 0;
  // `done` is called once, with the advert or with an error (by HouseAds from a later web
  // poll; by the fake at once unless it defers).
  virtual void LoadInterstitial(const std::string& unitId, const AdRequest& request,
                                InterstitialLoaded done) = 0;
};

}  // namespace platform
