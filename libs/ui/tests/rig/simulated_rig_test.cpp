// The main window on the simulated rig through the real client: the rig's
// sidebar groups its units by universe, the filter hides and brings back
// groups, a header row selects its universe's report, and the report shows
// the universe's strip and the engine's listed note, and a universe read whole
// lists what its units share only once they are chosen.

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyledItemDelegate>
#include <algorithm>
#include <set>

#include "model_fixture.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/rig/rig_model.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/ui/mainwindow/content_view.hpp"
#include "veltrix/ui/mainwindow/fixture_list_model.hpp"
#include "veltrix/ui/mainwindow/rig_filter_bar.hpp"
#include "veltrix/ui/mainwindow/rig_sidebar.hpp"
#include "veltrix/ui/mainwindow/sidebar_view.hpp"
#include "veltrix/ui/rig/address_strip.hpp"
#include "veltrix/ui/rig/report_parts.hpp"
#include "veltrix/ui/rig/universe_report_view.hpp"
#include "veltrix/testing/qt/test_access.hpp"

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
  QuitHandshake quit([](appmodel::ConnectModel&) { return QtFuture::makeReadyFuture(); }, std::chrono::milliseconds(100));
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

// The list's rows through a delegate that counts which rows it measures.
class MeasuringDelegate final : public QStyledItemDelegate {
 public:
  explicit MeasuringDelegate(QAbstractItemDelegate* rows) : rows_(rows) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    rows_->paint(painter, option, index);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    measured.insert(index.data(FixtureListModel::IdRole).toString() + QLatin1Char('/') +
                    QString::number(index.data(FixtureListModel::KindRole).toInt()) + QLatin1Char('/') +
                    index.data().toString());
    return rows_->sizeHint(option, index);
  }
  mutable QSet<QString> measured;

 private:
  QAbstractItemDelegate* rows_;
};

// A unit of a rig chosen: its row and its universe's header (whose count
// of chosen units changes) say so and are measured again, alone; the
// other rows are neither told nor laid out again.
TEST(MainWindowOnTheSimulatedRig, AHeaderFollowsItsLineInItsOwnRow) {
  appmodel::ModelServicesForTest services;
  AppModel model(services.services());
  QuitHandshake quit([](appmodel::ConnectModel&) { return QtFuture::makeReadyFuture(); }, std::chrono::milliseconds(100));
  ContentView view(model, quit, {});
  view.resize(1200, 900);
  view.show();
  model.connect_model().connect_simulated_rig({});
  ASSERT_TRUE(wait_until(
      [&] {
        return model.connection().kind == Connection::Kind::Connected &&
               model.universes().size() >= 2 && !model.fixtures().empty() &&
               !model.reading_model().discovering() && !model.busy();
      },
      std::chrono::seconds(120)));
  std::set<std::uint16_t> every;
  for (const auto& line : model.universes()) every.insert(line.universe);
  appmodel::TestAccess::set_expanded_universes(model, every);
  view.sidebar()->flush_rows();
  QApplication::processEvents();
  FixtureListModel* rows = view.sidebar()->rows();
  QTreeView* list = view.sidebar()->list();
  const appmodel::Fixture unit = model.fixtures().front();
  ASSERT_TRUE(unit.universe);
  const QPersistentModelIndex header = rows->find(universe_selection(*unit.universe));
  const QPersistentModelIndex unit_row = rows->find(QString::fromStdString(unit.uid));
  ASSERT_TRUE(header.isValid());
  ASSERT_TRUE(unit_row.isValid());
  const QString counts_before = header.data(FixtureListModel::LookRole).toString();

  QAbstractItemDelegate* drawn = list->itemDelegate();
  MeasuringDelegate measuring(drawn);
  list->setItemDelegate(&measuring);
  QApplication::processEvents();
  measuring.measured.clear();
  QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
  QSignalSpy layouts(rows, &QAbstractItemModel::layoutChanged);
  QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);

  // The unit chosen, or left alone where it was chosen.
  std::set<std::string> alone = model.readings().left_alone();
  if (!alone.erase(unit.uid)) alone.insert(unit.uid);
  appmodel::TestAccess::set_left_alone(model.readings(), alone);
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(resets.count() + layouts.count(), 0);
  EXPECT_NE(header.data(FixtureListModel::LookRole).toString(), counts_before);
  std::set<QPersistentModelIndex> told;
  for (const QList<QVariant>& change : changed) {
    EXPECT_EQ(change.at(0).toModelIndex(), change.at(1).toModelIndex());
    told.insert(QPersistentModelIndex(change.at(0).toModelIndex()));
  }
  EXPECT_EQ(told, (std::set<QPersistentModelIndex>{header, unit_row}));
  const QSet<QString> expected{
      header.data(FixtureListModel::IdRole).toString() + QLatin1Char('/') +
          QString::number(static_cast<int>(RigRowKind::UniverseHeader)) + QLatin1Char('/') + header.data().toString(),
      QString::fromStdString(unit.uid) + QLatin1Char('/') + QString::number(static_cast<int>(ListRowKind::Fixture)) +
          QLatin1Char('/') + unit_row.data().toString()};
  EXPECT_TRUE(measuring.measured.subtract(expected).isEmpty()) << "measured other rows again";

  list->setItemDelegate(drawn);
  ASSERT_TRUE(wait_until([&] { return !model.busy(); }));
  model.connect_model().disconnect();
}

