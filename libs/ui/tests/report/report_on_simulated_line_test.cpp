// The report of every unit of the simulated bench, read for real and shown
// in the unit pane: each section its snapshot has is laid out, in order,
// with the snapshot's own counts.

#include <gtest/gtest.h>

#include "model_fixture.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/ui/mainwindow/unit_pane.hpp"
#include "veltrix/ui/report/parameters_part.hpp"
#include "veltrix/ui/report/report_header.hpp"
#include "veltrix/ui/report/report_section.hpp"
#include "veltrix/ui/report/report_view.hpp"
#include "veltrix/ui/report/sensor_table.hpp"

namespace veltrix::ui {
namespace report_on_simulated_line_test {

using appmodel::AppModel;
using appmodel::Connection;
using veltrix::testing::wait_until;

TEST(ReportOnTheSimulatedLine, EveryBenchUnitRendersEverySectionItHas) {
  appmodel::ModelServicesForTest services;
  AppModel model(services.services());
  UnitPane pane(UnitPane::Models::of(model), [](const QString&) {});
  pane.resize(1000, 800);
  pane.show();
  model.connect_model().connect_simulated();
  ASSERT_TRUE(wait_until(
      [&] {
        return model.connection().kind == Connection::Kind::Connected &&
               !model.fixtures().empty() && !model.reading_model().discovering() && !model.busy();
      },
      std::chrono::seconds(120)));
  model.reading_model().scan_all();
  ASSERT_TRUE(wait_until([&] { return !model.readings().scanning() && !model.busy(); },
                         std::chrono::seconds(300)));

  std::size_t reported = 0;
  for (const appmodel::Fixture& unit : model.fixtures()) {
    SCOPED_TRACE(unit.uid);
    const auto found = model.readings().snapshots().find(unit.uid);
    if (found == model.readings().snapshots().end()) continue;
    ++reported;
    const auto& snapshot = *found->second;
    pane.set_uid(unit.uid);
    ASSERT_EQ(pane.body(), UnitBody::Report);
    ReportView* report = pane.report_view();
    // Another unit's report fills in over the turns after it is chosen.
    ASSERT_TRUE(wait_until([&] { return !report->drawing(); }));
    ASSERT_TRUE(report->inputs().has_value());
    EXPECT_EQ(report->inputs()->snapshot, found->second);
    // The page shows exactly the parts the inputs call for, in order.
    std::vector<ReportPart> expected;
    for (const ReportPartRow& row : report_parts(*report->inputs())) {
      expected.push_back(row.part);
      if (ReportSection* section = report->section(row.part)) {
        EXPECT_EQ(section->title_text(), row.title);
        EXPECT_EQ(section->count(), row.count);
      }
    }
    EXPECT_EQ(report->shown_parts(), expected);
    EXPECT_FALSE(report->header()->name()->text().isEmpty());
    // The model's callbacks are given: the identify button and the complaint row show.
    EXPECT_TRUE(report->header()->identify_button()->isVisible());
    EXPECT_EQ(report->header()->complaint_row()->isVisible(),
              !model.knowledge_model().symptom_options().empty());
    EXPECT_EQ(report->sensor_table()->rows()->rowCount(),
              static_cast<int>(snapshot.sensors.size()));
    // The lower sections: a row per status entry, a block per sub-device, a
    // table row per supported parameter.
    auto named = [&](ReportPart part, const char* name) {
      return report->section(part)->findChildren<QWidget*>(QString::fromLatin1(name)).size();
    };
    EXPECT_EQ(named(ReportPart::Status, "statusRow"),
              static_cast<qsizetype>(snapshot.status.size()));
    if (!snapshot.sub_devices.empty()) {
      EXPECT_EQ(named(ReportPart::SubDevices, "subDevice"),
                static_cast<qsizetype>(snapshot.sub_devices.size()));
    }
    EXPECT_EQ(report->parameters()->rows()->rowCount(),
              static_cast<int>(snapshot.parameters.size()));
    if (!snapshot.problems.empty()) {
      EXPECT_EQ(report->section(ReportPart::Problems)
                    ->findChildren<QLabel*>(QStringLiteral("problem"))
                    .size(),
                static_cast<qsizetype>(snapshot.problems.size()));
    }
    if (!snapshot.non_printable_text.empty()) {
      const auto blocks = report->section(ReportPart::NonPrintableText)
                              ->findChildren<QWidget*>(QStringLiteral("nonPrintable"));
      EXPECT_EQ(blocks.size(), static_cast<qsizetype>(snapshot.non_printable_text.size()));
    }
  }
  EXPECT_GT(reported, 0u);
  model.connect_model().disconnect();
  ASSERT_TRUE(wait_until([&] { return !model.busy(); }));
}

}  // namespace report_on_simulated_line_test
}  // namespace veltrix::ui
