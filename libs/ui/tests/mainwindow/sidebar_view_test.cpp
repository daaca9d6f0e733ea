// The fixture list on set model fields: rows in patch order under their
// sections, a unit row's tooltips by region and its accessible texts, the
// row menu as the model stands, the selection both ways, the toolbar, and
// the rows following the model in place once per turn.

#include "veltrix/ui/mainwindow/sidebar_view.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <tuple>

#include <QtCore/QDir>
#include <QtCore/QPersistentModelIndex>
#include <QtGui/QImage>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolButton>

#include "library/pid_capture_records.hpp"
#include "toolbox/marks_in_look.hpp"
#include "veltrix/appmodel/agent/agent_model.hpp"
#include "veltrix/appmodel/backup/backup_model.hpp"
#include "veltrix/appmodel/change/change_model.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/appmodel/setting_keys.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/widget_finder.hpp"
#include "veltrix/ui/help/help_router.hpp"
#include "veltrix/ui/mainwindow/content_view.hpp"
#include "veltrix/ui/mainwindow/fixture_list_model.hpp"
#include "veltrix/ui/mainwindow/fixture_row_delegate.hpp"
#include "veltrix/ui/mainwindow/fixture_tree_view.hpp"
#include "veltrix/ui/mainwindow/rig_sidebar.hpp"
#include "veltrix/ui/mainwindow/rig_sidebar_rules.hpp"
#include "veltrix/ui/mainwindow/unit_pane.hpp"
#include "veltrix/ui/report/report_view.hpp"
#include "veltrix/ui/startup/startup.hpp"
#include "veltrix/ui/toolbox/text_scale_style.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"
#include "fake_rig.hpp"
#include "shell/fake_refresh_pace.hpp"
#include "view_fixture.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::ui {
namespace sidebar_view_test {

using appmodel::AppModel;
using appmodel::Connection;

constexpr std::uint64_t kAfternoonMs = 1772461800000;  // 2026-03-02 14:30 UTC

// A line finding of warning severity saying `text`.
findings::line::LineFinding warning_finding(std::string text) {
  findings::line::LineFinding finding;
  finding.finding.severity = findings::assess::Severity::Warning;
  finding.finding.text = std::move(text);
  return finding;
}

appmodel::Snapshot reading(const std::string& uid, std::uint16_t start, std::uint16_t footprint) {
  auto snapshot = std::make_shared<findings::snapshot::DiagnosticSnapshot>();
  snapshot->uid = rdm::Uid::parse(uid).value();
  snapshot->taken_at_unix_ms = kAfternoonMs;
  snapshot->manufacturer = "Robe";
  snapshot->identity.model_description = rdm::pid::text::Text{"Spiider", std::nullopt};
  snapshot->config.start_address = start;
  snapshot->config.footprint = footprint;
  return snapshot;
}

// Every row of `m` under `parent`, depth first, each as its child count, roles and flags.
void rows_of(const QAbstractItemModel& m, const QModelIndex& parent, std::vector<QStringList>& out) {
  for (int at = 0; at < m.rowCount(parent); ++at) {
    const QModelIndex child = m.index(at, 0, parent);
    QStringList row{QString::number(m.rowCount(child))};
    for (const int role : {int(Qt::DisplayRole), int(Qt::AccessibleTextRole), int(Qt::AccessibleDescriptionRole),
                           int(FixtureListModel::KindRole), int(FixtureListModel::IdRole),
                           int(FixtureListModel::SeverityRole), int(FixtureListModel::DetailRole),
                           int(FixtureListModel::HelpRole), int(FixtureListModel::LookRole), int(UniverseRole),
                           int(FirstUniverseRole)})
      row << m.data(child, role).toString();
    row << QString::number(static_cast<int>(m.flags(child)));
    out.push_back(row);
    rows_of(m, child, out);
  }
}

std::vector<QStringList> rows_of(const QAbstractItemModel& m) {
  std::vector<QStringList> out;
  rows_of(m, {}, out);
  return out;
}

class SidebarViewTest : public MainWindowTest {
 protected:
  const std::string a = "7FF1:00000001", b = "7FF1:00000002", c = "7FF1:00000003";

  void SetUp() override {
    show_view();
    appmodel::TestAccess::set_connection(model, Connection::connected("Simulator"));
    std::vector<appmodel::Fixture> fixtures;
    for (const std::string& uid : {c, b, a}) {
      appmodel::Fixture fixture = unit(uid);
      if (uid != c) {
        // What discovery read of the two units it could identify.
        fixture.identity.emplace();
        fixture.identity->manufacturer_label = rdm::pid::text::Text{"Robe", std::nullopt};
        fixture.identity->model_description = rdm::pid::text::Text{"Spiider", std::nullopt};
      }
      fixtures.push_back(fixture);
    }
    // b sits at 001, a at 017, c was never read.
    appmodel::TestAccess::set_snapshots(model.readings(), {{a, reading(a, 17, 16)}, {b, reading(b, 1, 16)}});
    appmodel::TestAccess::set_fixtures(model, fixtures);
    view->sidebar()->flush_rows();
  }
  QModelIndex row(const std::string& uid) {
    view->sidebar()->flush_rows();
    return view->sidebar()->rows()->find(QString::fromStdString(uid));
  }
  // A line of `count` units 7FF1:00000001 on, none read yet, its rows laid out; their UIDs.
  std::vector<std::string> unread_line(int count) {
    std::vector<appmodel::Fixture> fixtures;
    std::vector<std::string> uids;
    for (int i = 1; i <= count; ++i) {
      char uid[16];
      std::snprintf(uid, sizeof uid, "7FF1:%08X", i);
      uids.push_back(uid);
      fixtures.push_back(unit(uid));
    }
    appmodel::TestAccess::set_fixtures(model, fixtures);
    appmodel::TestAccess::set_snapshots(model.readings(), {});
    view->sidebar()->flush_rows();
    return uids;
  }
  // `count` line findings, each naming two units, as long as each other.
  void tell_many_findings(int count) {
    std::vector<findings::line::LineFinding> many;
    for (int i = 0; i < count; ++i)
      many.push_back(warning_finding("Unit " + std::to_string(i + 1) + " and unit " + std::to_string(count + i) +
                                     " share slots 17 to 32: each answers for the other's channels, so neither can "
                                     "be set apart."));
    appmodel::TestAccess::set_line_findings(model.watch_model(), many);
  }
  // The list's rows told and the turn after it, the list drawn.
  void lay_out_list() {
    view->sidebar()->flush_rows();
    QCoreApplication::processEvents();
    (void)view->sidebar()->list()->grab();
  }
};

TEST_F(SidebarViewTest, RowsInPatchOrderUnderTheirSections) {
  FixtureListModel* rows = view->sidebar()->rows();
  ASSERT_EQ(rows->rowCount(), 1);
  const QModelIndex fixtures = rows->index(0, 0);
  EXPECT_EQ(fixtures.data().toString(), QStringLiteral("Fixtures"));
  QStringList ids;
  for (int i = 0; i < rows->rowCount(fixtures); ++i) ids << rows->index(i, 0, fixtures).data(FixtureListModel::IdRole).toString();
  EXPECT_EQ(ids, (QStringList{QStringLiteral("line"), QString::fromStdString(b), QString::fromStdString(a),
                              QString::fromStdString(c)}));
  EXPECT_FALSE(rows->itemFromIndex(fixtures)->isSelectable());
  EXPECT_EQ(row(c).data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("Not read yet"));
  EXPECT_TRUE(row(a).data(Qt::AccessibleDescriptionRole).toString().isEmpty());
  EXPECT_EQ(row(a).data().toString(), QStringLiteral("Robe Spiider"));

  findings::line::LineFinding shared;
  shared.finding.severity = findings::assess::Severity::Warning;
  shared.finding.text = "Two units share slot 17.";
  appmodel::TestAccess::set_line_findings(model.watch_model(), {shared});
  view->sidebar()->flush_rows();
  ASSERT_EQ(rows->rowCount(), 2);
  EXPECT_EQ(rows->index(0, 0).data().toString(), QStringLiteral("Line"));
  const QModelIndex finding = rows->index(0, 0, rows->index(0, 0));
  EXPECT_EQ(finding.data().toString(), QStringLiteral("Two units share slot 17."));
  EXPECT_FALSE(finding.data(FixtureListModel::HelpRole).isValid());  // no id: no help button

  // A finding with a topic has its help button, which opens the help window there.
  shared.finding.id = "line-address-shared";
  appmodel::TestAccess::set_line_findings(model.watch_model(), {shared});
  view->sidebar()->flush_rows();
  const QModelIndex helped = rows->index(0, 0, rows->index(0, 0));
  ASSERT_TRUE(helped.data(FixtureListModel::HelpRole).isValid());
  QTreeView* list = view->sidebar()->list();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    FixtureRowDelegate::help_button(list->visualRect(helped)).center());
  EXPECT_EQ(opened, QStringList{QStringLiteral("help")});
  EXPECT_EQ(HelpRouter::shared().request(), helped.data(FixtureListModel::HelpRole).toString());
}

// A long finding about the line, in the default window at the largest text
// size as at the desktop's: the "Line" section keeps to its share of the
// list, and the first unit under it stands whole in view; the finding cut
// short there has its whole text as its tooltip, and the model keeps it whole.
TEST_F(SidebarViewTest, ALongLineFindingLeavesTheUnitsInViewAtEveryTextSize) {
  const QString overlap = QStringLiteral(
      "AURA-07 (4D50:0A1B2C3D), slots 1–25, and dimmer room rack 2 (7FF1:00000100), modules 1–6 on slots 1–6, "
      "overlap on slots 1–6 — whichever of them the console means, the other follows on those channels. One is "
      "addressed wrong, or a personality change moved its footprint. Sharing channels is expected on a bench; on "
      "a line it is not.");
  findings::line::LineFinding finding;
  finding.finding.severity = findings::assess::Severity::Warning;
  finding.finding.id = "line-address-overlap";
  finding.finding.text = overlap.toStdString();
  appmodel::TestAccess::set_line_findings(model.watch_model(), {finding});
  SidebarView* sidebar = view->sidebar();
  QTreeView* list = sidebar->list();
  for (const double scale : {2.0, 1.0}) {
    SCOPED_TRACE(scale);
    services.settings->set(appmodel::setting_keys::kTextScale, scale);
    view->findChild<TextSizeRoot*>()->refresh();
    for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
    sidebar->flush_rows();
    QCoreApplication::processEvents();
    const QModelIndex line = sidebar->rows()->index(0, 0);
    ASSERT_EQ(line.data().toString(), QStringLiteral("Line"));
    const QModelIndex shown = sidebar->rows()->index(0, 0, line);
    EXPECT_EQ(shown.data().toString(), overlap) << "the list's row keeps the whole text";
    const QRect viewport = list->viewport()->rect();
    EXPECT_LE(list->visualRect(shown).height(), viewport.height() / 2) << "the finding keeps to its share";
    const QRect first = list->visualRect(row(b));
    EXPECT_TRUE(viewport.contains(first)) << "the first unit at " << first.top() << " to " << first.bottom()
                                          << " in a list " << viewport.height() << " tall";
    if (scale == 2.0) {
      EXPECT_EQ(sidebar->delegate()->finding_cut_short(shown, list->visualRect(shown).width(), scale), overlap)
          << "cut short, its whole text in its tooltip";
    }
  }
}

// A rig's rows are as high as their texts wrap at the width the list paints
// them at, its column less the indent of their level, at each sidebar width
// and text size, and again once the sidebar is wider or narrower: a long
// finding across universes stands in the lines it is cut to (the last
// ending in an ellipsis), none of them cut off by the row below; a
// universe header holds its lines.
TEST_F(SidebarViewTest, RigRowsAreAsHighAsTheyArePaintedAtEveryWidth) {
  const std::vector<std::uint16_t> numbers{1, 3};
  appmodel::TestAccess::set_rig_connection(model, std::make_shared<appmodel::FakeRig>(numbers));
  std::vector<appmodel::Fixture> fixtures;
  std::vector<appmodel::UniverseLine> lines;
  for (const std::uint16_t number : numbers) {
    appmodel::UniverseLine line;
    line.universe = number;
    line.port_address = "0:0:" + std::to_string(number);
    for (int i = 1; i <= 3; ++i) {
      char uid[16];
      std::snprintf(uid, sizeof uid, "7FF1:%04X%04X", number, i);
      appmodel::Fixture fixture = unit(uid);
      fixture.universe = number;
      fixtures.push_back(fixture);
      line.uids.push_back(uid);
    }
    lines.push_back(line);
  }
  std::vector<findings::line::LineFinding> across;
  for (const std::string& text :
       {std::string("RESERVED FOR PROTOTYPING/EXPERIMENTAL USE ONLY (7FF1:00000142) answers on more than one universe "
                    "(0:0:1, 0:0:3). One fixture is on one line, so either the same signal reaches it twice — a "
                    "merge, a splitter looped back, two node ports driving one output — or two units share a UID. "
                    "Trace the cabling from both node ports; where they meet, one of them has to go."),
        std::string("Two nodes answer for 0:0:3.")}) {
    findings::line::LineFinding finding;
    finding.universes = {1, 3};
    finding.finding = findings::assess::Finding(findings::assess::Severity::Warning, "rig-twin", {}, text);
    across.push_back(finding);
  }
  appmodel::TestAccess::set_universes(model, lines);
  appmodel::TestAccess::set_fixtures(model, fixtures);
  appmodel::TestAccess::set_across(model, across);
  appmodel::TestAccess::set_expanded_universes(model, {1, 3});
  SidebarView* sidebar = view->sidebar();
  QTreeView* list = sidebar->list();
  auto* columns = view->findChild<QSplitter*>(QStringLiteral("columns"));
  ASSERT_TRUE(columns);
  for (const double scale : {1.0, 2.0}) {
    services.settings->set(appmodel::setting_keys::kTextScale, scale);
    view->findChild<TextSizeRoot*>()->refresh();
    for (const int width : {230, 300, 262, 420}) {
      SCOPED_TRACE(::testing::Message() << "scale " << scale << ", sidebar " << width);
      columns->setSizes({width, std::max(100, columns->width() - width)});
      for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
      sidebar->flush_rows();
      QCoreApplication::processEvents();
      (void)list->grab();
      int findings_seen = 0;
      std::function<void(const QModelIndex&)> each = [&](const QModelIndex& parent) {
        for (int at = 0; at < sidebar->rows()->rowCount(parent); ++at) {
          const QModelIndex index = sidebar->rows()->index(at, 0, parent);
          const QRect painted = list->visualRect(index);
          if (painted.isEmpty()) continue;  // in a closed group
          QStyleOptionViewItem option;
          option.rect = painted;
          option.widget = list;
          EXPECT_EQ(painted.height(), list->itemDelegate()->sizeHint(option, index).height())
              << index.data().toString().left(40).toStdString() << " painted " << painted.width() << " wide";
          if (index.data(FixtureListModel::KindRole).toInt() == static_cast<int>(ListRowKind::Finding)) {
            ++findings_seen;
            if (width <= 262 && index.data().toString().startsWith(QStringLiteral("RESERVED"))) {
              EXPECT_FALSE(sidebar->delegate()->finding_cut_short(index, painted.width(), scale).isEmpty())
                  << "cut short, its whole text in its tooltip";
            }
          }
          each(index);
        }
      };
      each({});
      EXPECT_EQ(findings_seen, 2);
    }
  }
}

// A rig of `numbers` universes, three units listed on each (7FF1:uuuu000n), the universes in `open` open.
void rig_of_three_each(AppModel& model, const std::vector<std::uint16_t>& numbers, const std::set<std::uint16_t>& open) {
  appmodel::TestAccess::set_rig_connection(model, std::make_shared<appmodel::FakeRig>(numbers));
  std::vector<appmodel::Fixture> fixtures;
  std::vector<appmodel::UniverseLine> lines;
  for (const std::uint16_t number : numbers) {
    appmodel::UniverseLine line;
    line.universe = number;
    line.port_address = "0:0:" + std::to_string(number);
    for (int i = 1; i <= 3; ++i) {
      char uid[16];
      std::snprintf(uid, sizeof uid, "7FF1:%04X%04X", number, i);
      appmodel::Fixture fixture;
      fixture.uid = uid;
      fixture.universe = number;
      fixtures.push_back(fixture);
      line.uids.push_back(uid);
    }
    lines.push_back(line);
  }
  appmodel::TestAccess::set_universes(model, lines);
  appmodel::TestAccess::set_fixtures(model, fixtures);
  appmodel::TestAccess::set_expanded_universes(model, open);
}

// The universe header row of `universe` among the list's top rows; invalid where none is.
QModelIndex universe_header(const FixtureListModel& rows, std::uint16_t universe) {
  for (int at = 0; at < rows.rowCount(); ++at) {
    const QModelIndex top = rows.index(at, 0);
    if (top.data(FixtureListModel::KindRole).toInt() == static_cast<int>(RigRowKind::UniverseHeader) &&
        top.data(UniverseRole).toInt() == universe)
      return top;
  }
  return {};
}

