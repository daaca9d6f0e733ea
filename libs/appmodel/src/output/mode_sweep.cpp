// The mode sweep: one unit checked in each picked personality, then put back
// in the personality and at the address it had. With the snapshot or load
// check the engine sweeps in one call while its progress is polled; with the
// walk check the model steps the engine through the modes and hands each to
// a channel walk judged by eye. Failures of the sweep's own work show in its
// sheet, not the banner.

#include "veltrix/session/mode_sweep.hpp"

#include <qcoro/qcorofuture.h>

#include <QtCore/QPointer>
#include <algorithm>

#include "answer_while.hpp"
#include "line_answer.hpp"
#include "line_of.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/sheet_opening.hpp"
#include "veltrix/client/format/temperature_unit.hpp"
#include "veltrix/client/line/change_line.hpp"
#include "veltrix/client/line/output_line.hpp"
#include "veltrix/client/tasks/channel_walk.hpp"

namespace veltrix::appmodel {

namespace {

// The hold per mode under load, in seconds. The sheet's stepper keeps to 5
// to 600, but the state is written by others too; the engine takes the hold
// unsigned, so a negative or huge one would hold the unit lit for years.
constexpr int kLeastHold = 1;
constexpr int kMostHold = 600;

// Whether the sweep sheet of `uid` is open.
bool sweep_open(const OutputModel& output, const std::string& uid) {
  return output.sweep() && output.sweep()->uid == uid;
}

// The sheet's re-check after a wait: the sweep sheet of `uid` is still open.
auto sweep_of(const OutputModel& output, const std::string& uid) {
  return [&output, uid] { return sweep_open(output, uid); };
}

// The model's own writer of the sweep sheet, handed to the helpers here.
using SweepWriter = void (OutputModel::*)(const std::optional<SweepState>&);

// Reads the swept unit again; its sheet's `rereading` (set by the caller)
// is cleared however the read ends. A failed read is thrown on.
QCoro::Task<> reread(OutputModel* model, SweepWriter write, ReadingModel* reader, const CoreActions* core,
                     std::string uid) {
  ModelGuard held = core->guard();
  auto reading = heard_while(held, reader->snapshot(uid));
  std::optional<Heard<void>> read = co_await reading;
  if (!read) co_return;
  if (sweep_open(*model, uid)) {
    SweepState sheet = *model->sweep();
    sheet.rereading = false;
    (model->*write)(sheet);
  }
  if (read->failure) std::rethrow_exception(read->failure);
}

QCoro::Task<> progress_loop(TaskHandle self, QPointer<OutputModel> model, SweepWriter write, std::string uid,
                            LineOf<client::OutputLine> line, std::shared_ptr<ModelClock> clock,
                            std::chrono::milliseconds every) {
  while (!self.cancelled() && model) {
    if (sweep_open(*model, uid)) {
      SweepState sheet = *model->sweep();
      sheet.progress = line->sweep_progress();
      (model->*write)(sheet);
    }
    auto paused = sleep_for(self, *clock, every);
    if (!co_await paused) break;
  }
}

}  // namespace

// Marks a walked sweep as changing mode for as long as it lives (a frame of
// the coroutine that starts or steps it): a stop meanwhile waits for the
// change.
struct OutputModel::ChangingMode {
  explicit ChangingMode(OutputModel& model) : model_(&model) { model.sweep_changing_ = true; }
  ChangingMode(const ChangingMode&) = delete;
  ChangingMode& operator=(const ChangingMode&) = delete;
  ~ChangingMode() {
    if (model_) model_->sweep_changing_ = false;
  }
  QPointer<OutputModel> model_;
};

void OutputModel::open_sweep(const std::string& uid) {
  const std::optional<std::string> unit =
      uid.empty() ? core_facts_.selected_uid() : std::optional(uid);
  if (!unit || !can_sweep(*unit)) return;
  auto row = std::find_if(core_facts_.fixtures().begin(), core_facts_.fixtures().end(),
                          [&](const Fixture& f) { return f.uid == *unit; });
  auto taken = readings_.snapshots().find(*unit);
  LineOf<client::ChangeLine> line = actions_.client_for(*unit);
  if (row == core_facts_.fixtures().end() || taken == readings_.snapshots().end() ||
      !taken->second || !line)
    return;
  SweepState sheet;
  sheet.opening = next_sheet_opening();
  sheet.uid = *unit;
  sheet.title = row->title();
  sheet.personality = taken->second->config.personality;
  sheet.address = taken->second->config.start_address;
  set_sweep(sheet);
  // The list goes to this opening only, not to one opened again since for
  // the same unit.
  auto this_opening = [this, opening = sheet.opening] {
    return sweep() && sweep()->opening == opening;
  };
  actions_.run([this, line, unit = *unit, this_opening]() -> QCoro::Task<> {
    ModelGuard held = actions_.guard();
    auto reading = heard_while(held, line->personalities(unit), this_opening);
    std::optional<Heard<tasks::edit::Personalities>> listed = co_await reading;
    if (!listed) co_return;
    SweepState sheet = *sweep();
    if (listed->answer) {
      sheet.personalities = listed->answer;
      sheet.picked.clear();
      for (const auto& choice : listed->answer->choices) sheet.picked.insert(choice.number);
    } else {
      try {
        std::rethrow_exception(listed->failure);
      } catch (...) {
        ClientError error = ClientError::from_current_exception();
        sheet.list_problem = core_facts_.temperature_unit().text(error.core(), error.message());
      }
    }
    set_sweep(sheet);
  });
}

void OutputModel::run_sweep() {
  if (!sweep() || sweep()->phase != SweepState::Phase::Setup) return;
  LineOf<client::OutputLine> line = actions_.client_for(sweep()->uid);
  if (!line) return;
  SweepState sheet = *sweep();
  // std::set keeps the picked personalities ascending.
  const std::vector<std::int64_t> order(sheet.picked.begin(), sheet.picked.end());
  sheet.phase = SweepState::Phase::Running;
  sheet.error.reset();
  set_sweep(sheet);
  sweep_stop_asked_ = false;
  const std::string uid = sheet.uid;

  if (sheet.check == tasks::sweep::SweepCheck::Walk) {
    actions_.run(
        [this, line, uid, order]() -> QCoro::Task<> {
          ChangingMode changing(*this);
          ModelGuard held = actions_.guard();
          auto starting =
              answer_while(held, line->mode_sweep_start(uid, order, tasks::sweep::SweepCheck::Walk),
                           sweep_of(*this, uid));
          std::optional<session::ModeSweepStart> started = co_await starting;
          if (!started) co_return;
          set_channel_walk_client(line);
          auto entering = enter_next_mode();
          co_await entering;
        },
        [this] { sweep_failed(); });
    return;
  }

  TaskHandle progress =
      start_task([model = QPointer<OutputModel>(this), uid, line, clock = actions_.services().clock,
                  every = actions_.services().timings.sweep_progress](TaskHandle self) {
        return progress_loop(self, model, &OutputModel::set_sweep, uid, line, clock, every);
      });
  sweep_progress_ = progress;
  actions_.run(
      [this, line, uid, order, check = sheet.check,
       seconds = std::clamp(sheet.seconds, kLeastHold, kMostHold), progress]() -> QCoro::Task<> {
        ModelGuard held = actions_.guard();
        auto sweeping = heard_while(held, line->sweep(uid, order, check, seconds));
        std::optional<Heard<tasks::sweep::SweepRecord>> swept = co_await sweeping;
        // A failure is shown while the line holds, its sheet closed or not;
        // the record is kept only while the sheet is open.
        if (!swept || swept->failure || !sweep_open(*this, uid)) {
          progress.cancel();
          if (swept && swept->failure) std::rethrow_exception(swept->failure);
          co_return;
        }
        std::exception_ptr failure;
        SweepState done = *sweep();
        done.record = std::move(*swept->answer);
        done.phase = SweepState::Phase::Done;
        done.rereading = true;
        set_sweep(done);
        try {
          auto reading = reread(this, &OutputModel::set_sweep, &reading_, &actions_, uid);
          co_await reading;
        } catch (...) {
          failure = std::current_exception();
        }
        progress.cancel();
        if (failure) std::rethrow_exception(failure);
      },
      [this] { sweep_failed(); });
}

QCoro::Task<> OutputModel::enter_next_mode() {
  if (!sweep()) co_return;
  const std::string uid = sweep()->uid;
  LineOf<client::OutputLine> line = actions_.client_for(uid);
  if (!line) co_return;
  ModelGuard held = actions_.guard();
  for (;;) {
    // Stop pressed while the mode changed: the sweep ends here, the unit
    // put back and the record filed.
    if (sweep_stop_asked_) break;
    auto entering = answer_while(held, line->mode_sweep_enter(), sweep_of(*this, uid));
    std::optional<std::optional<session::ModeSweepStep>> entered = co_await entering;
    if (!entered) co_return;
    std::optional<session::ModeSweepStep> step = std::move(*entered);
    if (!step) break;  // every mode is done
    SweepState sheet = *sweep();
    ++sheet.walked_so_far;
    if (sweep_stop_asked_) {
      set_sweep(sheet);
      break;
    }
    if (!step->plan) {
      set_sweep(sheet);  // a mode with nothing to walk is passed over
      continue;
    }
    sheet.entered = step->column;
    sheet.phase = SweepState::Phase::Walking;
    set_sweep(sheet);
    ChannelWalkState walk;
    walk.uid = uid;
    walk.title = sheet.title;
    walk.plan = step->plan;
    walk.running = true;
    set_channel_walk(walk);
    std::vector<tasks::walk::WalkChannel> walked = client::walked(*step->plan);
    if (!walked.empty()) {
      auto showing =
          answer_while(held, line->channel_walk_show(walked.front().channel, 0),
                       [this, uid] { return channel_walk() && channel_walk()->uid == uid; });
      std::optional<tasks::walk::WalkView> view = co_await showing;
      if (!view) co_return;
      walk = *channel_walk();
      walk.view = *view;
      set_channel_walk(walk);
    }
    if (channel_walk() && channel_walk()->uid == uid) {
      walk = *channel_walk();
      walk.running = false;
      set_channel_walk(walk);
    }
    co_return;
  }
  auto finishing = finish_mode_sweep();
  co_await finishing;
}

QCoro::Task<> OutputModel::finish_mode_sweep() {
  if (!sweep()) co_return;
  const std::string uid = sweep()->uid;
  LineOf<client::OutputLine> line = actions_.client_for(uid);
  if (!line) co_return;
  sweep_stop_asked_ = false;
  ModelGuard held = actions_.guard();
  auto finishing = answer_while(held, line->mode_sweep_finish(), sweep_of(*this, uid));
  std::optional<std::optional<tasks::sweep::SweepRecord>> record = co_await finishing;
  if (!record) co_return;
  set_channel_walk(std::nullopt);
  SweepState sheet = *sweep();
  sheet.entered.reset();
  sheet.record = *record;
  sheet.phase = SweepState::Phase::Done;
  sheet.rereading = true;
  set_sweep(sheet);
  auto reading = reread(this, &OutputModel::set_sweep, &reading_, &actions_, uid);
  co_await reading;
}

void OutputModel::next_sweep_mode() {
  if (!sweep() || sweep()->phase != SweepState::Phase::Walking) return;
  LineOf<client::OutputLine> line =
      channel_walk_client() ? channel_walk_client() : actions_.client();
  if (!line) return;
  if (std::optional<ChannelWalkState> walk = channel_walk()) {
    walk->running = true;
    set_channel_walk(walk);
  }
  const std::string uid = sweep()->uid;
  actions_.run(
      [this, line, uid]() -> QCoro::Task<> {
        ChangingMode changing(*this);
        ModelGuard held = actions_.guard();
        auto finishing = answer_while(held, line->channel_walk_finish(), sweep_of(*this, uid));
        std::optional<std::optional<tasks::walk::WalkRecord>> finished = co_await finishing;
        if (!finished) co_return;
        set_channel_walk(std::nullopt);
        SweepState sheet = *sweep();
        sheet.entered.reset();
        set_sweep(sheet);
        auto entering = enter_next_mode();
        co_await entering;
      },
      [this] {
        if (std::optional<ChannelWalkState> walk = channel_walk()) {
          walk->running = false;
          set_channel_walk(walk);
        }
      });
}

bool OutputModel::sweep_changes_mode() const {
  return sweep() && sweep()->check == tasks::sweep::SweepCheck::Walk && sweep_changing_;
}

void OutputModel::end_sweep_early() {
  if (!sweep() || sweep()->phase != SweepState::Phase::Walking) return;
  // Between two modes the engine is changing mode: the end waits for it.
  if (sweep_changes_mode()) {
    sweep_stop_asked_ = true;
    return;
  }
  actions_.run([this]() -> QCoro::Task<> {
    auto finishing = finish_mode_sweep();
    co_await finishing;
  });
}

void OutputModel::close_sweep() {
  if (!sweep()) return;
  switch (sweep()->phase) {
    case SweepState::Phase::Running:
      return;
    case SweepState::Phase::Walking:
      // Between two modes: the sweep ends once the mode is changed, and the
      // sheet then shows its record.
      if (sweep_changes_mode()) {
        sweep_stop_asked_ = true;
        return;
      }
      actions_.run([this, uid = sweep()->uid]() -> QCoro::Task<> {
        ModelGuard held = actions_.guard();
        auto finishing = answer_while(held, finish_mode_sweep(), sweep_of(*this, uid));
        std::optional<bool> finished = co_await finishing;
        if (finished) set_sweep(std::nullopt);
      });
      return;
    case SweepState::Phase::Setup:
    case SweepState::Phase::Done:
      if (!sweep()->rereading) set_sweep(std::nullopt);
      return;
  }
}

void OutputModel::sweep_failed() {
  if (!sweep()) return;
  SweepState sheet = *sweep();
  // A failure of a line let go shows no banner: the sheet keeps the reason
  // its line's let-go gave it.
  if (actions_.error_message()) sheet.error = actions_.error_message();
  actions_.set_error_message(std::nullopt);
  if (!sheet.record) sheet.phase = SweepState::Phase::Setup;
  set_sweep(sheet);
}

}  // namespace veltrix::appmodel
