// A mode sweep: the refusals of its start, entering one mode at a time, and
// putting the unit back at the finish.

#include "veltrix/tasks/sweep/mode_sweep.hpp"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <limits>
#include <utility>

#include "veltrix/findings/assess/unit_findings.hpp"
#include "veltrix/tasks/edit/edit.hpp"
#include "veltrix/findings/snapshot/take_snapshot.hpp"
#include "veltrix/tasks/sweep/differences.hpp"
#include "veltrix/findings/symptom/candidates.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/sub_device.hpp"

namespace veltrix::tasks::sweep {
namespace {

using text::Message;
using text::Sentence;

// Goes to take_snapshot_within for each mode entered, so it bounds one report and not the whole
// sweep.
constexpr rdm::Duration kReportBudget = std::chrono::seconds(300);

// Unchanged counts as well as Changed, since either way the unit holds the value asked for. Any
// other outcome means it may not.
bool taken(edit::EditOutcome outcome) {
  return outcome == edit::EditOutcome::Changed || outcome == edit::EditOutcome::Unchanged;
}

// Tells a lost line from an answer that is merely unhelpful: start() and enter() give up on the
// first when a read fails, and carry on after the second.
bool line_failed(const rdm::RdmError& error) {
  return error.kind() == rdm::RdmError::Kind::Transport;
}

// Minutes, rounded up.
std::uint64_t minutes(std::uint64_t seconds) { return (seconds + 59) / 60; }

// Points into `personalities.choices`, so the result is good only while that list is left as it
// is. Null when the number is not listed.
const edit::PersonalityChoice* listed_choice(const edit::Personalities& personalities,
                                      std::uint8_t number) {
  for (const auto& choice : personalities.choices)
    if (choice.number == number) return &choice;
  return nullptr;
}

// `flags` on the controller's cancellation flags for as long as this lives,
// taken off again however the scope ends.
class ReadStops {
 public:
  // Only a reference to `flags` is kept, so the caller's list must outlive this object and stay
  // unchanged, or the destructor would look for the wrong entries.
  ReadStops(rdm::Controller& controller, const rdm::CancelFlags& flags) : controller_(controller), flags_(flags) {
    for (const auto& flag : flags_) controller_.cancel_flags().push_back(flag);
  }
  ~ReadStops() {
    auto& stack = controller_.cancel_flags();
    // Goes backwards through both lists, so the latest matching entry is the one removed and an
    // equal flag pushed earlier by someone else stays. A flag already gone is passed over.
    for (auto flag = flags_.rbegin(); flag != flags_.rend(); ++flag) {
      const auto at = std::find(stack.rbegin(), stack.rend(), *flag);
      // A reverse iterator's base() is one element further on, hence the std::next: with a, b, c
      // on the stack and `at` on b, this erases b and not c.
      if (at != stack.rend()) stack.erase(std::next(at).base());
    }
  }
  // A copy would take the same flags off a second time.
  ReadStops(const ReadStops&) = delete;
  ReadStops& operator=(const ReadStops&) = delete;

