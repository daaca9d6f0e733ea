// The tool descriptions assistants read: when to use each tool, what it costs
// the technician and how to read its answer. One line each.

#include "tool_descriptions.hpp"

namespace veltrix::mcp::server::descriptions {

// The keyword extern is needed because a const at namespace scope is otherwise private to its own
// source file. The compiler joins neighboring literals with nothing between them, so each piece
// carries its own trailing space: without the one after "report" in the first piece, the text
// would read "reportof each". The field names in backticks are plain text that no compiler checks
// against the answer, so renaming a field means searching these strings as well. Both points hold
// for the other descriptions too.
extern const std::string_view scan =
    "Scan the fixtures plugged into this bench right now and return a full diagnostic report "
    "of each. It asks the fixtures questions and changes nothing on them. With no arguments it "
    "scans whatever is on the line that has never been scanned here before (the unit the tech "
    "just plugged in), and everything on the line if all of it has been seen; pass `uid` for "
    "one fixture or `all` for every one. Each report is the same document `read_snapshot` "
    "returns and is saved to the captures folder, so `compare` and `history` can use it "
    "afterwards. Read `rollup` first, then the non-OK findings; check `extras.comms` (the "
    "cable) before blaming the fixture. `line_findings` is what is wrong between the reports — "
    "overlapping footprints, the odd personality out, the one unit counting corrupt frames "
    "while the others are clean — and belongs to the line, not to any one fixture; read it "
    "before the per-fixture findings when more than one unit was scanned. `roster` is this "
    "discovery against the bench's previous one — who is missing since then (named from their "
    "last capture) and who is new — which is the first thing to report when a unit the tech "
    "expects is not in `discovered`. `skipped` and `failed` say what was left and what would "
    "not answer, and `unresolved` names a UID discovery reached but could not list — two "
    "fixtures sharing one UID, usually a cloned control board — which is a fault of the line "
    "rather than of any one report; an `unresolved` entry with id `discovery-stopped` means "
    "the search hit a limit before it finished (a noisy or unterminated line, usually), so a "
    "unit may be on the line and missing from `discovered`. Needs Veltrix connected to a "
    "widget on this machine (or a server started with --sim); the error says so when it is not.";

// The 60 and 600 seconds are only words here; editing them changes what a caller is told, not how
// long the tool runs. At one reading a second the default comes to about 60 readings, and the
// longest run blocks the caller for ten minutes, hence the advice on waiting and time-outs. A
// technician's running session may have begun long before the call, so its length need not match
// the one asked for, and the text sends the reader to `started_ms` and `polls`.
extern const std::string_view monitor =
    "Watch one fixture on the bench over a stretch of time and report what happened — for the "
    "fault that a single scan cannot catch: the unit that drops out, warms up, or flickers "
    "only now and then. Takes a baseline snapshot, then reads the fixture every second until "
    "the time is up (default 60 s, max 600), and answers with per-sensor min / max / average "
    "and a timestamped list of what changed: a sensor crossing a threshold, a fault appearing "
    "or clearing, the DMX address or personality being edited at the front panel, comms errors "
    "climbing (the wiggle-the-cable test — that points at the cable, connector or termination, "
    "not the fixture), and the device going silent and coming back. `worst` of `ok` after a "
    "long watch is a real answer: nothing happened. The call blocks for the whole duration, so "
    "ask for a length the technician is willing to wait and this client will not time out. The "
    "session is saved, so `session_summary` and `history` can read it later. If the technician "
    "is already monitoring this fixture in Veltrix, the answer is their session rather than a "
    "second one, and `notes` says so — read the summary's own `started_ms` and `polls` in that "
    "case. Needs Veltrix connected to a widget on this machine (or a server started with "
    "--sim).";

// Two fields answer different questions and the wording must keep them apart: `silent_now` is the
// state at the end, while `events` is what happened on the way. A unit that goes silent at 20 s
// and returns at 25 s of a 60 s watch is in `events` but not in `silent_now`, so a reader who
// checks only the latter would miss the very fault the tool is for. Sensors are off unless asked
// for, because reading them lengthens each round and a short drop-out could fall between two
// probes.
extern const std::string_view monitor_line =
    "Watch every fixture on the line at once over a stretch of time and report who dropped out "
    "— for the rig where something goes dark or flickers and the question is *which one*. "
    "Takes a baseline report of every unit (or the `uids` given), then goes round the line "
    "every second until the time is up (default 60 s, max 600), probing each unit and reading "
    "its status messages, DMX config and comms counters; sensors only with `sensors: true`, "
    "since a full sensor sweep of a whole rig is too slow to catch a brief drop-out. Answers "
    "with `silent_now` (who is not answering at the end), `events` in time order with the "
    "`uid` each happened to (going silent and coming back are the ones this exists for; a "
    "config edit, a fault appearing, comms errors climbing are the rest), one row per unit in "
    "`fixtures`, and each unit's own summary. `worst` of `ok` after a long watch is a real "
    "answer: nobody dropped out. A unit going silent and coming back is a connector or a power "
    "feed on the run to *that* unit; every unit going silent together is upstream of all of "
    "them — the cable from the console, a splitter, the widget. The call blocks for the whole "
    "duration, so ask for a length the technician is willing to wait and this client will not "
    "time out. Each unit's session is saved to its own history, so `session_summary` and "
    "`history` can read it later. If the technician is already monitoring in Veltrix, the "
    "answer is their session and `notes` says so. Needs Veltrix connected to a widget on this "
    "machine (or a server started with --sim).";

// This text is where the assistant learns that the call makes a fixture bright and hot, so the
// warning stands in capitals and comes before the advice on reading results. Channel levels come
// from several sources: `slots` for named channels, a load plan where the model has one, the
// default for channels listed in `rested`, and `level` or full for the rest. A sensor that stays
// put therefore says something only if its channel was really driven, which is what `profile_plan`
// and `rested` let the reader check. For the same reason `nothing_moved` must not be reworded into
// a pass.
extern const std::string_view load =
    "Drive this fixture and report what moved — for the fault that only exists while the "
    "fixture is working. Takes the unit's `uid` always — `scan` first when the technician has "
    "not said which. Holds every slot of its footprint at full (or `level`; `slots` holds "
    "named channels at their own level — see there, because full is not output on a "
    "color-macro or program channel — and a model whose file in the PID library carries a load "
    "plan for its current personality gets that plan applied first, reported in "
    "`profile_plan`; channels the fixture's own slot table calls a macro, color wheel, effect, "
    "speed or control are held at its default instead, reported in `rested`), re-reads it "
    "every second for the hold (default 120 s, max 600), then ENDS OUTPUT and answers with "
    "each sensor's before and after, and with any condition that appeared and was not there at "
    "idle. This is the only tool that makes a fixture do something rather than asking it a "
    "question, and it drives it only in order to measure it: output is brought down inside the "
    "call, always, including when this client gives up on it. THE FIXTURE GOES BRIGHT AND HOT "
    "WHEN THIS RUNS — check with the technician before driving a unit they have not just asked "
    "about, and never run it on a fixture that is patched into a running show. What to read: a "
    "load or current sensor that does NOT move while its neighbors do is a blown lamp, a dead "
    "triac or an output stage that is not switching — the diagnosis a tech would otherwise "
    "make with a meter. A fan still at idle RPM under full output is a fan-control fault, and "
    "answers in ten seconds. A temperature needs minutes, so ask for the longer hold when the "
    "question is thermal. `appeared` is the over-current or over-temperature the bench never "
    "sees at rest, and is usually the answer. `nothing_moved` is INCONCLUSIVE, not a clean "
    "bill of health: a sensor slower than the hold, a personality that ignores these slots, "
    "and a fixture that is simply well all read the same way. Two things this can never tell "
    "you: what Color the fixture went and where it POINTED — those are the technician's eyes, "
    "so ask them to watch the unit while this runs — and anything at all about a fixture that "
    "answers no RDM. A fixture reporting no sensors is refused rather than driven, since there "
    "would be nothing to measure. When this client can ask the technician, the server asks "
    "them before driving anything, and a refusal is an error that calling again will not get "
    "round. Needs Veltrix connected to a widget on this machine (or a server started with "
    "--sim).";

// The word in `check: load` is the one the SweepToolCheck codec spells, so the two must stay
// equal. The limit of 512 counts the last slot used: at address 500 a mode of 13 slots ends at 512
// and fits, while one of 14 would end at 513 and is skipped. `seconds` applies to each mode, so
// four modes at the default 30 hold the load for 120 seconds in all, before the reports are
// counted. `restored` is to be told first because a unit left in another mode no longer matches
// its console patch.
extern const std::string_view sweep =
    "Run the same check in each DMX personality (mode) of a fixture, then PUT THE ORIGINAL "
    "MODE AND ADDRESS BACK — for \"fine in one mode, wrong in another\". Takes the unit's `uid` "
    "always. For each mode in `modes` (every one it lists when left out) it sets the mode and "
    "reads it back, takes a fresh report, and with `check: load` drives the footprint and "
    "reads its sensors as `load` does (`level`, `seconds` per mode, default 30, and the model "
    "file's load plan for each mode; no per-channel levels, since channel 9 is a different "
    "function in each mode). Then it puts the unit back inside the same call, always — "
    "including when this client gives up on it — and answers with one column per mode and "
    "`differences`: each report line, sensor that moved under load or status that appeared "
    "under load in some modes and not others, with the modes it was seen in. That difference "
    "is the finding: a fault only in Extended mode is the mode or its firmware, not the cable. "
    "`restored: false` means the unit could not be put back — tell the technician first, with "
    "the mode it was in (`original`). A mode whose footprint would run past 512 at the unit's "
    "address is skipped, never sent, and so is a wider mode whose extra channels are another "
    "unit's on the line — that column names the unit. Units the technician left alone are "
    "never asked where they are, so `notes` lists them as not checked. It changes the "
    "fixture's configuration while it runs, so a console patched to it sees the wrong mode for "
    "the length of the call: check with the technician before sweeping a unit they have not "
    "just asked about, never sweep one patched into a running show, and with `check: load` the "
    "fixture goes bright and hot in each mode. Under a load, each mode starts warmer than the "
    "last, so a temperature that differs only in the later modes may be heat, not the mode — "
    "the record's `notes` say so. Never a channel walk: that is a person's eye, run from "
    "Veltrix. When this client can ask the technician, the server asks before changing "
    "anything, and a refusal is an error that calling again will not get round. Needs Veltrix "
    "connected to a widget on this machine (or a server started with --sim).";

// The order here is newest first, the reverse of `history`, so an assistant moving between the two
// must not assume that the first entry means the same thing. The text works as a signpost: it
// names the tool for one report and the tool for a unit's past. The hint about a UID that appears
// more than once is there because a single visit has no earlier one to be set against.
extern const std::string_view list_snapshots =
    "Every diagnostic snapshot the bench has on disk, newest first: which fixture (UID, model, "
    "label), when, and its overall verdict. `issues` counts what was not OK. Start here to see "
    "what was captured; then `read_snapshot` one, or `history` a UID that appears more than "
    "once.";

// The promise of newest first rests on the store, since BenchServer::list_sessions adds rows in
// the order it receives them. How long a session ran is the largest poll time found in its lines,
// not the difference between two clock readings. A change to either rule in the code has to be
// carried into this wording.
extern const std::string_view list_sessions =
    "Every live-monitoring session on disk, newest first: the fixture, when it started, how "
    "long it ran and the worst thing it saw. A session is the record of a fixture watched over "
    "time — the way an intermittent fault or a thermal climb gets caught. `session_summary` "
    "gives the detail.";

// The field names match those in the InterruptedTask codec. The last sentence agrees with
// BenchServer::session_summary, which sets `complete` from whether the saved session holds a
// summary; a run that died before writing one is therefore still readable, with its figures
// rebuilt from the polls. The text keeps saying that the tool only reads, so that an assistant
// sends the technician to Veltrix or the command line and does not look for a way to close the run
// itself.
extern const std::string_view interrupted =
    "What a run that was killed or crashed left on this machine — Veltrix's, the CLI's or a "
    "server's: a monitoring session that never got its summary, a channel walk cut off "
    "partway, a load or DMX output that was up when it died, a mode sweep that may have left a "
    "fixture in another DMX mode (`sweep`: the mode and address it was found in, and the mode "
    "it was last sent). Each task with the fixture, the line, its file and `holds_output`. "
    "Read-only: the technician deals with them in Veltrix, which offers to on launch, or with "
    "`veltrix-cli recover`. DMX a dead run left up ends at the next RDM exchange on that line; "
    "until then the fixture may still be lit, which is worth telling them when `holds_output` "
    "is true and `simulated` is not. A session listed here reads as incomplete in "
    "`session_summary` until it is closed.";

// The address is ruled out in so many words because a template is meant for many units: one that
// carried address 1 would put each unit it was applied to at 1, and they would all follow the same
// channels. `uid` selects by the fixture's model and firmware as last reported, so it needs a
// report on disk but no fixture on the line.
extern const std::string_view templates =
    "The settings templates this bench has filed — for each model and firmware, the "
    "configuration a rental house or shop wants every unit of it on: personality, lamp-on "
    "mode, the pan/tilt flags, the E1.37-1 no-signal modes and dimmer settings, each in the "
    "reference unit's own words. The DMX address is never among them: it is the one setting "
    "that must differ between units. Answers \"what should this model be set to?\" and \"is the "
    "shop standard written down?\"; with `uid`, the template for that fixture's model, read "
    "from its latest report on disk. Applying one touches a fixture, so it is done in Veltrix "
    "(or `veltrix-cli template --use NAME`) rather than here — this tool reads.";

// The schema address in this text is followed literally by clients, so it has to change whenever
// the resource does. The description of scan calls its reports the same document, which means that
// a field renamed here must be looked for there too. The order of reading matters: a bad cable can
// make a sound fixture look faulty, so the comms counters come before any verdict on the unit.
extern const std::string_view read_snapshot =
    "The full diagnostic report of one snapshot — identity, `rollup`, `sensors` with their "
    "thresholds, `config` (address, personality, the per-channel slot table), `status` (the "
    "fixture's own faults), `queued` (changes made at the front panel), `extras` (device "
    "state: locks, power state, presets, no-signal behavior, comms error counters), "
    "`self_test`, `parameters` (every PID it supports, manufacturer ones named where the "
    "fixture or a table could) and `problems`. Shape: the "
    "`veltrix://schema/diagnostic-snapshot` resource. Read `rollup` and the non-OK findings "
    "first; check `extras.comms` (the line) before blaming the fixture.";

// `round_trip` is in microseconds while the E1.20 figure is quoted in milliseconds, so 2 ms would
// be 2000 here. A p95 of 3000 still proves nothing against the fixture, because USB and the widget
// are part of it; only a rise between runs measured the same way means something. The summary
// described is either the saved one or, for a session that never got its own, one rebuilt from its
// polls, and the report's `complete` tells which.
extern const std::string_view session_summary =
    "What a monitoring session saw: per-sensor min / max / average / worst over the run, the "
    "timestamped `events` (a sensor crossing a threshold, a status message appearing or "
    "clearing, a config change, comms errors climbing — the wiggle-the-cable test — the device "
    "going silent and coming back), and `active_status`, the faults still live at the end. "
    "`sensors[].worst` above `ok` with a clean baseline means the fault only shows under load "
    "or heat. `round_trip` is the spread (min / p50 / p95 / max, in microseconds) of how long "
    "the unit took to answer each poll's probe, measured through this interface — USB and the "
    "widget as well as the fixture, so never read it against E1.20's 2 ms; a p95 climbing "
    "between `round_trip_dark` and a load run's own `round_trip`, or against the same unit's "
    "earlier sessions, is a unit slowing down before it ever answers late.";

// Sorting the pair by time matters because the wording of a change depends on direction: a finding
// present only in the later report has appeared, and with the two swapped it would read as
// cleared. A `worst` of `ok` says that nothing got worse, not that nothing changed, so the list of
// changes is still worth reading. Two different fixtures are compared and not refused, which is
// why the reader is told to look at `same_unit`.
extern const std::string_view compare =
    "What changed between two snapshots, earlier first whichever order they are given: "
    "verdict, findings that appeared or cleared, status messages, each sensor's movement (and "
    "whether it crossed a threshold), DMX address / personality / footprint, firmware, hour "
    "counters, front-panel changes, device-state readings, per-PID problems, and sub-devices "
    "that came or went. Each change has its own severity and a sentence; `worst` is `ok` when "
    "nothing got worse. Give one UID to compare a unit's two latest reports (before / after a "
    "repair); `same_unit: false` means the two files are different fixtures.";

// `recurring` counts visits, not readings: an issue found in three of five visits counts as 3, and
// this works only while issue ids stay the same from one visit to the next. Rewording an issue's
// title is harmless to the count, but changing its id splits one fault into two. Double quotes
// inside the text need a backslash, while single quotes and backticks do not.
extern const std::string_view history =
    "One fixture across every bench visit on disk, oldest first: each snapshot's verdict, "
    "firmware, hour counters (the unit's lifetime figure where its counter was reset, with "
    "both in `lifetime` and its `notes` saying so), the issues it had (stable ids, so the same "
    "fault reads the same every time), what changed since the previous visit, and the repair "
    "`notes` the technician wrote against it — what the bench *did* to the unit, in their "
    "words (\"replaced fan, reseated ribbon\"), which is where 'what did we do to this last "
    "time?' is answered; the unit's monitoring sessions; `notes` about the unit in general; "
    "the channel `walks` — a person checking each channel by eye, with what failed and their "
    "note, under the visit they were taken against or on the history; the `loads` — each time "
    "the unit was driven while its sensors were read, with what it came to (the full report is "
    "the resource at its `uri`); and `recurring`, each issue id with how many visits it "
    "appeared in. This is where 'it has been hot three times in two months' comes from. Empty "
    "`visits` means the UID was never captured here.";

// The flags differ in weight, and the text spends its length on keeping them apart. `approximate`
// calls for a caveat, `firmware_placeholder` calls for none, and `footprint_mismatch` overrules
// the name itself: if the file gives a mode 16 slots and the unit reports 20, the name belongs to
// some other mode. A missing `footprint` in a row means an unknown width and must not be read as
// zero. With no profiles at all the answer is where to put the files, not a fault in the fixture.
extern const std::string_view desk_mode =
    "What the lighting console calls the DMX mode this fixture is in — the answer to \"the "
    "colors are wrong and there is no error code\", which is nearly always a mode mismatch: the "
    "console is patched for one mode and the fixture is set to another, so every channel lands "
    "one slot out. A report already says which personality *number* the fixture is in and the "
    "fixture's own name for it, but the name in the console's patch is a different string, and "
    "it is the one the tech has to match. This reads it out of the GDTF fixture-type files the "
    "bench has been given — the same files loaded into the console — and needs no fixture: it "
    "works on a report captured months ago. `mode` is the answer; `desk.modes` is every "
    "personality of that firmware with the console's name for it, which is what to quote when "
    "the tech asks what they should be patched for instead. `approximate: true` means no "
    "revision of the profile covers this unit's firmware — the mode name is nearly always "
    "still right, but the console may hold the fixture type and still refuse to bind this "
    "unit, which is worth saying. `firmware_placeholder: true` is the opposite and needs no "
    "caveat at all: the file declares a single placeholder version (`0x0` or `0x1`) rather "
    "than real revisions, so it tracks no firmware and its mapping was read as covering this "
    "one — the shape every Martin file has. Do not report it as an approximation, and raise it "
    "only if the tech asks whether the firmware was checked. `footprint_mismatch: true` is the "
    "stronger signal and means the name is wrong: the mode resolved, but the file says it "
    "takes a different number of DMX slots (`profile_footprint`) than the unit says its "
    "personality takes (`footprint`), so it is not the mode this fixture is in — the file's "
    "mode list has almost certainly been renumbered since this firmware. Each row of "
    "`desk.modes` carries that width too, which is how to answer \"which mode should I patch?\" "
    "when the tech knows how many channels they have room for; a row with no `footprint` means "
    "the file gave no width worth trusting, never that the mode is empty. `library.profiles` "
    "of 0 means the bench has no console files yet rather than that anything is wrong: say "
    "which folder to put them in (`library.dir`). Read-only and offline.";

}  // namespace veltrix::mcp::server::descriptions
