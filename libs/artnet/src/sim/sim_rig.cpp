// The simulated rig's four ports and the VELTRIX_SIM_RIG_ variables.

#include "veltrix/artnet/sim/sim_rig.hpp"

#include <array>
#include <chrono>
#include <cstdlib>
#include <optional>

#include "veltrix/core/utf8.hpp"
#include "veltrix/rdm/sim/decimal.hpp"
#include "veltrix/rdm/sim/quoted.hpp"

namespace veltrix::artnet::sim {

namespace {

using core::utf8::trim_white_space;
using rdm::sim::quoted;
using rdm::sim::SimDevice;
using rdm::sim::SimResponder;

constexpr std::string_view kAuras = "VELTRIX_SIM_RIG_AURAS";
constexpr std::string_view kFan = "VELTRIX_SIM_RIG_FAN";
constexpr std::string_view kTwin = "VELTRIX_SIM_RIG_TWIN";
constexpr std::string_view kMove = "VELTRIX_SIM_RIG_MOVE";
constexpr std::string_view kWait = "VELTRIX_SIM_RIG_WAIT";
// The longest wait the node takes (a second: a real node answers well within it).
constexpr std::uint64_t kMaxWaitMs = 1000;

// The result is dereferenced unchecked, so callers must pass a value that from_value accepts; here
// those are the constants 1 to 4.
rdm::PortAddress universe(std::uint16_t value) { return *rdm::PortAddress::from_value(value); }

// The variable's value; none when unset or not valid UTF-8.
std::optional<std::string> variable(std::string_view name) {
  // getenv needs a terminated string, which a string_view does not promise, hence the temporary
  // copy.
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr || !core::utf8::is_valid(value)) return std::nullopt;
  return std::string(value);
}

// Builds the start of an error text, the variable's name, an equals sign and the quoted value, so
// the user sees which setting was refused.
std::string head(std::string_view name, std::string_view value) {
  return std::string(name) + "=" + quoted(value);
}

// Where the first unit with `uid` is: its port and its place on the line.
std::optional<std::pair<std::size_t, std::size_t>> find_unit(const std::vector<SimPort>& ports,
                                                             const rdm::Uid& uid) {
  // Ports are searched in rig order and units in line order, so when two units share a UID the one
  // on the lower port wins.
  for (std::size_t p = 0; p < ports.size(); ++p) {
    const auto& units = ports[p].line.units;
    for (std::size_t u = 0; u < units.size(); ++u) {
      if (units[u].uid == uid) return std::pair{p, u};
    }
  }
  return std::nullopt;
}

// The pointer goes into the caller's vector and holds until ports are added to or removed from it;
// null means the rig lacks that universe.
SimPort* find_port(std::vector<SimPort>& ports, rdm::PortAddress u) {
  for (SimPort& port : ports) {
    if (port.universe == u) return &port;
  }
  return nullptr;
}

}  // namespace

// Builds the default rig before variables alter it. A count above kMaxAuras is cut down to it, and
// zero leaves the second port with an empty line.
std::vector<SimPort> rig_of(SimResponder bench, std::uint16_t auras) {
  SimResponder heads;
  const std::uint32_t count = std::min<std::uint16_t>(auras, kMaxAuras);
  for (std::uint32_t k = 1; k <= count; ++k) {
    // UID and unit number both run one ahead of k: k = 1 gives 0x0A1B2D02 and unit 2.
    SimDevice unit = SimDevice::mac_aura(0x0A1B2D00 + k + 1).as_unit_off_the_truck(k + 1);
    // Start addresses are 14 slots apart so the heads follow one another: k = 1 gives 1, k = 3
    // gives 29 and k = 36 gives 491.
    unit.dmx_start_address = static_cast<std::uint16_t>(1 + 14 * (k - 1));
    heads = std::move(heads).with_device(std::move(unit));
  }
  SimDevice second = SimDevice::sim_dimmer(323).as_unit_off_the_truck(2);
  second.dmx_start_address = 141;
  SimResponder dimmers =
      SimResponder().with_device(SimDevice::sim_dimmer(322)).with_device(std::move(second));
  SimResponder rack = SimResponder().with_device(SimDevice::sim_rack(512));

  std::vector<SimPort> ports;
  // The push order fixes each port's index, and with it which port find_unit searches first.
  ports.push_back(SimPort{std::move(bench), universe(1), true});
  ports.push_back(SimPort{std::move(heads), universe(2), true});
  ports.push_back(SimPort{std::move(dimmers), universe(3), true});
  ports.push_back(SimPort{std::move(rack), universe(4), true});
  return ports;
}