// Three long findings across universes, near alike as a rig of looped-back
// heads gives them, keep to a few lines each and leave the universes under
// them in view at every text size, also with a large desktop font on a
// small screen: each finding had stood in its 12 lines at 1.0 (6 at 2.0),
// and the three filled the sidebar. Each is cut short with its whole text
// in its tooltip.
TEST_F(SidebarViewTest, LongFindingsAcrossUniversesLeaveTheUniversesInView) {
  rig_of_three_each(model, {1, 3, 4}, {1});
  std::vector<findings::line::LineFinding> across;
  for (const char* const uid : {"7FF1:00000143", "7FF1:00000200", "7FF1:00000201"}) {
    findings::line::LineFinding finding;
    finding.universes = {1, 3};
    finding.finding = findings::assess::Finding(
        findings::assess::Severity::Warning, "rig-twin", {},
        std::string("RESERVED FOR PROTOTYPING/EXPERIMENTAL USE ONLY (") + uid +
            ") answers on more than one universe (0:0:1, 0:0:3). One fixture is on one line, so either the same "
            "signal reaches it twice — a merge, a splitter looped back, two node ports driving one output — or two "
            "units share a UID. Trace the cabling from both node ports; where they meet, one of them has to go.");
    across.push_back(finding);
  }
  appmodel::TestAccess::set_across(model, across);
  struct FontBack {
    QFont was = QApplication::font();
    ~FontBack() { QApplication::setFont(was); }
  } back;
  SidebarView* sidebar = view->sidebar();
  QTreeView* list = sidebar->list();
  struct Desktop {
    QSize window;
    int points;  // 0: the test's own font
    double scale;
  };
  for (const Desktop& d : {Desktop{{1366, 736}, 0, 1.0}, Desktop{{1366, 736}, 0, 2.0},
                           Desktop{{1280, 688}, 16, 2.0}, Desktop{{1920, 1048}, 14, 1.5}}) {
    SCOPED_TRACE(::testing::Message() << d.points << " pt at " << d.scale << " in " << d.window.width());
    QApplication::setFont(d.points > 0 ? QFont(QStringLiteral("DejaVu Sans"), d.points) : back.was);
    services.settings->set(appmodel::setting_keys::kTextScale, d.scale);
    view->findChild<TextSizeRoot*>()->refresh();
    view->resize(d.window);
    for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
    sidebar->flush_rows();
    QCoreApplication::processEvents();
    (void)list->grab();
    const QRect viewport = list->viewport()->rect();
    const QModelIndex section = sidebar->rows()->index(0, 0);
    ASSERT_EQ(sidebar->rows()->rowCount(section), 3);
    int findings_height = 0;
    for (int at = 0; at < 3; ++at) {
      const QModelIndex finding = sidebar->rows()->index(at, 0, section);
      const QRect painted = list->visualRect(finding);
      findings_height += painted.height();
      EXPECT_EQ(sidebar->delegate()->finding_cut_short(finding, painted.width(), d.scale), finding.data().toString())
          << "finding " << at << " not cut short, or without its whole text in its tooltip";
    }
    EXPECT_LE(findings_height, viewport.height() / 2) << "the findings across universes take most of the list";
    const QRect first = list->visualRect(universe_header(*sidebar->rows(), 1));
    EXPECT_TRUE(viewport.contains(first)) << "universe 1's header at " << first.top() << " to " << first.bottom()
                                          << " in a list " << viewport.height() << " tall";
  }
}

// More findings across universes than their section opens with (a rig of
// 36 heads looped back to a second universe gives one for each) open
// closed, the universes under them in view; opened or closed by hand, the
// section stays so as the rows follow the rig, until the rig goes.
TEST_F(SidebarViewTest, ManyFindingsAcrossUniversesOpenClosedAndStayAsTheyAreLeft) {
  rig_of_three_each(model, {1, 2}, {1});
  const auto findings_across = [](int count) {
    std::vector<findings::line::LineFinding> across;
    for (int at = 0; at < count; ++at) {
      findings::line::LineFinding finding;
      finding.universes = {1, 2};
      finding.finding = findings::assess::Finding(
          findings::assess::Severity::Warning, "rig-twin", {},
          "Martin Professional A/S (4D50:0A1B2D" + std::to_string(10 + at) +
              ") answers on more than one universe (0:0:1, 0:0:2).");
      across.push_back(finding);
    }
    return across;
  };
  SidebarView* sidebar = view->sidebar();
  QTreeView* list = sidebar->list();
  const auto section = [&] {
    sidebar->flush_rows();
    QCoreApplication::processEvents();
    const QModelIndex top = sidebar->rows()->index(0, 0);
    EXPECT_TRUE(top.data(AcrossRole).toBool());
    return top;
  };
  appmodel::TestAccess::set_across(model, findings_across(kAcrossOpen));
  EXPECT_TRUE(list->isExpanded(section())) << "as many as it opens with";
  appmodel::TestAccess::set_across(model, findings_across(kAcrossOpen + 1));
  EXPECT_FALSE(list->isExpanded(section())) << "one more";
  (void)list->grab();
  EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(universe_header(*sidebar->rows(), 1))));
  list->expand(section());
  appmodel::TestAccess::set_across(model, findings_across(36));
  EXPECT_TRUE(list->isExpanded(section())) << "opened by hand, closed again as the findings changed";
  list->collapse(section());
  appmodel::TestAccess::set_across(model, findings_across(2));
  EXPECT_FALSE(list->isExpanded(section())) << "closed by hand, opened again as the findings changed";
  // Another rig's findings open as they first stand.
  appmodel::TestAccess::set_rig_connection(model, nullptr);
  sidebar->flush_rows();
  rig_of_three_each(model, {1, 2}, {1});
  appmodel::TestAccess::set_across(model, findings_across(2));
  EXPECT_TRUE(list->isExpanded(section()));
}

// A group's arrow is as much larger as the text beside it, at the middle of
// its first line, and in the selected text's colour on a selected header
// (the style's arrow had stayed 7 px at text size 2.0, at the middle of a
// header three lines high, dark on the selection's colour); the indent of
// the rows under it grows alike.
TEST_F(SidebarViewTest, TheGroupsArrowsGrowWithTheTextAndReadOnASelectedHeader) {
  rig_of_three_each(model, {1, 3}, {1});
  SidebarView* sidebar = view->sidebar();
  auto* list = qobject_cast<FixtureTreeView*>(sidebar->list());
  ASSERT_TRUE(list);
  view->resize(1366, 736);
  std::map<double, std::pair<int, int>> seen;  // the arrow's longer side and the indent, by scale
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    services.settings->set(appmodel::setting_keys::kTextScale, scale);
    view->findChild<TextSizeRoot*>()->refresh();
    for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
    sidebar->flush_rows();
    QCoreApplication::processEvents();
    for (const std::uint16_t universe : {std::uint16_t{1}, std::uint16_t{3}}) {
      SCOPED_TRACE(universe);
      const QModelIndex header = universe_header(*sidebar->rows(), universe);
      ASSERT_TRUE(header.isValid());
      const bool selected = universe == 3;
      if (selected) list->selectionModel()->select(header, QItemSelectionModel::ClearAndSelect);
      QCoreApplication::processEvents();
      const QImage shot = list->viewport()->grab().toImage();
      const QRect row = list->visualRect(header);
      ASSERT_GT(row.left(), 0) << "no room for the arrow";
      // The arrow: what differs from the row's background left of its text.
      const QColor background = shot.pixelColor(0, row.top() + 1);
      QRect arrow;
      for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = 0; x < row.left(); ++x) {
          const QColor c = shot.pixelColor(x, y);
          if (std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                  std::abs(c.blue() - background.blue()) > 60)
            arrow |= QRect(x, y, 1, 1);
        }
      ASSERT_FALSE(arrow.isEmpty()) << "no arrow drawn";
      const int side = std::max(arrow.width(), arrow.height());
      EXPECT_NEAR(side, list->arrow_side(), 2);
      EXPECT_LE(arrow.right(), row.left()) << "the arrow runs into the row";
      QFont title = view_font(scale, TextStyle::Body);
      title.setWeight(QFont::DemiBold);
      EXPECT_NEAR(arrow.center().y(), row.top() + 4 + QFontMetrics(title).height() / 2, 2)
          << "not at the middle of the title's line, in a header " << row.height() << " high";
      if (selected) {
        const QColor ink = shot.pixelColor(arrow.center());
        const QColor want = list->palette().color(QPalette::HighlightedText);
        EXPECT_LE(std::abs(ink.red() - want.red()) + std::abs(ink.green() - want.green()) +
                      std::abs(ink.blue() - want.blue()), 60)
            << "the arrow on a selected header is " << ink.name().toStdString();
      }
      seen[scale] = {side, list->indentation()};
    }
  }
  EXPECT_GE(seen[2.0].first, seen[1.0].first * 9 / 5) << "the arrow did not grow with the text";
  EXPECT_GE(seen[2.0].second, seen[1.0].second * 2 - 1) << "the indent did not grow with the text";
}

// A universe header counts every unit that answers on its line: those it
// lists, and those listed on the universe they were found on first, which
// it shows as its twin rows (a universe of 36 heads each listed on universe
// 1 too had read "0 units · 36 problems"); a twin left alone there is left
// alone here too.
TEST_F(SidebarViewTest, AUniverseHeaderCountsTheUnitsListedOnAnotherUniverseToo) {
  rig_of_three_each(model, {1, 2}, {1, 2});
  auto lines = model.facts().universes();
  ASSERT_EQ(lines.size(), 2u);
  // Universe 2 lists its own three and answers for two of universe 1's.
  lines[1].twins = {"7FF1:00010001", "7FF1:00010002"};
  appmodel::TestAccess::set_universes(model, lines);
  struct Case {
    std::set<std::string> left_alone;
    QString first, second;
  };
  for (const Case& c : {Case{{}, "3 units", "5 units"},
                        Case{{"7FF1:00010002"}, "2 of 3 chosen", "4 of 5 chosen"},
                        Case{{"7FF1:00020001"}, "3 units", "4 of 5 chosen"}}) {
    SCOPED_TRACE(c.second.toStdString());
    appmodel::TestAccess::set_left_alone(model.readings(), c.left_alone);
    view->sidebar()->flush_rows();
    const auto counts = [&](std::uint16_t universe) {
      const QModelIndex header = universe_header(*view->sidebar()->rows(), universe);
      const auto look = universe_header_look_of_text(header.data(FixtureListModel::LookRole).toString());
      return look ? look->counts : QStringLiteral("no look");
    };
    EXPECT_EQ(counts(1).toStdString(), c.first.toStdString());
    EXPECT_EQ(counts(2).toStdString(), c.second.toStdString());
  }
}

// The desktop's font changed while the program runs (its settings, as
// qt6ct gives them): the rows are measured and drawn in the new one, as at a
// new text size, and go back with it.
TEST_F(SidebarViewTest, ADesktopFontChangeWhileRunningRemeasuresTheRows) {
  struct FontBack {
    QFont was = QApplication::font();
    ~FontBack() { QApplication::setFont(was); }
  } back;
  QTreeView* list = view->sidebar()->list();
  const auto height_now = [&] {
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    view->sidebar()->flush_rows();
    (void)list->grab();
    return list->visualRect(row(a)).height();
  };
  const int before = height_now();
  QFont larger = back.was;
  if (larger.pixelSize() > 0)
    larger.setPixelSize(2 * larger.pixelSize());
  else
    larger.setPointSizeF(2 * larger.pointSizeF());
  QApplication::setFont(larger);
  const int after = height_now();
  EXPECT_GT(after, before * 3 / 2) << "a unit row stayed " << after << " high in a font twice the size";
  QApplication::setFont(back.was);
  EXPECT_EQ(height_now(), before);
}

// A unit's name and its second line, cut short in a narrow sidebar, have
// their whole texts as tooltips; where the whole text stands, none.
TEST_F(SidebarViewTest, ACutNameOrSecondLineHasItsWholeTextAsItsTooltip) {
  QTreeView* list = view->sidebar()->list();
  FixtureRowDelegate* delegate = view->sidebar()->delegate();
  const QModelIndex at = row(a);
  const QRect wide = list->visualRect(at);
  QString title, subtitle;
  for (const appmodel::Fixture& fixture : model.fixtures())
    if (fixture.uid == a) {
      title = QString::fromStdString(fixture.title());
      subtitle = QString::fromStdString(fixture.subtitle().value_or(a));
    }
  ASSERT_FALSE(title.isEmpty());
  struct Case {
    int width;
    bool cut;
  };
  for (const Case& c : {Case{std::max(wide.width(), 400), false}, Case{80, true}}) {
    SCOPED_TRACE(c.width);
    const QRect rect(wide.topLeft(), QSize(c.width, wide.height()));
    QSet<QString> tips;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x <= rect.right(); x += 2) tips.insert(delegate->tooltip_at(at, rect, QPoint(x, y)));
    EXPECT_EQ(tips.contains(title), c.cut) << title.toStdString();
    EXPECT_EQ(tips.contains(subtitle), c.cut) << subtitle.toStdString();
  }
}

TEST_F(SidebarViewTest, TooltipsByRegion) {
  appmodel::TestAccess::set_left_alone(model.readings(), {a});
  view->sidebar()->flush_rows();
  QTreeView* list = view->sidebar()->list();
  const QRect rect = list->visualRect(row(a));
  FixtureRowDelegate* delegate = view->sidebar()->delegate();
  // The dot sits at the leading edge of the top line; the "Left alone" line below the title.
  const QPoint dot(rect.left() + 10, rect.top() + 4 + QFontMetrics(list->font()).height() / 2 + 1);
  EXPECT_EQ(delegate->tooltip_at(row(a), rect, dot), QStringLiteral("As of 2:30 PM, when it was last read"));
  bool found_left_alone = false;
  for (int y = rect.top(); y < rect.bottom(); ++y)
    if (delegate->tooltip_at(row(a), rect, QPoint(rect.left() + 40, y)).startsWith(QStringLiteral("The bench sends")))
      found_left_alone = true;
  EXPECT_TRUE(found_left_alone);
  EXPECT_TRUE(delegate->tooltip_at(row(a), rect, QPoint(rect.center().x(), rect.top() + 6)).isEmpty());
}

// A unit left alone reads faded, but on a selected row its dot and title
// still stand out from the selection's colour (the dot had faded to a sixth
// of its colour and read as nothing on blue).
TEST_F(SidebarViewTest, AUnitLeftAloneStillReadsOnTheSelection) {
  appmodel::TestAccess::set_left_alone(model.readings(), {a});
  view->sidebar()->flush_rows();
  QTreeView* list = view->sidebar()->list();
  list->selectionModel()->select(row(a), QItemSelectionModel::ClearAndSelect);
  for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
  const QRect rect = list->visualRect(row(a));
  FixtureRowDelegate* delegate = view->sidebar()->delegate();
  QRect dot;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x < rect.left() + 60; ++x)
      if (delegate->tooltip_at(row(a), rect, QPoint(x, y)).startsWith(QStringLiteral("As of"))) dot |= QRect(x, y, 1, 1);
  ASSERT_FALSE(dot.isEmpty());
  const QImage shot = list->viewport()->grab(rect).toImage();
  const QPoint origin = rect.topLeft();
  const auto luminance = [](QColor c) {
    const auto part = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * part(c.redF()) + 0.7152 * part(c.greenF()) + 0.0722 * part(c.blueF());
  };
  const auto contrast = [&](QColor x, QColor y) {
    const double lx = luminance(x), ly = luminance(y);
    return (std::max(lx, ly) + 0.05) / (std::min(lx, ly) + 0.05);
  };
  const auto distance = [](QColor x, QColor y) {
    return std::abs(x.red() - y.red()) + std::abs(x.green() - y.green()) + std::abs(x.blue() - y.blue());
  };
  const QColor selection = shot.pixelColor(rect.width() - 3, rect.height() - 3);
  EXPECT_EQ(distance(selection, list->palette().color(QPalette::Highlight)), 0) << "the row's corner is its selection";
  // The dot: its middle (its fill) and its edge (the ring) apart from the selection.
  const QColor middle = shot.pixelColor(dot.center() - origin);
  EXPECT_GT(distance(middle, selection), 100) << "the dot's middle is " << middle.name().toStdString() << " on "
                                              << selection.name().toStdString();
  double edge = 0;
  for (int x = dot.left(); x <= dot.right(); ++x)
    edge = std::max(edge, contrast(shot.pixelColor(QPoint(x, dot.center().y()) - origin), selection));
  // Against what the selection's own text reads at.
  const double palette = contrast(list->palette().color(QPalette::HighlightedText), selection);
  EXPECT_GE(edge, 0.8 * palette) << "its ring";
  // The title: its strongest pixel as the selection's text.
  double title = 0;
  for (int y = dot.top(); y <= dot.bottom(); ++y)
    for (int x = dot.right() + 6; x < std::min(rect.right(), dot.right() + 160); ++x)
      title = std::max(title, contrast(shot.pixelColor(QPoint(x, y) - origin), selection));
  EXPECT_GE(title, 0.95 * palette);
}

// A rig unit left alone reads faded, its slots too, yet as readable as its
// title, in both looks: faded on top of their secondary colour the slots
// had read at 2.2:1 on white.
TEST_F(SidebarViewTest, TheSlotsOfAUnitLeftAloneReadAsItsTitleDoes) {
  rig_of_three_each(model, {1}, {1});
  const std::string uid = "7FF1:00010002";
  appmodel::TestAccess::set_snapshots(model.readings(), {{uid, reading(uid, 137, 4)}});
  appmodel::TestAccess::set_left_alone(model.readings(), {uid});
  QTreeView* list = view->sidebar()->list();
  FixtureRowDelegate* delegate = view->sidebar()->delegate();
  for (const auto appearance : {ScriptTarget::Appearance::Light, ScriptTarget::Appearance::Dark}) {
    SCOPED_TRACE(appearance == ScriptTarget::Appearance::Dark ? "dark" : "light");
    view->setPalette(appearance_palette(appearance, QApplication::style()->standardPalette()));
    view->sidebar()->flush_rows();
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    const QModelIndex unit = row(uid);
    ASSERT_TRUE(unit.isValid());
    const QRect rect = list->visualRect(unit);
    QRect slots;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x <= rect.right(); ++x)
        if (delegate->tooltip_at(unit, rect, QPoint(x, y)) == QStringLiteral("The DMX slots it is patched at"))
          slots |= QRect(x, y, 1, 1);
    ASSERT_FALSE(slots.isEmpty());
    const QImage shot = list->viewport()->grab(rect).toImage();
    const QColor ground = shot.pixelColor(rect.width() - 3, rect.height() - 3);
    double strongest = 0;
    for (int y = slots.top(); y <= slots.bottom(); ++y)
      for (int x = slots.left(); x <= slots.right(); ++x)
        strongest = std::max(strongest, contrast_ratio(shot.pixelColor(QPoint(x, y) - rect.topLeft()), ground));
    EXPECT_GE(strongest, 4.5) << "on " << ground.name().toStdString();
  }
}

// A unit row's severity dot and a finding's help button grow with the text:
// the dot's place (its tooltip's, two pixels round it) is 9 pixels across at
// 1.0 and 18 at 2.0, and a click where only the larger help button lies
// opens the help at 2.0.
TEST_F(SidebarViewTest, TheDotsAndHelpButtonsOfTheRowsGrowWithTheText) {
  appmodel::TestAccess::set_left_alone(model.readings(), {a});
  findings::line::LineFinding shared;
  shared.finding.severity = findings::assess::Severity::Warning;
  shared.finding.id = "line-address-shared";
  shared.finding.text = "Two units share slot 17.";
  appmodel::TestAccess::set_line_findings(model.watch_model(), {shared});
  QStringList opened;
  QObject::connect(view->sidebar()->delegate(), &FixtureRowDelegate::help_requested, view.get(),
          [&](const QString& topic) { opened << topic; });
  QTreeView* list = view->sidebar()->list();
  FixtureRowDelegate* delegate = view->sidebar()->delegate();
  for (const auto& [scale, side, help] : {std::tuple{1.0, 9, 14}, std::tuple{2.0, 18, 28}}) {
    SCOPED_TRACE(scale);
    services.settings->set(appmodel::setting_keys::kTextScale, scale);
    view->findChild<TextSizeRoot*>()->refresh();
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    view->sidebar()->flush_rows();
    const QRect rect = list->visualRect(row(a));
    QRect dot;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x < rect.left() + 60; ++x)
        if (delegate->tooltip_at(row(a), rect, QPoint(x, y), scale).startsWith(QStringLiteral("As of")))
          dot |= QRect(x, y, 1, 1);
    EXPECT_EQ(dot.size(), QSize(side + 4, side + 4));

    const QModelIndex finding = view->sidebar()->rows()->index(0, 0, view->sidebar()->rows()->index(0, 0));
    ASSERT_TRUE(finding.data(FixtureListModel::HelpRole).isValid());
    const QRect button = FixtureRowDelegate::help_button(list->visualRect(finding), scale);
    EXPECT_EQ(button.size(), QSize(help, help));
    opened.clear();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(button.left() + 2, button.center().y()));
    EXPECT_EQ(opened.size(), 1) << "a click on the help button's left edge";
  }
}

