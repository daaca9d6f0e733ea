// Building the repair sheet of a unit's latest repair.

#include "veltrix/tasks/repair_sheet/build.hpp"

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <span>

#include "veltrix/core/utf8.hpp"
#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/stores/captures/unreadable.hpp"
#include "veltrix/knowledge/lifetime/lifetime.hpp"
#include "veltrix/knowledge/quirks/as_known.hpp"
#include "veltrix/knowledge/quirks/profile_library.hpp"
#include "veltrix/findings/symptom/across_reports.hpp"
#include "veltrix/findings/symptom/candidates.hpp"
#include "veltrix/findings/symptom/read.hpp"
#include "veltrix/json/enumeration.hpp"
#include "veltrix/rdm/pid/config/counter.hpp"

namespace veltrix::tasks::repair_sheet {

namespace {

using findings::snapshot::DiagnosticSnapshot;
using findings::snapshot::SensorReading;
using text::Message;
using text::Sentence;

// The unit describes the sensor in a way that cannot be right: its value is
// shown as sent and not rated.
bool unrated(const SensorReading& sensor) {
  // The finding ids decide, not the value: one note whose id starts with "sensor-definition-" is
  // enough. not_covered() and unrated_sensors() both go through here, so the sheet's gaps and the
  // load runs agree on which sensors are left out.
  return std::any_of(sensor.notes.begin(), sensor.notes.end(), [](const findings::assess::Finding& f) {
    return f.id.starts_with("sensor-definition-");
  });
}

// Takes the display form of a text the unit sent and keeps an absent one absent, so callers can
// tell "not reported" from an empty string.
std::optional<std::string> shown(const std::optional<rdm::pid::text::Text>& text) {
  if (!text) return std::nullopt;
  return text->shown;
}

// Worst first, report order kept within a severity.
std::vector<findings::symptom::Evidence> worst_first(std::vector<findings::symptom::Evidence> lines) {
  // The sort has to be stable, since equal severities compare as equal and would otherwise lose
  // their report order.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const findings::symptom::Evidence& a, const findings::symptom::Evidence& b) {
                     return a.severity > b.severity;
                   });
  return lines;
}

// A serial number recorded as blank counts as an answer too. unit_of() relies on this to stop at
// the closing report instead of going back to the opening one.
bool has_serial(const findings::snapshot::DeviceExtras& extras) {
  return extras.serial_number.has_value() || extras.serial_number_blank;
}

// Which records belong to the repair, by their times.
struct Bounds {
  // Both pointers are borrowed, closing from the caller's report and closing_finish from the
  // caller's list of finishes. The two must outlive the Bounds and must not be moved or resized
  // meanwhile.
  const DiagnosticSnapshot* closing = nullptr;
  const findings::finish::FinishRecord* closing_finish = nullptr;  // none: not finished
  // The time of the last finish before the closing report; empty when there is none, and the
  // repair then has no lower bound.
  std::optional<std::uint64_t> previous_finish;

  std::uint64_t closed_ms() const { return closing->taken_at_unix_ms; }
  // Strictly later: a record timed exactly at the previous finish belongs to the repair which that
  // finish closed.
  bool after_previous(std::uint64_t t) const { return !previous_finish || t > *previous_finish; }
  // The upper bound applies to a finished repair only. While it is unfinished, a walk or sweep
  // made after the newest report still counts.
  bool in_repair(std::uint64_t t) const {
    return after_previous(t) && (!closing_finish || t <= closed_ms());
  }
  // The same limits as plain values for load_run(), which gets no pointer into the finishes.
  RepairBounds for_loads() const {
    return {.started_ms = previous_finish,
            .finished = closing_finish != nullptr,
            .closed_ms = closed_ms()};
  }
};

// Ties a finish to its report by equal times. With finishes at 100 and 200, a closing report at
// 200 is finished and the previous finish is 100; a closing report at 250 is unfinished and the
// previous finish is 200.
Bounds bounds_of(const DiagnosticSnapshot& closing, const std::vector<findings::finish::FinishRecord>& finishes) {
  Bounds b;
  b.closing = &closing;
  const std::uint64_t closed = b.closed_ms();
  // Searched from the back, so of several finishes with the same time the last in the list is
  // used.
  for (auto it = finishes.rbegin(); it != finishes.rend(); ++it) {
    if (it->finished_at_unix_ms == closed) {
      b.closing_finish = &*it;
      break;
    }
  }
  // Takes the largest time below the closing one by comparing them all, so the list need not be
  // sorted. The strict comparison keeps the closing finish from becoming its own lower bound.
  for (const auto& f : finishes) {
    if (f.finished_at_unix_ms < closed &&
        (!b.previous_finish || f.finished_at_unix_ms > *b.previous_finish)) {
      b.previous_finish = f.finished_at_unix_ms;
    }
  }
  return b;
}

