#pragma once
// ExplorerRun: one seeded run of the model's actions, as the views call
// them, on fake lines whose every answer comes on time, late, very late,
// failed or never, as the seed draws it (AnswerSchedule). A run takes 20 to
// 60 steps, ends with a disconnect (or a quit), lets every answer still to
// come arrive, and then checks what must hold once a line is let go:
//
// - every open sheet can be left, and none waits on a call nothing will answer;
// - no loop, poll or timer still runs, also one stopped before the let-go;
// - no output (DMX hold, identify, channel walk, load) is held on a line let go;
//   a rig's lines are fake lines too, each universe's checked as a line;
// - every backup the model says it wrote is on disk and reads, and so does
//   the settings file;
// - nothing was written outside the run's own folders;
// - after a quit, no line was adopted and nothing was started;
// - nothing was asked of a line after its let-go or its release;
// - after a quit, no unit is lit on a released line, judged in the order
//   its calls were asked and in the order they were answered;
// - a line let go whose every call ended is kept by nothing (a rig's
//   universe once every universe's calls ended: the rig holds them all);
// - no rig universe's client whose line runs a job ends on the window's
//   thread (its end would wait for the job there), at a disconnect or as
//   the model goes after a quit;
// and, all along, that a sheet shows only answers to what its own opening
// asked (the address and mode sheet's modes, the line plan's units), and
// that what the connected lines hold (DMX output, lit units, an identify
// walk, a channel walk, a monitor) is what the model shows, at every settle
// where the calls that decide it have all been answered, in the order asked
// (as a real line answers them).
//
//   ExplorerRun run(seed);
//   std::vector<std::string> faults = run.run();   // empty: every invariant held
//   run.steps();                                     // what the run did, to replay it

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "explorer/answer_schedule.hpp"
#include "fake_line_factory.hpp"
#include "fake_rig.hpp"
#include "held_background_work.hpp"
#include "model_fixture.hpp"
#include "veltrix/appmodel/task_handle.hpp"
#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/qt/fake_line_client.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::appmodel::explorer {

class ExplorerRun {
 public:
  explicit ExplorerRun(std::uint64_t seed);
  ~ExplorerRun();
  ExplorerRun(const ExplorerRun&) = delete;
  ExplorerRun& operator=(const ExplorerRun&) = delete;

  // Runs the steps and the checks: each fault found, in words; none when
  // every invariant held.
  std::vector<std::string> run();
  // The steps taken so far, one line each, in order.
  const std::vector<std::string>& steps() const { return steps_; }
  std::uint64_t seed() const { return seed_; }
  // Whether a line call or an opening was left unanswered (its fate: never).
  bool left_unanswered() const { return left_unanswered_; }

  // Where the model's last reference to a rig universe's client went (the
  // model and the rig hold the line through a reference of their own, the
  // run through another).
  struct LineEnd {
    bool job = false;        // the line runs a job, which the client's end waits for
    bool ended = false;      // the model's last reference went, and its end ran
    bool on_window = false;  // that end ran on the window's thread, the job running
  };

 private:
  // One fake line and what became of each call asked of it.
  struct Line {
    std::string what;  // "simulated" or the port
    std::shared_ptr<testing::FakeLineClient> client;
    std::size_t asked_seen = 0;      // calls given their fate so far
    std::size_t snapshots_seen = 0;  // snapshot calls given their fate so far
    std::vector<bool> answered_ok;   // per call in `asked`: answered, not failed
    std::vector<bool> ended;         // per call in `asked`: answered or failed
    std::vector<std::uint64_t> ended_at;  // per call in `asked`: when, in the run's answers
    // Per call in `asked`: how many calls the line had been asked when it
    // ended, so what the model asked on its answer comes from that index on.
    std::vector<std::size_t> asked_by_end;
    std::vector<std::uint64_t> numbers;  // per call in `asked`: its run's call number
    std::optional<std::size_t> let_go_at;  // calls asked before the line was let go
    // When the engine's release of the line ran: the calls asked by then,
    // and the calls of the run answered or failed by then.
    std::optional<std::size_t> asked_at_release;
    std::optional<std::uint64_t> ended_at_release;
    // A rig's universe: where the model's last reference to its client
    // went, and which rig it is of (counted from 1; 0: no rig's).
    std::shared_ptr<LineEnd> end;
    std::size_t rig = 0;
  };
  // Every file below a folder, with its size and time, to see what changed.
  using Listing = std::map<std::filesystem::path, std::pair<std::uintmax_t, std::int64_t>>;

