#pragma once
// Discovery: finds the responders on one RDM line by the E1.20 binary-tree
// search (DISC_UNIQUE_BRANCH over halving UID ranges, DISC_MUTE of each UID
// that answers alone), within limits that hold on a hostile line: a responder
// that answers every branch, one that never mutes, one that ignores its mute,
// two that share a UID, garbage on the line. What the search cannot settle is
// reported as Unresolved entries, never as an error.
//
//   auto outcome = run_discovery_observed(transport, my_uid, DiscoveryLimits{},
//                                         [](auto found, std::size_t) { return true; });

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/json/codec.hpp"
#include "veltrix/rdm/clock.hpp"
#include "veltrix/rdm/discovery_error.hpp"
#include "veltrix/rdm/discovery_message.hpp"
#include "veltrix/rdm/mute_reply.hpp"
#include "veltrix/rdm/transport.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::rdm {

// Why part of the UID space could not be settled.
enum class UnresolvedReason : std::uint8_t {
  Collision,        // "collision": one UID's replies keep being unreadable
  NeverMuted,       // "never_muted": answers branches, never acknowledges DISC_MUTE
  IgnoresMute,      // "ignores_mute": acknowledges DISC_MUTE and goes on answering
  BranchLimit,      // "branch_limit": the DISC_UNIQUE_BRANCH allowance is used up
  TimeLimit,        // "time_limit": the time allowance is used up
  DeviceLimit,      // "device_limit": the device allowance is reached
  UnresolvedLimit,  // "unresolved_limit": too many unresolved entries; replaced by one
  Stopped,          // "stopped": the observer asked the search to stop
};

// The JSON name of a reason ("collision", "never_muted"...).
std::string_view json_name(UnresolvedReason reason);
// JSON form: the name as a string.
const json::Codec& json_codec(const UnresolvedReason*);

// One part of the UID space that was not settled. For collision, never muted
// and ignores mute: the one UID concerned, no `through`. For the limits and
// stopped: the span not searched, `uid` through `through`. For the unresolved
// limit: the first entry's UID through the highest UID left.
struct Unresolved {
  Uid uid;
  std::optional<Uid> through;
  UnresolvedReason reason = UnresolvedReason::Collision;

  friend bool operator==(const Unresolved&, const Unresolved&) = default;
};

// JSON form: {"uid", "reason", "through"}, UIDs as text, "through" left out
// when absent.
const json::Codec& json_codec(const Unresolved*);

// The allowances of one search; the defaults are the values every caller uses.
struct DiscoveryLimits {
  std::size_t branches = 65536;  // DISC_UNIQUE_BRANCH requests, answered or not
  std::size_t devices = 1024;    // units found (and UIDs kept with unanswered mutes)
  std::size_t unresolved = 64;   // entries in the unresolved list
  Duration time = std::chrono::seconds(120);
};

// One unit that acknowledged a mute.
struct FoundUnit {
  Uid uid;
  MuteReply mute_reply;

  friend bool operator==(const FoundUnit&, const FoundUnit&) = default;
};

// What a search returns: the units muted, in the order first muted, without
// repeats; and what it could not settle, in the order recorded.
struct DiscoveryOutcome {
  std::vector<FoundUnit> found;
  std::vector<Unresolved> unresolved;

  friend bool operator==(const DiscoveryOutcome&, const DiscoveryOutcome&) = default;
};

// Given the units found so far and the DISC_UNIQUE_BRANCH requests made;
// answers true to go on, false to stop. Called on the searching thread before
// every message; an empty observer always goes on.
using DiscoveryObserver = std::function<bool(std::span<const FoundUnit>, std::size_t)>;

// Runs one search over `transport` (send_request for DISC_UN_MUTE and
// DISC_MUTE, send_discovery for DISC_UNIQUE_BRANCH), the messages sent from
// `controller_uid` and numbered 1, 2, 3... by a counter of the search's own.
// One DISC_UN_MUTE opens the search; a range is given up after three
// DISC_UNIQUE_BRANCH requests in a row without a reply. Fails only on a
// transport error or an unencodable message, dropping what was found;
// reaching a limit or being stopped are normal ends with an Unresolved entry.
// The time allowance runs on `clock` (the system clock unless a test gives
// another); the search itself never sleeps.
Result<DiscoveryOutcome, DiscoveryError> run_discovery_observed(RdmTransport& transport,
                                                                const Uid& controller_uid,
                                                                const DiscoveryLimits& limits,
                                                                const DiscoveryObserver& observer,
                                                                Clock& clock = system_clock());

// The devices a transport lists from its own table, as a search would report
// them: UIDs whose device part is FFFFFFFF dropped, the rest sorted with
// repeats removed; beyond `limits.devices` the lowest are kept and the rest
// reported as one "device_limit" entry (first dropped through last dropped).
std::pair<std::vector<Uid>, std::vector<Unresolved>> listed(std::vector<Uid> uids,
                                                            const DiscoveryLimits& limits);

}  // namespace veltrix::rdm
