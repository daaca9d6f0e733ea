// The main window on the simulated rig through the real client: the rig's
// sidebar groups its units by universe, the filter hides and brings back
// groups, a header row selects its universe's report, and the report shows
// the universe's strip and the engine's listed note.

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include "model_fixture.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/ui/mainwindow/content_view.hpp"
#include "veltrix/ui/mainwindow/fixture_list_model.hpp"
#include "veltrix/ui/mainwindow/sidebar_view.hpp"
#include "veltrix/ui/rig/address_strip.hpp"
#include "veltrix/ui/rig/rig_filter_bar.hpp"
#include "veltrix/ui/rig/rig_sidebar.hpp"
#include "veltrix/ui/rig/universe_report_view.hpp"

namespace veltrix::ui {
namespace simulated_rig_test {

using appmodel::AppModel;
using appmodel::Connection;
using veltrix::testing::wait_until;

std::vector<int> shown_universes(FixtureListModel* rows) {
  std::vector<int> shown;
  for (int r = 0; r < rows->rowCount(); ++r) {
    const QModelIndex at = rows->index(r, 0);
    if (at.data(FixtureListModel::KindRole).toInt() == static_cast<int>(RigRowKind::UniverseHeader))
      shown.push_back(at.data(UniverseRole).toInt());
  }
  return shown;
}

TEST(MainWindowOnTheSimulatedRig, UniversesGroupTheUnitsAndAHeaderShowsItsReport) {
  appmodel::ModelServicesForTest services;
  AppModel model(services.services());
  QuitHandshake quit([](AppModel&) { return QtFuture::makeReadyFuture(); }, std::chrono::milliseconds(100));
  ContentView view(model, quit, {});
  view.show();
  model.connect_model().connect_simulated_rig({});
  ASSERT_TRUE(wait_until(
      [&] {
        return model.connection().kind == Connection::Kind::Connected &&
               !model.universes().empty() && !model.fixtures().empty() &&
               !model.reading_model().discovering() && !model.busy();
      },
      std::chrono::seconds(120)));

  view.sidebar()->flush_rows();
  FixtureListModel* rows = view.sidebar()->rows();
  RigFilterBar* bar = view.sidebar()->rig_filter_bar();
  EXPECT_TRUE(bar->isVisible());
  std::vector<int> universes;
  for (const auto& line : model.universes()) universes.push_back(line.universe);
  EXPECT_EQ(shown_universes(rows), universes);
  for (const appmodel::Fixture& unit : model.fixtures())
    EXPECT_TRUE(rows->find(QString::fromStdString(unit.uid)).isValid() ||
                !model.expanded_universes().contains(*unit.universe))
        << unit.uid;

  // A text no unit has hides every group; clearing it brings them back.
  bar->field()->setText(QStringLiteral("no unit is called this"));
  EXPECT_TRUE(shown_universes(rows).empty());
  bar->field()->setText(QStringLiteral("  "));
  EXPECT_EQ(shown_universes(rows), universes);

  // A click on a header selects its universe, opens its group and shows its report.
  const int first = universes.front();
  QTreeView* list = view.sidebar()->list();
  const QModelIndex header = rows->find(universe_selection(static_cast<std::uint16_t>(first)));
  ASSERT_TRUE(header.isValid());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(header).center());
  EXPECT_EQ(model.selected_universe(), first);
  EXPECT_TRUE(model.expanded_universes().contains(static_cast<std::uint16_t>(first)));
  EXPECT_TRUE(list->isExpanded(rows->find(universe_selection(static_cast<std::uint16_t>(first)))));
  auto* report = view.findChild<UniverseReportView*>(QStringLiteral("universeReport"));
  ASSERT_TRUE(report);
  ASSERT_TRUE(wait_until([&] { return report->isVisible(); }));
  EXPECT_EQ(view.windowTitle(), QStringLiteral("Universe %1").arg(first));
  ASSERT_TRUE(wait_until([&] { return report->findChild<AddressStrip*>() != nullptr; }));
  EXPECT_EQ(report->findChild<QLabel*>(QStringLiteral("reportTitle"))->text(), QStringLiteral("Universe %1").arg(first));
  const auto* note = report->findChild<QLabel*>(QStringLiteral("listedNote"));
  ASSERT_TRUE(note);
  EXPECT_FALSE(note->text().isEmpty());
  EXPECT_NE(note->text(), QStringLiteral("line-listed")) << "the engine renders its message";
  ASSERT_TRUE(wait_until([&] { return !model.busy(); }));
  model.connect_model().disconnect();
}

}  // namespace simulated_rig_test
}  // namespace veltrix::ui
