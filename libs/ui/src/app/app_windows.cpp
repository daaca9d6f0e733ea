// AppWindows: the program's windows, wired to the model and to each other.

#include "veltrix/ui/app/app_windows.hpp"

#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/appmodel/backup/backup_model.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/output/output_facts.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/appmodel/update/app_updater.hpp"
#include "veltrix/appmodel/wirelog/wire_log_model.hpp"
#include "veltrix/ui/assistant/assistant_settings_view.hpp"
#include "veltrix/ui/backup/backup_settings_view.hpp"
#include "veltrix/ui/help/help_router.hpp"
#include "veltrix/ui/help/help_window.hpp"
#include "veltrix/ui/help/model_help_source.hpp"
#include "veltrix/ui/mainwindow/content_view.hpp"
#include "veltrix/ui/plan/line_plan_window.hpp"
#include "veltrix/ui/repair/compare_window.hpp"
#include "veltrix/ui/rig/rig_sheet.hpp"
#include "veltrix/ui/shell/about_panel.hpp"
#include "veltrix/ui/shell/licenses_view.hpp"
#include "veltrix/ui/shell/refresh_pace.hpp"
#include "veltrix/ui/shell/settings_window.hpp"
#include "veltrix/ui/toolbox/close_keys.hpp"
#include "veltrix/ui/toolbox/window_fit.hpp"
#include "veltrix/ui/wirelog/wire_log_window.hpp"

namespace veltrix::ui {

// Builds the main window and registers the others under string ids, each as a function that makes
// its window with new. The main window's callbacks come back here: one opens a registered window
// by its id, the others show the settings window or the about panel. Help requests from the wire
// log and the settings views all go through open_help, which hands the address over in the shared
// HelpRouter. The settings window stands outside the registry and is made on request by
// open_settings.
AppWindows::AppWindows(appmodel::AppModel& model, QuitHandshake& quit,
                       appmodel::AppUpdater* updater)
    : model_(model), updater_(updater), help_(std::make_unique<ModelHelpSource>(model.facts())) {
  // Capturing the parameter `model` by reference outlasts the constructor, since it refers to the
  // AppModel itself; that model, and this object through `this`, must outlive every call of these
  // functions.
  windows_.set_content(QStringLiteral("wire-log"), [this, &model] {
    return new WireLogWindow(model.facts(), model.wire_log_model(), model.services(),
                             [this](const QString& address) { open_help(address); });
  });
  windows_.set_content(QStringLiteral("compare"), [&model] {
    return new CompareWindow(model.facts(), model.repair_model());
  });
  windows_.set_content(QStringLiteral("rig-sheet"), [&model] {
    return new RigSheet(model.facts(), model.readings(), model.rig_model(), model.services());
  });
  windows_.set_content(QStringLiteral("line-plan"), [&model] {
    return new LinePlanWindow(model.facts(), model.plan_model(), model.output_facts(), model.monitor_model());
  });
  // A local, so the help function below copies the pointer; a reference to it would dangle once
  // the constructor returns. The copy owns nothing: the platform object has to stay alive and in
  // place as long as links can be clicked.
  auto* platform = model.services().platform.get();
  windows_.set_content(QStringLiteral("help"), [this, platform] {
    return new HelpWindow(*help_, HelpRouter::shared(), [platform](const QUrl& url) { platform->open_url(url); });
  });
  windows_.set_content(QStringLiteral("licenses"), [] { return new LicensesView(notices_path()); });

  main_ = std::make_unique<ContentView>(model, quit,
                                        ContentView::Services{[this](const QString& id) { windows_.open(id); },
                                                              [&model] { return model.report_address(); },
                                                              [this] { open_settings(); },
                                                              [this] {
                                                                // about_ is made after main_, which it takes as an
                                                                // argument, so it is still null while ContentView is
                                                                // being constructed.
                                                                if (about_) about_->show();
                                                              },
                                                              updater, &RefreshPace::system()});
  windows_.set_over(main_.get());
  about_ = std::make_unique<AboutPanel>(QString::fromStdString(model.core_version()),
                                        QString::fromStdString(model.report_address()), appmodel::app_version(),
                                        main_.get());
}

// Runs before the members are destroyed, so the settings window goes while the objects its
// callbacks reach through `this` still exist. Deleting null does nothing, which covers a window
// never opened.
AppWindows::~AppWindows() { delete settings_; }

void AppWindows::open_settings() {
  // A window still open is reused. After a close this must read null again, or the calls at the
  // end would reach a deleted window.
  if (!settings_) {
    // Copied into both view functions, because this local ends with the call while they may run
    // later.
    const auto help = [this](const QString& address) { open_help(address); };
    settings_ = new SettingsWindow(GeneralSettingsView::Models::of(model_), updater_,
                                   {[this, help] {
                                      return new BackupSettingsView(model_.backup_model(), model_.services(), help);
                                    },
                                    [this, help] {
                                      return new AssistantSettingsView(model_.agent_model(), model_.assistants(), help);
                                    },
                                    help});
    // Closing deletes the window, so the next request builds a new one with new views.
    settings_->setAttribute(Qt::WA_DeleteOnClose);
    add_close_keys(settings_, EscapeCloses::Yes);
    keep_on_screen(settings_, main_.get(), FitSize::Content);
  }
  settings_->show();
  // show() does nothing for a window already visible, so one hidden behind others is also raised
  // and given the focus.
  settings_->raise();
  settings_->activateWindow();
}

// Null before the first open_settings; a caller should not keep the pointer, as closing the window
// deletes it.
SettingsWindow* AppWindows::settings_window() const { return settings_; }

void AppWindows::open_help(const QString& address) {
  // Set before the window opens, so a help window made by that call finds the address already in
  // the router it is given.
  HelpRouter::shared().set_request(address);
  windows_.open(QStringLiteral("help"));
}

}  // namespace veltrix::ui
