/*
 * Maps to JSON the arguments and answers of the tools that work a live line: a scan, a watch of
 * one fixture and a watch of the whole line. Arguments are decoded into a parameter record, and
 * the outcome travels back in a result record built from smaller rows and findings. In the
 * parameter records every field is defaulted, so an empty argument object is accepted. The limits
 * and default values named in the descriptions are wording only: editing them here changes what a
 * client is told, not how long or how often the bench polls. A line break in that wording comes
 * from "\n", not from where the source string is split.
 */
#include "veltrix/mcp/server/scan_records.hpp"

#include "veltrix/json/record.hpp"

namespace veltrix::mcp::server {

// `id` is what code groups and compares by, while `text` is for people and may change with the
// reading. Renaming an id breaks the link to older reports: a fault seen on four visits before the
// change and three after it would count as two faults, with 4 and 3, instead of one with 7.
const json::Codec& json_codec(const Issue*) {
  static const auto codec =
      json::Record<Issue>("Issue")
          .field("severity", &Issue::severity)
          .field("id", &Issue::id,
                 "Stable message id; the same fault reads the same id every visit.")
          .field("text", &Issue::text);
  // The reference points at a static, so callers may keep it; returning a codec built as an
  // ordinary local would leave them with a dangling one.
  return codec;
}

// Carries no severity, so how serious a note is has to come from its sentence or from the list it
// stands in. It also names exactly one unit; a statement about several belongs in a LineIssue.
const json::Codec& json_codec(const Note*) {
  static const auto codec = json::Record<Note>("Note", "A UID and a sentence about it.")
                                .field("uid", &Note::uid)
                                .field("text", &Note::text);
  return codec;
}

// Has the three fields of Issue plus a list of units, because a fault between units has no single
// owner: two overlapping footprints name both, a unit that differs from its siblings may be named
// alone. The severity rates the finding as a whole, not each unit. A client asking about one
// fixture has to search `uids` rather than compare a single value. The shared keys are spelled out
// again here, so renaming one in Issue does not rename it in this record.
const json::Codec& json_codec(const LineIssue*) {
  static const auto codec =
      json::Record<LineIssue>("LineIssue", "A finding about the line, and the units it concerns.")
          .field("uids", &LineIssue::uids)
          .field("severity", &LineIssue::severity)
          .field("id", &LineIssue::id)
          .field("text", &LineIssue::text);
  return codec;
}

// The fields choose the scan together. On a line of five fixtures of which two are new, no
// arguments scans the two, and `all` scans the five; repeat the call without arguments once
// nothing is new, and all five are scanned again. The record looks at one field at a time, so
// combinations are not judged here: `symptoms` given for a scan of several units decodes like any
// other input, and the one-unit rule rests with the code that receives it.
const json::Codec& json_codec(const ScanParams*) {
  static const auto codec =
      json::Record<ScanParams>("ScanParams")
          .field("uid", &ScanParams::uid,
                 "Scan only this fixture, by RDM UID (`4D50:0A1B2C3D`), whether or\nnot it has "
                 "been scanned here before.")
          .defaulted()
          .field(
              "all", &ScanParams::all,
              "Scan every fixture on the line, including ones already scanned.\nWithout this, only "
              "what is new to this bench is scanned — and\neverything, when nothing is new.")
          .defaulted()
          .field("symptoms", &ScanParams::symptoms,
                 "What the customer or technician says is wrong with the unit, when\nthey have "
                 "said: `wrong-colors`, `flickers`, `no-response` (doesn't\nfollow the console), "
                 "`moves-wrong`, `overheats`, `dim`,\n`wrong-address`. The scan reads the report "
                 "for it first — see\n`complaint` — and files it on a repair note against the "
                 "report, so\nthe next scan and `history` keep it. Only for a scan of one unit.")
          .defaulted()
          .field("universe", &ScanParams::universe,
                 "The universe of an Art-Net rig to scan, by its number\n(`1`), the same number a "
                 "report's `universe` carries. Needed\nwhen the bench is connected to a rig of "
                 "several universes — the\nerror lists them — and left out on a bench's widget.")
          .defaulted();
  return codec;
}

// `seconds` and `interval_ms` together set how much is seen: 60 s at 1000 ms allows about 60
// polls, and 600 s at 250 ms about 2400. Mind the different units of the two. Neither range is
// checked by this mapping. `universe` is a field of its own because a UID identifies a fixture but
// does not tell which universe it hangs on.
const json::Codec& json_codec(const MonitorParams*) {
  static const auto codec =
      json::Record<MonitorParams>("MonitorParams")
          .field("uid", &MonitorParams::uid,
                 "The fixture to watch, by RDM UID (`4D50:0A1B2C3D`). Leave it out\nand the "
                 "fixture new to this bench is watched, or the only one on\nthe line; with several "
                 "to choose between, the error asks which.")
          .defaulted()
          .field(
              "seconds", &MonitorParams::seconds,
              "How long to watch for, in seconds. Default 60, maximum 600. Long\nwatches are the "
              "point — an intermittent fault needs time to\nhappen — but the call does not answer "
              "until the time is up, so\nstay inside whatever timeout this client gives a tool.")
          .defaulted()
          .field("interval_ms", &MonitorParams::interval_ms,
                 "How often to read the fixture, in milliseconds. Default 1000;\nfaster catches a "
                 "brief drop-out, slower is gentler on a busy line.")
          .defaulted()
          .field("universe", &MonitorParams::universe,
                 "The universe of an Art-Net rig to watch the fixture on, by its number\n(`1`), "
                 "the same number a report's `universe` carries. Needed\nwhen the bench is "
                 "connected to a rig of several universes — the\nerror lists them — and left out "
                 "on a bench's widget.")
          .defaulted();
  return codec;
}

// Takes a list where MonitorParams takes one UID, and leaving it out means everyone rather than a
// choice to be made. `interval_ms` paces a whole round, not a single unit. With 20 units at 80 ms
// each, a round lasts 1600 ms, so at the default interval the next starts at once and 60 s hold
// about 37 rounds, not 60. Reading `sensors` stretches each round further, and a drop-out shorter
// than the gap between two polls of a unit can pass unseen.
const json::Codec& json_codec(const MonitorLineParams*) {
  static const auto codec =
      json::Record<MonitorLineParams>("MonitorLineParams")
          .field("uids", &MonitorLineParams::uids,
                 "The units to watch, by RDM UID (`4D50:0A1B2C3D`). Leave it out to\nwatch every "
                 "unit discovery finds — the usual case.")
          .defaulted()
          .field("seconds", &MonitorLineParams::seconds,
                 "How long to watch for, in seconds. Default 60, maximum 600; the\ncall does not "
                 "answer until the time is up.")
          .defaulted()
          .field(
              "interval_ms", &MonitorLineParams::interval_ms,
              "How often to go round the line, in milliseconds. Default 1000. A\nround that takes "
              "longer than this (many units, a slow line) is\nfollowed by the next at once.")
          .defaulted()
          .field("sensors", &MonitorLineParams::sensors,
                 "Read every unit's sensors on every round too. Off by default: the\nline watch is "
                 "a drop-out detector first, and a full sensor sweep of\ntwenty movers is too slow "
                 "to be one. Status messages, DMX address\nand personality, and the comms counters "
                 "are read either way.")
          .defaulted()
          .field("universe", &MonitorLineParams::universe,
                 "The universe of an Art-Net rig to watch, by its number\n(`1`), the same number a "
                 "report's `universe` carries. Needed\nwhen the bench is connected to a rig of "
                 "several universes — the\nerror lists them — and left out on a bench's widget.")
          .defaulted();
  return codec;
}

// `issues` and `active_status` pick out parts of the report that `snapshot` carries in full, so
// all three have to come from the same capture or the row contradicts itself. Because the whole
// report is embedded, the answer grows with every fixture scanned. `new_to_bench` speaks of the
// time before this scan: it has to be settled before the new report counts as a capture, or a unit
// would find its own report and never be new. Both `desk_mode` and `complaint` may have nothing to
// say, and neither case is a fault of the fixture.
const json::Codec& json_codec(const ScanListing*) {
  static const auto codec =
      json::Record<ScanListing>("ScanListing", "One fixture scanned, with its whole report.")
          .field("uid", &ScanListing::uid)
          .field("model", &ScanListing::model)
          .field("device_label", &ScanListing::device_label)
          .field("new_to_bench", &ScanListing::new_to_bench,
                 "`true` when this bench had never captured this unit before — the\nfixture that "
                 "was just plugged in.")
          .field("rollup", &ScanListing::rollup)
          .field("issues", &ScanListing::issues,
                 "Every finding rated above `ok`, across the report's sections.")
          .field("active_status", &ScanListing::active_status,
                 "The fixture's own status messages that are live (not cleared).")
          .field(
              "desk_mode", &ScanListing::desk_mode,
              "What a lighting console calls the mode this unit is in, where the\nbench has a GDTF "
              "file for the model — the string a tech has to\nmatch in the patch, which is not the "
              "fixture's own name for the\npersonality. Absent when there is no file for it, which "
              "is the\nnormal case on a bench that has been given none. Call `desk_mode`\nbefore "
              "leaning on it: it says whether the name is exact, came from\na firmware revision "
              "neighboring this unit's (in which case the\nconsole may refuse to bind the unit at "
              "all), or is only a suggestion\nmatched on the mode's width because the file gives "
              "no RDM mapping\nat all. It is also how to read this for a report captured earlier.")
          .field("path", &ScanListing::path,
                 "Where the report was saved in the captures folder, for `compare`\nand `history`.")
          .field("uri", &ScanListing::uri)
          .field("complaint", &ScanListing::complaint,
                 "What the unit came in for — the `symptoms` given, or its current\ncomplaint from "
                 "its notes — each read against this report: the\n`evidence` that explains it "
                 "(findings, status messages and sensors\nthe report already has, worst first), "
                 "and `unexplained`: when the\nreport has a status no symptom maps (`untied`, a "
                 "maker's own status\nmost often), that it reported it and the bench can't tie it "
                 "to the\ncomplaint; else, when there is no evidence, that nothing the\nfixture "
                 "reports explains it, and what RDM cannot see (usually the\ncable, termination or "
                 "grounding).\nLead with this when it is there: it is the question the "
                 "technician\nasked. Empty when there is no complaint.")
          .field("snapshot", &ScanListing::snapshot,
                 "The full report — the same document `read_snapshot` returns.");
  return codec;
}

// Sorts what the line gave into separate lists. Six UIDs in `discovered` may come to three
// scanned, two skipped and one failed, while a pair sharing a UID stands outside that count in
// `unresolved`. `worst` covers only the scanned and the unresolved: with three clean reports and
// such a pair it is `error`, yet a unit in `failed`, a missing one in `roster` or an entry in
// `line_findings` does not raise it. A client must therefore read those lists even when `worst` is
// `ok`.
const json::Codec& json_codec(const ScanResult*) {
  static const auto codec =
      json::Record<ScanResult>(
          "ScanResult", "`scan`'s answer: what is on the line and what each unit's report says.")
          .field("line", &ScanResult::line,
                 "Where the scan happened: `the simulator`, a serial port, or `the\nVeltrix "
                 "app`. Say so when reporting back — a simulated fixture is\nnot the tech's "
                 "fixture.")
          .field("worst", &ScanResult::worst,
                 "The worst verdict among the fixtures scanned and the UIDs the sweep\ncould "
                 "not settle; absent when there was neither.")
          .field("discovered", &ScanResult::discovered,
                 "Every UID that answered discovery, whether or not it was scanned.")
          .field("unresolved", &ScanResult::unresolved,
                 "UIDs discovery reached but could not settle — two fixtures sharing\none UID "
                 "(an `error`: the pair is on the line and will misbehave\nwhenever RDM is on), "
                 "or one that answers discovery but never a\nmute (a `warning`). Not in "
                 "`discovered`, and no report exists for\nthem; the sentence says what to do.")
          .field("scanned", &ScanResult::scanned)
          .field("line_findings", &ScanResult::line_findings,
                 "What is wrong *between* the reports, which no single report can\nsay: two "
                 "units whose footprints overlap, the one unit of a model in\na different "
                 "personality from its siblings, the one unit counting\ncorrupt frames while "
                 "the rest are clean (the fault is in the run to\nthat unit), firmware drift "
                 "within a model. Worst first; `uids` are\nthe units each is about.")
          .field("roster", &ScanResult::roster,
                 "This discovery against this bench's previous one: `expected` and\n`found` "
                 "counts, `missing` (each named from its last capture — the\nunit that is dark, "
                 "unplugged or past a break in the line) and\n`arrived` (new since then — the "
                 "swap-in). The sentences are in\n`findings`, rated `ok` on purpose: the bench "
                 "cannot tell a unit\nunplugged to make room from one that lost power, so say "
                 "what is\nmissing and let the tech judge. Absent on a bench's first look.")
          .field("skipped", &ScanResult::skipped,
                 "Fixtures deliberately left alone, each saying why.")
          .field("failed", &ScanResult::failed,
                 "Fixtures that answered discovery but not the report — a unit that\ndropped "
                 "off the line mid-scan, which is itself a symptom.")
          .field("problems", &ScanResult::problems,
                 "Trouble with the scan rather than with a fixture (a report that\ncould not be "
                 "saved).");
  return codec;
}

// `worst` takes in the baseline, so it cannot show by itself whether the watch found something
// new. Set it beside `baseline_rollup`: `ok` then `error` means the fault appeared while watching,
// whereas `warning` and `warning` may mean nothing happened at all. A watch can also end early or
// be taken over, so `problems` and `notes` have to be read before trusting an `ok`: a fixture
// asked for 60 s but polled for 20 s has only been shown to hold for those 20.
const json::Codec& json_codec(const MonitorResult*) {
  static const auto codec =
      json::Record<MonitorResult>(
          "MonitorResult", "`monitor`'s answer: what the fixture did over the stretch of time.")
          .field("line", &MonitorResult::line,
                 "Where the watch happened: `the simulator`, a serial port, or the\napp's widget. "
                 "Say so when reporting back.")
          .field("uid", &MonitorResult::uid)
          .field("model", &MonitorResult::model)
          .field("device_label", &MonitorResult::device_label)
          .field("baseline_rollup", &MonitorResult::baseline_rollup,
                 "The verdict of the snapshot the watch started from — what the\nfixture looked "
                 "like before it was watched at all.")
          .field("new_to_bench", &MonitorResult::new_to_bench,
                 "`true` when this bench had never captured this unit before.")
          .field("worst", &MonitorResult::worst,
                 "The worst thing seen over the whole run, baseline included. `ok`\nafter a long "
                 "watch is the answer to \"does it drop out?\": no.")
          .field("path", &MonitorResult::path,
                 "Where the session was saved in the captures folder, for\n`session_summary` and "
                 "`history`.")
          .field("uri", &MonitorResult::uri)
          .field("summary", &MonitorResult::summary,
                 "Per-sensor min / max / average / worst, the timestamped `events`,\nand the "
                 "faults still live at the end.")
          .field("notes", &MonitorResult::notes,
                 "How the watch came about, when that was something other than\nstarting one: the "
                 "technician's own monitor view was already\nwatching this fixture, or took the "
                 "session over partway. Relay\nthese — they say what stretch of time the summary "
                 "actually covers.")
          .field("problems", &MonitorResult::problems,
                 "Trouble with the watch rather than with the fixture — a poll that\nfailed (which "
                 "ends it early), a session that could not be saved.");
  return codec;
}

// The poll counters overlap less than their names suggest. Late and missed polls were answered in
// the end, so neither is part of `silent_polls`: of 60 polls with 2 silent and 3 late, 58 were
// answered, not 55. All three name their codec explicitly, as plain counts. A missing `round_trip`
// means there was no answer to time, and must not be shown as zero, which would read as the
// quickest unit on the line.
const json::Codec& json_codec(const WatchedListing*) {
  static const auto codec =
      json::Record<WatchedListing>("WatchedListing", "One unit of a line watch.")
          .field("uid", &WatchedListing::uid)
          .field("model", &WatchedListing::model)
          .field("device_label", &WatchedListing::device_label)
          .field("baseline_rollup", &WatchedListing::baseline_rollup,
                 "What the unit looked like before it was watched at all.")
          .field("new_to_bench", &WatchedListing::new_to_bench,
                 "`true` when this bench had never captured this unit before.")
          .field("worst", &WatchedListing::worst, "The worst thing seen on this unit over the run.")
          .field("silent_polls", &WatchedListing::silent_polls, json::usize_codec(),
                 "Polls this unit did not answer.")
          .field("late_polls", &WatchedListing::late_polls, json::usize_codec(),
                 "Polls it answered late — heard, so not in `silent_polls`.")
          .field("missed_polls", &WatchedListing::missed_polls, json::usize_codec(),
                 "Polls it answered only when asked twice — likewise.")
          .field("round_trip", &WatchedListing::round_trip,
                 "How long its answers took, through this interface — see\n`session_summary`. "
                 "Absent when it answered none.")
          .field("path", &WatchedListing::path,
                 "Where its session was saved in the captures folder, for\n`session_summary` and "
                 "`history`.")
          .field("uri", &WatchedListing::uri);
  return codec;
}

// `fixtures` and `summaries` are parallel: the entry at one position in both is the same unit, so
// sorting or filtering one alone pairs units with the wrong statistics. A unit in `failed` was not
// watched and has no place in either. `silent_now` is only the state at the end; a unit that
// dropped out twice and returned is missing from it but shows up in `events`. `polls` counts
// rounds, so 30 rounds over 12 units are 360 single polls. `duration_ms` is in milliseconds, where
// a SessionListing gives seconds: 90000 here is 90 there.
const json::Codec& json_codec(const MonitorLineResult*) {
  static const auto codec =
      json::Record<MonitorLineResult>(
          "MonitorLineResult", "`monitor_line`'s answer: what every unit did, and who dropped out.")
          .field("line", &MonitorLineResult::line,
                 "Where the watch happened: `the simulator`, a serial port, or the\napp's widget. "
                 "Say so when reporting back.")
          .field("worst", &MonitorLineResult::worst,
                 "The worst thing seen on any unit over the whole run. `ok` after a\nlong watch is "
                 "the answer to \"does anything drop out?\": no.")
          .field("silent_now", &MonitorLineResult::silent_now,
                 "The units that were not answering when the watch ended — who is\nout *now*, as "
                 "opposed to who dropped out and came back (which the\n`events` say).")
          .field("polls", &MonitorLineResult::polls, json::usize_codec(),
                 "Rounds of the line completed, each a poll of every unit.")
          .field("duration_ms", &MonitorLineResult::duration_ms)
          .field("fixtures", &MonitorLineResult::fixtures, "One per unit watched.")
          .field("failed", &MonitorLineResult::failed,
                 "Units that answered discovery but not their baseline report and so\nwere not "
                 "watched — dropping off the line as the watch began is\nitself a symptom.")
          .field(
              "events", &MonitorLineResult::events,
              "Every unit's events in the order they happened, each with the\n`uid` it happened "
              "to: a sensor crossing a threshold, a fault\nappearing or clearing, a config edit at "
              "the front panel, comms\nerrors climbing, the unit going silent and coming back.")
          .field("summaries", &MonitorLineResult::summaries,
                 "Each unit's own session summary — sensor statistics (only with\n`sensors`), its "
                 "events, the faults still live at the end — in the\norder of `fixtures`.")
          .field("notes", &MonitorLineResult::notes,
                 "How the watch came about, when that was something other than\nstarting one — the "
                 "technician's own monitor view was already\nrunning, or took over partway. Relay "
                 "these.")
          .field("problems", &MonitorLineResult::problems,
                 "Trouble with the watch rather than with a unit.");
  return codec;
}

}  // namespace veltrix::mcp::server
