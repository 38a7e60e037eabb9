#pragma once
// Reads the cross-promotion feed: a JSON array at the top level whose elements are objects of
// string members, into an array of flat records (AdsData). The feed load calls FromJson with
// the service's reply body; the fuzz target fuzz/fuzz_feed.cpp drives it with any bytes.
//
// A record type T lists the members it takes in `T::kFields`, pairs of a member name and a
// pointer to a std::string field. For each element, a member of that name with a string
// value fills its field; a member that is absent, or has a value of any other type, leaves
// the field empty; other members are ignored.
//
// The body is parsed on its own, as the whole text, and must be one JSON array: the text is
// never pasted into a wrapper object, so nothing a server sends can close the array early and
// add members of its own (`[], "array": [...]` or `[]} junk` are syntax errors here, as any
// trailing content is). Wrapper<T> stays as the record that the top-level array fills.
//
// The parse fails, leaving the caller's array unchanged, when the text is longer than
// kMaxTextBytes, is not JSON in UTF-8, nests deeper than kMaxDepth, has a top level that is not
// an array, holds an element that is not an object, or holds more than kMaxElements elements.
// nlohmann-json is used without exceptions, and its parser keeps its own stack, so a deep
// text costs memory in proportion to its length and never the call stack.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Status.h"

namespace app {

class JsonHelper {
 public:
  // A feed of a few dozen apps is a few KiB; this bounds what a bad reply costs.
  static constexpr std::size_t kMaxTextBytes = std::size_t{256} << 10;
  // Levels of arrays and objects, the top-level array being level 1.
  static constexpr int kMaxDepth = 16;
  static constexpr std::size_t kMaxElements = 1024;

  template <class T>
  struct Wrapper {
    std::vector<T> array;
  };

  // Invalid, with the reason, for every failure above.
  template <class T>
  static engine::Status FromJson(std::string_view json, std::vector<T>& array) {
    std::vector<const char*> names;
    for (const auto& field : T::kFields) names.push_back(field.first);
    std::vector<std::vector<std::string>> values;
    if (engine::Status s = ReadObjects(json, names, values); !s) return s;
    Wrapper<T> wrapper;
    wrapper.array.resize(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
      for (std::size_t k = 0; k < names.size(); ++k)
        wrapper.array[i].*(T::kFields[k].second) = std::move(values[i][k]);
    array = std::move(wrapper.array);
    return engine::Status::Ok();
  }

 private:
  // values[i][k]: the string member names[k] of element i, empty when absent or not a string.
  static engine::Status ReadObjects(std::string_view json, std::span<const char* const> names,
                                    std::vector<std::vector<std::string>>& values);
};

}  // namespace app
