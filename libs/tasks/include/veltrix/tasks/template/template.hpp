#pragma once
// Settings templates on the line: reading a unit's writable settings into a
// template, putting a value into words, and applying a template to one unit
// with a SET and a read-back per setting. Every call blocks its caller for
// its RDM exchanges, all to the root device, on a controller the caller
// holds for the whole call.
//
//   auto t = template_::read_template(controller, reference, locale);
//   if (!t) return t.error();                    // DEVICE_INFO, identity or the line failed
//   auto unit = template_::apply_to_unit(controller, twin, *t, false, locale);
//
// Only a transport failure of the line ends an operation early; everything a
// unit does (refusals, silence, bad answers) is told in the result.

#include <cstdint>

#include "veltrix/core/result.hpp"
#include "veltrix/tasks/template/apply_report.hpp"
#include "veltrix/tasks/template/setting_value.hpp"
#include "veltrix/tasks/template/settings_template.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/rdm_error.hpp"

namespace veltrix::tasks::template_ {

// The unit's current value of `pid` (one GET, no data). A PID no template
// carries is refused without a request as a mismatch ("not a setting a
// template carries"); a reply of another length than the parameter's, or a
// pan/tilt flag other than 0 or 1, as bad parameter data.
Result<SettingValue, rdm::RdmError> read_value(rdm::Controller& controller, const rdm::Uid& uid,
                                               std::uint16_t pid);

// `value` of `pid` in words, with the unit's own name of a personality, curve,
// response time or modulation frequency where it gives one (a description
// and, for those three, the count are asked; failures only leave them out).
text::Sentence describe(rdm::Controller& controller, const rdm::Uid& uid, std::uint16_t pid,
                        const SettingValue& value, const text::Locale& locale);

// The unit's writable settings: DEVICE_INFO and the identity (either failing
// ends the read), then each template parameter the unit lists in
// SUPPORTED_PARAMETERS (DMX_PERSONALITY when it has two or more
// personalities, listed or not). A setting that cannot be read becomes a
// "template-not-read" problem; every kept parameter is tried.
Result<SettingsTemplate, rdm::RdmError> read_template(rdm::Controller& controller,
                                                      const rdm::Uid& uid,
                                                      const text::Locale& locale);

// Applies the template's settings to the unit in template order: each is
// read, set only when it differs (never on a dry run) and read back. The
// result holds `uid`, one change per setting and the changed and refused
// counts; the caller fills in `label`. After the unit's first "did not
// respond" nothing more is sent to it and its remaining settings are recorded
// unread. A SET left unanswered is unverified, not refused: the unit may well
// have taken it (a personality change often reboots a fixture). When the line
// fails, `before_failure` (when given) receives the changes recorded so far.
Result<UnitResult, rdm::RdmError> apply_to_unit(rdm::Controller& controller, const rdm::Uid& uid,
                                                const SettingsTemplate& settings_template,
                                                bool dry_run, const text::Locale& locale,
                                                std::vector<SettingChange>* before_failure = nullptr);

}  // namespace veltrix::tasks::template_
