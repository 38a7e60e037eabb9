#include "app/promotion/JsonHelper.h"

#include <nlohmann/json.hpp>

namespace app {

engine::Status JsonHelper::ReadObjects(std::string_view text, std::span<const char* const> names,
                                       std::vector<std::vector<std::string>>& values) {
  using nlohmann::json;
  if (text.size() > kMaxTextBytes)
    return engine::Status::Invalid("the text is larger than " + std::to_string(kMaxTextBytes) +
                                   " bytes");
  // The callback sees each array and object as it opens, at the depth of its parent (the top
  // level at 0). A value too deep is dropped unparsed into the document and fails the read
  // below, so the document never holds more than kMaxDepth levels.
  bool tooDeep = false;
  const json::parser_callback_t limitDepth = [&tooDeep](int depth, json::parse_event_t event,
                                                        json&) {
    if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
        depth >= kMaxDepth) {
      tooDeep = true;
      return false;
    }
    return true;
  };
  const json doc =
      json::parse(text.data(), text.data() + text.size(), limitDepth, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return engine::Status::Invalid("the text is not JSON in UTF-8");
  if (tooDeep)
    return engine::Status::Invalid("the text nests deeper than " + std::to_string(kMaxDepth) +
                                   " levels");
  if (!doc.is_array()) return engine::Status::Invalid("the top level is not an array");
  if (doc.size() > kMaxElements)
    return engine::Status::Invalid("the array has more than " + std::to_string(kMaxElements) +
                                   " elements");
  std::vector<std::vector<std::string>> read;
  read.reserve(doc.size());
  for (std::size_t i = 0; i < doc.size(); ++i) {
    const json& element = doc[i];
    if (!element.is_object())
      return engine::Status::Invalid("element " + std::to_string(i) + " is not an object");
    std::vector<std::string>& fields = read.emplace_back(names.size());
    for (std::size_t k = 0; k < names.size(); ++k) {
      const auto member = element.find(names[k]);
      if (member != element.end() && member->is_string())
        fields[k] = member->get_ref<const std::string&>();
    }
  }
  values = std::move(read);
  return engine::Status::Ok();
}

}  // namespace app
