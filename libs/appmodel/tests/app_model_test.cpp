// The model's state as made, its action runner with the busy flag, and the
// error banner with the log of what it showed.

#include <gtest/gtest.h>
#include <qcoro/qcorofuture.h>

#include "model_fixture.hpp"
#include "veltrix/appmodel/backup/backup_model.hpp"
#include "veltrix/appmodel/change/change_model.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/appmodel/wirelog/wire_log_model.hpp"
#include "veltrix/client/format/temperature_unit.hpp"
#include "veltrix/session/problem.hpp"
#include "veltrix/testing/qt/fake_line_client.hpp"
#include "veltrix/testing/qt/pending.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/settle.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel {
namespace app_model_test {

using text::Message;
using testing::Pending;
using testing::wait_until;

// An action that waits for `done` and fails as it does.
std::function<QCoro::Task<>()> waiting_for(QFuture<void> done) {
  // The future is captured in the closure, not in the coroutine's frame, so whoever starts the
  // task must keep this function object alive until the task ends. Awaiting a failed future throws
  // its exception here, which is how the action fails.
  return [done]() -> QCoro::Task<> { co_await done; };
}

// Stored settings are put in place before the model is made, and the checks right after
// construction show that it picked them up. The second half feeds values of the wrong type.
TEST(AppModel, ANewModel) {
  ModelServicesForTest test;
  // 500,000 hours is 1,800,000,000 seconds after the epoch, so the clock stands later than the
  // backup time stored below.
  test.clock = std::make_shared<testing::SettableClock>(std::chrono::system_clock::time_point(std::chrono::hours(500'000)));
  test.settings->set("answeredPidOffers", {"a", "b"});
  test.settings->set("backupLastSuccess", 1700000000.5);
  AppModel model(test.services());
  EXPECT_EQ(model.connection().label(), "Not connected");
  EXPECT_EQ(model.mode(), DetailMode::Report);
  EXPECT_EQ(model.settings_tab(), SettingsTab::General);
  EXPECT_EQ(model.watch_model().presence_every(), std::chrono::seconds(30));
  EXPECT_FALSE(model.busy());
  EXPECT_FALSE(model.client());
  EXPECT_FALSE(model.error_message());
  EXPECT_EQ(model.library_model().answered_pid_offers(), (std::set<std::string>{"a", "b"}));
  // An assert, as the next check dereferences the optional. The fraction of the stored seconds
  // must survive: 1700000000.5 s becomes 1700000000500 ms, where whole seconds would end in 000.
  ASSERT_TRUE(model.backup_model().backup_last_success());
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(
                model.backup_model().backup_last_success()->time_since_epoch())
                .count(),
            1700000000500);
  // Reading the settings and building the sub-models must not write to the log.
  EXPECT_TRUE(test.lines().empty());

  ModelServicesForTest odd;
  // One element that is not a string drops the whole list: the result is empty, not {"a"}. Text in
  // place of a number likewise reads as no backup time, and construction still succeeds.
  odd.settings->set("answeredPidOffers", {"a", 1});
  odd.settings->set("backupLastSuccess", "yesterday");
  AppModel other(odd.services());
  EXPECT_TRUE(other.library_model().answered_pid_offers().empty());
  EXPECT_FALSE(other.backup_model().backup_last_success());
}

TEST(AppModel, EqualWritesStaySilent) {
  ModelServicesForTest test;
  AppModel model(test.services());
  int changes = 0;
  QObject::connect(&model, &AppModel::selected_uid_changed, [&] { ++changes; });
  TestAccess::set_selected_uid(model, std::string("7FF0:00000002"));
  TestAccess::set_selected_uid(model, std::string("7FF0:00000002"));
  TestAccess::set_selected_uid(model, std::nullopt);
  // Three writes give two signals: none to the unit is the first, the same unit again is silent,
  // and back to none is the second.
  EXPECT_EQ(changes, 2);
}

// Discovery gives each unit's identity as it is read: the unit's first row
// takes it in place, told once, and nothing else of the rows changes; an
// identity the row has already, or one of a unit no row holds, is told to none.
TEST(AppModel, AUnitsIdentityChangesItsFirstRowInPlaceToldOnce) {
  ModelServicesForTest test;
  AppModel model(test.services());
  const std::string a = "7FF0:00000001";
  const std::string b = "7FF0:00000002";
  // `a` twice, as a rig may list one unit on two universes.
  const std::vector<Fixture> rows = {{a, std::nullopt, 1}, {b, std::nullopt, 1}, {a, std::nullopt, 2}};
  // The two identities differ in the footprint alone, 4 against 16, so the third case fails if the
  // comparison of identities leaves that field out.
  rdm::DeviceIdentity dimmer;
  dimmer.info.dmx_footprint = 4;
  rdm::DeviceIdentity spot = dimmer;
  spot.info.dmx_footprint = 16;
  struct Case {
    const char* what;
    std::string uid;
    rdm::DeviceIdentity identity;
    int told;
    std::vector<Fixture> after;
  };
  // The cases share one model and the rows are not put back between them, so each starts from the
  // rows the one before it left. That is why the last two still show `b` with `spot`. Adding or
  // moving a case means redoing the rows expected after it.
  const Case cases[] = {
      {"the second unit", b, dimmer, 1, {rows[0], {b, dimmer, 1}, rows[2]}},
      {"the same again", b, dimmer, 0, {rows[0], {b, dimmer, 1}, rows[2]}},
      {"another identity", b, spot, 1, {rows[0], {b, spot, 1}, rows[2]}},
      {"a unit on two universes: its first row", a, dimmer, 1, {{a, dimmer, 1}, {b, spot, 1}, rows[2]}},
      {"a unit no row holds", "7FF0:00000009", spot, 0, {{a, dimmer, 1}, {b, spot, 1}, rows[2]}},
  };
  // Filled before the signal is connected, so the counter sees only what the identities cause.
  TestAccess::set_fixtures(model, rows);
  int told = 0;
  QObject::connect(&model, &AppModel::fixtures_changed, [&] { ++told; });
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    told = 0;
    model.actions().set_fixture_identity(each.uid, each.identity);
    EXPECT_EQ(told, each.told);
    // Compares the full list, so a change to a neighbouring row, its order or its universe fails
    // too. For `a` it shows that the row on universe 2 stays without an identity.
    EXPECT_EQ(model.fixtures(), each.after);
  }
}

// The flag is not a count of running actions. Two run at once and the second ends first: that
// alone clears the flag while the first still waits, and the first one's later end must leave it
// clear.
TEST(AppModel, BusyIsOneFlagClearedByTheFirstActionToEnd) {
  ModelServicesForTest test;
  AppModel model(test.services());
  Pending<void> first, second;
  model.run(waiting_for(first.future()));
  EXPECT_TRUE(model.busy());
  model.run(waiting_for(second.future()));
  EXPECT_TRUE(model.busy());
  second.complete();
  ASSERT_TRUE(wait_until([&] { return !model.busy(); }));
  first.complete();
  // The flag is down already and can't mark the end of the first action, so the wait is on its
  // future. Events are then processed once more, to let the resumed action do its last work before
  // the flag is read again.
  ASSERT_TRUE(wait_until([&] { return first.future().isFinished(); }));
  QCoreApplication::processEvents();
  EXPECT_FALSE(model.busy());
  EXPECT_FALSE(model.error_message());
}

TEST(AppModel, AFailingActionShowsTheBannerThenCallsOnErrorThenClearsBusy) {
  ModelServicesForTest test;
  AppModel model(test.services());
  Pending<void> action;
  // Filled from inside the callback. If it never ran, the banner copy would stay empty and the
  // busy copy false, and the checks below would fail.
  std::optional<std::string> banner_at_on_error;
  bool busy_at_on_error = false;
  model.run(waiting_for(action.future()), [&] {
    banner_at_on_error = model.error_message();
    busy_at_on_error = model.busy();
  });
  action.fail(client::ClientError("no monitoring session"));
  // Busy is cleared last, so once it is down the banner and the callback are done as well and can
  // be checked without another wait.
  ASSERT_TRUE(wait_until([&] { return !model.busy(); }));
  EXPECT_EQ(banner_at_on_error, "no monitoring session");
  EXPECT_TRUE(busy_at_on_error);
  EXPECT_EQ(model.error_message(), "no monitoring session");
  EXPECT_FALSE(model.error_is_widget());
  EXPECT_EQ(test.lines(), std::vector<std::string>{"no monitoring session"});
  EXPECT_EQ(test.logged->front().first, LogLevel::Error);
}

// What counts as a repeat is the text still on show. The same text again is silent while its
// banner stands, but is logged anew after a dismissal, which is why "disk full" is expected twice.
TEST(AppModel, ShownErrorsAreLoggedOnceEach) {
  ModelServicesForTest test;
  AppModel model(test.services());
  model.fail(client::ClientError("the line is gone"));
  model.fail(client::ClientError("the line is gone"));
  EXPECT_EQ(test.lines(), std::vector<std::string>{"the line is gone"});
  model.fail(std::make_exception_ptr(std::runtime_error("disk full")));
  EXPECT_EQ(model.last_shown_error(), "disk full");
  // Dismissing takes down the banner only; the last shown text stays readable afterwards.
  model.dismiss_error();
  EXPECT_FALSE(model.error_message());
  EXPECT_EQ(model.last_shown_error(), "disk full");
  model.fail(std::make_exception_ptr(std::runtime_error("disk full")));
  // Connect errors are set on another model than the banner's, yet reach the same log and the same
  // last shown text, with the same silence for a repeat.
  TestAccess::set_connect_error(model.connect_model(), std::string("no widget on /dev/ttyUSB0"));
  TestAccess::set_connect_error(model.connect_model(), std::string("no widget on /dev/ttyUSB0"));
  EXPECT_EQ(test.lines(), (std::vector<std::string>{"the line is gone", "disk full", "disk full",
                                                    "no widget on /dev/ttyUSB0"}));
  EXPECT_EQ(model.last_shown_error(), "no widget on /dev/ttyUSB0");
}

TEST(AppModel, BannerTexts) {
  ModelServicesForTest test;
  AppModel model(test.services());
  // Expected texts are rendered with the model's own unit, so the cases hold whichever unit a new
  // model starts with.
  const TemperatureUnit unit = model.temperature_unit();
  struct Case {
    const char* name;
    client::ClientError error;
    std::string banner;
    bool widget;
  };
  const Message silent = Message("widget-silent").arg("label", "DMX USB Pro").arg("ms", 500);
  // A message with an id wins over the error's plain text, so "stored" never reaches the banner;
  // with an empty id the plain text is used. The widget mark follows the message: set for the two
  // widget ids, not for the overheating status.
  const Case cases[] = {
      {"a plain engine error", client::ClientError("no monitoring session"),
       "no monitoring session", false},
      {"an empty id shows the plain message", client::ClientError("plain", Message("")), "plain",
       false},
      {"a structured message is rendered again",
       client::ClientError("stored",
                           Message("status-overtemp").arg("d1", 3).arg("d2", 71).arg("unit", "°C")),
       unit.text(Message("status-overtemp").arg("d1", 3).arg("d2", 71).arg("unit", "°C"), ""),
       false},
      {"another widget error marks the banner only", client::ClientError("stored", silent),
       unit.text(silent, ""), true},
      {"widget-gone without a widget port", client::ClientError("stored", Message("widget-gone")),
       unit.text(Message("widget-gone"), ""), true},
  };
  // One model takes the errors in turn without a dismissal between, so both the text and the
  // widget mark must be replaced by the newer error, not kept from the older one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    model.fail(c.error);
    EXPECT_EQ(model.error_message(), c.banner);
    EXPECT_EQ(model.error_is_widget(), c.widget);
    // No widget port was set, so even widget-gone has nothing to disconnect or wait for. The next
    // test covers the case with a port.
    EXPECT_EQ(model.connection(), Connection::disconnected());
  }
}

TEST(AppModel, WidgetGoneOnAWidgetDisconnectsAndWaitsForIt) {
  ModelServicesForTest test;
  AppModel model(test.services());
  auto line = std::make_shared<testing::FakeLineClient>();
  // These four writes stand in for a real connect: a line, the port it is on, the label shown, and
  // a wire log window that follows the connection. The port is what makes widget-gone more than a
  // banner here.
  TestAccess::set_client(model, line);
  TestAccess::set_widget_port(model.connect_model(), WidgetPort{"/dev/ttyUSB0", "DMX USB Pro (EN123)"});
  TestAccess::set_connection(model, Connection::connected("DMX USB Pro (EN123)"));
  TestAccess::set_wire_log(model.wire_log_model(), WireLogState{WireLogState::Source::Connection, std::nullopt});

  model.fail(client::ClientError("the widget is gone", Message("widget-gone")));
  EXPECT_EQ(model.connection().label(),
            "DMX USB Pro (EN123) unplugged — reconnects when plugged back in");
  const std::string rendered = model.temperature_unit().text(Message("widget-gone"), "");
  EXPECT_EQ(model.error_message(),
            rendered + " The bench reconnects by itself when it is plugged back in.");
  EXPECT_TRUE(model.error_is_widget());
  // The line is let go, but its log must outlive it: the ended log is the very one the line kept,
  // and the window that was open moves over to it.
  EXPECT_FALSE(model.client());
  ASSERT_TRUE(model.wire_log_model().ended_wire_log());
  EXPECT_EQ(model.wire_log_model().ended_wire_log()->log, line->keep_wire_log());
  EXPECT_EQ(model.wire_log_model().wire_log()->source, WireLogState::Source::Ended)
      << "the open window shows the ended log";
  // The window was asked for exactly once while the source changed.
  EXPECT_EQ(model.wire_log_model().wire_log_window_request(), 1);
  model.connect_model().disconnect();  // the replug wait, asleep on the test's clock, ends
  line->fail_open();   // the assistant server's stop, asked on the way out
  ASSERT_TRUE(testing::settled());
}

}  // namespace app_model_test
}  // namespace veltrix::appmodel

