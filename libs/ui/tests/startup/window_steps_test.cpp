// The window steps on the model's clock: the settings window on its tab,
// the help window on a page and a search, and the licences window, each a
// second after the start.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>

#include "model_fixture.hpp"
#include "veltrix/ui/help/help_router.hpp"
#include "veltrix/ui/mainwindow/content_view.hpp"
#include "veltrix/ui/startup/window_steps.hpp"
#include "virtual_time.hpp"

namespace veltrix::ui {
namespace window_steps_test {

using namespace std::chrono_literals;

// The four steps are run back to back before the clock moves, so one stretch of model time covers
// all of them and the order of opening can be compared with the order of running.
TEST(WindowSteps, OpenTheirWindowsASecondAfterTheStart) {
  appmodel::ModelServicesForTest services;
  appmodel::AppModel model(services.services());
  QuitHandshake quit([](appmodel::ConnectModel&) { return QtFuture::makeReadyFuture(); }, 100ms);
  QStringList opened;
  // The first callback notes the id it is handed and the last two note fixed names, so one list
  // keeps the openings in order.
  ContentView window(model, quit,
                     {[&](const QString& id) { opened << id; }, [] { return std::string(); },
                      [&] { opened << QStringLiteral("settings"); }, [&] { opened << QStringLiteral("about"); }});
  ScriptSteps steps;
  add_window_steps(steps);
  // The result of `find` is dereferenced unchecked: the variable must be one that
  // `add_window_steps` registered.
  const auto run = [&](const char* variable, StepContext context) {
    (*steps.find(QString::fromLatin1(variable)))(StepHost{&model, &window}, std::move(context));
  };
  // The lambda hides the free function of the same name, hence the qualified call inside it.
  const auto pass = [&](std::chrono::milliseconds time) { ui::pass(*services.clock, time); };

  StepContext settings;
  settings.value = QStringLiteral("backups");
  run("VELTRIX_AUTO_SETTINGS", settings);
  StepContext help;
  help.help = QStringLiteral("send-dmx#hold");
  help.help_search = QStringLiteral("footprint");
  run("VELTRIX_AUTO_HELP", help);
  run("VELTRIX_AUTO_LICENSES", {});
  run("VELTRIX_AUTO_ABOUT", {});
  // 990 ms stops one stride short of the second; the next 20 ms end at 1010 ms, just past it.
  pass(990ms);
  EXPECT_TRUE(opened.isEmpty());
  pass(20ms);
  EXPECT_EQ(opened, (QStringList{"settings", "help", "licenses", "about"}));
  EXPECT_EQ(model.settings_tab(), appmodel::SettingsTab::Backups);
  EXPECT_EQ(HelpRouter::shared().request(), QStringLiteral("send-dmx#hold"));
  EXPECT_EQ(HelpRouter::shared().query(), QStringLiteral("footprint"));
  // The router is shared by the whole process, so its request and query are cleared lest a later
  // test find them set.
  HelpRouter::shared().set_request(std::nullopt);
  HelpRouter::shared().set_query(std::nullopt);
}

}  // namespace window_steps_test
}  // namespace veltrix::ui
