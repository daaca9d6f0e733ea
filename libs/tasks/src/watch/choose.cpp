/*
 * Decides which units a watch runs on, from the uids asked for or, failing that, from discovery.
 * Both ways pass through the chosen filter: named units are refused if any is left alone, while
 * discovered ones are quietly reduced to those kept. choose_fixture must settle on one unit,
 * whereas choose_line accepts several. Failures are returned as a WatchError, either an RDM error
 * or a refusal with a sentence for the user.
 */
#include "veltrix/tasks/watch/choose.hpp"

namespace veltrix::tasks::watch {

std::string joined(std::span<const rdm::Uid> uids) {
  std::string out;
  for (const auto& uid : uids) {
    if (!out.empty()) out += ", ";
    out += uid.to_string();
  }
  return out;
}

namespace {

text::Sentence no_fixtures(const text::Locale& locale) {
  return text::Sentence(text::Message("watch-no-fixtures"), locale);
}

// The chosen units discovery finds, or why there are none.
Result<std::vector<rdm::Uid>, WatchError> discover_chosen(rdm::Controller& controller,
                                                         const chosen::Chosen& chosen,
                                                         const text::Locale& locale) {
  auto found = controller.discover();
  if (!found) return WatchError::rdm(std::move(found).error());
  // An empty discovery is told apart from one whose units were all filtered out below, so the user
  // learns which of the two happened.
  if (found->empty()) return WatchError::refused(no_fixtures(locale));
  auto kept = chosen.filter(*found);
  if (kept.empty()) return WatchError::refused(all_left_alone(locale));
  return kept;
}

}  // namespace

std::string WatchError::message() const {
  if (const auto* e = rdm_error()) return e->message();
  // Reads the refusal unchecked, relying on a WatchError without an RDM error holding one.
  return refusal()->text();
}

std::optional<text::Sentence> refuse_left_alone(std::span<const rdm::Uid> uids,
                                                const chosen::Chosen& chosen,
                                                const text::Locale& locale) {
  const auto alone = chosen.left_alone(uids);
  if (alone.empty()) return std::nullopt;
  return text::Sentence(text::Message("watch-left-alone")
                            .arg("count", static_cast<std::uint64_t>(alone.size()))
                            .arg("uids", joined(alone)),
                        locale);
}

text::Sentence all_left_alone(const text::Locale& locale) {
  return text::Sentence(text::Message("watch-all-left-alone"), locale);
}

// Gives the unit and whether it is new to the bench. Without a store every unit counts as new.
Result<std::pair<rdm::Uid, bool>, WatchError> choose_fixture(
    rdm::Controller& controller, const std::optional<stores::captures::Captures>& store,
    const std::optional<rdm::Uid>& uid, const chosen::Chosen& chosen, const text::Locale& locale) {
  // A named unit skips discovery, so it is not checked here for being on the line.
  if (uid) {
    if (auto refusal = refuse_left_alone(std::span(&*uid, 1), chosen, locale)) {
      return WatchError::refused(std::move(*refusal));
    }
    return std::pair(*uid, !store || !store->seen(*uid));
  }
  auto kept = discover_chosen(controller, chosen, locale);
  if (!kept) return std::move(kept).error();
  std::vector<rdm::Uid> unseen;
  for (const auto& u : *kept) {
    if (!store || !store->seen(u)) unseen.push_back(u);
  }
  // A single new unit wins even among several known ones: with three units found and two already
  // in the store, the third is taken. With two new units, or several and none new, the choice is
  // refused.
  if (unseen.size() == 1) return std::pair(unseen.front(), true);
  // One unit that is not new is still an unambiguous choice.
  if (kept->size() == 1) return std::pair(kept->front(), !store);
  return WatchError::refused(text::Sentence(text::Message("watch-several-fixtures")
                                                .arg("count", static_cast<std::uint64_t>(kept->size()))
                                                .arg("uids", joined(*kept)),
                                            locale));
}

Result<std::vector<rdm::Uid>, WatchError> choose_line(rdm::Controller& controller,
                                                     const std::vector<rdm::Uid>& uids,
                                                     const chosen::Chosen& chosen,
                                                     const text::Locale& locale) {
  // One left-alone uid refuses the whole list rather than being dropped from it. Otherwise the
  // list is returned in the order asked, without discovery.
  if (!uids.empty()) {
    if (auto refusal = refuse_left_alone(uids, chosen, locale)) {
      return WatchError::refused(std::move(*refusal));
    }
    return uids;
  }
  return discover_chosen(controller, chosen, locale);
}

}  // namespace veltrix::tasks::watch
