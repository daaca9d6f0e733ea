/*
 * Holds the fixed list of JSON schemas, tying a public name and its prose to the C++ type whose
 * codec describes the data. A row stores a pointer to one instance of the `root` template, so
 * building the table builds no schema. The work happens in Entry::render(), which calls that
 * pointer with a new builder and then adds the row's name, title and description to the document.
 * entry(name) searches the same vector, so a row added here can be listed, looked up and rendered
 * without a change elsewhere in that path.
 */
#include "veltrix/stores/backup/manifest.hpp"
#include "veltrix/findings/behaviour/report.hpp"
#include "veltrix/stores/captures/repair_note.hpp"
#include "veltrix/state/wire/wire_log.hpp"
#include "veltrix/findings/compare/comparison.hpp"
#include "veltrix/knowledge/export/pid_export.hpp"
#include "veltrix/findings/finish/finish_record.hpp"
#include "veltrix/tasks/load/load_report.hpp"
#include "veltrix/findings/manufacturer_pids/manufacturer_pids.hpp"
#include "veltrix/tasks/monitor/session_summary.hpp"
#include "veltrix/tasks/monitor/stream_line.hpp"
#include "veltrix/tasks/output/hold_report.hpp"
#include "veltrix/knowledge/profile/fixture_profile.hpp"
#include "veltrix/knowledge/profile/profile_export.hpp"
#include "veltrix/knowledge/quirks/quirk_report.hpp"
#include "veltrix/tasks/repair_sheet/repair_sheet.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/tasks/sweep/sweep_record.hpp"
#include "veltrix/tasks/template/apply_report.hpp"
#include "veltrix/tasks/template/settings_template.hpp"
#include "veltrix/tasks/walk/walk_journal_line.hpp"
#include "veltrix/tasks/walk/walk_record.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/mcp/schema/entry.hpp"

