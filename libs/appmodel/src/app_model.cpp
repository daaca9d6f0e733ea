#include "veltrix/appmodel/app_model.hpp"

#include "connect/quitting.hpp"
#include "templates/template_line.hpp"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>

namespace veltrix::appmodel {

AppModel::AppModel(ModelServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)), assistants_(new AssistantModel(this)) {
  if (auto offers = services_.settings->texts("answeredPidOffers"))
    set_answered_pid_offers(std::set<std::string>(offers->begin(), offers->end()));
  if (auto seconds = services_.settings->number("backupLastSuccess")) {
    // Stored as seconds with the archive's milliseconds; rounding back to
    // them gives the time that was stored, where truncating the double lost
    // a fraction of a microsecond.
    auto since_epoch = std::chrono::duration<double>(*seconds);
    set_backup_last_success(std::chrono::system_clock::time_point(
        std::chrono::round<std::chrono::milliseconds>(since_epoch)));
  }
  // A stored result that does not read is left in place and taken as none.
  if (auto stored = services_.settings->value("backupLastResult"))
    if (auto result = ScheduledBackupResult::from_stored(*stored)) set_backup_last_result(*result);
  // Every text the banner or the connect dialog newly shows goes to the log
  // and is kept for problem reports; equal writes do not signal.
  QObject::connect(this, &AppModel::error_message_changed, this,
                   [this] { log_shown(error_message()); });
  QObject::connect(this, &AppModel::connect_error_changed, this,
                   [this] { log_shown(connect_error()); });
  QObject::connect(this, &AppModel::fixtures_changed, this, [this] { template_follows_line(*this); });
}

AppModel::~AppModel() {
  // The model's background tasks end with it: a sleeping one wakes, finds the
  // model gone and returns. Left asleep, a task whose clock never fires again
  // (a test's) kept its frame for good.
  for (const std::optional<TaskHandle>* task :
       {&pid_library_check(), &dmx_rehold(), &monitor_stopping(), &dmx_watch(), &widget_watch(),
        &replug_watch(), &presence_watch(), &agent_scan_task(), &backup_scheduler(),
        &backup_from_menu_clear()})
    if (*task) (*task)->cancel();
}

void AppModel::log_shown(const std::optional<std::string>& text) {
  if (!text) return;
  if (services_.log) services_.log(LogLevel::Error, *text);
  set_last_shown_error(*text);
}

TemperatureUnit AppModel::temperature_unit() const {
  return TemperatureUnit::from_setting(services_.settings->text(TemperatureUnit::kKey));
}

void AppModel::run(std::function<QCoro::Task<>()> action, std::function<void()> on_error) {
  set_busy(true);
  run_action(std::move(action), std::move(on_error));
}

QCoro::Task<> AppModel::run_action(std::function<QCoro::Task<>()> action,
                                   std::function<void()> on_error) {
  QPointer<AppModel> self(this);
  // The connection the action began on: a failure counts only for it.
  const std::uint64_t asked_on = connection_epoch_;
  std::exception_ptr failure;
  try {
    auto acting = action();
    co_await acting;
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return;  // the model went while the action waited
  // A failure of a line let go since (a late "widget-gone" above all) says
  // nothing of the line connected now; a call cut short by releasing the
  // line to quit is no failure to show in a window about to close.
  if (failure && (connection_epoch_ != asked_on || quitting(*this))) failure = nullptr;
  if (failure) {
    fail(failure);
    if (on_error) on_error();
  }
  set_busy(false);
}

void AppModel::fail(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const ClientError& e) {
    fail(e);
  } catch (const std::exception& e) {
    set_error_is_widget(false);
    set_error_message(std::string(e.what()));
  } catch (...) {
    set_error_is_widget(false);
    set_error_message(std::string("an unknown failure"));
  }
}

void AppModel::fail(const ClientError& error) {
  std::string text = banner_text(error);
  set_error_is_widget(error.is_widget());
  set_error_message(text);
}

std::string AppModel::banner_text(const ClientError& error) {
  std::string text = temperature_unit().text(error.core(), error.message());
  if (!error.core() || error.core()->id() != "widget-gone") return text;
  if (std::optional<WidgetPort> port = widget_port()) {
    std::optional<EndedWireLog> kept;
    if (client()) kept = EndedWireLog{client()->keep_wire_log(), services_.clock->now()};
    bool showed_live = wire_log() && wire_log()->source == WireLogState::Source::Connection;
    disconnect();
    set_ended_wire_log(kept);
    if (showed_live) show_ended_wire_log();
    await_replug(*port);
  }
  if (connection().kind == Connection::Kind::Waiting)
    text += " " + QCoreApplication::translate(
                      "AppModel", "The bench reconnects by itself when it is plugged back in.")
                      .toStdString();
  return text;
}

void AppModel::dismiss_error() {
  set_error_message(std::nullopt);
  set_error_is_widget(false);
}

bool AppModel::Guard::holds(const std::function<bool(const AppModel&)>& sheet_open) const {
  if (!model_ || model_->connection_epoch_ != epoch_) return false;
  return !sheet_open || sheet_open(*model_);
}

}  // namespace veltrix::appmodel
