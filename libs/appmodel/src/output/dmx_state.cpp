/*
 * Turns the sheet into the levels to send and answers questions about them. The plan takes the
 * first case that fits: one level for everything, the rows' own levels, or a single channel.
 */
#include "veltrix/appmodel/states/dmx_state.hpp"

#include <algorithm>
#include <cmath>

#include "veltrix/client/knowledge/slot_meaning.hpp"

namespace veltrix::appmodel {

std::optional<std::string> DmxRow::meaning() const {
  if (!level) return std::nullopt;
  knowledge::profile::ProfileSlot slot;
  slot.ranges = ranges;
  return client::meaning_of(slot, *level);
}

namespace {

// A level as the engine takes it, a byte: 300 is full, never 44.
std::int64_t byte_level(std::int64_t level) {
  return std::clamp<std::int64_t>(level, 0, 255);
}

}  // namespace

client::LevelPairs DmxState::row_levels() const {
  client::LevelPairs out;
  for (const DmxRow& row : rows)
    if (row.level) out.emplace_back(row.channel, byte_level(*row.level));
  return out;
}

// The clamp comes before the rounding so that a huge value stays within llround's range: 1e30
// becomes 256, then 255. NaN and infinities give 0.
DmxPlan DmxState::plan() const {
  // std::llround rounds halves away from zero: 127.5 gives 128.
  const std::int64_t level = byte_level(std::isfinite(value) ? std::llround(std::clamp(value, -1.0, 256.0)) : 0);
  if (everything) return {level, {}};
  if (!rows.empty()) return {std::nullopt, row_levels()};
  return {std::nullopt, {{channel, level}}};
}

std::vector<std::int64_t> DmxState::plan_signature() const {
  const DmxPlan sent = plan();
  // No real level is -1, so it marks a plan without a common level: channel 5 at 200 without a
  // full frame gives -1, 0, 5, 200.
  std::vector<std::int64_t> out{sent.all.value_or(-1), full_frame ? 1 : 0};
  for (const auto& [at, level] : sent.levels) {
    out.push_back(at);
    out.push_back(level);
  }
  return out;
}

std::set<std::uint16_t> DmxState::resting() const {
  std::set<std::uint16_t> out;
  if (everything) return out;
  // Two empty optionals compare equal, so a row with neither level nor default counts too.
  for (const DmxRow& row : rows)
    if (row.level == row.default_value) out.insert(static_cast<std::uint16_t>(row.channel));
  return out;
}

}  // namespace veltrix::appmodel
