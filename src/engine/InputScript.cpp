/*
 * Turns script text into timed events in one pass: each line is split into words, its time is
 * checked first, then the event's kind decides how the remaining words are read. Number and
 * KeyNamed judge single words, while the parser adds the line number to every error. Events gather
 * in a local list that reaches the caller only after the last line has passed, so a script is
 * taken whole or not at all.
 */
#include "engine/InputScript.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace engine {

namespace {

// The whole word has to be used up, so "1.5x" is refused although from_chars reads 1.5 from it.
// from_chars also accepts "inf" and "nan", which the isfinite test turns away.
bool Number(const std::string& word, double& value) {
  const char* end = word.data() + word.size();
  const auto r = std::from_chars(word.data(), end, value);
  return r.ec == std::errc() && r.ptr == end && std::isfinite(value);
}

// Letters and digits are offsets into runs of the enum: "c" is Key::A + 2, which is Key::C. An
// upper-case letter gives Unknown.
Key KeyNamed(const std::string& name) {
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
    return static_cast<Key>(static_cast<int>(Key::A) + (name[0] - 'a'));
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
    return static_cast<Key>(static_cast<int>(Key::Num0) + (name[0] - '0'));
  if (name == "home") return Key::Home;
  return Key::Unknown;
}

}  // namespace

Status ParseInputScript(std::string_view text, std::vector<ScriptEvent>& out) {
  out.clear();
  std::vector<ScriptEvent> events;
  std::istringstream lines{std::string(text)};
  std::string line;
  double last = 0.0;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    // Extraction with >> never yields an empty word, so words[0][0] exists here.
    if (words.empty() || words[0][0] == '#') continue;
    auto fail = [&](const std::string& why) {
      return Status::Invalid("line " + std::to_string(number) + ": " + why);
    };
    ScriptEvent e;
    if (words.size() < 2 || !Number(words[0], e.time) || e.time < 0.0)
      return fail("expected TIME (seconds, 0 or more) and an event");
    // Equal times pass, so several events can share one moment.
    if (e.time < last) return fail("TIME goes back");
    last = e.time;
    const std::string& kind = words[1];
    std::vector<double> values;
    std::size_t first = 2;
    if (kind == "mouse-down" || kind == "mouse-up") {
      const std::string button = words.size() > 2 ? words[2] : "";
      e.button = button == "left" ? 0 : button == "right" ? 1 : button == "middle" ? 2 : -1;
      if (e.button < 0) return fail("the button is left, right or middle");
      first = 3;
    }
    if (kind == "key") {
      if (words.size() != 3 || (e.key = KeyNamed(words[2])) == Key::Unknown)
        return fail("key takes one name: a letter, a digit or home");
      e.kind = ScriptEvent::Kind::Key;
      events.push_back(e);
      continue;
    }
    // Numbers are read before an unknown kind is noticed: "0 foo bar" fails on bar, not on foo.
    for (std::size_t k = first; k < words.size(); ++k) {
      double v = 0.0;
      if (!Number(words[k], v)) return fail("not a number: " + words[k]);
      values.push_back(v);
    }
    // Indexes values without a check, so the count has to be tested before each call.
    auto point = [&](std::size_t at) {
      return glm::vec2(static_cast<float>(values[at]), static_cast<float>(values[at + 1]));
    };
    if (kind == "finger-down" || kind == "finger-move" || kind == "finger-up") {
      if (values.size() != 3) return fail(kind + " takes ID X Y");
      // Tested before the cast below, which would silently cut 2.5 down to 2.
      if (values[0] < 0 || values[0] > 1000 || values[0] != std::floor(values[0]))
        return fail("a finger's ID is a whole number from 0 to 1000");
      e.kind = kind == "finger-down"   ? ScriptEvent::Kind::FingerDown
               : kind == "finger-move" ? ScriptEvent::Kind::FingerMove
                                       : ScriptEvent::Kind::FingerUp;
      e.finger = static_cast<std::int64_t>(values[0]);
      e.position = point(1);
    } else if (kind == "mouse-move" || kind == "mouse-down" || kind == "mouse-up") {
      if (values.size() != 2) return fail(kind + " takes X Y");
      e.kind = kind == "mouse-move"   ? ScriptEvent::Kind::MouseMove
               : kind == "mouse-down" ? ScriptEvent::Kind::MouseDown
                                      : ScriptEvent::Kind::MouseUp;
      e.position = point(0);
    } else if (kind == "wheel") {
      if (values.size() != 1) return fail("wheel takes DY");
      e.kind = ScriptEvent::Kind::Wheel;
      e.wheel = static_cast<float>(values[0]);
    } else {
      return fail("unknown event: " + kind);
    }
    events.push_back(e);
  }
  out = std::move(events);
  return Status::Ok();
}

}  // namespace engine
