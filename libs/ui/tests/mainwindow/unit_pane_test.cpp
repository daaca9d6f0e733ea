// The unit pane follows the model once per turn of the event loop: several
// of the unit's records set in one turn redraw its report once, with all of
// them; a read, whose records land in turns of their own, redraws it once
// they are all in. Its banners keep their room, and its mode switch reads
// the mode shown as chosen on either palette.

#include "veltrix/appmodel/settings.hpp"
#include "veltrix/ui/mainwindow/unit_pane.hpp"

#include <gtest/gtest.h>

#include <QtGui/QFontMetrics>
#include <QtGui/QPaintEvent>
#include <QtCore/QPointer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <vector>
#include <memory>
#include <string>

#include "../report/report_records.hpp"
#include "library/pid_capture_records.hpp"
#include "fake_line_fixture.hpp"
#include "model_fixture.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/ui/report/report_header.hpp"
#include "veltrix/ui/report/report_view.hpp"
#include "veltrix/ui/mainwindow/content_view.hpp"
#include "veltrix/ui/toolbox/page_stack.hpp"
#include "veltrix/ui/shell/turn_budget.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "../toolbox/button_fill.hpp"
#include "../toolbox/cut_cells.hpp"
#include "../toolbox/large_desktops.hpp"
#include "veltrix/ui/startup/startup.hpp"
#include "veltrix/ui/toolbox/banner_stack.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/text_scale_style.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/appmodel/setting_keys.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::ui {
namespace unit_pane_test {

using appmodel::AppModel;
using findings::assess::Severity;

TEST(UnitPane, RecordsSetInOneTurnRedrawTheReportOnce) {
  appmodel::ModelServicesForTest services;
  AppModel model(services.services());
  UnitPane pane(UnitPane::Models::of(model), [](const QString&) {});
  pane.resize(1000, 800);
  pane.show();
  auto s = report_test::minimal_snapshot();
  s.problems = {report_test::sentence("p", "DEVICE_LABEL timed out")};
  s.extras.findings = {report_test::finding(Severity::Error, "comms-errors", "3 corrupt frames")};
  const std::string uid = s.uid.to_string();
  appmodel::TestAccess::set_snapshots(model.readings(), 
      {{uid, std::make_shared<const findings::snapshot::DiagnosticSnapshot>(s)}});
  pane.set_uid(uid);
  ASSERT_EQ(pane.body(), UnitBody::Report);
  ReportView* report = pane.report_view();
  // The report drawn whole (another unit's is drawn a part per turn).
  for (int turn = 0; turn < 100 && report->drawing(); ++turn) QApplication::processEvents();
  ASSERT_FALSE(report->drawing());

  // A read lands: the snapshot, the model's quirks and the identify state, in turn.
  const int fills = report->section_fills();
  auto later = s;
  later.taken_at_unix_ms += 60'000;
  later.problems.push_back(report_test::sentence("p", "SENSOR_VALUE timed out"));
  appmodel::TestAccess::set_snapshots(model.readings(), 
      {{uid, std::make_shared<const findings::snapshot::DiagnosticSnapshot>(later)}});
  knowledge::quirks::QuirkReport quirks;
  quirks.quirks = {{"late", report_test::sentence("n", "Answers late"), "bench notes", {}}};
  appmodel::TestAccess::set_quirks(model.knowledge_model(), {{uid, quirks}});
  appmodel::TestAccess::set_identifying(model.output_model(), {uid});
  // Nothing is drawn inside the turn that changed the records.
  EXPECT_EQ(report->section_fills(), fills);
  EXPECT_EQ(report->inputs()->snapshot->taken_at_unix_ms, s.taken_at_unix_ms);
  QApplication::processEvents();
  // Once drawn: each section whose records changed filled once, with every
  // record (the quirks' device state and the problems; the rest rest on
  // records the read left as they were).
  const std::vector<ReportPart> shown = report->shown_parts();
  const auto boxed = std::count_if(shown.begin(), shown.end(), [&](ReportPart part) {
    return part == ReportPart::DeviceState || part == ReportPart::Problems;
  });
  ASSERT_EQ(boxed, 2);
  EXPECT_EQ(report->section_fills() - fills, boxed);
  EXPECT_EQ(report->inputs()->snapshot->taken_at_unix_ms, later.taken_at_unix_ms);
  EXPECT_EQ(report->inputs()->quirks, quirks);
  EXPECT_TRUE(report->inputs()->is_identifying);
  // Asked again with nothing changed: nothing is drawn.
  appmodel::TestAccess::set_identifying(model.output_model(), {uid, "7FF1:00000043"});
  QApplication::processEvents();
  EXPECT_EQ(report->section_fills() - fills, boxed);
}

// A unit pane shown, and a unit read whose report it has not shown yet;
// the test's passes of the loop are turns, as the program's are.
class UnitPaneShown : public ::testing::Test {
 protected:
  void SetUp() override {
    pane.resize(1000, 800);
    pane.show();
    QApplication::processEvents();
    s.problems = {report_test::sentence("p", "DEVICE_LABEL timed out")};
    s.extras.findings = {report_test::finding(Severity::Error, "comms-errors", "3 corrupt frames")};
    uid = s.uid.to_string();
    appmodel::TestAccess::set_snapshots(model.readings(),
                                        {{uid, std::make_shared<const findings::snapshot::DiagnosticSnapshot>(s)}});
  }

