/*
 * Walks through a list of units, with one identifying at a time, so that each can be found on the
 * rig. Each IdentifyWalk::step turns the lit unit off and lights the next one that answers; after
 * the last, one more step turns it off and finishes the walk. LineWalk holds at most one such
 * walk, begun from UID texts, and drops it once it has finished or been stopped.
 */
#include "veltrix/tasks/identify/identify_walk.hpp"

#include <utility>

#include "veltrix/tasks/identify/set_lit.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::tasks::identify {

IdentifyWalk::IdentifyWalk(std::vector<rdm::Uid> units, knowledge::quirks::ProfileLibrary models)
    : units_(std::move(units)), models_(std::move(models)) {}

std::optional<rdm::Uid> IdentifyWalk::lit() const {
  if (!position_) return std::nullopt;
  return units_[*position_];
}

void IdentifyWalk::douse(rdm::Controller& controller, std::size_t index,
                         const text::Locale& locale,
                         std::vector<scan::FailedFixture>& failures) const {
  const rdm::Uid& uid = units_[index];
  // Uses the value stored when the unit was lit, so its inversion need not be looked up again. A
  // failure is only noted, and the walk goes on.
  if (auto done = controller.set_identify(uid, douse_value_); !done) {
    failures.push_back(
        failed("identify-still-on", uid, controller.transport().universe(), done.error(), locale));
  }
}

WalkStep IdentifyWalk::step(rdm::Controller& controller, const text::Locale& locale) {
  WalkStep out;
  out.count = units_.size();
  if (finished_) return out;
  std::size_t next = 0;
  if (position_) {
    douse(controller, *position_, locale, out.failed);
    next = *position_ + 1;
    // Cleared before the search, so if no further unit can be lit, lit() does not go on naming the
    // old one.
    position_.reset();
  }
  const auto universe = controller.transport().universe();
  for (std::size_t i = next; i < units_.size(); ++i) {
    const rdm::Uid& uid = units_[i];
    auto inverted = inverts(controller, models_, uid);
    if (!inverted) {
      out.failed.push_back(failed("identify-refused", uid, universe, inverted.error(), locale));
      // A unit that fails is passed over within the same step, so one step can report several
      // failures and still light a unit.
      continue;
    }
    // For a normal unit inverted is false: true lights it and false turns it off. An inverted unit
    // gets the opposite values.
    if (auto done = controller.set_identify(uid, !*inverted); !done) {
      out.failed.push_back(failed("identify-refused", uid, universe, done.error(), locale));
      continue;
    }
    position_ = i;
    douse_value_ = *inverted;
    out.lit = uid;
    // Counted from 1, while position_ counts from 0; the third unit has position 3 and index 2.
    out.position = i + 1;
    return out;
  }
  // Reached when the list is empty or used up; later steps return only the count.
  finished_ = true;
  return out;
}

std::vector<scan::FailedFixture> IdentifyWalk::stop(rdm::Controller& controller,
                                                    const text::Locale& locale) {
  std::vector<scan::FailedFixture> failures;
  if (position_) douse(controller, *position_, locale, failures);
  position_.reset();
  finished_ = true;
  return failures;
}

Status<std::string> LineWalk::start(rdm::Controller& controller,
                                    std::span<const std::string> uids,
                                    knowledge::quirks::ProfileLibrary models, const text::Locale& locale) {
  std::vector<rdm::Uid> units;
  units.reserve(uids.size());
  for (const std::string& text : uids) {
    // All the texts are parsed before the old walk is touched, so one bad UID leaves a running
    // walk as it was.
    auto uid = rdm::Uid::parse(text);
    if (!uid) return uid.error().message();
    units.push_back(*uid);
  }
  // Turns off the unit the old walk had lit before that walk is replaced; failures here are not
  // reported.
  if (walk_) (void)walk_->stop(controller, locale);
  walk_.emplace(std::move(units), std::move(models));
  return Unit{};
}

Result<WalkStep, std::string> LineWalk::step(rdm::Controller& controller,
                                             const text::Locale& locale) {
  if (!walk_) return std::string("no identify walk in progress");
  WalkStep out = walk_->step(controller, locale);
  // The finishing step still returns its result, with any failure to turn off the last unit. A
  // step after that gets the error above.
  if (walk_->finished()) walk_.reset();
  return out;
}

std::vector<scan::FailedFixture> LineWalk::stop(rdm::Controller& controller,
                                                const text::Locale& locale) {
  // Stopping without a walk is allowed and gives no failures.
  if (!walk_) return {};
  auto failures = walk_->stop(controller, locale);
  walk_.reset();
  return failures;
}

std::optional<rdm::Uid> LineWalk::current() const {
  return walk_ ? walk_->lit() : std::nullopt;
}

const json::Codec& json_codec(const WalkStep*) {
  static const auto record =
      json::Record<WalkStep>("WalkStep", "What one step of an identify walk did.")
          .field("lit", &WalkStep::lit, "The unit identifying now; null when none is lit.")
          .field("position", &WalkStep::position, json::usize_codec(),
                 "The lit unit's place in the walk counted from 1; 0 when none is lit.")
          .field("count", &WalkStep::count, json::usize_codec(), "The number of units in the walk.")
          .field("failed", &WalkStep::failed, "Units this step could not serve.");
  return record;
}

}  // namespace veltrix::tasks::identify
