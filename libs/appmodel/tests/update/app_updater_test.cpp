// The update checks on a fake feed: unavailable without an address, the
// three outcomes, the address the environment gives, the daily rule and the
// delayed check VELTRIX_AUTO_UPDATE asks for; and the version rules.

#include "veltrix/appmodel/update/app_updater.hpp"

#include <gtest/gtest.h>

#include <QtCore/QPromise>
#include <QtTest/QTest>

#include "veltrix/appmodel/settings.hpp"
#include "veltrix/session/constants.hpp"
#include "veltrix/testing/qt/settable_clock.hpp"
#include "veltrix/testing/temp_dir.hpp"
#include "veltrix/appmodel/setting_keys.hpp"

namespace veltrix::appmodel {
namespace app_updater_test {

using namespace std::chrono_literals;
using Outcome = AppUpdater::Outcome;

// The scheme and the path are dropped when the updater names its feed: for this address
// feed_host() gives "updates.example.org".
const std::string kFeed = "https://updates.example.org/linux/release.json";

// Every updater a test makes notes into the same `asked` and `told`, so what they hold adds up
// across updaters until a test clears it. The callbacks capture the fixture itself; an updater
// must therefore end before it, as the tests' local ones do.
class Updater : public ::testing::Test {
 protected:
  // Declared before the settings whose file lies in it: members go in reverse order, so the
  // fixture lets go of the settings before the directory.
  testing::TempDir dir;
  std::shared_ptr<Settings> settings = std::make_shared<Settings>(dir.path() / "settings.json");
  // No test here moves this clock, so checked_at() can be compared with now() exactly.
  std::shared_ptr<testing::SettableClock> clock =
      std::make_shared<testing::SettableClock>(std::chrono::system_clock::time_point(std::chrono::hours(500'000)));
  std::vector<std::string> asked;  // the address of every check
  bool dropped = false;            // each check ends with no answer
  // Read when a check is asked, not when the updater is made. Left as it is, 0.2.0 against the
  // running 0.1.0 gives Newer.
  AppUpdater::Answer answer{session::AppRelease{"0.2.0", "7", "https://example.org/get"}, {}};
  // The bool is true for a check made by hand or asked for by auto_update, false for the daily
  // one.
  std::vector<std::pair<Outcome, bool>> told;

  // An updater of version 0.1.0 (5) with the options `change` sets.
  std::unique_ptr<AppUpdater> make(const std::function<void(AppUpdater::Options&)>& change = {}) {
    AppUpdater::Options options;
    options.current = {"0.1.0", "5"};
    // Runs after the defaults are filled in, so a test may replace any of them, the current
    // version too.
    if (change) change(options);
    auto updater = std::make_unique<AppUpdater>(
        settings, clock,
        [this](const std::string& url) {
          asked.push_back(url);
          if (dropped) {
            // The future is taken before `never` goes out of scope; the promise's destructor then
            // cancels it, and the updater is left with a finished future that holds no result.
            QPromise<AppUpdater::Answer> never;  // gone unfinished: the check is cancelled
            never.start();
            return never.future();
          }
          // Already finished when handed over, which lets the tests look at `told` straight after
          // check_now() without running the event loop.
          return QtFuture::makeReadyFuture(answer);
        },
        options);
    // Connected before the updater is handed out, so a check made by start() is heard too.
    QObject::connect(updater.get(), &AppUpdater::checked,
                     [this](Outcome outcome, bool manual) { told.emplace_back(outcome, manual); });
    return updater;
  }
  // Seconds since the epoch as a double, the form the tests store the last check's time in. With
  // the clock at 500,000 hours, 23h gives 499,977 hours, or 1,799,917,200 seconds.
  double seconds_ago(std::chrono::hours ago) const {
    return std::chrono::duration<double>((clock->now() - ago).time_since_epoch()).count();
  }
};

TEST_F(Updater, WithoutAFeedAddressNothingIsAsked) {
  auto updater = make([](AppUpdater::Options& o) { o.auto_update = "1", o.auto_delay = 1ms; });
  updater->start();
  updater->check_now();
  EXPECT_FALSE(updater->available());
  EXPECT_FALSE(updater->can_check());
  EXPECT_FALSE(updater->automatically_checks());
  EXPECT_EQ(updater->feed_host(), "no update feed set");
  EXPECT_TRUE(asked.empty());
}

TEST_F(Updater, TellsNewerCurrentOrFailed) {
  settings->set(setting_keys::kAppFeedUrl, kFeed);
  struct Case {
    const char* name;
    AppUpdater::Answer answer;
    Outcome outcome;
  };
  // All are held against 0.1.0 (5). The build counts only between equal versions: 0.1.0 (6) is
  // newer, while 0.0.9 (99) is not, whatever its build.
  const std::vector<Case> cases = {
      {"newer", {session::AppRelease{"0.2.0", "1", "https://example.org/get"}, {}}, Outcome::Newer},
      {"same version, later build", {session::AppRelease{"0.1.0", "6", "https://x.org/"}, {}}, Outcome::Newer},
      {"current", {session::AppRelease{"0.1.0", "5", "https://x.org/"}, {}}, Outcome::Current},
      {"older", {session::AppRelease{"0.0.9", "99", "https://x.org/"}, {}}, Outcome::Current},
      {"failed", {std::nullopt, "the update feed at x could not be fetched: no"}, Outcome::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only `told` starts afresh for each case; `asked` keeps growing, and the last check expects
    // one feed address per case.
    told.clear();
    answer = c.answer;
    auto updater = make();
    EXPECT_TRUE(updater->available());
    EXPECT_EQ(updater->feed_host(), "updates.example.org");
    updater->check_now();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], std::make_pair(c.outcome, true));
    EXPECT_EQ(updater->last_failure(), c.answer.failure);
    EXPECT_TRUE(updater->can_check());
    EXPECT_EQ(updater->checked_at(), clock->now());
  }
  EXPECT_EQ(asked, std::vector<std::string>(cases.size(), kFeed));
}

TEST_F(Updater, ACheckEndedWithNoAnswerFails) {
  settings->set(setting_keys::kAppFeedUrl, kFeed);
  dropped = true;
  auto updater = make();
  updater->check_now();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], std::make_pair(Outcome::Failed, true));
  EXPECT_EQ(updater->last_failure(), "the update check ended before the feed answered");
  EXPECT_TRUE(updater->can_check()) << "no check left running";
}

TEST_F(Updater, TheEnvironmentsAddressReplacesTheSetting) {
  settings->set(setting_keys::kAppFeedUrl, kFeed);
  auto updater = make([](AppUpdater::Options& o) { o.feed_override = "https://127.0.0.1:9/feed.json"; });
  updater->check_now();
  EXPECT_EQ(asked, std::vector<std::string>{"https://127.0.0.1:9/feed.json"});
}

TEST_F(Updater, ChecksOnceADayWhileSwitchedOn) {
  settings->set(setting_keys::kAppFeedUrl, kFeed);
  settings->set(setting_keys::kCheckedAppUpdatesAt, seconds_ago(23h));
  auto updater = make();
  EXPECT_TRUE(updater->automatically_checks());
  updater->start();
  EXPECT_TRUE(asked.empty()) << "checked less than a day ago";

  // A day has now passed, so only the switch can hold the next check back.
  settings->set(setting_keys::kCheckedAppUpdatesAt, seconds_ago(25h));
  updater->set_automatically_checks(false);
  // A second updater on the same settings starts switched off: the choice is kept there, not in
  // the updater that took it.
  auto second = make();
  second->start();
  EXPECT_TRUE(asked.empty()) << "switched off";
  // Switching on checks at once when one is due, with no further start(), and tells it as not
  // manual.
  second->set_automatically_checks(true);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], std::make_pair(Outcome::Newer, false));
  EXPECT_EQ(settings->flag(setting_keys::kCheckAppUpdates), true);
}