// Collects what the closing report cannot vouch for: unrated sensors, sensors not read and status
// messages not read. An empty result matters as well, because build_of() words its "found nothing"
// line by it.
std::vector<Sentence> not_covered(const DiagnosticSnapshot& closing, const text::Locale& locale) {
  std::vector<Sentence> out;
  const auto unrated_line = [&](std::uint16_t sub_device, const SensorReading& s) {
    const std::string_view name = core::utf8::trim_white_space(s.name);
    // The name is passed along with a flag saying whether anything is left of it after trimming,
    // so the message can fall back on the number for a nameless sensor.
    out.emplace_back(Message("repair-sheet-sensor-unrated")
                         .arg("sub_device", sub_device)
                         .arg("named", !name.empty())
                         .arg("name", name)
                         .arg("number", s.number)
                         .arg("raw", static_cast<double>(s.raw)),
                     locale);
  };
  for (const auto& s : closing.sensors) {
    // Root sensors go under sub-device 0, the same key unrated_sensors() uses.
    if (unrated(s)) unrated_line(0, s);
  }
  bool sub_sensors = false;
  for (const auto& sub : closing.sub_devices) {
    sub_sensors = sub_sensors || !sub.sensors.empty();
    for (const auto& s : sub.sensors) {
      if (unrated(s)) unrated_line(sub.number, s);
    }
  }
  // The declared count is compared with the root sensors only. With 5 declared and 3 read, the
  // line says 2 of 5 are missing.
  const std::size_t declared = closing.identity.info.sensor_count;
  const std::size_t read = closing.sensors.size();
  // Sensors found on a sub-device are enough to hold back the "no sensors" line, even when the
  // root declares none.
  if (declared == 0 && !sub_sensors) {
    out.emplace_back(Message("repair-sheet-no-sensors"), locale);
  } else if (read < declared) {
    out.emplace_back(Message("repair-sheet-sensors-unread")
                         .arg("missing", declared - read)
                         .arg("count", declared),
                     locale);
  }
  // Only one reason is told apart, running out of time; any other reason gives false here and
  // shares the general wording.
  if (closing.status_unread) {
    out.emplace_back(
        Message("repair-sheet-status-unread")
            .arg("out_of_time", closing.status_unread->reason.id() == "status-unread-out-of-time"),
        locale);
  }
  return out;
}

// What Finish Repair did, then what changed between the opening and the
// closing report.
void done(RepairSheet& sheet, const Bounds& b, const DiagnosticSnapshot* opening,
          const text::Locale& locale) {
  // This part needs only the finish record, so it runs for a repair without an opening report too.
  if (const auto* finish = b.closing_finish) {
    for (const auto& r : finish->reset) {
      const std::string_view counter = rdm::pid::config::json_name(r.counter);
      // A counter whose old value could not be read has its own message, as there is no "before"
      // figure to show.
      auto m = r.before ? Message("repair-sheet-reset").arg("before", *r.before)
                        : Message("repair-sheet-reset-unread");
      sheet.done.emplace_back(std::move(m).arg("counter", counter).arg("after", r.after), locale);
    }
    // A recording that covered no sensors and no sub-devices gets no line.
    if (finish->recorded &&
        (finish->recorded->root_sensors != 0 || finish->recorded->sub_devices != 0)) {
      sheet.done.emplace_back(Message("repair-sheet-recorded")
                                  .arg("sensors", finish->recorded->root_sensors)
                                  .arg("modules", finish->recorded->sub_devices),
                              locale);
    }
    sheet.remarks.insert(sheet.remarks.end(), finish->problems.begin(), finish->problems.end());
  }
  // What follows compares two reports, and without an opening one there is nothing to compare
  // with.
  if (!opening) return;
  const DiagnosticSnapshot& closing = *b.closing;
  const auto from = shown(opening->identity.software_version_label);
  const auto to = shown(closing.identity.software_version_label);
  // Both versions must be known. A label missing from one of the reports is not taken as a
  // firmware change.
  if (from && to && *from != *to) {
    sheet.done.emplace_back(Message("repair-sheet-firmware").arg("from", *from).arg("to", *to),
                            locale);
  }
  // The numbers decide whether the personality changed, the names only how it is shown. A mode
  // with the same number and a differently read name gives no line; a change from or to 0 gives
  // none either, since personality() has no text for 0.
  if (opening->config.personality != closing.config.personality) {
    const auto was = personality(*opening);
    const auto now = personality(closing);
    if (was && now) {
      sheet.done.emplace_back(Message("repair-sheet-personality").arg("from", *was).arg("to", *now),
                              locale);
    }
  }
  if (opening->config.start_address != closing.config.start_address) {
    sheet.done.emplace_back(Message("repair-sheet-address")
                                .arg("from", opening->config.start_address)
                                .arg("to", closing.config.start_address),
                            locale);
  }
}

