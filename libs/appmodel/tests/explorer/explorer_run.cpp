#include "explorer/explorer_run.hpp"

#include <qcoro/qcorotask.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <utility>

#include "end_open_work.hpp"
#include "explorer/plain_answers.hpp"
#include "veltrix/appmodel/backup/backup_model.hpp"
#include "veltrix/appmodel/backup/backup_state.hpp"
#include "veltrix/appmodel/change/change_model.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/agent/agent_model.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/appmodel/states/channel_walk_state.hpp"
#include "veltrix/appmodel/states/config_edit.hpp"
#include "veltrix/appmodel/states/dmx_state.hpp"
#include "veltrix/appmodel/states/finish_state.hpp"
#include "veltrix/appmodel/states/identify_walk_state.hpp"
#include "veltrix/appmodel/states/label_edit.hpp"
#include "veltrix/appmodel/states/line_monitor_state.hpp"
#include "veltrix/appmodel/states/line_plan_state.hpp"
#include "veltrix/appmodel/states/monitor_state.hpp"
#include "veltrix/appmodel/states/repair_sheet_state.hpp"
#include "veltrix/appmodel/states/sweep_state.hpp"
#include "veltrix/appmodel/states/template_state.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/timings.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/appmodel/planted_fault.hpp"
#include "veltrix/client/line/ends_off_window.hpp"
#include "veltrix/session/enttec_transport.hpp"
#include "veltrix/stores/backup/restore.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/settle.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel::explorer {

namespace fs = std::filesystem;
using testing::FakeLineClient;

namespace {

const std::string kPort = "/dev/ttyUSB0";

// The actions the views can call, with how often a run draws each.
struct Action {
  const char* name;
  int weight;
};
constexpr Action kActions[] = {
    {"connect simulated", 4}, {"connect widget", 5},     {"connect rig", 3},
    {"scan all", 3},          {"read a unit", 4},        {"identify", 3},
    {"dmx hold", 3},          {"dmx release", 2},        {"label", 2},
    {"address and mode", 3},  {"monitor", 2},            {"line monitor", 2},
    {"stop monitor", 2},      {"load test", 2},          {"channel walk", 2},
    {"mode sweep", 2},        {"line plan", 2},          {"repair sheet", 2},
    {"finish", 2},            {"template", 2},           {"backup", 2},
    {"restore", 2},           {"disconnect", 2},         {"unplug", 2},
    {"replug", 2},            {"close sheets", 2},       {"quit", 1},
    {"identify walk", 2},     {"dmx level", 3},          {"dmx watch", 2},
    {"stop monitor, let go", 1}, {"let go amid answers", 2}, {"quit amid answers", 1},
    {"restore, quit", 1},     {"identify a lit unit", 3}, {"address and mode again", 3},
    {"address and mode, stop monitor", 3}, {"dmx re-hold past the end", 2},
    {"identify, quit", 2},    {"rig let-go amid a job", 2},
};

// The names of the calls that start work on a line (or hold output on it):
// none may be asked once a quit began.
bool starts_work(const FakeLineClient::Asked& call) {
  static const std::set<std::string> starting = {
      "discover",        "rediscover",         "mcp_start",        "presence",
      "monitor_start",   "monitor_start_line", "monitor_poll",     "hold_dmx",
      "channel_walk_start", "mode_sweep_start", "sweep",           "identify_walk_start",
      "monitor_load_start", "plan_apply",      "set_address",      "set_personality",
      "apply_template",  "finish_repair",      "can_send_dmx",     "set_locale",
      "load_pid_library", "take_agent_scans",  "set_device_label", "line_findings"};
  if (call.name == "set_identify_lit") return std::get<1>(call.arguments<std::string, bool>());
  return starting.contains(call.name);
}

using Listing = std::map<fs::path, std::pair<std::uintmax_t, std::int64_t>>;

Listing list_files(const fs::path& folder) {
  Listing files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code ignored;
    if (!it->is_regular_file(ignored)) {
      files[it->path()] = {0, 0};
      continue;
    }
    files[it->path()] = {it->file_size(ignored),
                         it->last_write_time(ignored).time_since_epoch().count()};
  }
  return files;
}

// The names in a folder, not below: the working folder, where a file
// named without its folder lands.
std::set<fs::path> list_names(const fs::path& folder) {
  std::set<fs::path> names;
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
       it.increment(ec))
    names.insert(it->path().filename());
  return names;
}

std::string ms(std::chrono::milliseconds t) { return std::to_string(t.count()) + " ms"; }

// The units the line's identify walk was last started on before its call
// `index`: those its steps light, each of that line (a rig's universe).
std::vector<std::string> walked_before(const FakeLineClient& client, std::size_t index) {
  for (std::size_t i = std::min(index, client.asked.size()); i-- > 0;)
    if (client.asked[i].name == "identify_walk_start")
      return std::get<0>(client.asked[i].arguments<std::vector<std::string>>());
  return {};
}

// What the line's call `index`, the run's call number `number`, asks or is
// answered with, where it decides what the line lights: told in the steps,
// to follow a run.
std::string told_of(const FakeLineClient& client, std::size_t index, std::uint64_t number) {
  const FakeLineClient::Asked& call = client.asked[index];
  if (call.name == "set_identify_lit") {
    auto [uid, on] = call.arguments<std::string, bool>();
    return " " + uid + (on ? " on" : " off");
  }
  if (call.name == "identify_walk_step")
    return " lights " + walk_lit_at(number, walked_before(client, index)).value_or("none");
  return {};
}

// The model's reference to a rig's universe `line`: it ends, once the model
// and the rig let go of it, as the engine's client of a rig's universe does,
// off the window's thread (client/line/ends_off_window.hpp), and `end` notes
// where it ended. The run keeps `line` through its own reference.
std::shared_ptr<FakeLineClient> ending_off_window(const std::shared_ptr<FakeLineClient>& line,
                                                  std::shared_ptr<ExplorerRun::LineEnd> end,
                                                  std::shared_ptr<bool> in_work) {
  auto kept = std::make_shared<std::shared_ptr<FakeLineClient>>(line);
  return std::shared_ptr<FakeLineClient>(line.get(), [kept, end, in_work](FakeLineClient*) {
    std::function<void()> ending = [kept, end, in_work] {
      end->ended = true;
      const QCoreApplication* application = QCoreApplication::instance();
      if (end->job && !*in_work && application && QThread::currentThread() == application->thread())
        end->on_window = true;
      kept->reset();
    };
    if (planted(PlantedFault::rig_ends_where_dropped))
      ending();
    else
      client::end_off_window(std::move(ending));
  });
}

}  // namespace

