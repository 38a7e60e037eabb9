// The feed reader on the replies a promotion service could send: entries as the feed defines
// them, members absent or of another type (their fields stay empty), and every reply that
// must fail as a whole, leaving the caller's array as it was: not JSON, not UTF-8, a top level
// or an element of the wrong kind, too deep, too long, too many entries, and the bodies that
// would escape a text-pasted {"array": ...} wrapper.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/promotion/AdsData.h"
#include "app/promotion/JsonHelper.h"

namespace app {
namespace {

// Fills all eight members, each with a different value, so a member read into the wrong field
// would not match Full().
const char kFullEntry[] = R"({"name": "Quillon", "description": "Write with a feather",
  "banner_artwork_url": "http://127.0.0.1/q.png", "banner_name_color": "#FF0000",
  "banner_description_color": "#00FF00", "banner_bg_color": "#0000FF",
  "playstore_url": "market://details?id=app.vexelbrush.quillon",
  "appstore_url": "https://apps.apple.com/app/id1"})";

AdsData Full() {
  AdsData a;
  a.name = "Quillon";
  a.description = "Write with a feather";
  a.banner_artwork_url = "http://127.0.0.1/q.png";
  a.banner_name_color = "#FF0000";
  a.banner_description_color = "#00FF00";
  a.banner_bg_color = "#0000FF";
  a.playstore_url = "market://details?id=app.vexelbrush.quillon";
  a.appstore_url = "https://apps.apple.com/app/id1";
  return a;
}

// The other fields keep their default, empty values. Comparing against this therefore also checks
// that nothing else was filled in.
AdsData Named(std::string name) {
  AdsData a;
  a.name = std::move(name);
  return a;
}

TEST(JsonHelperTest, ReadsEveryEntryAndLeavesAbsentOrWrongTypedMembersEmpty) {
  // Expected when the other seven members hold a number, null, a boolean, an array or an object:
  // those fields stay empty, and the one string is still read.
  AdsData onlyLink;
  onlyLink.playstore_url = "market://details?id=x";
  // The nesting case sits exactly at the limit: the outer array and the entry's object are two
  // levels, and the 14 brackets in the ignored member make 16. Depth counts even where the content
  // is not used.
  struct Case {
    const char* what;
    std::string json;
    std::vector<AdsData> expected;
  } const cases[] = {
      {"one full entry", std::string("[") + kFullEntry + "]", {Full()}},
      {"two entries in order", R"([{"name": "a"}, {"name": "b"}])", {Named("a"), Named("b")}},
      {"an empty array", "[]", {}},
      {"blanks around it", " \n\t[ ] \r\n", {}},
      {"an empty object", "[{}]", {AdsData{}}},
      {"no playstore_url", R"([{"name": "a", "description": "d"}])", {[] {
         // A lambda called on the spot, because this case needs an entry with two fields set and
         // Named sets one.
         AdsData a = Named("a");
         a.description = "d";
         return a;
       }()}},
      {"members of other types",
       R"([{"name": 5, "description": null, "banner_bg_color": true,
        "banner_artwork_url": ["x"], "appstore_url": {"u": "x"}, "banner_name_color": 1.5,
        "playstore_url": "market://details?id=x"}])",
       {onlyLink}},
      {"other members ignored",
       R"([{"name": "a", "extra": {"deep": [1, 2, {"x": "y"}]}}])",
       {Named("a")}},
      {"the last of a repeated member", R"([{"name": "a", "name": "b"}])", {Named("b")}},
      {"escapes decoded",
       R"([{"name": "\u00e9\u2603 \"q\" \\ \/ \n"}])",
       {Named("\xC3\xA9\xE2\x98\x83 \"q\" \\ / \n")}},
      {"UTF-8 kept",
       "[{\"name\": \"\xC3\xA9t\xC3\xA9 \xF0\x9F\x8E\xA8\"}]",
       {Named("\xC3\xA9t\xC3\xA9 \xF0\x9F\x8E\xA8")}},
      {"nested to the limit inside an ignored member",
       "[{\"name\": \"a\", \"x\": " + std::string(14, '[') + std::string(14, ']') + "}]",
       {Named("a")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The array starts with an entry of its own, so a reader that appended to it instead of
    // replacing its contents would fail, most plainly for the empty array.
    std::vector<AdsData> ads{Named("before")};
    const engine::Status s = JsonHelper::FromJson(c.json, ads);
    ASSERT_TRUE(s.ok()) << s.message();
    EXPECT_EQ(ads, c.expected);
  }
}