// The last walk of the repair, read for the customer.
std::vector<Sentence> checked(const std::vector<walk::WalkRecord>& walks, const Bounds& b,
                              const text::Locale& locale) {
  const walk::WalkRecord* chosen = nullptr;
  for (const auto& w : walks) {
    // Later entries overwrite earlier ones, so the walk used is the last in list order that falls
    // in the repair, not the one with the largest time.
    if (b.in_repair(w.finished_at_unix_ms)) chosen = &w;
  }
  std::vector<Sentence> out;
  if (!chosen) return out;
  std::size_t passed = 0, failed = 0, skipped = 0;
  for (const auto& c : chosen->channels) {
    // A channel without a verdict goes into none of the three counts; it shows up below as
    // unmarked.
    if (!c.verdict) continue;
    switch (*c.verdict) {
      case walk::Verdict::Pass:
        ++passed;
        break;
      case walk::Verdict::Fail:
        ++failed;
        break;
      case walk::Verdict::Skip:
        ++skipped;
        break;
    }
  }
  // A walk in which channels were only skipped or left unmarked has checked nothing, so it leaves
  // no line at all, not even the incomplete one.
  if (passed + failed == 0) return out;
  // Skipped channels stay out of the total: 5 passed, 1 failed and 1 skipped reads as 5 of 6.
  out.emplace_back(Message("repair-sheet-walk").arg("passed", passed).arg("count", passed + failed),
                   locale);
  for (const auto& c : chosen->channels) {
    // An empty verdict also compares unequal to Fail, so unmarked channels are passed over here.
    if (c.verdict != walk::Verdict::Fail) continue;
    out.emplace_back(Message("repair-sheet-walk-failed")
                         .arg("named", c.name.has_value())
                         .arg("name", c.name.value_or(""))
                         .arg("channel", c.channel)
                         .arg("noted", c.note.has_value())
                         .arg("note", c.note.value_or("")),
                     locale);
  }
  const std::size_t channels = chosen->channels.size();
  // The walk must be flagged incomplete and also have channels without a verdict. Of 8 channels
  // with 5 passed, 1 failed and 1 skipped, 1 is unmarked. The three counts never exceed the number
  // of channels, so the subtraction cannot wrap.
  if (chosen->incomplete && passed + failed + skipped != channels) {
    out.emplace_back(Message("repair-sheet-walk-incomplete")
                         .arg("unmarked", channels - passed - failed - skipped),
                     locale);
  }
  return out;
}

// Every sensor unrated in any of `reports`, by (sub-device, number).
std::vector<SensorKey> unrated_sensors(std::span<const DiagnosticSnapshot* const> reports) {
  std::vector<SensorKey> out;
  const auto add = [&](std::uint16_t sub, const SensorReading& s) {
    // The sub-device is part of the key because sensor numbers repeat between the root and its
    // sub-devices. The linear search keeps each key once, in the order first met.
    const SensorKey key{sub, s.number};
    if (unrated(s) && std::find(out.begin(), out.end(), key) == out.end()) out.push_back(key);
  };
  for (const auto* r : reports) {
    for (const auto& s : r->sensors) add(0, s);
    for (const auto& sub : r->sub_devices) {
      for (const auto& s : sub.sensors) add(sub.number, s);
    }
  }
  return out;
}

// The sensors unrated in one report, by (sub-device, number), each once.
std::vector<SensorKey> unrated_in(const DiagnosticSnapshot& report) {
  // Wraps the one report in an array of pointers so that the rule for many reports also serves a
  // single one. repair_sheet() needs this, as it does not keep the reports in between.
  const DiagnosticSnapshot* one[] = {&report};
  return unrated_sensors(one);
}

// "snapshot", "load" or "walk": the check's name in the sweep's own form.
std::string_view check_name(sweep::SweepCheck check) {
  // Takes the name from the enum's JSON codec, so the sheet and the stored sweep use the same
  // word. The cast is to a reference and would throw std::bad_cast if that codec were of another
  // kind.
  const auto& names = dynamic_cast<const json::EnumCodec&>(json::codec_of<sweep::SweepCheck>());
  return names.name_of(static_cast<std::int64_t>(check));
}

