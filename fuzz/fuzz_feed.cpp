// libFuzzer target for the cross-promotion feed reader, the way a promotion service's reply
// reaches it: the body as text into JsonHelper::FromJson<AdsData>. Besides the sanitizers it
// checks the reader's promises and traps when one is broken:
//   1. a failed read leaves the caller's array untouched and gives an Invalid status;
//   2. a read succeeds only for a text that is, on its own and whole, one JSON array of
//      objects (no content around it, so no wrapper can be escaped), within the length and
//      element caps;
//   3. each field holds exactly the member's string when the member is a string, and is
//      empty otherwise;
//   4. the entries, written back as a feed, read back the same.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/promotion/AdsData.h"
#include "app/promotion/JsonHelper.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

using nlohmann::json;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<app::AdsData> ads(1);
  ads[0].name = "before";
  const engine::Status st = app::JsonHelper::FromJson(text, ads);
  if (!st.ok()) {
    Check(st.kind() == engine::ErrorKind::Invalid && !st.message().empty());
    Check(ads.size() == 1 && ads[0].name == "before" && ads[0].playstore_url.empty());
    return 0;
  }

  Check(size <= app::JsonHelper::kMaxTextBytes);
  Check(ads.size() <= app::JsonHelper::kMaxElements);
  // The same text through the plain parser: one whole array of objects.
  const json doc = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  Check(!doc.is_discarded() && doc.is_array() && doc.size() == ads.size());
  for (std::size_t i = 0; i < ads.size(); ++i) {
    Check(doc[i].is_object());
    for (const auto& [name, field] : app::AdsData::kFields) {
      const auto member = doc[i].find(name);
      const bool isString = member != doc[i].end() && member->is_string();
      Check(ads[i].*field == (isString ? member->get<std::string>() : std::string()));
    }
  }

  json again = json::array();
  for (const app::AdsData& a : ads) {
    json entry = json::object();
    for (const auto& [name, field] : app::AdsData::kFields) entry[name] = a.*field;
    again.push_back(std::move(entry));
  }
  const std::string written = again.dump();
  std::vector<app::AdsData> reread;
  if (written.size() <= app::JsonHelper::kMaxTextBytes) {
    Check(app::JsonHelper::FromJson(written, reread).ok());
    Check(reread == ads);
  }
  return 0;
}
