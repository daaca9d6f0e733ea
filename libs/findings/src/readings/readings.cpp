/*
 * Turns parameter codes and decoded records into messages: an id plus named arguments. Single-byte
 * codes go through a word table, and records have their fields spread into arguments, with flags
 * beside values that may be absent or special. Two helpers turn 16-bit and 8-bit levels into
 * percentages for the messages that show them.
 */
#include "veltrix/findings/readings/readings.hpp"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace veltrix::findings::readings {
namespace {

using Words = std::initializer_list<std::pair<std::uint8_t, const char*>>;

// The word of `code` in `words`; "unknown" outside it.
const char* word(std::uint8_t code, Words words) {
  // Codes need not be contiguous, so the pairs are searched in turn: for a lamp, 0x7F finds
  // "error" while 5 finds nothing.
  for (const auto& [c, w] : words)
    if (c == code) return w;
  return "unknown";
}

Message coded(const char* id, const char* selector, std::uint8_t code, Words words) {
  // The raw code goes along with the word, so a code outside the table can still be shown beside
  // "unknown".
  return Message(id).arg(selector, word(code, words)).arg("code", code);
}

// A missing text and an empty one come out the same. The result is a view, so the caller's text
// must outlive it.
std::string_view non_empty(std::optional<std::string_view> text) {
  return text.value_or(std::string_view{});
}

}  // namespace

Message lamp_state(std::uint8_t code) {
  return coded(
      "reading-lamp-state", "state", code,
      {{0, "off"}, {1, "on"}, {2, "strike"}, {3, "standby"}, {4, "not-present"}, {0x7F, "error"}});
}

Message power_state(std::uint8_t code) {
  return coded("reading-power-state", "state", code,
               {{0, "full-off"}, {1, "shutdown"}, {2, "standby"}, {0xFF, "normal"}});
}

Message lamp_on_mode(std::uint8_t code) {
  return coded("reading-lamp-on-mode", "mode", code,
               {{0, "off"}, {1, "dmx"}, {2, "on"}, {3, "after-cal"}});
}

Message identify_mode(std::uint8_t code) {
  return coded("reading-identify-mode", "mode", code, {{0, "quiet"}, {0xFF, "loud"}});
}

Message merge_mode(std::uint8_t code) {
  return coded("reading-merge-mode", "mode", code,
               {{0, "default"}, {1, "htp"}, {2, "ltp"}, {3, "dmx-only"}, {0xFF, "other"}});
}

Message self_test_status(std::uint8_t code) {
  return coded("reading-self-test-status", "status", code,
               {{0, "no-support"},
                {1, "not-run"},
                {2, "aborted"},
                {3, "active"},
                {4, "pass"},
                {5, "fail"},
                {6, "no-analysis"},
                {7, "result-code"},
                {0xFF, "other"}});
}

Message shipping_lock(std::uint8_t code) {
  return coded("reading-shipping-lock", "state", code,
               {{0, "unlocked"}, {1, "locked"}, {2, "partial"}});
}

Message preset_programmed(std::uint8_t code) {
  return coded("reading-preset-programmed", "state", code,
               {{0, "empty"}, {1, "programmed"}, {2, "factory"}});
}

Message lock_state(const rdm::pid::e1_37_1::LockState& lock,
                   std::optional<std::string_view> description) {
  const std::string_view said = non_empty(description);
  return Message("reading-lock-state")
      .arg("locked", lock.state != 0)
      .arg("named", !said.empty())
      .arg("description", said)
      .arg("current", lock.state)
      .arg("count", lock.count);
}

Message block_address(const rdm::pid::e1_37_1::BlockAddress& block) {
  return Message("reading-block-address")
      .arg("contiguous", block.base_address.has_value())
      .arg("base", block.base_address.value_or(0))
      .arg("footprint", block.footprint);
}

Message level(std::uint16_t level) {
  return Message("reading-level").arg("percent", percent_of_level(level));
}

Message minimum_level(const rdm::pid::e1_37_1::MinimumLevel& minimum) {
  return Message("reading-minimum-level")
      .arg("split", minimum.increasing != minimum.decreasing)
      .arg("rising", percent_of_level(minimum.increasing))
      .arg("falling", percent_of_level(minimum.decreasing))
      .arg("holds", minimum.on_below_minimum);
}

// Adds "mode" and "scene" to a message the caller has begun, so playback and no-signal readings
// name scenes alike. The number is passed for off and all too.
Message scene_args(Message message, std::uint16_t scene) {
  const rdm::pid::config::PresetPlaybackMode mode{scene};
  const char* word = mode.is_off() ? "off" : mode.is_all() ? "all" : "scene";
  return std::move(message).arg("mode", word).arg("scene", scene);
}

Message preset_playback(const rdm::pid::config::PresetPlayback& playback) {
  return scene_args(Message("reading-preset-playback"), playback.mode.value)
      .arg("level", playback.level);
}

Message numbered(const rdm::pid::e1_37_1::Setting& setting, std::optional<std::string> label,
                 std::optional<std::uint32_t> hz) {
  // An empty label counts as none, so "labelled" is true only when there is text to show.
  if (label && label->empty()) label.reset();
  return Message("reading-numbered")
      .arg("labelled", label.has_value())
      .arg("label", std::move(label).value_or(std::string{}))
      .arg("current", setting.current)
      .arg("count", setting.count)
      .arg("hz_known", hz.has_value())
      .arg("hz", hz.value_or(0));
}

Message no_signal(const rdm::pid::e1_37_1::NoSignalMode& mode) {
  using rdm::pid::e1_37_1::kTimeInfinite;
  return scene_args(Message("reading-no-signal"), mode.scene.value)
      .arg("hold_forever", mode.delay == kTimeInfinite)
      .arg("delay", mode.delay)
      .arg("whole", mode.delay / 10)
      .arg("tenth", mode.delay % 10)
      .arg("dark", mode.scene.is_off() && mode.level == 0)
      .arg("full", mode.level == 0xFF)
      .arg("level", percent_of_byte(mode.level))
      .arg("hold_infinite", mode.hold == kTimeInfinite)
      .arg("hold", mode.hold)
      .arg("hold_whole", mode.hold / 10)
      .arg("hold_tenth", mode.hold % 10);
}

double percent_of_level(std::uint16_t level) {
  const double p = static_cast<double>(level) / 65535.0 * 100.0;
  const double whole = std::round(p);  // halves away from zero
  // A value within 0.05 of a whole percent is given as that whole: 32768 is 50.0008 and gives 50.
  // Others keep one decimal: 8192 is 12.5002 and gives 12.5.
  if (std::fabs(p - whole) < 0.05) return whole;
  return std::round(p * 10.0) / 10.0;
}

std::int64_t percent_of_byte(std::uint8_t level) {
  // Rounded to a whole percent: 128 is 50.2 and gives 50; 0 and 255 give exactly 0 and 100.
  return static_cast<std::int64_t>(std::round(static_cast<double>(level) / 255.0 * 100.0));
}

}  // namespace veltrix::findings::readings
