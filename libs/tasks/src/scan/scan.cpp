/*
 * Runs one scan of an RDM line: discover the units, choose which to read, take a snapshot of each,
 * then judge the results together. Time and cancellation are handled through the shared
 * controller, whose deadline and flags are changed during the scan and put back at its end. Only a
 * failed discovery ends the scan with an error; later trouble is written into the report, so one
 * bad unit does not lose the others. The store is optional, and with it the scan also compares and
 * records the line, saves snapshots and finds earlier complaints. Line findings need the finished
 * list of snapshots, and complaints need the line findings, which fixes the order of the last
 * steps.
 */
#include "veltrix/tasks/scan/scan.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "veltrix/findings/assess/discovery_findings.hpp"
#include "veltrix/stores/captures/line_record.hpp"
#include "veltrix/stores/captures/repair_note.hpp"
#include "veltrix/findings/line/line_findings.hpp"
#include "veltrix/tasks/roster/roster.hpp"
#include "veltrix/findings/snapshot/take_snapshot.hpp"
#include "veltrix/findings/snapshot/values.hpp"
#include "veltrix/findings/symptom/read.hpp"
#include "veltrix/knowledge/quirks/as_known.hpp"
#include "veltrix/text/message.hpp"

namespace veltrix::tasks::scan {

using rdm::RdmError;
using rdm::Uid;
using text::Message;
using text::Sentence;

namespace {

// The stop flag as one of the controller's cancellation flags for the scan's
// length, and the deadline and out-of-time flag put back afterwards.
class ControllerScope {
 public:
  // The old deadline and out-of-time flag are copied before the scan changes either. The body
  // tests stop_, since the parameter has been moved from by then.
  ControllerScope(rdm::Controller& controller, rdm::CancelFlag stop)
      : controller_(controller),
        stop_(std::move(stop)),
        deadline_(controller.deadline()),
        out_of_time_(controller.out_of_time()) {
    if (stop_) controller_.cancel_flags().push_back(stop_);
  }
  // Runs on each way out of the scan, including the early return after a failed discovery.
  ~ControllerScope() {
    controller_.set_deadline(deadline_);
    controller_.set_out_of_time(out_of_time_);
    if (!stop_) return;
    auto& flags = controller_.cancel_flags();
    // Erases one matching entry for the one pushed, so an equal flag the caller had already added
    // stays in the list.
    if (auto it = std::find(flags.begin(), flags.end(), stop_); it != flags.end()) flags.erase(it);
  }
  // A copy would restore the controller a second time and remove a flag it had not pushed.
  ControllerScope(const ControllerScope&) = delete;
  ControllerScope& operator=(const ControllerScope&) = delete;

  // The deadline the scan found, for each unit's read to be bounded by.
  const std::optional<rdm::Instant>& outer_deadline() const { return deadline_; }

