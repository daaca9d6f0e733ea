/*
 * Reduces an edit's outcome to yes or no, with Unchanged counting as taken just like Changed, and
 * keys a personality by its number.
 */
#include "veltrix/client/changes/edit_report.hpp"

namespace veltrix::client {

bool took(tasks::edit::EditOutcome outcome) {
  using tasks::edit::EditOutcome;
  return outcome == EditOutcome::Changed || outcome == EditOutcome::Unchanged;
}

bool took(const tasks::edit::EditReport& report) {
  return took(report.outcome);
}

std::uint8_t id(const tasks::edit::PersonalityChoice& choice) {
  return choice.number;
}

}  // namespace veltrix::client
