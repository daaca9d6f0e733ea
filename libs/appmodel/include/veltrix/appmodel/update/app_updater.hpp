#pragma once
// AppUpdater: the program's update checks. It reads the maker's release
// feed (its address the setting "appFeedUrl", empty unless set;
// VELTRIX_APP_FEED_URL, when set, replaces it for every check), and when the
// feed publishes a newer release it offers the release's download page. It
// never replaces the program: the system's package manager owns it. Without
// a feed address it is unavailable and asks nothing of the network. While
// "checkAppUpdates" is on it checks once a day (the last check's time is
// "checkedAppUpdatesAt", seconds since 1970); the scripted run's
// VELTRIX_AUTO_UPDATE (`Options::auto_update`), set to anything but "" or
// "0", starts a check one second after `start`. GUI thread.
//
//   AppUpdater updater(settings, clock, AppUpdater::feed_check(), {.current = app_version()});
//   updater.start();
//   QObject::connect(&updater, &AppUpdater::checked, view, &OfferView::show);

#include <qcoro/qcorotask.h>

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "veltrix/appmodel/update/app_version.hpp"
#include "veltrix/session/app_feed.hpp"

namespace veltrix::appmodel {

class ModelClock;
class Settings;

class AppUpdater final : public QObject {
  Q_OBJECT

 public:
  // What one look at the feed found: the release it publishes, or why there is none.
  struct Answer {
    std::optional<session::AppRelease> release;
    std::string failure;
  };
  // Reads the feed at an address; runs the request off the GUI thread.
  using Check = std::function<QFuture<Answer>(const std::string& url)>;
  enum class Outcome { Newer, Current, Failed };

  struct Options {
    AppVersion current;
    std::optional<std::string> feed_override;  // VELTRIX_APP_FEED_URL
    std::optional<std::string> auto_update;    // VELTRIX_AUTO_UPDATE, as the scripted run read it
    std::chrono::milliseconds auto_delay{1000};
    // How often the daily rule is looked at.
    std::chrono::milliseconds look_every{std::chrono::hours(1)};
  };

  // Whether VELTRIX_AUTO_UPDATE asks for the delayed check: set, not empty, not "0".
  static bool auto_update_wanted(const std::optional<std::string>& value) {
    return value && !value->empty() && *value != "0";
  }

  AppUpdater(std::shared_ptr<Settings> settings, std::shared_ptr<ModelClock> clock, Check check, Options options,
             QObject* parent = nullptr);

  // The real check: session::app_feed_check with a 20-second limit on a
  // thread of its own.
  static Check feed_check();
  // The options of this process: its version and VELTRIX_APP_FEED_URL (the
  // scripted run's VELTRIX_AUTO_UPDATE is the program's to add).
  static Options options_from_environment();

  // Starts the daily look (at once, then every `look_every`) and the
  // variable's delayed check.
  void start();

  std::string feed_url() const;
  // The feed's host for the settings caption; "no update feed set" without one.
  std::string feed_host() const;
  bool available() const { return !feed_url().empty(); }
  // Available and no check running.
  bool can_check() const { return available() && !checking_; }
  // Off when unavailable; otherwise the setting, on unless set off.
  bool automatically_checks() const;
  void set_automatically_checks(bool on);
  std::optional<std::chrono::system_clock::time_point> checked_at() const;
  const AppVersion& current() const { return options_.current; }

  // A check the technician asked for: every outcome is told.
  void check_now() { check(true); }
  QCoro::Task<> check(bool manual);

  // The last check's release and failure sentence.
  const std::optional<session::AppRelease>& last_release() const { return last_release_; }
  const std::string& last_failure() const { return last_failure_; }

 Q_SIGNALS:
  // available, can_check or automatically_checks may have changed.
  void changed();
  void checked(Outcome outcome, bool manual);

 private:
  void look();

  std::shared_ptr<Settings> settings_;
  std::shared_ptr<ModelClock> clock_;
  Check check_;
  Options options_;
  QTimer daily_;
  bool checking_ = false;
  std::optional<session::AppRelease> last_release_;
  std::string last_failure_;
};

}  // namespace veltrix::appmodel
