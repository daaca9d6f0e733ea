#pragma once
// TransportError: the failure of one transport operation. It owns the error
// the transport implementation produced (an Art-Net error, a USB widget error,
// a plain message...), so that a caller who knows the implementation can look
// inside (`as<E>()`), while everyone else just shows the sentence
// "transport: {}" with the held error's own sentence.
//
//   return TransportError("discovery cancelled");     // a plain message
//   return TransportError::wrap(widget_error);        // any type with message()

#include <memory>
#include <string>
#include <utility>

namespace veltrix::rdm {

class TransportError {
 public:
  // A failure that is only a message.
  explicit TransportError(std::string message);

  // Holds `error`, which must have `std::string message() const`.
  template <class E>
  static TransportError wrap(E error) {
    return TransportError(std::make_shared<const Held<E>>(std::move(error)));
  }

  // "transport: {}", the held error's sentence.
  std::string message() const { return "transport: " + detail(); }
  // The held error's own sentence.
  std::string detail() const { return held_->message(); }

  // The held error when it is an E (wrapped with wrap<E>), else null.
  template <class E>
  const E* as() const {
    auto* held = dynamic_cast<const Held<E>*>(held_.get());
    return held ? &held->error : nullptr;
  }

  // Two transport errors are equal when they read the same.
  friend bool operator==(const TransportError& a, const TransportError& b) {
    return a.detail() == b.detail();
  }

 private:
  struct Base {
    virtual ~Base() = default;
    virtual std::string message() const = 0;
  };
  template <class E>
  struct Held final : Base {
    explicit Held(E e) : error(std::move(e)) {}
    std::string message() const override { return error.message(); }
    E error;
  };
  struct Plain final : Base {
    explicit Plain(std::string t) : text(std::move(t)) {}
    std::string message() const override { return text; }
    std::string text;
  };

  explicit TransportError(std::shared_ptr<const Base> held) : held_(std::move(held)) {}

  std::shared_ptr<const Base> held_;  // immutable, so copies may share it
};

inline TransportError::TransportError(std::string message)
    : held_(std::make_shared<const Plain>(std::move(message))) {}

}  // namespace veltrix::rdm
