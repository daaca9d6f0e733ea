#pragma once
// The node ports of a rig: `found` lists every DMX512 output port that the
// poll replies announce; `select` chooses the ports a rig opens, one line per
// universe and node (universes asked for, RDM switched off, doubled entries,
// the cap of 512 lines).
//
//   auto selection = select(found(polled), /*take_all=*/true, {}, std::nullopt);
//   for (const Found& port : selection->chosen) open(port.address, port.universe);

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "veltrix/artnet/polled_node.hpp"
#include "veltrix/core/result.hpp"
#include "veltrix/rdm/node_address.hpp"
#include "veltrix/rdm/universe.hpp"

namespace veltrix::artnet {

// The most lines one rig opens.
inline constexpr std::size_t kMaxRigLines = 512;

// One output port of one node, as a poll saw it.
struct Found {
  std::string name{};  // the node's LongName, or its ShortName when that is empty
  rdm::NodeAddress address{};
  bool outputting = false;
  bool merging = false;
  bool merge_ltp = false;
  bool sacn = false;
  rdm::PortAddress universe{};
  std::uint16_t port = 1;  // counted from 1 across all of the node's bind indexes
  std::optional<bool> rdm{};
  std::uint8_t failsafe = 4;  // Status3 bits 7-6 (0 to 3), or 4 without Status3

  // "{name} port {port} ({ip})", "a node with no name" for an empty name.
  std::string place() const;

  friend bool operator==(const Found&, const Found&) = default;
};

// The Found order: by universe, then address, then port.
bool found_order(const Found& a, const Found& b);

struct Selection {
  std::vector<Found> chosen{};      // the ports to open, at most 512, in Found order
  std::vector<Found> rdm_off{};     // left out: RDM switched off
  std::vector<rdm::PortAddress> asked{};  // asked of the given node directly
  std::vector<Found> doubled{};     // left out: that IP already has a chosen port on the universe
  std::vector<Found> beyond_cap{};  // left out by the cap of 512

  friend bool operator==(const Selection&, const Selection&) = default;
};

// Why `select` chose nothing.
struct SelectError {
  enum class Kind : std::uint8_t { NoUniverse, NothingAnswered, RdmOffEverywhere, TooManyNamed };
  Kind kind = Kind::NothingAnswered;
  rdm::PortAddress universe{};  // NoUniverse
  std::vector<Found> rdm_off{};  // RdmOffEverywhere
  std::size_t count = 0;       // TooManyNamed

  friend bool operator==(const SelectError&, const SelectError&) = default;
};

// Every DMX512 output port of every reply, in Found order.
std::vector<Found> found(const std::vector<PolledNode>& nodes);

// Chooses the ports to open. `take_all`: every port found (the technician
// named no universes); `wanted`: universes named; `node`: an address to ask a
// named universe of when no reply offers it.
Result<Selection, SelectError> select(const std::vector<Found>& found, bool take_all,
                                      const std::vector<rdm::PortAddress>& wanted,
                                      const std::optional<rdm::NodeAddress>& node);

}  // namespace veltrix::artnet
