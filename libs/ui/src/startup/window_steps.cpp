/*
 * Runs scripted steps that bring up the settings, about, help or licenses window, or ask for a
 * problem report. Each step is a coroutine that first sleeps on its own StepClock, ends quietly if
 * that wait yields false, and only then acts on the main window or the models. What a window is to
 * show is set before the window is opened. The function at the end ties each step to the name a
 * script uses for it.
 */
#include "veltrix/ui/startup/window_steps.hpp"

#include <QtCore/QDir>

#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/wirelog/wire_log_model.hpp"
#include "veltrix/ui/help/help_router.hpp"
#include "veltrix/ui/mainwindow/content_view.hpp"
#include "veltrix/ui/startup/step_waits.hpp"

namespace veltrix::ui {
namespace {

using namespace std::chrono_literals;
using appmodel::SettingsTab;

// The value picks the tab: "general" and "backups" match exactly, and anything else, an empty
// value or "General" included, falls to Assistant.
QCoro::Task<> settings_step(StepHost host, StepContext context) {
  StepClock clock(host);
  auto settled = clock.sleep(1s);
  if (!co_await settled) co_return;
  clock.actions()->pick_settings_tab(context.value == QLatin1String("general")
                                         ? SettingsTab::General
                                     : context.value == QLatin1String("backups")
                                         ? SettingsTab::Backups
                                         : SettingsTab::Assistant);
  // Tested after the wait, since the main window can be gone by then.
  if (host.window) host.window->open_settings();
}

QCoro::Task<> about_step(StepHost host, StepContext) {
  StepClock clock(host);
  auto settled = clock.sleep(1s);
  if (!co_await settled) co_return;
  if (host.window) host.window->show_about();
}

QCoro::Task<> help_step(StepHost host, StepContext context) {
  StepClock clock(host);
  auto settled = clock.sleep(1s);
  if (!co_await settled) co_return;
  // The router is shared, so an empty request or search is not passed on and leaves what it
  // already holds.
  if (!context.help.isEmpty()) HelpRouter::shared().set_request(context.help);
  if (!context.help_search.isEmpty()) HelpRouter::shared().set_query(context.help_search);
  if (host.window) host.window->open_window(QStringLiteral("help"));
}

QCoro::Task<> licenses_step(StepHost host, StepContext) {
  StepClock clock(host);
  auto settled = clock.sleep(1s);
  if (!co_await settled) co_return;
  if (host.window) host.window->open_window(QStringLiteral("licenses"));
}

QCoro::Task<> report_problem_step(StepHost host, StepContext context) {
  StepClock clock(host);
  auto settled = clock.sleep(2s);
  if (!co_await settled) co_return;
  // The report takes the line's wire log, which only an open line has: on a
  // busy machine the line can still be opening when the 2 s are up.
  auto line_open =
      clock.until([&clock] { return clock.line_open() && !clock.facts()->busy(); }, 100ms);
  // A false result ends the step with no report asked for.
  if (!co_await line_open) co_return;
  // Relative to the program's working folder; whether it exists is the report's to handle.
  clock.wire_log_model()->report_problem(
      QDir::current().absoluteFilePath(context.value).toStdString());
}

}  // namespace

// The steps have internal linkage, so they are reached from outside only through these entries.
void add_window_steps(ScriptSteps& steps) {
  steps.add("VELTRIX_AUTO_SETTINGS", step_body<settings_step>());
  steps.add("VELTRIX_AUTO_ABOUT", step_body<about_step>());
  steps.add("VELTRIX_AUTO_HELP", step_body<help_step>());
  steps.add("VELTRIX_AUTO_LICENSES", step_body<licenses_step>());
  steps.add("VELTRIX_AUTO_REPORT_PROBLEM", step_body<report_problem_step>());
}

}  // namespace veltrix::ui
