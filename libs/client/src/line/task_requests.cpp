/*
 * Turns loosely typed caller input, such as 64-bit integers and UID text, into the typed requests
 * the load, output and sweep tasks take. Each builder fills a local request field by field,
 * sending numbers through narrowed with a label naming the value and UID text through uid_of. An
 * exception on the way therefore leaves the caller with no half-built request.
 */
#include "veltrix/client/line/task_requests.hpp"

#include "veltrix/client/line/narrowed.hpp"

namespace veltrix::client {

namespace {

// Keeps the pairs in the order given and does not merge repeated channels. The two halves have
// different widths: 300 fits a 16-bit channel but not an 8-bit level.
std::vector<std::pair<std::uint16_t, std::uint8_t>> levels_of(const LevelPairs& pairs) {
  std::vector<std::pair<std::uint16_t, std::uint8_t>> levels;
  levels.reserve(pairs.size());
  for (const auto& [channel, level] : pairs) {
    levels.emplace_back(narrowed<std::uint16_t>(channel, "channel"),
                        narrowed<std::uint8_t>(level, "level"));
  }
  return levels;
}

// Rethrows a parse failure as ClientError with the parser's own message, so callers handle bad
// UIDs like other client errors.
rdm::Uid uid_of(std::string_view text) {
  auto uid = rdm::Uid::parse(text);
  if (!uid) throw ClientError(uid.error().message());
  return *uid;
}

}  // namespace

tasks::load::LoadRequest load_request(std::int64_t level, std::int64_t seconds,
                                            const LevelPairs& slots) {
  tasks::load::LoadRequest request;
  request.level = narrowed<std::uint8_t>(level, "level");
  request.seconds = narrowed<std::uint32_t>(seconds, "seconds");
  request.slots = levels_of(slots);
  return request;
}

// Optional arguments that are absent leave their plan fields at the defaults, so a plan can tell
// "not given" from zero. Here slots is a single count, whereas in load_request it is a list of
// channel and level pairs.
tasks::output::HoldPlan hold_plan(const std::optional<std::string>& fixture,
                                        std::optional<std::int64_t> all, const LevelPairs& levels,
                                        std::optional<std::pair<std::int64_t, std::int64_t>> placed,
                                        std::optional<std::int64_t> slots) {
  tasks::output::HoldPlan plan;
  if (fixture) plan.fixture = uid_of(*fixture);
  if (all) plan.all = narrowed<std::uint8_t>(*all, "level");
  plan.levels = levels_of(levels);
  if (placed) {
    // The pair is positional: start address first, footprint second.
    plan.placed =
        tasks::output::Placement{narrowed<std::uint16_t>(placed->first, "start address"),
                                       narrowed<std::uint16_t>(placed->second, "footprint")};
  }
  if (slots) plan.slots = narrowed<std::uint16_t>(*slots, "slot count");
  return plan;
}

tasks::sweep::SweepRequest sweep_request(std::string_view uid,
                                               const std::vector<std::int64_t>& personalities,
                                               tasks::sweep::SweepCheck check,
                                               std::int64_t seconds) {
  tasks::sweep::SweepRequest request;
  request.uid = uid_of(uid);
  for (std::int64_t number : personalities) {
    request.personalities.push_back(narrowed<std::uint8_t>(number, "personality"));
  }
  request.check = check;
  request.seconds = narrowed<std::uint32_t>(seconds, "seconds");
  return request;
}

}  // namespace veltrix::client
