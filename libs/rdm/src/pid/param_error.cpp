/*
 * Turns a parameter error into a sentence for people. The kind decides how the stored numbers are
 * read: `limit_` is an exact length, a minimum, a maximum or a record size.
 */
#include "veltrix/rdm/pid/param_error.hpp"

#include <cstdio>

namespace veltrix::rdm::pid {

std::string ParamError::message() const {
  auto n = [](std::size_t v) { return std::to_string(v); };
  switch (kind_) {
    case Kind::WrongLength:
      return "expected " + n(limit_) + " bytes of parameter data, got " + n(got_);
    case Kind::TooShort:
      return "expected at least " + n(limit_) + " bytes of parameter data, got " + n(got_);
    case Kind::TooLong:
      return "parameter data longer than the " + n(limit_) + "-byte maximum (" + n(got_) + ")";
    case Kind::NotMultiple:
      return "parameter data length " + n(got_) + " is not a multiple of " + n(limit_) +
             " (record size)";
    case Kind::BadValue: {
      // Two hex digits and the terminating zero: a byte of 5 prints as "05".
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02X", byte_);
      return std::string("parameter value 0x") + hex + " is not one the spec allows here";
    }
  }
  // Reached only if `kind_` holds none of the values above.
  return {};
}

}  // namespace veltrix::rdm::pid