  TurnBudget::EachPassATurn passes;
  appmodel::ModelServicesForTest services;
  AppModel model{services.services()};
  UnitPane pane{UnitPane::Models::of(model), [](const QString&) {}};
  findings::snapshot::DiagnosticSnapshot s = report_test::minimal_snapshot();
  std::string uid;
};

// A report that takes the place of another body is drawn out of sight in
// its turn and comes into sight in a later one, once laid out and painted
// unseen; the parts waiting come in only from the turn after the one it
// shows in. A body asked for meanwhile (the monitor) keeps the report out of
// sight, and a flush brings it at once.
TEST_F(UnitPaneShown, AReportTakingAnotherBodysPlaceComesIntoSightInALaterTurnThanItIsDrawn) {
  ReportView* report = pane.report_view();

  pane.set_uid(uid);
  EXPECT_EQ(pane.body(), UnitBody::Report);
  ASSERT_TRUE(report->inputs().has_value()) << "drawn in its turn";
  EXPECT_EQ(report->inputs()->snapshot->uid, s.uid);
  EXPECT_FALSE(pane.report_in_sight());
  EXPECT_FALSE(report->isVisible());
  ASSERT_TRUE(report->drawing()) << "the parts after the first wait";
  const int fills = report->section_fills();
  const std::vector<ReportPart> parts = report->shown_parts();
  QApplication::processEvents();
  EXPECT_FALSE(pane.report_in_sight()) << "the turn after it is drawn lays it out unseen";
  for (int turn = 0; turn < 30 && !pane.report_in_sight(); ++turn) QApplication::processEvents();
  EXPECT_TRUE(pane.report_in_sight());
  EXPECT_TRUE(report->isVisible());
  EXPECT_EQ(report->section_fills(), fills) << "the turn it shows in draws no part";
  EXPECT_EQ(report->shown_parts(), parts);
  for (int turn = 0; turn < 100 && report->drawing(); ++turn) QApplication::processEvents();
  EXPECT_FALSE(report->drawing());
  EXPECT_GT(report->section_fills(), fills);

  // The monitor asked for while the report is on its way: the report stays out of sight.
  appmodel::TestAccess::set_mode(model, appmodel::DetailMode::Monitor);
  pane.flush();
  ASSERT_FALSE(pane.report_in_sight());
  appmodel::TestAccess::set_mode(model, appmodel::DetailMode::Report);
  pane.flush();
  EXPECT_TRUE(pane.report_in_sight()) << "a flush brings it at once";
  appmodel::TestAccess::set_mode(model, appmodel::DetailMode::Monitor);
  pane.flush();
  // Another unit's report, drawn in the turn it is chosen, and the monitor
  // asked for before it came.
  auto other = s;
  other.uid = rdm::Uid::parse("7FF1:00000043").value();
  appmodel::TestAccess::set_snapshots(
      model.readings(), {{uid, std::make_shared<const findings::snapshot::DiagnosticSnapshot>(s)},
                         {other.uid.to_string(), std::make_shared<const findings::snapshot::DiagnosticSnapshot>(other)}});
  appmodel::TestAccess::set_mode(model, appmodel::DetailMode::Report);
  pane.set_uid(other.uid.to_string());
  EXPECT_EQ(report->inputs()->snapshot->uid, other.uid);
  EXPECT_FALSE(pane.report_in_sight());
  appmodel::TestAccess::set_mode(model, appmodel::DetailMode::Monitor);
  pane.flush();
  for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
  EXPECT_EQ(pane.body(), UnitBody::Monitor);
  EXPECT_FALSE(pane.report_in_sight()) << "the monitor asked for before it came";
}

// Calls `seen` with each event of the widgets in `within` (it too).
struct EventsWithin final : QObject {
  EventsWithin(QWidget* within, std::function<void(QWidget*, QEvent*)> seen) : within_(within), seen_(std::move(seen)) {
    QApplication::instance()->installEventFilter(this);
  }
  ~EventsWithin() override { QApplication::instance()->removeEventFilter(this); }
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget && within_ && (widget == within_ || within_->isAncestorOf(widget))) seen_(widget, event);
    return false;
  }
  QPointer<QWidget> within_;
  std::function<void(QWidget*, QEvent*)> seen_;
};