 private:
  rdm::Controller& controller_;
  rdm::CancelFlag stop_;
  std::optional<rdm::Instant> deadline_;
  bool out_of_time_;
};

// Whether discovery searched the whole UID range: no span was given up at a
// limit or at a stop (those entries name a range; the others one UID).
bool searched_everything(const std::vector<rdm::Unresolved>& entries) {
  using R = rdm::UnresolvedReason;
  // An empty list counts as a full search. One Collision entry still does, but one entry with a
  // reason outside these three makes the answer false.
  return std::none_of(entries.begin(), entries.end(), [](const rdm::Unresolved& e) {
    return e.reason != R::Collision && e.reason != R::NeverMuted && e.reason != R::IgnoresMute;
  });
}

bool contains(const std::vector<Uid>& uids, const Uid& uid) {
  return std::find(uids.begin(), uids.end(), uid) != uids.end();
}

Sentence sentence(Message message, const text::Locale& locale) {
  return Sentence(std::move(message), locale);
}

Sentence not_saved(const Uid& uid, const std::string& error, const text::Locale& locale) {
  return sentence(Message("scan-not-saved").arg("uid", uid.to_string()).arg("error", error), locale);
}

}  // namespace

// For messages whose one argument is the UID. The out-of-time message also needs the minutes, so
// scan_within builds that one itself.
SkippedFixture skip(const Uid& uid, std::optional<rdm::PortAddress> universe, std::string_view id,
                    const text::Locale& locale) {
  return SkippedFixture{uid, universe, sentence(Message(id).arg("uid", uid.to_string()), locale)};
}

Result<ScanReport, RdmError> scan_within(rdm::Controller& controller, const ScanLine& line,
                                         const ScanRequest& request) {
  const text::Locale& locale = line.locale;
  const stores::captures::Captures* store = line.captures;
  rdm::Clock& clock = controller.clock();
  // The allowance starts before discovery, so a slow discovery leaves less time for reading units.
  const rdm::Instant deadline = clock.now() + kAllowance;
  ControllerScope scope(controller, line.stop);

  auto found = controller.discover();
  if (!found) return std::move(found).error();

  ScanReport report;
  const auto universe = controller.transport().universe();
  report.universe = universe;
  report.discovered = *found;
  report.unresolved = findings::assess::unresolved_findings(controller.unresolved(), locale);
  if (controller.from_table()) {
    report.listed = findings::assess::Finding(findings::assess::Severity::Ok, Message("line-listed"), locale);
  }

  // After a partial search, units in the part not searched would be reported missing, and the
  // short list would become the baseline for the next scan. Such a line is neither compared nor
  // recorded.
  if (store && searched_everything(controller.unresolved())) {
    std::vector<Uid> unresolved;
    for (const auto& entry : controller.unresolved()) unresolved.push_back(entry.uid);
    // The comparison must come before record_line, or the newest stored line would be this very
    // discovery. The record then takes over the unresolved list by move, so the list is not usable
    // afterwards.
    report.roster = roster::roster(*store, universe, *found, unresolved, locale);
    const stores::captures::LineRecord record{findings::snapshot::unix_ms(controller), universe, *found,
                                      std::move(unresolved)};
    if (auto saved = store->record_line(record); !saved) {
      report.problems.push_back(
          sentence(Message("scan-line-not-saved").arg("error", saved.error().message()), locale));
    }
  }

  // Which units to read; the others skipped with the reason.
  const std::vector<Uid> chosen = line.chosen.filter(*found);
  const std::vector<Uid> left_alone = line.chosen.left_alone(*found);
  auto skip_each = [&](const std::vector<Uid>& uids, std::string_view id) {
    for (const Uid& uid : uids) report.skipped.push_back(skip(uid, universe, id, locale));
  };
  std::vector<Uid> to_read;
  if (request.uid) {
    const Uid& asked = *request.uid;
    if (line.chosen.is_chosen(asked)) {
      to_read.push_back(asked);  // found or not
    } else if (!contains(left_alone, asked)) {
      report.skipped.push_back(skip(asked, universe, "scan-skipped-left-alone", locale));
    }
    skip_each(left_alone, "scan-skipped-left-alone");
    std::vector<Uid> others;
    std::copy_if(chosen.begin(), chosen.end(), std::back_inserter(others),
                 [&](const Uid& uid) { return uid != asked; });
    skip_each(others, "scan-skipped-not-asked-for");
  } else if (request.all) {
    to_read = chosen;
    skip_each(left_alone, "scan-skipped-left-alone");
  } else {
    skip_each(left_alone, "scan-skipped-left-alone");
    std::vector<Uid> seen, fresh;
    // Without a store each chosen unit is fresh. If A and B are known and C is new, only C is read
    // and A and B are skipped as seen before; if all three are known, all three are read again.
    for (const Uid& uid : chosen) (store && store->seen(uid) ? seen : fresh).push_back(uid);
    if (fresh.empty()) {
      to_read = chosen;
    } else {
      to_read = std::move(fresh);
      skip_each(seen, "scan-skipped-seen-before");
    }
  }
  report.scanned_at_unix_ms = findings::snapshot::unix_ms(controller);

  // Starts at from itself, so the unit at which the stop was noticed is also listed as skipped.
  auto skip_rest_stopped = [&](std::size_t from) {
    for (std::size_t i = from; i < to_read.size(); ++i) {
      report.skipped.push_back(skip(to_read[i], universe, "scan-skipped-stopped", locale));
    }
  };
  auto out_of_time = [&](const Uid& uid) {
    return SkippedFixture{uid, universe,
                          sentence(Message("scan-skipped-out-of-time")
                                       .arg("uid", uid.to_string())
                                       .arg("minutes", kAllowanceMinutes),
                                   locale)};
  };
  const auto& outer = scope.outer_deadline();
  // The earlier of the caller's deadline and the scan's own, so a read cannot outlast a limit set
  // from outside.
  const rdm::Instant unit_deadline = outer ? std::min(*outer, deadline) : deadline;
  for (std::size_t i = 0; i < to_read.size(); ++i) {
    const Uid& uid = to_read[i];
    // Looks at all of the controller's flags, so a stop requested by an outer caller ends the loop
    // as well.
    if (rdm::any_set(controller.cancel_flags())) {
      skip_rest_stopped(i);
      break;
    }
    const rdm::Instant now = clock.now();
    if (now >= deadline) {
      report.skipped.push_back(out_of_time(uid));
      // Goes on instead of leaving the loop, so each remaining unit gets its own entry in the
      // report.
      continue;
    }
    // Asked before the save below, so that this scan's own snapshot cannot count as an earlier
    // one.
    const bool seen = store && store->seen(uid);
    // Above zero, because now is before the deadline here. With 3 seconds of allowance left and a
    // larger kUnitBudget, the unit gets 3 seconds.
    const rdm::Duration budget = std::min<rdm::Duration>(deadline - now, kUnitBudget);
    controller.set_deadline(unit_deadline);
    auto read = take_snapshot_within(controller, uid, line.tables, line.models, locale, budget);
    controller.set_deadline(outer);
    if (read) {
      ScannedFixture fixture{uid, universe, !seen, std::nullopt, std::move(read->first), {}};
      if (store) {
        if (auto path = store->save_snapshot(fixture.snapshot)) {
          fixture.saved = path->string();
        } else {
          // A snapshot that could not be saved is still reported as scanned; its saved field stays
          // empty and the error goes to problems.
          report.problems.push_back(not_saved(uid, path.error().message(), locale));
        }
      }
      report.scanned.push_back(std::move(fixture));
      continue;
    }
    const RdmError& error = read.error();
    // Running out of time and being stopped say nothing about the unit, so they count as skipped;
    // failed is kept for other errors.
    if (error.kind() == RdmError::Kind::OutOfTime) {
      report.skipped.push_back(out_of_time(uid));
    } else if (error.kind() == RdmError::Kind::Cancelled) {
      skip_rest_stopped(i);
      break;
    } else {
      report.failed.push_back(FailedFixture{
          uid, universe,
          sentence(Message("scan-failed").arg("uid", uid.to_string()).arg("error", error.message()),
                   locale)});
    }
  }

  std::vector<const findings::snapshot::DiagnosticSnapshot*> snapshots;
  // These pointers lead into report.scanned, so they may be taken only after the loop, when the
  // vector has stopped growing.
  for (const auto& fixture : report.scanned) snapshots.push_back(&fixture.snapshot);
  report.line_findings = findings::line::line_findings(snapshots, locale);

  const auto& symptoms = request.symptoms;
  // Symptoms describe one unit. With none or several scanned there is no telling which, so they
  // are not filed and a problem gives the count.
  const bool one = report.scanned.size() == 1;
  if (!symptoms.empty() && !one) {
    report.problems.push_back(sentence(
        Message("scan-complaint-not-filed").arg("count", report.scanned.size()), locale));
  }
  for (auto& fixture : report.scanned) {
    std::optional<std::vector<findings::symptom::Symptom>> complaint;
    if (one && !symptoms.empty()) {
      if (store) {
        auto note = store->add_note_with(fixture.uid, fixture.snapshot.taken_at_unix_ms, "",
                                         symptoms);
        if (!note) report.problems.push_back(not_saved(fixture.uid, note.error().message(), locale));
      }
      // Used for the reading below even if the note could not be stored.
      complaint = symptoms;
    } else if (store) {
      // With no symptoms in the request, or with several units scanned, each unit is read against
      // the complaint its stored notes hold.
      complaint = stores::captures::current_complaint(store->notes(fixture.uid));
    }
    if (complaint && !complaint->empty()) {
      const auto quirks = knowledge::quirks::known_quirks(fixture.snapshot, line.models, locale);
      fixture.complaint =
          findings::symptom::read(knowledge::quirks::as_known(fixture.snapshot, quirks, locale),
                                  report.line_findings, *complaint, locale);
    }
  }
  return report;
}

// Empty when there is nothing to rate. Skipped and failed units, problems and roster findings have
// no part in it. std::max relies on worse severities comparing greater.
std::optional<findings::assess::Severity> ScanReport::worst() const {
  std::optional<findings::assess::Severity> out;
  auto take = [&](findings::assess::Severity s) { out = out ? std::max(*out, s) : s; };
  for (const auto& fixture : scanned) take(fixture.snapshot.rollup);
  for (const auto& entry : unresolved) take(entry.finding.severity);
  for (const auto& finding : line_findings) take(finding.finding.severity);
  return out;
}

}  // namespace veltrix::tasks::scan