TEST_F(SidebarViewTest, RowMenuAsTheModelStands) {
  appmodel::TestAccess::set_left_alone(model.readings(), {a});
  std::unique_ptr<QMenu> menu(view->sidebar()->row_menu(a, view.get()));
  QStringList titles;
  for (QAction* action : menu->actions())
    if (!action->isSeparator()) titles << action->text();
  EXPECT_EQ(titles, (QStringList{QStringLiteral("Choose"), QStringLiteral("Identify"), QStringLiteral("Set Label…"),
                                 QStringLiteral("Change Address and Mode…"), QStringLiteral("Sweep Modes…"),
                                 QStringLiteral("Finish Repair…"), QStringLiteral("Repair Sheet…"),
                                 QStringLiteral("Send DMX…"), QStringLiteral("Walk Channels…"),
                                 QStringLiteral("Match Other Units to This…"),
                                 QStringLiteral("Compare with Previous Visit…")}));
  EXPECT_TRUE(menu->actions().front()->isEnabled());
  EXPECT_TRUE(menu->actions().at(1)->isSeparator());
  std::unique_ptr<QMenu> other(view->sidebar()->row_menu(b, view.get()));
  EXPECT_EQ(other->actions().front()->text(), QStringLiteral("Leave Alone"));
  // An item acts on its own row's unit, not the selected one.
  for (QAction* action : other->actions())
    if (action->text() == QStringLiteral("Set Label…")) action->trigger();
  ASSERT_TRUE(model.change_model().label_edit().has_value());
  EXPECT_EQ(model.change_model().label_edit()->uid, b);
}

TEST_F(SidebarViewTest, SelectionBothWaysAndTheToolbar) {
  auto* snapshot = veltrix::testing::find_named<QToolButton>(view.get(), QStringLiteral("toolbarSnapshot"));
  ASSERT_NE(snapshot, nullptr);
  EXPECT_FALSE(snapshot->isEnabled());
  QTreeView* list = view->sidebar()->list();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row(b)).center());
  EXPECT_EQ(model.selected_uid(), b);
  EXPECT_EQ(view->windowTitle(), QStringLiteral("Robe Spiider"));
  EXPECT_EQ(view->subtitle(), QString::fromStdString(b));
  QCoreApplication::processEvents();  // the toolbar follows in the next turn
  snapshot = veltrix::testing::find_named<QToolButton>(view.get(), QStringLiteral("toolbarSnapshot"));
  EXPECT_TRUE(snapshot->isEnabled());
  // The model moves the selection: the list follows.
  appmodel::TestAccess::set_selected_uid(model, a);
  ASSERT_EQ(list->selectionModel()->selectedIndexes().size(), 1);
  EXPECT_EQ(list->selectionModel()->selectedIndexes().front(), row(a));
  // The line row shows the line's report.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(view->sidebar()->rows()->find(QStringLiteral("line"))).center());
  EXPECT_TRUE(model.shows_line());
  EXPECT_EQ(model.selected_uid(), std::nullopt);
  appmodel::TestAccess::set_busy(model, true);
  QCoreApplication::processEvents();
  for (const char* name : {"toolbarRediscover", "toolbarSnapshot", "toolbarIdentify"})
    EXPECT_FALSE(veltrix::testing::find_named<QToolButton>(view.get(), QString::fromLatin1(name))->isEnabled()) << name;
  EXPECT_TRUE(veltrix::testing::find_named<QToolButton>(view.get(), QStringLiteral("toolbarDisconnect"))->isEnabled());
}

// By the keyboard: the list's current row is the chosen unit, so the arrows
// go on from it (they had started at the top: with the second unit chosen,
// Up chose nothing, Down the unit it was on), and the row shows that it
// holds the keyboard.
TEST_F(SidebarViewTest, TheArrowsGoOnFromTheChosenUnitAndItsRowShowsTheKeyboard) {
  QTreeView* list = view->sidebar()->list();
  appmodel::TestAccess::set_selected_uid(model, a);  // b at 001, a at 017 below it
  ASSERT_EQ(list->currentIndex(), row(a));
  view->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
  const QRect at = list->visualRect(row(a));
  list->clearFocus();  // the window gave it the keyboard as it showed
  QCoreApplication::processEvents();
  ASSERT_FALSE(list->hasFocus());
  const QImage unfocused = list->viewport()->grab(at).toImage();
  list->setFocus(Qt::TabFocusReason);
  QCoreApplication::processEvents();
  EXPECT_NE(list->viewport()->grab(at).toImage(), unfocused) << "the chosen row shows not the keyboard";
  QTest::keyClick(list, Qt::Key_Up);
  EXPECT_EQ(model.selected_uid(), b);
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(model.selected_uid(), a);
}

// What the list model said while the rows followed the model.
struct RowSignals {
  explicit RowSignals(FixtureListModel* rows)
      : resets(rows, &QAbstractItemModel::modelReset),
        layouts(rows, &QAbstractItemModel::layoutChanged),
        changed(rows, &QAbstractItemModel::dataChanged),
        inserted(rows, &QAbstractItemModel::rowsInserted),
        removed(rows, &QAbstractItemModel::rowsRemoved) {}
  QSignalSpy resets, layouts, changed, inserted, removed;
};

TEST_F(SidebarViewTest, RowsFollowTheModelInPlaceOncePerTurn) {
  SidebarView* sidebar = view->sidebar();
  FixtureListModel* rows = sidebar->rows();
  QTreeView* list = sidebar->list();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row(b)).center());
  ASSERT_EQ(model.selected_uid(), b);
  const QPersistentModelIndex a_row = row(a), b_row = row(b), c_row = row(c);

  {
    // The same rows again, from new readings and the units in another order: nothing to say.
    RowSignals heard(rows);
    appmodel::TestAccess::set_snapshots(model.readings(), {{a, reading(a, 17, 16)}, {b, reading(b, 1, 16)}});
    std::vector<appmodel::Fixture> fixtures = model.fixtures();
    std::reverse(fixtures.begin(), fixtures.end());
    appmodel::TestAccess::set_fixtures(model, fixtures);
    QCoreApplication::processEvents();
    EXPECT_EQ(heard.resets.size() + heard.layouts.size() + heard.inserted.size() + heard.removed.size(), 0);
    EXPECT_EQ(heard.changed.size(), 0);
  }

  {
    // One unit's look changes (a new line under its title): its row alone says so, and grows.
    const int height = list->visualRect(a_row).height();
    const int b_height = list->visualRect(b_row).height();
    RowSignals heard(rows);
    appmodel::TestAccess::set_left_alone(model.readings(), {a});
    EXPECT_EQ(heard.changed.size(), 0) << "not before the turn ends";
    QCoreApplication::processEvents();
    EXPECT_EQ(heard.resets.size() + heard.layouts.size() + heard.inserted.size() + heard.removed.size(), 0);
    ASSERT_GE(heard.changed.size(), 1);
    for (const QList<QVariant>& change : heard.changed) {
      EXPECT_EQ(change.at(0).toModelIndex(), QModelIndex(a_row));
      EXPECT_EQ(change.at(1).toModelIndex(), QModelIndex(a_row));
    }
    EXPECT_GT(list->visualRect(a_row).height(), height);
    EXPECT_EQ(list->visualRect(b_row).height(), b_height);
  }

  {
    // A unit comes and one goes: rows are inserted and removed, the rest kept, the selection with them.
    RowSignals heard(rows);
    const std::string d = "7FF1:00000004";
    std::vector<appmodel::Fixture> fixtures;
    for (const std::string& uid : {a, b, d}) {
      const auto found = std::find_if(model.fixtures().begin(), model.fixtures().end(),
                                      [&](const appmodel::Fixture& f) { return f.uid == uid; });
      fixtures.push_back(found != model.fixtures().end() ? *found : unit(uid));
    }
    appmodel::TestAccess::set_fixtures(model, fixtures);
    QCoreApplication::processEvents();
    EXPECT_EQ(heard.resets.size() + heard.layouts.size(), 0);
    EXPECT_EQ(heard.inserted.size(), 1);
    EXPECT_EQ(heard.removed.size(), 1);
    EXPECT_FALSE(c_row.isValid());
    EXPECT_TRUE(a_row.isValid());
    EXPECT_EQ(QModelIndex(b_row), row(b));
    const QModelIndex fixtures_section = rows->index(0, 0);
    QStringList ids;
    for (int i = 0; i < rows->rowCount(fixtures_section); ++i)
      ids << rows->index(i, 0, fixtures_section).data(FixtureListModel::IdRole).toString();
    EXPECT_EQ(ids, (QStringList{QStringLiteral("line"), QString::fromStdString(b), QString::fromStdString(a),
                                QString::fromStdString(d)}));
    ASSERT_EQ(list->selectionModel()->selectedIndexes().size(), 1);
    EXPECT_EQ(list->selectionModel()->selectedIndexes().front(), row(b));
    EXPECT_EQ(model.selected_uid(), b);
  }

  {
    // A new section opens above the units, as it would on a fresh list.
    RowSignals heard(rows);
    findings::line::LineFinding shared;
    shared.finding.severity = findings::assess::Severity::Warning;
    shared.finding.text = "Two units share slot 17.";
    appmodel::TestAccess::set_line_findings(model.watch_model(), {shared});
    QCoreApplication::processEvents();
    EXPECT_EQ(heard.resets.size(), 0);
    ASSERT_EQ(rows->rowCount(), 2);
    EXPECT_TRUE(list->isExpanded(rows->index(0, 0)));
    EXPECT_TRUE(list->isExpanded(rows->index(1, 0)));
    EXPECT_EQ(model.selected_uid(), b);
  }
}

// The line's findings under their section: the same findings again keep
// their rows and say nothing, other findings show as they are, and the
// section gone and come back shows its findings again.
TEST_F(SidebarViewTest, LineFindingRowsFollowTheFindings) {
  FixtureListModel* rows = view->sidebar()->rows();
  const auto line_finding = [](const std::string& text) { return warning_finding(text); };
  auto finding_texts = [&] {
    view->sidebar()->flush_rows();
    QStringList texts;
    for (int section = 0; section < rows->rowCount(); ++section) {
      const QModelIndex at = rows->index(section, 0);
      if (at.data().toString() != QStringLiteral("Line")) continue;
      for (int row = 0; row < rows->rowCount(at); ++row) texts << rows->index(row, 0, at).data().toString();
    }
    return texts;
  };
  const auto one = line_finding("Two units share slot 17."), two = line_finding("Slot 512 runs past the line."),
             three = line_finding("A unit answers for another.");
  appmodel::TestAccess::set_line_findings(model.watch_model(), {one, two});
  EXPECT_EQ(finding_texts(), (QStringList{QStringLiteral("Two units share slot 17."),
                                          QStringLiteral("Slot 512 runs past the line.")}));
  {
    // The same findings with a unit's change: only the unit's row says so.
    RowSignals heard(rows);
    appmodel::TestAccess::set_line_findings(model.watch_model(), {});
    appmodel::TestAccess::set_line_findings(model.watch_model(), {one, two});
    appmodel::TestAccess::set_left_alone(model.readings(), {a});
    QCoreApplication::processEvents();
    EXPECT_EQ(heard.resets.size() + heard.layouts.size() + heard.inserted.size() + heard.removed.size(), 0);
    for (const QList<QVariant>& change : heard.changed)
      EXPECT_EQ(change.at(0).toModelIndex(), row(a));
    EXPECT_EQ(finding_texts().size(), 2);
  }
  appmodel::TestAccess::set_line_findings(model.watch_model(), {two, three});
  EXPECT_EQ(finding_texts(), (QStringList{QStringLiteral("Slot 512 runs past the line."),
                                          QStringLiteral("A unit answers for another.")}));
  appmodel::TestAccess::set_line_findings(model.watch_model(), {});
  EXPECT_TRUE(finding_texts().isEmpty());
  appmodel::TestAccess::set_line_findings(model.watch_model(), {two, three});
  EXPECT_EQ(finding_texts(), (QStringList{QStringLiteral("Slot 512 runs past the line."),
                                          QStringLiteral("A unit answers for another.")}));
  // A finding's severity is part of its row.
  auto worse = three;
  worse.finding.severity = findings::assess::Severity::Error;
  appmodel::TestAccess::set_line_findings(model.watch_model(), {two, worse});
  view->sidebar()->flush_rows();
  const QModelIndex line = rows->index(0, 0);
  ASSERT_EQ(line.data().toString(), QStringLiteral("Line"));
  EXPECT_EQ(rows->index(1, 0, line).data(FixtureListModel::SeverityRole).toInt(),
            static_cast<int>(findings::assess::Severity::Error));
}

// A change of the line's findings changes their section's rows in place: the
// rows of findings that stay keep their items and say nothing, and only the
// rows of new or changed findings are laid out, whether the rest of the list
// is brought up to date in place or laid out whole.
TEST_F(SidebarViewTest, AChangeOfTheLineFindingsLaysOutOnlyTheRowsItTouches) {
  using findings::assess::Severity;
  FixtureListModel* rows = view->sidebar()->rows();
  const auto finding = [](int n) {
    findings::line::LineFinding made;
    made.finding.severity = Severity::Warning;
    made.finding.text = "Line finding " + std::to_string(n);
    return made;
  };
  constexpr int kFindings = 400;
  std::vector<findings::line::LineFinding> findings;
  for (int n = 0; n < kFindings; ++n) findings.push_back(finding(n));
  appmodel::TestAccess::set_line_findings(model.watch_model(), findings);
  view->sidebar()->flush_rows();
  const QModelIndex line = rows->index(0, 0);
  ASSERT_EQ(line.data().toString(), QStringLiteral("Line"));
  const auto items = [&] {
    std::map<QString, QStandardItem*> out;
    for (int at = 0; at < rows->rowCount(line); ++at) {
      const QModelIndex row = rows->index(at, 0, line);
      out.emplace(row.data().toString(), rows->itemFromIndex(row));
    }
    return out;
  };
  const auto texts = [&] {
    QStringList out;
    for (int at = 0; at < rows->rowCount(line); ++at) out << rows->index(at, 0, line).data().toString();
    return out;
  };
  const auto texts_of = [](const std::vector<findings::line::LineFinding>& of) {
    QStringList out;
    for (const auto& each : of) out << QString::fromStdString(each.finding.text);
    return out;
  };
  const std::map<QString, QStandardItem*> before = items();
  ASSERT_EQ(before.size(), std::size_t{kFindings});

  // Finding 100 goes, finding 250 turns an error, a new one comes in after 300.
  std::vector<findings::line::LineFinding> now = findings;
  now[250].finding.severity = Severity::Error;
  now.insert(now.begin() + 301, finding(1000));
  now.erase(now.begin() + 100);
  {
    RowSignals heard(rows);
    const std::size_t made = rows->finding_rows_made();
    appmodel::TestAccess::set_line_findings(model.watch_model(), now);
    QCoreApplication::processEvents();
    EXPECT_EQ(heard.resets.size() + heard.layouts.size(), 0);
    EXPECT_EQ(heard.inserted.size(), 1);
    EXPECT_EQ(heard.removed.size(), 1);
    ASSERT_EQ(heard.changed.size(), 1);
    EXPECT_EQ(heard.changed.front().at(0).toModelIndex(), rows->index(249, 0, line));
    EXPECT_EQ(heard.changed.front().at(1).toModelIndex(), rows->index(249, 0, line));
    EXPECT_EQ(rows->index(249, 0, line).data(FixtureListModel::SeverityRole).toInt(), static_cast<int>(Severity::Error));
    EXPECT_EQ(rows->finding_rows_made() - made, 2u) << "the new finding's row, and the changed one's to copy";
  }
  EXPECT_EQ(texts(), texts_of(now));
  for (const auto& [text, item] : items()) {
    if (text == QStringLiteral("Line finding 1000")) continue;
    const auto was = before.find(text);
    ASSERT_NE(was, before.end()) << text.toStdString();
    EXPECT_EQ(item, was->second) << text.toStdString() << " keeps its item";
  }

  // The same findings made anew, with the whole list laid out in the same
  // turn (a unit left alone): no finding row is laid out or said to change.
  {
    RowSignals heard(rows);
    const std::size_t made = rows->finding_rows_made();
    appmodel::TestAccess::set_line_findings(model.watch_model(), std::vector<findings::line::LineFinding>(now));
    appmodel::TestAccess::set_left_alone(model.readings(), {a});
    QCoreApplication::processEvents();
    EXPECT_EQ(rows->finding_rows_made(), made);
    EXPECT_EQ(heard.resets.size() + heard.layouts.size() + heard.inserted.size() + heard.removed.size(), 0);
    for (const QList<QVariant>& change : heard.changed) EXPECT_EQ(change.at(0).toModelIndex(), row(a));
  }
  // Laid out whole while a finding changes: that row alone is laid out.
  now[0].finding.severity = Severity::Ok;
  const std::map<QString, QStandardItem*> kept = items();
  const std::size_t made = rows->finding_rows_made();
  appmodel::TestAccess::set_line_findings(model.watch_model(), now);
  appmodel::TestAccess::set_left_alone(model.readings(), {});
  QCoreApplication::processEvents();
  EXPECT_EQ(rows->finding_rows_made() - made, 1u);
  EXPECT_EQ(items(), kept);
  EXPECT_EQ(rows->index(0, 0, line).data(FixtureListModel::SeverityRole).toInt(), static_cast<int>(Severity::Ok));
}

