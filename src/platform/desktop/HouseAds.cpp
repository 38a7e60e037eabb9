#include "platform/desktop/HouseAds.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/Log.h"
#include "engine/Status.h"
#include "engine/image/Image.h"
#include "engine/image/Png.h"
#include "platform/UrlText.h"
#include "platform/desktop/DesktopLinks.h"

namespace platform {

namespace {

using engine::Status;

// A unit's description is flat; anything nested deeper than this is no description of ours,
// and refusing it before parsing keeps a hostile reply from costing more than its bytes.
constexpr int kMaxNesting = 16;

// The deepest nesting of arrays and objects in a JSON text (brackets inside strings skipped).
int NestingDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// Printable ASCII only: an address from the service is never a place for spaces, control
// characters or raw bytes.
bool Plain(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

// A web address of the form the web client fetches.
bool IsImageAddress(std::string_view url) { return Plain(url) && IsWebAddress(url); }

// What a tap may open: exactly what the link opener opens, a web page or a store page.
bool IsAdvertLink(const std::string& url) {
  return Plain(url) && DesktopLinks::BrowserAddress(url).has_value();
}

Status NotAnAdvert(std::string why) { return Status::Invalid("not an advert: " + why); }

// The unit's description: the image's address and the link, each checked for its form.
Status ParseUnit(std::string_view text, std::string& image, std::string& link) {
  if (NestingDepth(text) > kMaxNesting) return NotAnAdvert("the reply is nested too deeply");
  const nlohmann::json unit = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (unit.is_discarded()) return NotAnAdvert("the reply is not JSON");
  if (!unit.is_object()) return NotAnAdvert("the reply is not a JSON object");
  const auto textOf = [&unit](const char* key, std::string& out) -> Status {
    const auto it = unit.find(key);
    if (it == unit.end()) return NotAnAdvert(std::string("no \"") + key + "\"");
    if (!it->is_string()) return NotAnAdvert(std::string("\"") + key + "\" is not a string");
    out = it->get_ref<const std::string&>();
    return Status::Ok();
  };
  if (Status s = textOf("image", image); !s) return s;
  if (Status s = textOf("link", link); !s) return s;
  if (!IsImageAddress(image)) return NotAnAdvert("\"image\" is not an http or https address");
  if (!IsAdvertLink(link)) return NotAnAdvert("\"link\" is not an http, https or market address");
  return Status::Ok();
}

// A loaded interstitial: shown once, then it cannot show again (the controller loads the next).
class HouseInterstitial final : public InterstitialAd {
 public:
  HouseInterstitial(AdCreative creative, std::string info)
      : creative_(std::move(creative)), info_(std::move(info)) {}

  bool CanShowAd() const override { return !shown_ && !destroyed_; }
  void Show() override {
    if (!CanShowAd()) return;
    shown_ = presenting_ = true;
  }
  void Destroy() override {
    destroyed_ = true;
    presenting_ = false;
  }
  std::string ResponseInfo() const override { return info_; }
  const AdCreative* Creative() const override { return destroyed_ ? nullptr : &creative_; }
  bool Presenting() const override { return presenting_; }
  void ReportClicked() override {
    if (!presenting_) return;
    // Copies: a handler may replace the handlers, or drop the last owner of this advert.
    if (auto handler = onAdClicked) handler();
  }
  void ReportClosed() override {
    if (!presenting_) return;
    presenting_ = false;
    if (auto handler = onAdFullScreenContentClosed) handler();
  }

 private:
  AdCreative creative_;
  std::string info_;
  bool shown_ = false, presenting_ = false, destroyed_ = false;
};

}  // namespace

// One unit's reply and then its image. The owner keeps it until `done` has been called, and
// may destroy it from inside `done`: nothing here is touched after that call.
class HouseAds::Load {
 public:
  using Done = std::function<void(Status status, AdCreative creative)>;

  Load(Web& web, std::string unitUrl, const HouseAdsOptions& options, int maxWidth, int maxHeight)
      : web_(web),
        unitUrl_(std::move(unitUrl)),
        maxReplyBytes_(options.maxReplyBytes),
        maxImageBytes_(options.maxImageBytes),
        maxWidth_(maxWidth),
        maxHeight_(maxHeight) {}
  ~Load() {
    if (request_ != 0) web_.Cancel(request_);
  }
  Load(const Load&) = delete;
  Load& operator=(const Load&) = delete;

  // Called once, when the load has ended either way; set before Start.
  void SetDone(Done done) { done_ = std::move(done); }
  const std::string& unitUrl() const { return unitUrl_; }
  const std::string& imageUrl() const { return imageUrl_; }
  const std::string& link() const { return link_; }

  void Start() {
    request_ = web_.Get(unitUrl_, WebRequest{WebContent::Text, maxReplyBytes_},
                        [this](WebResponse r) { OnReply(std::move(r)); });
  }