// Every sweep of the repair; "repair-sheet-sweep-not-restored" once when one
// could not put the unit back.
void swept(RepairSheet& sheet, const std::vector<sweep::SweepRecord>& sweeps, const Bounds& b,
           const text::Locale& locale) {
  bool not_restored = false;
  for (const auto& record : sweeps) {
    // A sweep is placed by its end time, so one begun before the previous finish and ended after
    // it belongs to this repair.
    if (!b.in_repair(record.ended_at_unix_ms)) continue;
    // Counts only the columns that were checked; columns with another outcome are not part of the
    // figure shown.
    const auto checked =
        std::count_if(record.columns.begin(), record.columns.end(),
                      [](const auto& c) { return c.outcome == sweep::ColumnOutcome::Checked; });
    SheetSweep out;
    out.ended_at_unix_ms = record.ended_at_unix_ms;
    out.summary = Sentence(Message("repair-sheet-sweep")
                               .arg("check", check_name(record.check))
                               .arg("count", checked)
                               .arg("differences", record.differences.size()),
                           locale);
    out.differences = record.differences;
    sheet.swept.push_back(std::move(out));
    // Remembered across the loop and reported after it, so several such sweeps still give one
    // remark.
    not_restored = not_restored || !record.restored;
  }
  if (not_restored) sheet.remarks.emplace_back(Message("repair-sheet-sweep-not-restored"), locale);
}

// Describes the unit as it leaves, from the closing report. The serial number is the one detail
// that may come from the opening report instead.
SheetUnit unit_of(const DiagnosticSnapshot& closing, const DiagnosticSnapshot* opening) {
  SheetUnit u{.manufacturer = closing.manufacturer,
              .model = shown(closing.identity.model_description),
              .label = shown(closing.identity.device_label),
              .firmware = shown(closing.identity.software_version_label),
              .personality = personality(closing)};
  // Number and blank flag are taken from the same report, never one from each. A blank serial in
  // the closing report therefore wins over a number in the opening one.
  const findings::snapshot::DeviceExtras* serial_from = nullptr;
  if (has_serial(closing.extras)) {
    serial_from = &closing.extras;
  } else if (opening && has_serial(opening->extras)) {
    serial_from = &opening->extras;
  }
  if (serial_from) {
    u.serial = serial_from->serial_number;
    u.serial_blank = serial_from->serial_number_blank;
  }
  // The address stays unset for a unit with a footprint of 0 or an address of 0xFFFF.
  if (closing.config.footprint != 0 && closing.config.start_address != 0xFFFF) {
    u.dmx_address = closing.config.start_address;
  }
  return u;
}

}  // namespace

// Gives the trimmed name, or else the number as text: personality 3 named with blanks only gives
// "3". Number 0 gives nothing, whatever the name says.
std::optional<std::string> personality(const DiagnosticSnapshot& report) {
  if (report.config.personality == 0) return std::nullopt;
  if (report.config.personality_name) {
    const auto name = core::utf8::trim_white_space(*report.config.personality_name);
    if (!name.empty()) return std::string(name);
  }
  return std::to_string(report.config.personality);
}

