// The wire log, compare and temperature steps on the model's clock: the
// exchange the wire step selects as a table, the line's log opened with and
// without a selection, and the second temperature unit stored after its delay.

#include "veltrix/ui/startup/wire_steps.hpp"

#include <gtest/gtest.h>


#include "model_fixture.hpp"
#include "startup/virtual_time.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/appmodel/wirelog/wire_log_model.hpp"
#include "veltrix/client/format/temperature_unit.hpp"
#include "veltrix/client/line/background_pool.hpp"
#include "veltrix/testing/qt/fake_line_client.hpp"
#include "veltrix/testing/qt/test_access.hpp"
#include "veltrix/ui/mainwindow/content_view.hpp"
#include "veltrix/appmodel/setting_keys.hpp"

namespace veltrix::ui {
namespace wire_steps_test {

using namespace std::chrono_literals;
using state::wire::WireRow;
using rdm::wire::Outcome;

TEST(WireStepValues, TheFirstNotableExchangeElseTheLast) {
  // Row i gets the number 10 + i, so a number can't be mistaken for an index: {false, true, false,
  // true} makes 10 to 13, of which 11 is the first notable, and three plain rows end at 12.
  const auto rows = [](std::initializer_list<bool> notable) {
    std::vector<WireRow> out;
    std::uint64_t number = 10;
    for (bool flag : notable) {
      WireRow row;
      row.number = number++;
      row.notable = flag;
      out.push_back(row);
    }
    return out;
  };
  EXPECT_EQ(first_notable_or_last(rows({false, true, false, true})), 11u);
  EXPECT_EQ(first_notable_or_last(rows({false, false, false})), 12u);
  EXPECT_EQ(first_notable_or_last(rows({})), std::nullopt);
}

// Members are initialised in the order declared: `model` needs `test`, and `tape` comes from
// `line`, so neither pair can be swapped.
struct StepBench {
  appmodel::ModelServicesForTest test;
  appmodel::AppModel model{test.services()};
  std::shared_ptr<testing::FakeLineClient> line = std::make_shared<testing::FakeLineClient>();
  std::shared_ptr<session::WireLog> tape = line->keep_wire_log();
  ScriptSteps steps;

  StepBench() {
    add_wire_steps(steps);
    appmodel::TestAccess::set_client(model, line);
    appmodel::TestAccess::set_connection(model, appmodel::Connection::connected("Simulator"));
  }
  // The body runs while the model and the line still exist. In a round the open calls fail first,
  // then the pool finishes its jobs, and only then are the events they posted delivered.
  ~StepBench() {
    // Each round fails the calls the previous one's answers led to.
    for (int round = 0; round < 4; ++round) {
      line->fail_open();
      client::background_pool().waitForDone();
      QCoreApplication::processEvents();
    }
  }
  // The host has no window here, so a test sees an opening through the model's window request
  // count.
  void run(const char* variable, StepContext context) {
    (*steps.find(QString::fromLatin1(variable)))(StepHost{&model, nullptr}, std::move(context));
  }
  void record(Outcome outcome, int count = 1) {
    rdm::wire::Exchange exchange;
    exchange.kind = rdm::wire::Kind::DmxStop;
    exchange.outcome = outcome;
    for (int i = 0; i < count; ++i) tape->tape().append(exchange);
  }
  // The log's state can be there before its view, so both are awaited, the state first because the
  // view is read through it. The wait ends after 60000 turns of 10 ms, ten minutes of model time.
  bool paged() {
    return run_line_until(*test.clock, [&] {
      return model.wire_log_model().wire_log() && model.wire_log_model().wire_log()->view;
    });
  }
};

TEST(WireSteps, OpenShowsTheLineLogWithNothingSelectedAnyOtherValueSelects) {
  struct Case {
    const char* value;
    std::vector<Outcome> recorded;
    std::optional<std::uint64_t> selected;
  };
  // Values match exactly: "Open" and " behaviour" are neither "open" nor "behaviour", so they
  // select. For "1" the late exchanges are numbers 2 and 4 and the first wins; for "Open" none is
  // notable, so the last, 2, is taken; with nothing recorded there is nothing to select.
  const Case cases[] = {
      {"open", {Outcome::OnTime, Outcome::Late}, std::nullopt},
      {"1", {Outcome::OnTime, Outcome::Late, Outcome::OnTime, Outcome::Late}, 2},
      {"Open", {Outcome::OnTime, Outcome::OnTime}, 2},
      {" behaviour", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    // A new bench for each case starts the exchange numbers and the window request count afresh,
    // which the expected 2 and 1 rely on.
    StepBench bench;
    for (Outcome outcome : c.recorded) bench.record(outcome);
    StepContext context;
    context.value = QString::fromLatin1(c.value);
    bench.run("VELTRIX_AUTO_WIRE", context);
    pass(*bench.test.clock, 990ms);
    EXPECT_FALSE(bench.model.wire_log_model().wire_log())
        << c.value << ": a second after the model is idle";
    pass(*bench.test.clock, 20ms);
    // An assertion rather than an expectation, since the lines below dereference the log.
    ASSERT_TRUE(bench.paged()) << c.value;
    EXPECT_EQ(bench.model.wire_log_model().wire_log()->source,
              appmodel::WireLogState::Source::Connection);
    EXPECT_EQ(bench.model.wire_log_model().wire_log_window_request(), 1);
    // The selection is read a little later than the first page, which also gives an unwanted one
    // time to show in the "open" case.
    pass(*bench.test.clock, 200ms);
    EXPECT_EQ(bench.model.wire_log_model().wire_log()->selection, c.selected) << c.value;
  }
}

TEST(WireSteps, BehaviourWithNoUnitSelectedOpensNothing) {
  StepBench bench;
  StepContext context;
  context.value = QStringLiteral("behaviour");
  bench.run("VELTRIX_AUTO_WIRE", context);
  // Half a second beyond the delay the other values need, so a log still absent is not merely
  // late.
  pass(*bench.test.clock, 1500ms);
  EXPECT_FALSE(bench.model.library_model().behaviour());
  EXPECT_FALSE(bench.model.wire_log_model().wire_log());
  EXPECT_EQ(bench.model.wire_log_model().wire_log_window_request(), 0);
}

TEST(WireSteps, TheSecondTemperatureUnitFollowsItsDelay) {
  StepBench bench;
  auto& settings = *bench.test.settings;
  // Celsius is stored beforehand, so the reading at 2490 ms tells only that the second unit has
  // not come early; 20 ms more pass the 2500 ms mark.
  settings.set(appmodel::setting_keys::kTemperatureUnit, "celsius");
  StepContext context;
  context.units = {QStringLiteral("celsius"), QStringLiteral("fahrenheit")};
  context.seconds = 2500ms;
  bench.run("VELTRIX_AUTO_TEMPERATURE", context);
  pass(*bench.test.clock, 2490ms);
  EXPECT_EQ(settings.text(appmodel::setting_keys::kTemperatureUnit), "celsius");
  pass(*bench.test.clock, 20ms);
  EXPECT_EQ(settings.text(appmodel::setting_keys::kTemperatureUnit), "fahrenheit");
  EXPECT_EQ(bench.model.temperature_unit(), client::TemperatureUnit::Fahrenheit);
  // The count covers the bench's whole life, so storing celsius must not have added a call of its
  // own.
  EXPECT_EQ(static_cast<std::ptrdiff_t>(bench.line->calls.count("set_locale")), 1)
      << "the engine is given the new unit";
}

}  // namespace wire_steps_test
}  // namespace veltrix::ui
