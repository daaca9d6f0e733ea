// Session: discovery, presence, identity and the chosen units.
#include <cstdio>

#include "veltrix/stores/captures/line_record.hpp"
#include "veltrix/core/log.hpp"
#include "veltrix/core/utf8.hpp"
#include "veltrix/tasks/monitor/probe.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/rdm/sub_device.hpp"
#include "veltrix/session/error.hpp"
#include "veltrix/session/session.hpp"

namespace veltrix::session {

namespace captures = stores::captures;

// The pointer only picks the overload by its type and is not read. The record is built on the
// first call and shared by later ones.
const ::veltrix::json::Codec& json_codec(const Presence*) {
  static const auto record = ::veltrix::json::Record<Presence>("Presence", "Whether a unit answers on the line.")
                                 .field("uid", &Presence::uid, "The unit.")
                                 .field("answering", &Presence::answering, "It answered, or was heard at all.");
  return record;
}

// A folder chosen in the settings wins over the library's default user folder.
std::optional<std::filesystem::path> SessionCore::profiles_folder() const {
  if (auto chosen = *settings->profiles_dir.get()) return chosen;
  return knowledge::quirks::default_user_dir();
}

// Loads at each call instead of holding a library, so a new folder setting takes effect the next
// time one is asked for.
knowledge::quirks::ProfileLibrary SessionCore::models() const {
  return knowledge::quirks::ProfileLibrary::load(profiles_folder(), simulated);
}

std::optional<std::filesystem::path> Session::profiles_folder() const { return core_->profiles_folder(); }

std::optional<std::string> Session::profiles_dir() const {
  auto folder = profiles_folder();
  if (!folder) return std::nullopt;
  // A path on Linux is plain bytes and need not be UTF-8, so it is made valid text before it
  // leaves.
  return core::utf8::to_valid(folder->native());
}

void Session::set_profiles_dir(const std::optional<std::string>& dir) {
  if (dir) core_->settings->profiles_dir.set(std::filesystem::path(*dir));
  else core_->settings->profiles_dir.set(std::nullopt);
}

knowledge::quirks::ProfileLibrary Session::profile_library() const { return core_->models(); }

// Holds the controller from start to finish, so other methods that need it wait. Progress and the
// stop flag lie outside that hold, so discovery_progress and stop_discovery work from another
// thread meanwhile.
std::vector<rdm::Uid> Session::discover_with(bool fresh) {
  auto held = core_->hold_controller();
  // Refused before the stop flag and the progress are touched, so a refusal leaves both as they
  // were.
  if (held->hold_until()) throw Error::failed(std::string(kUnderLoad));
  discovery_stop_.exchange(false);  // a stop asked before now is forgotten
  {
    const auto started = held->clock().now();
    std::lock_guard progress(discover_progress_lock_);
    discover_progress_ = Progress{{}, started, 0};
  }

  const auto observer = [this](std::span<const rdm::FoundUnit> found, std::size_t branches) {
    {
      std::lock_guard progress(discover_progress_lock_);
      if (discover_progress_) {
        // The span holds what was found so far, so only the part past the copied entries is added:
        // with 3 kept and 5 passed, indexes 3 and 4 go in. This relies on the list growing at its
        // end.
        for (std::size_t i = discover_progress_->found.size(); i < found.size(); ++i)
          discover_progress_->found.push_back(found[i].uid.to_string());
        discover_progress_->branches = branches;
      }
    }
    return !discovery_stop_.load();
  };
  // The cancel scope ends with this lambda, so it covers the discovery and nothing after it.
  auto found = [&] {
    CancelScope carrying(*held, {core_->released});
    return held->discover_with(fresh, observer);
  }();
  {
    std::lock_guard progress(discover_progress_lock_);
    // Cleared before the error is looked at, so a failed discovery leaves no progress behind.
    discover_progress_.reset();
  }
  if (!found) throw to_error(found.error());

  // The roster and the line record, only for a discovery that finished.
  const auto store = core_->settings->captures.get();
  const auto& unresolved = held->unresolved();
  // An unresolved entry with a `through` marks the discovery as unfinished. One without it does
  // not, and its uid goes on as unsettled.
  const bool finished = std::none_of(unresolved.begin(), unresolved.end(),
                                     [](const rdm::Unresolved& u) { return u.through.has_value(); });
  if (!*store || !finished) {
    std::lock_guard roster(roster_lock_);
    // The earlier roster is dropped, since it would not belong to the units returned now.
    roster_.reset();
    unrecorded_.reset();
    return *found;
  }
  std::vector<rdm::Uid> unsettled;
  for (const auto& u : unresolved) unsettled.push_back(u.uid);
  const auto locale = core_->settings->locale.get();
  const auto universe = held->transport().universe();
  // Compared before record_line writes this discovery into the same store; the other way round,
  // the line could be set against itself.
  auto compared = tasks::roster::roster(**store, universe, *found, unsettled, *locale);
  {
    std::lock_guard roster(roster_lock_);
    roster_ = std::move(compared);
  }
  std::optional<std::string> unrecorded;
  // A failed record is not thrown: it is logged, printed and kept in unrecorded_, and the caller
  // still gets the units found.
  if (auto recorded = (*store)->record_line(captures::LineRecord::now(universe, *found, unsettled)); !recorded) {
    unrecorded = recorded.error().message();
    const std::string said = "could not record who answered discovery: " + *unrecorded;
    core::log::warn("app", said);
    std::fprintf(stderr, "veltrix: %s\n", said.c_str());
  }
  {
    std::lock_guard roster(roster_lock_);
    unrecorded_ = std::move(unrecorded);
  }
  return *found;
}

// Takes no controller hold, as the running discovery has it. The flag is noticed when the observer
// is next called.
void Session::stop_discovery() { discovery_stop_.exchange(true); }

std::optional<DiscoverProgress> Session::discovery_progress() const {
  std::lock_guard progress(discover_progress_lock_);
  if (!discover_progress_) return std::nullopt;
  const auto elapsed = core_->clock->now() - discover_progress_->started;
  return DiscoverProgress{discover_progress_->found, std::chrono::duration<double>(elapsed).count(),
                          discover_progress_->branches};
}

std::optional<tasks::roster::Roster> Session::discovery_roster() const {
  std::lock_guard roster(roster_lock_);
  return roster_;
}

std::vector<findings::assess::UnresolvedUid> Session::discovery_unresolved() {
  const auto locale = core_->settings->locale.get();
  auto held = core_->hold_controller();
  return findings::assess::unresolved_findings(held->unresolved(), *locale);
}

std::vector<Presence> Session::presence(const std::vector<rdm::Uid>& uids, const std::vector<rdm::Uid>& silent) {
  // The chosen lock is let go before the controller is asked for, so waiting for the line does not
  // block set_chosen. Units that are not chosen get no entry in the answer.
  const auto kept = [&] {
    std::lock_guard chosen(core_->chosen_lock);
    return core_->chosen.filter(uids);
  }();
  std::vector<Presence> out;
  auto held = core_->hold_controller();
  for (const rdm::Uid& uid : kept) {
    const bool was_silent = std::find(silent.begin(), silent.end(), uid) != silent.end();
    const auto probed = tasks::monitor::probe(*held, uid, was_silent);
    if (probed.outcome) {
      out.push_back({uid, true});
      continue;
    }
    using Kind = rdm::RdmError::Kind;
    // NoResponse alone counts as absent. The kinds grouped below it count as answering, and any
    // other kind ends the whole call, with the entries gathered so far given up.
    switch (probed.outcome.error().kind()) {
      case Kind::NoResponse:
        out.push_back({uid, false});
        break;
      case Kind::Malformed:
      case Kind::Nack:
      case Kind::KeptDeferring:
      case Kind::TooManyOverflowParts:
      case Kind::Mismatch:
      case Kind::BadData:
        out.push_back({uid, true});  // heard, if not understood
        break;
      default:
        throw to_error(probed.outcome.error());
    }
  }
  return out;
}

rdm::DeviceIdentity Session::identity(const rdm::Uid& uid) {
  auto held = core_->hold_controller();
  // Read first because identity_with needs it, and under the same hold of the controller.
  const auto info = value_or_throw(rdm::SubDevice(*held, uid).device_info());
  return value_or_throw(held->identity_with(uid, info));
}

bool Session::identify_lit(const rdm::Uid& uid) {
  const auto models = profile_library();
  auto held = core_->hold_controller();
  const rdm::SubDevice root(*held, uid);
  bool inverted = false;
  // With no profiles nothing can be marked as inverted, so the request for device info is spared.
  if (!models.profiles().empty()) {
    const auto info = value_or_throw(root.device_info());
    inverted = models.identify_inverted(uid.manufacturer_id, info.model_id);
  }
  // Unequal flips the answer for an inverted model: a reported true gives false, and a reported
  // false gives true.
  return value_or_throw(root.identify_device()) != inverted;
}

void Session::set_chosen(const std::vector<rdm::Uid>& uids, bool chosen) {
  std::lock_guard held(core_->chosen_lock);
  for (const auto& uid : uids) core_->chosen.set(uid, chosen);
}

bool Session::is_chosen(const rdm::Uid& uid) {
  std::lock_guard held(core_->chosen_lock);
  return core_->chosen.is_chosen(uid);
}

std::vector<rdm::Uid> Session::chosen_of(const std::vector<rdm::Uid>& uids) {
  std::lock_guard held(core_->chosen_lock);
  return core_->chosen.filter(uids);
}

bool Session::starts_chosen() {
  std::lock_guard held(core_->chosen_lock);
  return !core_->chosen.only;
}

std::vector<rdm::Uid> Session::chosen_uids(const std::vector<std::string>& uids) {
  std::lock_guard held(core_->chosen_lock);
  std::vector<rdm::Uid> out;
  for (const auto& text : uids) {
    const rdm::Uid uid = parse_uid(text);
    // One unit left alone fails the whole list, so a plan is not made for part of the units asked
    // for.
    if (!core_->chosen.is_chosen(uid)) throw Error::failed(uid.to_string() + " is left alone, so a plan does not change it");
    out.push_back(uid);
  }
  return out;
}

}  // namespace veltrix::session
