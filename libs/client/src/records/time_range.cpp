/*
 * Writes a range held in tenths of a second: 5 to 20 becomes "0.5" and "2.0" around the dash.
 */
#include "veltrix/client/records/time_range.hpp"

#include "records/plain_numbers.hpp"

namespace veltrix::client {

std::string text(const rdm::pid::e1_37_1::TimeRange& range) {
  return one_decimal(range.min / 10.0) + "\u2013" + one_decimal(range.max / 10.0) + " s";
}

}  // namespace veltrix::client