// The turns that bring a report into sight in place of another body: it is
// drawn in one, laid out unseen in a later one, painted unseen in a later
// one still, and shown in the last, which lays none of it out and whose
// paint is none of its widgets' first: the work is not all in one turn. The
// turns are the test's passes of the loop (TurnBudget::EachPassATurn).
TEST_F(UnitPaneShown, AReportIsLaidOutAndPaintedUnseenInTurnsBeforeTheOneThatShowsIt) {
  QWidget* page = pane.report_view()->parentWidget();
  auto* bodies = pane.findChild<PageStack*>(QStringLiteral("unitBody"));
  ASSERT_NE(bodies, nullptr);

  int turn = 0;
  std::optional<int> shown_in;
  QObject::connect(bodies, &PageStack::currentChanged, &pane, [&] {
    if (bodies->currentWidget() == page && !shown_in) shown_in = turn;
  });
  std::map<int, int> resized;             // by turn, the report's widgets resized
  QStringList resized_at_show;
  std::map<QWidget*, int> first_painted;  // the turn of each widget's first paint
  std::optional<int> painted_in_sight;    // the turn of the report's first paint in sight
  std::vector<QPointer<QWidget>> in_sight;  // the widgets that paint painted
  EventsWithin seen(page, [&](QWidget* widget, QEvent* event) {
    if (event->type() == QEvent::Resize) {
      ++resized[turn];
      if (shown_in && *shown_in == turn)
        resized_at_show << QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(':') + widget->objectName();
    }
    if (event->type() != QEvent::Paint) return;
    // A paint beside the widget (the layout's, of none of it) draws nothing.
    if (!static_cast<QPaintEvent*>(event)->region().intersects(widget->rect())) return;
    first_painted.try_emplace(widget, turn);
    if (!pane.report_in_sight()) return;
    if (!painted_in_sight) painted_in_sight = turn;
    if (*painted_in_sight == turn) in_sight.emplace_back(widget);
  });

  pane.set_uid(uid);
  ASSERT_FALSE(pane.report_in_sight());
  for (turn = 1; turn < 20 && !painted_in_sight; ++turn) QApplication::processEvents();
  ASSERT_TRUE(shown_in.has_value()) << "never came into sight";
  ASSERT_TRUE(painted_in_sight.has_value()) << "never painted in sight";

  // Laid out unseen: resized in a turn after the one it was drawn in and
  // before the one it shows in, and not at all in that one.
  ASSERT_FALSE(resized.empty());
  EXPECT_GT(resized.begin()->first, 0) << "laid out in the turn it was drawn in";
  EXPECT_LT(resized.begin()->first, *shown_in) << "laid out in the turn it shows in";
  EXPECT_FALSE(resized.contains(*shown_in)) << resized[*shown_in] << " of its widgets resized in the turn it shows in: "
                                            << resized_at_show.join(QStringLiteral(", ")).toStdString();
  // Painted unseen in a turn of its own, after the layout's and before the
  // show: the paint in sight is no widget's first.
  ASSERT_FALSE(in_sight.empty());
  std::optional<int> first_unseen_paint;
  for (const auto& [widget, at] : first_painted)
    if (at < *shown_in) first_unseen_paint = std::min(first_unseen_paint.value_or(at), at);
  ASSERT_TRUE(first_unseen_paint.has_value()) << "nothing painted unseen";
  EXPECT_GT(*first_unseen_paint, resized.begin()->first) << "painted in the turn it was laid out in";
  int first_in_sight = 0;
  for (const QPointer<QWidget>& widget : in_sight)
    if (widget && first_painted[widget.data()] >= *shown_in) ++first_in_sight;
  EXPECT_EQ(first_in_sight, 0) << "of " << in_sight.size() << " widgets painted in sight, first painted there";
}

class UnitPaneRead : public appmodel::FakeLineFixture {
 protected:
  // Waits for the read's next call of `name`, then gives its answer.
  void when_asked(const std::string& name, const std::function<void()>& answer) {
    const std::size_t before = asked_[name];
    ASSERT_TRUE(testing::wait_until([&] { return count(name) > before; })) << name;
    asked_[name] = count(name);
    answer();
    QApplication::processEvents();
  }

  std::map<std::string, std::size_t> asked_;
};

