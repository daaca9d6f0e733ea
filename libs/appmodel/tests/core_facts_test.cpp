// The core's facts as a view follows them: each change of a fact is told
// once to every receiver of its signal and to no receiver of another fact,
// an equal write is told to none, and a receiver that is gone hears no more.

#include <gtest/gtest.h>

#include <QtCore/QObject>
#include <functional>
#include <memory>

#include "fact_table.hpp"
#include "model_fixture.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/client/format/temperature_unit.hpp"
#include "veltrix/client/services/rig_client.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel {
namespace core_facts_test {

using FactCase = appmodel::FactCase<CoreFacts, AppModel>;

// Each row holds a fact's name, its signal, a write of a new value to the model, and a check that
// the facts object shows that value. The writes use fixed values, so running one again writes an
// equal value. Where a check compares addresses, it proves that the facts hand out the model's own
// object rather than a copy, and the size beside it proves that the write arrived.
std::vector<FactCase> fact_cases() {
  return {
      {"connection", &CoreFacts::connection_changed,
       [](AppModel& m) { TestAccess::set_connection(m, Connection::connected("Simulated bench")); },
       [](const AppModel& m, const CoreFacts& f) {
         // Equality alone would also hold if neither side had changed, so the kind is checked
         // against the value written.
         return f.connection() == m.connection() && f.connection().kind == Connection::Kind::Connected;
       }},
      {"fixtures", &CoreFacts::fixtures_changed,
       [](AppModel& m) { TestAccess::set_fixtures(m, {Fixture{"4C41:00000001", std::nullopt, std::nullopt}}); },
       [](const AppModel& m, const CoreFacts& f) { return &f.fixtures() == &m.fixtures() && f.fixtures().size() == 1; }},
      {"universes", &CoreFacts::universes_changed,
       [](AppModel& m) {
         UniverseLine line;
         line.universe = 3;
         TestAccess::set_universes(m, {line});
       },
       [](const AppModel& m, const CoreFacts& f) { return &f.universes() == &m.universes() && f.universes().size() == 1; }},
      {"rig_connection", &CoreFacts::rig_connection_changed,
       // The same simulated rig on both writes, opened at the first.
       [rig = std::shared_ptr<client::RigConnection>()](AppModel& m) mutable {
         // The pointer lives in the lambda's own capture, which is why the lambda is mutable.
         // Opening a rig on each write would give a different pointer each time, and the second
         // write would then be a change instead of an equal one.
         if (!rig) rig = client::RigClient::simulated({1});
         TestAccess::set_rig_connection(m, rig);
       },
       [](const AppModel&, const CoreFacts& f) { return f.rig_connected(); }},
      {"across", &CoreFacts::across_changed,
       [](AppModel& m) {
         findings::line::LineFinding finding;
         finding.universes = {1, 2};
         TestAccess::set_across(m, {finding});
       },
       [](const AppModel& m, const CoreFacts& f) { return &f.across() == &m.across() && f.across().size() == 1; }},
      {"rig_notices", &CoreFacts::rig_notices_changed,
       [](AppModel& m) { TestAccess::set_rig_notices(m, {text::Sentence("rig-notice", {}, "Node 2 did not answer")}); },
       [](const AppModel& m, const CoreFacts& f) {
         // The same list by address, holding the one notice written.
         return &f.rig_notices() == &m.rig_notices() && f.rig_notices().size() == 1;
       }},
      {"selected_uid", &CoreFacts::selected_uid_changed,
       [](AppModel& m) { TestAccess::set_selected_uid(m, std::string("4C41:00000001")); },
       [](const AppModel&, const CoreFacts& f) { return f.selected_uid() == std::optional<std::string>("4C41:00000001"); }},
      {"busy", &CoreFacts::busy_changed, [](AppModel& m) { TestAccess::set_busy(m, true); },
       [](const AppModel&, const CoreFacts& f) { return f.busy(); }},
      {"is_simulated", &CoreFacts::is_simulated_changed, [](AppModel& m) { TestAccess::set_is_simulated(m, true); },
       [](const AppModel&, const CoreFacts& f) { return f.is_simulated(); }},
      // What the main window's views follow of the selection, the pane and the banners.
      {"selected_universe", &CoreFacts::selected_universe_changed,
       [](AppModel& m) { TestAccess::set_selected_universe(m, std::uint16_t{3}); },
       [](const AppModel&, const CoreFacts& f) {
         // The sidebar's key follows from the selected universe, with no row of its own here:
         // universe 3 gives "universe:3".
         return f.selected_universe() == std::optional<std::uint16_t>(3) &&
                f.sidebar_selection() == std::optional<std::string>("universe:3");
       }},
      {"shows_line", &CoreFacts::shows_line_changed, [](AppModel& m) { TestAccess::set_shows_line(m, true); },
       [](const AppModel&, const CoreFacts& f) {
         // Showing the line turns the same derived key into "line", with no universe number in it.
         return f.shows_line() && f.sidebar_selection() == std::optional<std::string>("line");
       }},
      {"expanded_universes", &CoreFacts::expanded_universes_changed,
       [](AppModel& m) { TestAccess::set_expanded_universes(m, {1, 4}); },
       [](const AppModel& m, const CoreFacts& f) {
         // Two entries for the two universes written, 1 and 4, read through the model's own set.
         return &f.expanded_universes() == &m.expanded_universes() && f.expanded_universes().size() == 2;
       }},
      {"mode", &CoreFacts::mode_changed, [](AppModel& m) { TestAccess::set_mode(m, DetailMode::Monitor); },
       [](const AppModel&, const CoreFacts& f) { return f.mode() == DetailMode::Monitor; }},
      {"error_message", &CoreFacts::error_message_changed,
       [](AppModel& m) { TestAccess::set_error_message(m, std::string("The widget stopped answering.")); },
       [](const AppModel&, const CoreFacts& f) {
         return f.error_message() == std::optional<std::string>("The widget stopped answering.");
       }},
      {"internal_error", &CoreFacts::internal_error_changed,
       [](AppModel& m) {
         // The time is a constant rather than a clock reading, so a second write carries the same
         // failure as the first.
         state::applog::Panic failure;
         failure.at_unix_ms = 1700000000000;
         failure.message = "index out of range";
         TestAccess::set_internal_error(m, failure);
       },
       [](const AppModel&, const CoreFacts& f) {
         // The optional is tested first, so the message is read only when a failure is present.
         return f.internal_error() && f.internal_error()->message == "index out of range";
       }},
      {"error_is_widget", &CoreFacts::error_is_widget_changed,
       [](AppModel& m) { TestAccess::set_error_is_widget(m, true); },
       [](const AppModel&, const CoreFacts& f) { return f.error_is_widget(); }},
      {"settings_tab", &CoreFacts::settings_tab_changed,
       [](AppModel& m) { TestAccess::set_settings_tab(m, SettingsTab::Backups); },
       [](const AppModel&, const CoreFacts& f) { return f.settings_tab() == SettingsTab::Backups; }},
  };
}

TEST(CoreFacts, EachChangeIsToldOnceToEveryReceiverOfItsFactOnly) {
  // The table is passed as a function, so the helper can build its rows afresh. The first lambda
  // finds the facts to listen to, the second the object to write to, which for these facts is the
  // model itself. Both spell out a reference as return type, since a deduced one would be a copy,
  // and a QObject cannot be copied.
  expect_each_change_told_once_to_its_fact_only<CoreFacts, AppModel>(
      fact_cases, [](AppModel& m) -> const CoreFacts& { return m.facts(); },
      [](AppModel& m) -> AppModel& { return m; });
}

// Busy goes true, false, true, which makes three changes. The receiver destroyed after the first
// hears 1, and the one that stays hears all 3.
TEST(CoreFacts, AReceiverThatIsGoneHearsNoMore) {
  ModelServicesForTest test;
  AppModel model(test.services());
  const CoreFacts& facts = model.facts();
  // Held by pointer so that it can be destroyed in the middle of the test, while the other
  // receiver lives to the end.
  auto gone = std::make_unique<QObject>();
  QObject stays;
  int gone_heard = 0;
  int stays_heard = 0;
  // The third argument ties the connection to that object's life: Qt drops it when the object is
  // destroyed. The lambda alone has no such tie and would be called for as long as the sender
  // lives.
  QObject::connect(&facts, &CoreFacts::busy_changed, gone.get(), [&] { ++gone_heard; });
  QObject::connect(&facts, &CoreFacts::busy_changed, &stays, [&] { ++stays_heard; });
  TestAccess::set_busy(model, true);
  gone.reset();
  // The value alternates because an equal write is told to nobody; writing true again here would
  // leave the staying receiver's count short.
  TestAccess::set_busy(model, false);
  TestAccess::set_busy(model, true);
  EXPECT_EQ(gone_heard, 1);
  // This count shows that the later changes really were told, so the 1 above comes from the
  // receiver's end and not from a silent signal.
  EXPECT_EQ(stays_heard, 3);
}

// Each unit is stored through the model and read back through the facts at once, with no signal or
// event loop turn in between.
TEST(CoreFacts, TheTemperatureUnitIsTheStoredOneOnEveryRead) {
  ModelServicesForTest test;
  AppModel model(test.services());
  model.store_temperature_unit(TemperatureUnit(TemperatureUnit::Fahrenheit));
  EXPECT_EQ(model.facts().temperature_unit(), TemperatureUnit(TemperatureUnit::Fahrenheit));
  // A second, different unit is what tells a fresh read from a remembered one: a value kept from
  // the first read would still say Fahrenheit here, and a fixed Celsius would have failed the
  // check above.
  model.store_temperature_unit(TemperatureUnit(TemperatureUnit::Celsius));
  EXPECT_EQ(model.facts().temperature_unit(), TemperatureUnit(TemperatureUnit::Celsius));
}

}  // namespace core_facts_test
}  // namespace veltrix::appmodel