TEST_F(Updater, AutoUpdateAsksForACheckASecondAfterStart) {
  struct Case {
    std::optional<std::string> value;
    bool wanted;
  };
  for (const Case& c : std::vector<Case>{{"1", true}, {"yes", true}, {"0", false}, {"", false}, {{}, false}})
    EXPECT_EQ(AppUpdater::auto_update_wanted(c.value), c.wanted) << c.value.value_or("(unset)");

  settings->set(setting_keys::kAppFeedUrl, kFeed);
  // With the daily check off, the check that follows can come only from auto_update.
  settings->set(setting_keys::kCheckAppUpdates, false);
  auto updater = make([](AppUpdater::Options& o) { o.auto_update = "1", o.auto_delay = 5ms; });
  updater->start();
  EXPECT_TRUE(asked.empty()) << "not before the delay";
  // The wait runs the event loop, which the delayed check needs to come about.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !told.empty(); }, 2000));
  EXPECT_EQ(told[0], std::make_pair(Outcome::Newer, true));
}

TEST(AppVersionRules, DescriptionAndNewer) {
  EXPECT_EQ(version_description({"1.4.0", "212"}), "1.4.0 (212)");
  EXPECT_EQ(version_description({"2.0", ""}), "2.0 (?)");
  EXPECT_EQ(version_description(AppVersion{}), "? (?)");
  struct Case {
    AppVersion offered, current;
    bool newer;
  };
  // Parts compare as numbers, so 1.10 is above 1.9, and missing parts count as zero, so 1.0.0
  // equals 1. An offered version that does not read (1.x, 1..2) is never newer, while a readable
  // one beats an unknown current version. Between equal versions, an unknown current build makes
  // no offer newer.
  const std::vector<Case> cases = {
      {{"1.10", "1"}, {"1.9", "1"}, true},     {{"1.9", "1"}, {"1.10", "1"}, false},
      {{"1.0.0", "1"}, {"1", "1"}, false},     {{"1.0.1", "1"}, {"1", "1"}, true},
      {{"1.0", "3"}, {"1.0", "2"}, true},      {{"1.0", "3"}, {"1.0", "?"}, false},
      {{"0.1", "1"}, {"?", "?"}, true},        {{"1.x", "1"}, {"0.1", "1"}, false},
      {{"", "1"}, {"0.1", "1"}, false},        {{"1..2", "1"}, {"0.1", "1"}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(is_newer(c.offered, c.current), c.newer) << c.offered.version << " vs " << c.current.version;
  EXPECT_NE(app_version().version, "?") << "the project's version reaches the program";
  EXPECT_EQ(app_version().version, session::version()) << "About and the log give one version";
}

}  // namespace app_updater_test
}  // namespace veltrix::appmodel