TEST_F(UnitPaneRead, AReadDrawsItsReportOnceItsRecordsAreAllIn) {
  UnitPane pane(UnitPane::Models::of(*model), [](const QString&) {});
  pane.resize(1000, 800);
  pane.show();
  const auto first = report_test::minimal_snapshot();
  const std::string uid = first.uid.to_string();
  pane.set_uid(uid);
  ReportView* report = pane.report_view();
  knowledge::quirks::QuirkReport quirks;
  quirks.quirks = {{"late", report_test::sentence("n", "Answers late"), "bench notes", {}}};

  // The first read shows the read in progress until its records are in; the
  // second keeps the report before it until then.
  for (const int read : {1, 2}) {
    SCOPED_TRACE(read);
    const int updates = report->updates();
    const std::uint64_t shown_before = read == 1 ? 0 : report->inputs()->snapshot->taken_at_unix_ms;
    const UnitBody waiting = read == 1 ? UnitBody::Reading : UnitBody::Report;
    auto reading = model->reading_model().snapshot(uid);
    auto taken = first;
    taken.taken_at_unix_ms += 60'000 * static_cast<std::uint64_t>(read);
    const auto still_waiting = [&] {
      EXPECT_EQ(report->updates(), updates);
      EXPECT_EQ(pane.body(), waiting);
      if (read == 2) {
        EXPECT_EQ(report->inputs()->snapshot->taken_at_unix_ms, shown_before);
      }
    };
    ASSERT_TRUE(testing::wait_until([&] { return line->snapshots_asked.size() == static_cast<std::size_t>(read); }));
    line->snapshots_asked.back().complete(std::make_shared<const findings::snapshot::DiagnosticSnapshot>(taken));
    QApplication::processEvents();
    still_waiting();
    when_asked("quirks", [&] { answer_last("quirks", quirks); });
    still_waiting();
    when_asked("profile_slots", [&] { answer_last("profile_slots", knowledge::quirks::ProfileSlots{}); });
    still_waiting();
    when_asked("export_pids", [&] { fail_last("export_pids", "no export"); });
    still_waiting();
    when_asked("gdtf_match", [&] { fail_last("gdtf_match", "no match"); });
    // The complaint is fetched once; a later read has it already.
    if (read == 1) {
      still_waiting();
      when_asked("complaint", [&] { answer_last("complaint", std::vector<findings::symptom::Symptom>{}); });
    }
    when_asked("line_findings", [&] { fail_last("line_findings", "no findings"); });
    ASSERT_TRUE(testing::wait_until([&] { return reading.isReady(); }));
    QApplication::processEvents();

    EXPECT_EQ(report->updates() - updates, 1) << "drawn once, with every record";
    EXPECT_EQ(pane.body(), UnitBody::Report);
    EXPECT_EQ(report->inputs()->snapshot->taken_at_unix_ms, taken.taken_at_unix_ms);
    EXPECT_EQ(report->inputs()->quirks, quirks);
  }
}

// The turn a report comes into sight in lays it out and paints it, and
// takes none of the line's answers: a discovery's identity answered as the
// report of the unit chosen first comes into sight waits for a later turn,
// after that paint, and is then taken. Let go or closed in the moment
// between, the answer waiting is taken by no one, or by the model alone.
class ReportIntoSight : public appmodel::FakeLineFixture {
 protected:
  enum class Between { Nothing, LetGo, Quit, WindowClosed };

  // The window on a connected line, the report of its first unit read.
  void open_view() {
    appmodel::TestAccess::set_connection(*model, appmodel::Connection::connected("Simulator"));
    appmodel::TestAccess::set_snapshots(
        model->readings(), {{first_uid, std::make_shared<const findings::snapshot::DiagnosticSnapshot>(first)}});
    view = std::make_unique<ContentView>(*model, quit, ContentView::Services{});
    view->resize(1200, 800);
    view->show();
    QApplication::processEvents();
  }

  void discover_with_first_report(Between between) {
    open_view();
    auto* bodies = view->unit_pane()->findChild<PageStack*>(QStringLiteral("unitBody"));
    ASSERT_NE(bodies, nullptr);
    ReportView* report = view->unit_pane()->report_view();
    // The identity of the unit chosen first answered as its report comes into sight.
    QObject::connect(bodies, &PageStack::currentChanged, view.get(), [this, bodies, report] {
      if (answered || bodies->currentWidget() != report->parentWidget()) return;
      answered = true;
      answer_last("identity", first.identity);
    });
    PaintSeen seen([this, between] {
      if (painted) return;
      painted = true;
      identity_at_paint = identity_taken();
      // The moment between: after the paint, before the turn the answer waits for.
      if (between == Between::LetGo)
        QMetaObject::invokeMethod(model.get(), [this] { model->connect_model().disconnect(); }, Qt::QueuedConnection);
      if (between == Between::Quit)
        QMetaObject::invokeMethod(
            model.get(),
            [this] {
              auto release = [this]() -> QCoro::Task<> { co_await model->connect_model().release_line_for_quit(); };
              release();
            },
            Qt::QueuedConnection);
      if (between == Between::WindowClosed)
        QMetaObject::invokeMethod(model.get(), [this] { view.reset(); }, Qt::QueuedConnection);
    });
    seen.within = report;
    QApplication::instance()->installEventFilter(&seen);
    line->answer("discover", units);
    line->answer("discovery_unresolved", std::vector<findings::assess::UnresolvedUid>{});
    line->answer("discovery_roster", std::optional<tasks::roster::Roster>{});
    model->reading_model().rediscover();
    ASSERT_TRUE(testing::wait_until([&] { return painted; }))
        << "answered " << answered << ", in sight " << view->unit_pane()->report_in_sight() << ", pane shown "
        << view->unit_pane()->isVisible();
    EXPECT_TRUE(answered) << "the identity was asked before the report came into sight";
    if (between == Between::Nothing) {
      EXPECT_TRUE(view->unit_pane()->report_in_sight());
    }
    for (int turn = 0; turn < 20 && view && !identity_taken(); ++turn) QApplication::processEvents();
    QApplication::instance()->removeEventFilter(&seen);
  }

