// The tools that answer from a unit's saved report without touching it:
// desk_mode (the console's mode from the GDTF folder) and templates (the
// settings templates filed, or those fitting one unit).

#include <algorithm>
#include <cstdio>

#include "veltrix/tasks/template/templates.hpp"
#include "veltrix/state/files/stamp.hpp"
#include "veltrix/knowledge/gdtf/match.hpp"
#include "veltrix/mcp/server/bench_server.hpp"
#include "veltrix/mcp/server/issues.hpp"

namespace veltrix::mcp::server {

namespace gdtf = knowledge::gdtf;

namespace {

// `format` must consume exactly one unsigned long, as the two callers' "%04lX" and "%08lX" do.
// Their widths are minimums that pad with zeros: 0x1A2 becomes 01A2 and 0x2010000 becomes
// 02010000. snprintf cuts off what would not fit in the 16 bytes, terminator included.
std::string hex(const char* format, unsigned long value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

}  // namespace

// Works from a saved report throughout; the line is asked only whether it is simulated. The report
// is the one `fixture` names or, without it, the newest one in the store that can be read.
Result<DeskModeResult, std::string> BenchServer::desk_mode(const DeskModeParams& params) const {
  std::optional<captures::Loaded<findings::snapshot::DiagnosticSnapshot>> report;
  if (params.fixture) {
    auto found = resolve_snapshot(*params.fixture);
    if (!found) return err(found.error());
    report = std::move(*found);
  } else {
    // A listed snapshot that can no longer be read leaves `report` empty and the loop goes on to
    // the next older one. The error below is therefore given both for an empty store and for one
    // where no snapshot could be read.
    if (setup_.store)
      for (const captures::Listed& listed : setup_.store->snapshots())
        if ((report = setup_.store->whole_snapshot(listed))) break;
    if (!report) return err("no snapshot on disk: scan a fixture first");
  }
  // False without a line, so a bench with no line loads its profiles as for real fixtures.
  const bool simulated = setup_.line && setup_.line->is_simulated();
  gdtf::GdtfLibrary library;
  // Without a GDTF folder the library stays empty and the match still runs. The caller then gets
  // an answer with no profiles counted instead of an error.
  if (setup_.gdtf_dir)
    library = gdtf::GdtfLibrary::load_dir_within(*setup_.gdtf_dir, setup_.locale, simulated,
                                                 gdtf::kReadBudget);
  const findings::snapshot::DiagnosticSnapshot& s = *report->record;
  // The match is made from the saved identity and the library alone, so the same report can give
  // another mode once the folder's profiles change.
  gdtf::GdtfMatch match = gdtf::match_fixture(library, s, setup_.locale);

  DeskModeResult out;
  out.uid = s.uid.to_string();
  out.model = shown(s.identity.model_description);
  out.device_label = shown(s.identity.device_label);
  out.snapshot_path = report->capture.name;
  out.taken_at_unix_ms = s.taken_at_unix_ms;
  out.taken_at = state::files::iso8601(s.taken_at_unix_ms);
  // These fields repeat parts of the match at the top level of the answer. They are copied, and
  // the findings read, before the match itself is moved into out.desk; moving it earlier would
  // leave them empty or unspecified.
  out.mode = match.mode;
  out.mode_source = match.mode_source;
  out.mode_candidates = match.mode_candidates;
  out.approximate = match.approximate;
  out.firmware_placeholder = match.firmware_placeholder;
  for (const auto& f : match.findings) out.findings.push_back({f.severity, f.id, f.text});
  out.desk = std::move(match);
  if (library.dir) out.library.dir = captures::tilde(*library.dir);
  out.library.profiles = library.profiles.size();
  for (const auto& problem : library.problems) out.library.problems.push_back(problem.text());
  return out;
}

// The name and URI come from the capture, because the template does not know the file it is kept
// in; the rest is read from the template.
TemplateListing template_listing(const captures::Capture& capture,
                                 const tasks::template_::SettingsTemplate& t) {
  TemplateListing row;
  row.path = capture.name;
  row.uri = captures::uri_of(capture.name);
  row.name = tasks::template_::template_name(t);
  row.manufacturer = t.manufacturer;
  row.model = t.model;
  row.software_version = t.software_version;
  // The ids are shown in fixed-width hex, four digits for the model and eight for the software
  // version, so 0x42 is listed as 0042 and 00000042.
  row.model_id = hex("%04lX", t.model_id);
  row.software_version_id = hex("%08lX", t.software_version_id);
  row.source = t.source.to_string();
  row.source_label = t.source_label;
  row.read_at_unix_ms = t.read_at_unix_ms;
  row.read_at = state::files::iso8601(t.read_at_unix_ms);
  for (const auto& setting : t.settings)
    row.settings.push_back({setting.name, setting.reading.text()});
  for (const auto& problem : t.problems) row.problems.push_back(problem.text());
  return row;
}

// Without a UID it lists the filed templates, and with one those that fit the unit. Finding none
// is not an error in either case but an answer with a note; a malformed UID or a unit without a
// saved report is refused.
Result<TemplateList, std::string> BenchServer::templates(const TemplatesParams& params) const {
  TemplateList out;
  std::vector<captures::Loaded<tasks::template_::SettingsTemplate>> filed;
  if (setup_.store) filed = setup_.store->templates();
  if (!params.uid) {
    for (const auto& [capture, t] : filed) out.templates.push_back(template_listing(capture, *t));
    if (filed.empty())
      out.notes.push_back(
          "this bench has filed no settings templates yet (Veltrix files one from a known-good "
          "unit)");
  } else {
    auto uid = parse_uid(*params.uid);
    if (!uid) return err(uid.error());
    auto reports = snapshots_of(*uid);
    if (reports.empty())
      return err(uid->to_string() + ": no report on disk to read its model from");
    // A UID alone does not tell the model, so the fit is judged by the identity in the unit's
    // newest report. The reference points into `reports`, which has to outlive its use below.
    const auto& newest = *reports.front().record;
    // An empty result from fits() means the template suits the unit, hence the negation.
    for (const auto& [capture, t] : filed)
      if (!t->fits(*uid, newest.identity.info))
        out.templates.push_back(template_listing(capture, *t));
    if (out.templates.empty())
      out.notes.push_back("no template filed for " + unit_name(newest) +
                          "; read one from a unit that is set up the way the shop wants it");
  }
  // Byte order of names, a name before those it begins; equal names in
  // store order.
  std::stable_sort(
      out.templates.begin(), out.templates.end(),
      [](const TemplateListing& a, const TemplateListing& b) { return a.name < b.name; });
  return out;
}

}  // namespace veltrix::mcp::server