 private:
  rdm::Controller& controller_;
  const rdm::CancelFlags& flags_;
};

}  // namespace

load::LoadRequest SweepRequest::load_request() const {
  load::LoadRequest r;
  r.uid = uid;
  r.level = level;
  r.seconds = seconds;
  r.interval_ms = interval_ms;
  r.chosen = chosen;
  return r;
}

// Makes every refusal before any mode is set; the first set_personality comes from enter(). What
// finish() needs to put the unit back is gathered here too.
Result<ModeSweep, SweepError> ModeSweep::start(rdm::Controller& controller,
                                               const SweepRequest& request,
                                               const knowledge::quirks::ProfileLibrary& models,
                                               const text::Locale& locale) {
  const std::string uid_text = request.uid.to_string();
  rdm::SubDevice root(controller, request.uid);
  auto info = root.device_info();
  if (!info) return SweepError::rdm(std::move(info).error());
  if (info->dmx_footprint == 0)
    return SweepError::refused(
        SweepError::Kind::NoFootprint,
        Sentence(Message("sweep-no-footprint").arg("uid", uid_text), locale));

  ModeSweep sweep;
  if (auto listed_now = edit::personalities(controller, request.uid)) {
    // A failure other than Transport leaves the list empty, so it ends in the one-mode refusal
    // below with a count of 0.
    sweep.personalities_ = std::move(*listed_now);
  } else if (line_failed(listed_now.error())) {
    return SweepError::rdm(std::move(listed_now).error());
  }
  const auto count = sweep.personalities_.choices.size();
  if (count < 2)
    return SweepError::refused(
        SweepError::Kind::OneMode,
        Sentence(Message("sweep-one-mode").arg("uid", uid_text).arg("count", count), locale));

  std::vector<std::uint8_t> picked = request.personalities;
  // An empty request picks every listed mode.
  if (picked.empty())
    for (const auto& choice : sweep.personalities_.choices) picked.push_back(choice.number);
  // enter() takes from the front, so sorting makes the sweep run lowest first, and dropping
  // repeats keeps a mode from being entered twice: 3, 1, 3 becomes 1, 3.
  std::sort(picked.begin(), picked.end());
  picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
  // One unlisted number refuses the whole sweep, even when the others are listed.
  for (std::uint8_t number : picked) {
    if (listed_choice(sweep.personalities_, number)) continue;
    return SweepError::refused(
        SweepError::Kind::NotListed,
        Sentence(Message("sweep-not-listed").arg("number", number).arg("count", count), locale));
  }

  if (request.check == SweepCheck::Load) {
    if (request.max_load_seconds) {
      // Counted with the hold kept to 1 to 600 seconds, so 0 counts as 1. Four modes at 30 seconds
      // come to 120, which a cap of 120 lets through and a cap of 60 refuses, worded as 2 minutes
      // against 1.
      const std::uint64_t each = std::clamp<std::uint32_t>(request.seconds, 1, 600);
      const std::uint64_t total =
          std::min<std::uint64_t>(each * picked.size(), std::numeric_limits<std::uint32_t>::max());
      if (total > *request.max_load_seconds)
        return SweepError::refused(SweepError::Kind::TooLong,
                                   Sentence(Message("sweep-too-long")
                                                .arg("modes", picked.size())
                                                .arg("seconds", each)
                                                .arg("total", minutes(total))
                                                .arg("cap", minutes(*request.max_load_seconds)),
                                            locale));
    }
    // A unit with sub-devices passes even if its root counts no sensors.
    if (info->sensor_count == 0 && info->sub_device_count == 0)
      return SweepError::refused(
          SweepError::Kind::NoSensors,
          Sentence(Message("load-no-sensors").arg("uid", uid_text), locale));
  }

  // The model is only for the record, so a failed read leaves it out and the sweep goes on.
  if (auto model = root.label(rdm::pid::kDeviceModelDescription))
    sweep.model_ = std::move(*model).into_display();

  // Unlike the model, this must succeed: enter() relies on it to keep a wider mode off other
  // units' channels.
  auto others = neighbours::Neighbours::read(controller, request.uid, request.chosen, models);
  if (!others) return SweepError::rdm(std::move(others).error());
  sweep.neighbours_ = std::move(*others);

  // Null when the current number is not in the list; the footprint is then passed on as unknown,
  // beside the one from DEVICE_INFO.
  const auto* current = listed_choice(sweep.personalities_, sweep.personalities_.current);
  sweep.placing_footprint_ = findings::assess::placing_footprint(
      info->dmx_footprint, current ? current->footprint : std::nullopt, false);
  sweep.uid_ = request.uid;
  sweep.picked_ = std::move(picked);
  sweep.started_at_unix_ms_ = controller.clock().unix_ms();
  sweep.original_address_ = info->dmx_start_address;
  sweep.original_personality_ = sweep.personalities_.current;
  sweep.personality_now_ = sweep.original_personality_;
  sweep.check_ = request.check;
  return sweep;
}

// Any task held before is let go first, so passing none leaves the sweep without one.
ModeSweep ModeSweep::with_task(std::optional<state::running::TaskGuard> task) && {
  task_.reset();
  if (task) task_.emplace(std::move(*task));
  return std::move(*this);
}

// Until moved_ is set, the third value is the original personality, whatever personality_now_
// holds.
state::running::SweepState ModeSweep::state() const {
  return {original_personality_, original_address_,
          moved_ ? personality_now_ : original_personality_};
}

// The result is dropped on purpose: failing to note the state does not stop the sweep. Does
// nothing without a task.
void ModeSweep::note_state() {
  if (task_) (void)task_->set_sweep(state());
}

// The reference lasts only until the next push, which may move the whole vector. The pointer
// enter() returns has the same limit.
const SweepColumn& ModeSweep::push(SweepColumn column) {
  columns_.push_back(std::move(column));
  return columns_.back();
}

Sentence ModeSweep::failed(std::string_view id, std::uint8_t number, const rdm::RdmError& error,
                           const text::Locale& locale) const {
  return Sentence(
      Message(id).arg("uid", uid_.to_string()).arg("number", number).arg("error", error.message()),
      locale);
}

// Runs one picked mode per call. Null means stopped or nothing left to pick; an error means the
// sweep cannot go on, and its column has already been pushed so that finish() still records it. A
// skipped mode, or one the unit did not take, comes back as a column and not as an error.
Result<const SweepColumn*, rdm::RdmError> ModeSweep::enter(
    rdm::Controller& controller, const findings::manufacturer_pids::ManufacturerPids& pids,
    const knowledge::quirks::ProfileLibrary& models, const text::Locale& locale,
    const rdm::CancelFlags& read_stops) {
  // Cleared first, so that a mode without a report never shows the one before it.
  last_report_.reset();
  if (stopped_ || picked_.empty()) return nullptr;
  const std::uint8_t number = picked_.front();
  // Taken off before it is tried, so a failed mode is neither tried again nor listed by finish()
  // as not reached.
  picked_.erase(picked_.begin());

  SweepColumn column;
  column.personality = number;
  // Failed is the starting value, so the early returns below need not set it; only a skip or a
  // report that was read changes it.
  column.outcome = ColumnOutcome::Failed;
  if (const auto* choice = listed_choice(personalities_, number)) {
    column.description = choice->description;
    column.footprint = choice->footprint;
  }
  const bool original = number == original_personality_;
  // Moves `column` away, so the caller must return at once.
  const auto skip = [&](Message message) {
    column.outcome = ColumnOutcome::Skipped;
    column.sentence = Sentence(std::move(message), locale);
    return &push(std::move(column));
  };

  if (column.footprint) {
    // The last slot used is address + footprint - 1, and 512 is the highest. At address 500 a
    // footprint of 13 gives 513 and fits; 14 gives 514 and is skipped. This holds for the original
    // mode too.
    const std::uint32_t footprint = *column.footprint;
    // Wider than 16 bits, so a large footprint cannot wrap past the end.
    if (std::uint32_t{original_address_} + footprint > 513)
      return skip(Message("sweep-mode-past-end")
                      .arg("number", number)
                      .arg("footprint", footprint)
                      .arg("address", original_address_));
    // Only the channels beyond the placing footprint are new. At address 101 with a placing
    // footprint of 20, a mode of 30 has channels 121 to 130 checked. The original mode is exempt,
    // as entering it claims nothing new.
    if (!original && footprint > placing_footprint_) {
      const auto first = static_cast<std::uint16_t>(
          std::min<std::uint32_t>(std::uint32_t{original_address_} + placing_footprint_, 65535));
      const auto added = static_cast<std::uint16_t>(footprint - placing_footprint_);
      if (const auto overlap = neighbours_.overlap_run(first, added))
        return skip(Message("sweep-mode-overlaps")
                        .arg("number", number)
                        .arg("footprint", footprint)
                        .arg("address", original_address_)
                        .arg("neighbour", overlap->second.uid.to_string())
                        .arg("module", overlap->second.sub_device)
                        .arg("first", overlap->second.first));
    }
  } else if (!original && (!neighbours_.runs.empty() || !neighbours_.unchecked.empty())) {
    // With other units about, or some that could not be checked, an unknown footprint cannot be
    // shown to fit. With neither, the mode is entered.
    return skip(Message("sweep-mode-footprint-unknown").arg("number", number));
  }

  // Noted before the SET goes out, so that a run cut short during it leaves a state naming the
  // mode the unit may be in. Once moved, returning to the original mode is noted as well.
  if (!original || moved_) {
    moved_ = true;
    personality_now_ = number;
    note_state();
  }

  auto entered = edit::set_personality(controller, uid_, number, locale);
  // An error of any kind ends the sweep here, while a failed report further down does so only for
  // Transport.
  if (!entered) {
    column.sentence = failed("sweep-not-entered", number, entered.error(), locale);
    push(std::move(column));
    return std::move(entered).error();
  }
  column.sentence = entered->sentence;
  // Worked out before `entered` is moved into the column.
  const bool in_mode = taken(entered->outcome);
  column.entered = std::move(*entered);
  if (!in_mode) return &push(std::move(column));

  auto read = [&] {
    // The caller's stops apply to reading the report only; the SET above runs without them.
    ReadStops during(controller, read_stops);
    return take_snapshot_within(controller, uid_, pids, models, locale, kReportBudget);
  }();
  if (!read) {
    column.sentence = failed("sweep-not-read", number, read.error(), locale);
    push(std::move(column));
    if (line_failed(read.error())) return std::move(read).error();
    return &columns_.back();
  }
  findings::snapshot::DiagnosticSnapshot& report = read->first;
  column.outcome = ColumnOutcome::Checked;
  column.taken_at_unix_ms = report.taken_at_unix_ms;
  column.rollup = report.rollup;
  column.lines = findings::symptom::report_lines(report, locale);
  // The personality's own footprint wins and DEVICE_INFO's stands in when there is none. With 20
  // and 12 the column gets 20, and 12 goes to device_info_footprint; when they agree that field
  // stays empty.
  column.footprint = report.config.personality_footprint.value_or(report.config.footprint);
  if (report.config.footprint != *column.footprint)
    column.device_info_footprint = report.config.footprint;
  if (!column.description) column.description = report.config.personality_name;
  column.sentence = Sentence(
      Message("sweep-column-read").arg("number", number).arg("lines", column.lines.size()), locale);
  // Moved last, as the column is filled from the report up to this point.
  last_report_ = std::move(report);
  return &push(std::move(column));
}

// The record_ methods go through this, so a result is dropped when the newest column is not
// Checked. Call them after the enter() they belong to and before the next one.
SweepColumn* ModeSweep::newest_checked() {
  if (columns_.empty() || columns_.back().outcome != ColumnOutcome::Checked) return nullptr;
  return &columns_.back();
}

void ModeSweep::record_load(load::LoadReport report) {
  if (auto* column = newest_checked()) column->load = std::move(report);
}

void ModeSweep::record_walk(walk::WalkRecord record) {
  if (auto* column = newest_checked()) column->walk = std::move(record);
}

// The column stays Checked, since its report was read; only the check on top of it failed.
void ModeSweep::record_check_failed(Sentence sentence) {
  if (auto* column = newest_checked()) column->check_failed = std::move(sentence);
}

// Uses the sweep up: lists the modes not reached, puts back the personality and then the address,
// and only then compares, sums up and settles the task.
SweepRecord ModeSweep::finish(rdm::Controller& controller, const text::Locale& locale) && {
  SweepRecord record;
  for (std::uint8_t number : picked_) {
    SweepColumn column;
    column.personality = number;
    if (const auto* choice = listed_choice(personalities_, number)) {
      column.description = choice->description;
      column.footprint = choice->footprint;
    }
    column.outcome = ColumnOutcome::NotReached;
    column.sentence = Sentence(Message("sweep-not-reached").arg("number", number), locale);
    push(std::move(column));
    record.incomplete = true;
  }
  picked_.clear();

  // A unit that never moved counts as restored with nothing sent.
  bool restored = true;
  if (moved_) {
    restored = false;
    auto personality = edit::with_retries(controller, [&] {
      return edit::set_personality(controller, uid_, original_personality_, locale);
    });
    // The address is not tried after an error here. moved_ stays set, so the summary and the noted
    // state name the last mode tried.
    if (!personality) {
      problems_.push_back(
          failed("sweep-not-restored", original_personality_, personality.error(), locale));
    } else {
      const bool personality_back = taken(personality->outcome);
      if (personality_back) moved_ = false;
      record.restore.push_back(std::move(*personality));
      const knowledge::quirks::ProfileLibrary no_models;
      auto address = edit::with_retries(controller, [&] {
        return edit::set_address(controller, uid_, original_address_, no_models, locale);
      });
      if (!address) {
        problems_.push_back(Sentence(Message("sweep-address-not-restored")
                                         .arg("uid", uid_.to_string())
                                         .arg("number", original_personality_)
                                         .arg("address", original_address_)
                                         .arg("error", address.error().message()),
                                     locale));
      } else {
        restored = personality_back && taken(address->outcome);
        record.restore.push_back(std::move(*address));
      }
      // The personality is back but the address is not, so the sweep counts as moved again, with
      // the original personality as the one the unit is in.
      if (!restored && !moved_) {
        moved_ = true;
        personality_now_ = original_personality_;
      }
    }
  }

  // Must come before columns_ is moved into the record below.
  record.differences = differences(columns_, locale);

  std::size_t checked = 0;
  std::size_t loads = 0;
  for (const SweepColumn& c : columns_) {
    if (c.outcome == ColumnOutcome::Checked) ++checked;
    if (c.load) ++loads;
  }
  // Three words are possible: "yes", "address" when the personality was taken but the address was
  // not, and "no". The personality's result is filed first, which is why front() is the one looked
  // at.
  std::string restored_word = "yes";
  if (!restored)
    restored_word = !record.restore.empty() && taken(record.restore.front().outcome) ? "address" : "no";
  Message summary = Message("sweep-summary")
                        .arg("uid", uid_.to_string())
                        .arg("checked", checked)
                        .arg("count", columns_.size())
                        .arg("differences", record.differences.size())
                        .arg("restored", restored_word)
                        .arg("personality", original_personality_)
                        .arg("address", original_address_);
  if (!restored)
    summary = std::move(summary).arg("left_in", moved_ ? personality_now_ : original_personality_);
  record.summary = Sentence(std::move(summary), locale);

  // The note on order needs at least two loads to compare.
  if (loads >= 2) record.notes.push_back(Sentence(Message("sweep-load-order"), locale));
  if (auto note = neighbours_.unchecked_note(locale)) record.notes.push_back(std::move(*note));

  if (task_) {
    if (restored) {
      task_.reset();
    } else {
      // The state has to be noted while the guard is still held, because keep() uses it up.
      note_state();
      std::move(*task_).keep();
      task_.reset();
    }
  }

  record.uid = uid_;
  record.model = std::move(model_);
  record.check = check_;
  record.started_at_unix_ms = started_at_unix_ms_;
  record.ended_at_unix_ms = controller.clock().unix_ms();
  // Held to 255 so that a longer list cannot wrap to a small number.
  record.personality_count =
      static_cast<std::uint8_t>(std::min<std::size_t>(personalities_.choices.size(), 255));
  record.original = {original_personality_, original_address_};
  record.columns = std::move(columns_);
  record.restored = restored;
  record.problems = std::move(problems_);
  return record;
}

// Words a load error as the sentence record_check_failed() takes.
Sentence load_failed(const rdm::Uid& uid, std::uint8_t number, const load::LoadError& error,
                     const text::Locale& locale) {
  return Sentence(Message("sweep-load-failed")
                      .arg("uid", uid.to_string())
                      .arg("number", number)
                      .arg("error", error.message()),
                  locale);
}

}  // namespace veltrix::tasks::sweep
