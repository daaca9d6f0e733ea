#pragma once
// How the rules that read through the controller sort its errors.

#include <cstdint>

#include "veltrix/rdm/rdm_error.hpp"

namespace veltrix::findings::behaviour {

enum class ErrorGroup : std::uint8_t {
  NotAnswered,  // no response, NACK, malformed, too many overflow parts, bad data
  NoControl,    // kept deferring, a reply to another question
  Fatal,        // transport, out of time, cancelled, broadcast...: ends the check
};

inline ErrorGroup group_of(const rdm::RdmError& e) {
  using K = rdm::RdmError::Kind;
  switch (e.kind()) {
    case K::NoResponse:
    case K::Nack:
    case K::Malformed:
    case K::TooManyOverflowParts:
    case K::BadData:
      return ErrorGroup::NotAnswered;
    case K::KeptDeferring:
    case K::Mismatch:
      return ErrorGroup::NoControl;
    default:
      return ErrorGroup::Fatal;
  }
}

}  // namespace veltrix::findings::behaviour