  void step();
  void act(const std::string& action);
  void note(const std::string& line);
  void pass_time(std::chrono::milliseconds by);
  // Time passes, a tenth of a second at a time, until `done` or `tenths`
  // of them are up; whether `done` then.
  bool pass_time_until(const std::function<bool()>& done, int tenths = 10);
  // Turns the event loop until it is idle and the background work is done,
  // then gives every new call, opening and port listing its fate.
  void settle();
  void place_new_calls();
  std::shared_ptr<testing::FakeLineClient> new_line(const std::string& what);
  Line* line_of(const LineClientPtr& client);
  // What a line lights after its first `given` calls, run in the order
  // asked as the engine runs them: a switch sets its unit; a walk's start
  // puts out what a walk before it lit; each step puts out the unit the
  // step before lit (and only that one: units lit by hand stay lit) and
  // lights its own; a step that lights nothing ends the walk; a stop puts
  // out the walk's unit. A call that failed did nothing, but a put-out
  // counts out when `failed_off_out` (at the end: the model asked it). A
  // unit whose light did not read is not known until a switch of it is
  // answered or a walk lights it.
  struct Lights {
    std::set<std::string> lit;
    std::set<std::string> unknown;
    bool walking = false;
  };
  static Lights lights_of(const Line& line, std::size_t given, bool failed_off_out);
  // What a released line lights once every call has ended, the calls taken
  // in the order asked, or (`by_answers`) in the order the line answered
  // them, the release at its place among them: it puts out the walk's unit,
  // and from it on the engine refuses whatever would light one. Before it,
  // a switch on that was never answered may have lit its unit; a put-out
  // asked counts out however it ended.
  static std::set<std::string> lit_after_release(const Line& line, bool by_answers);
  // Notes when each line's release ran (right after the work that ran it).
  void note_releases();
  // Whether the line has a channel walk open for its call `index`: one
  // started before it (and not failed) and not finished since.
  static bool channel_walk_open(const Line& line, std::size_t index);
  std::optional<std::string> any_unit();
  // Whether `client` is the connected line or one of the connected rig's.
  bool connected(const LineClientPtr& client) const;
  void mark_let_go();
  void start_quit();
  // Answers given in the same event-loop turn as a let-go or a quit: some
  // before it, some after, none of the loop turned between.
  void let_go_amid_answers(bool quit);

  // What the connected line holds against what the model shows (at a settle).
  void check_shown();
  // Notes the line's loops running now (at a settle), so that each is
  // known to have ended once its line is let go, however it was stopped.
  void note_loops();
  // Nothing asked of a line once it was let go or released (at the end).
  void check_asked_after_let_go();
  // A line let go whose every call ended is kept by nothing once the run
  // lets go of its own references to it (the very end: those lines are
  // left without a client here).
  void check_let_go_lines_gone();

  // The model's work off the GUI thread runs (HeldBackgroundWork), noted
  // as such for the ends of the rig's universes: how many jobs ran.
  std::size_t run_work();
  // The model goes, every call still open ending first (at the end, or
  // where a quit's process would end).
  void end_model();
  // No rig universe's client ended on the window's thread while its line
  // ran a job.
  void check_ends_off_window();

  // The end: the answers still to come arrive, then the checks.
  void drain();
  void check_sheets();
  void check_nothing_waits();
  void check_loops();
  void check_output();
  void check_records();
  void check_outside();
  void check_quit();
  void fault(const std::string& what) {
    if (std::find(faults_.begin(), faults_.end(), what) != faults_.end()) return;
    faults_.push_back(what);
    note("  ! " + what);  // where in the steps it first showed
  }

  // The model's work off the GUI thread (backups, restores, the quit's
  // release), run at each settle in the order started: no thread's timing
  // decides the run. Made first, so it outlives the model.
  HeldBackgroundWork work_;
  std::shared_ptr<bool> in_work_ = std::make_shared<bool>(false);
  std::uint64_t seed_;
  AnswerSchedule schedule_;
  std::vector<std::string> steps_;
  std::vector<std::string> faults_;
  bool left_unanswered_ = false;

  // The run's own folders, the process's folders set before it, and what
  // those held when it began.
  testing::TempDir root_;
  std::vector<std::filesystem::path> outside_;
  Listing outside_before_;
  std::filesystem::path working_;
  std::set<std::filesystem::path> working_before_;
  std::vector<std::unique_ptr<testing::EnvVar>> folders_;

  ModelServicesForTest test_;
  std::shared_ptr<FakeLineFactory> factory_ = std::make_shared<FakeLineFactory>();
  std::unique_ptr<AppModel> model_;
  std::vector<Line> lines_;
  std::size_t openings_seen_ = 0;
  std::size_t listings_seen_ = 0;
  std::size_t rigs_seen_ = 0;
  bool plugged_in_ = true;  // the widget's port is listed
  std::vector<std::string> written_;  // the backups the model said it wrote
  std::uint64_t calls_placed_ = 0;  // line calls given their fate, numbered in order
  std::uint64_t calls_ended_ = 0;   // line calls answered or failed so far
  std::vector<std::pair<TaskHandle, std::string>> loops_seen_;  // each loop once, and what it is
  std::optional<std::uint64_t> config_opened_at_;  // the first call number of the sheet's opening
  std::optional<std::uint64_t> plan_opened_at_;    // the same of the line plan's opening
  // A call a step holds back: the next one of that name asked is answered
  // (never failed) between `from` and `to` later.
  struct HoldBack {
    std::string call;
    std::chrono::milliseconds from;
    std::chrono::milliseconds to;
  };
  std::optional<HoldBack> hold_back_;

  // The quit: begun, finished, and what the lines had been asked when it began.
  bool quit_begun_ = false;
  std::shared_ptr<bool> quit_done_ = std::make_shared<bool>(false);
  LineClientPtr client_at_quit_;
  std::vector<std::size_t> asked_at_quit_;  // per line made before it
  // Answers to give in the turn the quit's release answers (at the settle
  // that runs it), before the event loop turns.
  std::size_t give_at_release_ = 0;
};

}  // namespace veltrix::appmodel::explorer
