/*
 * Fills one EditReport as a single edit proceeds and renders its closing sentence in the edit's
 * locale. The report starts as NotSent, send judges the reply to the SET, and every ending goes
 * through end, which returns a copy of the report.
 */
#include "edit/edit_steps.hpp"

#include <string>
#include <utility>

namespace veltrix::tasks::edit {

Edit::Edit(const rdm::Uid& uid, EditSetting setting, std::uint16_t wanted,
           const text::Locale& locale)
    : locale_(locale) {
  report_.uid = uid;
  report_.setting = setting;
  report_.wanted = wanted;
  report_.outcome = EditOutcome::NotSent;
}

text::Message Edit::message(std::string_view id) const {
  return text::Message(id).arg("uid", report_.uid.to_string()).arg("setting", name_of(report_.setting));
}

EditReport Edit::end(EditOutcome outcome, const text::Message& message) {
  report_.sentence = text::Sentence(message, locale_);
  report_.outcome = outcome;
  return report_;
}

EditReport Edit::failed(EditOutcome outcome, std::string_view id, const rdm::RdmError& error) {
  return end(outcome, message(id).arg("error", error.message()));
}

Result<std::optional<EditReport>, rdm::RdmError> Edit::send(
    Result<rdm::RdmPacket, rdm::RdmError> result) {
  // Success carries no report, so the caller goes on; the packet itself is not looked at.
  if (result) return std::optional<EditReport>();
  rdm::RdmError error = std::move(result).error();
  // A transport error goes back as an error, not as a report, because it concerns the interface
  // and not this unit.
  if (is_transport(error)) return error;
  if (error.kind() == rdm::RdmError::Kind::Nack) {
    const auto reason = error.nack_reason();
    if (reason && reason->code() == rdm::NackReason::Code::WriteProtect) {
      // ended in plan_apply.cpp tells a locked unit from other refusals by this id, so the two
      // must change together.
      return std::optional(end(EditOutcome::Refused, message("edit-locked")));
    }
    return std::optional(failed(EditOutcome::Refused, "edit-refused", error));
  }
  return std::optional(failed(EditOutcome::Unverified, "edit-silent", error));
}

EditReport Edit::not_taken(std::uint16_t after) {
  // ended also compares this id, to tell a value not taken from a missing answer.
  return end(EditOutcome::Unverified,
             message("edit-not-taken").arg("wanted", report_.wanted).arg("after", after));
}

}  // namespace veltrix::tasks::edit
