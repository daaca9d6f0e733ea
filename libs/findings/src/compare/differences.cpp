/*
 * Compares two snapshots of a unit, lists what changed, and rates single changes. differences()
 * runs its rules one after another over the same pair and appends to one vector, so the order of
 * the rules is the order of the result. Most lists are matched both ways by a key that depends on
 * the kind of item, which yields entries for what is new and for what is gone. The findings and
 * sensors of a module are compared when both snapshots hold that module; otherwise the module
 * itself is reported once. rating() needs only the finished Difference, not the snapshots.
 */
#include <algorithm>
#include <array>
#include <cstdio>

#include "veltrix/findings/compare/difference.hpp"

namespace veltrix::findings::compare {
namespace {

using assess::Finding;
using assess::Severity;
using snapshot::DiagnosticSnapshot;
using snapshot::SensorReading;
using snapshot::StatusEntry;

// Severity and text do not count. A finding whose arguments moved, say from 70 to 75, matches
// nothing on the other side and comes out as one appeared and one cleared.
bool same(const Finding& a, const Finding& b) {
  return a.id == b.id && a.args == b.args;
}

template <class T, class Match>
bool has(const std::vector<T>& list, const T& item, Match match) {
  return std::any_of(list.begin(), list.end(), [&](const T& x) { return match(x, item); });
}

// `b` is before and `a` is after. Only presence is tested, not the number of copies: one copy
// before and two after gives nothing, while none before and two after gives two entries.
void findings_rule(std::vector<Difference>& out, std::uint16_t n, const std::vector<Finding>& b,
                   const std::vector<Finding>& a) {
  for (const Finding& f : a) {
    if (!has(b, f, same)) out.emplace_back(FindingAppeared{n, f});
  }
  for (const Finding& f : b) {
    if (!has(a, f, same)) out.emplace_back(FindingCleared{n, f});
  }
}

// The pointer leads into `list` and is good only as long as that vector is neither changed nor
// destroyed. Null means no such number; of several with the same number the first is taken.
const SensorReading* sensor_numbered(const std::vector<SensorReading>& list, std::uint8_t number) {
  const auto it = std::find_if(list.begin(), list.end(),
                               [&](const SensorReading& s) { return s.number == number; });
  return it == list.end() ? nullptr : &*it;
}

// Sensors pair up by number. One that changed nothing but its name or unit is not listed, and a
// changed one is shown with its later name and unit.
void sensors_rule(std::vector<Difference>& out, std::uint16_t n,
                  const std::vector<SensorReading>& b, const std::vector<SensorReading>& a) {
  for (const SensorReading& s : a) {
    const SensorReading* was = sensor_numbered(b, s.number);
    if (was == nullptr) {
      out.emplace_back(SensorOnlyIn{Side::After, n, s.number, s.name});
    } else if (!(was->value == s.value) || was->severity != s.severity) {
      out.emplace_back(SensorChanged{n, s.number, s.name, s.unit, was->value, s.value,
                                     was->severity, s.severity});
    }
  }
  // This pass only looks for sensors that are gone; those in both lists were dealt with above and
  // would otherwise be listed twice.
  for (const SensorReading& s : b) {
    if (sensor_numbered(a, s.number) == nullptr) {
      out.emplace_back(SensorOnlyIn{Side::Before, n, s.number, s.name});
    }
  }
}

// Points into the snapshot, so the snapshot must outlive the result; null when it has no
// sub-device of that number.
const snapshot::SubDeviceReport* sub_numbered(const DiagnosticSnapshot& s, std::uint16_t number) {
  const auto it =
      std::find_if(s.sub_devices.begin(), s.sub_devices.end(),
                   [&](const snapshot::SubDeviceReport& r) { return r.number == number; });
  return it == s.sub_devices.end() ? nullptr : &*it;
}

std::string personality(const snapshot::DmxConfig& c) {
  std::string out = std::to_string(c.personality);
  if (c.personality_name) out += " (" + *c.personality_name + ")";
  return out;
}

std::string software(const rdm::DeviceIdentity& id) {
  // The label, when there is one, is shown in place of the numeric id.
  if (id.software_version_label) return id.software_version_label->shown;
  // Room for "0x", eight digits and the terminator, with nothing to spare: id 258 gives
  // "0x00000102".
  char hex[11];
  std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(id.info.software_version_id));
  return hex;
}

std::optional<std::string> shown(const std::optional<rdm::pid::text::Text>& t) {
  if (!t) return std::nullopt;
  return t->shown;
}

// Two absent sentences are the same and one absent is a change; past this test both can be
// dereferenced.
bool same_sentence(const std::optional<text::Sentence>& a, const std::optional<text::Sentence>& b) {
  if (!a || !b) return !a && !b;
  return a->same_report(*b);
}

std::vector<StatusEntry> active(const std::vector<StatusEntry>& list) {
  std::vector<StatusEntry> out;
  std::copy_if(list.begin(), list.end(), std::back_inserter(out),
               [](const StatusEntry& e) { return !e.cleared; });
  return out;
}

// The rating of each kind of difference.
struct Rate {
  // A rollup that rose takes its new severity; one that fell rates Ok, even if it is still above
  // Ok. The overloads for named kinds win over the template at the end, so a new kind without one
  // rates Ok.
  Severity operator()(const Rollup& d) const { return d.to > d.from ? d.to : Severity::Ok; }
  Severity operator()(const FindingAppeared& d) const { return d.finding.severity; }
  Severity operator()(const StatusAppeared& d) const { return d.entry.severity; }
  // The later severity counts even when only the value moved: a sensor that stays at Warning rates
  // Warning again, and one that came back to Ok rates Ok.
  Severity operator()(const SensorChanged& d) const { return d.severity_to; }
  Severity operator()(const DifferentUnit&) const { return Severity::Warning; }
  Severity operator()(const SensorOnlyIn&) const { return Severity::Warning; }
  Severity operator()(const ConfigChanged&) const { return Severity::Warning; }
  Severity operator()(const ProblemAppeared&) const { return Severity::Warning; }
  Severity operator()(const SubDeviceOnlyIn&) const { return Severity::Warning; }
  // Cleared things, software, label, counters, queued messages and readings.
  Severity operator()(const auto&) const { return Severity::Ok; }
};

}  // namespace