// An unset variable falls back to the default delay in SimNodeOptions; a value that is not a
// decimal within the limit is an error and is not clamped.
Result<Duration, std::string> rig_wait_from_env() {
  const std::optional<std::string> value = variable(kWait);
  if (!value) return SimNodeOptions{}.rdm_delay;
  const auto ms = rdm::sim::read_decimal(trim_white_space(*value), kMaxWaitMs);
  if (!ms) return Err{head(kWait, *value) + " is not a wait in milliseconds from 0 to 1000"};
  return Duration(std::chrono::milliseconds(*ms));
}

Result<std::pair<rdm::Uid, rdm::PortAddress>, std::string> uid_and_universe(std::string_view name,
                                                                           std::string_view value) {
  // Splitting at the last colon lets the UID contain one itself: 1234:0000ABCD:2 splits into
  // 1234:0000ABCD and 2.
  const std::size_t colon = value.rfind(':');
  if (colon == std::string_view::npos) return Err{head(name, value) + " is not <UID>:<universe>"};
  auto uid = rdm::Uid::parse(trim_white_space(value.substr(0, colon)));
  if (!uid) return Err{head(name, value) + " does not start with a UID"};
  const std::string_view part = value.substr(colon + 1);
  auto address = rdm::PortAddress::parse(trim_white_space(part));
  if (!address) return Err{head(name, value) + ": " + quoted(part) + " is not a universe"};
  return std::pair{*uid, *address};
}

// Applies the variables in a fixed order: count, fan, twin, move. A twin of the unit with the
// stalled fan therefore copies the stall too, and a move looks up its UID after the twin has been
// added. The first bad value ends the work with an error and no rig.
Result<std::vector<SimPort>, std::string> rig_from_env(SimResponder bench) {
  const std::optional<std::string> auras_value = variable(kAuras);
  const std::optional<std::string> fan = variable(kFan);
  const std::optional<std::string> twin = variable(kTwin);
  const std::optional<std::string> move = variable(kMove);

  std::uint16_t auras = 3;
  if (auras_value) {
    // The wide limit lets the next test apply the real range; the cast below then cannot lose
    // digits.
    const auto n = rdm::sim::read_decimal(trim_white_space(*auras_value), 0xFFFF);
    if (!n || *n < 1 || *n > kMaxAuras)
      return Err{head(kAuras, *auras_value) + " is not a number of Auras from 1 to 36"};
    auras = static_cast<std::uint16_t>(*n);
  }
  std::vector<SimPort> ports = rig_of(std::move(bench), auras);

  if (fan) {
    auto uid = rdm::Uid::parse(trim_white_space(*fan));
    if (!uid) return Err{head(kFan, *fan) + " is not a UID"};
    const auto at = find_unit(ports, *uid);
    if (!at) return Err{head(kFan, *fan) + ": no such fixture on the rig"};
    SimDevice& unit = ports[at->first].line.units[at->second];
    // The change is tried on a copy and assigned back on success, so the unit keeps its place on
    // the line.
    auto stalled = SimDevice(unit).with_stalled_fan();
    if (!stalled) return Err{head(kFan, *fan) + ": that unit has no fan"};
    unit = std::move(*stalled);
  }

  if (twin) {
    auto read = uid_and_universe(kTwin, *twin);
    if (!read) return Err{read.error()};
    const auto [uid, u] = *read;
    const auto at = find_unit(ports, uid);
    if (!at) return Err{head(kTwin, *twin) + ": no such fixture on the rig"};
    // Copied by value first, because the target may be the same port, whose line is moved from
    // below.
    SimDevice copy = ports[at->first].line.units[at->second];
    SimPort* to = find_port(ports, u);
    if (to == nullptr)
      return Err{head(kTwin, *twin) + ": the simulated rig has no universe " +
                 std::to_string(u.value())};
    to->line = std::move(to->line).with_device(std::move(copy));
  }

  if (move) {
    auto read = uid_and_universe(kMove, *move);
    if (!read) return Err{read.error()};
    const auto [uid, u] = *read;
    const auto at = find_unit(ports, uid);
    if (!at) return Err{head(kMove, *move) + ": no such fixture on the rig"};
    // Checked before the unit is taken out; the second lookup below then cannot be null, since
    // erasing a unit leaves the ports alone.
    if (find_port(ports, u) == nullptr)
      return Err{head(kMove, *move) + ": the simulated rig has no universe " +
                 std::to_string(u.value())};
    auto& units = ports[at->first].line.units;
    // The moved-from slot must be erased before the unit is added again. A move to the unit's own
    // universe thus takes it off the line and hands it back to the same line.
    SimDevice unit = std::move(units[at->second]);
    units.erase(units.begin() + static_cast<std::ptrdiff_t>(at->second));
    SimPort* to = find_port(ports, u);
    to->line = std::move(to->line).with_device(std::move(unit));
  }
  return ports;
}

}  // namespace veltrix::artnet::sim
