#pragma once
// Result of an operation that can fail: a kind that callers branch on (a missing file is not a
// broken one, a cancelled download is not a failed one) and the system's reason as text for the
// log or the user.
#include <string>
#include <utility>

namespace engine {

enum class ErrorKind {
  None,       // success
  NotFound,   // no such file, folder, player or resource
  Invalid,    // the input is there but unusable: a bad image, a wrong size, a malformed reply
  Io,         // the system refused: permissions, a full disk, a read or write error
  Network,    // no connection, a timeout, an HTTP status of 400 or more, a body over its cap
  Cancelled,  // stopped on purpose before it finished
  Failed,     // anything else (a graphics or windowing failure)
};

// A short lower-case name of the kind, for log lines and test messages.
const char* ErrorKindName(ErrorKind kind);

class Status {
 public:
  static Status Ok() { return Status(); }
  static Status Error(ErrorKind kind, std::string message) {
    return Status(kind, std::move(message));
  }
  static Status Error(std::string message) { return Status(ErrorKind::Failed, std::move(message)); }
  static Status NotFound(std::string message) {
    return Error(ErrorKind::NotFound, std::move(message));
  }
  static Status Invalid(std::string message) {
    return Error(ErrorKind::Invalid, std::move(message));
  }
  static Status Io(std::string message) { return Error(ErrorKind::Io, std::move(message)); }
  static Status Network(std::string message) {
    return Error(ErrorKind::Network, std::move(message));
  }
  static Status Cancelled(std::string message) {
    return Error(ErrorKind::Cancelled, std::move(message));
  }

  bool ok() const { return kind_ == ErrorKind::None; }
  explicit operator bool() const { return ok(); }
  ErrorKind kind() const { return kind_; }
  const std::string& message() const { return message_; }

 private:
  Status() = default;
  Status(ErrorKind kind, std::string message)
      : kind_(kind == ErrorKind::None ? ErrorKind::Failed : kind), message_(std::move(message)) {}
  ErrorKind kind_ = ErrorKind::None;
  std::string message_;
};

}  // namespace engine