// The line's findings changed in place, change after change, stand as the
// same rows laid out anew: seeded lists of findings that share texts, change
// severity and help topic, come, go and move, with the roster's findings
// above them and the whole list laid out now and then in the same turn.
TEST_F(SidebarViewTest, LineFindingRowsChangedInPlaceStandAsRowsLaidOutAnew) {
  using findings::assess::Severity;
  FixtureListModel* rows = view->sidebar()->rows();
  const char* const ids[] = {"", "line-address-shared", "line-comms-all", "line-firmware-differs"};
  for (const std::uint32_t seed : {11u, 12u, 13u, 14u, 15u, 16u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const auto pick = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
    const auto any_finding = [&] {
      findings::line::LineFinding made;
      made.finding.severity = static_cast<Severity>(pick(3));
      made.finding.id = ids[pick(4)];
      made.finding.text = "Finding " + std::to_string(pick(12));  // texts repeat
      return made;
    };
    std::vector<findings::line::LineFinding> findings;
    appmodel::TestAccess::set_line_findings(model.watch_model(), findings);
    appmodel::TestAccess::set_roster(model.reading_model(), std::nullopt);
    QCoreApplication::processEvents();
    for (int turn = 0; turn < 150; ++turn) {
      SCOPED_TRACE(turn);
      const int what = pick(20);
      if (what == 0) {
        findings.clear();
      } else if (what == 1) {
        findings.clear();
        for (int n = pick(40); n > 0; --n) findings.push_back(any_finding());
      } else {
        for (int edit = 0, edits = 1 + pick(4); edit < edits; ++edit) {
          const int size = static_cast<int>(findings.size());
          const int at = pick(size + 1);
          switch (size == 0 ? 0 : pick(5)) {
            case 0:
              findings.insert(findings.begin() + at, any_finding());
              break;
            case 1:
              findings.erase(findings.begin() + std::min(at, size - 1));
              break;
            case 2:
              findings[static_cast<std::size_t>(std::min(at, size - 1))].finding.severity = static_cast<Severity>(pick(3));
              break;
            case 3:
              findings[static_cast<std::size_t>(std::min(at, size - 1))].finding.id = ids[pick(4)];
              break;
            default:
              std::swap(findings[static_cast<std::size_t>(std::min(at, size - 1))],
                        findings[static_cast<std::size_t>(pick(size))]);
          }
        }
      }
      appmodel::TestAccess::set_line_findings(model.watch_model(), findings);
      if (pick(8) == 0) {
        // The roster's findings come above the line's; a new roster lays its section out again.
        std::optional<tasks::roster::Roster> roster;
        if (pick(2) == 0) {
          roster.emplace();
          for (int n = pick(3); n > 0; --n) roster->findings.push_back(any_finding().finding);
        }
        appmodel::TestAccess::set_roster(model.reading_model(), roster);
      }
      if (pick(6) == 0)
        appmodel::TestAccess::set_left_alone(model.readings(), pick(2) == 0 ? std::set<std::string>{}
                                                                             : std::set<std::string>{b});
      QCoreApplication::processEvents();
      FixtureListModel fresh(rows->row_sources(), model.reading_model());
      fresh.rebuild();
      ASSERT_EQ(rows_of(*rows), rows_of(fresh));
    }
  }
}

// The watch's edits of the line's findings, splice by splice, stand as the
// same rows laid out whole from the list they make: seeded lists whose texts
// repeat, edited by seeded splices (several in a turn, now and then a whole
// list, an edit of another base, a new roster), and every row no splice
// touched keeps its item, and a persistent index to it follows it.
// With few rows made a turn, the splices past them are shown over the next
// turns, and the rows stand the same once they all are.
TEST_F(SidebarViewTest, LineFindingSplicesStandAsTheRowsOfTheWholeList) {
  using findings::assess::Severity;
  using findings::line::LineFinding;
  using findings::line::LineFindingsEdit;
  FixtureListModel* rows = view->sidebar()->rows();
  const char* const ids[] = {"", "line-address-shared", "line-comms-all"};
  for (const std::size_t a_turn : {FixtureListModel::kLineRowsMadeATurn, std::size_t{3}})
  for (const std::uint32_t seed : {21u, 22u, 23u, 24u, 25u, 26u, 27u, 28u}) {
    SCOPED_TRACE(seed);
    SCOPED_TRACE(a_turn);
    rows->set_line_rows_made_a_turn(a_turn);
    std::mt19937 random(seed);
    const auto pick = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
    const auto any_finding = [&] {
      LineFinding made;
      made.finding.severity = static_cast<Severity>(pick(3));
      made.finding.id = ids[pick(3)];
      made.finding.text = "Finding " + std::to_string(pick(10));  // texts repeat
      return made;
    };
    const auto any_list = [&] {
      std::vector<LineFinding> list;
      for (int n = pick(60); n > 0; --n) list.push_back(any_finding());
      return list;
    };
    appmodel::TestAccess::set_roster(model.reading_model(), std::nullopt);
    std::uint64_t version = 1;
    std::vector<LineFinding> list = any_list();
    {
      LineFindingsEdit whole;
      whole.version = version;
      whole.whole = list;
      ASSERT_TRUE(appmodel::TestAccess::edit_line_findings(model.watch_model(), whole));
    }
    QCoreApplication::processEvents();
    // The line's section, when the list has one.
    const auto line_section = [&] {
      for (int at = 0; at < rows->rowCount(); ++at)
        if (const QModelIndex header = rows->index(at, 0); header.data().toString() == QStringLiteral("Line"))
          return header;
      return QModelIndex();
    };
    for (int turn = 0; turn < 120; ++turn) {
      SCOPED_TRACE(turn);
      const QModelIndex line = line_section();
      const auto& roster = model.reading_model().roster();
      const int roster_rows = roster ? static_cast<int>(roster->findings.size()) : 0;
      // Each row shown, to follow through the turn's edits: its place in the
      // list before, while no splice takes it out.
      std::vector<QStandardItem*> items;
      std::vector<QPersistentModelIndex> kept;
      for (int at = 0; line.isValid() && at < rows->rowCount(line); ++at) {
        kept.emplace_back(rows->index(at, 0, line));
        items.push_back(rows->itemFromIndex(kept.back()));
      }
      std::vector<int> origin(list.size());
      for (std::size_t at = 0; at < origin.size(); ++at) origin[at] = static_cast<int>(at);
      bool followed = true;  // no whole list or new roster this turn
      for (int edits = 1 + pick(3); edits > 0; --edits) {
        const int what = pick(12);
        LineFindingsEdit edit;
        edit.version = ++version;
        if (what == 0) {
          edit.whole = any_list();
          followed = false;
        } else {
          edit.base = what == 1 ? version + 7 : version - 1;  // another base: not applied
          std::size_t at = 0;
          for (int n = pick(4); n >= 0 && at <= list.size(); --n) {
            LineFindingsEdit::Splice splice;
            splice.at = at + static_cast<std::size_t>(pick(static_cast<int>(list.size() - at) + 1));
            splice.removed = static_cast<std::size_t>(pick(static_cast<int>(std::min<std::size_t>(list.size() - splice.at, 6)) + 1));
            for (int k = pick(6); k > 0; --k) splice.inserted.push_back(any_finding());
            // Now and then a row put back as it was, or with its text alone the same.
            if (splice.removed > 0 && pick(3) == 0) {
              LineFinding back = list[splice.at];
              if (pick(2) == 0) back.finding.severity = static_cast<Severity>(pick(3));
              splice.inserted.insert(splice.inserted.begin(), back);
            }
            at = splice.at + splice.removed + 1;
            edit.splices.push_back(std::move(splice));
          }
        }
        const bool applies = edit.applies_to(version - 1);
        EXPECT_EQ(appmodel::TestAccess::edit_line_findings(model.watch_model(), edit), applies);
        if (!applies) {
          --version;
          continue;
        }
        if (followed) {  // the rows' places, while no whole list came
          std::vector<int> now;
          std::size_t was = 0;
          for (const auto& splice : edit.splices) {
            for (; was < splice.at; ++was) now.push_back(origin[was]);
            now.insert(now.end(), splice.inserted.size(), -1);
            was = splice.at + splice.removed;
          }
          for (; was < origin.size(); ++was) now.push_back(origin[was]);
          origin = std::move(now);
        }
        findings::line::apply(list, std::move(edit));
      }
      if (pick(10) == 0) {
        std::optional<tasks::roster::Roster> roster;
        if (pick(2) == 0) {
          roster.emplace();
          for (int n = 1 + pick(2); n > 0; --n) roster->findings.push_back(any_finding().finding);
        }
        appmodel::TestAccess::set_roster(model.reading_model(), roster);
        followed = false;
      }
      ASSERT_EQ(model.watch_model().line_findings(), list);
      const std::size_t made_before = rows->finding_rows_made();
      QCoreApplication::processEvents();
      if (followed && a_turn < FixtureListModel::kLineRowsMadeATurn) {
        // A splice puts in at most seven: the first splice over the number is made whole.
        EXPECT_LE(rows->finding_rows_made() - made_before, a_turn + 7) << "rows made in one turn";
      }
      for (int turn_after = 0; rows->line_rows_behind() && turn_after < 400; ++turn_after)
        view->sidebar()->flush_rows();
      EXPECT_FALSE(rows->line_rows_behind());
      FixtureListModel fresh(rows->row_sources(), model.reading_model());
      fresh.rebuild();
      ASSERT_EQ(rows_of(*rows), rows_of(fresh));
      const QModelIndex now_line = line_section();
      if (!followed || !line.isValid() || !now_line.isValid()) continue;
      for (std::size_t at = 0; at < origin.size(); ++at) {
        if (origin[at] < 0) continue;
        const auto from = static_cast<std::size_t>(roster_rows + origin[at]);
        const int row_now = roster_rows + static_cast<int>(at);
        EXPECT_EQ(rows->itemFromIndex(rows->index(row_now, 0, now_line)), items[from])
            << "row " << row_now << " was row " << from << " and keeps its item";
        EXPECT_EQ(kept[from].row(), row_now) << "its persistent index follows it";
      }
    }
  }
}

// A line of many units changes a unit at a time: each rebuild works out only
// the looks of the units whose facts changed, tells only their rows, and the
// list measures only those rows again, however it lays itself out.
// A read changes its unit's row in place: the other rows keep their items
// and their facts are not gathered again, and a row its new patch moves is
// moved with its item.
// A line of more findings than the section lists one row each has them
// under one row per unit, each opened on its own; a change of the findings
// changes the groups it touches in place (every other group row, and every
// row of an open group the change leaves, keeps its item), and the rows
// stand as the same findings laid out anew, with the same group open.
TEST_F(SidebarViewTest, ALineOfManyFindingsGroupsThemByUnitInPlace) {
  using findings::assess::Severity;
  using findings::line::LineFinding;
  using findings::line::LineFindingsEdit;
  FixtureListModel* rows = view->sidebar()->rows();
  QTreeView* list = view->sidebar()->list();
  const auto finding = [](const std::string& unit, int n, Severity severity) {
    LineFinding made;
    if (!unit.empty()) made.uids = {rdm::Uid::parse(unit).value(), rdm::Uid::parse("7FF1:000000FF").value()};
    made.finding.severity = severity;
    made.finding.id = "line-address-overlap";
    made.finding.text = unit + " finding " + std::to_string(n);
    return made;
  };
  // 600 naming a first, 500 naming b, 3 naming c, one the whole line's: worst first, as the watch gives them.
  std::vector<LineFinding> findings;
  findings.push_back(finding(c, 0, Severity::Error));
  for (int n = 0; n < 600; ++n) findings.push_back(finding(a, n, Severity::Warning));
  for (int n = 0; n < 500; ++n) findings.push_back(finding(b, n, n == 7 ? Severity::Error : Severity::Warning));
  for (int n = 1; n < 3; ++n) findings.push_back(finding(c, n, Severity::Ok));
  findings.push_back(finding("", 0, Severity::Ok));
  ASSERT_LT(findings.size(), FixtureListModel::kGroupedOver);
  rows->set_grouped_over(1000);
  appmodel::TestAccess::set_roster(model.reading_model(), std::nullopt);
  {
    LineFindingsEdit whole;
    whole.version = 1;
    whole.whole = findings;
    ASSERT_TRUE(appmodel::TestAccess::edit_line_findings(model.watch_model(), whole));
  }
  view->sidebar()->flush_rows();
  const QModelIndex line = rows->index(0, 0);
  ASSERT_EQ(line.data().toString(), QStringLiteral("Line"));
  const auto group = [&](int at) { return rows->index(at, 0, line); };
  ASSERT_EQ(rows->rowCount(line), 4);
  const QStringList texts{QStringLiteral("The whole line: 1 finding"), QStringLiteral("7FF1:00000001: 600 findings"),
                          QStringLiteral("7FF1:00000002: 500 findings"), QStringLiteral("7FF1:00000003: 3 findings")};
  const Severity worst[] = {Severity::Ok, Severity::Warning, Severity::Error, Severity::Error};
  for (int at = 0; at < 4; ++at) {
    SCOPED_TRACE(at);
    EXPECT_EQ(group(at).data().toString(), texts[at]);
    EXPECT_EQ(group(at).data(FixtureListModel::KindRole).toInt(), static_cast<int>(ListRowKind::FindingGroup));
    EXPECT_EQ(group(at).data(FixtureListModel::SeverityRole).toInt(), static_cast<int>(worst[at]));
    EXPECT_FALSE(group(at).flags() & Qt::ItemIsSelectable);
    EXPECT_TRUE(rows->hasChildren(group(at)));
    EXPECT_EQ(rows->rowCount(group(at)), 0) << "no rows until opened";
  }
  // b's group opened from the keyboard: its findings, in the watch's order.
  list->setFocus();
  list->setCurrentIndex(group(2));
  QTest::keyClick(list, Qt::Key_Return);
  ASSERT_TRUE(list->isExpanded(group(2)));
  ASSERT_EQ(rows->rowCount(group(2)), 500);
  EXPECT_EQ(rows->index(7, 0, group(2)).data().toString(), QStringLiteral("7FF1:00000002 finding 7"));
  EXPECT_EQ(rows->index(7, 0, group(2)).data(FixtureListModel::SeverityRole).toInt(), static_cast<int>(Severity::Error));
  EXPECT_EQ(rows->index(7, 0, group(2)).data(FixtureListModel::KindRole).toInt(), static_cast<int>(ListRowKind::Finding));
  // Laid out anew with the same group open, the rows are the same.
  const auto stands_as_laid_out_anew = [&] {
    FixtureListModel fresh(rows->row_sources(), model.reading_model());
    fresh.set_grouped_over(1000);
    fresh.rebuild();
    for (int at = 0; at < rows->rowCount(line); ++at)
      if (rows->group_open(group(at))) fresh.fetchMore(fresh.index(at, 0, fresh.index(0, 0)));
    return rows_of(*rows) == rows_of(fresh);
  };
  EXPECT_TRUE(stands_as_laid_out_anew());

  std::vector<QPersistentModelIndex> groups;
  std::vector<QStandardItem*> group_items;
  for (int at = 0; at < 4; ++at) {
    groups.emplace_back(group(at));
    group_items.push_back(rows->itemFromIndex(group(at)));
  }
  std::vector<QPersistentModelIndex> b_rows;
  std::vector<QStandardItem*> b_items;
  for (int at = 0; at < 500; ++at) {
    b_rows.emplace_back(rows->index(at, 0, group(2)));
    b_items.push_back(rows->itemFromIndex(b_rows.back()));
  }
  // One of a's findings turns an error, b gains one after its 100th and loses its 300th, c loses one.
  {
    LineFindingsEdit edit;
    edit.base = 1;
    edit.version = 2;
    edit.splices.push_back({1 + 5, 1, {finding(a, 5, Severity::Error)}});
    edit.splices.push_back({601 + 100, 0, {finding(b, 1000, Severity::Warning)}});
    edit.splices.push_back({601 + 300, 1, {}});
    edit.splices.push_back({1101 + 1, 1, {}});
    RowSignals heard(rows);
    const std::size_t made = rows->finding_rows_made();
    ASSERT_TRUE(appmodel::TestAccess::edit_line_findings(model.watch_model(), edit));
    QCoreApplication::processEvents();
    EXPECT_EQ(heard.resets.size() + heard.layouts.size(), 0);
    EXPECT_EQ(rows->finding_rows_made() - made, 1u) << "b's new row alone";
    for (const QList<QVariant>& removed : heard.removed) EXPECT_EQ(removed.at(0).toModelIndex(), group(2));
    EXPECT_EQ(heard.removed.size(), 1);
    EXPECT_EQ(heard.inserted.size(), 1);
  }
  for (int at = 0; at < 4; ++at) {
    SCOPED_TRACE(at);
    EXPECT_EQ(groups[static_cast<std::size_t>(at)], group(at)) << "keeps its place";
    EXPECT_EQ(rows->itemFromIndex(group(at)), group_items[static_cast<std::size_t>(at)]) << "keeps its item";
  }
  EXPECT_EQ(group(1).data(FixtureListModel::SeverityRole).toInt(), static_cast<int>(Severity::Error));
  EXPECT_EQ(group(1).data().toString(), QStringLiteral("7FF1:00000001: 600 findings"));
  EXPECT_EQ(group(2).data().toString(), QStringLiteral("7FF1:00000002: 500 findings"));
  EXPECT_EQ(group(3).data().toString(), QStringLiteral("7FF1:00000003: 2 findings"));
  ASSERT_EQ(rows->rowCount(group(2)), 500);
  EXPECT_EQ(rows->index(100, 0, group(2)).data().toString(), QStringLiteral("7FF1:00000002 finding 1000"));
  for (int at = 0; at < 500; ++at) {
    SCOPED_TRACE(at);
    if (at == 300) {
      EXPECT_FALSE(b_rows[300].isValid()) << "taken out";
      continue;
    }
    ASSERT_TRUE(b_rows[static_cast<std::size_t>(at)].isValid());
    EXPECT_EQ(rows->itemFromIndex(b_rows[static_cast<std::size_t>(at)]), b_items[static_cast<std::size_t>(at)]);
    EXPECT_EQ(b_rows[static_cast<std::size_t>(at)].row(), at < 100 ? at : at < 300 ? at + 1 : at);
  }
  EXPECT_TRUE(stands_as_laid_out_anew());
  // The whole list laid out in the same turn (a unit left alone) keeps the groups' items and the open group.
  appmodel::TestAccess::set_left_alone(model.readings(), {a});
  QCoreApplication::processEvents();
  for (int at = 0; at < 4; ++at) EXPECT_EQ(rows->itemFromIndex(group(at)), group_items[static_cast<std::size_t>(at)]);
  EXPECT_TRUE(list->isExpanded(group(2)));
  EXPECT_TRUE(stands_as_laid_out_anew());

  // Closed, it lets its rows go; a few findings are listed one row each again.
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_FALSE(list->isExpanded(group(2)));
  EXPECT_EQ(rows->rowCount(group(2)), 0);
  // Three new units, one before a and two after c, and c's error gone: c's
  // row alone says so (its count and its dot), the new groups go in where
  // their UIDs sort, the two after c together, and every other row keeps
  // its item and its text.
  {
    const std::string before_a = "7FF1:00000000", d = "7FF1:00000004", e = "7FF1:00000005";
    LineFindingsEdit edit;
    edit.base = 2;
    edit.version = 3;
    edit.splices.push_back({0, 1, {}});
    edit.splices.push_back({1103, 0,
                            {finding(e, 0, Severity::Error), finding(before_a, 0, Severity::Ok),
                             finding(d, 0, Severity::Warning)}});
    RowSignals heard(rows);
    ASSERT_TRUE(appmodel::TestAccess::edit_line_findings(model.watch_model(), edit));
    QCoreApplication::processEvents();
    EXPECT_EQ(heard.resets.size() + heard.layouts.size() + heard.removed.size(), 0);
    ASSERT_EQ(heard.inserted.size(), 2);
    const std::pair<int, int> put_in[] = {{1, 1}, {5, 6}};
    for (std::size_t at = 0; at < 2; ++at) {
      EXPECT_EQ(heard.inserted.at(static_cast<int>(at)).at(0).toModelIndex(), line);
      EXPECT_EQ(heard.inserted.at(static_cast<int>(at)).at(1).toInt(), put_in[at].first);
      EXPECT_EQ(heard.inserted.at(static_cast<int>(at)).at(2).toInt(), put_in[at].second);
    }
    ASSERT_EQ(heard.changed.size(), 1) << "c's row alone";
    EXPECT_EQ(heard.changed.at(0).at(0).toModelIndex(), group(4));
    EXPECT_EQ(heard.changed.at(0).at(1).toModelIndex(), group(4));
    ASSERT_EQ(rows->rowCount(line), 7);
    const QStringList now{QStringLiteral("The whole line: 1 finding"), QStringLiteral("7FF1:00000000: 1 finding"),
                          QStringLiteral("7FF1:00000001: 600 findings"), QStringLiteral("7FF1:00000002: 500 findings"),
                          QStringLiteral("7FF1:00000003: 1 finding"),    QStringLiteral("7FF1:00000004: 1 finding"),
                          QStringLiteral("7FF1:00000005: 1 finding")};
    const Severity worst_now[] = {Severity::Ok, Severity::Ok,      Severity::Error, Severity::Error,
                                  Severity::Ok, Severity::Warning, Severity::Error};
    for (int at = 0; at < 7; ++at) {
      SCOPED_TRACE(at);
      EXPECT_EQ(group(at).data().toString(), now[at]);
      EXPECT_EQ(group(at).data(FixtureListModel::SeverityRole).toInt(), static_cast<int>(worst_now[at]));
    }
    const int was_at[] = {0, -1, 1, 2, 3, -1, -1};
    for (int at = 0; at < 7; ++at)
      if (was_at[at] >= 0) {
        SCOPED_TRACE(at);
        EXPECT_EQ(groups[static_cast<std::size_t>(was_at[at])], group(at)) << "follows its row";
        EXPECT_EQ(rows->itemFromIndex(group(at)), group_items[static_cast<std::size_t>(was_at[at])]) << "keeps its item";
      }
    EXPECT_TRUE(stands_as_laid_out_anew());
  }
  appmodel::TestAccess::set_line_findings(model.watch_model(), {finding(a, 1, Severity::Warning)});
  QCoreApplication::processEvents();
  ASSERT_EQ(rows->rowCount(line), 1);
  EXPECT_EQ(rows->index(0, 0, line).data(FixtureListModel::KindRole).toInt(), static_cast<int>(ListRowKind::Finding));
  EXPECT_TRUE(stands_as_laid_out_anew());
}

// The rows of a section grouped (or laid out anew) go together and are freed
// over the turns after, unless the list holds one of them (its current row):
// then they go as any removed row, and the list hears its current row go.
TEST_F(SidebarViewTest, ALineGroupedWhileTheListHoldsOneOfItsFindingRowsTellsTheListItWent) {
  using findings::assess::Severity;
  using findings::line::LineFinding;
  FixtureListModel* rows = view->sidebar()->rows();
  QTreeView* list = view->sidebar()->list();
  const auto findings_of = [&](int count) {
    std::vector<LineFinding> made(static_cast<std::size_t>(count));
    for (int n = 0; n < count; ++n) {
      LineFinding& each = made[static_cast<std::size_t>(n)];
      each.uids = {rdm::Uid::parse(n % 2 ? a : b).value()};
      each.finding.severity = Severity::Warning;
      each.finding.id = "line-address-overlap";
      each.finding.text = "finding " + std::to_string(n);
    }
    return made;
  };
  rows->set_grouped_over(1000);
  for (bool held : {true, false}) {
    SCOPED_TRACE(held ? "the list's current row among the findings" : "the list's current row a unit's");
    appmodel::TestAccess::set_line_findings(model.watch_model(), findings_of(20));
    view->sidebar()->flush_rows();
    const QModelIndex line = rows->index(0, 0);
    ASSERT_EQ(line.data().toString(), QStringLiteral("Line"));
    ASSERT_EQ(rows->rowCount(line), 20);
    const QModelIndex chosen = held ? rows->index(3, 0, line) : row(b);
    list->setCurrentIndex(chosen);
    ASSERT_EQ(list->currentIndex(), chosen);
    QSignalSpy current(list->selectionModel(), &QItemSelectionModel::currentChanged);
    appmodel::TestAccess::set_line_findings(model.watch_model(), findings_of(1200));
    view->sidebar()->flush_rows();
    ASSERT_EQ(rows->rowCount(line), 2) << "one group per unit";
    EXPECT_EQ(rows->index(0, 0, line).data(FixtureListModel::KindRole).toInt(), static_cast<int>(ListRowKind::FindingGroup));
    if (held) {
      EXPECT_GE(current.count(), 1) << "the list heard its current row go";
      EXPECT_NE(list->currentIndex().data(FixtureListModel::KindRole).toInt(), static_cast<int>(ListRowKind::Finding));
    } else {
      EXPECT_EQ(current.count(), 0);
      EXPECT_EQ(list->currentIndex(), row(b));
    }
    // The rows let go are freed in the turns after, with nothing else to show.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(rows->rowCount(line), 2);
  }
}

TEST_F(SidebarViewTest, AReadChangesItsUnitsRowInPlace) {
  FixtureListModel* rows = view->sidebar()->rows();
  const QModelIndex units = row(b).parent();
  const auto items = [&] {
    std::vector<QStandardItem*> out;
    for (int at = 0; at < rows->rowCount(units); ++at) out.push_back(rows->itemFromIndex(rows->index(at, 0, units)));
    return out;
  };
  const auto ids = [&] {
    QStringList out;
    for (int at = 0; at < rows->rowCount(units); ++at)
      out << rows->index(at, 0, units).data(FixtureListModel::IdRole).toString();
    return out;
  };
  ASSERT_EQ(ids(), (QStringList{QStringLiteral("line"), QString::fromStdString(b), QString::fromStdString(a),
                                QString::fromStdString(c)}));
  const std::vector<QStandardItem*> before = items();
  const std::size_t facts = rows->facts_gathered();
  const std::size_t looks = rows->looks_worked_out();
  const QString a_look = row(a).data(FixtureListModel::LookRole).toString();
  const QString c_look = row(c).data(FixtureListModel::LookRole).toString();

  // c is read at 009, between b and a, its identity taken into the list of
  // units as a read takes it; a is read again just as it was.
  appmodel::SnapshotsByUid readings = model.readings().snapshots();
  readings[c] = reading(c, 9, 8);
  readings[a] = reading(a, 17, 16);
  appmodel::TestAccess::set_snapshots(model.readings(), readings);
  std::vector<appmodel::Fixture> listed = model.fixtures();
  for (appmodel::Fixture& fixture : listed)
    if (fixture.uid == c) {
      fixture.identity.emplace();
      fixture.identity->model_description = rdm::pid::text::Text{"Spiider", std::nullopt};
    }
  appmodel::TestAccess::set_fixtures(model, listed);
  QCoreApplication::processEvents();

  EXPECT_EQ(ids(), (QStringList{QStringLiteral("line"), QString::fromStdString(b), QString::fromStdString(c),
                                QString::fromStdString(a)}));
  std::vector<QStandardItem*> after = items();
  EXPECT_EQ(after[1], before[1]) << "b's row, not read, keeps its item";
  EXPECT_EQ(after[2], before[3]) << "c's row moves with its item";
  EXPECT_EQ(after[3], before[2]) << "a's row keeps its item";
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(rows->facts_gathered() - facts, 2u) << "the facts of a and c alone, c's once";
  EXPECT_EQ(rows->looks_worked_out() - looks, 1u) << "c's look alone";
  EXPECT_EQ(row(a).data(FixtureListModel::LookRole).toString(), a_look);
  EXPECT_NE(row(c).data(FixtureListModel::LookRole).toString(), c_look) << "c's row shows its reading";
}

// Units found one after another (a discovery lists each as it is found)
// and units gone change their rows alone: the rows that stay keep their
// items and their looks, each new row's look is worked out once, and the
// line row counts the units. The units that could not be listed and the
// roster change their sections alone.
TEST_F(SidebarViewTest, UnitsComingAndGoingChangeTheirRowsAlone) {
  FixtureListModel* rows = view->sidebar()->rows();
  const QModelIndex units = row(b).parent();
  const auto ids = [&] {
    QStringList out;
    for (int at = 0; at < rows->rowCount(units); ++at)
      out << rows->index(at, 0, units).data(FixtureListModel::IdRole).toString();
    return out;
  };
  const auto item = [&](const std::string& uid) { return rows->itemFromIndex(row(uid)); };
  const std::string d = "7FF1:00000004", e = "7FF1:00000005";
  // d has a reading at 009 from before it is listed (its row goes between b and a), e none.
  appmodel::SnapshotsByUid readings = model.readings().snapshots();
  readings[d] = reading(d, 9, 8);
  appmodel::TestAccess::set_snapshots(model.readings(), readings);
  view->sidebar()->flush_rows();
  QStandardItem* const line = rows->itemFromIndex(rows->index(0, 0, units));
  QStandardItem* const was_a = item(a);
  QStandardItem* const was_b = item(b);
  QStandardItem* const was_c = item(c);
  const QString a_look = row(a).data(FixtureListModel::LookRole).toString();
  const std::size_t facts = rows->facts_gathered();
  const std::size_t looks = rows->looks_worked_out();
  QSignalSpy reset(rows, &QAbstractItemModel::modelReset);

  // d and e are found; the list names its units in another order as well.
  const auto listed_as = [&](const std::string& uid) {
    for (const appmodel::Fixture& fixture : model.fixtures())
      if (fixture.uid == uid) return fixture;
    return unit(uid);
  };
  appmodel::TestAccess::set_fixtures(model, {listed_as(e), listed_as(a), listed_as(d), listed_as(c), listed_as(b)});
  view->sidebar()->flush_rows();
  EXPECT_EQ(ids(), (QStringList{QStringLiteral("line"), QString::fromStdString(b), QString::fromStdString(d),
                                QString::fromStdString(a), QString::fromStdString(c), QString::fromStdString(e)}));
  EXPECT_EQ(rows->itemFromIndex(rows->index(0, 0, units)), line);
  EXPECT_EQ(line->data(FixtureListModel::DetailRole).toString(), QStringLiteral("5 units"));
  EXPECT_EQ(item(a), was_a);
  EXPECT_EQ(item(b), was_b);
  EXPECT_EQ(item(c), was_c);
  EXPECT_EQ(rows->looks_worked_out() - looks, 2u) << "d's and e's looks alone";
  EXPECT_EQ(rows->facts_gathered() - facts, 2u) << "the rows that stay are not looked at";
  EXPECT_EQ(row(a).data(FixtureListModel::LookRole).toString(), a_look);
  EXPECT_EQ(reset.count(), 0);
  FixtureListModel fresh(rows->row_sources(), model.reading_model());
  fresh.rebuild();
  EXPECT_EQ(rows_of(*rows), rows_of(fresh));

  // a and e go; d is read again, now at 300 (after a would be).
  readings[d] = reading(d, 300, 8);
  appmodel::TestAccess::set_snapshots(model.readings(), readings);
  appmodel::TestAccess::set_fixtures(model, {listed_as(d), listed_as(c), listed_as(b)});
  view->sidebar()->flush_rows();
  EXPECT_EQ(ids(), (QStringList{QStringLiteral("line"), QString::fromStdString(b), QString::fromStdString(d),
                                QString::fromStdString(c)}));
  EXPECT_EQ(line->data(FixtureListModel::DetailRole).toString(), QStringLiteral("3 units"));
  EXPECT_EQ(item(b), was_b);
  EXPECT_EQ(item(c), was_c);
  EXPECT_FALSE(row(a).isValid());
  EXPECT_EQ(rows->unit_look(row(e)), nullptr);
  EXPECT_EQ(reset.count(), 0);
  FixtureListModel again(rows->row_sources(), model.reading_model());
  again.rebuild();
  EXPECT_EQ(rows_of(*rows), rows_of(again));

  // A unit the discovery could not resolve, then a roster that names one
  // missing: their sections come above, the units' rows are not looked at.
  const std::size_t facts_before = rows->facts_gathered();
  findings::assess::UnresolvedUid unresolved;
  unresolved.uid = rdm::Uid::parse("7FF1:000000A0").value();
  unresolved.finding.severity = findings::assess::Severity::Warning;
  unresolved.finding.text = "Two units answer at once.";
  appmodel::TestAccess::set_unresolved(model.reading_model(), {unresolved});
  view->sidebar()->flush_rows();
  tasks::roster::Roster roster;
  roster.findings.push_back(unresolved.finding);
  roster.findings.back().text = "7FF1:00000009 is missing.";
  appmodel::TestAccess::set_roster(model.reading_model(), roster);
  view->sidebar()->flush_rows();
  ASSERT_EQ(rows->rowCount(), 3);
  EXPECT_EQ(rows->index(0, 0).data().toString(), QStringLiteral("Could not be listed"));
  EXPECT_EQ(rows->index(1, 0).data().toString(), QStringLiteral("Line"));
  EXPECT_EQ(item(b), was_b);
  EXPECT_EQ(item(c), was_c);
  EXPECT_EQ(rows->itemFromIndex(rows->index(0, 0, row(b).parent())), line);
  EXPECT_EQ(rows->facts_gathered(), facts_before);
  EXPECT_EQ(reset.count(), 0);
  FixtureListModel sectioned(rows->row_sources(), model.reading_model());
  sectioned.rebuild();
  EXPECT_EQ(rows_of(*rows), rows_of(sectioned));
}

// Units coming into the list and going, a few a turn in any order, as a
// discovery and its rediscovery list them, among reads, identities, the
// line's findings, the units that could not be listed and the roster's
// findings (their sections coming and going above): after each turn the
// rows stand as the same rows laid out anew. With few unit rows made a turn
// (a first listing of a long line), a turn that leaves units without a row
// made at most that many, the rows it shows stand in the order a whole
// layout gives them, and once every unit has its row the rows stand as laid
// out anew.
TEST_F(SidebarViewTest, RowsOfUnitsComingAndGoingStandAsRowsLaidOutAnew) {
  FixtureListModel* rows = view->sidebar()->rows();
  constexpr int kUnits = 24;
  std::vector<std::string> uids;
  for (int i = 1; i <= kUnits; ++i) {
    char uid[16];
    std::snprintf(uid, sizeof uid, "7FF1:%08X", i);
    uids.push_back(uid);
  }
  findings::line::LineFinding shared;
  shared.finding.severity = findings::assess::Severity::Warning;
  shared.finding.text = "Two units share slot 17.";
  // One turn of the window's: the list's update runs once.
  const auto rows_turn = [] { QCoreApplication::processEvents(); };
  // The units shown with a row, by UID.
  const auto shown = [&](const FixtureListModel& list) {
    std::set<std::string> with_row;
    for (const std::string& uid : uids)
      if (list.find(QString::fromStdString(uid)).isValid()) with_row.insert(uid);
    return with_row;
  };
  // The rows of `with_row` in the order `list` shows them.
  const auto in_row_order = [](const FixtureListModel& list,
                               const std::set<std::string>& with_row) {
    std::vector<std::pair<int, std::string>> placed;
    for (const std::string& uid : with_row)
      placed.emplace_back(list.find(QString::fromStdString(uid)).row(), uid);
    std::sort(placed.begin(), placed.end());
    std::vector<std::string> order;
    for (const auto& [row, uid] : placed) order.push_back(uid);
    return order;
  };
  for (const std::size_t a_turn : {FixtureListModel::kUnitRowsMadeATurn, std::size_t{3}})
  for (const std::uint32_t seed : {31u, 32u, 33u, 34u, 35u, 36u}) {
    SCOPED_TRACE(seed);
    SCOPED_TRACE(a_turn);
    rows->set_unit_rows_made_a_turn(a_turn);
    std::mt19937 random(seed);
    const auto pick = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
    // Now and then many units listed at once, as a first listing has them.
    const auto many = [&](std::vector<appmodel::Fixture>& now) {
      for (const std::string& uid : uids) {
        const auto listed = [&](const appmodel::Fixture& f) { return f.uid == uid; };
        if (pick(3) != 0 && std::none_of(now.begin(), now.end(), listed))
          now.insert(now.begin() + pick(static_cast<int>(now.size()) + 1), unit(uid));
      }
    };
    appmodel::TestAccess::set_fixtures(model, {});
    appmodel::TestAccess::set_snapshots(model.readings(), {});
    appmodel::TestAccess::set_line_findings(model.watch_model(), {});
    appmodel::TestAccess::set_unresolved(model.reading_model(), {});
    appmodel::TestAccess::set_roster(model.reading_model(), std::nullopt);
    QCoreApplication::processEvents();
    for (int turn = 0; turn < 80; ++turn) {
      SCOPED_TRACE(turn);
      std::vector<appmodel::Fixture> now = model.fixtures();
      if (pick(12) == 0) many(now);
      for (int change = 0, changes = 1 + pick(4); change < changes; ++change) {
        const std::string& uid = uids[static_cast<std::size_t>(pick(kUnits))];
        const auto found =
            std::find_if(now.begin(), now.end(), [&](const appmodel::Fixture& f) { return f.uid == uid; });
        const int what = pick(13);
        if (what < 5) {
          // Found: put in anywhere in the list, or gone if it was there.
          if (found != now.end())
            now.erase(found);
          else
            now.insert(now.begin() + pick(static_cast<int>(now.size()) + 1), unit(uid));
        } else if (what < 6) {
          // Listed in another order: two units change places.
          if (now.size() >= 2)
            std::swap(now[static_cast<std::size_t>(pick(static_cast<int>(now.size())))], now.back());
        } else if (what < 8) {
          // A read, listed or not.
          appmodel::SnapshotsByUid readings = model.readings().snapshots();
          readings[uid] = reading(uid, static_cast<std::uint16_t>(pick(3) == 0 ? 0 : 1 + pick(500)), 8);
          appmodel::TestAccess::set_snapshots(model.readings(), readings);
        } else if (what < 10) {
          if (found != now.end()) {
            found->identity.emplace();
            found->identity->model_description = rdm::pid::text::Text{"Model " + std::to_string(pick(3)), std::nullopt};
          }
        } else if (what < 11) {
          appmodel::TestAccess::set_line_findings(model.watch_model(), pick(2) == 0
                                                                             ? std::vector<findings::line::LineFinding>{}
                                                                             : std::vector{shared});
        } else if (what < 12) {
          std::vector<findings::assess::UnresolvedUid> unresolved(static_cast<std::size_t>(pick(3)));
          for (std::size_t n = 0; n < unresolved.size(); ++n) {
            unresolved[n].uid = rdm::Uid::parse("7FF1:000000A" + std::to_string(n + pick(2))).value();
            unresolved[n].finding.severity = findings::assess::Severity::Warning;
            unresolved[n].finding.text = "Two units answer at once " + std::to_string(pick(2)) + ".";
          }
          appmodel::TestAccess::set_unresolved(model.reading_model(), unresolved);
        } else {
          std::optional<tasks::roster::Roster> roster;
          if (pick(3) != 0) {
            roster.emplace();
            for (int n = pick(3); n > 0; --n) {
              findings::assess::Finding missing;
              missing.severity = findings::assess::Severity::Warning;
              missing.text = "Unit " + std::to_string(pick(4)) + " is missing.";
              roster->findings.push_back(missing);
            }
          }
          appmodel::TestAccess::set_roster(model.reading_model(), roster);
        }
      }
      const std::set<std::string> before = shown(*rows);
      appmodel::TestAccess::set_fixtures(model, now);
      rows_turn();
      FixtureListModel fresh(rows->row_sources(), model.reading_model());
      fresh.rebuild();
      const std::set<std::string> after = shown(*rows);
      std::vector<std::string> came;
      std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(came));
      ASSERT_LE(came.size(), a_turn) << "rows made in one turn";
      if (rows->unit_rows_behind()) {
        ASSERT_EQ(in_row_order(*rows, after), in_row_order(fresh, after));
        continue;
      }
      ASSERT_EQ(rows_of(*rows), rows_of(fresh));
      for (const std::string& uid : uids)
        ASSERT_EQ(rows->find(QString::fromStdString(uid)).row(), fresh.find(QString::fromStdString(uid)).row()) << uid;
    }
    // The units left without a row have theirs over the next turns.
    for (int turn = 0; turn < kUnits && rows->unit_rows_behind(); ++turn) rows_turn();
    ASSERT_FALSE(rows->unit_rows_behind());
    FixtureListModel fresh(rows->row_sources(), model.reading_model());
    fresh.rebuild();
    ASSERT_EQ(rows_of(*rows), rows_of(fresh));
  }
  rows->set_unit_rows_made_a_turn(FixtureListModel::kUnitRowsMadeATurn);
}