  // The discovery ended at the answer waiting: nothing more asked of the line.
  void expect_taken_by_no_one() {
    EXPECT_FALSE(identity_at_paint);
    for (int turn = 0; turn < 10; ++turn) QApplication::processEvents();
    EXPECT_FALSE(identity_taken());
    EXPECT_EQ(count("set_identify_lit"), 0u) << "the discovery went on";
    EXPECT_EQ(count("identity"), 1u);
  }

  bool identity_taken() const {
    for (const appmodel::Fixture& row : model->fixtures())
      if (row.uid == first_uid) return row.identity.has_value();
    return false;
  }

  // The first paint of any part of the report.
  struct PaintSeen final : QObject {
    explicit PaintSeen(std::function<void()> seen) : seen_(std::move(seen)) {}
    bool eventFilter(QObject* object, QEvent* event) override {
      if (event->type() != QEvent::Paint || !within || !within->isVisible()) return false;
      auto* widget = qobject_cast<QWidget*>(object);
      if (widget && (widget == within || within->isAncestorOf(widget))) seen_();
      return false;
    }
    std::function<void()> seen_;
    QPointer<QWidget> within;
  };

  void TearDown() override {
    view.reset();
    appmodel::FakeLineFixture::TearDown();
  }

  const findings::snapshot::DiagnosticSnapshot first = report_test::minimal_snapshot();
  const std::string first_uid = first.uid.to_string();
  std::vector<rdm::Uid> units = {first.uid, rdm::Uid::parse("7FF1:00000043").value(),
                                 rdm::Uid::parse("7FF1:00000044").value()};
  QuitHandshake quit{[](appmodel::ConnectModel&) { return QtFuture::makeReadyFuture(); },
                     std::chrono::milliseconds(100)};
  std::unique_ptr<ContentView> view;
  bool answered = false;
  bool painted = false;
  bool identity_at_paint = false;
};

TEST_F(ReportIntoSight, TheTurnThatBringsTheReportTakesNoAnswerBeforeItsPaint) {
  discover_with_first_report(Between::Nothing);
  EXPECT_FALSE(identity_at_paint) << "the identity answered was taken before the report's first paint";
  EXPECT_TRUE(identity_taken()) << "the identity waiting is taken in a later turn";
  EXPECT_EQ(count("set_identify_lit"), 1u) << "the discovery goes on";
}

TEST_F(ReportIntoSight, AnAnswerWaitingForALaterTurnIsTakenByNoOneOnceTheLineIsLetGo) {
  discover_with_first_report(Between::LetGo);
  expect_taken_by_no_one();
}

TEST_F(ReportIntoSight, AnAnswerWaitingForALaterTurnIsTakenByNoOneOnceTheLineIsReleasedToQuit) {
  discover_with_first_report(Between::Quit);
  expect_taken_by_no_one();
}

TEST_F(ReportIntoSight, AnAnswerWaitingForALaterTurnIsTakenByTheModelOnceTheWindowIsClosed) {
  discover_with_first_report(Between::WindowClosed);
  EXPECT_FALSE(identity_at_paint);
  EXPECT_EQ(view.get(), nullptr);
  for (int turn = 0; turn < 10 && !identity_taken(); ++turn) QApplication::processEvents();
  EXPECT_TRUE(identity_taken());
  EXPECT_EQ(count("set_identify_lit"), 1u);
}

