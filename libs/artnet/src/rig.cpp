/*
 * Flattens the replies of polled nodes into one sorted list of DMX output ports, then picks from
 * such a list the lines to work with. The selection gathers candidates, removes repeats, and
 * finally applies the limit on lines, reporting separately several kinds of port it left out. Both
 * stages share one sort order, and the removal of repeats depends on it because it compares
 * neighbours only.
 */
#include "veltrix/artnet/rig.hpp"

#include <algorithm>
#include <tuple>

namespace veltrix::artnet {

std::string Found::place() const {
  return (name.empty() ? std::string("a node with no name") : name) + " port " +
         std::to_string(port) + " (" + address.ip_string() + ")";
}

bool found_order(const Found& a, const Found& b) {
  return std::tie(a.universe, a.address, a.port) < std::tie(b.universe, b.address, b.port);
}

std::vector<Found> found(const std::vector<PolledNode>& nodes) {
  std::vector<Found> all;
  for (const PolledNode& node : nodes) {
    const ArtPollReply& r = node.reply;
    std::string name = r.long_name.shown.empty() ? r.short_name.shown : r.long_name.shown;
    // A count of 0 is taken as one port, and anything above 4 as 4, the number of slots in a
    // reply.
    const unsigned per_bind = r.num_ports == 0 ? 1 : std::min<unsigned>(r.num_ports, 4);
    const unsigned bind = r.bind_index && *r.bind_index >= 2 ? *r.bind_index : 1;
    // The top two bits give 0 to 3, so 4 is free to mark a reply without status3.
    const std::uint8_t failsafe = r.status3 ? static_cast<std::uint8_t>(*r.status3 >> 6) : 4;
    for (const OutputPort& out : r.outputs()) {
      if (out.protocol != 0) continue;  // DMX512 only
      Found f;
      f.name = name;
      f.address = node.from;
      f.outputting = out.outputting;
      f.merging = out.merging;
      f.merge_ltp = out.merge_ltp;
      f.sacn = out.sacn;
      f.universe = out.port_address;
      // Numbers ports across a node's replies, from 1: slot 1 of bind index 3 with four ports per
      // reply is 1 + 4 * 2 + 1 = 10.
      f.port = static_cast<std::uint16_t>(out.index + per_bind * (bind - 1) + 1);
      f.rdm = out.rdm;
      f.failsafe = failsafe;
      all.push_back(std::move(f));
    }
  }
  std::stable_sort(all.begin(), all.end(), found_order);
  return all;
}

Result<Selection, SelectError> select(const std::vector<Found>& found, bool take_all,
                                      const std::vector<rdm::PortAddress>& wanted,
                                      const std::optional<rdm::NodeAddress>& node) {
  Selection s;
  std::vector<Found> candidates;
  if (take_all) {
    // Ports with RDM off are set aside, not dropped: an error can list them, and naming their
    // universe below brings them back.
    for (const Found& f : found) {
      (f.rdm == false ? s.rdm_off : candidates).push_back(f);
    }
  }
  for (const rdm::PortAddress u : wanted) {
    auto on_u = [u](const Found& f) { return f.universe == u; };
    // Already covered by take_all or by an earlier duplicate in `wanted`.
    if (std::any_of(candidates.begin(), candidates.end(), on_u)) continue;
    if (std::any_of(found.begin(), found.end(), on_u)) {
      for (const Found& f : found) {
        if (on_u(f)) candidates.push_back(f);
      }
      std::erase_if(s.rdm_off, on_u);
      continue;
    }
    // A universe that no reply mentioned is accepted only when the caller gave a node to ask; its
    // entry then holds just that address and universe.
    if (!node) return SelectError{SelectError::Kind::NoUniverse, u, {}, 0};
    Found asked;
    asked.address = *node;
    asked.universe = u;
    candidates.push_back(std::move(asked));
    s.asked.push_back(u);
  }
  if (candidates.empty()) {
    if (!s.rdm_off.empty()) {
      return SelectError{SelectError::Kind::RdmOffEverywhere, {}, std::move(s.rdm_off), 0};
    }
    return SelectError{SelectError::Kind::NothingAnswered, {}, {}, 0};
  }
  // Named universes were appended at the end, so the order has to be restored before neighbours
  // are compared.
  std::stable_sort(candidates.begin(), candidates.end(), found_order);
  // One entry per universe and socket address: the lowest port number.
  auto last = std::unique(candidates.begin(), candidates.end(), [](const Found& a, const Found& b) {
    return a.universe == b.universe && a.address == b.address;
  });
  candidates.erase(last, candidates.end());
  for (Found& f : candidates) {
    // One universe at the same IP under another socket address counts as doubled, and the first in
    // order stays chosen.
    if (!s.chosen.empty() && s.chosen.back().universe == f.universe &&
        s.chosen.back().address.same_ip(f.address)) {
      s.doubled.push_back(std::move(f));
    } else {
      s.chosen.push_back(std::move(f));
    }
  }
  if (s.chosen.size() <= kMaxRigLines) return s;

  auto is_wanted = [&wanted](const Found& f) {
    return std::find(wanted.begin(), wanted.end(), f.universe) != wanted.end();
  };
  const auto named = static_cast<std::size_t>(std::count_if(s.chosen.begin(), s.chosen.end(), is_wanted));
  // This check also keeps the subtraction below from wrapping.
  if (named > kMaxRigLines) return SelectError{SelectError::Kind::TooManyNamed, {}, {}, named};
  std::size_t others_left = kMaxRigLines - named;
  std::vector<Found> kept;
  kept.reserve(kMaxRigLines);
  // Named universes have their places reserved, others fill the rest in order, and a single pass
  // keeps the result sorted.
  for (Found& f : s.chosen) {
    if (is_wanted(f)) {
      kept.push_back(std::move(f));
    } else if (others_left > 0) {
      --others_left;
      kept.push_back(std::move(f));
    } else {
      s.beyond_cap.push_back(std::move(f));
    }
  }
  s.chosen = std::move(kept);
  return s;
}

}  // namespace veltrix::artnet
