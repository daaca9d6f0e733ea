/*
 * Finds RDM devices by a binary search over the UID space and supplies the JSON codecs for the
 * results. A Search keeps a stack of ranges: it un-mutes everything, asks the lowest range who is
 * there, mutes the UID that answers readably and asks the same range again. An unreadable reply
 * halves the range, and repeated silence drops it. on_branch and on_mute update the shared state,
 * then check_limits may end the search early and record the remaining span as unresolved. listed
 * applies the same device limit to a ready-made UID list without sending anything.
 */
#include "veltrix/rdm/discovery.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "veltrix/json/enumeration.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::rdm {

// The spellings repeat those in the UnresolvedReason codec below, so a new reason has to be added
// in both places.
std::string_view json_name(UnresolvedReason reason) {
  switch (reason) {
    case UnresolvedReason::Collision:
      return "collision";
    case UnresolvedReason::NeverMuted:
      return "never_muted";
    case UnresolvedReason::IgnoresMute:
      return "ignores_mute";
    case UnresolvedReason::BranchLimit:
      return "branch_limit";
    case UnresolvedReason::TimeLimit:
      return "time_limit";
    case UnresolvedReason::DeviceLimit:
      return "device_limit";
    case UnresolvedReason::UnresolvedLimit:
      return "unresolved_limit";
    case UnresolvedReason::Stopped:
      return "stopped";
  }
  // Reached only for a value that matches no enumerator. Leaving out a default case lets the
  // compiler warn when a new enumerator is not handled.
  return "collision";
}

const json::Codec& json_codec(const UnresolvedReason*) {
  using R = UnresolvedReason;
  static const json::Enumeration<R> codec(
      "UnresolvedReason", "Why part of the UID space could not be settled by discovery.",
      {
          {R::Collision, "collision", "A single UID kept returning replies that cannot be read."},
          {R::NeverMuted, "never_muted",
           "A unit answers DISC_UNIQUE_BRANCH but never acknowledges DISC_MUTE."},
          {R::IgnoresMute, "ignores_mute",
           "A unit acknowledges DISC_MUTE and goes on answering DISC_UNIQUE_BRANCH."},
          {R::BranchLimit, "branch_limit",
           "The search used up its allowance of DISC_UNIQUE_BRANCH requests."},
          {R::TimeLimit, "time_limit", "The search ran past its time allowance."},
          {R::DeviceLimit, "device_limit", "The allowance of devices was reached."},
          {R::UnresolvedLimit, "unresolved_limit",
           "Too many unresolved entries; they were replaced by this one."},
          {R::Stopped, "stopped", "The search was asked to stop."},
      });
  return codec;
}

const json::Codec& json_codec(const Unresolved*) {
  static const auto record =
      json::Record<Unresolved>("Unresolved",
                               "A part of the UID space that discovery did not settle.")
          .field("uid", &Unresolved::uid,
                 "The UID concerned, or the first UID of the span not searched.")
          .field("reason", &Unresolved::reason, "Why it was not settled.")
          .field("through", &Unresolved::through,
                 "The last UID of the span not searched; absent for a single UID.")
          .omit_when_none();
  return record;
}

namespace {

// During the search a UID is the 48-bit number manufacturer * 2^32 + device,
// which orders like Uid itself.
using Number = std::uint64_t;

// As plain integers, ranges can be compared and halved with ordinary arithmetic; uid_of turns the
// result back into a Uid for requests and results.
Number number_of(const Uid& uid) {
  return uid.to_u48();
}
Uid uid_of(Number n) {
  return Uid::from_u48(n);
}

constexpr Number kLowest = 0;
constexpr Number kHighest = 0xFFFF'FFFF'FFFEULL;  // FFFF:FFFFFFFE, below the broadcast UID
// A lost reply looks just like an empty range, so a range is dropped only on the third silence
// since the last mute, split or drop.
constexpr std::uint8_t kSilentTriesToGiveUp = 3;
// Counted over the whole search and never reset, unlike the silence count.
constexpr std::size_t kOutOfRangeAllowance = 8;
constexpr std::uint8_t kMuteTries = 2;  // counts above this mark a misbehaving unit

// Stops at 255 instead of wrapping to 0, which would put a misbehaving unit back under kMuteTries.
std::uint8_t bump(std::uint8_t count) {
  return count == 255 ? count : count + 1;
}

// now + allowance, saturating: a huge allowance means no time limit.
Instant deadline_after(Instant now, Duration allowance) {
  // A zero or negative allowance gives a deadline that is already due, so run gives up before its
  // first request.
  if (allowance <= Duration::zero()) return now;
  // Comparing with the room left before Instant::max() avoids an overflow in now + allowance.
  if (allowance >= Instant::max() - now) return Instant::max();
  return now + allowance;
}

// Both ends are inclusive, so lower == upper means a single UID.
struct Range {
  Number lower;
  Number upper;
};

// The state of one search. The range stack holds disjoint ranges in order:
// the back (top) holds the lowest UIDs still to search, the front the highest.
class Search {
 public:
  Search(RdmTransport& transport, const Uid& controller_uid, const DiscoveryLimits& limits,
         const DiscoveryObserver& observer, Clock& clock)
      : transport_(transport),
        uid_(controller_uid),
        limits_(limits),
        observer_(observer),
        clock_(clock),
        deadline_(deadline_after(clock.now(), limits.time)) {
    stack_.push_back({kLowest, kHighest});
  }