TEST(JsonHelperTest, AReplyThatIsNoArrayOfObjectsFailsAndChangesNothing) {
  // Valid by itself, so a case built around it fails because of what surrounds it.
  const std::string entry = R"({"name": "x", "playstore_url": "market://details?id=evil"})";
  std::string manyEntries = "[";
  // The loop includes kMaxElements itself, giving one entry more than the limit. The comma comes
  // before each entry but the first, so the text stays valid JSON.
  for (std::size_t k = 0; k <= JsonHelper::kMaxElements; ++k) manyEntries += k ? ",{}" : "{}";
  manyEntries += "]";
  // The name alone uses up the whole limit, and the 14 bytes of JSON around it push the text over.
  std::string longText = "[{\"name\": \"" + std::string(JsonHelper::kMaxTextBytes, 'a') + "\"}]";
  // Broken syntax is reported ahead of depth: 100000 brackets left open are "not JSON", while
  // 50000 opened and closed are "deeper". Inside a member, 15 brackets plus the outer array and
  // the object make 17 levels, one more than the accepted 16.
  struct Case {
    const char* what;
    std::string json;
    const char* reason;  // part of the failure's message
  } const cases[] = {
      {"nothing", "", "not JSON"},
      {"an HTML error page", "<html><body>502 Bad Gateway</body></html>", "not JSON"},
      {"cut short", R"([{"name": "a")", "not JSON"},
      {"a trailing comma", R"([{"name": "a"},])", "not JSON"},
      {"two values", "[] []", "not JSON"},
      {"an object at the top", "{\"array\": [" + entry + "]}", "top level"},
      {"a string at the top", R"("[]")", "top level"},
      {"a number at the top", "42", "top level"},
      {"null", "null", "top level"},
      {"an element that is a number", "[" + entry + ", 1]", "element 1"},
      {"an element that is a string", R"(["{}"])", "element 0"},
      {"an element that is an array", "[[" + entry + "]]", "element 0"},
      {"an element that is null", "[null]", "element 0"},
      // A wrapper pasted around the text would take these as {"array": [...]}.
      {"a second array member after the body", "[], \"array\": [" + entry + "]", "not JSON"},
      {"a closed wrapper and junk", "[]} junk", "not JSON"},
      {"a closed wrapper", "[]}", "not JSON"},
      {"a wrapper opened inside", "[]}, {\"array\": [" + entry + "]", "not JSON"},
      {"a stray byte not UTF-8 in a string", "[{\"name\": \"\xFF\"}]", "not JSON"},
      {"a cut UTF-8 sequence", "[{\"name\": \"\xC3\"}]", "not JSON"},
      {"an overlong encoding", "[{\"name\": \"\xC0\xAF\"}]", "not JSON"},
      {"Latin-1 text", "[{\"name\": \"caf\xE9\"}]", "not JSON"},
      {"a lone surrogate escape", R"([{"name": "\ud800"}])", "not JSON"},
      {"deeply nested arrays", std::string(100000, '['), "not JSON"},
      {"deeply nested and closed", std::string(50000, '[') + std::string(50000, ']'), "deeper"},
      {"too deep inside a member",
       "[{\"name\": \"a\", \"x\": " + std::string(15, '[') + std::string(15, ']') + "}]", "deeper"},
      {"too many entries", manyEntries, "more than"},
      {"too long", longText, "larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<AdsData> ads{Named("before")};
    const engine::Status s = JsonHelper::FromJson(c.json, ads);
    ASSERT_FALSE(s.ok());
    // Every refusal has the same kind, whether the syntax, the shape or a limit is at fault; the
    // message alone tells them apart.
    EXPECT_EQ(s.kind(), engine::ErrorKind::Invalid);
    EXPECT_NE(s.message().find(c.reason), std::string::npos) << s.message();
    // The old entry must survive even when the fault comes late. In the case of an entry followed
    // by 1, element 0 is good and still must not reach the caller's array.
    EXPECT_EQ(ads, std::vector<AdsData>{Named("before")});
  }
}

}  // namespace
}  // namespace app
