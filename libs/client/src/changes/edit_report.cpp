#include "veltrix/client/changes/edit_report.hpp"

namespace veltrix::client {

bool took(diagnostics::edit::EditOutcome outcome) {
  using diagnostics::edit::EditOutcome;
  return outcome == EditOutcome::Changed || outcome == EditOutcome::Unchanged;
}

bool took(const diagnostics::edit::EditReport& report) {
  return took(report.outcome);
}

std::uint8_t id(const diagnostics::edit::PersonalityChoice& choice) {
  return choice.number;
}

}  // namespace veltrix::client
