/*
 * Builds an id for a line finding and tells whether units share an address on purpose. Both
 * shared_on_purpose overloads hand their container to one template, so the same rule holds for a
 * span and for LineFindingRows.
 */
#include "veltrix/client/records/line_finding.hpp"

#include <algorithm>

namespace veltrix::client {

std::string id(const findings::line::LineFinding& finding) {
  std::string out = finding.finding.id + ':';
  for (std::size_t i = 0; i < finding.uids.size(); ++i) {
    if (i > 0) out += ',';
    out += finding.uids[i].to_string();
  }
  return out;
}

namespace {

template <class Findings>
bool any_shares(std::span<const rdm::Uid> uids, const Findings& findings) {
  // A unit repeated in `uids` does not share slots with itself.
  const bool two_units =
      std::ranges::any_of(uids, [&](const rdm::Uid& uid) { return uid != uids.front(); });
  // This also ends the call for an empty list, where any_of never gets to call front().
  if (!two_units) return false;
  return std::ranges::any_of(findings, [&](const findings::line::LineFinding& f) {
    // A single finding must be Ok, carry one of kSharedAddressIds and list all the units; units
    // spread over two findings do not count.
    if (f.finding.severity != findings::assess::Severity::Ok) return false;
    if (std::ranges::find(kSharedAddressIds, f.finding.id) == kSharedAddressIds.end()) return false;
    return std::ranges::all_of(
        uids, [&](const rdm::Uid& uid) { return std::ranges::find(f.uids, uid) != f.uids.end(); });
  });
}

}  // namespace

bool shared_on_purpose(std::span<const rdm::Uid> uids,
                       std::span<const findings::line::LineFinding> findings) {
  return any_shares(uids, findings);
}

bool shared_on_purpose(std::span<const rdm::Uid> uids, const findings::line::LineFindingRows& findings) {
  return any_shares(uids, findings);
}

}  // namespace veltrix::client
