#pragma once
// FindingHelp: the help topic that explains a finding, by the finding's
// message id ("comms-errors" -> "line-faults#corrupt-rdm-frames"). A finding
// without one shows no help button.

#include <cstddef>
#include <optional>
#include <string_view>

#include <QtCore/QString>

namespace veltrix::ui {

std::optional<QString> finding_help_topic(std::string_view finding_id);
std::size_t finding_help_count();

}  // namespace veltrix::ui
