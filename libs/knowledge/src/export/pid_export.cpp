/*
 * Turns a diagnostic snapshot into a proposed parameter table for the library. export_pids_with
 * walks the snapshot's manufacturer-specific parameters and sorts them against the loaded tables
 * into new, known, changed or undescribed PIDs; new and changed ones become table entries as the
 * fixture describes them. Brand, model line and date go into the file's header first, because the
 * checks run last on the finished file and use its manufacturer name. export_pids is the same call
 * with a default locale.
 */
#include "veltrix/knowledge/export/pid_export.hpp"

#include <algorithm>
#include <cstdio>

#include "veltrix/core/civil_time.hpp"
#include "veltrix/state/applog/install.hpp"
#include "veltrix/findings/manufacturer_pids/hex_u16.hpp"
#include "veltrix/knowledge/validate/validate.hpp"

namespace veltrix::knowledge::export_ {
namespace {

using findings::manufacturer_pids::PidEntry;
using findings::snapshot::DiagnosticSnapshot;

std::string hex(std::uint32_t v, int digits) { return findings::manufacturer_pids::hex_id_text(v, digits * 4); }

// The brand: the tables' name, the snapshot's resolved brand, the unit's own
// label, the registry's name, else the ID marked unregistered.
std::string brand(const DiagnosticSnapshot& s, const findings::manufacturer_pids::ManufacturerPids& tables) {
  const std::uint16_t id = s.uid.manufacturer_id;
  if (const auto found = tables.brands().find(id); found != tables.brands().end()) {
    return found->second;
  }
  if (s.manufacturer) return *s.manufacturer;
  if (s.identity.manufacturer_label) return s.identity.manufacturer_label->shown;
  if (const auto registered = s.uid.manufacturer_name()) return std::string(*registered);
  return hex(id, 4) + " (unregistered here)";
}

// Puts the parameter in the library table's shape so that export_pids_with can compare the two
// with ==; a missing name becomes an empty string.
PidEntry fixture_entry(const findings::snapshot::ParamInfo& p) {
  return PidEntry{p.pid,          p.name.value_or(""), p.data_type,    p.settable,
                  p.enum_labels,  p.metadata_version,  p.metadata_json};
}

}  // namespace

std::string model_line(const DiagnosticSnapshot& s) {
  const auto& id = s.identity;
  const std::string name =
      id.model_description ? id.model_description->shown : "model " + hex(id.info.model_id, 4);
  const std::string version = id.software_version_label ? id.software_version_label->shown
                                                        : hex(id.info.software_version_id, 8);
  return name + ", software " + version;
}

// Whole days since 1970, so the date is the UTC one with the time of day dropped:
// 1,700,000,000,000 ms gives day 19,675 and "2023-11-14".
std::string date(std::uint64_t unix_ms) {
  const core::CivilDate d = core::civil_from_days(static_cast<std::int64_t>(unix_ms / 86'400'000));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u", static_cast<long long>(d.year), d.month, d.day);
  return buf;
}

PidExport export_pids_with(const DiagnosticSnapshot& s,
                           const findings::manufacturer_pids::ManufacturerPids& tables, bool share,
                           const text::Locale& locale) {
  const std::uint16_t m = s.uid.manufacturer_id;
  PidExport out;
  out.manufacturer_id = m;
  out.model = model_line(s);
  out.file.manufacturer_id = m;
  out.file.manufacturer = brand(s, tables);
  // With share set, the unit's UID stays out of the source line; the model, software version and
  // date remain.
  out.file.source =
      "Captured by Veltrix " + std::string(state::applog::program_version()) +
      " from the fixture's own PARAMETER_DESCRIPTION / ENUM_LABEL / METADATA_JSON: " +
      out.model + (share ? "" : ", unit " + s.uid.to_string()) + ", " + date(s.taken_at_unix_ms);

  for (const findings::snapshot::ParamInfo& p : s.parameters) {
    if (!p.manufacturer_specific) continue;
    const auto found = tables.entries().find({m, p.pid});
    const PidEntry* table = found == tables.entries().end() ? nullptr : &found->second;
    // A PID whose name did not come from the fixture gives no entry; it is reported as undescribed
    // only if the tables lack it too.
    if (p.name_source != findings::snapshot::ParamNameSource::Fixture) {
      if (!table) out.undescribed.push_back(p.pid);
      continue;
    }
    PidEntry fixture = fixture_entry(p);
    if (!table) {
      out.new_pids.push_back(p.pid);
      out.file.pids.push_back(std::move(fixture));
    } else if (*table == fixture) {
      out.known.push_back(p.pid);
    } else {
      // The change is recorded with a copy before the entry is moved into the file; the other way
      // round it would copy a moved-from entry.
      out.changed.push_back(PidChange{p.pid, *table, fixture});
      out.file.pids.push_back(std::move(fixture));
    }
  }
  std::stable_sort(out.file.pids.begin(), out.file.pids.end(),
                   [](const PidEntry& a, const PidEntry& b) { return a.pid < b.pid; });
  std::sort(out.undescribed.begin(), out.undescribed.end());
  out.file.wanted = out.undescribed;

  // An export with nothing to propose skips the checks, since validate_file would report the empty
  // table as a problem.
  if (!out.file.pids.empty() || !out.file.wanted.empty()) {
    out.problems = validate::validate_file(out.file, out.file.manufacturer, locale);
    std::optional<std::string> label;
    if (s.identity.manufacturer_label) label = s.identity.manufacturer_label->shown;
    if (auto warning = validate::brand_check(m, label, locale)) out.warnings.push_back(*warning);
  }
  return out;
}

PidExport export_pids(const DiagnosticSnapshot& s, const findings::manufacturer_pids::ManufacturerPids& tables,
                      bool share) {
  return export_pids_with(s, tables, share, text::Locale());
}

}  // namespace veltrix::knowledge::export_
