#pragma once
// The model file's notes on one check of a behaviour run: what the behaviour
// sheet shows under each check, and what the copied text lists with its
// sources.
//
//   for (const auto& check : run.report.checks)
//     for (const auto& note : notes_for(run.known, check.id)) show(note.note, note.source);

#include <string_view>
#include <vector>

#include "veltrix/knowledge/quirks/known.hpp"

namespace veltrix::client {

// Every note of `known` whose check id is exactly `check_id`, in their order;
// empty when none names it.
std::vector<knowledge::quirks::KnownCheck> notes_for(
    const knowledge::quirks::KnownBehaviour& known, std::string_view check_id);

}  // namespace veltrix::client
