#pragma once
// EnttecError: every way talking to a USB DMX widget can fail, each rendering
// one sentence with the offending values. It leaves a widget transport inside
// rdm::TransportError (TransportError::wrap).
//
//   if (!r) log(r.error().message());   // "widget did not answer label 3 within 500ms"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "veltrix/enttec/frame/widget_parameters.hpp"
#include "veltrix/rdm/clock.hpp"

namespace veltrix::enttec::widget {

using rdm::Duration;

class EnttecError {
 public:
  // The cases, in this order.
  struct PortBusy {
    std::string port;
    friend bool operator==(const PortBusy&, const PortBusy&) = default;
  };
  struct PortMissing {
    std::string port;
    friend bool operator==(const PortMissing&, const PortMissing&) = default;
  };
  struct PortDenied {
    std::string port;
    friend bool operator==(const PortDenied&, const PortDenied&) = default;
  };
  struct PortGone {
    friend bool operator==(const PortGone&, const PortGone&) = default;
  };
  // The serial-port layer's own text (listing, or an open failure of no
  // other kind).
  struct Serial {
    std::string error;
    friend bool operator==(const Serial&, const Serial&) = default;
  };
  // An operating-system error number from reading, writing or flushing.
  struct Io {
    int errnum = 0;
    friend bool operator==(const Io&, const Io&) = default;
  };
  struct PayloadTooLong {
    std::size_t length = 0;
    friend bool operator==(const PayloadTooLong&, const PayloadTooLong&) = default;
  };
  struct Timeout {
    std::uint8_t label = 0;
    Duration timeout{};
    friend bool operator==(const Timeout&, const Timeout&) = default;
  };
  struct BadReply {
    std::uint8_t label = 0;
    friend bool operator==(const BadReply&, const BadReply&) = default;
  };
  struct NotRdmFirmware {
    std::uint8_t major = 0;
    std::uint8_t minor = 0;
    std::string kind;
    friend bool operator==(const NotRdmFirmware&, const NotRdmFirmware&) = default;
  };

  using Case = std::variant<PortBusy, PortMissing, PortDenied, PortGone, Serial, Io, PayloadTooLong,
                            Timeout, BadReply, NotRdmFirmware>;

  template <class C>
  requires std::is_constructible_v<Case, C&&> EnttecError(C&& c) : case_(std::forward<C>(c)) {}

  // Classifies a failure to open `port` (errno of the open, the exclusive
  // claim or the setup; EWOULDBLOCK from a lock held elsewhere counts as
  // EBUSY). Busy ports that are still `listed` are PortBusy, busy ports that
  // are not listed and ports that do not exist are PortMissing, refused ones
  // PortDenied, anything else Serial with the system's text.
  static EnttecError opening(const std::string& port, int errnum, bool listed);
  // An I/O failure: PortGone for the errors of a disconnected device (EPIPE,
  // ENXIO, ENODEV), otherwise Io.
  static EnttecError from_io(int errnum);
  // The firmware problem of a widget that answered with `parameters`, or
  // nothing for the DMX/RDM build (major version 2).
  static std::optional<EnttecError> firmware_problem(const frame::WidgetParameters& parameters);

  const Case& value() const { return case_; }
  template <class C>
  bool is() const {
    return std::holds_alternative<C>(case_);
  }
  template <class C>
  const C* get_if() const {
    return std::get_if<C>(&case_);
  }

  // The sentence.
  std::string message() const;
  // The case and its fields, e.g. `Timeout { label: 3, timeout: 500ms }`.
  std::string debug() const;

  friend bool operator==(const EnttecError&, const EnttecError&) = default;

 private:
  Case case_;
};

// A duration in its compact form: "500ms", "50ms", "1.5s", "2s", "1.5ms",
// "250µs", "0ns" (the largest unit that leaves a whole part, fraction digits
// only as far as needed).
std::string compact_duration(Duration duration);

}  // namespace veltrix::enttec::widget
