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

ModelKey model_key(const DiagnosticSnapshot& unit) {
  return {unit.uid.manufacturer_id, unit.identity.info.model_id};
}

void personality_findings(Line line, const std::vector<std::size_t>& group, const text::Locale& locale,
                          std::vector<LineFinding>& out) {
  std::map<std::uint8_t, std::vector<std::size_t>> by_mode;
  for (std::size_t p : group) by_mode[line[p]->config.personality].push_back(p);
  if (by_mode.size() < 2) return;
  // The most units; on equal counts the higher personality.
  const std::vector<std::size_t>* majority = nullptr;
  for (const auto& [mode, units] : by_mode) {
    if (!majority || units.size() >= majority->size()) majority = &units;
  }
  const DiagnosticSnapshot& first = *line[group.front()];
  if (2 * majority->size() > group.size()) {
    const DiagnosticSnapshot& model = *line[majority->front()];
    for (std::size_t p : group) {
      if (std::find(majority->begin(), majority->end(), p) != majority->end()) continue;
      out.push_back(about({line[p]->uid}, Severity::Warning,
                          Message("line-personality-odd-one-out")
                              .arg("unit", unit_text(*line[p]))
                              .arg("mode", mode_text(*line[p]))
                              .arg("model", model_name(first))
                              .arg("others", majority->size())
                              .arg("majority_mode", mode_text(model)),
                          locale));
    }
    return;
  }
  std::vector<std::string> units;
  for (std::size_t p : group) units.push_back(unit_text(*line[p]) + " in " + mode_text(*line[p]));
  out.push_back(about(uids_of(line, group), Severity::Ok,
                      Message("line-personality-split")
                          .arg("model", model_name(first))
                          .arg("count", group.size())
                          .arg("units", list(units)),
                      locale));
}

void comms_findings(Line line, const text::Locale& locale, std::vector<LineFinding>& out) {
  std::vector<std::pair<std::size_t, std::uint32_t>> counted;
  for (std::size_t p = 0; p < line.size(); ++p) {
    if (const auto& c = line[p]->extras.comms) {
      counted.emplace_back(p, std::uint32_t{c->short_message} + c->length_mismatch + c->checksum_fail);
    }
  }
  if (counted.size() < 2) return;
  const auto clean = static_cast<std::size_t>(std::count_if(
      counted.begin(), counted.end(), [](const auto& c) { return c.second == 0; }));
  if (clean == counted.size()) return;
  if (clean == 0) {
    std::vector<std::string> units;
    std::vector<rdm::Uid> uids;
    for (const auto& [p, total] : counted) {
      units.push_back(unit_text(*line[p]) + " " + std::to_string(total));
      uids.push_back(line[p]->uid);
    }
    out.push_back(about(std::move(uids), Severity::Warning,
                        Message("line-comms-all").arg("count", counted.size()).arg("units", list(units)),
                        locale));
    return;
  }
  for (const auto& [p, total] : counted) {
    if (total == 0) continue;
    out.push_back(about({line[p]->uid}, Severity::Warning,
                        Message("line-comms-one-unit")
                            .arg("unit", unit_text(*line[p]))
                            .arg("total", total)
                            .arg("clean", clean),
                        locale));
  }
}

void firmware_findings(Line line, const std::vector<std::size_t>& group, const text::Locale& locale,
                       std::vector<LineFinding>& out) {
  std::map<std::uint32_t, std::vector<std::size_t>> by_version;
  for (std::size_t p : group) by_version[line[p]->identity.info.software_version_id].push_back(p);
  if (by_version.size() < 2) return;
  std::vector<std::string> detail;
  for (const auto& [id, units] : by_version) {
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

void sort_worst_first(std::vector<LineFinding>& findings) {
  std::stable_sort(findings.begin(), findings.end(), [](const LineFinding& a, const LineFinding& b) {
    return a.finding.severity > b.finding.severity;
  });
}

}  // namespace parts

namespace {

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

ModelGroups groups(std::span<const DiagnosticSnapshot* const> line) {
  ModelGroups out;
  for (std::size_t p = 0; p < line.size(); ++p) out[parts::model_key(*line[p])].push_back(p);
  return out;
}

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
    if (line.size() < 2) continue;
    for (LineFinding& f : findings_of(line, locale)) {
      if (universe) f.universes = {*universe};
      out.push_back(std::move(f));
    }
  }
  parts::sort_worst_first(out);
  return out;
}

std::vector<LineFinding> line_findings(std::span<const DiagnosticSnapshot> units,
                                       const text::Locale& locale) {
  std::vector<const DiagnosticSnapshot*> pointers;
  pointers.reserve(units.size());
  for (const DiagnosticSnapshot& s : units) pointers.push_back(&s);
  return line_findings(pointers, locale);
}

}  // namespace veltrix::findings::line