namespace {

// What the sheet reads of the repair's reports: the first and the closing
// one whole, the rest as the complaint and the unrated sensors read them.
struct RepairReports {
  // Borrowed from the caller and must not be null when build_of() runs, which reads its time
  // without a check.
  const DiagnosticSnapshot* first = nullptr;
  // A function, because the symptoms to look for are known only once build_of() has gone through
  // the notes. It also lets build() and repair_sheet() answer from differently held reports.
  std::function<std::vector<findings::symptom::SymptomReading>(std::span<const findings::symptom::Symptom>)>
      complaint;
  // Sensors unrated in at least one report of the repair, each once. The load runs are read with
  // this list.
  std::vector<SensorKey> unrated;
};

// The common part of build() and repair_sheet(): both pick the repair's reports in their own way
// and meet here. The counters it puts on the sheet are those of the closing report; lifetime
// figures are set afterwards by lifetime_of().
std::optional<RepairSheet> build_of(const UnitCaptures& captures, const Bounds& b, const RepairReports& reports,
                                    std::optional<std::string_view> shop, std::uint64_t written_at_unix_ms,
                                    const text::Locale& locale) {
  const DiagnosticSnapshot& closing = *b.closing;
  RepairSheet sheet;
  const DiagnosticSnapshot* candidate = reports.first;
  const DiagnosticSnapshot* opening = candidate;
  if (b.closing_finish) {
    // When a finished repair's first report is also its closing one, nothing shows how the unit
    // came in. The sheet then has no opening report and says so. In an unfinished repair a single
    // report serves as both.
    if (candidate->taken_at_unix_ms == b.closed_ms()) {
      opening = nullptr;
      sheet.remarks.emplace_back(Message("repair-sheet-no-opening"), locale);
    }
  } else {
    sheet.remarks.emplace_back(Message("repair-sheet-not-finished"), locale);
  }

  // Notes and complaint: no upper bound, a note written after the closing
  // report of a finished repair still belongs to it.
  std::vector<findings::symptom::Symptom> complaint;
  for (const auto& note : captures.notes) {
    // A note is placed by the time it is about, and by the time it was written only when it names
    // none.
    if (!b.after_previous(note.about_unix_ms.value_or(note.written_at_unix_ms))) continue;
    // The last note that carries symptoms replaces the earlier ones whole; symptoms are not
    // merged. An empty list that is present also replaces them.
    if (note.symptoms) complaint = *note.symptoms;
    // A note with blank text is not printed, yet its symptoms have already been taken above.
    if (!core::utf8::trim_white_space(note.text).empty()) sheet.notes.push_back(note);
  }
  sheet.complaint = reports.complaint(complaint);

  if (opening) sheet.found = worst_first(findings::symptom::report_lines(*opening, locale));
  // Has to come before the "found nothing" line, which says whether there were gaps in what could
  // be read.
  sheet.not_covered = not_covered(closing, locale);
  if (sheet.found.empty()) {
    // Tells two cases apart: an opening report without findings, and no opening report to look in.
    sheet.found_none =
        opening ? Sentence(
                      Message("repair-sheet-found-nothing").arg("gaps", !sheet.not_covered.empty()),
                      locale)
                : Sentence(Message("repair-sheet-found-no-opening"), locale);
  }
  done(sheet, b, opening, locale);
  sheet.checked = checked(captures.walks, b, locale);

  const auto& unrated = reports.unrated;
  // Loads get the bounds as values and the unrated sensors of the whole repair, not only those of
  // the closing report. A load for which load_run() returns nothing leaves no entry.
  const RepairBounds load_bounds = b.for_loads();
  for (const auto& report : captures.loads) {
    if (auto run = load_run(report, load_bounds, unrated, locale))
      sheet.under_load.push_back(*std::move(run));
  }
  swept(sheet, captures.sweeps, b, locale);

  sheet.unit = unit_of(closing, opening);
  sheet.leaving = Leaving{.rollup = closing.rollup,
                          .device_hours = closing.counters.device_hours,
                          .lamp_hours = closing.counters.lamp_hours,
                          .lamp_strikes = closing.counters.lamp_strikes,
                          .power_cycles = closing.counters.power_cycles,
                          .outstanding = worst_first(findings::symptom::report_lines(closing, locale))};
  if (shop) {
    // A shop name of blanks only is treated as none given.
    const auto trimmed = core::utf8::trim_white_space(*shop);
    if (!trimmed.empty()) sheet.shop = std::string(trimmed);
  }
  // Stays unset without an opening report, in step with the remark made above.
  if (opening) sheet.opened = findings::compare::SnapshotRef::of(*opening);
  sheet.closed = findings::compare::SnapshotRef::of(closing);
  sheet.uid = closing.uid;
  sheet.written_at_unix_ms = written_at_unix_ms;
  sheet.finished = b.closing_finish != nullptr;
  // One remark with the number of files, whatever kind of record they held.
  if (!captures.unreadable.empty()) {
    sheet.remarks.emplace_back(
        Message("repair-sheet-history-unreadable").arg("files", static_cast<std::uint64_t>(captures.unreadable.size())),
        locale);
  }
  return sheet;
}

// Sets the lifetime figures of `closing`, the sheet's closing report.
void lifetime_of(RepairSheet& sheet, const DiagnosticSnapshot& closing, const knowledge::quirks::ProfileLibrary& models,
                 const text::Locale& locale);

}  // namespace

// Builds the sheet from records already in memory. The reports must be ordered oldest first, as
// gather() returns them, because the last one is taken as the closing report. The lifetime figures
// are not part of this; set_lifetime() adds them.
std::optional<RepairSheet> build(const UnitCaptures& captures, std::optional<std::string_view> shop,
                                 std::uint64_t written_at_unix_ms, const text::Locale& locale) {
  // Without a report there is nothing to close the repair with, and back() and front() below need
  // one.
  if (captures.reports.empty()) return std::nullopt;
  const Bounds b = bounds_of(captures.reports.back(), captures.finishes);
  // The repair's reports, and the first of them as the opening candidate.
  std::vector<const DiagnosticSnapshot*> repair_reports;
  // Only pointers are kept, into the caller's reports, which stay unchanged during the call. A
  // report timed exactly at the previous finish is the closing report of the repair before and is
  // left out.
  for (const auto& r : captures.reports) {
    if (b.after_previous(r.taken_at_unix_ms) && r.taken_at_unix_ms <= b.closed_ms()) {
      repair_reports.push_back(&r);
    }
  }
  RepairReports reports;
  reports.first = &captures.reports.front();
  // The first report in list order that is later than the previous finish. The closing report
  // passes this test itself, so with a single report in the repair both are the same one.
  for (const auto& r : captures.reports) {
    if (b.after_previous(r.taken_at_unix_ms)) {
      reports.first = &r;
      break;
    }
  }
  reports.complaint = [&](std::span<const findings::symptom::Symptom> complaint) {
    // The reports are copied into one vector for read_across(), as the repair's reports are held
    // here as pointers. The copying happens only when build_of() asks for the complaint.
    std::vector<DiagnosticSnapshot> across;
    across.reserve(repair_reports.size());
    for (const auto* r : repair_reports) across.push_back(*r);
    return findings::symptom::read_across(across, complaint, locale);
  };
  reports.unrated = unrated_sensors(repair_reports);
  return build_of(captures, b, reports, shop, written_at_unix_ms, locale);
}

