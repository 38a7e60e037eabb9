/*
 * Tests ever longer prefixes of a path through the caller's callback, and checks the steps beneath
 * a prefix for another owner.
 */
#include "app/model/GameFolderSearch.h"

namespace app {

std::optional<std::string> SearchByPrefix(const std::string& dataPath,
                                          const std::function<bool(const std::string&)>& holds) {
  std::string prefix = "/";
  if (holds(prefix)) return prefix;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = dataPath.find('/', start);
    const std::size_t end = slash == std::string::npos ? dataPath.size() : slash;
    prefix += dataPath.substr(start, end - start);
    prefix += '/';
    if (holds(prefix)) return prefix;
    // The tail after the last slash is tested before this exit, so "a/" tries "/a/" and then
    // "/a//".
    if (slash == std::string::npos) return std::nullopt;
    start = slash + 1;
  }
}

bool ForeignBelow(const std::string& prefix, const std::string& relative,
                  const std::function<bool(const std::string&)>& foreign) {
  if (!foreign) return false;
  for (std::size_t end = relative.find('/'); true; end = relative.find('/', end + 1)) {
    // On the last step end is npos and substr yields all of relative, so the full path is asked
    // too.
    if (foreign(prefix + relative.substr(0, end))) return true;
    if (end == std::string::npos) return false;
  }
}

}  // namespace app