ExplorerRun::ExplorerRun(std::uint64_t seed) : seed_(seed), schedule_(seed) {
  // The folders the process had (each test's own), watched for writes; the
  // run's own folders below its temporary folder.
  for (const char* name :
       {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"}) {
    if (const char* was = std::getenv(name)) outside_.emplace_back(was);
    const fs::path own = root_.path() / name;
    fs::create_directories(own);
    folders_.push_back(std::make_unique<testing::EnvVar>(name, own.c_str()));
  }
  for (const fs::path& folder : outside_)
    for (auto& [path, stamp] : list_files(folder)) outside_before_[path] = stamp;
  std::error_code ec;
  working_ = fs::current_path(ec);
  working_before_ = list_names(working_);

  fs::create_directories(root_.path() / "backups");
  test_.platform->folder_answer = QString::fromStdString((root_.path() / "backups").string());
  test_.platform->save_answer =
      QString::fromStdString((root_.path() / "HOME" / "repair-sheet.pdf").string());
  test_.clients = factory_;
  ModelServices services = test_.services();
  // The engine's own timings: the run's time is its own, so nothing is shrunk.
  services.timings = Timings{};
  model_ = std::make_unique<AppModel>(services);
  // The address and mode sheet shows only what its own opening asked.
  QObject::connect(&model_->change_model(), &ChangeModel::config_edit_changed, model_.get(), [this] {
    const auto& sheet = model_->change_model().config_edit();
    if (!sheet) {
      config_opened_at_.reset();
      return;
    }
    if (!config_opened_at_) config_opened_at_ = calls_placed_;
    if (!sheet->personalities) return;
    const std::optional<std::uint64_t> asked = modes_call(*sheet->personalities);
    if (asked && *asked < *config_opened_at_)
      fault("the address and mode sheet opened after call " + std::to_string(*config_opened_at_) +
            " shows the modes call " + std::to_string(*asked) + " read for an earlier opening");
  });
  // So does the line plan, its units as read.
  QObject::connect(&model_->plan_model(), &PlanModel::line_plan_changed, model_.get(), [this] {
    const auto& plan = model_->plan_model().line_plan();
    if (!plan) {
      plan_opened_at_.reset();
      return;
    }
    if (!plan_opened_at_) plan_opened_at_ = calls_placed_;
    const std::optional<std::uint64_t> asked = plan_line_call(plan->units);
    if (asked && *asked < *plan_opened_at_)
      fault("the line plan opened after call " + std::to_string(*plan_opened_at_) +
            " shows the units call " + std::to_string(*asked) + " read for an earlier opening");
  });
  QObject::connect(&model_->backup_model(), &BackupModel::backup_changed, model_.get(), [this] {
    const auto& sheet = model_->backup_model().backup();
    if (!sheet) return;
    if (const auto* written = std::get_if<BackupState::Written>(&sheet->phase))
      written_.push_back(written->written.path);
  });
}

ExplorerRun::~ExplorerRun() { end_model(); }

void ExplorerRun::end_model() {
  // Nothing may stay suspended: every call still open ends, then the model.
  if (!model_) return;
  if (!quit_begun_) model_->connect_model().disconnect();
  // The work off the GUI thread is held (work_): each round runs it too,
  // and a round that ran some is not quiet. A model still working after
  // the rounds is no failure here: the run's checks said what it left.
  std::size_t ran = 0;
  run_open_work({test_.clock.get(),
                 [this, &ran] {
                   for (Line& line : lines_)
                     if (line.client) line.client->fail_open("the run is over");
                   for (auto& opening : factory_->opened) opening.result.fail(client::ClientError("over"));
                   for (auto& listing : factory_->listings) listing.fail(client::ClientError("over"));
                   for (auto& rig : factory_->rigs) rig.fail(client::ClientError("over"));
                   for (;;) {
                     const std::size_t held = run_work();
                     if (held == 0) break;
                     ran += held;
                     testing::settle();
                   }
                 },
                 [this, &ran] {
                   std::size_t asked = ran + factory_->opened.size() + factory_->listings.size() +
                                       factory_->rigs.size();
                   for (const Line& line : lines_)
                     if (line.client) asked += line.client->calls.size();
                   return asked;
                 }});
  model_.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  run_work();
}

std::size_t ExplorerRun::run_work() {
  *in_work_ = true;
  const std::size_t ran = work_.run();
  *in_work_ = false;
  return ran;
}

std::vector<std::string> ExplorerRun::run() {
  const auto count = schedule_.draw(20, 60);
  note("seed " + std::to_string(seed_) + ": " + std::to_string(count) + " steps");
  for (std::int64_t i = 0; i < count && !quit_begun_; ++i) step();
  if (!quit_begun_) {
    note("the run ends: disconnect");
    model_->connect_model().disconnect();
    mark_let_go();
  }
  drain();
  check_sheets();
  check_loops();
  check_output();
  check_records();
  check_outside();
  check_asked_after_let_go();
  if (quit_begun_) check_quit();
  check_let_go_lines_gone();
  check_ends_off_window();
  return faults_;
}

void ExplorerRun::note(const std::string& line) { steps_.push_back(line); }

void ExplorerRun::step() {
  int total = 0;
  for (const Action& action : kActions) total += action.weight;
  std::int64_t roll = schedule_.draw(1, total);
  for (const Action& action : kActions) {
    roll -= action.weight;
    if (roll <= 0) {
      act(action.name);
      break;
    }
  }
  settle();
  if (schedule_.chance(70)) pass_time(std::chrono::milliseconds(schedule_.draw(0, 3000)));
}

void ExplorerRun::pass_time(std::chrono::milliseconds by) {
  note("  time passes " + ms(by));
  schedule_.advance(*test_.clock, by, [this] { settle(); });
}

bool ExplorerRun::pass_time_until(const std::function<bool()>& done, int tenths) {
  for (int tenth = 0; tenth < tenths && !done(); ++tenth) pass_time(std::chrono::milliseconds(100));
  return done();
}

std::optional<std::string> ExplorerRun::any_unit() {
  if (model_->fixtures().empty()) return std::nullopt;
  const auto& fixtures = model_->fixtures();
  return fixtures[static_cast<std::size_t>(
                      schedule_.draw(0, static_cast<std::int64_t>(fixtures.size()) - 1))]
      .uid;
}

void ExplorerRun::act(const std::string& action) {
  const std::optional<std::string> unit = any_unit();
  note(action + (unit ? " " + *unit : std::string()));
  ConnectModel& connect = model_->connect_model();
  OutputModel& output = model_->output_model();
  ChangeModel& change = model_->change_model();
  MonitorModel& monitor = model_->monitor_model();
  RepairModel& repair = model_->repair_model();
  BackupModel& backup = model_->backup_model();

  if (action == "connect simulated") {
    connect.connect_simulated();
    mark_let_go();
  } else if (action == "connect widget") {
    plugged_in_ = true;
    connect.connect_path(kPort);
    mark_let_go();
  } else if (action == "connect rig") {
    // A rig of two or three universes, each a fake line of its own.
    if (schedule_.chance(50))
      connect.connect_simulated_rig({1, 2});
    else
      connect.connect_simulated_rig({1, 2, 3});
    mark_let_go();
  } else if (action == "disconnect") {
    connect.disconnect();
    mark_let_go();
  } else if (action == "quit") {
    start_quit();
  } else if (action == "let go amid answers") {
    let_go_amid_answers(false);
  } else if (action == "quit amid answers") {
    let_go_amid_answers(true);
  } else if (action == "identify, quit") {
    // A unit switched on, its answer still to come as the quit begins: a
    // few answers then come before the quit, after it began and before the
    // release runs, in the turn the release answers, or as drawn.
    if (model_->client() && unit && !output.identifying().contains(*unit)) {
      output.toggle_identify(*unit);
      settle();
    }
    const std::int64_t where = schedule_.draw(0, 3);
    const auto count = static_cast<std::size_t>(schedule_.draw(1, 3));
    std::size_t given = 0;
    if (where == 0) given = schedule_.give_now(count);
    start_quit();
    if (where == 1) given = schedule_.give_now(count);
    if (where == 2) give_at_release_ = count;
    note("  the quit begins; " + std::to_string(count) + " answers " +
         (where == 0   ? "before it (" + std::to_string(given) + " given)"
          : where == 1 ? "before the release runs (" + std::to_string(given) + " given)"
          : where == 2 ? "in the release's turn"
                       : "as drawn"));
  } else if (action == "rig let-go amid a job") {
    // A universe of the rig runs a job (a long read, a discovery) as the
    // rig is let go, by a disconnect or the quit; the end of its client
    // waits for that job. What it needs comes first: a rig connected.
    if (!model_->rig_connection()) {
      connect.connect_simulated_rig({1, 2, 3});
      mark_let_go();
      settle();
      if (!pass_time_until([&] { return model_->rig_connection() && !model_->busy(); }, 30)) return;
    }
    const auto& universes = model_->rig_lines();
    if (universes.empty()) return;
    auto held = universes.begin();
    std::advance(held, schedule_.draw(0, static_cast<std::int64_t>(universes.size()) - 1));
    Line* line = line_of(held->second);
    if (!line || !line->end) return;
    line->end->job = true;
    note("  universe " + std::to_string(held->first) + " runs a job");
    if (schedule_.chance(50)) {
      note("  the rig is let go: quit");
      start_quit();
    } else {
      note("  the rig is let go: disconnect");
      connect.disconnect();
      mark_let_go();
    }
  } else if (action == "restore, quit") {
    // A restore confirmed as the quit begins: it ends on its thread after.
    if (backup.backup() && std::holds_alternative<BackupState::Confirm>(backup.backup()->phase))
      backup.confirm_restore();
    start_quit();
  } else if (action == "unplug") {
    // The widget stops answering its checks: the watch finds it gone.
    if (connect.widget_port() && model_->client()) {
      if (Line* line = line_of(model_->client())) {
        line->client->widget_failure =
            client::ClientError("the widget is gone", text::Message("widget-gone"));
        plugged_in_ = false;
      }
    }
  } else if (action == "replug") {
    plugged_in_ = true;
  } else if (action == "close sheets") {
    // What the views' close buttons call.
    change.close_label_edit();
    change.close_config_edit();
    repair.close_finish();
    repair.close_template_sheet();
    repair.close_repair_sheet();
    if (output.channel_walk()) output.close_channel_walk();
    if (output.sweep()) output.close_sweep();
    if (backup.backup()) backup.close_backup();
  } else if (action == "dmx re-hold past the end") {
    // On a rig, whose hold the watch asks after: a level of the held sheet
    // changes and the re-hold's request is held back while the watch asks,
    // until it hears the output ended elsewhere; the request answers after,
    // the line then holding the output again. What it needs comes first: a
    // rig connected (connected here, as the views offer it, when none is),
    // and a unit's levels held on it.
    if (!model_->rig_connection()) {
      connect.connect_simulated_rig({1, 2});
      mark_let_go();
      settle();
      if (!pass_time_until(
              [&] { return model_->rig_connection() && !model_->fixtures().empty() && !model_->busy(); },
              30))
        return;
    }
    if (!output.dmx_hold()) {
      // A unit read, as its sheet has rows only then.
      const std::optional<std::string> held = any_unit();
      if (!held) return;
      auto read = [this, &held] {
        auto found = model_->readings().snapshots().find(*held);
        return found != model_->readings().snapshots().end() && found->second && !model_->busy();
      };
      if (!read()) {
        model_->select(*held);
        settle();
        if (!pass_time_until(read)) return;
      }
      if (!output.dmx() || output.dmx()->uid != *held) output.send_dmx(*held);
      output.run_dmx();
      settle();
      if (!pass_time_until([&] { return output.dmx_hold() && !model_->busy(); })) return;
    }
    if (!output.dmx() || !output.dmx()->held || output.dmx()->rows.empty() || !output.dmx_watch())
      return;
    DmxState sheet = *output.dmx();
    sheet.rows[static_cast<std::size_t>(
                   schedule_.draw(0, static_cast<std::int64_t>(sheet.rows.size()) - 1))]
        .level = static_cast<double>(schedule_.draw(0, 255));
    hold_back_ = HoldBack{"hold_dmx", std::chrono::milliseconds(6000), std::chrono::milliseconds(10000)};
    note("  a level changes, its re-hold held back");
    TestAccess::set_dmx(output, sheet);
    output.dmx_levels_changed();
    settle();
    if (pass_time_until([&] { return !output.dmx_hold(); }, 50)) {
      // The line kept: the request answers, the output back up on it.
      note("  the watch heard the output end, the re-hold still to come");
      pass_time_until([&] { return !output.dmx_rehold_outliving(); }, 100);
    }
    hold_back_.reset();
  } else if (!model_->client()) {
    // The rest asks a line: without one the views offer none of it, but
    // the backup and the restore, which need none.
    if (action == "backup") backup.back_up_bench_data();
    if (action == "restore" && !written_.empty()) {
      test_.platform->open_answer = QStringList{QString::fromStdString(written_.back())};
      backup.restore_from_backup();
    }
  } else if (action == "scan all") {
    model_->reading_model().scan_all();
  } else if (action == "read a unit") {
    if (unit) model_->select(*unit);
  } else if (action == "identify") {
    if (unit) output.toggle_identify(*unit);
  } else if (action == "identify a lit unit") {
    // The technician presses a lit unit's identify again, to put it out.
    const std::set<std::string>& lit = output.identifying();
    if (!lit.empty()) {
      auto pressed = lit.begin();
      std::advance(pressed, schedule_.draw(0, static_cast<std::int64_t>(lit.size()) - 1));
      output.toggle_identify(*pressed);
    } else if (unit) {
      output.toggle_identify(*unit);
    }
  } else if (action == "dmx hold") {
    // The sheet opened, and mostly held at once, as the technician does.
    if (!output.dmx() && unit) output.send_dmx(*unit);
    if (output.dmx() && schedule_.chance(70)) output.run_dmx();
  } else if (action == "dmx release") {
    output.release_dmx();
  } else if (action == "dmx level") {
    // A level of the held sheet changed: a re-hold follows its pause.
    if (output.dmx() && output.dmx()->held && !output.dmx()->rows.empty()) {
      DmxState sheet = *output.dmx();
      sheet.rows[static_cast<std::size_t>(
                     schedule_.draw(0, static_cast<std::int64_t>(sheet.rows.size()) - 1))]
          .level = static_cast<double>(schedule_.draw(0, 255));
      TestAccess::set_dmx(output, sheet);
      output.dmx_levels_changed();
    }
  } else if (action == "dmx watch") {
    // The watch a rig's hold runs, started on this line's hold as a rig's is.
    if (output.dmx_hold() && output.dmx_client()) output.watch_dmx(output.dmx_client());
  } else if (action == "identify walk") {
    if (output.walk() && output.walk()->running() && schedule_.chance(40))
      output.stop_walk();
    else
      output.identify_each(std::chrono::milliseconds(schedule_.draw(200, 2000)));
  } else if (action == "stop monitor, let go") {
    // Stopped, then the line let go in the same turn.
    monitor.stop_monitor();
    connect.disconnect();
    mark_let_go();
  } else if (action == "label") {
    if (!change.label_edit()) {
      if (unit) change.edit_label(*unit);
    } else {
      change.type_label("Bench " + std::to_string(schedule_.draw(1, 9)));
      change.save_label();
    }
  } else if (action == "address and mode") {
    if (!change.config_edit()) {
      if (unit) change.edit_config(*unit);
    } else {
      ConfigEdit edit = *change.config_edit();
      edit.new_address = std::to_string(schedule_.draw(1, 480));
      edit.new_personality = schedule_.draw(1, 2);
      change.revise_config_edit(edit);
      change.apply_config_edit();
    }
  } else if (action == "address and mode again") {
    // The sheet closed and opened again at once, its first modes read
    // perhaps still to come (the sheet opens while no action runs).
    // A unit read already, as the sheet opens only for one; none read, one
    // is read first.
    std::vector<std::string> read;
    for (const auto& [uid, snapshot] : model_->readings().snapshots())
      if (snapshot) read.push_back(uid);
    change.close_config_edit();
    if (!read.empty())
      change.edit_config(
          read[static_cast<std::size_t>(schedule_.draw(0, static_cast<std::int64_t>(read.size()) - 1))]);
    else if (unit)
      model_->select(*unit);  // its page, which reads it, opened first
  } else if (action == "address and mode, stop monitor") {
    // The sheet opened while a monitor runs, and the monitor stopped in the
    // same turn: Stop stays offered while the sheet's modes are read, and
    // the stop's end leaves the model idle while the read is still to come
    // (held back here), so the sheet is closed and opened again, and the
    // first read answers into the second opening. What it needs comes first:
    // a monitor on the line, and a unit read.
    auto monitoring = [&monitor] {
      return (monitor.monitor() && !monitor.monitor()->ended()) ||
             (monitor.line_monitor() && !monitor.line_monitor()->ended());
    };
    auto read_units = [this] {
      std::vector<std::string> read;
      for (const auto& [uid, snapshot] : model_->readings().snapshots())
        if (snapshot) read.push_back(uid);
      return read;
    };
    if (!monitoring()) {
      monitor.start_line_monitor(std::chrono::milliseconds(schedule_.draw(200, 2000)), false);
      settle();
      if (!pass_time_until([&] { return monitoring() && !model_->busy(); })) return;
    }
    if (read_units().empty()) {
      if (unit) model_->select(*unit);
      settle();
      if (!pass_time_until([&] { return !read_units().empty() && !model_->busy(); })) return;
    }
    const std::vector<std::string> read = read_units();
    const std::string opened =
        read[static_cast<std::size_t>(schedule_.draw(0, static_cast<std::int64_t>(read.size()) - 1))];
    change.close_config_edit();
    change.edit_config(opened);
    if (!change.config_edit()) return;
    // Its modes read, asked as it opened, is placed at the settle.
    hold_back_ = HoldBack{"personalities", std::chrono::milliseconds(1500),
                          std::chrono::milliseconds(6000)};
    note("  the sheet opens on " + opened + ", its modes read held back; the monitor stops");
    monitor.stop_monitor();
    settle();
    hold_back_.reset();
    const auto waits = [&change, &opened] {
      const auto& sheet = change.config_edit();
      return sheet && sheet->uid == opened && !sheet->personalities && !sheet->list_problem;
    };
    if (pass_time_until([&] { return !model_->busy() || !waits(); }) && waits()) {
      note("  the stop ended with the modes still to come: the sheet opens again");
      change.close_config_edit();
      change.edit_config(opened);
    }
  } else if (action == "monitor") {
    if (unit) TestAccess::set_selected_uid(*model_, *unit);
    monitor.start_monitor(std::chrono::milliseconds(schedule_.draw(200, 2000)));
  } else if (action == "line monitor") {
    monitor.start_line_monitor(std::chrono::milliseconds(schedule_.draw(200, 2000)),
                               schedule_.chance(50));
  } else if (action == "stop monitor") {
    if (monitor.under_load() && schedule_.chance(50))
      monitor.stop_load();
    else
      monitor.stop_monitor();
  } else if (action == "load test") {
    if (unit) TestAccess::set_selected_uid(*model_, *unit);
    if (!monitor.show_load_test())
      monitor.load_test();
    else
      monitor.start_load(schedule_.draw(10, 100), schedule_.draw(1, 30), {});
  } else if (action == "channel walk") {
    if (!output.channel_walk()) {
      if (unit) output.walk_channels(*unit);
    } else if (schedule_.chance(60)) {
      output.walk_show(static_cast<std::uint16_t>(schedule_.draw(1, 16)),
                       static_cast<std::uint32_t>(schedule_.draw(0, 3)));
    } else if (schedule_.chance(50)) {
      output.walk_mark("pass");
    } else {
      output.finish_channel_walk();
    }
  } else if (action == "mode sweep") {
    if (!output.sweep()) {
      if (unit) output.open_sweep(*unit);
    } else if (schedule_.chance(60)) {
      output.run_sweep();
    } else {
      output.stop_sweep();
    }
  } else if (action == "line plan") {
    const auto& plan = model_->plan_model().line_plan();
    if (!plan)
      model_->plan_model().show_line_plan(std::nullopt);
    else
      model_->plan_model().apply_line_plan();
  } else if (action == "repair sheet") {
    if (!repair.repair_sheet()) {
      if (unit) repair.show_repair_sheet(*unit);
    } else {
      repair.save_repair_sheet();
    }
  } else if (action == "finish") {
    if (!repair.finish()) {
      if (unit) repair.finish_repair(*unit);
    } else {
      repair.run_finish();
    }
  } else if (action == "template") {
    if (!repair.template_sheet()) {
      if (unit) repair.match_others(*unit);
    } else {
      repair.run_template(schedule_.chance(50));
    }
  } else if (action == "backup") {
    backup.back_up_bench_data();
  } else if (action == "restore") {
    if (!written_.empty()) {
      test_.platform->open_answer = QStringList{QString::fromStdString(written_.back())};
      if (backup.backup() && std::holds_alternative<BackupState::Confirm>(backup.backup()->phase))
        backup.confirm_restore();
      else
        backup.restore_from_backup();
    }
  }
}

void ExplorerRun::start_quit() {
  if (quit_begun_) return;
  quit_begun_ = true;
  client_at_quit_ = model_->client();
  for (const Line& line : lines_) asked_at_quit_.push_back(line.client->asked.size());
  // As the quit handshake does: the release awaited, then the process ends.
  auto quit = [](AppModel* model, std::shared_ptr<bool> done) -> QCoro::Task<> {
    auto releasing = model->connect_model().release_line_for_quit();
    co_await releasing;
    *done = true;
  };
  quit(model_.get(), quit_done_);
}

void ExplorerRun::let_go_amid_answers(bool quit) {
  const auto before = static_cast<std::size_t>(schedule_.draw(0, 3));
  const auto after = static_cast<std::size_t>(schedule_.draw(0, 3));
  const std::size_t given = schedule_.give_now(before);
  if (quit) {
    start_quit();
  } else {
    model_->connect_model().disconnect();
    mark_let_go();
  }
  const std::size_t then = schedule_.give_now(after);
  note("  " + std::to_string(given) + " answers before, " + std::to_string(then) + " after");
}

bool ExplorerRun::connected(const LineClientPtr& client) const {
  if (client == model_->client()) return true;
  for (const auto& [universe, line] : model_->rig_lines())
    if (line == client) return true;
  return false;
}

void ExplorerRun::mark_let_go() {
  for (Line& line : lines_)
    if (!line.let_go_at && !connected(line.client)) line.let_go_at = line.client->asked.size();
}

std::shared_ptr<FakeLineClient> ExplorerRun::new_line(const std::string& what) {
  auto client = std::make_shared<FakeLineClient>();
  Line line;
  line.what = what;
  line.client = client;
  lines_.push_back(std::move(line));
  return client;
}

ExplorerRun::Line* ExplorerRun::line_of(const LineClientPtr& client) {
  for (Line& line : lines_)
    if (line.client == client) return &line;
  return nullptr;
}

ExplorerRun::Lights ExplorerRun::lights_of(const Line& line, std::size_t given,
                                           bool failed_off_out) {
  const FakeLineClient& client = *line.client;
  Lights lights;
  std::optional<std::string> walk_lit;
  // Units whose label was written, each with the index from which the
  // label save asked what follows the write: its put-out, when the model
  // showed the unit lit, counts out even when it fails, as its answer lost
  // (the model takes the unit out of the lit set either way, as the label
  // sheet promises). The save asks that put-out before its identity read
  // and none at all for a unit not shown lit, so a put-out of the unit
  // asked after that read (the technician's own) is told as any other.
  // Saves of one unit that overlap each keep their own index.
  std::multimap<std::string, std::size_t> labelled;
  for (std::size_t i = 0; i < given && i < line.answered_ok.size(); ++i) {
    const std::string& name = client.asked[i].name;
    const bool ok = line.answered_ok[i];
    auto put_out_walks = [&] {
      if (walk_lit) lights.lit.erase(*walk_lit);
      walk_lit.reset();
    };
    // Whether call `i`, asked of `uid`, is the next thing a label save of
    // `uid` asked (the save answered first, when two could be).
    auto next_of_label = [&](const std::string& uid) {
      auto [from, to] = labelled.equal_range(uid);
      auto label = to;
      for (auto it = from; it != to; ++it)
        if (it->second <= i && (label == to || it->second < label->second)) label = it;
      if (label == to) return false;
      labelled.erase(label);
      return true;
    };
    if (name == "set_device_label") {
      if (ok)
        labelled.emplace(std::get<0>(client.asked[i].arguments<std::string, std::string>()),
                         line.asked_by_end[i]);
    } else if (name == "identity") {
      next_of_label(std::get<0>(client.asked[i].arguments<std::string>()));
    } else if (name == "set_identify_lit") {
      auto [uid, on] = client.asked[i].arguments<std::string, bool>();
      const bool label_put_out = !on && next_of_label(uid);
      if (ok) lights.unknown.erase(uid);
      if (on && ok)
        lights.lit.insert(uid);
      else if (!on && (ok || failed_off_out || label_put_out))
        lights.lit.erase(uid);
    } else if (name == "identify_lit" && line.ended[i] && !ok) {
      lights.unknown.insert(std::get<0>(client.asked[i].arguments<std::string>()));
    } else if (name == "identify_walk_start" && ok) {
      put_out_walks();
      lights.walking = true;
    } else if (name == "identify_walk_step" && ok && lights.walking) {
      put_out_walks();
      walk_lit = walk_lit_at(line.numbers[i], walked_before(client, i));
      if (walk_lit) {
        lights.lit.insert(*walk_lit);
        lights.unknown.erase(*walk_lit);
      } else {
        lights.walking = false;
      }
    } else if (name == "identify_walk_stop") {
      // One that failed leaves its unit as it was (but at the end: the model
      // asked it); the walk is over either way.
      if (ok || failed_off_out) put_out_walks();
      walk_lit.reset();
      lights.walking = false;
    }
  }
  return lights;
}

std::set<std::string> ExplorerRun::lit_after_release(const Line& line, bool by_answers) {
  const FakeLineClient& client = *line.client;
  const std::size_t known = std::min(client.asked.size(), line.ended.size());
  // By the answers: the calls answered in the order they were, then those
  // never answered in the order asked (the line would run them last, if
  // ever: a put-out asked counts out).
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < known; ++i)
    if (!by_answers || line.ended[i]) order.push_back(i);
  auto before_release = [&](std::size_t i) {
    if (by_answers && line.ended[i])
      return line.ended_at_release && line.ended_at[i] < *line.ended_at_release;
    return line.asked_at_release && i < *line.asked_at_release;
  };
  if (by_answers) {
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return line.ended_at[a] < line.ended_at[b]; });
    for (std::size_t i = 0; i < known; ++i)
      if (!line.ended[i]) order.push_back(i);
  }
  std::set<std::string> lit;
  std::optional<std::string> walk_lit;
  bool walking = false;
  bool released = false;
  for (const std::size_t i : order) {
    if (!released && !before_release(i)) {
      released = true;
      if (walk_lit) lit.erase(*walk_lit);
      walk_lit.reset();
      walking = false;
    }
    const std::string& name = client.asked[i].name;
    const bool ok = line.answered_ok[i];
    const bool may_have_run = ok || !line.ended[i];
    if (name == "set_identify_lit") {
      auto [uid, on] = client.asked[i].arguments<std::string, bool>();
      if (!on)
        lit.erase(uid);
      else if (!released && may_have_run)
        lit.insert(uid);
    } else if (released) {
      continue;
    } else if (name == "identify_walk_start" && ok) {
      if (walk_lit) lit.erase(*walk_lit);
      walk_lit.reset();
      walking = true;
    } else if (name == "identify_walk_step" && ok && walking) {
      if (walk_lit) lit.erase(*walk_lit);
      walk_lit = walk_lit_at(line.numbers[i], walked_before(client, i));
      if (walk_lit)
        lit.insert(*walk_lit);
      else
        walking = false;
    } else if (name == "identify_walk_stop") {
      if (walk_lit) lit.erase(*walk_lit);
      walk_lit.reset();
      walking = false;
    }
  }
  return lit;
}