namespace veltrix::appmodel {
namespace app_model_test {

// An action whose line was let go while it waited shows no banner but
// always runs its own reset, whether it failed or answered late; once a
// newer line is connected the reset is left out, as it would reach that
// line's sheets.
TEST(AppModel, AnActionOfALineLetGoRunsItsResetButShowsNoBanner) {
  enum class Going { Stays, Disconnected, Replaced, Quitting };
  // The rule in the table: while the line stays, reset and banner follow the failure. Once it was
  // let go the banner is never shown and the reset runs even for a good answer, unless a newer
  // line is in place, where neither happens.
  const struct {
    const char* what;
    Going going;
    bool fails;
    bool reset;
    bool banner;
  } cases[] = {
      {"the line stays, the action answers", Going::Stays, false, false, false},
      {"the line stays, the action fails", Going::Stays, true, true, true},
      {"let go, answered late", Going::Disconnected, false, true, false},
      {"let go, failed late", Going::Disconnected, true, true, false},
      {"released to quit, answered late", Going::Quitting, false, true, false},
      {"released to quit, failed late", Going::Quitting, true, true, false},
      {"a newer line connected, answered late", Going::Replaced, false, false, false},
      {"a newer line connected, failed late", Going::Replaced, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ModelServicesForTest test;
    AppModel model(test.services());
    auto line = std::make_shared<testing::FakeLineClient>();
    TestAccess::set_client(model, line);
    Pending<void> action;
    int resets = 0;
    model.run(waiting_for(action.future()), [&] { ++resets; });
    // Taken while the first line is the client, so it shows whether work begun on that line may
    // still go on after the switch below.
    AppModel::Guard taken = model.guard();
    bool released = false;
    auto quit = [&]() -> QCoro::Task<> {
      co_await model.connect_model().release_line_for_quit();
      released = true;
    };
    switch (c.going) {
      case Going::Stays:
        break;
      case Going::Disconnected:
        model.connect_model().disconnect();
        break;
      case Going::Replaced:
        model.connect_model().disconnect();
        // Set after the disconnect, so the action's line has been let go and another is there by
        // the time the action ends.
        TestAccess::set_client(model, std::make_shared<testing::FakeLineClient>());
        break;
      case Going::Quitting:
        // The task starts at once and runs on after its handle is dropped. The lambda and what it
        // refers to must therefore outlive it, which the wait for `released` ensures.
        quit();
        ASSERT_TRUE(wait_until([&] { return released; }));
        break;
    }
    EXPECT_EQ(taken.holds(), c.going == Going::Stays) << "a guard holds no more once its line went";
    if (c.fails)
      action.fail(client::ClientError("no answer from the unit"));
    else
      action.complete();
    // Busy falls in every case, also when the reset is left out, so it serves as the common end
    // mark.
    ASSERT_TRUE(wait_until([&] { return !model.busy(); }));
    EXPECT_EQ(resets, c.reset ? 1 : 0);
    EXPECT_EQ(model.error_message().has_value(), c.banner);
    TestAccess::set_client(model, nullptr);
    line->fail_open();  // what the let-go asked of the line (the server's stop) ends
    // A count of one means that only this test still holds the line: the model and the work it
    // started have dropped theirs, and nothing runs on into the next case.
    ASSERT_TRUE(wait_until([&] { return line.use_count() == 1; }));
  }
}

TEST(AppModel, AGuardHoldsWhileTheModelItsLineAndItsSheetStay) {
  ModelServicesForTest test;
  auto model = std::make_unique<AppModel>(test.services());
  AppModel::Guard before = model->guard();
  EXPECT_TRUE(before.holds());
  // Reads the model afresh at each call through the pointer, so it may only be asked while the
  // model exists.
  auto label_sheet_open = [&model] { return model->change_model().label_edit().has_value(); };
  // The plain guard holds, yet with a condition both must be true. The same guard passes as soon
  // as the sheet is open, so the condition is looked at when asked and not when the guard is
  // taken.
  EXPECT_FALSE(before.holds(label_sheet_open));
  TestAccess::set_label_edit(model->change_model(), LabelEdit{"7FF0:00000002", "Spot", "", std::nullopt});
  EXPECT_TRUE(before.holds(label_sheet_open));

  // This model never had a line, and still the disconnect ends guards taken earlier. One taken
  // afterwards starts fresh and holds.
  model->connect_model().disconnect();
  EXPECT_FALSE(before.holds()) << "work of a line let go ends";
  AppModel::Guard after = model->guard();
  EXPECT_TRUE(after.holds());
  // The guard outlives its model here and must answer false without reaching into it. Suspended
  // work relies on that when it resumes after the model is gone.
  model.reset();
  EXPECT_FALSE(after.holds());
}

}  // namespace app_model_test
}  // namespace veltrix::appmodel
