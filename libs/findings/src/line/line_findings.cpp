/*
 * Compares the units of a line with one another and words what stands out as findings. Units are
 * first split by universe; each line of two or more then passes through the address, personality,
 * communication and firmware checks, and the findings of all lines end in one list sorted by
 * severity. Between these steps a unit is known by its position in the line, and a model's group
 * is a list of such positions in rising order. The checks append to a shared output list, so the
 * order they run in decides the order among findings of equal severity.
 */
#include "veltrix/findings/line/line_findings.hpp"

#include <algorithm>
#include <optional>

#include "line_parts.hpp"
#include "veltrix/findings/line/address.hpp"
#include "veltrix/findings/manufacturer_pids/hex_u16.hpp"
#include "veltrix/findings/line/texts.hpp"

namespace veltrix::findings::line {
namespace {

using assess::Finding;
using assess::Severity;
using snapshot::DiagnosticSnapshot;
using text::Message;
using parts::Line;

// The universes stay empty here, since a single check does not know which line it works on;
// line_findings fills them in afterwards.
LineFinding about(std::vector<rdm::Uid> uids, Severity severity, Message message,
                  const text::Locale& locale) {
  return LineFinding{{}, std::move(uids), Finding(severity, std::move(message), locale)};
}

std::vector<rdm::Uid> uids_of(Line line, const std::vector<std::size_t>& positions) {
  std::vector<rdm::Uid> out;
  for (std::size_t p : positions) out.push_back(line[p]->uid);
  return out;
}

}  // namespace

namespace parts {

// Manufacturers number their models independently, so a model id identifies a model only together
// with the manufacturer's code.
ModelKey model_key(const DiagnosticSnapshot& unit) {
  return {unit.uid.manufacturer_id, unit.identity.info.model_id};
}

bool same_reading(const DiagnosticSnapshot& a, const DiagnosticSnapshot& b) {
  // Two absent texts are alike, an absent and a present one are not, and two present ones are
  // compared by what is shown.
  const auto same_text = [](const auto& x, const auto& y) {
    return x.has_value() == y.has_value() && (!x || x->shown == y->shown);
  };
  const auto same_place = [](const snapshot::DmxConfig& x, const snapshot::DmxConfig& y) {
    return x.start_address == y.start_address && x.placing_footprint() == y.placing_footprint();
  };
  const auto universe = [](const DiagnosticSnapshot& s) {
    return s.universe ? std::optional<std::uint16_t>(s.universe->value()) : std::nullopt;
  };
  if (!(a.uid == b.uid) || universe(a) != universe(b)) return false;
  const auto& x = a.identity;
  const auto& y = b.identity;
  if (x.info.model_id != y.info.model_id || x.info.software_version_id != y.info.software_version_id ||
      !same_text(x.device_label, y.device_label) || !same_text(x.model_description, y.model_description) ||
      !same_text(x.software_version_label, y.software_version_label))
    return false;
  if (a.config.personality != b.config.personality || a.config.personality_name != b.config.personality_name ||
      !same_place(a.config, b.config) || a.sub_devices.size() != b.sub_devices.size())
    return false;
  // The sizes were found equal above, so one index serves both lists. Modules are compared in
  // order: the same modules listed differently count as a changed reading.
  for (std::size_t i = 0; i < a.sub_devices.size(); ++i) {
    if (a.sub_devices[i].number != b.sub_devices[i].number ||
        !same_place(a.sub_devices[i].config, b.sub_devices[i].config))
      return false;
  }
  const auto& c = a.extras.comms;
  const auto& d = b.extras.comms;
  // Only the sum is compared, because only the sum is worded: counts of 1, 2, 0 and of 0, 0, 3
  // read alike.
  return c.has_value() == d.has_value() && (!c || comms_total(*c) == comms_total(*d));
}

LineFinding odd_one_out(Line line, std::size_t unit, std::size_t front, std::size_t others, std::size_t majority,
                        const text::Locale& locale) {
  return about({line[unit]->uid}, Severity::Warning,
               Message("line-personality-odd-one-out")
                   .arg("unit", unit_text(*line[unit]))
                   .arg("mode", mode_text(*line[unit]))
                   .arg("model", model_name(*line[front]))
                   .arg("others", others)
                   .arg("majority_mode", mode_text(*line[majority])),
               locale);
}

// The group must not be empty, as its first unit supplies the model's name.
LineFinding personality_split(Line line, const std::vector<std::size_t>& group, const text::Locale& locale) {
  std::vector<std::string> units;
  for (std::size_t p : group) units.push_back(unit_text(*line[p]) + " in " + mode_text(*line[p]));
  return about(uids_of(line, group), Severity::Ok,
               Message("line-personality-split")
                   .arg("model", model_name(*line[group.front()]))
                   .arg("count", group.size())
                   .arg("units", list(units)),
               locale);
}

// A finding per odd unit needs a mode held by more than half the group. Five units in modes 1, 1,
// 1, 2, 3 give a majority of 3 (6 > 5), so the last two each get a warning. Four in modes 1, 1, 2,
// 3 have a largest mode of 2 (4 > 4 fails), so the whole group gets one split finding.
void personality_findings(Line line, const std::vector<std::size_t>& group, const text::Locale& locale,
                          std::vector<LineFinding>& out) {
  std::map<std::uint8_t, std::vector<std::size_t>> by_mode;
  // Positions are added in group order, so the front of each mode's list is its first unit on the
  // line.
  for (std::size_t p : group) by_mode[line[p]->config.personality].push_back(p);
  if (by_mode.size() < 2) return;
  // The most units; on equal counts the higher personality.
  const std::vector<std::size_t>* majority = nullptr;
  for (const auto& [mode, units] : by_mode) {
    if (!majority || units.size() >= majority->size()) majority = &units;
  }
  // Two modes tied for the most can never pass this test, so the tie-break above never decides
  // which unit is called odd.
  if (2 * majority->size() > group.size()) {
    for (std::size_t p : group) {
      if (std::find(majority->begin(), majority->end(), p) != majority->end()) continue;
      out.push_back(odd_one_out(line, p, group.front(), majority->size(), majority->front(), locale));
    }
    return;
  }
  out.push_back(personality_split(line, group, locale));
}

// The sum is made in 32 bits, so large counts do not wrap: three counts of 65535 give 196605.
std::uint32_t comms_total(const rdm::pid::comms::CommsStatus& counts) {
  return std::uint32_t{counts.short_message} + counts.length_mismatch + counts.checksum_fail;
}

LineFinding comms_all(Line line, const std::vector<std::pair<std::size_t, std::uint32_t>>& counted,
                      const text::Locale& locale) {
  std::vector<std::string> units;
  std::vector<rdm::Uid> uids;
  for (const auto& [p, total] : counted) {
    units.push_back(unit_text(*line[p]) + " " + std::to_string(total));
    uids.push_back(line[p]->uid);
  }
  return about(std::move(uids), Severity::Warning,
               Message("line-comms-all").arg("count", counted.size()).arg("units", list(units)), locale);
}

LineFinding comms_one_unit(Line line, std::size_t unit, std::uint32_t total, std::size_t clean,
                           const text::Locale& locale) {
  return about({line[unit]->uid}, Severity::Warning,
               Message("line-comms-one-unit")
                   .arg("unit", unit_text(*line[unit]))
                   .arg("total", total)
                   .arg("clean", clean),
               locale);
}

// Units that report no counts are left out entirely, neither clean nor faulty. Totals of 0, 0, 7
// give one warning for the third unit with 2 clean ones beside it; totals of 3, 5 give a single
// warning naming both; totals of 0, 0 give nothing.
void comms_findings(Line line, const text::Locale& locale, std::vector<LineFinding>& out) {
  std::vector<std::pair<std::size_t, std::uint32_t>> counted;
  for (std::size_t p = 0; p < line.size(); ++p) {
    if (const auto& c = line[p]->extras.comms) counted.emplace_back(p, comms_total(*c));
  }
  // A lone count has no other unit to be compared with, so even a high one yields no finding here.
  if (counted.size() < 2) return;
  const auto clean = static_cast<std::size_t>(std::count_if(
      counted.begin(), counted.end(), [](const auto& c) { return c.second == 0; }));
  if (clean == counted.size()) return;
  if (clean == 0) {
    out.push_back(comms_all(line, counted, locale));
    return;
  }
  for (const auto& [p, total] : counted) {
    if (total != 0) out.push_back(comms_one_unit(line, p, total, clean, locale));
  }
}

// Units are grouped by version id, not by label, so two ids with the same label still count as
// different firmware. The detail lists the versions by rising id, each with its number of units.
void firmware_findings(Line line, const std::vector<std::size_t>& group, const text::Locale& locale,
                       std::vector<LineFinding>& out) {
  std::map<std::uint32_t, std::vector<std::size_t>> by_version;
  for (std::size_t p : group) by_version[line[p]->identity.info.software_version_id].push_back(p);
  if (by_version.size() < 2) return;
  std::vector<std::string> detail;
  for (const auto& [id, units] : by_version) {
    // The first unit on a version speaks for all of them; without a label there, the id is shown
    // in hex even if a later unit has one.
    const auto& label = line[units.front()]->identity.software_version_label;
    const std::string version = label ? label->shown : manufacturer_pids::hex_id_text(id, 32);
    detail.push_back(std::to_string(units.size()) + " on " + version);
  }
  out.push_back(about(uids_of(line, group), Severity::Ok,
                      Message("line-firmware-differs")
                          .arg("model", model_name(*line[group.front()]))
                          .arg("count", group.size())
                          .arg("versions", by_version.size())
                          .arg("detail", list(detail)),
                      locale));
}

// This relies on worse severities having greater enumerator values. The sort must be stable, or
// findings of equal severity would lose the order in which the checks and lines produced them.
void sort_worst_first(std::vector<LineFinding>& findings) {
  std::stable_sort(findings.begin(), findings.end(), [](const LineFinding& a, const LineFinding& b) {
    return a.finding.severity > b.finding.severity;
  });
}

}  // namespace parts

namespace {

// The model groups are worked out once and used twice, with the communication findings placed
// between the two passes. Models with a single unit are skipped, having nothing to differ from.
std::vector<LineFinding> findings_of(Line line, const text::Locale& locale) {
  std::vector<LineFinding> out = address_findings(line, locale);
  const ModelGroups models = groups(line);
  for (const auto& [key, group] : models) {
    if (group.size() >= 2) parts::personality_findings(line, group, locale, out);
  }
  parts::comms_findings(line, locale, out);
  for (const auto& [key, group] : models) {
    if (group.size() >= 2) parts::firmware_findings(line, group, locale, out);
  }
  return out;
}

}  // namespace

// Every entry is dereferenced, so the line may hold no null here. Walking it forwards keeps each
// group's positions rising.
ModelGroups groups(std::span<const DiagnosticSnapshot* const> line) {
  ModelGroups out;
  for (std::size_t p = 0; p < line.size(); ++p) out[parts::model_key(*line[p])].push_back(p);
  return out;
}

// Units without a universe are judged together as one line of their own, and their findings keep
// an empty universe list.
std::vector<LineFinding> line_findings(std::span<const DiagnosticSnapshot* const> units,
                                       const text::Locale& locale) {
  // The units without a universe first, then by universe.
  std::map<std::optional<std::uint16_t>, std::vector<const DiagnosticSnapshot*>> lines;
  for (const DiagnosticSnapshot* s : units) {
    std::optional<std::uint16_t> universe;
    if (s->universe) universe = s->universe->value();
    lines[universe].push_back(s);
  }
  std::vector<LineFinding> out;
  for (const auto& [universe, line] : lines) {
    // Each check compares units, so a line of one is passed over.
    if (line.size() < 2) continue;
    for (LineFinding& f : findings_of(line, locale)) {
      if (universe) f.universes = {*universe};
      out.push_back(std::move(f));
    }
  }
  // Sorted once over all lines, so a severe finding on a later universe comes before a mild one on
  // an earlier universe.
  parts::sort_worst_first(out);
  return out;
}

// The pointers refer to the caller's snapshots and are needed only during this call.
std::vector<LineFinding> line_findings(std::span<const DiagnosticSnapshot> units,
                                       const text::Locale& locale) {
  std::vector<const DiagnosticSnapshot*> pointers;
  pointers.reserve(units.size());
  for (const DiagnosticSnapshot& s : units) pointers.push_back(&s);
  return line_findings(pointers, locale);
}

}  // namespace veltrix::findings::line
