// JSON forms of the mode sweep's request and records. The records never write
// null: an absent optional is left out, and so are the record's empty
// `restore`, `notes` and `problems`, a false `incomplete` and a column's empty
// `lines`.

#include "veltrix/tasks/sweep/sweep_column.hpp"
#include "veltrix/tasks/sweep/sweep_difference.hpp"
#include "veltrix/tasks/sweep/sweep_progress.hpp"
#include "veltrix/tasks/sweep/sweep_record.hpp"
#include "veltrix/tasks/sweep/sweep_request.hpp"
#include "veltrix/json/enumeration.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/rdm/pid/text/stored.hpp"

namespace veltrix::tasks::sweep {

namespace stored = rdm::pid::text::stored;

// The pointer parameter only selects the overload by type and is never read, so a null one will
// do; the same goes for the other functions here. Each codec is a function-local static, built on
// the first call and kept to the end of the program, which keeps the returned reference good. The
// quoted words are what filed sweeps hold, so changing one would leave documents already filed
// with a word the codec does not know.
const json::Codec& json_codec(const SweepCheck*) {
  static const auto codec = json::Enumeration<SweepCheck>(
      "SweepCheck", "What is run in each mode.",
      {
          {SweepCheck::Snapshot, "snapshot", "A fresh report in each mode, and nothing else."},
          {SweepCheck::Load, "load",
           "The report, then the footprint driven and its sensors read\n"
           "([`veltrix_diagnostics::load`])."},
          {SweepCheck::Walk, "walk",
           "The report, then each channel put up for a person to judge by eye\n"
           "([`veltrix_diagnostics::walk`]). Caller-driven only: the measuring is a person's."},
      });
  return codec;
}

// Modifiers such as defaulted() belong to the field just before them, so a new field must not be
// put between a field and its modifiers. Only `uid` has no default: a request naming nothing else
// is a snapshot of every listed mode, because ModeSweep::start() takes an empty `personalities` as
// all of them. Without `max_load_seconds` no cap is applied. `seconds` is per mode, so the default
// of 30 over four modes is 120 seconds of holding. The request's `chosen` has no field here, so
// the JSON does not carry it.
const json::Codec& json_codec(const SweepRequest*) {
  static const auto record =
      json::Record<SweepRequest>("SweepRequest", "What a mode sweep is asked to do.")
          .field("uid", &SweepRequest::uid, "The unit to sweep.")
          .field("personalities", &SweepRequest::personalities,
                 "The personalities to check; empty: every one the unit lists.")
          .defaulted()
          .field("check", &SweepRequest::check, "What is run in each personality.")
          .defaults(SweepCheck::Snapshot)
          .field("level", &SweepRequest::level, "Under load: the level held.")
          .defaults(std::uint8_t{255})
          .field("seconds", &SweepRequest::seconds, "Under load: the hold per personality.")
          .defaults(std::uint32_t{30})
          .field("interval_ms", &SweepRequest::interval_ms, "Under load: how often to re-read.")
          .defaults(std::uint32_t{1000})
          .field("max_load_seconds", &SweepRequest::max_load_seconds,
                 "Under load: the most seconds of holding the sweep may take.")
          .defaulted()
          .omit_when_none();
  return record;
}

// The two hold times are optional separately from the rest, so progress can be told while a mode
// is being entered and no hold is running; a reader must not expect them. `index` and `of` count
// the picked modes, not the ones the unit lists.
const json::Codec& json_codec(const SweepProgress*) {
  static const auto record =
      json::Record<SweepProgress>("SweepProgress", "Where an unattended mode sweep stands.")
          .field("personality", &SweepProgress::personality, "The mode being entered or loaded.")
          .field("index", &SweepProgress::index, "How many of the picked modes are done.")
          .field("of", &SweepProgress::of, "How many modes the sweep picked.")
          .field("elapsed_s", &SweepProgress::elapsed_s, "Seconds into the mode's hold.")
          .defaulted()
          .omit_when_none()
          .field("total_s", &SweepProgress::total_s, "The length of the mode's hold in seconds.")
          .defaulted()
          .omit_when_none();
  return record;
}

// ModeSweep::enter() sets Checked as soon as the report is read, before a load or walk result is
// recorded, so a Checked column may have neither. It gives Skipped for a footprint that runs past
// the last slot, for one that would overlap a neighbour, and for an unknown one when there are
// neighbours or units left unchecked. NotReached comes only from finish(), for modes still
// waiting.
const json::Codec& json_codec(const ColumnOutcome*) {
  static const auto codec = json::Enumeration<ColumnOutcome>(
      "ColumnOutcome", "How one mode's column came out.",
      {
          {ColumnOutcome::Checked, "checked",
           "Entered, reported on, and the check run (its own result may still\n"
           "say it could not finish)."},
          {ColumnOutcome::Skipped, "skipped",
           "Not entered: its footprint would run past 512 at the unit's\n"
           "address. Nothing was sent."},
          {ColumnOutcome::Failed, "failed",
           "Entering it or reading it failed: the SET was refused or not taken,\n"
           "or the report could not be read."},
          {ColumnOutcome::NotReached, "not_reached", "The sweep stopped before it got here."},
      });
  return codec;
}

// Which fields are present follows from how far enter() got. A skipped or not reached column has
// no `entered`, and neither has one where set_personality returned an error; one the unit did not
// take has it, with the outcome Failed. The time, rollup and lines come only with a report that
// was read. `footprint` starts as the listed one and is replaced by the report's: a personality of
// 20 beside a DEVICE_INFO of 12 is written as 20, with `device_info_footprint` 12.
const json::Codec& json_codec(const SweepColumn*) {
  static const auto record =
      json::Record<SweepColumn>("SweepColumn",
                                "One mode: what entering it did, what the report said there, "
                                "and the\ncheck's own result.")
          .field("personality", &SweepColumn::personality)
          .field("description", &SweepColumn::description, stored::opt_prose(),
                 "The fixture's own name for it, never translated.")
          .defaulted()
          .omit_when_none()
          .field("footprint", &SweepColumn::footprint,
                 "The mode's own footprint, as its personality describes it.")
          .defaulted()
          .omit_when_none()
          .field("device_info_footprint", &SweepColumn::device_info_footprint,
                 "DEVICE_INFO's footprint in this mode, where it is not the\n"
                 "personality's own \u2014 the 5PX says 12 in every mode. `None` where the\n"
                 "two agree, or the mode was not read.")
          .defaulted()
          .omit_when_none()
          .field("outcome", &SweepColumn::outcome)
          .field("entered", &SweepColumn::entered,
                 "The SET into this mode, read back. `None` when nothing was sent.")
          .defaulted()
          .omit_when_none()
          .field("sentence", &SweepColumn::sentence, "What the column came to, in a sentence.")
          .field("taken_at_unix_ms", &SweepColumn::taken_at_unix_ms,
                 "When the mode's report was taken.")
          .defaulted()
          .omit_when_none()
          .field("rollup", &SweepColumn::rollup, "The report's rollup in this mode.")
          .defaulted()
          .omit_when_none()
          .field("lines", &SweepColumn::lines,
                 "Every line of the mode's report above OK \u2014 the lines a symptom is\n"
                 "matched against and the repair sheet lists.")
          .defaulted()
          .omit_when_empty()
          .field("load", &SweepColumn::load)
          .defaulted()
          .omit_when_none()
          .field("walk", &SweepColumn::walk)
          .defaulted()
          .omit_when_none()
          .field("check_failed", &SweepColumn::check_failed,
                 "The check could not run or finish in this mode, said why.")
          .defaulted()
          .omit_when_none();
  return record;
}

// These words are filed inside the record's differences, so they need to stay as they are for
// filed sweeps to be read back.
const json::Codec& json_codec(const DifferenceKind*) {
  static const auto codec = json::Enumeration<DifferenceKind>(
      "DifferenceKind", "What a difference between modes is about.",
      {
          {DifferenceKind::Line, "line",
           "A line of the report, above OK, in some modes and not others."},
          {DifferenceKind::SensorMoved, "sensor_moved",
           "A sensor that moved under load in some modes and not others."},
          {DifferenceKind::AppearedUnderLoad, "appeared_under_load",
           "A status that appeared under load in some modes and not others."},
          {DifferenceKind::ChannelFailed, "channel_failed",
           "A channel the person failed. Listed in every mode it failed in,\n"
           "even all of them \u2014 a channel number is a different function in each\n"
           "mode, so a failure is worth seeing whichever it is."},
      });
  return codec;
}

// `sentence` has no default while `line` does, so a reader can count on the sentence and should
// use the line only when it is there. `personalities` holds mode numbers, to be matched with each
// column's `personality` and not with its position.
const json::Codec& json_codec(const SweepDifference*) {
  static const auto record =
      json::Record<SweepDifference>("SweepDifference",
                                    "One thing that differs between the modes swept.")
          .field("kind", &SweepDifference::kind)
          .field("personalities", &SweepDifference::personalities, "The modes it was seen in.")
          .field("line", &SweepDifference::line,
                 "The report's line, for [`DifferenceKind::Line`] and\n"
                 "[`DifferenceKind::AppearedUnderLoad`] \u2014 re-rendered from its own id.")
          .defaulted()
          .omit_when_none()
          .field("sentence", &SweepDifference::sentence,
                 "\"Only in mode 3\", or the whole difference where there is no line.");
  return record;
}

// Neither field has a default, as a record without them could not say where the unit belongs.
// finish() fills this by position, personality first and then address, so the order of the members
// matters there.
const json::Codec& json_codec(const Original*) {
  static const auto record = json::Record<Original>(
                                 "Original",
                                 "The personality and address a unit was in before the sweep, "
                                 "which it\nis put back to.")
                                 .field("personality", &Original::personality)
                                 .field("address", &Original::address);
  return record;
}

// `restore` holds at most two results, the personality's and then the address's. It can be empty
// with `restored` false: set_personality then returned an error, and the reason is in `problems`.
// `ended_at_unix_ms` is taken after the unit was put back, and it is the time save_sweep() files
// the record under and sweeps() lists by. `personality_count` counts what the unit lists, up to
// 255, while `columns` has one entry per picked mode, so two modes picked of five give a count of
// 5 and two columns.
const json::Codec& json_codec(const SweepRecord*) {
  static const auto record =
      json::Record<SweepRecord>("SweepRecord",
                                "A whole sweep, filed under the unit as `<UID>/<stamp>-sweep.json`.")
          .field("uid", &SweepRecord::uid)
          .field("model", &SweepRecord::model, stored::opt_prose())
          .defaulted()
          .omit_when_none()
          .field("check", &SweepRecord::check)
          .field("started_at_unix_ms", &SweepRecord::started_at_unix_ms)
          .field("ended_at_unix_ms", &SweepRecord::ended_at_unix_ms)
          .field("personality_count", &SweepRecord::personality_count,
                 "How many personalities the unit lists.")
          .field("original", &SweepRecord::original)
          .field("columns", &SweepRecord::columns, "One per mode picked, lowest first.")
          .field("differences", &SweepRecord::differences,
                 "What differs between the columns that were checked: the finding.")
          .field("restored", &SweepRecord::restored,
                 "The unit reads back in its original personality and at its original\n"
                 "address. `false` is the line to read first.")
          .field("restore", &SweepRecord::restore,
                 "The SETs that put it back; empty when it never left.")
          .defaulted()
          .omit_when_empty()
          .field("incomplete", &SweepRecord::incomplete, "Stopped before every mode picked was run.")
          .defaulted()
          .omit_when_false()
          .field("summary", &SweepRecord::summary)
          .field("notes", &SweepRecord::notes,
                 "What a reader should know about reading the columns against each\n"
                 "other: under a load, that each mode starts warmer than the last.")
          .defaulted()
          .omit_when_empty()
          .field("problems", &SweepRecord::problems)
          .defaulted()
          .omit_when_empty();
  return record;
}

}  // namespace veltrix::tasks::sweep
