// AppUpdater: the feed's address, the daily rule and the checks.

#include "veltrix/appmodel/update/app_updater.hpp"

#include <qcoro/qcorofuture.h>

#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <cmath>

#include "answer_while.hpp"
#include "veltrix/appmodel/model_clock.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/client/line/serial_executor.hpp"
#include "veltrix/session/error.hpp"
#include "veltrix/appmodel/setting_keys.hpp"

namespace veltrix::appmodel {
namespace {

constexpr std::chrono::hours kDay(24);
constexpr double kFeedTimeoutS = 20.0;

std::optional<std::string> environment(const char* name) {
  if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
  return qEnvironmentVariable(name).toStdString();
}

}  // namespace

AppUpdater::AppUpdater(std::shared_ptr<Settings> settings, std::shared_ptr<ModelClock> clock, Check check,
                       Options options, QObject* parent)
    : QObject(parent),
      settings_(std::move(settings)),
      clock_(std::move(clock)),
      check_(std::move(check)),
      options_(std::move(options)) {
  daily_.setInterval(options_.look_every);
  connect(&daily_, &QTimer::timeout, this, &AppUpdater::look);
}

AppUpdater::Check AppUpdater::feed_check() {
  return [](const std::string& url) {
    // Up to the feed's time-out on the network: on the background pool, not
    // Qt's shared one, which a window's paint may wait for.
    return client::in_background<Answer>([url]() -> Answer {
      try {
        return {session::app_feed_check(url, kFeedTimeoutS), {}};
      } catch (const session::Error& error) {
        return {std::nullopt, error.message()};
      } catch (const std::exception& error) {
        return {std::nullopt, error.what()};
      }
    });
  };
}

AppUpdater::Options AppUpdater::options_from_environment() {
  Options options;
  options.current = app_version();
  options.feed_override = environment("VELTRIX_APP_FEED_URL");
  return options;
}

void AppUpdater::start() {
  if (!available()) return;
  daily_.start();
  look();
  if (auto_update_wanted(options_.auto_update))
    QTimer::singleShot(options_.auto_delay, this, [this] { check(true); });
}

std::string AppUpdater::feed_url() const {
  if (options_.feed_override) return *options_.feed_override;
  return settings_->text(setting_keys::kAppFeedUrl).value_or(std::string());
}

std::string AppUpdater::feed_host() const {
  const std::string url = feed_url();
  if (url.empty()) return "no update feed set";
  const QString host = QUrl(QString::fromStdString(url)).host();
  return host.isEmpty() ? url : host.toStdString();
}

bool AppUpdater::automatically_checks() const {
  return available() && settings_->flag(setting_keys::kCheckAppUpdates).value_or(true);
}

void AppUpdater::set_automatically_checks(bool on) {
  if (!available() || on == automatically_checks()) return;
  settings_->set(setting_keys::kCheckAppUpdates, on);
  Q_EMIT changed();
  if (on) look();
}

std::optional<std::chrono::system_clock::time_point> AppUpdater::checked_at() const {
  // A time the clock cannot hold, or one still to come, is no check at all:
  // the next look asks again rather than wait for that time.
  return settings_->time(setting_keys::kCheckedAppUpdatesAt, clock_->now());
}

void AppUpdater::look() {
  if (!automatically_checks() || checking_) return;
  const auto last = checked_at();
  if (last && clock_->now() - *last < kDay) return;
  check(false);
}

QCoro::Task<> AppUpdater::check(bool manual) {
  if (!can_check()) co_return;
  checking_ = true;
  Q_EMIT changed();
  QPointer<AppUpdater> self(this);
  Answer answer;
  try {
    auto asked = answer_of(check_(feed_url()));
    answer = co_await asked;
  } catch (...) {
    // The check hands its own failures back in its answer: this one ended
    // with none (its job dropped, as at shutdown), a failed check too.
    answer.failure = "the update check ended before the feed answered";
  }
  if (!self) co_return;
  checking_ = false;
  const double now =
      std::chrono::duration<double>(clock_->now().time_since_epoch()).count();
  settings_->set(setting_keys::kCheckedAppUpdatesAt, now);
  Outcome outcome = Outcome::Failed;
  last_release_ = answer.release;
  last_failure_ = answer.failure;
  if (answer.release)
    outcome = is_newer({answer.release->version, answer.release->build}, options_.current) ? Outcome::Newer
                                                                                           : Outcome::Current;
  Q_EMIT changed();
  Q_EMIT checked(outcome, manual);
}

}  // namespace veltrix::appmodel