// Let go, released to quit or closed while the report of the unit chosen
// first is being laid out unseen (the moment between the turn that laid it
// out and those that paint it and show it): the report of a line let go is
// neither painted nor shown any more, and a window closed leaves no step
// behind it.
class ReportLaidOutUnseen : public ReportIntoSight {
 protected:
  void let_go_while_laid_out_unseen(Between between) {
    TurnBudget::EachPassATurn passes;
    open_view();
    QWidget* page = view->unit_pane()->report_view()->parentWidget();
    EventsWithin seen(page, [this, between](QWidget*, QEvent* event) {
      if (done_between) {
        if (event->type() == QEvent::Paint) ++paints_after;
        return;
      }
      if (event->type() == QEvent::Resize) ++resizes_seen;
      if (event->type() != QEvent::Resize || view->unit_pane()->report_in_sight() || asked_between) return;
      asked_between = true;
      QMetaObject::invokeMethod(
          model.get(),
          [this, between] {
            done_between = true;
            if (between == Between::LetGo) model->connect_model().disconnect();
            if (between == Between::Quit) {
              auto release = [this]() -> QCoro::Task<> { co_await model->connect_model().release_line_for_quit(); };
              release();
            }
            if (between == Between::WindowClosed) view.reset();
          },
          Qt::QueuedConnection);
    });
    line->answer("discover", units);
    line->answer("discovery_unresolved", std::vector<findings::assess::UnresolvedUid>{});
    line->answer("discovery_roster", std::optional<tasks::roster::Roster>{});
    line->answer("identity", first.identity);
    model->reading_model().rediscover();
    ASSERT_TRUE(testing::wait_until([&] { return done_between; }))
        << "never laid out unseen; in sight " << view->unit_pane()->report_in_sight() << ", resizes seen " << resizes_seen;
    for (int turn = 0; turn < 20; ++turn) QApplication::processEvents();
    EXPECT_EQ(paints_after, 0) << "painted once " << (between == Between::WindowClosed ? "closed" : "let go");
    if (view) {
      EXPECT_FALSE(page->isVisible()) << "the report came into sight";
    }
  }

  int resizes_seen = 0;
  bool asked_between = false;
  bool done_between = false;
  int paints_after = 0;
};

TEST_F(ReportLaidOutUnseen, ALineLetGoMeanwhileNeitherPaintsNorShowsIt) {
  let_go_while_laid_out_unseen(Between::LetGo);
  EXPECT_EQ(model->connection().kind, appmodel::Connection::Kind::Disconnected);
}

TEST_F(ReportLaidOutUnseen, ALineReleasedToQuitMeanwhileNeitherPaintsNorShowsIt) {
  let_go_while_laid_out_unseen(Between::Quit);
}

TEST_F(ReportLaidOutUnseen, AWindowClosedMeanwhileLeavesNoStepBehind) {
  let_go_while_laid_out_unseen(Between::WindowClosed);
  EXPECT_EQ(view.get(), nullptr);
}

// The unit pane of a read unit, shown at a given size, and the banners it
// raises: a held output's (with as many notes as a case needs) and the rest
// set on the model by the case.
class UnitPaneBanners : public ::testing::Test {
 protected:
  // Makes the model, the text-size root when the case asks for one, and the
  // pane (after any settings the case stores), and shows the unit's report.
  void open(int width, int height) {
    model = std::make_unique<AppModel>(services.services());
    if (text_root) root = std::make_unique<TextSizeRoot>(model->facts());
    unit_pane = std::make_unique<UnitPane>(UnitPane::Models::of(*model), [](const QString&) {});
    unit_pane->resize(width, height);
    unit_pane->show();
    appmodel::TestAccess::set_snapshots(model->readings(), {{uid, std::make_shared<const findings::snapshot::DiagnosticSnapshot>(s)}});
    unit_pane->set_uid(uid);
    // The report comes into sight once laid out and painted unseen, some turns on.
    for (int turn = 0; turn < 30 && !unit_pane->report_in_sight(); ++turn) QApplication::processEvents();
  }

  // A held output of one channel on the unit, with `notes` notes.
  tasks::output::HoldReport hold(int notes) const {
    tasks::output::HoldReport report;
    report.fixture = s.uid;
    report.start_address = 1;
    report.footprint = 3;
    report.slots = 24;
    report.summary = {"dmx-held", {}, "Holding 1 channel on " + uid + "."};
    for (int i = 0; i < notes; ++i)
      report.notes.push_back({"dmx-short-frame", {}, "The frame ends at slot 24, before the console's last slot."});
    return report;
  }

  // The test's passes of the loop are turns, as the program's are.
  TurnBudget::EachPassATurn passes;
  appmodel::ModelServicesForTest services;
  bool text_root = false;
  std::unique_ptr<AppModel> model;
  std::unique_ptr<TextSizeRoot> root;
  std::unique_ptr<UnitPane> unit_pane;
  const findings::snapshot::DiagnosticSnapshot s = report_test::minimal_snapshot();
  const std::string uid = s.uid.to_string();
};