  // Each pass sends at most one request and feeds its reply to the state machine. A transport or
  // encoding error returns at once and drops whatever was found so far; reaching a limit or being
  // stopped is not an error and still returns the partial outcome. The results are moved out at
  // the end, so a Search serves for one run.
  Result<DiscoveryOutcome, DiscoveryError> run() {
    for (;;) {
      // The first request carries 1, and the 8-bit counter wraps from 255 to 0.
      ++tn_;
      // The observer is not asked once the search is over, so a finished search cannot be
      // relabelled as stopped.
      if (!(phase_ == Phase::Done || (phase_ == Phase::Branch && stack_.empty()))) {
        if (observer_ && !observer_(std::span<const FoundUnit>(found_), branch_requests_))
          give_up_rest(UnresolvedReason::Stopped);
      }
      // give_up_rest sets the phase to Done, so the switch below returns in this same pass without
      // sending anything more.
      if (phase_ != Phase::Done && clock_.now() >= deadline_)
        give_up_rest(UnresolvedReason::TimeLimit);

      switch (phase_) {
        case Phase::UnMute: {
          // Units still muted from an earlier search would not answer DISC_UNIQUE_BRANCH, so this
          // has to come first. Any reply is ignored; only a failure to encode or send matters.
          auto sent = send_request(un_mute_request(uid_, tn_, Uid::broadcast()));
          if (!sent) return std::move(sent).error();
          phase_ = Phase::Branch;
          break;
        }
        case Phase::Branch: {
          // The stack cannot be empty here, because the phase becomes Done as soon as the last
          // range goes.
          const Range top = stack_.back();
          auto encoded =
              unique_branch_request(uid_, tn_, uid_of(top.lower), uid_of(top.upper)).encode();
          if (!encoded) return DiscoveryError(std::move(encoded).error());
          auto reply = transport_.send_discovery(*encoded);
          if (!reply) return DiscoveryError(std::move(reply).error());
          on_branch(*reply);
          break;
        }
        case Phase::Mute: {
          auto sent = send_request(mute_request(uid_, tn_, uid_of(candidate_)));
          if (!sent) return std::move(sent).error();
          on_mute(read_mute_ack(*sent));
          break;
        }
        case Phase::Done:
          return DiscoveryOutcome{std::move(found_), std::move(unresolved_)};
      }
    }
  }

 private:
  enum class Phase : std::uint8_t { UnMute, Branch, Mute, Done };

  // Keeps two outcomes apart: an error means the exchange itself failed, while an empty MaybeReply
  // means that nothing answered.
  Result<MaybeReply, DiscoveryError> send_request(const RdmPacket& packet) {
    auto encoded = packet.encode();
    if (!encoded) return DiscoveryError(std::move(encoded).error());
    auto reply = transport_.send_request(*encoded);
    if (!reply) return DiscoveryError(std::move(reply).error());
    return std::move(*reply);
  }

  // An acknowledgement counts only when it decodes with its checksum, comes
  // from the candidate and is a DISC_MUTE discovery response.
  std::optional<MuteReply> read_mute_ack(const MaybeReply& reply) const {
    if (!reply) return std::nullopt;
    auto packet = RdmPacket::decode(*reply);
    if (!packet) return std::nullopt;
    if (number_of(packet->source) != candidate_ ||
        packet->command_class != CommandClass::DiscoveryCommandResponse ||
        packet->pid != pid::kDiscMute)
      return std::nullopt;
    return MuteReply::from_param_data(packet->parameter_data);
  }

