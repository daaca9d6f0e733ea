/*
 * Brings the program up around its main window: log, interrupted runs and backup scheduler first,
 * then the start-up script. The script's dispatch reaches the program only through WindowTarget,
 * which turns script values into calls on the models and the window. Steps are queued on the event
 * loop, so their bodies run after run_startup has returned. The outcome of the dispatch decides
 * whether the first line is connected as in an unscripted start and whether the late dispatch
 * takes place.
 */
#include "veltrix/ui/startup/startup.hpp"

#include <QtCore/QTimer>
#include <QtGui/QPalette>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/appmodel/backup/backup_model.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/first_line.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/recovery/recovery_model.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/client/format/temperature_unit.hpp"
#include "veltrix/ui/help/help_menu_search.hpp"
#include "veltrix/ui/mainwindow/content_view.hpp"
#include "veltrix/ui/shell/command_menus.hpp"
#include "veltrix/ui/startup/assistant_steps.hpp"
#include "veltrix/ui/startup/backup_steps.hpp"
#include "veltrix/ui/startup/desktop_font_steps.hpp"
#include "veltrix/ui/startup/gdtf_steps.hpp"
#include "veltrix/ui/startup/library_steps.hpp"
#include "veltrix/ui/startup/line_steps.hpp"
#include "veltrix/ui/startup/load_steps.hpp"
#include "veltrix/ui/startup/plan_steps.hpp"
#include "veltrix/ui/startup/repair_steps.hpp"
#include "veltrix/ui/startup/run_steps.hpp"
#include "veltrix/ui/startup/tour_steps.hpp"
#include "veltrix/ui/startup/window_steps.hpp"
#include "veltrix/ui/startup/wire_steps.hpp"
#include "veltrix/ui/toolbox/text_scale_style.hpp"

namespace veltrix::ui {
namespace {

using appmodel::AppModel;

// The dispatch's target in the program: the model and the main window.
class WindowTarget final : public ScriptTarget {
 public:
  // Holds plain references and lives on run_startup's stack, so nothing that is queued for later
  // may capture the target itself.
  explicit WindowTarget(ContentView& window, AppModel& model) : window_(window), model_(model) {}

  void set_appearance(Appearance appearance) override { apply_appearance(appearance); }
  void show_connect() override { model_.connect_model().open_connect_dialog(); }
  void connect_path(const QString& path) override {
    model_.connect_model().connect_path(path.toStdString());
  }
  void connect_replay(const QStringList& logs) override {
    std::vector<std::string> paths;
    for (const QString& log : logs) paths.push_back(log.toStdString());
    model_.connect_model().connect_replay(paths);
  }
  void connect_simulated() override { model_.connect_model().connect_simulated(); }
  void connect_simulated_rig() override { model_.connect_model().connect_simulated_rig({}); }
  void choose_presence_every(std::chrono::milliseconds every) override {
    model_.watch_model().choose_presence_every(every);
  }
  void show_monitor_view() override { model_.show_detail(appmodel::DetailMode::Monitor); }
  // A name that from_raw does not know is stored as System, so a misspelt unit replaces the
  // earlier choice instead of leaving it alone.
  void store_temperature_unit(const QString& name) override {
    model_.store_temperature_unit(client::TemperatureUnit::from_raw(name.toStdString())
                                      .value_or(client::TemperatureUnit::System));
  }
  void show_pid_library_stale() override {
    model_.library_model().show_pid_library_stale_for_capture();
  }
  bool showing_recovery() const override { return model_.recovery_model().show_recovery(); }
  std::vector<std::vector<Task>> interrupted() const override {
    // Indexed by the number behind task.kind, so the order must follow that enumeration, and a
    // kind added there needs its word here. The words are the same ones recover_kinds answers
    // with, so a change of spelling has to be made in both places.
    static const char* const kinds[] = {"monitor", "walk", "load", "output", "sweep"};
    std::vector<std::vector<Task>> runs;
    for (const auto& run : model_.recovery_model().recovery().runs) {
      // Each run gets its own list, even one without tasks, so positions here match those in the
      // recovery's runs.
      auto& tasks = runs.emplace_back();
      for (const auto& task : run.tasks) tasks.push_back({task.id, kinds[static_cast<int>(task.kind)]});
    }
    return runs;
  }
  void start(const StepBody& body, StepContext context) override {
    // The step begins after the start-up has returned, on the event loop.
    StepHost host{&model_, &window_};
    // The lambda keeps its own copies of the body and the host, because the caller's reference and
    // this target may be gone when it fires. With the model as the timer's context, the step is
    // dropped if the model is destroyed first.
    QTimer::singleShot(0, &model_, [body, host, context = std::move(context)] { body(host, context); });
  }