// The capture's banner alone, on the largest desktops in the pane of a
// 1280 x 720 window beside the fixture list: its mark as tall as a line of
// its text, and its buttons in sight without scrolling the stack (it had
// been cut to half the pane, a small scroll box with Export… and Propose…
// below what it showed), while the report keeps a fifth of its body.
TEST_F(UnitPaneBanners, TheCapturesBannerShowsItsButtonsAtTheLargestDesktops) {
  for (const auto& desktop : testing_desktops::kLargeDesktops) {
    SCOPED_TRACE(desktop.name());
    const testing_cells::DesktopFont font(desktop.font());
    services.settings->set(appmodel::setting_keys::kTextScale, desktop.scale);
    text_root = true;
    open(766, 490);
    appmodel::TestAccess::set_pid_exports(model->library_model(),
        {{uid, pid_capture_test::one_new_pid(s.uid.manufacturer_id, "Spot 2, software 1.0", "Acme")}});
    for (int i = 0; i < 6; ++i) QApplication::processEvents();
    UnitPane& pane = *unit_pane;
    auto* stack = pane.findChild<BannerStack*>(QStringLiteral("reportBannerStack"));
    auto* strip = pane.findChild<QWidget*>(QStringLiteral("pidCaptureStrip"));
    auto* headline = pane.findChild<QLabel*>(QStringLiteral("pidCaptureHeadline"));
    ASSERT_TRUE(stack && strip && headline && strip->isVisible());
    const auto* mark = strip->findChild<SymbolImage*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(mark);
    EXPECT_GE(mark->height(), QFontMetrics(headline->font()).height()) << "the mark a speck beside its text";
    const QRect shown = stack->viewport()->rect();
    for (auto* button : strip->findChildren<QAbstractButton*>()) {
      const QRect at(button->mapTo(stack->viewport(), QPoint(0, 0)), button->size());
      EXPECT_TRUE(shown.contains(at)) << button->text().toStdString() << " at " << at.y() << ".." << at.bottom()
                                      << " out of the stack's " << shown.height() << " px (banner "
                                      << strip->height() << ", pane " << pane.height() << ")";
    }
    const auto* body = pane.findChild<QWidget*>(QStringLiteral("reportBody"));
    EXPECT_GE(pane.report_view()->height(), body->height() / 5) << "the report keeps its room";
    unit_pane.reset();
    root.reset();
    model.reset();
  }
}

// A held output's banner with more notes than the pane is tall takes half
// the pane and scrolls inside; the pane's least height, and so the
// window's, stays what it is with a one-line banner.
TEST_F(UnitPaneBanners, ATallBannerStackScrollsAndLeavesThePanesLeastHeight) {
  open(700, 600);
  UnitPane& pane = *unit_pane;
  const auto hold_with = [&](int notes) {
    appmodel::TestAccess::set_dmx_hold(model->output_model(), hold(notes));
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
  };
  hold_with(1);
  auto* stack = pane.findChild<BannerStack*>(QStringLiteral("bannerStack"));
  ASSERT_NE(stack, nullptr);
  ASSERT_TRUE(stack->isVisible());
  EXPECT_EQ(stack->height(), stack->banners_height()) << "a short banner whole";
  const int least = pane.minimumSizeHint().height();

  hold_with(60);
  EXPECT_GT(stack->banners_height(), pane.height());
  EXPECT_LE(stack->height(), pane.height() / 2);
  EXPECT_GT(stack->verticalScrollBar()->maximum(), 0) << "the banners scroll inside";
  EXPECT_EQ(pane.minimumSizeHint().height(), least) << "banner text never raises the least height";
  EXPECT_GE(pane.report_view()->height(), pane.height() / 3) << "the report keeps its room";
}

