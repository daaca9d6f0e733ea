/*
 * Checks the sentence that each kind of parameter data error produces, down to the exact wording
 * and numbers.
 */
#include "veltrix/rdm/pid/param_error.hpp"

#include <gtest/gtest.h>

namespace param_error_test {

using veltrix::rdm::pid::ParamError;

TEST(ParamError, Sentences) {
  struct Case {
    ParamError error;
    const char* sentence;
  };
  // The limit comes first in the arguments and the actual length second, though the sentences do
  // not all keep that order: not_multiple(4, 5) reads "length 5 is not a multiple of 4".
  const Case cases[] = {
      {ParamError::wrong_length(19, 18), "expected 19 bytes of parameter data, got 18"},
      {ParamError::too_short(4, 1), "expected at least 4 bytes of parameter data, got 1"},
      {ParamError::too_long(32, 33), "parameter data longer than the 32-byte maximum (33)"},
      {ParamError::not_multiple(4, 5), "parameter data length 5 is not a multiple of 4 (record size)"},
      {ParamError::bad_value(0x02), "parameter value 0x02 is not one the spec allows here"},
      {ParamError::bad_value(0xAB), "parameter value 0xAB is not one the spec allows here"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.error.message(), c.sentence);
}

}  // namespace param_error_test
