/*
 * Judges what a unit reports about itself: start address and footprint, personality, communication
 * errors, self-tests, sub-device thresholds, unlisted counters and sensor readings. The address
 * check first settles which of two footprints to place, and a sensor value is judged only after
 * its definition proves consistent. Inputs are values already read, so nothing here talks to the
 * unit or keeps state between calls.
 */
#include "veltrix/findings/assess/unit_findings.hpp"

#include <algorithm>
#include <cstdio>

#include "veltrix/rdm/pid/catalogue.hpp"

namespace veltrix::findings::assess {
namespace {

using text::Message;

constexpr std::uint16_t kNoAddress = 0xFFFF;
constexpr std::uint32_t kUniverseEnd = 512;

// SELFTEST_ENHANCED state codes judged here.
constexpr std::uint8_t kTestActive = 3;
constexpr std::uint8_t kTestFail = 5;
constexpr std::uint8_t kTestResultCode = 7;

// SUB_DEVICE_STATUS_REPORT_THRESHOLD values judged here.
constexpr std::uint8_t kThresholdNone = 0;
constexpr std::uint8_t kThresholdError = 4;
constexpr std::uint8_t kThresholdErrorCleared = 0x14;

// Falls back to four hex digits for a PID without a catalogue name, so 1 would print as 0x0001.
// That is six characters plus the terminator, which fits the buffer.
std::string pid_label(std::uint16_t pid) {
  if (const auto name = rdm::pid::name(pid)) return std::string(*name);
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%04X", pid);
  return buf;
}

}  // namespace

bool unit_fits(std::uint8_t type, std::uint8_t unit) {
  switch (type) {
    case 0x00:  // TEMPERATURE
      return unit == 0x01;
    case 0x01:  // VOLTAGE
      return unit >= 0x02 && unit <= 0x04;
    case 0x02:  // CURRENT
      return unit >= 0x05 && unit <= 0x07;
    case 0x03:  // FREQUENCY: hertz or revolutions per minute
      return unit == 0x08 || unit == 0x23;
    case 0x04:  // RESISTANCE
      return unit == 0x09;
    case 0x05:  // POWER
      return unit == 0x0A;
    // A type without a rule here accepts every unit, so its unit can never make a definition
    // contradictory.
    default:
      return true;
  }
}

// Equal bounds do not contradict; only a minimum above its maximum does. Unit 0 skips the check
// against the type.
bool definition_contradicts(const rdm::pid::sensor::SensorDefinition& d) {
  return d.range_min > d.range_max || d.normal_min > d.normal_max ||
         (d.unit != 0 && !unit_fits(d.type.value, d.unit));
}

std::uint16_t placing_footprint(std::uint16_t device_info_footprint,
                                std::optional<std::uint16_t> personality_footprint,
                                bool footprint_stuck) {
  // With both known and footprint_stuck false the smaller wins: 20 from device info and 12 from
  // the personality give 12. With footprint_stuck set the personality's figure wins even if
  // larger, so 20 and 30 give 30.
  if (!personality_footprint) return device_info_footprint;
  if (footprint_stuck) return *personality_footprint;
  return std::min(device_info_footprint, *personality_footprint);
}

std::vector<Finding> config_findings(const rdm::pid::DeviceInfo& info, std::uint16_t start_address,
                                     std::optional<std::uint16_t> personality_footprint,
                                     bool footprint_stuck, const text::Locale& locale) {
  std::vector<Finding> out;
  const std::uint16_t placed =
      placing_footprint(info.dmx_footprint, personality_footprint, footprint_stuck);
  const std::uint16_t reported = info.dmx_footprint;
  // A zero footprint ends the checks here, so none of the address, footprint or personality
  // findings below are made. It also keeps last from falling below the start address.
  if (placed == 0) {
    out.emplace_back(Severity::Ok, Message("config-no-footprint"), locale);
    return out;
  }

  if (start_address == kNoAddress) {
    out.emplace_back(Severity::Warning, Message("config-no-address").arg("footprint", placed),
                     locale);
  } else if (start_address >= 1 && start_address <= kUniverseEnd) {
    // Both operands are 16-bit; the sum cannot overflow 32 bits.
    const std::uint32_t last = std::uint32_t{start_address} + placed - 1;
    // Address 505 with 8 slots ends at 512 and fits; 506 ends at 513 and overflows.
    const bool fits = last <= kUniverseEnd;
    auto m = Message(placed == reported ? (fits ? "config-address-fits" : "config-address-overflow")
                                        : (fits ? "config-address-fits-personality"
                                                : "config-address-overflow-personality"))
                 .arg("address", start_address)
                 .arg("footprint", placed)
                 .arg("last", last);
    if (placed != reported)
      m = std::move(m)
              .arg("device_info_footprint", reported)
              .arg("personality", info.personality_current);
    out.emplace_back(fits ? Severity::Ok : Severity::Error, std::move(m), locale);
  } else {
    // Here the address is 0 or from 513 to 65534, since 65535 was handled first.
    out.emplace_back(Severity::Error,
                     Message("config-address-out-of-range").arg("address", start_address), locale);
  }

  // Compares with the reported footprint, not the placed one: for 20 reported and 30 from the
  // personality, without footprint_stuck, 20 is placed and the address message is the plain one,
  // yet the disagreement is still reported here.
  if (personality_footprint && *personality_footprint != reported) {
    out.emplace_back(
        Severity::Warning,
        Message(footprint_stuck ? "config-footprint-stuck" : "config-footprint-disagrees")
            .arg("footprint", reported)
            .arg("personality", info.personality_current)
            .arg("personality_footprint", *personality_footprint),
        locale);
  }

  // A count of 0 gives no range to test against, so it is skipped. Otherwise personalities run
  // from 1 to the count: with a count of 4, both 0 and 5 are reported.
  if (info.personality_count != 0 &&
      (info.personality_current == 0 || info.personality_current > info.personality_count)) {
    out.emplace_back(Severity::Warning,
                     Message("config-personality-out-of-range")
                         .arg("personality", info.personality_current)
                         .arg("count", info.personality_count),
                     locale);
  }
  return out;
}

std::optional<Finding> comms_finding(const rdm::pid::comms::CommsStatus& comms,
                                     const text::Locale& locale) {
  if (comms.short_message == 0 && comms.length_mismatch == 0 && comms.checksum_fail == 0)
    return std::nullopt;
  const std::uint32_t total =
      std::uint32_t{comms.short_message} + comms.length_mismatch + comms.checksum_fail;
  return Finding(Severity::Warning,
                 Message("comms-errors")
                     .arg("total", total)
                     .arg("short", comms.short_message)
                     .arg("length", comms.length_mismatch)
                     .arg("checksum", comms.checksum_fail),
                 locale);
}

std::optional<Finding> comms_nsc_finding(const rdm::pid::e1_37_5::CommsStatusNsc& nsc,
                                         const std::optional<rdm::pid::comms::CommsStatus>& comms,
                                         const text::Locale& locale) {
  if (!nsc.error_count || *nsc.error_count == 0) return std::nullopt;
  // False both when an RDM counter is nonzero and when those counters are absent, so true means
  // they were read and are all zero.
  const bool rdm_clean = comms && comms->short_message == 0 && comms->length_mismatch == 0 &&
                         comms->checksum_fail == 0;
  return Finding(Severity::Warning,
                 Message("comms-nsc-errors")
                     .arg("errors", *nsc.error_count)
                     .arg("counted", nsc.packet_count.has_value())
                     .arg("packets", nsc.packet_count.value_or(0))
                     .arg("rdm_clean", rdm_clean),
                 locale);
}

std::vector<Finding> self_test_findings(std::span<const SelfTestRead> tests,
                                        const text::Locale& locale) {
  std::vector<Finding> out;
  for (const SelfTestRead& t : tests) {
    const char* id = nullptr;
    Severity severity = Severity::Warning;
    switch (t.status.state) {
      case kTestActive:
        // A running test matters only if it restricts DMX; otherwise id stays null and the test is
        // passed over below.
        if (t.status.restricts_dmx()) id = "self-test-running";
        break;
      case kTestFail:
        id = "self-test-failed";
        severity = Severity::Error;
        break;
      case kTestResultCode:
        id = "self-test-result";
        break;
      default:
        break;
    }
    if (!id) continue;
    const bool labelled = t.result_label && !t.result_label->empty();
    out.emplace_back(severity,
                     Message(id)
                         .arg("number", t.number)
                         .arg("named", !t.description.empty())
                         .arg("name", t.description)
                         .arg("labelled", labelled)
                         .arg("result", labelled ? *t.result_label : std::string())
                         .arg("ends", t.status.ends_by_itself()),
                     locale);
  }
  return out;
}

std::optional<Finding> sub_device_threshold_finding(std::uint16_t number, std::uint8_t threshold,
                                                    const text::Locale& locale) {
  if (threshold == kThresholdNone)
    return Finding(Severity::Warning, Message("sub-device-threshold-none").arg("number", number),
                   locale);
  if (threshold == kThresholdError || threshold == kThresholdErrorCleared)
    return Finding(Severity::Ok, Message("sub-device-threshold-error").arg("number", number),
                   locale);
  return std::nullopt;
}

std::optional<Finding> unlisted_counters_finding(
    std::span<const assess::UnlistedCounter> counters, const text::Locale& locale) {
  if (counters.empty()) return std::nullopt;
  std::string answers;
  for (const assess::UnlistedCounter& c : counters) {
    if (!answers.empty()) answers += ", ";
    answers += pid_label(c.pid);
    // A value takes precedence over a state, and an answer with neither adds its label alone. A
    // PID labelled 0x8001 with a count of 12 adds "0x8001 12".
    if (c.value) {
      answers += ' ';
      answers += std::to_string(*c.value);
    } else if (c.state) {
      answers += ' ';
      answers += c.state->text();
    }
  }
  return Finding(Severity::Ok,
                 Message("counters-unlisted").arg("answers", answers).arg("count", counters.size()),
                 locale);
}

Severity sensor_severity(const rdm::pid::sensor::SensorDefinition& d, std::int16_t value) {
  // A definition that contradicts itself cannot judge a reading, so the value gets Ok.
  if (definition_contradicts(d)) return Severity::Ok;
  // Range is tested before normal so that the worse severity wins. Limits are inclusive: with
  // range 0 to 100 and normal 10 to 40, 120 is Error, 100 and 50 are Warning and 40 is Ok. Equal
  // bounds, such as 0 and 0, switch that test off.
  if (d.range_min < d.range_max && (value < d.range_min || value > d.range_max))
    return Severity::Error;
  if (d.normal_min < d.normal_max && (value < d.normal_min || value > d.normal_max))
    return Severity::Warning;
  return Severity::Ok;
}

}  // namespace veltrix::findings::assess