void ExplorerRun::note_releases() {
  for (Line& line : lines_)
    if (!line.asked_at_release && line.client->calls.contains("release_line")) {
      line.asked_at_release = line.client->asked.size();
      line.ended_at_release = calls_ended_;
    }
}

bool ExplorerRun::channel_walk_open(const Line& line, std::size_t index) {
  bool open = false;
  for (std::size_t i = 0; i < index; ++i) {
    const std::string& name = line.client->asked[i].name;
    if (name == "channel_walk_start") open = !(line.ended[i] && !line.answered_ok[i]);
    if (name == "channel_walk_finish") open = false;
  }
  return open;
}

void ExplorerRun::settle() {
  for (int round = 0; round < 4; ++round) {
    for (int turn = 0; turn < 8; ++turn) QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The work off the GUI thread (a widget's check, the quit's release, a
    // backup, a restore) runs here, in the order it was started, and its
    // answers are delivered, and what they start, before the run goes on:
    // the same on a loaded machine as on an idle one.
    while (run_work() > 0) {
      note_releases();
      if (give_at_release_ > 0 && quit_begun_) {
        // Answers that land in the turn the release answers, before its
        // answer is heard.
        const std::size_t given = schedule_.give_now(give_at_release_);
        note("  " + std::to_string(given) + " answers in the release's turn");
        give_at_release_ = 0;
      }
      for (int turn = 0; turn < 8; ++turn) QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    QCoreApplication::sendPostedEvents();
    const std::size_t before = schedule_.due();
    place_new_calls();
    if (schedule_.due() == before) break;
  }
  note_loops();
  check_shown();
}

void ExplorerRun::note_loops() {
  auto seen = [this](const std::optional<TaskHandle>& task, const char* what) {
    if (!task) return;
    for (const auto& [known, named] : loops_seen_)
      if (known == *task) return;
    loops_seen_.emplace_back(*task, what);
  };
  const MonitorModel& monitor = model_->monitor_model();
  const OutputModel& output = model_->output_model();
  if (monitor.monitor()) seen(monitor.monitor()->task, "a monitor's poll");
  if (monitor.line_monitor()) seen(monitor.line_monitor()->task, "a line monitor's poll");
  if (output.walk()) seen(output.walk()->task, "an identify walk's steps");
  seen(output.dmx_rehold(), "a DMX re-hold");
  seen(output.dmx_watch(), "a DMX watch");
}

void ExplorerRun::place_new_calls() {
  // Openings of lines: the simulated line and the widget answer a fake
  // line, a rig a rig of fake lines (one per universe); an opening opens,
  // is refused, or hangs, as a port that never answers its open does.
  for (; openings_seen_ < factory_->opened.size(); ++openings_seen_) {
    auto opening = factory_->opened[openings_seen_];
    const std::string what = opening.what;
    const Fate fate = schedule_.place(
        "open " + what,
        [this, opening, what]() mutable { opening.result.complete(new_line(what)); },
        [opening]() mutable { opening.result.fail(client::ClientError("the port cannot be opened")); });
    note("  open " + what + ": " + fate_name(fate));
    if (fate == Fate::Never) left_unanswered_ = true;
  }
  for (; rigs_seen_ < factory_->rigs.size(); ++rigs_seen_) {
    auto rig = factory_->rigs[rigs_seen_];
    const std::vector<std::uint16_t> universes = factory_->rigs_asked[rigs_seen_].universes;
    // The explored units spread over the universes, the first on the first;
    // now and then a universe fails its discovery, or the whole search.
    const bool search_fails = schedule_.chance(10);
    const std::optional<std::size_t> failing_universe =
        schedule_.chance(15) ? std::optional<std::size_t>(static_cast<std::size_t>(schedule_.draw(
                                   0, static_cast<std::int64_t>(universes.size()) - 1)))
                             : std::nullopt;
    const Fate fate = schedule_.place(
        "open rig",
        [this, rig, universes, search_fails, failing_universe, rigs_seen = rigs_seen_]() mutable {
          auto fake = std::make_shared<FakeRig>(universes);
          for (std::size_t u = 0; u < universes.size(); ++u) {
            lines_.push_back(Line{});
            lines_.back().what = "rig universe " + std::to_string(universes[u]);
            lines_.back().client = fake->lines[u];
            lines_.back().end = std::make_shared<LineEnd>();
            lines_.back().rig = rigs_seen + 1;
            fake->lines[u] = ending_off_window(fake->lines[u], lines_.back().end, in_work_);
            if (failing_universe == u) {
              fake->found.universes[u].error = "no answer on the universe";
              continue;
            }
            for (std::size_t i = u; i < explored_units().size(); i += universes.size())
              fake->found.universes[u].uids.push_back(*rdm::Uid::parse(explored_units()[i]));
          }
          if (search_fails)
            fake->discovery_failure = client::ClientError("the rig's search failed");
          rig.complete(std::shared_ptr<client::RigConnection>(fake));
        },
        [rig]() mutable { rig.fail(client::ClientError("no node answered the poll")); });
    note("  open rig of " + std::to_string(universes.size()) + " universes" +
         (search_fails ? ", its search failing" : "") +
         (failing_universe ? ", universe " + std::to_string(*failing_universe + 1) + " failing"
                           : "") +
         ": " + fate_name(fate));
    if (fate == Fate::Never) left_unanswered_ = true;
  }
  for (; listings_seen_ < factory_->listings.size(); ++listings_seen_) {
    auto listing = factory_->listings[listings_seen_];
    std::vector<session::PortInfo> ports;
    if (plugged_in_) ports.push_back({kPort, true, std::nullopt, std::nullopt, kPort});
    schedule_.place(
        "ports", [listing, ports]() mutable { listing.complete(ports); },
        [listing]() mutable { listing.fail(client::ClientError("the ports cannot be listed")); });
  }
  for (std::size_t l = 0; l < lines_.size(); ++l) {
    Line& line = lines_[l];
    FakeLineClient& client = *line.client;
    for (; line.asked_seen < client.asked.size(); ++line.asked_seen) {
      const std::size_t index = line.asked_seen;
      line.answered_ok.push_back(false);
      line.ended.push_back(false);
      line.ended_at.push_back(0);
      line.asked_by_end.push_back(0);
      FakeLineClient::Asked call = client.asked[index];
      const std::uint64_t number = calls_placed_++;
      line.numbers.push_back(number);
      auto answer = [this, l, index, call, number]() mutable {
        lines_[l].ended[index] = true;
        lines_[l].ended_at[index] = calls_ended_++;
        lines_[l].asked_by_end[index] = lines_[l].client->asked.size();
        // The engine's one channel walk: its finish files a record, and
        // with no walk open there is none, and nothing to show or mark.
        const bool walk_open = channel_walk_open(lines_[l], index);
        if (call.name == "channel_walk_finish") {
          std::optional<tasks::walk::WalkRecord> record;
          if (walk_open) record.emplace().uid = *rdm::Uid::parse(explored_units().front());
          call.pending<std::optional<tasks::walk::WalkRecord>>().complete(record);
          lines_[l].answered_ok[index] = true;
        } else if (call.name == "identify_lit") {
          // What the line lights, as far as it ran the calls before.
          const std::string uid = std::get<0>(call.arguments<std::string>());
          call.pending<bool>().complete(lights_of(lines_[l], index, false).lit.contains(uid));
          lines_[l].answered_ok[index] = true;
        } else if (!walk_open && (call.name == "channel_walk_show" ||
                                  call.name == "channel_walk_mark")) {
          call.fail(client::ClientError("no channel walk in progress"));
        } else if (call.name == "identify_walk_step") {
          call.pending<tasks::identify::WalkStep>().complete(
              walk_step_at(number, walked_before(*lines_[l].client, index)));
          lines_[l].answered_ok[index] = true;
        } else if (answer_plainly(call, number)) {
          lines_[l].answered_ok[index] = true;
        } else {
          call.fail(client::ClientError("the explored line has no answer for " + call.name));
        }
      };
      auto failure = [this, l, index, call]() mutable {
        lines_[l].ended[index] = true;
        lines_[l].ended_at[index] = calls_ended_++;
        lines_[l].asked_by_end[index] = lines_[l].client->asked.size();
        call.fail(client::ClientError("no answer from the line"));
      };
      // A call a step holds back comes seconds later, answered.
      const bool held_back = hold_back_ && call.name == hold_back_->call;
      std::optional<std::chrono::milliseconds> after;
      if (held_back) {
        after = std::chrono::milliseconds(
            schedule_.draw(hold_back_->from.count(), hold_back_->to.count()));
        hold_back_.reset();
      }
      const Fate fate = after ? schedule_.place_after(*after, answer)
                              : schedule_.place(call.name, answer, failure);
      note("  line " + std::to_string(l) + " " + call.name + told_of(client, index, number) + ": " +
           fate_name(fate));
      if (fate == Fate::Never) left_unanswered_ = true;
    }
    for (; line.snapshots_seen < client.snapshots_asked.size(); ++line.snapshots_seen) {
      FakeLineClient::SnapshotAsked read = client.snapshots_asked[line.snapshots_seen];
      const Fate fate = schedule_.place(
          "snapshot", [read]() mutable { read.complete(explored_snapshot(read.uid)); },
          [read]() mutable { read.fail(client::ClientError("no answer from the unit")); });
      note("  line " + std::to_string(l) + " snapshot " + read.uid + ": " + fate_name(fate));
      if (fate == Fate::Never) left_unanswered_ = true;
    }
  }
}

void ExplorerRun::drain() {
  // Every answer still to come arrives; what is never answered stays open.
  note("the answers still to come arrive");
  schedule_.advance(*test_.clock, std::chrono::seconds(60), [this] { settle(); },
                    std::chrono::seconds(1));
  if (model_->services().settings) model_->services().settings->flush();
}

void ExplorerRun::check_sheets() {
  // After a quit the process ends: an action still in flight then (a line
  // being opened) keeps the flag, and no view is left to read it.
  const bool quitting = quit_begun_;
  if (model_->busy() && !quitting) fault("the model stays busy");
  const ChangeModel& change = model_->change_model();
  const OutputModel& output = model_->output_model();
  const RepairModel& repair = model_->repair_model();
  // Released to quit, the sheets keep what they show while the window
  // closes: only a let-go line's must not wait.
  if (!quitting) check_nothing_waits();

  // Each open sheet can be left as its close button leaves it.
  act("close sheets");
  settle();
  if (change.label_edit() || change.config_edit() || repair.finish() || repair.template_sheet() ||
      repair.repair_sheet() || output.channel_walk() || output.sweep() ||
      model_->backup_model().backup())
    fault("a sheet stays open after its close");
  if (model_->busy() && !quitting) fault("closing the sheets leaves the model busy");
}

void ExplorerRun::check_nothing_waits() {
  const ChangeModel& change = model_->change_model();
  const OutputModel& output = model_->output_model();
  const RepairModel& repair = model_->repair_model();
  const PlanModel& plan = model_->plan_model();
  if (change.config_edit() && change.config_edit()->running)
    fault("the address and mode sheet waits on its write");
  if (repair.finish() && repair.finish()->running) fault("the finish sheet waits on the line");
  if (repair.template_sheet() && repair.template_sheet()->running)
    fault("the template sheet waits on the line");
  if (output.dmx() && output.dmx()->running) fault("the DMX sheet waits on its first hold");
  if (output.channel_walk() && output.channel_walk()->running)
    fault("the channel walk sheet waits on the line");
  if (output.sweep() && (output.sweep()->phase == SweepState::Phase::Running ||
                         output.sweep()->rereading))
    fault("the mode sweep sheet waits on the line");
  if (plan.line_plan() && (plan.line_plan()->phase == LinePlanState::Phase::Reading ||
                           plan.line_plan()->phase == LinePlanState::Phase::Applying))
    fault("the line plan waits on the line");
  if (const auto& sheet = model_->backup_model().backup()) {
    if (std::holds_alternative<BackupState::Writing>(sheet->phase) ||
        std::holds_alternative<BackupState::Inspecting>(sheet->phase) ||
        std::holds_alternative<BackupState::Restoring>(sheet->phase))
      fault("the backup sheet still works");
  }
}

void ExplorerRun::check_loops() {
  auto running = [](const std::optional<TaskHandle>& task) {
    return task && !task->done().isFinished();
  };
  const ConnectModel& connect = model_->connect_model();
  struct Loop {
    const char* name;
    bool runs;
  };
  const Loop loops[] = {
      {"the widget watch", running(connect.widget_watch())},
      {"the replug wait", running(connect.replug_watch())},
      {"the presence watch", running(model_->watch_model().presence_watch())},
      {"the assistant scan poll", running(model_->agent_model().agent_scan_task())},
      {"the DMX watch", running(model_->output_model().dmx_watch())},
      {"the DMX re-hold", running(model_->output_model().dmx_rehold())},
      {"the monitor stop", running(model_->monitor_model().monitor_stopping())},
      {"the monitor's poll",
       model_->monitor_model().monitor() && running(model_->monitor_model().monitor()->task)},
      {"the line monitor's poll", model_->monitor_model().line_monitor() &&
                                      running(model_->monitor_model().line_monitor()->task)},
      {"the identify walk",
       model_->output_model().walk() && running(model_->output_model().walk()->task)},
  };
  for (const Loop& loop : loops)
    if (loop.runs) fault(std::string(loop.name) + " still runs once the line is let go");
  // Every loop seen along the way, the stopped ones too: none waits on.
  for (const auto& [task, what] : loops_seen_)
    if (!task.done().isFinished()) fault(what + " still runs once its line is let go");
  if (model_->reading_model().discovering() && !model_->busy())
    fault("a discovery still shows its progress");

  // The backup scheduler runs for the program's life, line or none (the
  // backup sheet's close starts it again): it is no line's loop.
  BackupModel& backup = model_->backup_model();
  if (backup.backup_scheduler()) backup.backup_scheduler()->cancel();
  if (backup.backup_from_menu_clear()) backup.backup_from_menu_clear()->cancel();
  settle();
  // What still waits on the clock would wake; nothing may ask a line after.
  std::vector<std::size_t> asked;
  for (const Line& line : lines_) asked.push_back(line.client->asked.size() + line.client->snapshots_asked.size());
  schedule_.advance(*test_.clock, std::chrono::hours(1), [this] { settle(); },
                    std::chrono::minutes(5));
  for (std::size_t l = 0; l < lines_.size(); ++l) {
    const FakeLineClient& client = *lines_[l].client;
    const std::size_t now = client.asked.size() + client.snapshots_asked.size();
    if (now > asked[l])
      fault("line " + std::to_string(l) + " is still asked (" +
            (client.asked.empty() ? std::string("snapshot") : client.asked.back().name) +
            ") an hour after it was let go");
  }
  if (test_.clock->waiting() > 0)
    fault(std::to_string(test_.clock->waiting()) + " timers still wait on the model's clock");
}

void ExplorerRun::check_output() {
  for (std::size_t l = 0; l < lines_.size(); ++l) {
    const Line& line = lines_[l];
    const FakeLineClient& client = *line.client;
    if (client.calls.contains("release_line")) {
      // The engine's release ends whatever the line holds but the units lit
      // by hand, which the quit puts out behind it: judged in the order the
      // calls were asked (as the line runs them) and in the order answered.
      for (const bool by_answers : {false, true})
        for (const std::string& uid : lit_after_release(line, by_answers))
          fault(uid + "'s identify stays lit on line " + std::to_string(l) + " after the quit" +
                (by_answers ? ", by the order of the answers" : ""));
      continue;
    }
    // Each hold answered, and whether a later call ended it.
    struct Hold {
      const char* starts;
      std::vector<const char*> ends;
      const char* what;
    };
    const Hold holds[] = {
        {"hold_dmx", {"stop_dmx"}, "DMX output"},
        {"channel_walk_start", {"channel_walk_finish"}, "a channel walk"},
        {"monitor_load_start", {"monitor_load_stop", "monitor_stop"}, "a load"},
    };
    for (const Hold& hold : holds) {
      std::optional<std::size_t> held;
      for (std::size_t i = 0; i < client.asked.size(); ++i) {
        const std::string& name = client.asked[i].name;
        if (name == hold.starts && line.answered_ok[i]) held = i;
        for (const char* end : hold.ends)
          if (name == end) held.reset();
        // The watch heard the output end elsewhere: it is no longer held.
        if (name == "dmx_ended" && hold.starts == std::string("hold_dmx") && line.answered_ok[i] &&
            dmx_ended_at(line.numbers[i]))
          held.reset();
      }
      if (held)
        fault(std::string(hold.what) + " stays held on line " + std::to_string(l) +
              " once it was let go (call " + std::to_string(*held) + ")");
    }
    for (const std::string& uid : lights_of(line, client.asked.size(), true).lit)
      fault(uid + "'s identify stays lit on line " + std::to_string(l) + " once it was let go");
  }
  if (!quit_begun_) {
    if (model_->output_model().dmx_hold()) fault("the model shows DMX held on no line");
    if (!model_->output_model().identifying().empty())
      fault("the model shows units lit on no line");
  }
}

void ExplorerRun::check_shown() {
  // Released to quit, the engine's release ends what the line holds.
  if (quit_begun_) return;
  const OutputModel& output = model_->output_model();
  if (output.dmx() && output.dmx()->held && !output.dmx_hold())
    fault("the DMX sheet says held with no hold");
  // The lines connected now: the single line, or each universe's of a rig.
  std::vector<const Line*> connected_lines;
  for (const Line& line : lines_)
    if (!line.let_go_at && connected(line.client)) connected_lines.push_back(&line);
  if (connected_lines.empty()) return;
  auto said = [&](const std::string& what, bool held, const Line& line) {
    const std::string on = connected_lines.size() > 1 ? " on " + line.what : std::string();
    fault(held ? "line holds " + what + " the model does not show" + on
               : "the model shows " + what + " the line does not hold" + on);
  };

  // What each line holds, of a kind whose calls were all answered or
  // failed, in the order asked: until then the model waits, as the window
  // does, and a real line answers in order.
  struct Held {
    const Line* line = nullptr;
    std::optional<bool> dmx;
    std::optional<Lights> lights;
    std::optional<bool> channel_walk;
    bool finish_failed = false;  // the walk's last finish failed
    std::optional<bool> monitor;
  };
  std::vector<Held> held_by;
  for (const Line* line : connected_lines) {
    const FakeLineClient& client = *line->client;
    const std::size_t given = std::min(client.asked.size(), line->ended.size());
    auto is = [&](std::size_t i, std::initializer_list<const char*> names) {
      return std::any_of(names.begin(), names.end(),
                         [&](const char* name) { return client.asked[i].name == name; });
    };
    auto ok = [&](std::size_t i) { return line->answered_ok[i]; };
    auto settled = [&](std::initializer_list<const char*> names) {
      std::optional<std::uint64_t> last;
      for (std::size_t i = 0; i < client.asked.size(); ++i) {
        if (!is(i, names)) continue;
        if (i >= given || !line->ended[i]) return false;
        if (last && line->ended_at[i] < *last) return false;
        last = line->ended_at[i];
      }
      return true;
    };
    Held held;
    held.line = line;
    if (settled({"hold_dmx", "stop_dmx", "dmx_ended"})) {
      bool on = false;
      for (std::size_t i = 0; i < given; ++i) {
        if (is(i, {"hold_dmx"}) && ok(i)) on = true;
        // A stop that failed leaves the output up; a channel walk takes it over.
        if (is(i, {"stop_dmx"}) && ok(i)) on = false;
        if (is(i, {"channel_walk_start"})) on = false;
        if (is(i, {"dmx_ended"}) && ok(i) && dmx_ended_at(line->numbers[i])) on = false;
      }
      held.dmx = on;
    }
    // A switch that failed leaves the unit as it was, shown so.
    if (settled({"set_identify_lit", "identify_walk_start", "identify_walk_step",
                 "identify_walk_stop"}))
      held.lights = lights_of(*line, given, false);
    // A walk taking over a hold shows its plan once the hold's stop is answered.
    if (settled({"channel_walk_start", "channel_walk_finish", "stop_dmx"})) {
      bool walking = false;
      for (std::size_t i = 0; i < given; ++i) {
        if (is(i, {"channel_walk_start"}) && ok(i)) walking = true;
        if (is(i, {"channel_walk_finish"})) {
          walking = false;
          held.finish_failed = !ok(i);
        }
      }
      held.channel_walk = walking;
    }
    if (settled({"monitor_start", "monitor_start_line", "monitor_stop"})) {
      bool on = false;
      for (std::size_t i = 0; i < given; ++i) {
        if (is(i, {"monitor_start", "monitor_start_line"}) && ok(i)) on = true;
        if (is(i, {"monitor_stop"})) on = false;
      }
      held.monitor = on;
    }
    held_by.push_back(held);
  }
  auto all_of = [&](auto known) {
    return std::all_of(held_by.begin(), held_by.end(), [&](const Held& h) { return known(h); });
  };

  // The DMX output is shown held on the line that holds it, and only there.
  for (const Held& held : held_by) {
    if (!held.dmx) continue;
    const bool shown = output.dmx_hold().has_value() && output.dmx_client() == held.line->client;
    if (*held.dmx != shown) said("DMX output", *held.dmx, *held.line);
  }

  // The lit units of every line are the ones shown lit.
  if (all_of([](const Held& h) { return h.lights.has_value(); })) {
    std::set<std::string> lit;
    std::set<std::string> unknown;
    bool walking = false;
    const Line* walker = held_by.front().line;
    for (const Held& held : held_by) {
      lit.insert(held.lights->lit.begin(), held.lights->lit.end());
      unknown.insert(held.lights->unknown.begin(), held.lights->unknown.end());
      if (held.lights->walking) {
        walking = true;
        walker = held.line;
      }
    }
    const bool shown_walking = output.walk() && output.walk()->running();
    if (walking != shown_walking) said("an identify walk", walking, *walker);
    for (const Held& held : held_by)
      for (const std::string& uid : held.lights->lit)
        if (!unknown.contains(uid) && !output.identifying().contains(uid))
          said(uid + " lit", true, *held.line);
    for (const std::string& uid : output.identifying())
      if (!unknown.contains(uid) && !lit.contains(uid)) said(uid + " lit", false, *walker);
  }

  if (all_of([](const Held& h) { return h.channel_walk.has_value(); })) {
    const auto& sheet = output.channel_walk();
    const bool shown = sheet && sheet->plan && !sheet->record;
    bool walking = false;
    bool finish_failed = false;
    const Line* walker = held_by.front().line;
    for (const Held& held : held_by) {
      if (*held.channel_walk) {
        walking = true;
        walker = held.line;
      }
      finish_failed = finish_failed || held.finish_failed;
    }
    // A finish that failed leaves the sheet open to be finished again.
    if (walking != shown && !finish_failed) said("a channel walk", walking, *walker);
  }

  const MonitorModel& monitor = model_->monitor_model();
  const bool stopping = monitor.monitor_stopping() && !monitor.monitor_stopping()->done().isFinished();
  if (!stopping && all_of([](const Held& h) { return h.monitor.has_value(); })) {
    bool on = false;
    const Line* watched = held_by.front().line;
    for (const Held& held : held_by)
      if (*held.monitor) {
        on = true;
        watched = held.line;
      }
    const bool shown = (monitor.monitor() && !monitor.monitor()->ended()) ||
                       (monitor.line_monitor() && !monitor.line_monitor()->ended());
    if (on != shown) said("a monitor", on, *watched);
  }
}

void ExplorerRun::check_asked_after_let_go() {
  for (std::size_t l = 0; l < lines_.size(); ++l) {
    const Line& line = lines_[l];
    const FakeLineClient& client = *line.client;
    // But the assistant server's stop: a server whose start the line
    // answered after its let-go is stopped once it has (the let-go could
    // not stop what had not started).
    auto allowed = [](const std::string& name) { return name == "mcp_stop"; };
    // And the quit's own switch-off of the lit units, once the line is released.
    auto put_out = [&](std::size_t i) {
      return client.asked[i].name == "set_identify_lit" &&
             !std::get<1>(client.asked[i].arguments<std::string, bool>());
    };
    if (line.let_go_at)
      for (std::size_t i = *line.let_go_at; i < client.asked.size(); ++i)
        if (!allowed(client.asked[i].name))
          fault("line " + std::to_string(l) + " was asked " + client.asked[i].name +
                " after it was let go");
    // Every queued call is noted among the calls too, in order with the release.
    const std::vector<std::string> calls = client.calls.list();
    auto released = std::find(calls.begin(), calls.end(), "release_line");
    if (released == calls.end()) continue;
    // The queued calls after the release, matched to `asked` in order.
    std::set<std::string> queued;
    for (const FakeLineClient::Asked& call : client.asked) queued.insert(call.name);
    std::size_t before = 0;
    for (auto call = calls.begin(); call != released; ++call)
      if (queued.contains(*call)) ++before;
    for (std::size_t i = before; i < client.asked.size(); ++i)
      if (!allowed(client.asked[i].name) && !put_out(i))
        fault("line " + std::to_string(l) + " was asked " + client.asked[i].name +
              " after its release");
  }
}

void ExplorerRun::check_let_go_lines_gone() {
  auto all_ended = [](const Line& line) {
    const FakeLineClient& client = *line.client;
    return line.ended.size() == client.asked.size() &&
           std::all_of(line.ended.begin(), line.ended.end(), [](bool ended) { return ended; }) &&
           std::all_of(client.snapshots_asked.begin(), client.snapshots_asked.end(),
                       [](const FakeLineClient::SnapshotAsked& read) { return read.result.future().isFinished(); });
  };
  // A rig's universe goes with its rig, which holds each of its universes
  // and is kept until the calls of every universe ended.
  std::set<std::size_t> rigs_open;
  for (const Line& line : lines_)
    if (line.rig != 0 && !all_ended(line)) rigs_open.insert(line.rig);
  std::vector<std::pair<std::size_t, std::weak_ptr<FakeLineClient>>> watched;
  for (std::size_t l = 0; l < lines_.size(); ++l) {
    Line& line = lines_[l];
    if (!line.let_go_at || connected(line.client)) continue;
    if (all_ended(line) && !rigs_open.contains(line.rig)) watched.emplace_back(l, line.client);
  }
  if (watched.empty()) return;
  // The run's own references: its lines, the openings and rigs it answered.
  for (const auto& [l, client] : watched) lines_[l].client.reset();
  std::erase_if(factory_->opened, [](const FakeLineFactory::Opened& opening) { return opening.result.future().isFinished(); });
  std::erase_if(factory_->rigs, [](const auto& rig) { return rig.future().isFinished(); });
  for (int round = 0; round < 4; ++round) {
    while (run_work() > 0) QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  for (const auto& [l, client] : watched)
    if (const long kept = client.use_count(); kept > 0)
      fault("line " + std::to_string(l) + " was let go and every call of it ended, yet " +
            std::to_string(kept) + " still keep it");
}

void ExplorerRun::check_ends_off_window() {
  // After a quit the process ends: the model goes, and what it held with it.
  if (quit_begun_)
    if (std::any_of(lines_.begin(), lines_.end(), [](const Line& line) { return line.end && line.end->job; }))
      end_model();
  for (std::size_t l = 0; l < lines_.size(); ++l)
    if (const Line& line = lines_[l]; line.end && line.end->on_window)
      fault("the window's thread ended line " + std::to_string(l) +
            "'s client while its line ran a job");
}

void ExplorerRun::check_records() {
  for (const std::string& path : written_) {
    if (!fs::exists(path)) {
      fault("the backup " + path + " the model wrote is not on disk");
      continue;
    }
    if (!stores::backup::open(path)) fault("the backup " + path + " the model wrote does not read");
  }
  const fs::path settings = test_.settings->path();
  if (fs::exists(settings)) {
    std::ifstream in(settings);
    if (!nlohmann::json::accept(in)) fault("the settings file does not read");
  }
}

void ExplorerRun::check_outside() {
  Listing after;
  for (const fs::path& folder : outside_)
    for (auto& [path, stamp] : list_files(folder)) after[path] = stamp;
  for (const fs::path& name : list_names(working_))
    if (!working_before_.contains(name))
      fault("written in the working folder: " + (working_ / name).string());
  for (const auto& [path, stamp] : after) {
    auto was = outside_before_.find(path);
    if (was == outside_before_.end())
      fault("written outside the run's folders: " + path.string());
    else if (was->second != stamp)
      fault("changed outside the run's folders: " + path.string());
  }
}

void ExplorerRun::check_quit() {
  // The quit's release may wait for good on a call never answered: the
  // program's quit handshake ends it at the release limit, on the wall
  // clock, which this run does not move.
  // The engine's release ran at the quit's settle, with the run's other
  // work off the GUI thread, and its answer came back through the event loop.
  settle();
  // It waits on what it asked of the lines (their lit units put out), so
  // only one of those never answered excuses it: a call never answered
  // before the quit began is no reason.
  bool asked_since_unanswered = false;
  for (std::size_t l = 0; l < lines_.size(); ++l) {
    const Line& line = lines_[l];
    const std::size_t from = l < asked_at_quit_.size() ? asked_at_quit_[l] : 0;
    for (std::size_t i = from; i < line.ended.size(); ++i)
      if (!line.ended[i]) asked_since_unanswered = true;
  }
  if (!*quit_done_ && !asked_since_unanswered) fault("the quit's release never finished");
  if (model_->client() && model_->client() != client_at_quit_)
    fault("a line was adopted after the quit began");
  for (std::size_t l = 0; l < lines_.size(); ++l) {
    const Line& line = lines_[l];
    const std::size_t from = l < asked_at_quit_.size() ? asked_at_quit_[l] : 0;
    for (std::size_t i = from; i < line.client->asked.size(); ++i)
      if (starts_work(line.client->asked[i]))
        fault("line " + std::to_string(l) + " was asked " + line.client->asked[i].name +
              " after the quit began");
  }
}

}  // namespace veltrix::appmodel::explorer
