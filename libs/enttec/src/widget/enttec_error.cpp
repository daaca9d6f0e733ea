/*
 * Maps errno values and firmware versions to EnttecError cases, and renders a stored case as a
 * sentence for people or as a field dump for debugging. The same errno can give different cases,
 * depending on whether the port was being opened or was already in use. Both renderers visit the
 * variant with one lambda per case and share compact_duration for timeouts.
 */
#include "veltrix/enttec/widget/enttec_error.hpp"

#include <cerrno>

#include "veltrix/core/io_error.hpp"

namespace veltrix::enttec::widget {

namespace {

// Merges several lambdas into one visitor. std::visit needs a match for each alternative, so a
// case added to the variant without a lambda in both message() and debug() does not compile.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
// Lets Overloaded{...} deduce its base types from the lambdas, whose types cannot be written out.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Escapes only quotes and backslashes, so a"b becomes "a\"b"; control characters pass through
// unchanged.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

// Only the busy errors consult `listed`; for the others the errno alone decides.
EnttecError EnttecError::opening(const std::string& port, int errnum, bool listed) {
  switch (errnum) {
    case EBUSY:
    case EWOULDBLOCK:
      if (listed) return PortBusy{port};
      return PortMissing{port};
    // ENODEV and ENXIO can come from a device node that still exists with no device behind it, so
    // they count as missing just like ENOENT.
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return PortMissing{port};
    case EACCES:
    case EPERM:
      return PortDenied{port};
    default:
      return Serial{core::io_message(errnum)};
  }
}

// The port was already open here, so ENXIO and ENODEV mean the device went away, where opening()
// reports PortMissing for them.
EnttecError EnttecError::from_io(int errnum) {
  if (errnum == EPIPE || errnum == ENXIO || errnum == ENODEV) return PortGone{};
  return Io{errnum};
}

std::optional<EnttecError> EnttecError::firmware_problem(const frame::WidgetParameters& p) {
  const std::uint8_t major = p.firmware_major();
  if (major == 2) return std::nullopt;
  // The kind only words the error. Any major version but 2 is refused, including 0 and those above
  // 3.
  const char* kind = major == 1 ? "DMX-only" : major == 3 ? "RDM sniffer" : "unrecognized";
  return EnttecError(NotRdmFirmware{major, p.firmware_minor(), kind});
}

// All the lambdas must return the same type, std::string, which is why the PortGone one constructs
// its string explicitly instead of returning a literal.
std::string EnttecError::message() const {
  return std::visit(
      Overloaded{
          [](const PortBusy& e) {
            return e.port + " is in use by another program; quit it and connect again";
          },
          [](const PortMissing& e) {
            return e.port + " is not there; check the widget is plugged in";
          },
          [](const PortDenied& e) { return "not allowed to open " + e.port; },
          [](const PortGone&) { return std::string("the widget was disconnected"); },
          [](const Serial& e) { return "serial port: " + e.error; },
          [](const Io& e) { return "I/O: " + core::io_message(e.errnum); },
          [](const PayloadTooLong& e) {
            // The limit is literal text here, so changing the encoder's kMaxPayload does not
            // update this sentence.
            return "payload is " + std::to_string(e.length) + " bytes, maximum is 600";
          },
          [](const Timeout& e) {
            // std::to_string promotes the 8-bit label to int, so label 3 prints as "3" and not as
            // a control character.
            return "widget did not answer label " + std::to_string(e.label) + " within " +
                   compact_duration(e.timeout);
          },
          [](const BadReply& e) {
            return "widget sent a malformed reply to label " + std::to_string(e.label);
          },
          [](const NotRdmFirmware& e) {
            return "widget firmware " + std::to_string(e.major) + "." + std::to_string(e.minor) +
                   " is the " + e.kind +
                   " build; RDM needs the \"DMX/RDM\" firmware (major version 2), flashable with "
                   "Enttec's EMU tool";
          },
      },
      case_);
}

std::string EnttecError::debug() const {
  return std::visit(
      Overloaded{
          [](const PortBusy& e) { return "PortBusy { port: " + quoted(e.port) + " }"; },
          [](const PortMissing& e) { return "PortMissing { port: " + quoted(e.port) + " }"; },
          [](const PortDenied& e) { return "PortDenied { port: " + quoted(e.port) + " }"; },
          [](const PortGone&) { return std::string("PortGone"); },
          [](const Serial& e) { return "Serial(" + quoted(e.error) + ")"; },
          [](const Io& e) {
            // Keeps the raw number beside the system's text, since that text varies between
            // platforms.
            return "Io(" + quoted(core::io_message(e.errnum)) + " (os error " +
                   std::to_string(e.errnum) + "))";
          },
          [](const PayloadTooLong& e) {
            return "PayloadTooLong(" + std::to_string(e.length) + ")";
          },
          [](const Timeout& e) {
            return "Timeout { label: " + std::to_string(e.label) +
                   ", timeout: " + compact_duration(e.timeout) + " }";
          },
          [](const BadReply& e) { return "BadReply { label: " + std::to_string(e.label) + " }"; },
          [](const NotRdmFirmware& e) {
            return "NotRdmFirmware { major: " + std::to_string(e.major) +
                   ", minor: " + std::to_string(e.minor) + ", kind: " + quoted(e.kind) + " }";
          },
      },
      case_);
}

// Works in integer nanoseconds, so no floating-point rounding reaches the text. 1,050,000 ns picks
// ms: the whole part is 1 and the rest 50000 is padded to "050000" and trimmed to "05", giving
// "1.05ms".
std::string compact_duration(Duration duration) {
  using std::chrono::nanoseconds;
  const auto ns = std::chrono::duration_cast<nanoseconds>(duration).count();
  // Formats the magnitude and puts the sign in front, so the loop below sees no negative
  // remainder.
  if (ns < 0) return "-" + compact_duration(-duration);
  struct Unit {
    long long size;
    const char* suffix;
    // The number of decimal digits below one unit, the power of ten in `size`; the two must change
    // together.
    int digits;
  };
  static constexpr Unit kUnits[] = {
      {1'000'000'000, "s", 9}, {1'000'000, "ms", 6}, {1'000, "\u00b5s", 3}, {1, "ns", 0}};
  for (const Unit& u : kUnits) {
    // The size-1 unit is accepted even for zero, which is how 0 becomes "0ns".
    if (ns < u.size && u.size != 1) continue;
    std::string text = std::to_string(ns / u.size);
    if (long long rest = ns % u.size; rest != 0) {
      std::string fraction = std::to_string(rest);
      // Restores the leading zeros that to_string drops; without them 1.05 would read as 1.5.
      fraction.insert(0, static_cast<std::size_t>(u.digits) - fraction.size(), '0');
      // The rest is nonzero, so some digit other than 0 remains and the fraction cannot become
      // empty.
      fraction.erase(fraction.find_last_not_of('0') + 1);
      text += "." + fraction;
    }
    return text + u.suffix;
  }
  return "0ns";
}

}  // namespace veltrix::enttec::widget
