// The DMX sheet on the simulated line through the engine's own client: a
// preset and Hold put the dimmer's first channel up, the line says it holds
// it, and Release from the sheet takes it down again.

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QPushButton>

#include "simulated_bench.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/ui/mainwindow/content_view.hpp"
#include "veltrix/ui/output/dmx_sheet.hpp"
#include "veltrix/ui/output/dmx_slot_table.hpp"
#include "veltrix/ui/shell/sheet_presenter.hpp"

namespace veltrix::ui {
namespace dmx_on_simulated_line_test {

using appmodel::AppModel;
using veltrix::testing::wait_until;
using namespace std::chrono_literals;

// What the line holds now, as its client reads it back.
std::optional<tasks::output::HoldReport> held_on_line(AppModel& model) {
  // The client answers asynchronously, so the helper waits up to 10 s for the answer before
  // reading it. An empty optional means that no hold is up, which the test expects before Hold and
  // again after Release.
  auto asking = model.client()->held_dmx();
  EXPECT_TRUE(wait_until([&] { return asking.isFinished(); }, 10s));
  return asking.result();
}

TEST(DmxOnTheSimulatedLine, HoldThenReleaseThroughTheRealClient) {
  appmodel::SimulatedBench bench;
  AppModel& model = *bench.model;
  // The handshake gets a future that is already finished, so its disconnect step has nothing to
  // wait for. It is declared before the view, which is handed it, and so is destroyed after the
  // view.
  QuitHandshake quit([](appmodel::ConnectModel&) { return QtFuture::makeReadyFuture(); }, 100ms);
  ContentView view(model, quit, {});
  view.show();
  model.connect_model().connect_simulated();
  // Both conditions are needed: an idle model alone does not show that the simulated line is
  // connected.
  ASSERT_TRUE(
      wait_until([&] { return !model.busy() && model.connection().label() == "Simulator"; }, 120s));
  std::string dimmer;
  // Rows without an identity or a model description are passed over. If several rows match, the
  // last one is used.
  for (const appmodel::Fixture& row : model.fixtures())
    if (row.identity && row.identity->model_description &&
        row.identity->model_description->shown.find("Dimmer") != std::string::npos)
      dimmer = row.uid;
  ASSERT_FALSE(dimmer.empty()) << "the simulated bench has a dimmer";
  // The lambda refers to the local dimmer, which has to stay in scope until the wait below has
  // seen its snapshot stored.
  model.run([&]() -> QCoro::Task<> { co_await model.reading_model().snapshot(dimmer); });
  ASSERT_TRUE(wait_until(
      [&] { return !model.busy() && model.readings().snapshots().contains(dimmer); }, 60s));

  model.output_model().send_dmx(dimmer);
  // The cast gives null when no sheet is up or another kind of sheet is, so the next assertion
  // catches both.
  auto* sheet = qobject_cast<DmxSheet*>(view.sheets()->current());
  ASSERT_NE(sheet, nullptr);
  DmxSlotTable* table = sheet->slot_table();
  ASSERT_TRUE(table->isVisible());
  // The click goes to the viewport, which is where a Qt scroll area takes its mouse input. It sets
  // row 0 to 255 in the model only; the line is asked next to show that nothing was sent.
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->preset_point(0, 255));
  ASSERT_EQ(model.output_model().dmx()->rows.front().level, 255);
  EXPECT_FALSE(held_on_line(model)) << "nothing is on the line before Hold";

  sheet->hold_button()->click();
  ASSERT_TRUE(wait_until(
      [&] {
        return model.output_model().dmx() && model.output_model().dmx()->held && !model.busy();
      },
      30s));
  // The message is dereferenced only when the assertion fails, which is just when there is one.
  ASSERT_FALSE(model.error_message()) << *model.error_message();
  const auto held = held_on_line(model);
  ASSERT_TRUE(held);
  ASSERT_FALSE(held->channels.empty());
  // The landing is checked before it is dereferenced. The line names a channel by its DMX slot, so
  // the comparison is with the row's landing and not with its channel number.
  ASSERT_TRUE(model.output_model().dmx()->rows.front().landing);
  EXPECT_EQ(held->channels.front().channel, *model.output_model().dmx()->rows.front().landing);
  EXPECT_EQ(held->channels.front().value, 255);
  ASSERT_TRUE(sheet->release_button()->isVisible());

  sheet->release_button()->click();
  // An absent hold and an idle model are what the app believes; the line itself is asked
  // afterwards.
  ASSERT_TRUE(wait_until([&] { return !model.output_model().dmx_hold() && !model.busy(); }, 30s));
  EXPECT_FALSE(model.error_message());
  EXPECT_FALSE(held_on_line(model)) << "Release leaves nothing up";
  EXPECT_TRUE(sheet->hold_button()->isVisible()) << "the sheet is back to editing";
  // The wait lets the disconnect finish before the view, the handshake and the bench are
  // destroyed.
  model.connect_model().disconnect();
  ASSERT_TRUE(wait_until([&] { return !model.busy(); }));
}

}  // namespace dmx_on_simulated_line_test
}  // namespace veltrix::ui