// To be called after build() with the same reports. The closing report is found again by its time,
// searching from the back so that a tie gives the last one, as in build(). If none matches, the
// sheet is left as it was.
void set_lifetime(RepairSheet& sheet, const std::vector<DiagnosticSnapshot>& reports,
                  const knowledge::quirks::ProfileLibrary& models, const text::Locale& locale) {
  const auto closing = std::find_if(reports.rbegin(), reports.rend(), [&](const auto& r) {
    return r.taken_at_unix_ms == sheet.closed.taken_at_unix_ms;
  });
  if (closing != reports.rend()) lifetime_of(sheet, *closing, models, locale);
}

namespace {

void lifetime_of(RepairSheet& sheet, const DiagnosticSnapshot& closing, const knowledge::quirks::ProfileLibrary& models,
                 const text::Locale& locale) {
  const auto* model = models.get(closing.uid.manufacturer_id, closing.identity.info.model_id);
  const auto figures = knowledge::lifetime::lifetime(closing, model, locale);
  // Without figures the counters stay as the closing report gave them.
  if (!figures) return;
  for (const auto& c : figures->counters) {
    // Points at the sheet field that belongs to the counter's name, so the choice of value below
    // is written once for the four of them.
    std::optional<std::uint32_t>* field = nullptr;
    if (c.counter == "device_hours") {
      field = &sheet.leaving.device_hours;
    } else if (c.counter == "lamp_hours") {
      field = &sheet.leaving.lamp_hours;
    } else if (c.counter == "lamp_strikes") {
      field = &sheet.leaving.lamp_strikes;
    } else if (c.counter == "power_cycles") {
      field = &sheet.leaving.power_cycles;
    } else {
      // A counter the sheet has no field for is passed over, along with its reset line.
      continue;
    }
    *field = c.lifetime ? c.lifetime : c.reported;
    if (c.reset) {
      if (!sheet.leaving.lifetime) sheet.leaving.lifetime.emplace();
      sheet.leaving.lifetime->emplace_back(Message("repair-sheet-lifetime")
                                               .arg("counter", c.counter)
                                               .arg("reported", c.reported.value_or(0)),
                                           locale);
    }
  }
}

}  // namespace

// Loads the whole history of a unit, every repair included, and leaves picking the latest one to
// build().
UnitCaptures gather(const stores::captures::Captures& store, const rdm::Uid& uid) {
  UnitCaptures out;
  const auto listed = store.snapshots(uid);
  // The listing is walked backwards to get the oldest report first, the order build() needs.
  for (auto it = listed.rbegin(); it != listed.rend(); ++it) {
    // A report that cannot be read is skipped here; it is accounted for through the list of
    // unreadable files below.
    if (auto report = stores::captures::read_document(it->path)) out.reports.push_back(*std::move(report));
  }
  for (auto& saved : store.notes(uid)) out.notes.push_back(std::move(saved.note));
  out.finishes = store.finishes(uid);
  out.walks = store.walks(uid);
  out.loads = store.loads(uid);
  out.sweeps = store.sweeps(uid);
  out.unreadable = stores::captures::unreadable_history(store, uid);
  return out;
}