  // Both need a non-empty stack. The lowest range is at the back because split pushes the upper
  // half first.
  Number lowest_left() const { return stack_.back().lower; }
  Number highest_left() const { return stack_.front().upper; }

  // Ends the search, recording the UIDs not searched (if any) with `reason`.
  void give_up_rest(UnresolvedReason reason) {
    // Only the lowest range is ever removed or split, so the ranges left are adjacent and a single
    // span from the lowest to the highest covers them exactly.
    if (!stack_.empty())
      unresolved_.push_back({uid_of(lowest_left()), uid_of(highest_left()), reason});
    stack_.clear();
    phase_ = Phase::Done;
  }

  // Silence counts towards dropping the range, a readable UID goes to on_uid, and anything else is
  // taken as several units talking at once and splits the range.
  void on_branch(const MaybeReply& reply) {
    ++branch_requests_;
    if (!reply) {
      if (++silent_tries_ >= kSilentTriesToGiveUp) {
        stack_.pop_back();
        silent_tries_ = 0;
        unanswered_in_row_ = 0;
      }
    } else if (auto uid = decode_discovery_response(*reply)) {
      on_uid(number_of(*uid));
    } else {
      split(UnresolvedReason::Collision);
    }
    // Has to come before check_limits, which reads the ends of the stack unless the phase is Done.
    if (phase_ == Phase::Branch && stack_.empty()) phase_ = Phase::Done;
    check_limits();
  }

  // Chooses between muting the unit that answered and splitting the range because muting is
  // getting nowhere. For a unit that never acknowledges, the first three sightings each lead to a
  // mute attempt and raise its count to 3; the fourth finds 3 > kMuteTries and splits. The count
  // survives the split, so the next sighting splits again at once, until the range is a single UID
  // and is recorded.
  void on_uid(Number u) {
    const Range top = stack_.back();
    if (auto it = unanswered_.find(u); it != unanswered_.end() && it->second > kMuteTries)
      return split(UnresolvedReason::NeverMuted);
    // Catches failures spread over different UIDs, which the per-UID counts would miss, and also
    // covers UIDs that did not fit into unanswered_.
    if (unanswered_in_row_ > kMuteTries) return split(UnresolvedReason::NeverMuted);
    // The first acknowledged mute adds the unit to found_ and three more raise this count to 3, so
    // the fifth sighting splits. The unit stays in found_ even when its UID is also recorded as
    // unresolved.
    if (auto it = repeated_.find(u); it != repeated_.end() && it->second > kMuteTries)
      return split(UnresolvedReason::IgnoresMute);
    // A device part of all ones is a broadcast address, not the UID of one unit, so it must not
    // become the candidate.
    if ((u & 0xFFFFFFFFu) == 0xFFFFFFFFu) return split(UnresolvedReason::Collision);
    // A unit may answer for a range it is not in. The first eight such replies are still followed
    // by a mute, which can silence the unit; later ones split the range so that they cannot hold
    // up the search.
    if (u < top.lower || u > top.upper) {
      if (out_of_range_ >= kOutOfRangeAllowance) return split(UnresolvedReason::Collision);
      ++out_of_range_;
    }
    candidate_ = u;
    phase_ = Phase::Mute;  // the range stays: it is asked again after the mute
  }

  // Replaces the top range by its two halves, or records it with the given reason when it is a
  // single UID. The phase stays Branch, so the next pass asks the new top range or finds the
  // search finished.
  void split(UnresolvedReason reason) {
    const Range top = stack_.back();
    stack_.pop_back();
    // The new top range starts with fresh counts, so silence or failed mutes in the old one do not
    // count against it.
    silent_tries_ = 0;
    unanswered_in_row_ = 0;
    if (top.lower == top.upper) {
      unresolved_.push_back({uid_of(top.lower), std::nullopt, reason});
      return;
    }
    // For 0 to 9 the middle is 4, giving 0 to 4 and 5 to 9. Both halves are non-empty because
    // lower < upper here, so each split makes progress.
    const Number middle = top.lower + (top.upper - top.lower) / 2;
    stack_.push_back({middle + 1, top.upper});
    stack_.push_back({top.lower, middle});  // the lower half is searched first
  }

