// The unit pane follows the model once per turn of the event loop: several
// of the unit's records set in one turn redraw its report once, with all of
// them.

#include "veltrix/ui/mainwindow/unit_pane.hpp"

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <algorithm>

#include "../report/report_records.hpp"
#include "model_fixture.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/ui/report/report_header.hpp"
#include "veltrix/ui/report/report_view.hpp"

namespace veltrix::ui {
namespace unit_pane_test {

using appmodel::AppModel;
using findings::assess::Severity;

TEST(UnitPane, RecordsSetInOneTurnRedrawTheReportOnce) {
  appmodel::ModelServicesForTest services;
  AppModel model(services.services());
  UnitPane pane(model, [](const QString&) {});
  pane.resize(1000, 800);
  pane.show();
  auto s = report_test::minimal_snapshot();
  s.problems = {report_test::sentence("p", "DEVICE_LABEL timed out")};
  s.extras.findings = {report_test::finding(Severity::Error, "comms-errors", "3 corrupt frames")};
  const std::string uid = s.uid.to_string();
  model.reading_model().set_snapshots(
      {{uid, std::make_shared<const findings::snapshot::DiagnosticSnapshot>(s)}});
  pane.set_uid(uid);
  ASSERT_EQ(pane.body(), UnitBody::Report);
  ReportView* report = pane.report_view();
  QApplication::processEvents();

  // A read lands: the snapshot, the model's quirks and the identify state, in turn.
  const int fills = report->section_fills();
  auto later = s;
  later.taken_at_unix_ms += 60'000;
  later.problems.push_back(report_test::sentence("p", "SENSOR_VALUE timed out"));
  model.reading_model().set_snapshots(
      {{uid, std::make_shared<const findings::snapshot::DiagnosticSnapshot>(later)}});
  knowledge::quirks::QuirkReport quirks;
  quirks.quirks = {{"late", report_test::sentence("n", "Answers late"), "bench notes", {}}};
  model.knowledge_model().set_quirks({{uid, quirks}});
  model.output_model().set_identifying({uid});
  // Nothing is drawn inside the turn that changed the records.
  EXPECT_EQ(report->section_fills(), fills);
  EXPECT_EQ(report->inputs()->snapshot->taken_at_unix_ms, s.taken_at_unix_ms);
  QApplication::processEvents();
  // Once drawn: each shown section filled once, with every record.
  const std::vector<ReportPart> shown = report->shown_parts();
  const auto boxed = std::count_if(shown.begin(), shown.end(), [&](ReportPart part) {
    return report->section(part) != nullptr && part != ReportPart::Sensors && part != ReportPart::Config;
  });
  EXPECT_EQ(report->section_fills() - fills, boxed);
  EXPECT_EQ(report->inputs()->snapshot->taken_at_unix_ms, later.taken_at_unix_ms);
  EXPECT_EQ(report->inputs()->quirks, quirks);
  EXPECT_TRUE(report->inputs()->is_identifying);
  // Asked again with nothing changed: nothing is drawn.
  model.output_model().set_identifying({uid, "7FF1:00000043"});
  QApplication::processEvents();
  EXPECT_EQ(report->section_fills() - fills, boxed);
}

}  // namespace unit_pane_test
}  // namespace veltrix::ui