// A step of the seeded tests below: the unit's quirks name a model file,
// another one, or none, or are gone; taken in for the unit alone, as its
// refresh does, or with every unit's quirks set whole.
template <class Pick>
void name_a_model_file(appmodel::AppModel& model, const std::string& uid, Pick& pick) {
  std::optional<knowledge::quirks::QuirkReport> report;
  if (pick(5) != 0) {
    report.emplace();
    if (pick(3) != 0) {
      report->identity.emplace();
      report->identity->model_file = "Model file " + std::to_string(pick(2));
    }
  }
  if (pick(2) == 0) {
    appmodel::TestAccess::set_quirk_report(model.knowledge_model(), uid, report);
    return;
  }
  appmodel::QuirksByUid quirks = model.knowledge_model().quirks();
  if (report)
    quirks[uid] = *report;
  else
    quirks.erase(uid);
  appmodel::TestAccess::set_quirks(model.knowledge_model(), quirks);
}

// A step of the seeded tests below: a read of `uid` in `turn`, patched or
// not, at any slot, of any rollup.
template <class Pick>
appmodel::Snapshot a_random_read(const std::string& uid, Pick& pick, int turn) {
  const int start = pick(4) == 0 ? 0 : 1 + pick(520);
  auto taken = std::make_shared<findings::snapshot::DiagnosticSnapshot>(
      *reading(uid, static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(pick(3) * 8)));
  taken->rollup = static_cast<findings::assess::Severity>(pick(3));
  taken->taken_at_unix_ms += static_cast<std::uint64_t>(turn);
  return taken;
}