  // Records the result of muting candidate_ and goes back to the same range, since other units in
  // it may have been hidden behind this one.
  void on_mute(const std::optional<MuteReply>& ack) {
    const Number u = candidate_;
    if (!ack) {
      unanswered_in_row_ = bump(unanswered_in_row_);
      if (auto it = unanswered_.find(u); it != unanswered_.end())
        it->second = bump(it->second);
      else if (unanswered_.size() < limits_.devices)
        unanswered_.emplace(u, 1);
    } else {
      unanswered_in_row_ = 0;
      // An acknowledged unit that was already muted has answered a branch request again. It is
      // counted as a repeat and not added to found_ twice, so the first acknowledgement is the one
      // kept.
      if (muted_.contains(u)) {
        auto& repeats = repeated_[u];
        repeats = bump(repeats);
      } else {
        muted_.insert(u);
        found_.push_back({uid_of(u), *ack});
      }
    }
    // Something answered in this range, so the silence count starts over.
    silent_tries_ = 0;
    phase_ = stack_.empty() ? Phase::Done : Phase::Branch;
    check_limits();
  }

  // Runs after each branch and mute step while ranges remain. The first limit reached decides the
  // reason, and a search that has just finished by itself is left alone even if it sits exactly on
  // a limit.
  void check_limits() {
    if (phase_ == Phase::Done) return;
    if (unresolved_.size() >= limits_.unresolved) {
      // Entries are recorded in ascending order, so the first one starts the replacement span.
      // That span also covers UIDs already searched in between. With a limit of 0 there may be no
      // entry yet, hence the fallback to the lowest range.
      const Uid first = unresolved_.empty() ? uid_of(lowest_left()) : unresolved_.front().uid;
      unresolved_ = {{first, uid_of(highest_left()), UnresolvedReason::UnresolvedLimit}};
      stack_.clear();
      phase_ = Phase::Done;
    } else if (branch_requests_ >= limits_.branches) {
      give_up_rest(UnresolvedReason::BranchLimit);
    } else if (found_.size() >= limits_.devices) {
      give_up_rest(UnresolvedReason::DeviceLimit);
    }
  }

  RdmTransport& transport_;
  const Uid uid_;
  const DiscoveryLimits limits_;
  const DiscoveryObserver& observer_;
  Clock& clock_;
  const Instant deadline_;

  std::vector<Range> stack_;
  std::vector<FoundUnit> found_;
  std::vector<Unresolved> unresolved_;
  std::unordered_set<Number> muted_;
  std::unordered_map<Number, std::uint8_t> unanswered_;  // at most limits.devices UIDs
  std::unordered_map<Number, std::uint8_t> repeated_;
  std::size_t out_of_range_ = 0;
  std::size_t branch_requests_ = 0;
  Phase phase_ = Phase::UnMute;
  Number candidate_ = 0;
  std::uint8_t silent_tries_ = 0;
  std::uint8_t unanswered_in_row_ = 0;
  std::uint8_t tn_ = 0;
};

}  // namespace

Result<DiscoveryOutcome, DiscoveryError> run_discovery_observed(RdmTransport& transport,
                                                                const Uid& controller_uid,
                                                                const DiscoveryLimits& limits,
                                                                const DiscoveryObserver& observer,
                                                                Clock& clock) {
  // The Search keeps references to the transport, observer and clock, which is sound because it
  // lives only for this expression.
  return Search(transport, controller_uid, limits, observer, clock).run();
}

// With a limit of 2, the UIDs 5, 3, 3, 9 give 3 and 5 as the list and one DeviceLimit entry
// running from 9 through 9.
std::pair<std::vector<Uid>, std::vector<Unresolved>> listed(std::vector<Uid> uids,
                                                            const DiscoveryLimits& limits) {
  std::erase_if(uids, [](const Uid& uid) { return uid.is_broadcast(); });
  std::sort(uids.begin(), uids.end());
  // std::unique removes only adjacent duplicates, so the sort has to come first.
  uids.erase(std::unique(uids.begin(), uids.end()), uids.end());
  std::vector<Unresolved> unresolved;
  if (uids.size() > limits.devices) {
    // The first and last dropped UIDs must be read before resize discards them.
    unresolved.push_back({uids[limits.devices], uids.back(), UnresolvedReason::DeviceLimit});
    uids.resize(limits.devices);
  }
  return {std::move(uids), std::move(unresolved)};
}

}  // namespace veltrix::rdm