 private:
  ContentView& window_;
  AppModel& model_;
};

}  // namespace

// Only Dark changes anything; for any other appearance the palette comes back as it was given.
// Roles not named here keep the given palette's colours, so the result depends on what the caller
// starts from.
QPalette appearance_palette(ScriptTarget::Appearance appearance, QPalette palette) {
  if (appearance == ScriptTarget::Appearance::Dark) {
    const QColor window(0x2B, 0x2B, 0x2B), base(0x1E, 0x1E, 0x1E), text(0xEC, 0xEC, 0xEC);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, QColor(0x26, 0x26, 0x26));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(0x3A, 0x3A, 0x3A));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(0x8E, 0x8E, 0x93));
    palette.setColor(QPalette::Highlight, QColor(0x0A, 0x84, 0xFF));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x40, 0x9C, 0xFF));
    // These must come after the settings above: setColor without a group writes the role for every
    // group, the disabled one included, and would overwrite these greys.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
  }
  return palette;
}

// The style is set first because the palette is built from that style's standard one. Starting
// from the standard palette rather than the current one also means that no dark colours linger
// when the appearance changes from Dark to another. The application takes ownership of the new
// style and deletes the one it replaces.
void apply_appearance(ScriptTarget::Appearance appearance) {
  QApplication::setStyle(new TextScaleStyle(QStringLiteral("Fusion")));
  QApplication::setPalette(appearance_palette(appearance, QApplication::style()->standardPalette()));
}

const ScriptSteps& standard_steps() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference. A new family of steps is known to the script only once its add function is called
  // here.
  static const ScriptSteps steps = [] {
    ScriptSteps all;
    add_line_steps(all);
    add_repair_steps(all);
    add_run_steps(all);
    add_plan_steps(all);
    add_window_steps(all);
    add_tour_steps(all);
    add_assistant_steps(all);
    add_wire_steps(all);
    add_load_steps(all);
    add_backup_steps(all);
    add_library_steps(all);
    add_gdtf_steps(all);
    add_desktop_font_steps(all);
    return all;
  }();
  return steps;
}

// Meant to run once the window has its model. The environment and the step table are only read
// here.
void run_startup(ContentView& window, const ScriptSteps& steps, const ScriptEnvironment& environment) {
  AppModel& model = window.model();
  // The window may have no menus, and the menus no help search; the hook is then left out. It
  // holds a QPointer because the search may call it after the window is gone, and then it does
  // nothing.
  if (CommandMenus* menus = window.menus())
    if (HelpMenuSearch* search = menus->help_search())
      search->register_open([target = QPointer<ContentView>(&window)] {
        if (target) target->open_window(QStringLiteral("help"));
      });
  // The log first, so that what the recovery tidies (markers set aside,
  // part files removed) is in it.
  appmodel::start_app_log(model);
  model.recovery_model().read_interrupted();
  // Started before the dispatch, so it runs whatever the script's outcome, Ended included.
  model.backup_model().start_backup_scheduler();

  WindowTarget target(window, model);
  const ScriptRun run(environment, steps);
  const ScriptRun::Outcome outcome = run.dispatch(target);
  // Ended skips both the first connection and the late dispatch.
  if (outcome == ScriptRun::Outcome::Ended) return;
  // Only a start without a script connects by itself; a scripted one leaves the connection to its
  // steps. The late dispatch below follows in both cases.
  if (outcome == ScriptRun::Outcome::Unscripted) appmodel::connect_first_line(&model);
  run.dispatch_late(target);
}

}  // namespace veltrix::ui