// Rows brought up to date in place, change after change, stand as the same
// rows laid out anew: random reads (new patches, rollups, readings gone, the
// same reading again), findings, model files the quirks name, identities
// read into the list of units, units left alone and units coming and going,
// several at a time, on a line of a dozen units.
TEST_F(SidebarViewTest, RowsUpdatedInPlaceStandAsRowsLaidOutAnew) {
  FixtureListModel* rows = view->sidebar()->rows();
  constexpr int kUnits = 12;
  std::vector<std::string> uids;
  for (int i = 1; i <= kUnits; ++i) {
    char uid[16];
    std::snprintf(uid, sizeof uid, "7FF1:%08X", i);
    uids.push_back(uid);
  }
  std::vector<findings::line::LineFinding> findings(3);
  for (std::size_t i = 0; i < findings.size(); ++i) {
    findings[i].finding.severity = i == 0 ? findings::assess::Severity::Warning : findings::assess::Severity::Ok;
    findings[i].finding.text = "Line finding " + std::to_string(i);
  }
  for (const std::uint32_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const auto pick = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
    std::vector<appmodel::Fixture> fixtures;
    for (const std::string& uid : uids) fixtures.push_back(unit(uid));
    appmodel::TestAccess::set_fixtures(model, fixtures);
    appmodel::TestAccess::set_snapshots(model.readings(), {});
    appmodel::TestAccess::set_line_findings(model.watch_model(), {});
    appmodel::TestAccess::set_left_alone(model.readings(), {});
    appmodel::TestAccess::set_quirks(model.knowledge_model(), {});
    QCoreApplication::processEvents();
    for (int turn = 0; turn < 120; ++turn) {
      SCOPED_TRACE(turn);
      for (int change = 0, changes = 1 + pick(3); change < changes; ++change) {
        const std::string& uid = uids[static_cast<std::size_t>(pick(kUnits))];
        appmodel::SnapshotsByUid readings = model.readings().snapshots();
        const int what = pick(21);
        if (what < 10) {
          readings[uid] = a_random_read(uid, pick, turn);
          appmodel::TestAccess::set_snapshots(model.readings(), readings);
        } else if (what < 12) {
          readings.erase(uid);
          appmodel::TestAccess::set_snapshots(model.readings(), readings);
        } else if (what < 14) {
          if (const auto found = readings.find(uid); found != readings.end() && found->second) {
            found->second = std::make_shared<findings::snapshot::DiagnosticSnapshot>(*found->second);
            appmodel::TestAccess::set_snapshots(model.readings(), readings);
          }
        } else if (what < 16) {
          std::vector<findings::line::LineFinding> now;
          for (const auto& finding : findings)
            if (pick(2) == 0) now.push_back(finding);
          appmodel::TestAccess::set_line_findings(model.watch_model(), now);
        } else if (what < 17) {
          name_a_model_file(model, uid, pick);
        } else if (what < 18) {
          // The unit's identity read into the list of units, read otherwise, or not there.
          std::vector<appmodel::Fixture> now = model.fixtures();
          for (appmodel::Fixture& fixture : now)
            if (fixture.uid == uid) {
              if (pick(3) == 0) {
                fixture.identity.reset();
              } else {
                fixture.identity.emplace();
                fixture.identity->model_description =
                    rdm::pid::text::Text{"Model " + std::to_string(pick(3)), std::nullopt};
                if (pick(2) == 0) fixture.identity->device_label = rdm::pid::text::Text{"Label", std::nullopt};
              }
            }
          appmodel::TestAccess::set_fixtures(model, now);
        } else if (what < 19) {
          std::set<std::string> alone;
          for (const std::string& each : uids)
            if (pick(6) == 0) alone.insert(each);
          appmodel::TestAccess::set_left_alone(model.readings(), alone);
        } else {
          // A unit goes, or comes back.
          std::vector<appmodel::Fixture> now = model.fixtures();
          const auto found = std::find_if(now.begin(), now.end(), [&](const appmodel::Fixture& f) { return f.uid == uid; });
          if (found != now.end())
            now.erase(found);
          else
            now.push_back(unit(uid));
          appmodel::TestAccess::set_fixtures(model, now);
        }
      }
      QCoreApplication::processEvents();
      FixtureListModel fresh(rows->row_sources(), model.reading_model());
      fresh.rebuild();
      ASSERT_EQ(rows_of(*rows), rows_of(fresh));
      for (const std::string& uid : uids) {
        const QModelIndex at = rows->find(QString::fromStdString(uid));
        const QModelIndex fresh_at = fresh.find(QString::fromStdString(uid));
        ASSERT_EQ(at.isValid(), fresh_at.isValid()) << uid;
        if (at.isValid()) {
          EXPECT_EQ(at.row(), fresh_at.row()) << uid;
          EXPECT_EQ(at.parent().row(), fresh_at.parent().row()) << uid;
        }
      }
    }
  }
}

// A rig's rows brought up to date in place, universe by universe, against
// the same rows laid out whole, seeded: units read (moving by their patch),
// read again alike, unread, their identity or quirks changing, a line's
// findings naming some of them, units left alone, coming and going, a
// line's error. After each turn's changes the rows stand as laid out
// anew, and a read of one unit works out that unit's row alone.
TEST_F(SidebarViewTest, RigRowsUpdatedInPlaceStandAsRowsLaidOutAnew) {
  FixtureListModel* rows = view->sidebar()->rows();
  const std::vector<std::uint16_t> numbers{1, 2, 3};
  appmodel::TestAccess::set_rig_connection(model, std::make_shared<appmodel::FakeRig>(numbers));
  constexpr int kUnits = 18;
  std::vector<std::string> uids;
  std::map<std::string, std::uint16_t> universe_of;
  for (int i = 1; i <= kUnits; ++i) {
    char uid[16];
    std::snprintf(uid, sizeof uid, "7FF1:%08X", i);
    uids.push_back(uid);
    universe_of[uid] = numbers[static_cast<std::size_t>(i % 3)];
  }
  for (const std::uint32_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const auto pick = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
    const auto listed = [&](const std::string& uid) {
      appmodel::Fixture fixture = unit(uid);
      fixture.universe = universe_of[uid];
      return fixture;
    };
    std::vector<appmodel::Fixture> fixtures;
    for (const std::string& uid : uids) fixtures.push_back(listed(uid));
    std::vector<appmodel::UniverseLine> lines;
    for (const std::uint16_t number : numbers) {
      appmodel::UniverseLine line;
      line.universe = number;
      line.port_address = "0:0:" + std::to_string(number);
      for (const std::string& uid : uids)
        if (universe_of[uid] == number) line.uids.push_back(uid);
      lines.push_back(line);
    }
    appmodel::TestAccess::set_snapshots(model.readings(), {});
    appmodel::TestAccess::set_left_alone(model.readings(), {});
    appmodel::TestAccess::set_quirks(model.knowledge_model(), {});
    appmodel::TestAccess::set_universes(model, lines);
    appmodel::TestAccess::set_fixtures(model, fixtures);
    appmodel::TestAccess::set_expanded_universes(model, {1, 2, 3});
    view->sidebar()->flush_rows();
    for (int turn = 0; turn < 100; ++turn) {
      SCOPED_TRACE(turn);
      for (int change = 0, changes = 1 + pick(3); change < changes; ++change) {
        const std::string& uid = uids[static_cast<std::size_t>(pick(kUnits))];
        appmodel::SnapshotsByUid readings = model.readings().snapshots();
        const int what = pick(24);
        if (what < 10) {
          readings[uid] = a_random_read(uid, pick, turn);
          appmodel::TestAccess::set_snapshots(model.readings(), readings);
        } else if (what < 12) {
          readings.erase(uid);
          appmodel::TestAccess::set_snapshots(model.readings(), readings);
        } else if (what < 13) {
          if (const auto found = readings.find(uid); found != readings.end() && found->second) {
            found->second = std::make_shared<findings::snapshot::DiagnosticSnapshot>(*found->second);
            appmodel::TestAccess::set_snapshots(model.readings(), readings);
          }
        } else if (what < 17) {
          // A line's findings: some of its units named, at some severity.
          std::vector<appmodel::UniverseLine> now = model.universes();
          appmodel::UniverseLine& line = now[static_cast<std::size_t>(pick(3))];
          std::vector<findings::line::LineFinding> found;
          for (int k = 0, many = pick(3); k < many; ++k) {
            findings::line::LineFinding finding;
            finding.finding.severity = static_cast<findings::assess::Severity>(pick(3));
            finding.finding.text = "Line finding " + std::to_string(pick(4));
            if (!line.uids.empty())
              finding.uids.push_back(
                  rdm::Uid::parse(line.uids[static_cast<std::size_t>(pick(static_cast<int>(line.uids.size())))]).value());
            found.push_back(finding);
          }
          line.line_findings = findings::line::LineFindingRows(found);
          appmodel::TestAccess::set_universes(model, now);
        } else if (what < 18) {
          name_a_model_file(model, uid, pick);
        } else if (what < 20) {
          // The unit's identity read into the list of units, read otherwise, or not there.
          std::vector<appmodel::Fixture> now = model.fixtures();
          for (appmodel::Fixture& fixture : now)
            if (fixture.uid == uid) {
              if (pick(3) == 0) {
                fixture.identity.reset();
              } else {
                fixture.identity.emplace();
                fixture.identity->model_description =
                    rdm::pid::text::Text{"Model " + std::to_string(pick(3)), std::nullopt};
                fixture.identity->info.dmx_start_address = static_cast<std::uint16_t>(1 + pick(500));
                fixture.identity->info.dmx_footprint = static_cast<std::uint16_t>(pick(3) * 4);
              }
            }
          appmodel::TestAccess::set_fixtures(model, now);
        } else if (what < 21) {
          std::set<std::string> alone;
          for (const std::string& each : uids)
            if (pick(6) == 0) alone.insert(each);
          appmodel::TestAccess::set_left_alone(model.readings(), alone);
        } else if (what < 22) {
          std::vector<appmodel::UniverseLine> now = model.universes();
          appmodel::UniverseLine& line = now[static_cast<std::size_t>(pick(3))];
          if (line.error)
            line.error.reset();
          else
            line.error = "discovery timed out";
          appmodel::TestAccess::set_universes(model, now);
        } else {
          // A unit goes, or comes back.
          std::vector<appmodel::Fixture> now = model.fixtures();
          const auto found =
              std::find_if(now.begin(), now.end(), [&](const appmodel::Fixture& f) { return f.uid == uid; });
          if (found != now.end())
            now.erase(found);
          else
            now.push_back(listed(uid));
          appmodel::TestAccess::set_fixtures(model, now);
        }
      }
      QCoreApplication::processEvents();
      view->sidebar()->flush_rows();
      FixtureListModel fresh(rows->row_sources(), model.reading_model());
      fresh.rebuild();
      ASSERT_EQ(rows_of(*rows), rows_of(fresh));
    }
    // One unit read: its row alone is worked out again, the universes' other rows not looked at.
    const std::string& read = uids[static_cast<std::size_t>(pick(kUnits))];
    if (std::none_of(model.fixtures().begin(), model.fixtures().end(),
                     [&](const appmodel::Fixture& f) { return f.uid == read; }))
      continue;
    appmodel::SnapshotsByUid readings = model.readings().snapshots();
    readings[read] = reading(read, static_cast<std::uint16_t>(1 + pick(500)), 8);
    const std::size_t gathered = rows->facts_gathered();
    appmodel::TestAccess::set_snapshots(model.readings(), readings);
    view->sidebar()->flush_rows();
    EXPECT_EQ(rows->facts_gathered() - gathered, 1u);
    FixtureListModel fresh(rows->row_sources(), model.reading_model());
    fresh.rebuild();
    EXPECT_EQ(rows_of(*rows), rows_of(fresh));
  }
}

// Paced as the program's window paces them, the rows follow a run of reads
// landing one per turn, 2 ms apart, at most once per 16 ms: the first read
// of a quiet spell in the next turn, the rest as the spacing ends, and once
// the reads stop the rows stand as the same rows laid out anew, in place
// (the rows the reads did not touch keep their items). The status panel
// round the list follows the same pace.
TEST_F(SidebarViewTest, PacedRowsFollowARunOfReadsOncePerFrameAndEndOnTheLast) {
  FakeRefreshPace pace;
  SidebarView* sidebar = view->sidebar();
  sidebar->set_pace(&pace);
  FixtureListModel* rows = sidebar->rows();
  constexpr int kUnits = 12;
  const std::vector<std::string> uids = unread_line(kUnits);
  pace.advance(std::chrono::milliseconds(100));
  const auto laid_out_anew = [&] {
    FixtureListModel fresh(rows->row_sources(), model.reading_model());
    fresh.rebuild();
    return rows_of(*rows) == rows_of(fresh);
  };
  const auto item_of = [&](const std::string& uid) {
    return rows->itemFromIndex(rows->find(QString::fromStdString(uid)));
  };
  QStandardItem* last_unit = item_of(uids.back());
  // Unit i read at slot 10 * i, in turn, one per turn.
  appmodel::SnapshotsByUid readings;
  const auto read = [&](int i) {
    const std::string& uid = uids[static_cast<std::size_t>(i)];
    readings[uid] = reading(uid, static_cast<std::uint16_t>(1 + 10 * i), 8);
    appmodel::TestAccess::set_snapshots(model.readings(), readings);
    QCoreApplication::processEvents();
  };
  read(0);
  EXPECT_TRUE(laid_out_anew()) << "the first read of a quiet spell, in the next turn";
  int shown = 0;
  for (int i = 1; i < kUnits - 1; ++i) {
    pace.advance(std::chrono::milliseconds(2));
    // Laid out 16 ms after the first, with every read landed by then.
    if (2 * i % 16 == 0) {
      EXPECT_TRUE(laid_out_anew()) << i;
      ++shown;
    }
    read(i);
    EXPECT_FALSE(laid_out_anew()) << i << ": waits out the frame";
  }
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(item_of(uids.back()), last_unit) << "a row no read touched keeps its item";
  // The reads stop: the last lands when its spacing is out, and nothing waits after it.
  pace.advance(std::chrono::milliseconds(16));
  EXPECT_TRUE(laid_out_anew());
  EXPECT_EQ(pace.waiting(), 0u);
  EXPECT_EQ(item_of(uids.back()), last_unit);
  for (int i = 0; i < kUnits - 1; ++i) EXPECT_TRUE(row(uids[static_cast<std::size_t>(i)]).isValid());

  // The panel's reading Stop shows with the first of a quiet spell's reads
  // in progress, and goes with the last once its spacing is out.
  pace.advance(std::chrono::milliseconds(100));
  auto* stop = sidebar->findChild<QPushButton*>(QStringLiteral("stopReading"));
  ASSERT_NE(stop, nullptr);
  ASSERT_TRUE(stop->isHidden());
  appmodel::TestAccess::set_reading(model.readings(), {uids.back()});
  QCoreApplication::processEvents();
  EXPECT_FALSE(stop->isHidden());
  pace.advance(std::chrono::milliseconds(2));
  appmodel::TestAccess::set_reading(model.readings(), {});
  QCoreApplication::processEvents();
  EXPECT_FALSE(stop->isHidden()) << "waits out the frame";
  pace.advance(std::chrono::milliseconds(14));
  EXPECT_TRUE(stop->isHidden());
}