 private:
  void OnReply(WebResponse reply) {
    request_ = 0;
    if (!reply.status) return Finish(reply.status, {});
    if (Status s = ParseUnit(reply.text(), imageUrl_, link_); !s) return Finish(s, {});
    request_ = web_.Get(imageUrl_, WebRequest{WebContent::Image, maxImageBytes_},
                        [this](WebResponse r) { OnImage(std::move(r)); });
  }

  void OnImage(WebResponse reply) {
    request_ = 0;
    if (!reply.status) return Finish(Status::Network("image: " + reply.status.message()), {});
    engine::PngLimits limits;
    limits.maxWidth = maxWidth_;
    limits.maxHeight = maxHeight_;
    auto image = std::make_shared<engine::Image>();
    if (Status s = engine::DecodePng(reply.body, *image, limits); !s)
      return Finish(Status::Invalid("bad image: " + s.message()), {});
    Finish(Status::Ok(), AdCreative{std::move(image), link_});
  }

  void Finish(Status status, AdCreative creative) {
    Done done = std::move(done_);
    if (done) done(std::move(status), std::move(creative));
  }

  Web& web_;
  std::string unitUrl_;
  std::size_t maxReplyBytes_, maxImageBytes_;
  int maxWidth_, maxHeight_;
  Done done_;
  RequestId request_ = 0;
  std::string imageUrl_, link_;
};

namespace {

// A banner whose creative the app draws at the bottom of the window. A failed load keeps the
// creative of an earlier one, as a network SDK keeps showing its last advert.
class HouseBanner final : public BannerView {
 public:
  HouseBanner(Web& web, std::string unitUrl, const HouseAdsOptions& options)
      : web_(web), unitUrl_(std::move(unitUrl)), options_(options) {}

  void LoadAd(const AdRequest&) override {
    if (destroyed_) {
      engine::log::Error("House adverts: a destroyed banner cannot load");
      return;
    }
    // A load under way gives way to the new one.
    load_ = std::make_unique<HouseAds::Load>(web_, unitUrl_, options_, options_.maxBannerWidth,
                                             options_.maxBannerHeight);
    load_->SetDone([this](Status status, AdCreative creative) {
      OnLoaded(std::move(status), std::move(creative));
    });
    load_->Start();
  }
  void Destroy() override {
    destroyed_ = true;
    load_.reset();
    creative_.reset();
  }
  const AdCreative* Creative() const override { return creative_ ? &*creative_ : nullptr; }

 private:
  void OnLoaded(Status status, AdCreative creative) {
    // The finished load goes at the end of this call; the notification may even destroy us.
    const std::unique_ptr<HouseAds::Load> finished = std::move(load_);
    if (!status) {
      if (auto handler = onBannerAdLoadFailed) handler(AdError{status.message()});
      return;
    }
    creative_ = std::move(creative);
    if (auto handler = onBannerAdLoaded) handler();
  }

  Web& web_;
  std::string unitUrl_;
  HouseAdsOptions options_;
  std::unique_ptr<HouseAds::Load> load_;
  std::optional<AdCreative> creative_;
  bool destroyed_ = false;
};

}  // namespace

HouseAds::HouseAds(Web& web, std::string service, HouseAdsOptions options)
    : web_(web), service_(std::move(service)), options_(options) {}

// Out of line: Load is complete here.
HouseAds::~HouseAds() = default;

void HouseAds::Initialize(std::function<void()> done) {
  if (done) done();
}

std::string HouseAds::UnitAddress(const std::string& unitId) const {
  std::string url = service_;
  if (url.empty() || url.back() != '/') url.push_back('/');
  return url + "units/" + PercentEncodeSegment(unitId) + ".json";
}

std::unique_ptr<BannerView> HouseAds::CreateBanner(const std::string& unitId, BannerSize,
                                                   BannerPosition) {
  return std::make_unique<HouseBanner>(web_, UnitAddress(unitId), options_);
}

void HouseAds::LoadInterstitial(const std::string& unitId, const AdRequest&,
                                InterstitialLoaded done) {
  auto owned = std::make_unique<Load>(web_, UnitAddress(unitId), options_,
                                      options_.maxInterstitialSide, options_.maxInterstitialSide);
  Load* load = owned.get();
  load->SetDone([this, load, report = std::move(done)](Status status, AdCreative creative) {
    std::string info = "house advert " + load->unitUrl() + " (image " + load->imageUrl() +
                       ", link " + load->link() + ")";
    // The load is over: it leaves the list before the app hears of it, so that whatever the
    // app starts from its callback finds the list whole.
    const auto it =
        std::find_if(interstitialLoads_.begin(), interstitialLoads_.end(),
                     [load](const std::unique_ptr<Load>& l) { return l.get() == load; });
    std::unique_ptr<Load> finished;
    if (it != interstitialLoads_.end()) {
      finished = std::move(*it);
      interstitialLoads_.erase(it);
    }
    if (!report) return;
    if (!status) return report(nullptr, AdError{status.message()});
    report(std::make_shared<HouseInterstitial>(std::move(creative), std::move(info)), std::nullopt);
  });
  interstitialLoads_.push_back(std::move(owned));
  load->Start();
}

}  // namespace platform