// Collects what gather() does, but keeps only the reports of the latest repair. Notes, walks,
// loads and sweeps are still loaded in full and sorted out by time in build_of().
UnitCaptures gather_latest_repair(const stores::captures::Captures& store, const rdm::Uid& uid) {
  UnitCaptures out;
  out.finishes = store.finishes(uid);
  std::vector<std::uint64_t> finished;
  finished.reserve(out.finishes.size());
  for (const auto& f : out.finishes) finished.push_back(f.finished_at_unix_ms);
  // std::lower_bound below needs the times in ascending order.
  std::sort(finished.begin(), finished.end());
  // The repair ends at the newest report read so far, and began after the
  // last finish before it: a report at or before that finish is left out,
  // now or once a newer report moves the repair on.
  std::vector<stores::captures::ListedSnapshot> kept;
  std::optional<std::uint64_t> newest;
  std::optional<std::uint64_t> began_after;
  // True for a report at or before the finish that the repair began after, and false for all
  // reports while no such finish is known.
  const auto before_repair = [&](std::uint64_t taken) { return began_after && taken <= *began_after; };
  std::vector<stores::captures::UnreadableFile> unreadable =
      stores::captures::each_snapshot(store, uid, [&](stores::captures::ListedSnapshot read) {
        const std::uint64_t taken = read.snapshot.taken_at_unix_ms;
        // Only a newer report can move the start of the repair, so the start never goes back. With
        // finishes at 100 and 200, a report at 150 sets the start to 100; one at 250 then moves it
        // to 200 and drops the first.
        if (!newest || taken > *newest) {
          newest = taken;
          // Finds the first finish at or after the report; the one before it is the start. A
          // report at 200 with a finish at 200 thus starts after 100 and stays in the repair it
          // closes.
          const auto after = std::lower_bound(finished.begin(), finished.end(), taken);
          const std::optional<std::uint64_t> was = began_after;
          if (after != finished.begin()) began_after = *(after - 1);
          if (began_after != was)
            std::erase_if(kept, [&](const stores::captures::ListedSnapshot& k) {
              return before_repair(k.snapshot.taken_at_unix_ms);
            });
        }
        // Tested against the start as just updated. A newest report always passes, since its start
        // is a finish strictly before it.
        if (!before_repair(taken)) kept.push_back(std::move(read));
      });
  // Oldest taken first; a tie goes by file key, then as the listing ran,
  // the later first: the order gather() gives.
  std::sort(kept.begin(), kept.end(),
            [](const stores::captures::ListedSnapshot& a, const stores::captures::ListedSnapshot& b) {
              if (a.snapshot.taken_at_unix_ms != b.snapshot.taken_at_unix_ms)
                return a.snapshot.taken_at_unix_ms < b.snapshot.taken_at_unix_ms;
              // An absent key sorts before a present one, as std::optional compares.
              if (a.key != b.key) return a.key < b.key;
              return a.listed > b.listed;
            });
  out.reports.reserve(kept.size());
  for (auto& k : kept) out.reports.push_back(std::move(k.snapshot));
  for (auto& saved : store.notes(uid)) out.notes.push_back(std::move(saved.note));
  out.walks = store.walks(uid);
  out.loads = store.loads(uid);
  out.sweeps = store.sweeps(uid);
  out.unreadable = std::move(unreadable);
  // The pass over the snapshots has already given its own unreadable files, so those of the notes
  // and finishes are added to them.
  std::vector<stores::captures::UnreadableFile> rest = stores::captures::unreadable_notes_and_finishes(store, uid);
  out.unreadable.insert(out.unreadable.end(), std::make_move_iterator(rest.begin()),
                        std::make_move_iterator(rest.end()));
  return out;
}