// A line whose findings pass the bound while many stand one row each (a
// crowded line's read): one turn counts them into their groups, the rows one
// each standing as they were and another turn asked for; the next turns the
// rows into the groups, standing as the findings laid out anew. Findings
// that change between the two turns are counted again first, so the groups
// never show a list that went.
TEST_F(SidebarViewTest, ManyRowsOneEachTurnIntoGroupsOverTwoTurns) {
  using findings::assess::Severity;
  using findings::line::LineFinding;
  FixtureListModel* rows = view->sidebar()->rows();
  rows->set_grouped_over(20);
  rows->set_turned_at_once_up_to(10);
  appmodel::TestAccess::set_roster(model.reading_model(), std::nullopt);
  const auto findings_of = [&](int count) {
    std::vector<LineFinding> out;
    for (int n = 0; n < count; ++n) {
      LineFinding made;
      made.uids = {rdm::Uid::parse(n % 3 == 0 ? a : n % 3 == 1 ? b : c).value()};
      made.finding.severity = n % 5 == 0 ? Severity::Error : Severity::Warning;
      made.finding.id = "line-address-overlap";
      made.finding.text = "finding " + std::to_string(n);
      out.push_back(made);
    }
    return out;
  };
  const auto laid_out_anew = [&] {
    FixtureListModel fresh(rows->row_sources(), model.reading_model());
    fresh.set_grouped_over(20);
    fresh.rebuild();
    return rows_of(*rows) == rows_of(fresh);
  };
  const auto line_rows = [&] { return rows->rowCount(rows->index(0, 0)); };
  for (const bool changed_between : {false, true}) {
    SCOPED_TRACE(changed_between ? "changed between the turns" : "alone");
    appmodel::TestAccess::set_line_findings(model.watch_model(), findings_of(18));
    view->sidebar()->flush_rows();
    ASSERT_FALSE(rows->line_grouped());
    ASSERT_EQ(line_rows(), 18);
    ASSERT_TRUE(laid_out_anew());
    const auto one_each = rows_of(*rows);

    appmodel::TestAccess::set_line_findings(model.watch_model(), findings_of(24));
    view->sidebar()->flush_rows();
    EXPECT_FALSE(rows->line_grouped()) << "counted, not turned";
    EXPECT_EQ(rows_of(*rows), one_each) << "the rows stand as they were";
    EXPECT_TRUE(rows->line_rows_behind());
    if (changed_between) {
      appmodel::TestAccess::set_line_findings(model.watch_model(), findings_of(27));
      view->sidebar()->flush_rows();
      EXPECT_FALSE(rows->line_grouped()) << "counted again";
      EXPECT_EQ(rows_of(*rows), one_each);
      EXPECT_TRUE(rows->line_rows_behind());
    }
    view->sidebar()->flush_rows();
    EXPECT_TRUE(rows->line_grouped());
    EXPECT_EQ(line_rows(), 3);
    EXPECT_TRUE(laid_out_anew());
    EXPECT_FALSE(rows->line_rows_behind());
  }
}

// A crowded line's findings, grouped by unit, change every group's row on
// each unit read: while they stand grouped the rows follow a run of changes
// landing one per turn, 4 ms apart, once per kGroupedFrames spacings (the
// first of a quiet spell in the next turn, the last one such spacing after
// it at the latest), and they stand then as the same findings laid out
// anew. A line whose findings fit one row each again follows at once a frame.
TEST_F(SidebarViewTest, GroupedFindingsFollowARunOfChangesAtTheirOwnSlowerPace) {
  using findings::assess::Severity;
  using findings::line::LineFinding;
  FakeRefreshPace pace;
  SidebarView* sidebar = view->sidebar();
  sidebar->set_pace(&pace);
  FixtureListModel* rows = sidebar->rows();
  std::size_t grouped_over = 20;
  rows->set_grouped_over(grouped_over);
  appmodel::TestAccess::set_roster(model.reading_model(), std::nullopt);
  const auto finding = [](const std::string& unit, int n) {
    LineFinding made;
    made.uids = {rdm::Uid::parse(unit).value()};
    made.finding.severity = n % 7 == 0 ? Severity::Error : Severity::Warning;
    made.finding.id = "line-address-overlap";
    made.finding.text = unit + " finding " + std::to_string(n);
    return made;
  };
  // The findings after `count` changes: a, b and c each in ever more pairs.
  const auto findings_after = [&](int count) {
    std::vector<LineFinding> out;
    for (const std::string& unit : {a, b, c})
      for (int n = 0; n < 8 + count; ++n) out.push_back(finding(unit, n));
    return out;
  };
  const auto laid_out_anew = [&] {
    FixtureListModel fresh(rows->row_sources(), model.reading_model());
    fresh.set_grouped_over(grouped_over);
    fresh.rebuild();
    return rows_of(*rows) == rows_of(fresh);
  };
  const auto change = [&](int count) {
    appmodel::TestAccess::set_line_findings(model.watch_model(), findings_after(count));
    QCoreApplication::processEvents();
  };
  const int spacing = SidebarView::kGroupedFrames * 16;
  for (const bool grouped : {true, false}) {
    SCOPED_TRACE(grouped ? "grouped" : "one row each");
    if (!grouped) rows->set_grouped_over(grouped_over = FixtureListModel::kGroupedOver);
    pace.advance(std::chrono::milliseconds(1000));
    change(0);
    ASSERT_TRUE(laid_out_anew()) << "the first change of a quiet spell, in the next turn";
    ASSERT_EQ(rows->line_grouped(), grouped);
    const int every = grouped ? spacing : 16;
    int shown = 0;
    for (int i = 1; i <= spacing / 2; ++i) {
      pace.advance(std::chrono::milliseconds(4));
      if (4 * i % every == 0) {
        EXPECT_TRUE(laid_out_anew()) << i;
        ++shown;
      } else if (i > 1) {
        EXPECT_FALSE(laid_out_anew()) << i << ": the change before waits out the spacing";
      }
      change(i);
      EXPECT_FALSE(laid_out_anew()) << i << ": waits out the spacing";
    }
    EXPECT_EQ(shown, 2 * spacing / every);
    // The changes stop: the last lands when its spacing is out, and nothing waits after it.
    pace.advance(std::chrono::milliseconds(every));
    EXPECT_TRUE(laid_out_anew());
    EXPECT_EQ(pace.waiting(), 0u);
  }
}

