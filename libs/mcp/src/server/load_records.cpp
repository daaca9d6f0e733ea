/*
 * Describes to JSON the arguments of load, sweep and desk_mode, the results of load and desk_mode,
 * and the smaller records these use. Each json_codec overload is picked by its pointer type and
 * hands back one codec that ties JSON keys to struct members and carries a description of most of
 * them. The descriptions are working text: they tell the calling assistant when to ask the
 * technician, what to say and how to read a value. The defaults they quote are applied elsewhere,
 * for load and sweep in BenchServer's methods, so the text and that code have to change together.
 */
#include "veltrix/mcp/server/load_records.hpp"

#include "veltrix/json/record.hpp"

namespace veltrix::mcp::server {

// The pointer is unnamed and never read; its type alone selects the overload, so a null pointer of
// the right type is enough. Elements of LoadParams::slots have this type, and BenchServer::load
// copies each into the request as a (channel, value) pair. Channels count from 1, so channel 1 is
// the slot at the fixture's start address.
const json::Codec& json_codec(const SlotLevel*) {
  // Built on the first call and kept for the life of the program; C++ makes that first
  // initialization happen once even when several threads arrive together. The other overloads here
  // rely on the same pattern.
  static const auto codec =
      json::Record<SlotLevel>("SlotLevel", "One channel of a `load` held at its own level.")
          .field("channel", &SlotLevel::channel, "The fixture's channel, 1 for its first slot.")
          .field("value", &SlotLevel::value, "Its level, 0–255.");
  // Returning a reference works only because codec is static; with a plain local it would dangle
  // as soon as the function returned.
  return codec;
}

// The defaults in these texts match the value_or calls in BenchServer::load: level 255, seconds
// 120, interval_ms 1000. Changing one side alone would make the tool do something other than what
// it tells its caller. The uid has no default because the question to the technician is built
// around it before anything is driven.
const json::Codec& json_codec(const LoadParams*) {
  // Adjacent literals join with nothing between them, so each piece has to end in a space or a
  // line break or two words run together. A defaulted() belongs to the field just before it, so a
  // new field must not be slipped in between the two.
  static const auto codec =
      json::Record<LoadParams>("LoadParams")
          .field("uid", &LoadParams::uid,
                 "The fixture to drive, by RDM UID (`4D50:0A1B2C3D`) — from `scan`\nwhen the "
                 "technician has not said it. Required: the question put\nto the technician names "
                 "the unit, and a unit chosen after they\nanswered could be one they never saw "
                 "named (10-22 L8). Ask before\ndriving a unit the technician has not just named — "
                 "a fixture on a\nrig goes bright when this runs.")
          .field("level", &LoadParams::level,
                 "The level every slot of the fixture's footprint is held at,\n0–255. Default 255. "
                 "Below full is for a unit the technician wants\neased into; a level of 0 measures "
                 "nothing, since that is the\nfixture at rest.")
          .defaulted()
          .field("slots", &LoadParams::slots,
                 "Channels held at a level of their own instead of `level`, counted\nfrom the "
                 "fixture's start address (channel 1 is its first slot).\nFull is not output on "
                 "every channel: a color macro, a program or\na dimmer-mode channel at 255 selects "
                 "something else — an ADJ 5PX\nin 12-channel mode driven at full on every slot "
                 "lights UV only. If\nthe result carries a note that the footprint went out blind, "
                 "or\nthe technician says the unit did not look fully lit, ask them (or\nthe "
                 "fixture's manual) which channels those are and hold them at 0.\nA model whose "
                 "model file already says so needs none of this: its plan\nis applied without "
                 "being asked, and these go on top of it. Only\nthe fixture's own channels, 1 to "
                 "its footprint (on a rack, its\nmodules' channels as absolute DMX): any other is "
                 "refused and\nnothing is driven, since on a live line it is another fixture's.")
          .defaulted()
          .field("seconds", &LoadParams::seconds,
                 "How long to hold output, in seconds. Default 120, maximum 600. A\nfan answers in "
                 "ten seconds and a temperature takes minutes, so a\nthermal question needs the "
                 "longer hold; the call does not answer\nuntil output is back down.")
          .defaulted()
          .field("interval_ms", &LoadParams::interval_ms,
                 "How often to re-read the fixture while it is driven, in\nmilliseconds. Default "
                 "1000.")
          .defaulted()
          .field("universe", &LoadParams::universe,
                 "The universe of an Art-Net rig the fixture is on, by its number\n(`1`), the same "
                 "number a report's `universe` carries. Needed when the bench is connected to a "
                 "rig of several\nuniverses, and left out on a bench's widget. Through an "
                 "Art-Net\nnode only the technician drives a fixture, for now.")
          .defaulted();
  return codec;
}

// The names differ from the request's: modes goes into request.personalities. The defaults live in
// BenchServer::sweep and are not all those of load: seconds is 30 here against 120 there, because
// the time counts for each mode. Four modes under `load` at the default are therefore held for 120
// s in all, before the time spent changing and reading them.
const json::Codec& json_codec(const SweepParams*) {
  // The texts for level, seconds and interval_ms open with `check: load` because they matter only
  // there; BenchServer::sweep still fills all three into the request for a snapshot sweep.
  static const auto codec =
      json::Record<SweepParams>("SweepParams")
          .field("uid", &SweepParams::uid,
                 "The fixture to sweep, by RDM UID (`4D50:0A1B2C3D`) — from `scan`\nwhen the "
                 "technician has not said it. Required, as for `load`: the\nquestion put to the "
                 "technician names the unit.")
          .field("modes", &SweepParams::modes,
                 "The personalities to run the check in, by number. Every one the\nunit lists when "
                 "left out; each is run once, lowest first.")
          .defaulted()
          .field("check", &SweepParams::check,
                 "`snapshot` (the default) reads the report in each mode; `load`\nalso drives the "
                 "footprint and reads what moved, as `load` does.")
          .field("level", &SweepParams::level,
                 "Under `check: load`, the level each mode's footprint is held at,\n0–255. Default "
                 "255.")
          .defaulted()
          .field("seconds", &SweepParams::seconds,
                 "Under `check: load`, how long each mode is held, in seconds.\nDefault 30, "
                 "maximum 600 — per mode, so the call takes that times\nthe number of modes.")
          .defaulted()
          .field("interval_ms", &SweepParams::interval_ms,
                 "Under `check: load`, how often each mode is re-read, in\nmilliseconds. Default "
                 "1000.")
          .defaulted()
          .field("universe", &SweepParams::universe,
                 "The universe of an Art-Net rig the fixture is on. Through a node\nonly the "
                 "technician sweeps a fixture's modes, for now.")
          .defaulted();
  return codec;
}

// One optional key takes three kinds of value: a UID, a snapshot's path or its uri. The codec does
// not tell them apart, so whoever reads the member has to. An empty object is a valid call and
// means the most recent report.
const json::Codec& json_codec(const DeskModeParams*) {
  static const auto codec =
      json::Record<DeskModeParams>("DeskModeParams")
          .field("fixture", &DeskModeParams::fixture,
                 "The fixture, by RDM UID (`4D50:0A1B2C3D`) for its most recent\nreport — or a "
                 "snapshot's `path` or `uri` to read an older\nvisit. Leave it out for the most "
                 "recent report on the bench, which\nis the unit the tech is working on.")
          .defaulted();
  return codec;
}

// Carried by LoadResult under profile_plan. The file and source texts are there to be quoted when
// someone asks why a channel was not at full, so they need to stay readable to a person;
// personality and slots go out without a description.
const json::Codec& json_codec(const ProfilePlanResult*) {
  static const auto codec =
      json::Record<ProfilePlanResult>("ProfilePlanResult",
                                      "A model file's load plan, as the `load` tool applied it.")
          .field("file", &ProfilePlanResult::file, "The model file in the bench's library.")
          .field("personality", &ProfilePlanResult::personality)
          .field("slots", &ProfilePlanResult::slots)
          .field("source", &ProfilePlanResult::source,
                 "How the curator established it — the manual and the bench run.");
  return codec;
}

// By these descriptions, a fan that reads 1000 before, 1800 at its highest and 1500 at the end has
// peak 1800 and change 500. A sensor that falls from 40 to 35 has change -5, so a reader must not
// take a negative change for an error. The peak is measured by distance from before, which for a
// falling value makes it the lowest reading.
const json::Codec& json_codec(const Movement*) {
  // The moved text asks for the opposite of the usual reading: a false beside neighbors that are
  // true is the result worth reporting, so sensors that stayed still must not be dropped from the
  // list.
  static const auto codec =
      json::Record<Movement>("Movement",
                             "One sensor's before and after, as the `load` tool hands it out.")
          .field("sub_device", &Movement::sub_device,
                 "The fixture's own sensor, or a module's: 0 is the fixture itself,\nanything else "
                 "is that sub-device (a rack's channel).")
          .field("name", &Movement::name)
          .field("unit", &Movement::unit)
          .field("before", &Movement::before, "What it read before output started.")
          .field("after", &Movement::after, "What it read on the last reading before output ended.")
          .field("peak", &Movement::peak,
                 "The furthest it got from `before` while driven — not always\n`after`, for a fan "
                 "that spikes and settles.")
          .field("change", &Movement::change,
                 "`after - before`, signed. Not everything rises under load.")
          .field("moved", &Movement::moved,
                 "Whether it moved at all. A load or current sensor that did *not*\nwhile its "
                 "neighbors did is the finding: a blown lamp, a dead\ntriac, an output stage that "
                 "is not switching.")
          .field("severity_before", &Movement::severity_before)
          .field("severity_after", &Movement::severity_after);
  return codec;
}

// Four layers decide a channel's level, and the texts give their order: slots wins over
// profile_plan, which wins over rested, which wins over level. With level 255, a channel rested at
// 0, set to 10 by the plan and to 128 in slots is held at 128. Without the last it would be 10,
// and without the plan as well, 0.
const json::Codec& json_codec(const LoadResult*) {
  // Two keys can be missing from the JSON: profile_plan when there is no plan and rested when its
  // list is empty. The other lists, such as appeared and problems, carry no such mark. An outcome
  // of `nothing_moved` has to keep its warning, since a reader could otherwise report the unit as
  // healthy.
  static const auto codec =
      json::Record<LoadResult>("LoadResult",
                               "`load`'s answer: what the fixture did while it was driven.")
          .field("line", &LoadResult::line,
                 "Where this happened: `the simulator`, a serial port, or the app's\nwidget. Say "
                 "so when reporting back.")
          .field("uid", &LoadResult::uid)
          .field("model", &LoadResult::model)
          .field("device_label", &LoadResult::device_label)
          .field("outcome", &LoadResult::outcome,
                 "`moved` — something answered the level — or `nothing_moved`, which\nis "
                 "**inconclusive and not a clean bill of health**.")
          .field("summary", &LoadResult::summary,
                 "The one-line answer, already written for the technician.")
          .field("level", &LoadResult::level,
                 "The level every slot was held at, and for how long it actually\nwas — a "
                 "cancelled call reports the stretch it managed.")
          .field("slots", &LoadResult::slots,
                 "The channels held at a level of their own instead, as asked.")
          .field("profile_plan", &LoadResult::profile_plan,
                 "The load plan this model's file in the PID library gave for the\npersonality the "
                 "unit is in, when there was one — applied before\n`slots`, which win channel by "
                 "channel. Quote `file` and `source`\nif the technician asks why a channel was not "
                 "at full.")
          .omit_when_none()
          .field("rested", &LoadResult::rested,
                 "Channels the fixture's own slot table says are not output at full —\na macro, "
                 "color wheel, effect, speed or control — held at its\ndefault (or 0) instead. "
                 "Under `profile_plan` and `slots`, which win\nchannel by channel — pass one in "
                 "`slots` to drive it differently.")
          .omit_when_empty()
          .field("held_s", &LoadResult::held_s)
          .field("channels", &LoadResult::channels, json::usize_codec(),
                 "How many slots were driven.")
          .field("sensors", &LoadResult::sensors,
                 "Every sensor the fixture reports, the ones that moved first.")
          .field("appeared", &LoadResult::appeared,
                 "Conditions the fixture raised while it was driven that were not\nthere at idle — "
                 "the over-current or over-temperature that only\nexists under load. The most "
                 "valuable thing this tool returns.")
          .field(
              "output_ended", &LoadResult::output_ended,
              "Whether output was ended before this answered. Always true except\nwhere the widget "
              "refused, which needs a person at the bench —\nsay so immediately if it is false.")
          .field("notes", &LoadResult::notes,
                 "What to know about the run itself: how long it was held, why a\nrack's modules "
                 "were driven separately, and the standing caveat\nthat movement is not proof "
                 "output caused it.")
          .field("problems", &LoadResult::problems,
                 "Trouble with the measurement rather than with the fixture.");
  // The codec only translates. Rules such as sensors that moved coming first must already hold in
  // the LoadResult it is given.
  return codec;
}

// Two counts keep the cases apart. An empty folder gives profiles 0 and no problems; a folder
// whose one file cannot be read gives profiles 0 and one sentence in problems. Only the first
// means that files still have to be put there.
const json::Codec& json_codec(const LibraryState*) {
  static const auto codec =
      json::Record<LibraryState>("LibraryState",
                                 "The state of the bench's console-profile folder, so \"no match\" "
                                 "and \"no\nfiles\" never read the same.")
          .field("dir", &LibraryState::dir, "The folder, under the home folder as `~/…`.")
          .field("profiles", &LibraryState::profiles, json::usize_codec(),
                 "Fixture types read. Zero means the tech has not put the console's\nfiles in the "
                 "folder yet — tell them where it is.")
          .field("problems", &LibraryState::problems,
                 "Files in the folder that could not be read, one sentence each.");
  return codec;
}

// The members mode, mode_source and mode_candidates have to be read together. A mapping from the
// personality number gives a mode with source `rdm`. Without one, a unit 12 channels wide gets a
// mode with source `width` if exactly one mode in the file is 12 wide; if two are, mode is absent
// and both names stand in mode_candidates.
const json::Codec& json_codec(const DeskModeResult*) {
  // The two firmware flags call for different behavior: approximate is a caveat to pass on with
  // the mode, while firmware_placeholder is mentioned only when someone asks. Merging them or
  // swapping their texts would have the assistant warn about the wrong one.
  static const auto codec =
      json::Record<DeskModeResult>(
          "DeskModeResult",
          "`desk_mode`'s answer: what the lighting console calls the mode this\nfixture is in.")
          .field("uid", &DeskModeResult::uid)
          .field("model", &DeskModeResult::model)
          .field("device_label", &DeskModeResult::device_label)
          .field("snapshot_path", &DeskModeResult::snapshot_path,
                 "The report this was read from — no fixture was touched.")
          .field("taken_at_unix_ms", &DeskModeResult::taken_at_unix_ms)
          .field("taken_at", &DeskModeResult::taken_at)
          .field("mode", &DeskModeResult::mode,
                 "The answer: the console's name for the mode the unit is set to, as a\ntech would "
                 "have to pick it in the patch. `None` when no console\nprofile covers this model "
                 "— which is not a fault, only the bench\nhaving no file to read.")
          .field("mode_source", &DeskModeResult::mode_source,
                 "How `mode` was arrived at. `rdm` is the profile's own mapping from\nthe "
                 "personality number, which is what the console does. `width` is a\n*suggestion*: "
                 "the file gives no mapping for this unit and exactly\none of its modes is as wide "
                 "as the unit says its personality is —\nlikely right, but say so as a suggestion "
                 "rather than as the console's\nanswer. Absent when there is no mode.")
          .field("mode_candidates", &DeskModeResult::mode_candidates,
                 "The modes a width match could not choose between — more than one\nmode of the "
                 "file is that wide. `mode` is then absent on purpose:\nthe unit is in one of "
                 "these and nothing says which, and naming one\nof two same-width modes is the "
                 "fault this whole report exists to\ncatch. Read them out as candidates.")
          .field("approximate", &DeskModeResult::approximate,
                 "`true` when no revision of the profile covers this unit's firmware\nand the name "
                 "came from a neighboring one. The name is nearly\nalways still right, but the "
                 "console may refuse to bind the unit —\nsay so rather than reporting the mode "
                 "flatly.")
          .field("firmware_placeholder", &DeskModeResult::firmware_placeholder,
                 "`true` when the file's one software version is a placeholder (`0x0`\nor `0x1`) "
                 "and its mapping was therefore taken as covering whatever\nfirmware the unit runs "
                 "— the shape every Martin file on this bench\nhas. Not a caveat on the mode name "
                 "and nothing for the tech to do:\nmention it only if asked whether the firmware "
                 "was checked, and say\nthat the file does not track firmware at all.")
          .field("findings", &DeskModeResult::findings,
                 "The sentences — the caveat first where there is one, then the mode\nitself: a "
                 "firmware no revision covers, a personality the profile\ndoes not list, no "
                 "profile for the model, no files at all.")
          .field(
              "desk", &DeskModeResult::desk,
              "The whole match: the three identifiers it was keyed on, the file it\ncame from, and "
              "`modes` — every personality of that firmware with\nthe console's name for it, which "
              "is what answers \"so what should the\nconsole be patched for instead?\".")
          .field("library", &DeskModeResult::library,
                 "The folder of `.gdtf` files this was read against.");
  // No field of this record has an omit mark, unlike profile_plan and rested in LoadResult, so how
  // an absent mode is written depends on the member's own codec.
  return codec;
}

}  // namespace veltrix::mcp::server
