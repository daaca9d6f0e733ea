#pragma once
// What the line views derive from a finding about a whole line: its id in
// lists, and whether units that share slots are a pair or group the engine
// accepts as sharing them.
//
//   id(finding);                                    //
//   "line-address-overlap:7FF1:00000001,7FF1:00000002" shared_on_purpose(std::array{a, b},
//   findings);  // true for an accepted pair
//
// An id is not unique: two findings of one message about the same units in
// the same order have the same id, so a view keying rows by it checks first.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/findings/line/line_finding.hpp"
#include "veltrix/findings/line/line_finding_rows.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::client {

// The engine's findings that two units, or a group of three or more, listen
// on exactly the same slots.
inline constexpr std::array<std::string_view, 2> kSharedAddressIds = {"line-address-shared",
                                                                      "line-address-shared-group"};

// The message id, ":", and the UIDs joined by "," in the finding's order,
// without spaces ("line-address-shared:" for a finding naming no unit).
std::string id(const findings::line::LineFinding& finding);

// True when `uids` names at least two distinct units and some finding of a shared
// address id, rated ok, names every one of them (as a set: repeats in `uids`
// count once, and the finding may name further units).
bool shared_on_purpose(std::span<const rdm::Uid> uids,
                       std::span<const findings::line::LineFinding> findings);
bool shared_on_purpose(std::span<const rdm::Uid> uids, const findings::line::LineFindingRows& findings);
inline bool shared_on_purpose(std::span<const rdm::Uid> uids, const std::vector<findings::line::LineFinding>& findings) {
  return shared_on_purpose(uids, std::span<const findings::line::LineFinding>(findings));
}

}  // namespace veltrix::client
