#pragma once
// ClientError: the one failure a line client reports to the application: the
// sentence to show and, for a structured engine error, the message it was
// rendered from, so the application can render it again in the user's
// language and temperature unit. Shown errors are written to the application
// log, so no ClientError ever carries a password.
//
//   try { client->check_widget(); }
//   catch (const ClientError& e) { if (e.is_widget()) watch_for_replug(); }

#include <exception>
#include <optional>
#include <string>

#include "veltrix/text/message.hpp"

namespace veltrix::session {
class Error;
}
namespace veltrix::json {
class Error;
}

namespace veltrix::client {

// What a task whose memory ran out ends with.
inline constexpr const char* kOutOfMemoryText =
    "the computer ran out of memory for this work (the system refused an allocation), so it stopped";

class ClientError : public std::exception {
 public:
  explicit ClientError(std::string message,
                       std::optional<text::Message> core = std::nullopt)
      : message_(std::move(message)), core_(std::move(core)) {}

  // Failed: its sentence, no core. Widget: the English text, and a core of
  // the id with the arguments read from the error's JSON (none when they do
  // not read as an object of numbers and texts; the error is made anyway).
  static ClientError from(const session::Error& error);
  // A document that did not read: the reader's sentence with its place.
  static ClientError from(const json::Error& error);
  // The exception being handled, whatever it is: a ClientError as it is, an
  // engine error converted as above, anything else its own text. Call only
  // inside a catch block.
  static ClientError from_current_exception();
  // The failure of work whose memory ran out, made at the program's start:
  // handing it on needs no allocation (kOutOfMemoryText).
  static std::exception_ptr out_of_memory() noexcept;

  const std::string& message() const noexcept { return message_; }
  const std::optional<text::Message>& core() const noexcept { return core_; }
  // A USB DMX widget's failure: the core's id begins "widget-".
  bool is_widget() const noexcept;
  const char* what() const noexcept override { return message_.c_str(); }

  friend bool operator==(const ClientError& a, const ClientError& b) {
    return a.message_ == b.message_ && a.core_ == b.core_;
  }

 private:
  std::string message_;
  std::optional<text::Message> core_;
};

// Runs `call` and turns whatever it throws into a ClientError.
template <class F>
auto converting_errors(F&& call) -> decltype(call()) {
  try {
    return call();
  } catch (...) {
    throw ClientError::from_current_exception();
  }
}

}  // namespace veltrix::client
