#pragma once
// read_self_test: what a unit says about its self-tests: whether it takes
// part at all, the test running now, and the tests it offers, from the
// enhanced list (SELFTEST_ENHANCED, with each test's state, flags and result
// and the fixture's label for the result) or, on older units, by walking
// SELF_TEST_DESCRIPTION from test 1 until the unit stops answering.

#include <optional>

#include "veltrix/core/result.hpp"
#include "veltrix/findings/snapshot/problems.hpp"
#include "veltrix/findings/snapshot/self_test_info.hpp"
#include "veltrix/findings/snapshot/supported.hpp"
#include "veltrix/rdm/controller.hpp"

namespace veltrix::findings::snapshot {

// Asks the root of `uid` PERFORM_SELFTEST whatever the list says; without an
// answer the unit does not self-test and nothing more is asked. Only a
// transport failure or a cancellation fails.
Result<SelfTestInfo, rdm::RdmError> read_self_test(rdm::Controller& controller, const rdm::Uid& uid,
                                                   const std::optional<Supported>& supported,
                                                   const text::Locale& locale, Problems& problems);

}  // namespace veltrix::findings::snapshot
