#pragma once
// Edit: one address or personality edit under way, the report being filled
// and the locale its sentence is rendered in when the edit ends. The steps
// both edits share; nothing else uses them.

#include <cstdint>
#include <optional>
#include <string_view>

#include "veltrix/core/result.hpp"
#include "veltrix/tasks/edit/edit_report.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/text/message.hpp"
#include "veltrix/rdm/packet.hpp"
#include "veltrix/rdm/rdm_error.hpp"

namespace veltrix::tasks::edit {

class Edit {
 public:
  // `before` and `after` absent, outcome not_sent, an empty sentence.
  Edit(const rdm::Uid& uid, EditSetting setting, std::uint16_t wanted, const text::Locale& locale);

  EditReport& report() { return report_; }

  // The message `id` with the arguments `uid` and `setting`.
  text::Message message(std::string_view id) const;
  // Renders `message` into the sentence and ends the edit with `outcome`.
  EditReport end(EditOutcome outcome, const text::Message& message);
  // message(id) with the error's sentence as `error`, then end.
  EditReport failed(EditOutcome outcome, std::string_view id, const rdm::RdmError& error);
  // The result of the SET: nothing to go on to the read-back, the ended
  // report, or the error of a failed line.
  Result<std::optional<EditReport>, rdm::RdmError> send(
      Result<rdm::RdmPacket, rdm::RdmError> result);
  // Ends unverified: the unit reads back `after`, not what was asked.
  EditReport not_taken(std::uint16_t after);

 private:
  EditReport report_;
  text::Locale locale_;
};

inline bool is_transport(const rdm::RdmError& error) {
  return error.kind() == rdm::RdmError::Kind::Transport;
}

}  // namespace veltrix::tasks::edit