// Goes from the store to a finished sheet, lifetime figures included, without holding all the
// reports at once. Finishes are read first, since they decide during the pass which reports count.
// Returns nothing when no report could be read.
std::optional<RepairSheet> repair_sheet(const stores::captures::Captures& store, const rdm::Uid& uid,
                                        std::optional<std::string_view> shop,
                                        const knowledge::quirks::ProfileLibrary& models,
                                        const text::Locale& locale) {
  UnitCaptures captures;
  captures.finishes = store.finishes(uid);
  std::vector<std::uint64_t> finished;
  finished.reserve(captures.finishes.size());
  for (const auto& f : captures.finishes) finished.push_back(f.finished_at_unix_ms);
  std::sort(finished.begin(), finished.end());

  // Each stored snapshot read once, and only what the sheet reads of it
  // kept: the first and the closing report of the repair whole, the others
  // as the complaint and the unrated sensors read them. A report's stretch
  // is the number of finishes timed before it; the repair is the stretch of
  // the newest report, so a report of a later stretch starts the repair
  // anew and one of an earlier stretch is left out as it is read.
  struct Visit {
    // What is kept of each report after it has been read: its place in the order, its number in
    // `across` and its unrated sensors. The reports themselves are let go, apart from the first
    // and the last.
    std::uint64_t taken = 0;
    std::optional<stores::captures::OrderKey> key;
    std::size_t listed = 0;
    std::size_t number = 0;  // in `across`
    std::vector<SensorKey> unrated;
  };
  // Oldest taken first; a tie goes by file key, then as the listing ran,
  // the later first: the order gather() gives.
  const auto before = [](const Visit& a, const Visit& b) {
    if (a.taken != b.taken) return a.taken < b.taken;
    if (a.key != b.key) return a.key < b.key;
    return a.listed > b.listed;
  };
  std::optional<std::size_t> stretch;
  findings::symptom::AcrossReports across;
  std::vector<Visit> visits;
  std::optional<DiagnosticSnapshot> first, last;
  Visit first_at, last_at;
  std::vector<stores::captures::UnreadableFile> unreadable =
      stores::captures::each_snapshot(store, uid, [&](stores::captures::ListedSnapshot read) {
        const std::uint64_t taken = read.snapshot.taken_at_unix_ms;
        // With finishes at 100 and 200, reports at 150 and 200 are in stretch 1 and one at 201 is
        // in stretch 2. A report timed at a finish stays in the stretch that the finish ends.
        const auto of = static_cast<std::size_t>(std::lower_bound(finished.begin(), finished.end(), taken) -
                                                 finished.begin());
        if (stretch && of < *stretch) return;
        if (!stretch || of > *stretch) {
          stretch = of;
          // All of these are reset together. The numbers in `visits` point into `across`, so
          // keeping one without the other would match reports with the wrong readings.
          across = {};
          visits.clear();
          first.reset();
          last.reset();
        }
        // Its findings read as its model's quirks say, as the report pane reads them.
        const auto quirks = knowledge::quirks::known_quirks(read.snapshot, models, locale);
        DiagnosticSnapshot report = knowledge::quirks::as_known(std::move(read.snapshot), quirks, locale);
        // Both readings of the report are taken here, while it is still whole; below it may be
        // moved into `first` or `last`.
        Visit visit{taken, std::move(read.key), read.listed, across.add(report, locale), unrated_in(report)};
        // Both answers are needed before either position is updated. They are true together only
        // for the first report of a stretch, as a later one cannot lie both before the first and
        // after the last.
        const bool opens = !first || before(visit, first_at), closes = !last || before(last_at, visit);
        if (opens && closes) {
          // Copied and not moved, since the same report also has to become `last` below.
          first = report;
        } else if (opens) {
          first = std::move(report);
        }
        // Only the place in the order is needed for comparing, so the unrated sensors are left
        // empty.
        if (opens) first_at = Visit{visit.taken, visit.key, visit.listed, visit.number, {}};
        if (closes) {
          // If the report also opens the repair, `last` is a copy of `first`; otherwise the report
          // has not been moved yet and can be given away.
          last = opens ? *first : std::move(report);
          last_at = Visit{visit.taken, visit.key, visit.listed, visit.number, {}};
        }
        visits.push_back(std::move(visit));
      });
  // `first` and `last` are set and reset together, so this one test covers both.
  if (!last) return std::nullopt;
  // Files need not arrive by time. The sorted order gives the complaint its sequence of reports
  // and the unrated sensors their order.
  std::sort(visits.begin(), visits.end(), before);
  for (auto& saved : store.notes(uid)) captures.notes.push_back(std::move(saved.note));
  captures.walks = store.walks(uid);
  captures.loads = store.loads(uid);
  captures.sweeps = store.sweeps(uid);
  captures.unreadable = std::move(unreadable);
  std::vector<stores::captures::UnreadableFile> rest = stores::captures::unreadable_notes_and_finishes(store, uid);
  captures.unreadable.insert(captures.unreadable.end(), std::make_move_iterator(rest.begin()),
                             std::make_move_iterator(rest.end()));

  RepairReports reports;
  // Points into the local optional, which outlives the call to build_of().
  reports.first = &*first;
  std::vector<std::size_t> order;
  order.reserve(visits.size());
  // Turns the sorted visits into the list of numbers `across` is read by, and joins their unrated
  // sensors, each key once.
  for (const Visit& visit : visits) {
    order.push_back(visit.number);
    for (const SensorKey& key : visit.unrated)
      if (std::find(reports.unrated.begin(), reports.unrated.end(), key) == reports.unrated.end())
        reports.unrated.push_back(key);
  }
  // Captures locals by reference, which is fine because build_of() calls it before returning and
  // does not keep it.
  reports.complaint = [&](std::span<const findings::symptom::Symptom> complaint) {
    return across.read(order, complaint, locale);
  };
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  // A clock set before 1970 gives a negative count, which would become a huge number as unsigned;
  // 0 is written instead.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count();
  auto sheet = build_of(captures, bounds_of(*last, captures.finishes), reports, shop,
                        ms > 0 ? static_cast<std::uint64_t>(ms) : 0, locale);
  // The closing report is at hand, so the figures are set directly, without the search by time in
  // set_lifetime().
  if (sheet) lifetime_of(*sheet, *last, models, locale);
  return sheet;
}

}  // namespace veltrix::tasks::repair_sheet
