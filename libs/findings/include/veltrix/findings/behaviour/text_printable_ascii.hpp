#pragma once
// Rule 8 of the behaviour check, "text-printable-ascii": the unit's text
// fields read through the controller, each judged for bytes outside
// printable ASCII.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/findings/behaviour/report.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/pid/text/device_text.hpp"
#include "veltrix/rdm/rdm_error.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::findings::behaviour::text_printable_ascii {

// A text field whose bytes were not all printable ASCII: its name and text.
using Failing = std::vector<std::pair<std::string, rdm::pid::text::Text>>;

// Judges one read: a text counts as answered and, when it kept raw bytes,
// joins `failing`; an error of the unit (no response, NACK, kept deferring,
// malformed, mismatched, too many overflow parts, bad data) counts as not
// answered; any other error is returned, to end the rule with.
std::optional<rdm::RdmError> judge(const Result<rdm::pid::text::Text, rdm::RdmError>& read,
                                   std::string_view field, std::size_t& answered, Failing& failing);

// Runs the rule (the check calls it after rule 7): the four labels, DEVICE_INFO and every
// personality's description.
Result<BehaviourCheck, rdm::RdmError> rule(rdm::Controller& controller, const rdm::Uid& unit,
                                           const text::Locale& locale);

}  // namespace veltrix::findings::behaviour::text_printable_ascii
