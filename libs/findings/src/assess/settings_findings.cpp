/*
 * Judges settings read from a unit, such as locks, reduced power, preset playback, dimmer levels,
 * no-signal behaviour, pan and tilt, and identify, and returns findings for those worth telling a
 * reader. The functions take values already read and do no I/O; an absent reading gives no finding
 * of its own rather than an error. Findings come out in the order the conditions are tested, and
 * an empty result means nothing was worth reporting.
 */
#include "veltrix/findings/assess/settings_findings.hpp"

namespace veltrix::findings::assess {
namespace {

using text::Message;

constexpr std::uint32_t kFull16 = 65535;
constexpr std::uint32_t kFull8 = 255;
constexpr std::uint16_t kInfiniteDelay = 0xFFFF;
// MAXIMUM_LEVEL below this counts as capped when DIMMER_INFO gives no limit.
constexpr std::uint16_t kDefaultMaximumLimit = 0xFF00;

void no_signal(const char* when, const rdm::pid::e1_37_1::NoSignalMode& m,
               const text::Locale& locale, std::vector<Finding>& out) {
  if (m.delay == kInfiniteDelay) return;
  // Off at level 0 is not reported, but off with a level is: level 128 gives mode off and 50
  // percent.
  if (m.scene.is_off() && m.level == 0) return;
  const char* mode = m.scene.is_off() ? "off" : m.scene.is_all() ? "all" : "scene";
  out.emplace_back(Severity::Ok,
                   Message("no-signal-output")
                       .arg("when", when)
                       .arg("mode", mode)
                       .arg("scene", m.scene.scene().value_or(0))
                       .arg("level", percent_of(m.level, kFull8)),
                   locale);
}

}  // namespace

std::int64_t percent_of(std::uint32_t level, std::uint32_t full) {
  // A zero full scale has no percentage; returning here also keeps the division below from
  // dividing by zero.
  if (full == 0) return 0;
  // round(level * 100 / full), halves up: levels are never negative.
  const std::uint64_t scaled = std::uint64_t{level} * 200 + full;
  // Adding full before dividing by twice full is what rounds: 1 of 200 gives (200 + 200) / 400 =
  // 1, and 128 of 255 gives 25855 / 510 = 50. The 64-bit arithmetic keeps level * 200 from
  // wrapping for large 32-bit levels.
  return static_cast<std::int64_t>(scaled / (std::uint64_t{full} * 2));
}

std::vector<Finding> state_findings(const UnitState& state, const text::Locale& locale) {
  std::vector<Finding> out;
  // Only 1 and 2 are reported; an absent value, 0 and any other code stay silent.
  if (state.shipping_lock && (*state.shipping_lock == 1 || *state.shipping_lock == 2))
    out.emplace_back(Severity::Warning,
                     Message("state-shipping-lock")
                         .arg("state", *state.shipping_lock == 1 ? "locked" : "partial"),
                     locale);
  if (state.lock && state.lock->state != 0) {
    // An empty description counts as none, and the dereference below happens only when named is
    // true, which requires the optional to hold a value.
    const bool named = state.lock_description && !state.lock_description->empty();
    out.emplace_back(Severity::Warning,
                     Message("state-locked")
                         .arg("named", named)
                         .arg("description", named ? *state.lock_description : std::string())
                         .arg("current", state.lock->state)
                         .arg("count", state.lock->count),
                     locale);
  }
  if (state.power_state && (*state.power_state == 1 || *state.power_state == 2))
    out.emplace_back(Severity::Warning,
                     Message("state-power-reduced")
                         .arg("state", *state.power_state == 1 ? "shutdown" : "standby"),
                     locale);
  if (state.preset_playback && !state.preset_playback->mode.is_off()) {
    const auto& p = *state.preset_playback;
    out.emplace_back(Severity::Warning,
                     Message("state-preset-playback")
                         .arg("mode", p.mode.is_all() ? "all" : "scene")
                         .arg("scene", p.mode.value)
                         .arg("level", p.level),
                     locale);
  }
  return out;
}

std::vector<Finding> no_signal_findings(
    const std::optional<rdm::pid::e1_37_1::NoSignalMode>& startup,
    const std::optional<rdm::pid::e1_37_1::NoSignalMode>& fail, const text::Locale& locale) {
  std::vector<Finding> out;
  if (startup) no_signal("startup", *startup, locale, out);
  if (fail) no_signal("fail", *fail, locale, out);
  return out;
}

std::vector<Finding> preset_findings(std::span<const SceneReference> references,
                                     const text::Locale& locale) {
  std::vector<Finding> out;
  // One finding per reference, not per scene: two uses of the same unprogrammed scene give two
  // findings.
  for (const SceneReference& r : references)
    if (!r.programmed)
      out.emplace_back(Severity::Warning,
                       Message("preset-empty").arg("use", r.use).arg("scene", r.scene), locale);
  return out;
}

std::vector<Finding> dimmer_findings(const DimmerState& d, const text::Locale& locale) {
  std::vector<Finding> out;
  if (d.burn_in_hours && *d.burn_in_hours != 0)
    out.emplace_back(Severity::Warning, Message("dimmer-burn-in").arg("hours", *d.burn_in_hours),
                     locale);
  // The unit's own limit, when known, decides what counts as capped. With max_upper 0x8000 a
  // maximum level of 0x8000 gives no finding; without info it is below 0xFF00 and is reported as
  // 50 percent.
  const std::uint16_t max_limit = d.info ? d.info->max_upper : kDefaultMaximumLimit;
  if (d.maximum_level && *d.maximum_level < max_limit)
    out.emplace_back(Severity::Warning,
                     Message("dimmer-topset").arg("percent", percent_of(*d.maximum_level, kFull16)),
                     locale);
  const std::uint16_t min_floor = d.info ? d.info->min_lower : 0;
  // The floor itself is not reported, only a level strictly above it: with no info, 0 gives
  // nothing and 6553 gives 10 percent.
  if (d.minimum_level && d.minimum_level->on_below_minimum &&
      d.minimum_level->increasing > min_floor)
    out.emplace_back(
        Severity::Warning,
        Message("dimmer-preheat").arg("percent", percent_of(d.minimum_level->increasing, kFull16)),
        locale);
  return out;
}

std::vector<Finding> orientation_findings(std::optional<bool> pan_invert,
                                          std::optional<bool> tilt_invert,
                                          std::optional<bool> pan_tilt_swap,
                                          const text::Locale& locale) {
  std::vector<Finding> out;
  // An axis with no reading counts as not inverted, so pan true with tilt absent names pan alone.
  const bool pan = pan_invert.value_or(false);
  const bool tilt = tilt_invert.value_or(false);
  if (pan || tilt)
    out.emplace_back(Severity::Ok,
                     Message("orientation-inverted")
                         .arg("axes", pan && tilt ? "both"
                                      : pan       ? "pan"
                                                  : "tilt"),
                     locale);
  if (pan_tilt_swap.value_or(false))
    out.emplace_back(Severity::Ok, Message("orientation-swapped"), locale);
  return out;
}

std::optional<Finding> identifying_finding(bool identifying, const text::Locale& locale) {
  if (!identifying) return std::nullopt;
  return Finding(Severity::Ok, Message("identifying-now"), locale);
}

std::optional<Finding> identify_timeout_finding(std::uint16_t seconds, const text::Locale& locale) {
  if (seconds == 0) return std::nullopt;
  return Finding(Severity::Ok, Message("identify-timeout").arg("seconds", seconds), locale);
}

}  // namespace veltrix::findings::assess