// Joins copies of the root device's three lists of findings; those of the sub-devices come from
// module_findings.
std::vector<Finding> all_findings(const DiagnosticSnapshot& s) {
  std::vector<Finding> out = s.config.findings;
  out.insert(out.end(), s.extras.findings.begin(), s.extras.findings.end());
  out.insert(out.end(), s.self_test.findings.begin(), s.self_test.findings.end());
  return out;
}

std::vector<Finding> module_findings(const snapshot::SubDeviceReport& r) {
  std::vector<Finding> out = r.findings;
  out.insert(out.end(), r.config.findings.begin(), r.config.findings.end());
  return out;
}

std::vector<Difference> differences(const DiagnosticSnapshot& before,
                                    const DiagnosticSnapshot& after) {
  std::vector<Difference> out;
  // Different units do not end the comparison; the remaining rules still run and list their
  // differences after this one.
  if (before.uid != after.uid) out.emplace_back(DifferentUnit{before.uid, after.uid});
  if (before.rollup != after.rollup) out.emplace_back(Rollup{before.rollup, after.rollup});

  // Number 0 stands for the root device, here and in the sensor rule below.
  findings_rule(out, 0, all_findings(before), all_findings(after));
  // A module that only one snapshot holds is passed over, so its findings do not each show up as
  // appeared or cleared; the last two loops report the module instead.
  for (const auto& r : after.sub_devices) {
    if (const auto* was = sub_numbered(before, r.number)) {
      findings_rule(out, r.number, module_findings(*was), module_findings(r));
    }
  }

  // An entry is known by its sub-device and id alone, so a changed text or severity under the same
  // id is not a difference.
  const auto same_status = [](const StatusEntry& a, const StatusEntry& b) {
    return a.sub_device == b.sub_device && a.id == b.id;
  };
  // Entries marked cleared are dropped first. One that was active before and is marked cleared now
  // is therefore missing from the second list and is reported as StatusCleared.
  const auto was_active = active(before.status);
  const auto now_active = active(after.status);
  for (const auto& e : now_active) {
    if (!has(was_active, e, same_status)) out.emplace_back(StatusAppeared{e});
  }
  for (const auto& e : was_active) {
    if (!has(now_active, e, same_status)) out.emplace_back(StatusCleared{e});
  }

  sensors_rule(out, 0, before.sensors, after.sensors);
  for (const auto& r : after.sub_devices) {
    if (const auto* was = sub_numbered(before, r.number)) {
      sensors_rule(out, r.number, was->sensors, r.sensors);
    }
  }

  const auto& bc = before.config;
  const auto& ac = after.config;
  if (bc.start_address != ac.start_address) {
    out.emplace_back(ConfigChanged{"start_address", std::to_string(bc.start_address),
                                   std::to_string(ac.start_address)});
  }
  // Only the number decides; the names are added to the two texts but a name that changed alone is
  // not listed.
  if (bc.personality != ac.personality) {
    out.emplace_back(ConfigChanged{"personality", personality(bc), personality(ac)});
  }
  if (bc.footprint != ac.footprint) {
    out.emplace_back(
        ConfigChanged{"footprint", std::to_string(bc.footprint), std::to_string(ac.footprint)});
  }

  const auto& bi = before.identity;
  const auto& ai = after.identity;
  // A change in either the label or the id is enough.
  if (bi.software_version_label != ai.software_version_label ||
      bi.info.software_version_id != ai.info.software_version_id) {
    out.emplace_back(SoftwareChanged{software(bi), software(ai)});
  }
  if (bi.device_label != ai.device_label) {
    out.emplace_back(LabelChanged{shown(bi.device_label), shown(ai.device_label)});
  }

  using Counter = std::optional<std::uint32_t> snapshot::Counters::*;
  static constexpr std::array<std::pair<const char*, Counter>, 4> kCounters = {{
      {"device_hours", &snapshot::Counters::device_hours},
      {"lamp_hours", &snapshot::Counters::lamp_hours},
      {"lamp_strikes", &snapshot::Counters::lamp_strikes},
      {"power_cycles", &snapshot::Counters::power_cycles},
  }};
  // Each entry pairs the name to report with a pointer to the member, so one loop body reads the
  // same counter from both snapshots.
  for (const auto& [name, member] : kCounters) {
    const auto& from = before.counters.*member;
    const auto& to = after.counters.*member;
    // A counter that either side lacks is skipped, since without both numbers there is no change
    // to show.
    if (from && to && *from != *to) out.emplace_back(CounterChanged{name, *from, *to});
  }

  // Checked one way only: a message that was queued before and is gone now leaves no entry. Whole
  // entries are compared, so the same parameter with a new value counts as new.
  for (const auto& q : after.queued) {
    if (std::find(before.queued.begin(), before.queued.end(), q) == before.queued.end()) {
      out.emplace_back(Queued{q});
    }
  }

  using Reading = std::optional<text::Sentence> snapshot::DeviceExtras::*;
  static constexpr std::array<std::pair<const char*, Reading>, 9> kReadings = {{
      {"shipping_lock", &snapshot::DeviceExtras::shipping_lock},
      {"lamp_on_mode", &snapshot::DeviceExtras::lamp_on_mode},
      {"power_state", &snapshot::DeviceExtras::power_state},
      {"preset_playback", &snapshot::DeviceExtras::preset_playback},
      {"lock_state", &snapshot::DeviceExtras::lock_state},
      {"dmx_fail_mode", &snapshot::DeviceExtras::dmx_fail_mode},
      {"dmx_startup_mode", &snapshot::DeviceExtras::dmx_startup_mode},
      {"identify_mode", &snapshot::DeviceExtras::identify_mode},
      {"preset_merge_mode", &snapshot::DeviceExtras::preset_merge_mode},
  }};
  for (const auto& [name, member] : kReadings) {
    const auto& from = before.extras.*member;
    const auto& to = after.extras.*member;
    // Unlike a counter, a reading that is present on one side only is a change, and the absent
    // side is passed on as absent.
    if (!same_sentence(from, to)) out.emplace_back(ReadingChanged{name, from, to});
  }
  // Treated like the readings above but kept out of their table, because it is a member of the
  // counters and the table points into the extras.
  if (!same_sentence(before.counters.lamp_state, after.counters.lamp_state)) {
    out.emplace_back(
        ReadingChanged{"lamp_state", before.counters.lamp_state, after.counters.lamp_state});
  }

  const auto same_problem = [](const text::Sentence& a, const text::Sentence& b) {
    return a.same_report(b);
  };
  for (const auto& p : after.problems) {
    if (!has(before.problems, p, same_problem)) out.emplace_back(ProblemAppeared{p});
  }
  for (const auto& p : before.problems) {
    if (!has(after.problems, p, same_problem)) out.emplace_back(ProblemCleared{p});
  }

  // Also covers modules without findings or sensors, since only the number is looked up.
  for (const auto& r : after.sub_devices) {
    if (sub_numbered(before, r.number) == nullptr) {
      out.emplace_back(SubDeviceOnlyIn{Side::After, r.number});
    }
  }
  for (const auto& r : before.sub_devices) {
    if (sub_numbered(after, r.number) == nullptr) {
      out.emplace_back(SubDeviceOnlyIn{Side::Before, r.number});
    }
  }
  return out;
}

// Goes by the kind and the values stored in it, so it can be called at any time after the
// comparison.
Severity rating(const Difference& difference) {
  return std::visit(Rate{}, static_cast<const DifferenceKinds&>(difference));
}

}  // namespace veltrix::findings::compare