// Reads landing in turns that have had their share of the GUI thread (the
// reads' answers took it) put the rows off, never lose them: with the turns
// spent at random, a read landing while the rows are put off joins them,
// the rows catch up within two spacings of the last read (one of pacing,
// one put off), and they stand then as the rows laid out anew.
TEST_F(SidebarViewTest, RowsPutOffBySpentTurnsCatchUpWithinTwoFrames) {
  FakeRefreshPace pace;
  SidebarView* sidebar = view->sidebar();
  sidebar->set_pace(&pace);
  FixtureListModel* rows = sidebar->rows();
  constexpr int kUnits = 16;
  const std::vector<std::string> uids = unread_line(kUnits);
  const auto laid_out_anew = [&] {
    FixtureListModel fresh(rows->row_sources(), model.reading_model());
    fresh.rebuild();
    return rows_of(*rows) == rows_of(fresh);
  };
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    pace.advance(std::chrono::milliseconds(100));
    appmodel::SnapshotsByUid readings;
    for (int read = 0; read < 40; ++read) {
      const std::string& uid = uids[static_cast<std::size_t>(pick(kUnits))];
      readings[uid] = reading(uid, static_cast<std::uint16_t>(1 + 10 * pick(40)), static_cast<std::uint16_t>(1 + pick(16)));
      pace.spent = pick(3) > 0;
      appmodel::TestAccess::set_snapshots(model.readings(), readings);
      QCoreApplication::processEvents();
      pace.advance(std::chrono::milliseconds(pick(4)));
      if (pick(4) == 0) {
        // A quiet spell, its turns spent at random: caught up two spacings on.
        for (int turn = 0; turn < 34; ++turn) {
          pace.spent = pick(2) == 0;
          pace.advance(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(laid_out_anew()) << read;
      }
    }
    for (int turn = 0; turn < 34; ++turn) {
      pace.spent = true;
      pace.advance(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(laid_out_anew()) << "every turn spent, caught up still";
    EXPECT_EQ(pace.waiting(), 0u);
  }
}

TEST_F(SidebarViewTest, ALookIsWorkedOutOncePerChangeAndOnlyItsRowIsLaidOutAgain) {
  SidebarView* sidebar = view->sidebar();
  FixtureListModel* rows = sidebar->rows();
  FixtureRowDelegate* delegate = sidebar->delegate();
  QTreeView* list = sidebar->list();
  const std::string d = "7FF1:00000004";
  const std::vector<std::string> uids{a, b, c, d};
  // The turn ends, the list lays its rows out and draws them.
  const auto lay_out = [&] {
    QCoreApplication::processEvents();
    for (const std::string& uid : uids)
      if (const QModelIndex at = rows->find(QString::fromStdString(uid)); at.isValid()) (void)list->visualRect(at);
    (void)list->grab();
  };
  lay_out();

  struct Case {
    const char* what;
    std::function<void()> change;
    std::set<std::string> worked_out;  // whose looks are worked out again, and measured again
    std::set<std::string> told;        // whose rows say they changed
    int tellings;                      // in how many ranges: rows below one another go as one
  };
  const std::vector<Case> cases{
      {"nothing changed: the same readings again",
       [&] { appmodel::TestAccess::set_snapshots(model.readings(), {{a, reading(a, 17, 16)}, {b, reading(b, 1, 16)}}); },
       {},
       {},
       0},
      {"one unit changed: left alone", [&] { appmodel::TestAccess::set_left_alone(model.readings(), {a}); }, {a}, {a}, 1},
      {"every unit changed: an assistant watches them all",
       [&] { appmodel::TestAccess::set_agent_monitor_uids(model.agent_model(), {a, b, c}); },
       {a, b, c},
       {a, b, c},
       1},
      {"a unit gone and another come",
       [&] {
         std::vector<appmodel::Fixture> fixtures;
         for (const appmodel::Fixture& fixture : model.fixtures())
           if (fixture.uid != c) fixtures.push_back(fixture);
         fixtures.push_back(unit(d));
         appmodel::TestAccess::set_fixtures(model, fixtures);
       },
       {d},
       {},
       0},
  };
  for (const Case& step : cases) {
    SCOPED_TRACE(step.what);
    const std::size_t looks = rows->looks_worked_out();
    std::map<std::string, int> measured;
    for (const std::string& uid : uids) measured[uid] = delegate->times_measured(QString::fromStdString(uid));
    QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
    step.change();
    lay_out();
    EXPECT_EQ(rows->looks_worked_out() - looks, step.worked_out.size());
    std::set<std::string> told;
    for (const QList<QVariant>& change : changed) {
      const QModelIndex first = change.at(0).toModelIndex();
      const QModelIndex last = change.at(1).toModelIndex();
      ASSERT_EQ(first.parent(), last.parent());
      ASSERT_LE(first.row(), last.row());
      for (int at = first.row(); at <= last.row(); ++at)
        told.insert(first.siblingAtRow(at).data(FixtureListModel::IdRole).toString().toStdString());
    }
    EXPECT_EQ(told, step.told);
    EXPECT_EQ(changed.count(), step.tellings);
    // Told in ranges or a row at a time, the list stands and draws as one laid out anew.
    std::map<std::string, QRect> stands;
    for (const std::string& uid : uids)
      if (const QModelIndex at = rows->find(QString::fromStdString(uid)); at.isValid()) stands[uid] = list->visualRect(at);
    const QImage drawn = list->grab().toImage();
    list->doItemsLayout();
    for (const auto& [uid, rect] : stands) EXPECT_EQ(list->visualRect(rows->find(QString::fromStdString(uid))), rect) << uid;
    EXPECT_EQ(list->grab().toImage(), drawn);
    for (const std::string& uid : uids)
      EXPECT_EQ(delegate->times_measured(QString::fromStdString(uid)) - measured[uid],
                step.worked_out.contains(uid) ? 1 : 0)
          << uid;
  }
  // What the rows show is the look worked out last.
  EXPECT_EQ(row(d).data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("Not read yet"));
  EXPECT_FALSE(row(c).isValid());
  EXPECT_EQ(delegate->tooltip_at(row(b), list->visualRect(row(b)),
                                 list->visualRect(row(b)).topRight() + QPoint(-12, 12)),
            QStringLiteral("An assistant is watching the whole line"));
}

// The rows' texts are cut to their room once per text and width: a repaint
// of the same rows cuts none again, and draws what a fresh delegate draws.
TEST_F(SidebarViewTest, ARepaintCutsNoTextAgain) {
  SidebarView* sidebar = view->sidebar();
  FixtureRowDelegate* delegate = sidebar->delegate();
  QTreeView* list = sidebar->list();
  QCoreApplication::processEvents();
  const QImage first = list->grab().toImage();
  const int cut = delegate->texts_elided();
  EXPECT_GT(cut, 0);
  const QImage again = list->grab().toImage();
  EXPECT_EQ(delegate->texts_elided(), cut);
  EXPECT_EQ(again, first);
  // A narrower list cuts its texts at the new widths.
  const int wide = list->width();
  list->setFixedWidth(wide - 40);
  QCoreApplication::processEvents();
  ASSERT_EQ(list->width(), wide - 40);
  const QImage narrower = list->grab().toImage();
  EXPECT_GT(delegate->texts_elided(), cut);
  auto* fresh = new FixtureRowDelegate(sidebar->rows()->row_sources(), list);
  list->setItemDelegate(fresh);
  QCoreApplication::processEvents();
  EXPECT_EQ(list->grab().toImage(), narrower);
  EXPECT_GT(fresh->texts_elided(), 0);
}

// The list asks every row's height again at each of its layouts, and a
// line of many units lays out on each change: a row keeps its height until
// its own data or the text scale change, and only the rows that did are
// measured (their texts wrapped) again; a row whose data changed stands as tall
// as it now is.
TEST_F(SidebarViewTest, ARowKeepsItsHeightUntilItChanges) {
  SidebarView* sidebar = view->sidebar();
  FixtureListModel* rows = sidebar->rows();
  FixtureRowDelegate* delegate = sidebar->delegate();
  QTreeView* list = sidebar->list();
  const auto line_finding = [](const std::string& text) { return warning_finding(text); };
  const std::string long_text =
      "Two units share slots 17 to 32: each answers for the other's channels, so neither can be set apart.";
  const auto one = line_finding(long_text), two = line_finding("Slot 512 runs past the line."),
             three = line_finding("A unit answers for another.");
  auto unresolved = [](const std::string& text) {
    findings::assess::UnresolvedUid entry;
    entry.uid = rdm::Uid::parse("7FF1:000000A0").value();
    entry.finding.severity = findings::assess::Severity::Warning;
    entry.finding.text = text;
    return entry;
  };
  appmodel::TestAccess::set_line_findings(model.watch_model(), {one, two});
  appmodel::TestAccess::set_unresolved(model.reading_model(), {unresolved("Two units answer at once.")});
  const auto lay_out = [&] {
    sidebar->flush_rows();
    QCoreApplication::processEvents();
    (void)list->grab();
  };
  lay_out();
  const auto height_of = [&](const QModelIndex& at) { return list->visualRect(at).height(); };
  const auto unresolved_row = [&] {
    const QModelIndex section = rows->index(0, 0);
    EXPECT_EQ(section.data().toString(), QStringLiteral("Could not be listed"));
    return rows->index(0, 0, section);
  };

  struct Case {
    const char* what;
    std::function<void()> change;
    int worked_out;  // row heights worked out again
    int wrapped;     // finding texts wrapped to measure them
    std::function<void()> check;
  };
  int unit_height = 0, unresolved_height = 0;
  const std::vector<Case> cases{
      {"the list lays itself out again", [&] { list->doItemsLayout(); }, 0, 0, [] {}},
      {"a finding added: its row alone",
       [&] { appmodel::TestAccess::set_line_findings(model.watch_model(), {one, two, three}); }, 1, 1, [] {}},
      {"the line's findings gone and back: their section and rows, the texts they had not wrapped again",
       [&] {
         appmodel::TestAccess::set_line_findings(model.watch_model(), {});
         lay_out();
         appmodel::TestAccess::set_line_findings(model.watch_model(), {one, two, three});
       },
       4, 0, [] {}},
      {"a unit left alone: its row, one line taller",
       [&] {
         unit_height = height_of(row(a));
         appmodel::TestAccess::set_left_alone(model.readings(), {a});
       },
       1, 0, [&] { EXPECT_GT(height_of(row(a)), unit_height); }},
      {"an unresolved unit's finding grows: its row, taller",
       [&] {
         unresolved_height = height_of(unresolved_row());
         appmodel::TestAccess::set_unresolved(model.reading_model(), {unresolved(long_text + " " + long_text)});
       },
       1, 1, [&] { EXPECT_GT(height_of(unresolved_row()), unresolved_height); }},
  };
  for (const Case& step : cases) {
    SCOPED_TRACE(step.what);
    const int worked_out = delegate->heights_worked_out();
    const int wrapped = delegate->texts_wrapped();
    step.change();
    lay_out();
    EXPECT_EQ(delegate->heights_worked_out() - worked_out, step.worked_out);
    EXPECT_EQ(delegate->texts_wrapped() - wrapped, step.wrapped);
    step.check();
  }
  // The list draws as the same rows laid out anew by a delegate that kept nothing.
  const QImage drawn = list->grab().toImage();
  FixtureListModel fresh_rows(rows->row_sources(), model.reading_model());
  fresh_rows.rebuild();
  list->setModel(&fresh_rows);
  list->expandAll();
  list->setItemDelegate(new FixtureRowDelegate(rows->row_sources(), list));
  lay_out();
  EXPECT_EQ(list->grab().toImage(), drawn);
  list->setModel(rows);
}

// A long line's findings fill the list above its units: a unit changing
// below the visible rows is measured again itself, and the finding rows
// between are not measured on the way down to it (nor their texts wrapped);
// scrolled down, the list draws as one laid out anew.
TEST_F(SidebarViewTest, AChangeBelowTheVisibleRowsMeasuresNoRowOnTheWayToIt) {
  SidebarView* sidebar = view->sidebar();
  FixtureListModel* rows = sidebar->rows();
  FixtureRowDelegate* delegate = sidebar->delegate();
  QTreeView* list = sidebar->list();
  std::vector<findings::line::LineFinding> many;
  for (int i = 0; i < 40; ++i)
    many.push_back(warning_finding("Unit " + std::to_string(i + 1) +
                                   " and the next share slots 17 to 32: each answers for the other's channels, so "
                                   "neither can be set apart."));
  appmodel::TestAccess::set_line_findings(model.watch_model(), many);
  const auto lay_out = [&] {
    sidebar->flush_rows();
    QCoreApplication::processEvents();
    (void)list->grab();
  };
  lay_out();
  // The units lie below the visible rows (asked without placing any row).
  ASSERT_GT(list->verticalScrollBar()->maximum(), 20);
  ASSERT_EQ(list->indexAt(QPoint(0, list->viewport()->height() - 1)).parent().data().toString(), QStringLiteral("Line"));

  struct Case {
    const char* what;
    std::function<void()> change;
    int worked_out;  // row heights worked out again
  };
  const std::vector<Case> cases{
      {"a unit left alone", [&] { appmodel::TestAccess::set_left_alone(model.readings(), {a}); }, 1},
      {"two units left alone, one of them again", [&] { appmodel::TestAccess::set_left_alone(model.readings(), {a, b}); }, 1},
      {"none left alone", [&] { appmodel::TestAccess::set_left_alone(model.readings(), {}); }, 2},
  };
  for (const Case& step : cases) {
    SCOPED_TRACE(step.what);
    const int worked_out = delegate->heights_worked_out();
    const int wrapped = delegate->texts_wrapped();
    step.change();
    lay_out();
    EXPECT_EQ(delegate->heights_worked_out() - worked_out, step.worked_out);
    EXPECT_EQ(delegate->texts_wrapped() - wrapped, 0);
  }
  // Scrolled to the units, every row lies where a fresh list places it.
  list->scrollToBottom();
  lay_out();
  const QImage drawn = list->grab().toImage();
  const int scrolled = list->verticalScrollBar()->value();
  FixtureListModel fresh_rows(rows->row_sources(), model.reading_model());
  fresh_rows.rebuild();
  list->setModel(&fresh_rows);
  list->expandAll();
  list->setItemDelegate(new FixtureRowDelegate(rows->row_sources(), list));
  lay_out();
  list->verticalScrollBar()->setValue(scrolled);
  lay_out();
  EXPECT_EQ(list->grab().toImage(), drawn);
  list->setModel(rows);
}

// Thousands of findings between the rows in view and a row the list repaints
// beside them (the row chosen before, as a unit is chosen elsewhere and the
// list scrolls to it): the rows between stay unmeasured (placing that row
// would add up the height of each, wrapped).
TEST_F(SidebarViewTest, TheRowChosenBeforeFarAboveTheRowsInViewMeasuresNoRowOnTheWayToIt) {
  SidebarView* sidebar = view->sidebar();
  FixtureListModel* rows = sidebar->rows();
  FixtureRowDelegate* delegate = sidebar->delegate();
  QTreeView* list = sidebar->list();
  constexpr int kFindings = 2000;
  const auto lay_out = [&] { lay_out_list(); };
  // The section's row chosen and in view, the findings told anew and measured
  // at another width (a pixel narrower or wider) as the list needs them.
  list->setFocus();
  tell_many_findings(kFindings);
  lay_out();
  list->header()->resizeSection(0, list->header()->sectionSize(0) - 1);
  lay_out();
  list->scrollToTop();
  list->selectionModel()->setCurrentIndex(rows->index(0, 0), QItemSelectionModel::ClearAndSelect);
  lay_out();
  ASSERT_EQ(rows->index(0, 0).data().toString(), QStringLiteral("Line"));
  ASSERT_EQ(rows->rowCount(rows->index(0, 0)), kFindings);
  ASSERT_GT(list->verticalScrollBar()->maximum(), kFindings / 2);
  const auto in_view = [&](const QModelIndex& index) {
    return list->viewport()->rect().intersects(list->visualRect(index));
  };
  ASSERT_TRUE(in_view(list->currentIndex()));
  const int asked = delegate->heights_asked();
  const int worked_out = delegate->heights_worked_out();
  appmodel::TestAccess::set_selected_uid(model, a);
  lay_out();
  // A page of rows at most: those in view, and those the list passes on its way to the chosen row.
  EXPECT_LE(delegate->heights_worked_out() - worked_out, 60);
  EXPECT_LE(delegate->heights_asked() - asked, 120);
  EXPECT_EQ(list->currentIndex(), row(a));
  EXPECT_TRUE(in_view(row(a)));
  EXPECT_FALSE(in_view(rows->index(0, 0)));
}

// Page Down from a current row far above the rows in view (the list
// scrolled away from it), and Page Up from one far below, with the rows
// measured anew at another width: only the page they go is measured, not
// every row between that row and the view, and they reach the row the
// same key reaches from that row in view.
TEST_F(SidebarViewTest, APageFromACurrentRowFarFromTheRowsInViewMeasuresOnlyThatPage) {
  SidebarView* sidebar = view->sidebar();
  FixtureListModel* rows = sidebar->rows();
  FixtureRowDelegate* delegate = sidebar->delegate();
  QTreeView* list = sidebar->list();
  constexpr int kFindings = 2000;
  list->setFocus();
  tell_many_findings(kFindings);
  lay_out_list();
  const QModelIndex line = rows->index(0, 0);
  ASSERT_EQ(line.data().toString(), QStringLiteral("Line"));
  ASSERT_EQ(rows->rowCount(line), kFindings);
  const auto in_view = [&](const QModelIndex& index) {
    return list->viewport()->rect().intersects(list->visualRect(index));
  };
  struct Case {
    const char* what;
    int from;  // the current row, a finding of the Line section
    Qt::Key key;
    bool view_at_end;  // else at the top
  };
  const std::vector<Case> cases{
      {"Page Down from far above", 10, Qt::Key_PageDown, true},
      {"Page Up from far below", 1500, Qt::Key_PageUp, false},
      {"Page Down from far below", 1500, Qt::Key_PageDown, false},
      {"Page Up from far above", 10, Qt::Key_PageUp, true},
  };
  int narrower = 1;
  for (const Case& step : cases) {
    SCOPED_TRACE(step.what);
    const QModelIndex from = rows->index(step.from, 0, line);
    list->selectionModel()->setCurrentIndex(from, QItemSelectionModel::ClearAndSelect);
    lay_out_list();
    if (step.view_at_end)
      list->scrollToBottom();
    else
      list->scrollToTop();
    list->header()->resizeSection(0, list->header()->sectionSize(0) - narrower);
    narrower = -narrower;
    lay_out_list();
    ASSERT_FALSE(in_view(from));
    const int asked = delegate->heights_asked();
    const int worked_out = delegate->heights_worked_out();
    QTest::keyClick(list, step.key);
    lay_out_list();
    // A page of rows at most: those it goes, which are then in view.
    EXPECT_LE(delegate->heights_worked_out() - worked_out, 60);
    EXPECT_LE(delegate->heights_asked() - asked, 120);
    const QPersistentModelIndex reached = list->currentIndex();
    ASSERT_TRUE(reached.isValid());
    EXPECT_TRUE(in_view(reached));
    EXPECT_GT(std::abs(reached.row() - step.from), 2) << "a page of rows, not a row";
    // The tree's own way, from the same row in view.
    list->selectionModel()->setCurrentIndex(from, QItemSelectionModel::ClearAndSelect);
    list->scrollTo(from, step.key == Qt::Key_PageDown ? QAbstractItemView::PositionAtTop
                                                      : QAbstractItemView::PositionAtBottom);
    lay_out_list();
    ASSERT_TRUE(in_view(from));
    QTest::keyClick(list, step.key);
    EXPECT_EQ(list->currentIndex().row(), reached.row());
    EXPECT_EQ(list->currentIndex().parent(), reached.parent());
  }
}

}  // namespace sidebar_view_test
}  // namespace veltrix::ui

namespace veltrix::ui {
namespace sidebar_view_test {

// A read starting sets several of the panel's fields in one turn: the panel
// round the list follows them once, after the turn, with all of them.
TEST_F(SidebarViewTest, ThePanelFollowsTheModelOncePerTurn) {
  SidebarView* sidebar = view->sidebar();
  QCoreApplication::processEvents();
  auto* status = sidebar->findChild<QLabel*>(QStringLiteral("statusLabel"));
  auto* stop = sidebar->findChild<QPushButton*>(QStringLiteral("stopReading"));
  ASSERT_NE(status, nullptr);
  ASSERT_NE(stop, nullptr);
  const int before = sidebar->refreshes();
  appmodel::TestAccess::set_busy(model, true);
  appmodel::TestAccess::set_scanning(model.readings(), true);
  appmodel::TestAccess::set_reading(model.readings(), {a});
  appmodel::TestAccess::set_connection(model, Connection::connected("Simulator · bench two"));
  appmodel::TestAccess::set_unlabelled_lit(model.output_model(), {a});
  appmodel::TestAccess::set_identifying(model.output_model(), {a});
  EXPECT_EQ(sidebar->refreshes(), before) << "not before the turn ends";
  QCoreApplication::processEvents();
  EXPECT_EQ(sidebar->refreshes() - before, 1);
  EXPECT_TRUE(status->text().startsWith(QStringLiteral("Simulator · bench two"))) << status->text().toStdString();
  EXPECT_TRUE(stop->isVisibleTo(view.get()));
  EXPECT_TRUE(sidebar->findChild<QWidget*>(QStringLiteral("unlabelledBar"))->isVisibleTo(view.get()));
  // Nothing more is asked: nothing more is done.
  QCoreApplication::processEvents();
  EXPECT_EQ(sidebar->refreshes() - before, 1);
  // The read ends: the stop goes in the turn after.
  appmodel::TestAccess::set_reading(model.readings(), {});
  appmodel::TestAccess::set_scanning(model.readings(), false);
  appmodel::TestAccess::set_busy(model, false);
  QCoreApplication::processEvents();
  EXPECT_EQ(sidebar->refreshes() - before, 2);
  EXPECT_FALSE(stop->isVisibleTo(view.get()));
}

// The footer's Stop takes on the look changed to while it shows, and stands
// no wider than its word and the room beside it, that room from its font.
// A style sheet's padding had held the room at 8 pixels a side and the
// button in the light look it was polished in.
TEST_F(SidebarViewTest, TheFootersStopTakesOnALookChangedToWhileShownNoWiderThanItsWord) {
  const marks_in_look::LookRestored restored;
  marks_in_look::take_on(false);
  TextScaleStyle style(QStringLiteral("Fusion"));
  SidebarView* sidebar = view->sidebar();
  auto* stop = sidebar->findChild<QPushButton*>(QStringLiteral("stopReading"));
  ASSERT_NE(stop, nullptr);
  stop->setStyle(&style);
  appmodel::TestAccess::set_reading(model.readings(), {a});
  QCoreApplication::processEvents();
  ASSERT_TRUE(stop->isVisibleTo(view.get()));
  const QFontMetrics words = stop->fontMetrics();
  EXPECT_LT(stop->sizeHint().width() - words.horizontalAdvance(stop->text()), words.height())
      << stop->sizeHint().width() << " about a word " << words.horizontalAdvance(stop->text()) << " wide";
  for (const bool dark : {true, false}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    marks_in_look::take_on(dark);
    const QPalette look = marks_in_look::look(dark);
    EXPECT_EQ(stop->palette().color(QPalette::Button), look.color(QPalette::Button));
    EXPECT_EQ(stop->palette().color(QPalette::ButtonText), look.color(QPalette::ButtonText));
  }
  stop->setStyle(nullptr);
}

TEST_F(SidebarViewTest, TheBackupLineConfirmsABackupAndOpensTheBackupsTabOnTrouble) {
  using Result = appmodel::ScheduledBackupResult;
  auto* line = view->sidebar()->findChild<QToolButton*>(QStringLiteral("backupResult"));
  ASSERT_NE(line, nullptr);
  EXPECT_FALSE(line->isVisibleTo(view.get()));
  const QString archive = QDir::homePath() + QStringLiteral("/Backups/bench.zip");
  appmodel::TestAccess::set_backup_from_menu(model.backup_model(), Result{
      std::chrono::system_clock::now(), Result::Written{archive.toStdString(), 0, std::nullopt}});
  ASSERT_TRUE(veltrix::testing::wait_until([&] { return line->isVisibleTo(view.get()); }))
      << "Back Up Now is confirmed under the list";
  EXPECT_EQ(line->text(), QStringLiteral("Backed up"));
  EXPECT_EQ(line->toolTip(), QStringLiteral("~/Backups/bench.zip"));
  line->click();
  EXPECT_EQ(services.platform->revealed, std::vector<QString>{archive});

  appmodel::TestAccess::set_backup_from_menu(model.backup_model(), 
      Result{std::chrono::system_clock::now(), Result::Unreachable{"/media/usb"}});
  ASSERT_TRUE(veltrix::testing::wait_until([&] { return line->text() == QStringLiteral("Backup folder not found"); }));
  line->click();
  EXPECT_EQ(model.settings_tab(), appmodel::SettingsTab::Backups);

  appmodel::TestAccess::set_scheduled_backup_running(model.backup_model(), true);
  ASSERT_TRUE(veltrix::testing::wait_until([&] { return !line->isVisibleTo(view.get()); }));
  auto* running = view->sidebar()->findChild<QLabel*>(QStringLiteral("backupStatus"));
  EXPECT_EQ(running->text(), QStringLiteral("Backing up…"));
  appmodel::TestAccess::set_scheduled_backup_running(model.backup_model(), false);
  appmodel::TestAccess::set_backup_from_menu(model.backup_model(), std::nullopt);
  ASSERT_TRUE(veltrix::testing::wait_until([&] { return !running->isVisibleTo(view.get()); }));
  EXPECT_FALSE(line->isVisibleTo(view.get()));
  EXPECT_FALSE(running->isVisibleTo(view.get()));
}

}  // namespace sidebar_view_test
}  // namespace veltrix::ui

namespace veltrix::ui {
namespace sidebar_view_test {

TEST_F(SidebarViewTest, TheCaptureOfferSitsInTheReportAndAnotherUnitOpensAtTheTop) {
  appmodel::TestAccess::set_pid_exports(model.library_model(), {{a, pid_capture_test::one_new_pid(0x7FF1, "Spiider", "Robe")}});
  appmodel::TestAccess::set_mode(model, appmodel::DetailMode::Report);
  appmodel::TestAccess::set_selected_uid(model, a);
  UnitPane* pane = view->unit_pane();
  auto* banner = pane->findChild<QWidget*>(QStringLiteral("pidCaptureBanner"));
  auto* report = pane->findChild<QWidget*>(QStringLiteral("reportBody"));
  ASSERT_NE(banner, nullptr);
  ASSERT_NE(report, nullptr);
  ASSERT_TRUE(veltrix::testing::wait_until([&] { return banner->isVisible(); }));
  EXPECT_TRUE(report->isAncestorOf(banner)) << "inside the report's body";
  auto* column = qobject_cast<QBoxLayout*>(banner->parentWidget()->layout());  // the report's banners
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->indexOf(banner), column->indexOf(pane->findChild<QWidget*>(QStringLiteral("leftAloneBanner"))) + 1)
      << "below the left-alone banner";
  appmodel::TestAccess::set_mode(model, appmodel::DetailMode::Monitor);
  ASSERT_TRUE(veltrix::testing::wait_until([&] { return !banner->isVisible(); })) << "the report's, not the monitor's";
  appmodel::TestAccess::set_mode(model, appmodel::DetailMode::Report);

  QScrollBar* bar = pane->report_view()->verticalScrollBar();
  bar->setRange(0, 1000);
  bar->setValue(600);
  appmodel::TestAccess::set_selected_uid(model, b);
  EXPECT_TRUE(veltrix::testing::wait_until([&] { return bar->value() == 0; }))
      << "the next unit's report opens at its top";
}

TEST_F(SidebarViewTest, AReadingNotFiledIsSaidAboveItsReport) {
  appmodel::TestAccess::set_not_filed(model.readings(), {{a, "/bench/captures: Permission denied"}});
  appmodel::TestAccess::set_mode(model, appmodel::DetailMode::Report);
  appmodel::TestAccess::set_selected_uid(model, a);
  UnitPane* pane = view->unit_pane();
  auto* banner = pane->findChild<QWidget*>(QStringLiteral("notFiledBanner"));
  auto* text = pane->findChild<QLabel*>(QStringLiteral("notFiledText"));
  ASSERT_NE(banner, nullptr);
  ASSERT_NE(text, nullptr);
  ASSERT_TRUE(veltrix::testing::wait_until([&] { return banner->isVisible(); }));
  EXPECT_EQ(text->text(), QStringLiteral("This reading was not filed, so the unit's history and repair sheet lack "
                                         "it: /bench/captures: Permission denied"));
  appmodel::TestAccess::set_selected_uid(model, b);
  ASSERT_TRUE(veltrix::testing::wait_until([&] { return !banner->isVisible(); })) << "another unit's was filed";
  appmodel::TestAccess::set_selected_uid(model, a);
  ASSERT_TRUE(veltrix::testing::wait_until([&] { return banner->isVisible(); }));
  appmodel::TestAccess::set_not_filed(model.readings(), {});
  ASSERT_TRUE(veltrix::testing::wait_until([&] { return !banner->isVisible(); })) << "filed by a later reading";
}

}  // namespace sidebar_view_test
}  // namespace veltrix::ui
