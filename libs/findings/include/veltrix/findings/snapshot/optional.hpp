#pragma once
// optional: the one rule by which the result of a GET of a parameter the unit
// may lack becomes a value, an absent value (noted or not) or an error that
// stops the reader.
//
//   auto count = optional(root.counter(Counter::LampHours), "LAMP_HOURS", problems);
//   if (!count) return count.error();      // transport failure or cancelled
//   if (*count) use(**count);              // answered
//
//   answered                                  -> the value
//   transport failure, cancelled              -> the error
//   out of time                               -> none, no note
//   NR_UNKNOWN_PID, NR_UNSUPPORTED_COMMAND_CLASS, NR_DATA_OUT_OF_RANGE -> none, no note
//   any other refusal                         -> none, "problem-refused"
//   any other failure                         -> none, "problem-failed" with the error

#include <optional>
#include <string_view>

#include "veltrix/core/result.hpp"
#include "veltrix/findings/snapshot/problems.hpp"
#include "veltrix/rdm/rdm_error.hpp"

namespace veltrix::findings::snapshot {

// The rule for a failed GET: the error back when it stops the reader,
// otherwise none after noting what needs noting.
std::optional<rdm::RdmError> settle(rdm::RdmError error, std::string_view what, Problems& problems);

template <class T>
Result<std::optional<T>, rdm::RdmError> optional(Result<T, rdm::RdmError> result,
                                                 std::string_view what, Problems& problems) {
  if (result) return std::optional<T>(std::move(result).value());
  if (auto stop = settle(std::move(result).error(), what, problems)) return std::move(*stop);
  return std::optional<T>();
}

}  // namespace veltrix::findings::snapshot
