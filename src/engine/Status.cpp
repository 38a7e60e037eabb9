/*
 * Turns an error kind into a string literal, which the caller never frees.
 */
#include "engine/Status.h"

namespace engine {

const char* ErrorKindName(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::None:
      return "ok";
    case ErrorKind::NotFound:
      return "not found";
    case ErrorKind::Invalid:
      return "invalid";
    case ErrorKind::Io:
      return "i/o";
    case ErrorKind::Network:
      return "network";
    case ErrorKind::Cancelled:
      return "cancelled";
    case ErrorKind::Failed:
      return "failed";
  }
  // Reached only by a value outside the enumerators, as the switch has no default.
  return "failed";
}

}  // namespace engine
