#pragma once
// What the address and mode sheet reads off an edit: whether the unit now
// holds the wanted value, and the list identity of a personality choice.
//
//   show(report.sentence, took(report) ? Mark::Done : Mark::Attention);

#include <cstdint>

#include "veltrix/tasks/edit/edit_report.hpp"
#include "veltrix/tasks/edit/personalities.hpp"

namespace veltrix::client {

// The unit holds the wanted value: changed, or unchanged although nothing was
// sent. Not sent, refused and unverified (acknowledged, but reading back
// otherwise) did not take.
bool took(tasks::edit::EditOutcome outcome);
bool took(const tasks::edit::EditReport& report);

// A personality choice's list identity: its number (two choices of one number
// share it).
std::uint8_t id(const tasks::edit::PersonalityChoice& choice);

}  // namespace veltrix::client
