#pragma once
// The advertising SDK as the editor sees it: a banner at the bottom of the screen and
// full-screen interstitials, loaded by unit identifier. Notifications are delivered on the
// main thread, in the frame loop. platform/fake/FakeAds is the test double; a desktop build
// has no advertising SDK (platform/desktop/NoAds), so nothing ever loads there.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

struct AdRequest {};  // no options

struct AdError {
  std::string message;
  std::string ToString() const { return message; }
};

enum class BannerSize { Standard };
enum class BannerPosition { Bottom };

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual bool CanShowAd() const = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;
  virtual std::string ResponseInfo() const = 0;
  // Raised when the shown advert is closed, and when it is clicked.
  std::function<void()> onAdFullScreenContentClosed;
  std::function<void()> onAdClicked;
};

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Destroy() = 0;
  std::function<void(const AdError&)> onBannerAdLoadFailed;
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
  virtual void LoadInterstitial(const std::string& unitId, const AdRequest& request,
                                InterstitialLoaded done) = 0;
};

}  // namespace platform