// Every banner of the pane at the largest text size: in a narrow pane
// (beside the fixture list of the default window, or narrower) the buttons
// of a banner that has several sit under its text; one button beside a
// short headline stays beside it. Either way the text keeps at least half
// the banner's width, never a tall narrow column; in a wide pane every
// banner's buttons sit beside its text.
TEST_F(UnitPaneBanners, EveryBannersButtonsGoUnderItsTextWhereThePaneIsNarrow) {
  services.settings->set(appmodel::setting_keys::kTextScale, 2.0);
  text_root = true;
  open(600, 1000);
  UnitPane& pane = *unit_pane;
  appmodel::PidLibraryOffer offer;
  offer.update.available.version = knowledge::library::Version{20261201, 1};
  offer.update.fetch_profiles = {"acme/a.json"};
  appmodel::TestAccess::set_pid_library_offer(model->library_model(), offer);
  appmodel::TestAccess::set_dmx_hold(model->output_model(), hold(0));
  appmodel::TestAccess::set_pid_exports(model->library_model(), 
      {{uid, pid_capture_test::one_new_pid(s.uid.manufacturer_id, "Spot 2, software 1.0", "Acme")}});
  const struct {
    const char* strip;
    const char* headline;
    bool under_when_narrow;
  } banners[] = {{"pidUpdateBannerStrip", "pidUpdateHeadline", true},
                 {"dmxHoldBanner", "dmxHoldSummary", false},
                 {"pidCaptureStrip", "pidCaptureHeadline", true}};
  for (const int width : {600, 1800}) {
    SCOPED_TRACE(width);
    pane.resize(width, 1000);
    for (int i = 0; i < 6; ++i) QApplication::processEvents();
    for (const auto& banner : banners) {
      SCOPED_TRACE(banner.strip);
      auto* strip = pane.findChild<QWidget*>(QString::fromLatin1(banner.strip));
      auto* headline = pane.findChild<QLabel*>(QString::fromLatin1(banner.headline));
      ASSERT_TRUE(strip && headline);
      ASSERT_TRUE(headline->isVisible());
      const QRect text(headline->mapTo(strip, QPoint(0, 0)), headline->size());
      int buttons = 0;
      for (auto* button : strip->findChildren<QAbstractButton*>()) {
        if (!button->isVisible()) continue;
        ++buttons;
        const QRect at(button->mapTo(strip, QPoint(0, 0)), button->size());
        EXPECT_TRUE(strip->rect().contains(at)) << button->text().toStdString();
        if (width == 600 && banner.under_when_narrow)
          EXPECT_GT(at.top(), text.bottom()) << button->text().toStdString() << " under the text";
        else
          EXPECT_GT(at.left(), text.right()) << button->text().toStdString() << " beside the text";
      }
      EXPECT_GE(buttons, 1);
      // The mark beside the text is a line of it high, at the text's size.
      const auto* mark = strip->findChild<SymbolImage*>(QString(), Qt::FindDirectChildrenOnly);
      const int mark_side = mark ? mark->width() : 16;
      EXPECT_GE(headline->width(), (strip->width() - 2 * 16) / 2 - mark_side - 12) << "at least half the banner's width";
      if (width == 600 && banner.under_when_narrow) {
        EXPECT_GE(headline->width(), strip->width() - 2 * 16 - mark_side - 12 - 2) << "the text keeps the banner's width";
      }
    }
  }
}

// Under a large desktop font the Report / Monitor switch is as much wider
// as its words, in a pane as wide as the main window leaves it: both
// segments show whole (at 16 pt and 2.0 the switch had stayed 260 wide and
// cut "Monitor").
TEST_F(UnitPaneBanners, AtALargeDesktopFontTheModeSwitchIsWhole) {
  text_root = true;
  open(900, 700);
  for (const testing_desktops::LargeDesktop& desktop : testing_desktops::kLargeDesktops) {
    SCOPED_TRACE(desktop.name());
    const testing_cells::DesktopFont font(desktop.font());
    services.settings->set(appmodel::setting_keys::kTextScale, desktop.scale);
    root->refresh();
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
    for (const char* name : {"modeReport", "modeMonitor"}) {
      auto* segment = unit_pane->findChild<QToolButton*>(QString::fromLatin1(name));
      ASSERT_NE(segment, nullptr) << name;
      EXPECT_EQ(testing_desktops::cut_of(segment), "") << name;
    }
  }
}

// The Report / Monitor switch over a unit's report, as the application
// draws it, on the light and the dark palette at the desktop's and the
// largest text size: the segment of the mode shown (Report) is filled apart
// from the other and nearer the highlight, so that it reads as the one
// chosen; the desktop style's own shading of it, a little darker, reads on
// the dark palette as the half not chosen.
TEST_F(UnitPaneBanners, TheModeShownReadsAsChosenOnEitherPaletteAndTextSize) {
  TextScaleStyle style(QStringLiteral("Fusion"));
  text_root = true;
  open(800, 600);
  for (const double scale : {1.0, 2.0}) {
    services.settings->set(appmodel::setting_keys::kTextScale, scale);
    root->refresh();
    for (const auto appearance : {ScriptTarget::Appearance::Light, ScriptTarget::Appearance::Dark}) {
      SCOPED_TRACE(std::to_string(scale) + (appearance == ScriptTarget::Appearance::Dark ? " dark" : " light"));
      const QPalette palette = appearance_palette(appearance, style.standardPalette());
      unit_pane->setPalette(palette);
      auto* report = unit_pane->findChild<QToolButton*>(QStringLiteral("modeReport"));
      auto* monitor = unit_pane->findChild<QToolButton*>(QStringLiteral("modeMonitor"));
      ASSERT_TRUE(report && monitor);
      for (QToolButton* segment : {report, monitor}) segment->setStyle(&style);
      for (int i = 0; i < 4; ++i) QApplication::processEvents();
      ASSERT_TRUE(report->isChecked());
      ASSERT_FALSE(monitor->isChecked());
      const QColor chosen = button_fill::fill_of(report), other = button_fill::fill_of(monitor);
      const QColor highlight = palette.color(QPalette::Highlight);
      EXPECT_GE(button_fill::distance(chosen, other), 60)
          << "Report " << chosen.name().toStdString() << " beside Monitor " << other.name().toStdString();
      EXPECT_LT(button_fill::distance(chosen, highlight) + 40, button_fill::distance(other, highlight));
    }
  }
}

}  // namespace unit_pane_test
}  // namespace veltrix::ui