namespace veltrix::mcp::schema {

namespace {

// Gives rows about unrelated types one common shape: the instances for, say, WireLine and Manifest
// have the same signature, so their addresses fit the same field, and the type is settled at
// compile time inside the instance. A type can stand in the table only if json::codec_of has a
// codec for it; otherwise the row does not compile. The unnamed namespace keeps the template local
// to these rows, and the `root` called in Entry::render() is the row's stored pointer.
template <class T>
nlohmann::json root(json::SchemaBuilder& builder) {
  // The schema is derived from the type's codec and not written by hand, so a change to the codec
  // reaches the schema without an edit to the row; the prose in the row does not follow and has to
  // be kept in step by hand. The form comes with the builder, which the caller owns: render()
  // passes one made for SchemaForm::Read and makes a new one on each call, so two schemas never
  // share a builder.
  return builder.document(json::codec_of<T>());
}

}  // namespace

// In the order they are listed and written.
const std::vector<Entry>& entries() {
  // Built on the first call, and the language makes that safe when several threads arrive
  // together. Values go by position: name, title, description, root; the first three are string
  // literals, so swapping title and description still compiles. Names must stay unique, because
  // entry() stops at the first match: a second `model` row would be listed but never found by
  // name. A name also ends up in the schema's `$id`, so renaming a row changes its identifier.
  // Adjacent literals are joined with nothing between them, so one side of each break must carry
  // the space, as in `then` followed by ` one`.
  static const std::vector<Entry> table = {
      {"diagnostic-snapshot", "Veltrix diagnostic snapshot",
       "One fixture's full diagnostic report, as `veltrix-cli snapshot --json` and the app "
       "write it. `rollup` is the overall verdict; every `findings` list, `status` entry and "
       "`problems` line carries `{ id, args, text }` — compare on `id`, read `text`. Text the "
       "fixture wrote itself (labels, descriptions) is never translated.",
       &root<findings::snapshot::DiagnosticSnapshot>},
      {"session-summary", "Veltrix monitor session summary",
       "What a live-monitoring session saw: per-sensor min/max/avg/worst, the timestamped "
       "events (sensor threshold crossings, status messages appearing and clearing, config "
       "changes, comms error counts rising, the device going silent), and the status conditions "
       "still active when it ended. `ended_by_crash` marks a summary rebuilt after the process "
       "running the session died: the same polls and the same arithmetic, so exact, but not a "
       "stop anyone chose.",
       &root<tasks::monitor::SessionSummary>},
      {"monitor-stream", "Veltrix monitor stream line",
       "One line of a `monitor --json` file (JSON Lines): the first line is `{ baseline }`, then"
       " one `{ t, events, sample }` per poll with `t` in seconds since the start, and finally "
       "`{ summary }`.",
       &root<tasks::monitor::StreamLine>},
      {"wire-log", "Veltrix wire log line",
       "One line of a wire log (JSON Lines) — `wire/<time>-wire.jsonl` in the captures folder, "
       "or the file `--record=FILE` names. The first line is `{ header }`; every line after it "
       "is one exchange with an interface, in order: its `kind` (`request`, `patient`, "
       "`discovery`, `dmx_hold`, `dmx_stop`, or `listed` for a network node's own list of "
       "devices, read instead of a sweep), the bytes sent and the bytes that came back as hex, "
       "`outcome` (`on_time`, `late`, `none`, `error`), and `at_us` / `elapsed_us` in "
       "microseconds. The bytes are the record: nothing in the file is a decoded reading of "
       "them, so it can be checked against E1.20 directly and attached to a report to a "
       "manufacturer.",
       &root<state::wire::WireLine>},
      {"pid-export", "Veltrix manufacturer PID export",
       "The result of `export-pids`: a proposed `manufacturer-pids/` file (`file`) holding only "
       "what the fixture described that the loaded tables lack, with the `new` / `changed` / "
       "`known` / `undescribed` accounting.",
       &root<knowledge::export_::PidExport>},
      {"manufacturer-pid-file", "Veltrix manufacturer PID table",
       "One brand's manufacturer-specific PID names and types — the file format under "
       "`manufacturer-pids/` and what `export-pids --out` writes. Sourced from manuals, the "
       "fixture's own PARAMETER_DESCRIPTION, or sniffing; never from OLA's PID store.",
       &root<findings::manufacturer_pids::ManufacturerPidFile>},
      {"model", "Veltrix model",
       "What a *model* is, captured from one unit of it: identity, product category and "
       "details, firmware, every DMX personality (name, footprint, E1.37-5 stable ID where the "
       "fixture has one), every sensor's definition, and the PIDs it lists — the file format "
       "under the library's `models/` directory and what `export-model --out` writes. Harvested "
       "self-description: no values, no current state, no slot tables (reading those means "
       "switching the fixture's mode).",
       &root<knowledge::profile::FixtureProfile>},
      {"model-export", "Veltrix model export",
       "The result of `export-model`: the model file (`file`), where it belongs under `models/` "
       "(`suggested_path`), why it cannot be published if it cannot (`problems`), what a curator"
       " should settle (`warnings`), and the per-PID reads that failed on the way "
       "(`read_problems`).",
       &root<knowledge::profile::ProfileExport>},
      {"quirk-report", "Veltrix fixture quirk report",
       "What a reported unit's *model* is known to get wrong, read off the `quirks` in its "
       "model file: each quirk with the bench observation behind it, the findings in the stored "
       "report it contradicts, and — for a model that inverts IDENTIFY_DEVICE — what the flag "
       "means as against what the fixture reported. Produced beside a snapshot and never folded "
       "into it: the report keeps what the fixture said, and this says what it means.",
       &root<knowledge::quirks::QuirkReport>},
      {"repair-note", "Veltrix repair note",
       "What the bench did to a unit, in the technician's words — `<UID>/<time>-note.json` in "
       "the captures folder, beside the reports. `about_unix_ms` is the `taken_at_unix_ms` of "
       "the report it was written against (absent for a note about the unit in general). Never "
       "part of a snapshot, and nothing that leaves the machine.",
       &root<stores::captures::RepairNote>},
      {"finish-record", "Veltrix finish record",
       "What Finish Repair did to a unit — `<UID>/<time>-finish.json` in the captures folder, "
       "beside the closing report it was taken with (`finished_at_unix_ms` is that report's "
       "`taken_at_unix_ms`): the counters reset with what they read before, what RECORD_SENSORS "
       "reached, and what the fixture refused. It marks where one repair ends, which is how the "
       "repair sheet finds the report the next one opened with.",
       &root<findings::finish::FinishRecord>},
      {"walk-record", "Veltrix channel walk record",
       "A channel walk — a person checking a fixture's channels by eye, one at a time — as "
       "`<UID>/<time>-walk.json` in the captures folder. Each channel the walk showed, with the "
       "name it was shown under and whose word that name is (`name_source`), the tech's "
       "`verdict` (`pass`, `fail`, `skip`; absent when the walk ended first) and their `note`, "
       "verbatim. `about_unix_ms` is the `taken_at_unix_ms` of the report it was taken against. "
       "The repair sheet reads the repair's last walk. `incomplete` marks a walk cut off when "
       "the process running it died, filed from its journal as it stood; `finished_at_unix_ms` "
       "is then the last thing it did.",
       &root<tasks::walk::WalkRecord>},
      {"walk-journal", "Veltrix channel walk journal line",
       "One line of a channel walk's journal (JSON Lines), `<UID>/<time>-walk.jsonl` in the "
       "captures folder, written while the walk goes on and removed when it is filed as a "
       "`walk-record`: the first line is `{ walk }` — the plan, the report it was taken against "
       "and when it began — then `{ shown }` for each level the first time it is put up and `{ "
       "mark }` for each verdict as it is given, a later mark of a channel replacing an earlier "
       "one. A journal still in the folder is a walk cut off; the next launch offers to resume "
       "it, file it as incomplete, or discard it.",
       &root<tasks::walk::WalkJournalLine>},
      {"load-report", "Veltrix load report",
       "A fixture driven in order to measure it — its footprint held at `level` (with `slots`, "
       "the model file's plan and the channels its own slot table `rested` on top), read while "
       "it was up, and output ended inside the same call (`output_ended`). `movements` is every "
       "sensor's `before`, `after` and `peak`, the ones that moved first; `status_appeared` "
       "what it reported under load that it did not at idle; `outcome` `moved` or "
       "`nothing_moved`, which is inconclusive rather than a fault. What the `load` tool and "
       "`veltrix-cli load --json` return, and what each run is filed as under its unit — "
       "`<UID>/<time>-load.json` in the captures folder, stamped when output came down "
       "(`ended_ms`), whether the CLI, the MCP tool or the app's Monitor tab ran it. The repair "
       "sheet reads every run inside the repair.",
       &root<tasks::load::LoadReport>},
      {"sweep-record", "Veltrix mode sweep",
       "The same check run in each DMX personality of one unit, then the unit put back — "
       "`<UID>/<time>-sweep.json` in the captures folder, stamped when it ended, and what "
       "`veltrix-cli sweep --json` and the `sweep` tool return. `original` is the personality "
       "and address it was found in; `columns` one per mode picked, lowest first, each with the "
       "SET into it (`entered`, absent when nothing was sent), its `outcome` (`checked`, "
       "`skipped` — the footprint would have run past 512 at the unit's address, so nothing was "
       "sent — `failed` or `not_reached`), the report's `rollup` and every line above OK "
       "(`lines`), and the check's own result: a `load` report or a channel `walk` record, "
       "neither filed separately. `differences` is the finding: each report line, sensor that "
       "moved under load, status that appeared under load, or channel a person failed, with the "
       "`personalities` it was seen in. `restored: false` means the unit could not be put back "
       "and is the line to read first; `restore` holds the SETs that put it back. Not a visit.",
       &root<tasks::sweep::SweepRecord>},
      {"repair-sheet", "Veltrix repair sheet",
       "What goes back to the customer with a unit: its latest repair read for someone who is "
       "not a tech, from the captures folder alone — the report it opened with (`opened`, the "
       "first since the previous Finish Repair) and the one it leaves with (`closed`), the "
       "complaint read against the opening report, what was `found`, the tech's `notes`, what "
       "the bench `done`, the channel walk it was `checked` with, each load run `under_load`, "
       "each mode sweep `swept` with what differed between the modes, how it is `leaving`, and "
       "`remarks` about the sheet itself (`finished: false` when Finish Repair was not run). "
       "`veltrix-cli sheet --json` prints it. Every sentence is `{ id, args, text }`, so a "
       "stored sheet renders again in the customer's language; the notes and the fixture's own "
       "text are quoted as written.",
       &root<tasks::repair_sheet::RepairSheet>},
      {"settings-template", "Veltrix settings template",
       "The writable configuration of one known-good unit — personality, lamp-on mode, the "
       "pan/tilt flags, the E1.37-1 no-signal modes and dimmer settings, never the DMX address "
       "— as `template --out` writes it and `template --file` reads it back, to bring other "
       "units of the same model and firmware to (`model_id` and `software_version_id` gate "
       "that). Each `value` is tagged by `kind` in the form its SET takes; `reading` is the "
       "reference unit's own words for it.",
       &root<tasks::template_::SettingsTemplate>},
      {"apply-report", "Veltrix template apply report",
       "What applying a settings template did: per unit, each setting's `before` / `wanted` / "
       "`after` with its `outcome` (`matched`, `changed`, `would_change` on a dry run, "
       "`refused`, `unreadable`, `unverified`) and the refusal's sentence, or the `skipped` "
       "sentence saying why the unit was left alone (another model, other firmware, the "
       "reference unit itself, silent). `template --json` writes it.",
       &root<tasks::template_::ApplyReport>},
      {"hold-report", "Veltrix DMX hold",
       "What the bench is holding on the wire, as `dmx --json` writes it: every channel that is "
       "up with its absolute DMX number, its number counted from the fixture's start address "
       "where a fixture's channels were asked for, and its level. The frame is held across RDM "
       "exchanges until it is released; `notes` says when a channel is past the fixture's "
       "footprint, which is on the wire but not read by it.",
       &root<tasks::output::HoldReport>},
      {"behaviour-report", "Veltrix behavior check",
       "Whether one responder follows the rules of E1.20, as `behaviour --json` writes it: one "
       "entry per rule with its stable `id`, the clause it cites as `section`, what the clause "
       "requires (`name`) and what the unit actually did (`detail`), each `outcome` being "
       "`passed`, `failed` or `skipped`. Conformance, not health — a unit can fail one of these "
       "and be perfectly serviceable, so nothing here feeds a snapshot's severity rollup.",
       &root<findings::behaviour::BehaviourReport>},
      {"backup", "Veltrix backup manifest",
       "`backup.json` at the root of an `veltrix-backup-<time>.zip`, which is laid out exactly "
       "like the bench's data folder: `captures/` (the repair history, whole), "
       "`manufacturer-pids/` and `gdtf/*.gdtf`. `counts` is files per part; `skipped` is what "
       "was in the data folder and left out, each with its `reason` (`link`, `unknown`, "
       "`credentials`, `backup`) — the Share password is never in a backup. `settings` is the "
       "app's own preferences, opaque to the core and absent from a CLI backup. A restore "
       "merges: it adds what is missing and never replaces a file that is there.",
       &root<stores::backup::Manifest>},
      {"comparison", "Veltrix snapshot comparison",
       "Two snapshots of a fixture compared, earlier first: each `changes` entry is a typed "
       "`difference` with its own severity and a rendered `text`. `worst` is `ok` when nothing "
       "got worse.",
       &root<findings::compare::Comparison>},
  };
  // Returned by const reference: callers share the one vector and cannot add or reorder rows. It
  // lives until the program's static objects are destroyed, so references to its rows stay good
  // while the program runs. entry() hands out a copy of a row instead, but that copy still points
  // at the same root function.
  return table;
}

}  // namespace veltrix::mcp::schema