// Every unit of the rig read for its sheet: no unit of a rig starts chosen,
// and the line's findings leave out the units left alone, so a universe
// whose strip shows units sharing slots has no Line section in its report
// (the legend still says which units share a slot); once its units are
// chosen, the findings of what they share come and the report lists them.
TEST(MainWindowOnTheSimulatedRig, AUniverseReportsWhatItsChosenUnitsShare) {
  appmodel::ModelServicesForTest services;
  AppModel model(services.services());
  QuitHandshake quit([](appmodel::ConnectModel&) { return QtFuture::makeReadyFuture(); }, std::chrono::milliseconds(100));
  ContentView view(model, quit, {});
  view.resize(1200, 900);
  view.show();
  model.connect_model().connect_simulated_rig({});
  ASSERT_TRUE(wait_until(
      [&] {
        return model.connection().kind == Connection::Kind::Connected && model.universes().size() >= 2 &&
               !model.fixtures().empty() && !model.reading_model().discovering() && !model.busy();
      },
      std::chrono::seconds(120)));
  model.rig_model().read_every_unit_for_rig_sheet();
  ASSERT_TRUE(wait_until([&] { return !model.busy() && !model.rig_model().sheet_read(); }, std::chrono::seconds(120)));

  // The first universe whose units share a slot.
  std::optional<std::uint16_t> sharing;
  for (const appmodel::UniverseLine& line : model.universes()) {
    std::vector<UnitSpans> spans;
    for (const appmodel::Fixture& unit : model.watch_model().fixtures_in(line))
      spans.push_back(model.watch_model().patch(unit));
    const Claims claims = AddressStrip::claims(spans);
    if (std::any_of(claims.begin(), claims.end(), [](const auto& slot) { return slot.size() > 1; })) {
      sharing = line.universe;
      break;
    }
  }
  ASSERT_TRUE(sharing) << "the simulated rig has units sharing slots";
  const auto line_of = [&]() -> const appmodel::UniverseLine& {
    return *std::find_if(model.universes().begin(), model.universes().end(),
                         [&](const appmodel::UniverseLine& line) { return line.universe == *sharing; });
  };
  EXPECT_TRUE(model.readings().chosen(line_of().uids).empty());
  EXPECT_TRUE(line_of().line_findings.empty());
  model.select_universe(*sharing);
  auto* report = view.findChild<UniverseReportView*>(QStringLiteral("universeReport"));
  ASSERT_TRUE(report);
  ASSERT_TRUE(wait_until([&] { return report->isVisible() && report->universe() == sharing; }));
  QApplication::processEvents();
  const auto shares_a_slot = [&] {
    for (const QLabel* note : report->findChildren<QLabel*>(QStringLiteral("legendNote")))
      if (note->text() == QStringLiteral("shares a slot")) return true;
    return false;
  };
  auto* section = report->findChild<QWidget*>(QStringLiteral("lineSection"));
  ASSERT_TRUE(section);
  EXPECT_TRUE(shares_a_slot());
  EXPECT_FALSE(section->isVisible());

  // Its units chosen: the line's findings name the units that share, and the report lists them.
  model.reading_model().set_chosen_universe(*sharing, true);
  ASSERT_TRUE(wait_until([&] { return !line_of().line_findings.empty() && !model.busy(); }, std::chrono::seconds(60)));
  const bool about_addresses =
      std::any_of(line_of().line_findings.begin(), line_of().line_findings.end(), [](const auto& finding) {
        return finding.finding.id.rfind("line-address-", 0) == 0;
      });
  EXPECT_TRUE(about_addresses);
  ASSERT_TRUE(wait_until([&] { return section->isVisible(); }));
  // The rows made for the findings, not the room's own row it measures them with.
  const auto finding_rows = section->findChildren<UniverseFindingRow*>();
  EXPECT_EQ(static_cast<std::size_t>(std::count_if(finding_rows.begin(), finding_rows.end(),
                                                   [](const UniverseFindingRow* row) {
                                                     return row->objectName() != QStringLiteral("findingStamp");
                                                   })),
            line_of().line_findings.size());
  ASSERT_TRUE(wait_until([&] { return !model.busy(); }));
  model.connect_model().disconnect();
}

}  // namespace simulated_rig_test
}  // namespace veltrix::ui
