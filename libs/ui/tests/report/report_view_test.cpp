// The report page offscreen: which parts it lays out and in what order, the
// header's two title bars, the complaint picker's callbacks, and the parts
// that keep their state while the report redraws.

#include "veltrix/ui/report/report_view.hpp"

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QScrollBar>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <QtGui/QHelpEvent>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QToolTip>

#include "../toolbox/cut_cells.hpp"
#include "model_fixture.hpp"
#include "report_records.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/testing/temp_dir.hpp"
#include "veltrix/ui/mainwindow/sidebar_rules.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/report/complaint_picker.hpp"
#include "veltrix/ui/report/config_section.hpp"
#include "veltrix/ui/report/device_details.hpp"
#include "veltrix/ui/report/field_cell.hpp"
#include "veltrix/ui/report/finding_row.hpp"
#include "veltrix/ui/report/parameters_part.hpp"
#include "veltrix/ui/report/report_header.hpp"
#include "veltrix/ui/report/report_section.hpp"
#include "veltrix/ui/report/sensor_table.hpp"
#include "veltrix/ui/toolbox/kept_lines.hpp"
#include "veltrix/ui/toolbox/kept_text_delegate.hpp"
#include "veltrix/ui/toolbox/severity_dot.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"

namespace veltrix::ui {
namespace report_view_test {

using findings::assess::Severity;
using findings::symptom::Symptom;
using report_test::finding;
using report_test::inputs_of;
using report_test::minimal_snapshot;
using report_test::sentence;

class ReportViewTest : public ::testing::Test {
 protected:
  QStringList helped;
  ReportView view{[this](const QString& topic) { helped << topic; }};

  void SetUp() override {
    view.resize(900, 700);
    view.show();
  }
  void show(ReportInputs inputs) {
    view.set_inputs(std::move(inputs));
    QApplication::processEvents();
  }
  QStringList labels_of(const QList<QLabel*>& labels) {
    QStringList texts;
    for (const QLabel* label : labels)
      if (!label->isHidden()) texts << label->text();
    return texts;
  }
};

TEST_F(ReportViewTest, MinimalSnapshotLaysOutTheAlwaysShownPartsInOrder) {
  show(inputs_of(minimal_snapshot()));
  const std::vector<ReportPart> expected = {ReportPart::Header,   ReportPart::Sensors,
                                            ReportPart::Config,   ReportPart::Status,
                                            ReportPart::SelfTest, ReportPart::Parameters};
  EXPECT_EQ(view.shown_parts(), expected);
  // Each shown part lies below the one before.
  int last_bottom = -1;
  for (ReportPart part : view.shown_parts()) {
    QWidget* widget = part == ReportPart::Header ? view.header()->parentWidget()
                      : part == ReportPart::Parameters
                          ? view.parameters_disclosure()->parentWidget()
                          : view.section(part);
    EXPECT_GT(widget->geometry().top(), last_bottom);
    last_bottom = widget->geometry().bottom();
  }
  EXPECT_EQ(view.section(ReportPart::Sensors)->title_text(), QStringLiteral("Sensors"));
  EXPECT_EQ(view.section(ReportPart::Sensors)->count(), std::optional<std::size_t>(0));
  EXPECT_EQ(view.section(ReportPart::Status)->count(), std::optional<std::size_t>(0));
  EXPECT_EQ(view.section(ReportPart::Config)->count(), std::nullopt);
  EXPECT_EQ(view.section(ReportPart::SelfTest)->count(), std::nullopt);
  EXPECT_TRUE(view.findChild<QLabel*>(QStringLiteral("noSensors"))->isVisible());
  EXPECT_EQ(view.parameters_disclosure()->text(), QStringLiteral("Parameters (0 supported)"));
  // The header: the UID stands for the name, no buttons without callbacks, no complaint row.
  EXPECT_EQ(view.header()->name()->text(), QStringLiteral("7FF1:00000042"));
  EXPECT_FALSE(view.header()->identify_button()->isVisible());
  EXPECT_FALSE(view.header()->contribute_button()->isVisible());
  EXPECT_FALSE(view.header()->complaint_row()->isVisible());
  EXPECT_FALSE(view.findChild<QLabel*>(QStringLiteral("brandByUid"))->isVisible());
}

TEST_F(ReportViewTest, HeaderCellsAreReadAsOneElementEach) {
  auto s = minimal_snapshot();
  s.identity.info.model_id = 1;
  s.identity.info.protocol_version = 0x0100;
  s.counters.device_hours = 1204;
  s.counters.unlisted =
      std::vector<findings::assess::UnlistedCounter>{{"lamp_state", 0x0403, {}, {}}};
  s.manufacturer_source = findings::snapshot::ManufacturerSource::Registry;
  s.manufacturer = "Acme";
  show(inputs_of(s));
  std::map<QString, QString> cells;
  for (const FieldCell* cell : view.header()->findChildren<FieldCell*>())
    cells[cell->label()] = cell->accessibleName();
  EXPECT_EQ(cells[QStringLiteral("Label")], QStringLiteral("Label, Not reported"));
  EXPECT_EQ(cells[QStringLiteral("Model ID")], QStringLiteral("Model ID, 0x0001"));
  EXPECT_EQ(cells[QStringLiteral("Device hours")], QStringLiteral("Device hours, 1,204 h"));
  EXPECT_EQ(cells[QStringLiteral("Lamp strikes")], QStringLiteral("Lamp strikes, Not reported"));
  EXPECT_EQ(cells[QStringLiteral("Lamp")], QStringLiteral("Lamp, Not listed"));
  EXPECT_EQ(cells[QStringLiteral("RDM")], QStringLiteral("RDM, 1.0"));
  EXPECT_EQ(cells.size(), 12u);
  EXPECT_EQ(view.header()->name()->text(), QStringLiteral("Acme"));
  EXPECT_TRUE(view.findChild<QLabel*>(QStringLiteral("brandByUid"))->isVisible());
}

// Where the facts' four columns do not fit the report's width they turn to
// two, the cells in their order (a row of four as two rows of two), none
// past the header's edge and the report not scrolled sideways for them;
// with the room back they are four again.
TEST_F(ReportViewTest, TheFactsTakeTwoColumnsWhereFourDoNotFit) {
  auto s = minimal_snapshot();
  s.identity.info.model_id = 1;
  s.counters.device_hours = 1204;
  show(inputs_of(s));
  ReportHeader* header = view.header();
  EXPECT_EQ(header->fact_columns(), 4);
  auto cell_named = [&](const QString& label) -> QWidget* {
    for (FieldCell* cell : header->findChildren<FieldCell*>())
      if (cell->label() == label) return cell;
    return nullptr;
  };
  auto top_of = [&](const QString& label) { return cell_named(label)->mapTo(header, QPoint(0, 0)).y(); };
  EXPECT_EQ(top_of("Label"), top_of("Category"));

  view.resize(330, 700);
  QApplication::processEvents();
  EXPECT_EQ(header->fact_columns(), 2);
  EXPECT_EQ(top_of("Label"), top_of("Software"));
  EXPECT_GT(top_of("Model ID"), top_of("Label"));
  EXPECT_EQ(top_of("Model ID"), top_of("Category"));
  EXPECT_GT(top_of("Device hours"), top_of("Category"));
  for (FieldCell* cell : header->findChildren<FieldCell*>())
    EXPECT_LE(cell->mapTo(header, QPoint(cell->width(), 0)).x(), header->width()) << cell->label().toStdString();
  EXPECT_LE(header->minimumSizeHint().width(), view.viewport()->width() - (view.widget()->width() - header->width()))
      << "the header asks for no more than the view's width";

  view.resize(900, 700);
  QApplication::processEvents();
  EXPECT_EQ(header->fact_columns(), 4);
  EXPECT_EQ(top_of("Label"), top_of("Category"));
}

// A read again with new values in the same facts (its time, a counter)
// writes them into the header's cells; new notes build the grid anew. Either
// way the cells say what a header given those inputs at once says.
TEST_F(ReportViewTest, NewValuesInTheSameFactsAreWrittenIntoTheHeadersCells) {
  auto cells_of = [](const ReportView& report) {
    std::vector<QStringList> cells;
    for (const FieldCell* cell : report.header()->findChildren<FieldCell*>()) {
      QStringList texts{cell->objectName(), cell->label(), cell->value(), cell->accessibleName()};
      for (const QLabel* line : cell->findChildren<QLabel*>()) texts << line->toolTip();
      cells.push_back(texts);
    }
    return cells;
  };
  auto s = minimal_snapshot();
  s.counters.device_hours = 1204;
  show(inputs_of(s));
  using Snapshot = findings::snapshot::DiagnosticSnapshot;
  const struct {
    const char* what;
    std::function<void(Snapshot&, ReportInputs&)> change;
    bool built;
  } reads[] = {
      {"a new time and counter",
       [](Snapshot& again, ReportInputs&) {
         again.taken_at_unix_ms += 3'600'000;
         again.counters.device_hours = 1205;
         again.counters.power_cycles = 12;
       },
       false},
      {"a new label", [](Snapshot& again, ReportInputs&) { again.identity.info.model_id = 0x0102; }, false},
      {"the status unread",
       [](Snapshot& again, ReportInputs&) {
         again.status_unread = findings::snapshot::StatusUnread{sentence("status-unread", "No status read"),
                                                                sentence("rollup-without-status", "Rated without status")};
       },
       true},
      {"a lifetime note",
       [](Snapshot&, ReportInputs& in) {
         in.quirks.lifetime.emplace();
         in.quirks.lifetime->notes = {finding(Severity::Ok, "hours-reset", "Hours reset at service")};
       },
       true},
      {"back as it was", [](Snapshot&, ReportInputs&) {}, true},
  };
  for (const auto& read : reads) {
    SCOPED_TRACE(read.what);
    const int builds = view.header()->fact_builds();
    QPointer<FieldCell> cell = view.header()->findChild<FieldCell*>();
    auto again = s;
    ReportInputs in = inputs_of(again);
    read.change(again, in);
    in.snapshot = std::make_shared<const Snapshot>(again);
    show(in);
    EXPECT_EQ(view.header()->fact_builds() - builds, read.built ? 1 : 0);
    EXPECT_EQ(cell.isNull(), read.built);
    ReportView fresh([](const QString&) {});
    fresh.resize(900, 700);
    fresh.show();
    fresh.set_inputs(in);
    QApplication::processEvents();
    EXPECT_EQ(cells_of(view), cells_of(fresh));
    EXPECT_EQ(view.header()->fact_columns(), fresh.header()->fact_columns());
  }
}

// The header is told its room once per turn of the event loop, however
// often the view resized in it (a window dragged narrower, the inputs
// given meanwhile, a scroll bar coming as the page grows past the view),
// and with the room the view has at the end of the turn.
TEST_F(ReportViewTest, TheHeaderIsToldItsRoomOncePerTurnHoweverOftenTheViewResized) {
  auto s = minimal_snapshot();
  s.identity.info.model_id = 1;
  s.counters.device_hours = 1204;
  show(inputs_of(s));
  ASSERT_EQ(view.header()->fact_columns(), 4);
  auto tall = s;
  for (int i = 0; i < 60; ++i) tall.problems.push_back(sentence("p", "DMX_START_ADDRESS timed out " + std::to_string(i)));
  struct Turn {
    const char* what;
    std::vector<int> widths;
    bool grow;
    int columns;
  };
  for (const Turn& turn : std::vector<Turn>{{"narrower in steps", {800, 700, 600, 500, 400, 330}, false, 2},
                                            {"back wide", {500, 700, 900}, false, 4},
                                            {"new inputs between resizes", {880, 860}, true, 4},
                                            {"narrow with its scroll bar", {700, 330}, true, 2}}) {
    const int before = view.header_room_layouts();
    for (std::size_t i = 0; i < turn.widths.size(); ++i) {
      view.resize(turn.widths[i], 700);
      if (i == 0) view.set_inputs(inputs_of(turn.grow ? tall : s));
    }
    QApplication::processEvents();
    EXPECT_EQ(view.header_room_layouts() - before, 1) << turn.what;
    EXPECT_EQ(view.header()->fact_columns(), turn.columns) << turn.what;
    QApplication::processEvents();
    EXPECT_EQ(view.header_room_layouts() - before, 1) << turn.what << ": nothing is left for the next turn";
  }
  EXPECT_TRUE(view.verticalScrollBar()->isVisible());
  EXPECT_LE(view.header()->minimumSizeHint().width(), view.viewport()->width() - (view.widget()->width() - view.header()->width()))
      << "the room told counts the scroll bar in";
}

TEST_F(ReportViewTest, NarrowHeaderMovesTheButtonsUnderTheNameAndBack) {
  ReportInputs inputs = inputs_of(minimal_snapshot());
  int identified = 0;
  inputs.on_toggle_identify = [&] { ++identified; };
  inputs.on_contribute_profile = [] {};
  inputs.quirks.identify =
      knowledge::quirks::IdentifyQuirk{true, false, sentence("quirk-identify-reading", "x")};
  show(inputs);
  ReportHeader* header = view.header();
  QPushButton* identify = header->identify_button();
  EXPECT_FALSE(header->narrow());
  EXPECT_EQ(identify->text(), QStringLiteral("Identify"));
  EXPECT_TRUE(identify->toolTip().contains(QStringLiteral("IDENTIFY_DEVICE off is what goes out")));
  auto row_of = [&](QWidget* w) { return w->mapTo(header, QPoint(0, 0)).y(); };
  EXPECT_LT(std::abs(row_of(identify) - row_of(header->badge())), identify->height());

  view.resize(300, 700);
  QApplication::processEvents();
  EXPECT_TRUE(header->narrow());
  EXPECT_GT(row_of(identify), row_of(header->name()) + header->name()->height() / 2);
  EXPECT_LT(row_of(header->badge()), row_of(identify));

  view.resize(900, 700);
  QApplication::processEvents();
  EXPECT_FALSE(header->narrow());
  QTest::mouseClick(identify, Qt::LeftButton);
  EXPECT_EQ(identified, 1);
  inputs.is_identifying = true;
  show(inputs);
  EXPECT_EQ(identify->text(), QStringLiteral("Stop Identify"));
}

// Where the header cannot hold its two buttons side by side (a large text
// in a narrow pane), the second goes under the first: their row asks for no
// more than the wider of them, so the report does not scroll sideways for
// them (at 16 pt and text size 2.0 it had).
TEST_F(ReportViewTest, TheHeadersButtonsStackRatherThanScrollSideways) {
  ReportInputs inputs = inputs_of(minimal_snapshot());
  inputs.on_toggle_identify = [] {};
  inputs.on_contribute_profile = [] {};
  show(inputs);
  QPushButton* identify = view.header()->identify_button();
  QPushButton* contribute = view.header()->contribute_button();
  const QWidget* row = identify->parentWidget();
  ASSERT_EQ(row, contribute->parentWidget());
  const int wider = std::max(identify->sizeHint().width(), contribute->sizeHint().width());
  EXPECT_LE(row->minimumSizeHint().width(), wider);
  EXPECT_EQ(row->heightForWidth(identify->sizeHint().width() + 8 + contribute->sizeHint().width()),
            std::max(identify->sizeHint().height(), contribute->sizeHint().height()))
      << "side by side where they fit";
  EXPECT_GE(row->heightForWidth(wider), identify->sizeHint().height() + contribute->sizeHint().height())
      << "one over the other where they do not";
}

TEST_F(ReportViewTest, PickerCallsBackWithItsSymptomAndOffersClearOnlyWithSymptoms) {
  ReportInputs inputs = inputs_of(minimal_snapshot());
  inputs.symptom_options = {{sentence("symptom-flickers", "Flickers"), Symptom::Flickers},
                            {sentence("symptom-dim", "Dim or no output"), Symptom::Dim}};
  std::vector<Symptom> toggled;
  int cleared = 0;
  inputs.on_toggle_symptom = [&](Symptom s) { toggled.push_back(s); };
  inputs.on_clear_complaint = [&] { ++cleared; };
  show(inputs);
  ComplaintPicker* picker = view.header()->complaint_picker();
  ASSERT_TRUE(view.header()->complaint_row()->isVisible());
  EXPECT_EQ(picker->text(), QStringLiteral("Nothing noted. Choose what the customer says…"));
  ASSERT_EQ(picker->symptom_actions().size(), 2);
  EXPECT_FALSE(picker->clear_action()->isVisible());

  // Switching a check calls back and shows the inputs' state again: still off.
  picker->symptom_actions()[1]->trigger();
  EXPECT_EQ(toggled, std::vector<Symptom>{Symptom::Dim});
  EXPECT_FALSE(picker->symptom_actions()[1]->isChecked());

  inputs.symptoms = {Symptom::Dim, Symptom::Flickers};
  show(inputs);
  EXPECT_EQ(picker->text(), QStringLiteral("Flickers and Dim or no output"));
  EXPECT_TRUE(picker->symptom_actions()[0]->isChecked());
  EXPECT_TRUE(picker->clear_action()->isVisible());
  picker->symptom_actions()[0]->trigger();  // on: the same call as switching it on
  EXPECT_EQ(toggled, (std::vector<Symptom>{Symptom::Dim, Symptom::Flickers}));
  EXPECT_TRUE(picker->symptom_actions()[0]->isChecked());
  picker->clear_action()->trigger();
  EXPECT_EQ(cleared, 1);

  // No clear callback: the item is still offered and does nothing.
  inputs.on_clear_complaint = {};
  show(inputs);
  EXPECT_TRUE(picker->clear_action()->isVisible());
  picker->clear_action()->trigger();
  EXPECT_EQ(cleared, 1);
  // Without a toggle callback the row goes.
  inputs.on_toggle_symptom = {};
  show(inputs);
  EXPECT_FALSE(view.header()->complaint_row()->isVisible());
}

TEST_F(ReportViewTest, SectionsShowFindingsQuirksReadingsProblemsAndText) {
  auto s = minimal_snapshot();
  s.extras.findings = {finding(Severity::Error, "comms-errors", "3 corrupt frames"),
                       finding(Severity::Warning, "hidden", "explained away")};
  s.problems = {sentence("p", "DEVICE_LABEL timed out")};
  s.non_printable_text = {{0x0082, std::nullopt, "", "00 FF"}};
  auto hot = report_test::sensor(1, "Head", "°C", 40);
  hot.notes = {finding(Severity::Warning, "sensor-hot", "runs warm")};
  s.sensors = {hot, report_test::sensor(2, "Mains", "V", 230)};
  ReportInputs inputs = inputs_of(s);
  inputs.temperature = client::TemperatureUnit::Celsius;
  inputs.quirks.quirks = {{"late", sentence("n", "Answers late"), "bench notes", {"hidden"}}};
  findings::symptom::SymptomReading reading;
  reading.symptom = Symptom::Overheats;
  reading.name = sentence("symptom-overheats", "Overheats or shuts off");
  findings::symptom::Evidence evidence;
  evidence.severity = Severity::Warning;
  evidence.section = findings::symptom::Section::Sensors;
  evidence.sub_device = 3;
  evidence.sentence = sentence("", "Head runs warm");
  reading.evidence = {evidence};
  reading.unexplained = sentence("symptom-unexplained", "Nothing else explains it");
  inputs.complaint = {reading};
  show(inputs);

  EXPECT_EQ(
      view.shown_parts(),
      (std::vector<ReportPart>{
          ReportPart::Header, ReportPart::Complaint, ReportPart::DeviceState, ReportPart::Sensors,
          ReportPart::Config, ReportPart::Status, ReportPart::SelfTest, ReportPart::DeviceDetails,
          ReportPart::Parameters, ReportPart::NonPrintableText, ReportPart::Problems}));
  const QStringList complaint =
      labels_of(view.section(ReportPart::Complaint)->findChildren<QLabel*>());
  for (const char* text : {"Overheats or shuts off", "Head runs warm", "Module 3 · Sensors",
                           "Nothing else explains it"})
    EXPECT_TRUE(complaint.contains(QString::fromUtf8(text))) << text;

  const QStringList state =
      labels_of(view.section(ReportPart::DeviceState)->findChildren<QLabel*>());
  EXPECT_TRUE(state.contains(QStringLiteral("3 corrupt frames")));
  EXPECT_FALSE(state.contains(QStringLiteral("explained away")));
  EXPECT_TRUE(state.contains(QStringLiteral("Known for this model: bench notes")));

  SensorTable* table = view.sensor_table();
  EXPECT_EQ(table->rows()->rowCount(), 2);
  EXPECT_EQ(table->table()->height(), SensorTable::table_height(2));
  EXPECT_GE(table->table()->columnWidth(SensorTableModel::Sensor), SensorTable::kSensorWidth);
  const auto notes = table->findChildren<FindingRow*>();
  ASSERT_EQ(notes.size(), 1);
  EXPECT_EQ(notes[0]->text(), QStringLiteral("Head: runs warm"));

  const QStringList problems =
      labels_of(view.section(ReportPart::Problems)->findChildren<QLabel*>());
  EXPECT_TRUE(problems.contains(QStringLiteral("DEVICE_LABEL timed out")));
  const QStringList text =
      labels_of(view.section(ReportPart::NonPrintableText)->findChildren<QLabel*>());
  EXPECT_TRUE(text.contains(QStringLiteral("0x0082")));
  EXPECT_TRUE(text.contains(QStringLiteral("shown  \"\"")));
  auto* sent =
      view.section(ReportPart::NonPrintableText)->findChild<QLabel*>(QStringLiteral("sent"));
  EXPECT_EQ(sent->text(), QStringLiteral("sent   00 FF"));
  EXPECT_TRUE(sent->textInteractionFlags() & Qt::TextSelectableByMouse);
  for (const QLabel* label : view.findChildren<QLabel*>())
    if (!qobject_cast<const SymbolImage*>(label)) {
      EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    }

  // The temperature setting changes: the table is written again in the new unit.
  inputs.temperature = client::TemperatureUnit::Fahrenheit;
  show(inputs);
  EXPECT_EQ(table->rows()->index(0, SensorTableModel::Value).data().toString(),
            QStringLiteral("104 °F"));
}

TEST_F(ReportViewTest, ParametersDisclosureKeepsItsStateWhileTheReportRedraws) {
  ReportInputs inputs = inputs_of(minimal_snapshot());
  show(inputs);
  EXPECT_FALSE(view.show_parameters());
  view.parameters_disclosure()->click();
  EXPECT_TRUE(view.show_parameters());
  auto later = minimal_snapshot();
  later.taken_at_unix_ms += 60'000;
  later.queued.resize(1);
  show(inputs_of(later));
  EXPECT_TRUE(view.show_parameters());
  EXPECT_TRUE(view.parameters_disclosure()->isChecked());
  // A part shown later takes its fixed place between status and self-test.
  const auto parts = view.shown_parts();
  EXPECT_EQ(parts[3], ReportPart::Status);
  EXPECT_EQ(parts[4], ReportPart::Queued);
  EXPECT_EQ(parts[5], ReportPart::SelfTest);
}

// A report given the same records again, even as new copies with new
// callbacks, draws nothing again, and its buttons call the newest callbacks;
// a change redraws only the parts that show it.
TEST_F(ReportViewTest, TheSameInputsAgainRedrawNothingAndAChangeOnlyItsParts) {
  auto s = minimal_snapshot();
  s.extras.findings = {finding(Severity::Error, "comms-errors", "3 corrupt frames")};
  s.problems = {sentence("p", "DEVICE_LABEL timed out")};
  auto hot = report_test::sensor(1, "Head", "°C", 40);
  hot.notes = {finding(Severity::Warning, "sensor-hot", "runs warm")};
  s.sensors = {hot, report_test::sensor(2, "Mains", "V", 230)};
  int identified = 0;
  int edited = 0;
  auto given = [&](int generation) {
    ReportInputs in = inputs_of(s);  // a new snapshot pointer each time
    in.temperature = client::TemperatureUnit::Celsius;
    in.on_toggle_identify = [&identified, generation] { identified += generation; };
    in.on_edit_config = [&edited, generation] { edited += generation; };
    return in;
  };
  show(given(1));
  QSignalSpy sensor_resets(view.sensor_table()->rows(), &QAbstractItemModel::modelReset);
  QSignalSpy parameter_resets(view.parameters()->rows(), &QAbstractItemModel::modelReset);
  const int fills = view.section_fills();
  const int parameter_builds = view.parameters()->rebuilds();
  const int config_builds = view.config()->rebuilds();
  // Widgets of every kind of part: none is made again.
  QPointer<QWidget> header_cell = view.header()->findChild<FieldCell*>();
  QPointer<QWidget> state_row = view.section(ReportPart::DeviceState)->findChild<FindingRow*>();
  QPointer<QWidget> note = view.sensor_table()->findChild<FindingRow*>();
  QPointer<QWidget> problem =
      view.section(ReportPart::Problems)->findChild<QLabel*>(QStringLiteral("problem"));
  QPointer<QWidget> change = view.config()->findChild<QPushButton*>(QStringLiteral("changeConfig"));
  for (QWidget* widget : {header_cell.data(), state_row.data(), note.data(), problem.data(), change.data()})
    ASSERT_NE(widget, nullptr);

  show(given(10));
  EXPECT_EQ(sensor_resets.count(), 0);
  EXPECT_EQ(parameter_resets.count(), 0);
  EXPECT_EQ(view.section_fills(), fills);
  EXPECT_EQ(view.parameters()->rebuilds(), parameter_builds);
  EXPECT_EQ(view.config()->rebuilds(), config_builds);
  for (const QPointer<QWidget>& widget : {header_cell, state_row, note, problem, change})
    EXPECT_FALSE(widget.isNull());
  // The buttons left in place call what was given last.
  view.header()->identify_button()->click();
  static_cast<QPushButton*>(change.data())->click();
  EXPECT_EQ(identified, 10);
  EXPECT_EQ(edited, 10);

  // Identifying: only the header follows.
  ReportInputs identifying = given(10);
  identifying.is_identifying = true;
  show(identifying);
  EXPECT_EQ(view.header()->identify_button()->text(), QStringLiteral("Stop Identify"));
  EXPECT_FALSE(header_cell.isNull());  // its facts are as they were
  EXPECT_EQ(view.section_fills(), fills);
  EXPECT_EQ(sensor_resets.count(), 0);
  EXPECT_EQ(view.config()->rebuilds(), config_builds);

  // The temperature unit: the sensor rows and the lists written in it, not the
  // parameters or the configuration.
  ReportInputs fahrenheit = identifying;
  fahrenheit.temperature = client::TemperatureUnit::Fahrenheit;
  show(fahrenheit);
  EXPECT_EQ(sensor_resets.count(), 1);
  EXPECT_GT(view.section_fills(), fills);
  EXPECT_EQ(view.parameters()->rebuilds(), parameter_builds);
  EXPECT_EQ(view.config()->rebuilds(), config_builds);
  EXPECT_EQ(view.sensor_table()->rows()->index(0, SensorTableModel::Value).data().toString(),
            QStringLiteral("104 °F"));
  // The notes did not change: the note row stays.
  EXPECT_FALSE(note.isNull());

  // A section hidden and shown again is filled with what it shows now.
  auto without_problems = s;
  without_problems.problems.clear();
  ReportInputs hidden = fahrenheit;
  hidden.snapshot = std::make_shared<const findings::snapshot::DiagnosticSnapshot>(without_problems);
  show(hidden);
  EXPECT_FALSE(view.section(ReportPart::Problems)->isVisibleTo(&view));
  auto other_problem = s;
  other_problem.problems = {sentence("p", "SENSOR_VALUE timed out")};
  ReportInputs again = fahrenheit;
  again.snapshot = std::make_shared<const findings::snapshot::DiagnosticSnapshot>(other_problem);
  show(again);
  EXPECT_EQ(labels_of(view.section(ReportPart::Problems)->findChildren<QLabel*>(QStringLiteral("problem"))),
            QStringList{QStringLiteral("SENSOR_VALUE timed out")});
}

// A read that starts takes the configuration's "Change…" button away and
// its end gives it back: the button alone goes and comes, the fields and
// the lines under them stay as they were drawn.
TEST_F(ReportViewTest, AReadStartingOrEndingTakesOrGivesOnlyTheChangeButton) {
  auto s = minimal_snapshot();
  s.config.findings = {finding(Severity::Warning, "config-address-overlap", "Overlaps unit 2")};
  int edited = 0;
  ReportInputs idle = inputs_of(s);
  idle.on_edit_config = [&edited] { ++edited; };
  ReportInputs reading = idle;
  reading.on_edit_config = nullptr;
  const auto change = [this] { return view.config()->findChild<QPushButton*>(QStringLiteral("changeConfig")); };
  show(idle);
  const int builds = view.config()->rebuilds();
  QPointer<QWidget> cell = view.config()->findChild<FieldCell*>();
  QPointer<QWidget> line = view.config()->findChild<FindingRow*>();
  ASSERT_NE(cell, nullptr);
  ASSERT_NE(line, nullptr);
  ASSERT_NE(change(), nullptr);
  for (int round = 0; round < 2; ++round) {
    show(reading);
    EXPECT_EQ(change(), nullptr) << "no edit while the unit is being read";
    show(idle);
    ASSERT_NE(change(), nullptr);
    ASSERT_FALSE(cell.isNull()) << "the fields stay as they were drawn";
    EXPECT_TRUE(change()->isVisibleTo(&view));
    EXPECT_EQ(change()->parentWidget(), cell->parentWidget()) << "in the fields' row";
  }
  change()->click();
  EXPECT_EQ(edited, 1);
  EXPECT_EQ(view.config()->rebuilds(), builds);
  EXPECT_FALSE(cell.isNull());
  EXPECT_FALSE(line.isNull());
}

// A unit read again, its lists as they were and only its time, counters and
// sensor values new, fills no list section again; a read that changes one
// list fills only the sections that show it.
TEST_F(ReportViewTest, AReadAgainFillsOnlyTheSectionsWhoseRecordsChanged) {
  auto s = minimal_snapshot();
  s.extras.findings = {finding(Severity::Error, "comms-errors", "3 corrupt frames")};
  s.problems = {sentence("p", "DEVICE_LABEL timed out")};
  s.non_printable_text = {{0x0082, std::nullopt, "", "00 FF"}};
  s.sensors = {report_test::sensor(1, "Head", "°C", 40)};
  findings::snapshot::StatusEntry status;
  status.severity = Severity::Warning;
  status.status_type = "warning";
  status.id = 0x0001;
  status.text = "Lamp runs hot";
  s.status = {status};
  findings::snapshot::QueuedEntry queued;
  queued.pid = 0x00F0;
  queued.name = "DMX_START_ADDRESS";
  queued.value_hex = "00 01";
  s.queued = {queued};
  findings::snapshot::SubDeviceReport sub_device;
  sub_device.number = 1;
  sub_device.device_label = "Left head";
  s.sub_devices = {sub_device};
  s.self_test.supported = true;
  s.self_test.findings = {finding(Severity::Ok, "self-test-passed", "Self-test passed")};
  auto given = [](const findings::snapshot::DiagnosticSnapshot& snapshot) {
    ReportInputs in = inputs_of(snapshot);
    in.temperature = client::TemperatureUnit::Celsius;
    return in;
  };
  using Change = std::function<void(findings::snapshot::DiagnosticSnapshot&)>;
  const struct {
    const char* what;
    Change change;
    std::set<ReportPart> filled;
  } reads[] = {
      {"as it was",
       [](auto& again) {
         again.taken_at_unix_ms += 60'000;
         again.sensors[0].value = 41;
         again.counters.device_hours = 1201;
       },
       {}},
      {"a status message", [](auto& again) { again.status[0].text = "Lamp runs cool"; }, {ReportPart::Status}},
      {"a queued change", [](auto& again) { again.queued[0].value_hex = "00 02"; }, {ReportPart::Queued}},
      {"a sub-device", [](auto& again) { again.sub_devices[0].device_label = "Right head"; },
       {ReportPart::SubDevices}},
      {"a self-test", [](auto& again) { again.self_test.supported = false; }, {ReportPart::SelfTest}},
      {"a finding",
       [](auto& again) { again.extras.findings[0].text = "4 corrupt frames"; },
       {ReportPart::DeviceState, ReportPart::DeviceDetails}},
      {"an unprintable text", [](auto& again) { again.non_printable_text[0].raw_hex = "00 FE"; },
       {ReportPart::NonPrintableText}},
      {"a problem", [](auto& again) { again.problems[0] = sentence("p", "SENSOR_VALUE timed out"); },
       {ReportPart::Problems}},
  };
  const std::vector<ReportPart> lists = {ReportPart::DeviceState, ReportPart::Status,       ReportPart::Queued,
                                         ReportPart::SubDevices,  ReportPart::SelfTest,     ReportPart::DeviceDetails,
                                         ReportPart::NonPrintableText, ReportPart::Problems};
  for (const auto& read : reads) {
    SCOPED_TRACE(read.what);
    show(given(s));
    std::map<ReportPart, QPointer<QWidget>> bodies;
    for (ReportPart part : lists) {
      ASSERT_TRUE(view.section(part)->isVisibleTo(&view)) << static_cast<int>(part);
      QLayoutItem* first = view.section(part)->content()->itemAt(0);
      ASSERT_TRUE(first && first->widget()) << static_cast<int>(part);
      bodies[part] = first->widget();
    }
    const int fills = view.section_fills();
    auto again = s;
    read.change(again);
    show(given(again));
    EXPECT_EQ(view.section_fills() - fills, static_cast<int>(read.filled.size()));
    for (ReportPart part : lists)
      EXPECT_EQ(bodies[part].isNull(), read.filled.contains(part)) << static_cast<int>(part);
    EXPECT_EQ(view.inputs()->snapshot->taken_at_unix_ms, again.taken_at_unix_ms);
  }
}

// The sensor rows set again as they are: no reset, and the name column keeps
// its width; new values with the same names keep it too.
TEST_F(ReportViewTest, SensorRowsSetAgainKeepTheirModelAndNameColumn) {
  SensorTable table([](const QString&) {});
  table.resize(900, 300);
  table.show();
  std::vector<findings::snapshot::SensorReading> readings = {
      report_test::sensor(1, "A rather long sensor name for the column", "°C", 40),
      report_test::sensor(2, "Mains", "V", 230)};
  const SensorLocale where = SensorLocale::user(client::TemperatureUnit::Celsius);
  table.set_readings(readings, where);
  QSignalSpy resets(table.rows(), &QAbstractItemModel::modelReset);
  const int width = table.table()->columnWidth(SensorTableModel::Sensor);
  EXPECT_GT(width, SensorTable::kSensorWidth);
  table.set_readings(readings, where);
  EXPECT_EQ(resets.count(), 0);
  readings[0].value = 41;
  table.set_readings(readings, where);
  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(table.table()->columnWidth(SensorTableModel::Sensor), width);
  EXPECT_EQ(table.rows()->index(0, SensorTableModel::Value).data().toString(), QStringLiteral("41 °C"));
  readings[0].name = "Head";
  table.set_readings(readings, where);
  EXPECT_EQ(table.table()->columnWidth(SensorTableModel::Sensor), SensorTable::kSensorWidth);
}

TEST_F(ReportViewTest, TwentySensorsMakeATable552High) {
  auto s = minimal_snapshot();
  for (std::uint8_t i = 0; i < 20; ++i)
    s.sensors.push_back(report_test::sensor(i, "S" + std::to_string(i), "V", i));
  show(inputs_of(s));
  EXPECT_EQ(view.sensor_table()->table()->height(), 552);
  EXPECT_EQ(view.section(ReportPart::Sensors)->count(), std::optional<std::size_t>(20));
}

// Another unit's report drawn in steps: the header at once, then a part per
// turn, none showing what it does not hold yet, and in the end the report
// drawn at once. A unit chosen while the one before is still being drawn:
// only the new unit is ever in sight.
namespace {

// What a report shows in words, part by part: the visible labels, buttons
// and sensor cells of each shown part.
std::map<ReportPart, QStringList> report_view_words(const ReportView& report) {
  std::map<ReportPart, QStringList> words;
  const std::vector<ReportPart> shown = report.shown_parts();
  for (const ReportPart part : shown) {
    const QWidget* box = part == ReportPart::Header      ? static_cast<const QWidget*>(report.header())
                         : part == ReportPart::Parameters ? static_cast<const QWidget*>(report.parameters())
                                                          : report.section(part);
    QStringList& texts = words[part];
    for (const QLabel* label : box->findChildren<QLabel*>())
      if (label->isVisibleTo(&report)) texts << label->text();
    for (const QAbstractButton* button : box->findChildren<QAbstractButton*>())
      if (button->isVisibleTo(&report)) texts << button->text();
  }
  const QAbstractItemModel* sensors = report.sensor_table()->rows();
  for (int row = 0; row < sensors->rowCount(); ++row)
    for (int column = 0; column < sensors->columnCount(); ++column)
      words[ReportPart::Sensors] << sensors->index(row, column).data().toString();
  return words;
}

// Every visible word of the report, whichever part holds it.
QStringList report_view_visible_words(const ReportView& report) {
  QStringList texts;
  for (const QLabel* label : report.findChildren<QLabel*>())
    if (label->isVisibleTo(&report)) texts << label->text();
  return texts;
}

ReportInputs report_view_unit(std::uint32_t device, const std::string& fault, const std::string& problem,
                              const std::string& sensor) {
  auto s = minimal_snapshot();
  s.uid = rdm::Uid{0x7FF1, device};
  s.identity.uid = s.uid;
  s.extras.findings = {finding(Severity::Error, "comms-errors", fault)};
  s.problems = {sentence("p", problem)};
  s.non_printable_text = {{0x0082, std::nullopt, "", "00 FF"}};
  auto hot = report_test::sensor(1, sensor, "°C", 40);
  hot.notes = {finding(Severity::Warning, "sensor-hot", sensor + " runs warm")};
  s.sensors = {hot, report_test::sensor(2, "Mains", "V", 230)};
  ReportInputs inputs = inputs_of(s);
  inputs.temperature = client::TemperatureUnit::Celsius;
  inputs.quirks.quirks = {{"late", sentence("n", "Answers late"), "bench notes", {}}};
  inputs.on_edit_config = [] {};
  return inputs;
}

}  // namespace

TEST_F(ReportViewTest, AnotherUnitDrawnInStepsEndsAsTheReportDrawnAtOnce) {
  const ReportInputs first = report_view_unit(0x42, "3 corrupt frames", "DEVICE_LABEL timed out", "Head");
  const ReportInputs second = report_view_unit(0x43, "fan stalled", "SENSOR_VALUE timed out", "Fan");
  const std::map<ReportPart, QStringList> at_once_second = [&] {
    show(second);
    return report_view_words(view);
  }();
  show(first);
  const std::map<ReportPart, QStringList> at_once_first = report_view_words(view);
  ASSERT_GE(at_once_first.size(), 8u);

  ReportView stepped([](const QString&) {});
  stepped.set_draws_in_steps(true);
  stepped.resize(900, 700);
  stepped.show();
  QApplication::processEvents();
  stepped.set_inputs(first);
  ASSERT_TRUE(stepped.drawing());
  EXPECT_EQ(report_view_words(stepped)[ReportPart::Header], at_once_first.at(ReportPart::Header));
  // A part per turn; a part in sight shows nothing it does not show in the
  // end (what a part adds shows in the turn after, as Qt shows new children).
  int turns = 0;
  while (stepped.drawing() && turns < 100) {
    const int fills = stepped.section_fills();
    const std::size_t parts = stepped.shown_parts().size();
    QApplication::processEvents();
    ++turns;
    EXPECT_LE(stepped.section_fills() - fills, 1);
    EXPECT_LE(stepped.shown_parts().size(), parts + 1);
    for (const auto& [part, words] : report_view_words(stepped))
      if (part != ReportPart::Sensors) {
        for (const QString& word : words)
          EXPECT_TRUE(at_once_first.at(part).contains(word)) << static_cast<int>(part) << ": " << word.toStdString();
      }
  }
  EXPECT_GE(turns, 5);
  EXPECT_FALSE(stepped.drawing());
  QApplication::processEvents();
  EXPECT_EQ(report_view_words(stepped), at_once_first);

  // The same unit again is drawn at once.
  ReportInputs later = first;
  auto redrawn = *first.snapshot;
  redrawn.problems = {sentence("p", "DMX_START_ADDRESS timed out")};
  later.snapshot = std::make_shared<const findings::snapshot::DiagnosticSnapshot>(redrawn);
  stepped.set_inputs(later);
  EXPECT_FALSE(stepped.drawing());
  QApplication::processEvents();
  EXPECT_TRUE(report_view_visible_words(stepped).contains(QStringLiteral("DMX_START_ADDRESS timed out")));

  // Another unit, then a third before the second is drawn: only the third is ever in sight.
  const ReportInputs third = second;
  ReportInputs other = report_view_unit(0x44, "lamp out", "LAMP_HOURS timed out", "Lamp");
  stepped.set_inputs(other);
  QApplication::processEvents();
  QApplication::processEvents();
  ASSERT_TRUE(stepped.drawing());
  stepped.set_inputs(third);
  turns = 0;
  do {
    const QStringList words = report_view_visible_words(stepped);
    for (const char* gone : {"3 corrupt frames", "DEVICE_LABEL timed out", "DMX_START_ADDRESS timed out",
                             "lamp out", "LAMP_HOURS timed out", "Head: runs warm", "Lamp: Lamp runs warm",
                             "Head: Head runs warm", "7FF1:00000042", "7FF1:00000044"})
      EXPECT_FALSE(words.contains(QString::fromUtf8(gone))) << gone << " at turn " << turns;
    QApplication::processEvents();
  } while (stepped.drawing() && ++turns < 100);
  EXPECT_FALSE(stepped.drawing());
  QApplication::processEvents();
  EXPECT_EQ(report_view_words(stepped), at_once_second);
}

// The same unit's inputs again while its report is still coming in part by
// part (the read's quirks, its identify state landing a turn later): the
// parts in sight are drawn again at once, those still waiting keep their
// turns, and the report ends as the one drawn at once. Drawing them all at
// once had put the rest of the report into one turn.
TEST_F(ReportViewTest, TheSameUnitAgainWhileItsReportComesInKeepsTheWaitingPartsInSteps) {
  const ReportInputs first = report_view_unit(0x42, "3 corrupt frames", "DEVICE_LABEL timed out", "Head");
  ReportInputs again = first;
  auto redrawn = *first.snapshot;
  redrawn.problems = {sentence("p", "DMX_START_ADDRESS timed out")};
  again.snapshot = std::make_shared<const findings::snapshot::DiagnosticSnapshot>(redrawn);
  show(again);
  const std::map<ReportPart, QStringList> at_once = report_view_words(view);

  ReportView stepped([](const QString&) {});
  stepped.set_draws_in_steps(true);
  stepped.resize(900, 700);
  stepped.show();
  QApplication::processEvents();
  stepped.set_inputs(first);
  QApplication::processEvents();
  ASSERT_TRUE(stepped.drawing());
  const std::vector<ReportPart> in_sight = stepped.shown_parts();
  stepped.set_inputs(again);
  EXPECT_TRUE(stepped.drawing()) << "the parts waiting still wait";
  EXPECT_EQ(stepped.shown_parts(), in_sight) << "no part comes or goes in the turn of the inputs";
  int turns = 0;
  while (stepped.drawing() && turns < 100) {
    const int fills = stepped.section_fills();
    QApplication::processEvents();
    ++turns;
    EXPECT_LE(stepped.section_fills() - fills, 1);
  }
  EXPECT_GE(turns, 3);
  QApplication::processEvents();
  EXPECT_EQ(report_view_words(stepped), at_once);
}

}  // namespace report_view_test
}  // namespace veltrix::ui

namespace veltrix::ui {
namespace report_view_test {

// A moving head's five sensors as the simulated bench reports them: long
// names, a fan's speed in thousands, a reading without a seen range.
std::vector<findings::snapshot::SensorReading> head_sensors() {
  struct Row {
    const char* name;
    const char* kind;
    const char* unit;
    double value;
    std::pair<double, double> normal, range;
    std::optional<double> lowest, highest;
  };
  const Row rows[] = {
      {"Head temperature", "temperature", "°C", 64, {0, 70}, {-10, 90}, 62, 64},
      {"LED board temperature", "temperature", "°C", 63, {0, 75}, {-10, 95}, 63, 63},
      {"Base PCB temperature", "temperature", "°C", 44, {0, 65}, {-10, 85}, 44, 44},
      {"Head fan speed", "angular velocity", "rpm", 2150, {1200, 3600}, {0, 4000}, 1400, 2150},
      {"Input voltage", "voltage", "Vrms", 118, {100, 240}, {90, 264}, std::nullopt, std::nullopt},
  };
  std::vector<findings::snapshot::SensorReading> readings;
  std::uint8_t number = 0;
  for (const Row& row : rows) {
    findings::snapshot::SensorReading r;
    r.number = number++;
    r.name = row.name;
    r.kind = row.kind;
    r.unit = row.unit;
    r.value = row.value;
    r.normal = row.normal;
    r.range = row.range;
    r.lowest = row.lowest;
    r.highest = row.highest;
    readings.push_back(r);
  }
  return readings;
}

// The sensors' table in the report as wide as a laptop's window (1366 ×
// 736 work area) leaves it beside the fixture list, at every text size, and
// somewhat narrower and wider (where the page's scroll bar comes and goes):
// it never scrolls sideways, nor up and down, while its least widths fit (the
// dot 14, "Sensor" 170 × the size or its names where narrower, each other
// head's first letter and "…"); no cell is cut while another column has
// room over its texts (the names' least gives way to its names first), and
// a cut cell shows whole in its tooltip. The columns had kept every text
// whole and scrolled, two columns' worth at 1.75 and 2.0, and a vertical
// scroll bar came with the horizontal one.
TEST(ReportSensorTable, FitsThePaneALaptopsWindowGivesItAtEveryTextSize) {
  testing::TempDir dir;
  appmodel::ModelServicesForTest test;
  appmodel::AppModel model(test.services());
  for (const double scale : {1.0, 1.3, 1.5, 1.75, 2.0}) {
    SCOPED_TRACE(scale);
    model.actions().store_text_scale(scale);
    TextSizeRoot root(model.facts());
    // The window opens at 1100 at actual size, at the screen's width larger.
    const int window = scale == 1.0 ? 1100 : 1366;
    const int pane = window - sidebar_width(scale, window);
    ReportView view{[](const QString&) {}};
    ReportInputs inputs = inputs_of(minimal_snapshot());
    auto snapshot = minimal_snapshot();
    snapshot.sensors = head_sensors();
    inputs.snapshot = std::make_shared<const findings::snapshot::DiagnosticSnapshot>(snapshot);
    view.resize(pane, 700);
    view.show();
    view.set_inputs(inputs);
    QApplication::processEvents();
    SensorTable* sensors = view.sensor_table();
    ASSERT_TRUE(sensors->isVisible());
    QTableView* table = sensors->table();
    for (const int width : {pane - 120, pane - 40, pane - 16, pane, pane + 16, pane + 60}) {
      SCOPED_TRACE(width);
      view.resize(width, 700);
      for (int i = 0; i < 4; ++i) QApplication::processEvents();
      EXPECT_FALSE(table->verticalScrollBar()->isVisible()) << "a row hidden below the table's edge";
      EXPECT_EQ(table->horizontalHeader()->length(), table->viewport()->width()) << "the columns fill the table";
      EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0) << "the sensors scroll sideways";
      // The dot's column is 14 whatever its style asks; "Sensor" is at its
      // least, or its names where those are narrower and the room short.
      const int sensor_least = static_cast<int>(std::lround(SensorTable::kSensorWidth * scale));
      const int names = static_cast<const QAbstractItemView*>(table)->sizeHintForColumn(SensorTableModel::Sensor);
      EXPECT_EQ(testing_cells::cut_beside_slack(table, {SensorTableModel::Status}).toStdString(), "");
      EXPECT_EQ(table->columnWidth(SensorTableModel::Status), SensorTable::kStatusWidth);
      EXPECT_GE(table->columnWidth(SensorTableModel::Sensor), std::min(sensor_least, names));
      // Each cut cell reads whole in its tooltip.
      const auto* item_view = static_cast<const QAbstractItemView*>(table);
      for (int row = 0; row < table->model()->rowCount(); ++row)
        for (int column = SensorTableModel::Sensor; column < SensorTableModel::ColumnCount; ++column) {
          const QModelIndex cell = table->model()->index(row, column);
          if (item_view->sizeHintForIndex(cell).width() <= table->columnWidth(column)) continue;
          const QRect at = table->visualRect(cell);
          QHelpEvent help(QEvent::ToolTip, at.center(), table->viewport()->mapToGlobal(at.center()));
          QCoreApplication::sendEvent(table->viewport(), &help);
          EXPECT_TRUE(QToolTip::text().contains(cell.data().toString())) << cell.data().toString().toStdString();
        }
    }
  }
}

}  // namespace report_view_test
}  // namespace veltrix::ui

namespace veltrix::ui {
namespace report_view_test {

// The report's tables painted again (the page laid out anew as its parts
// come in, a resize) draw every cell from the line laid out at the first
// paint, sized from the sizes asked once, and look as the style draws
// them: the sensors' dots, secondary dashes and names cut to their column,
// the parameters' monospaced PIDs and their captions in another font.
TEST(ReportTables, APaintAgainShapesNoTextAndLooksAsTheStyleDrawsIt) {
  KeptLines::shared().clear();
  ReportView view{[](const QString&) {}};
  auto s = minimal_snapshot();
  s.sensors = head_sensors();
  for (const auto& [pid, name, type] : {std::tuple{0x0060, "DEVICE_INFO", "group"},
                                        std::tuple{0x8001, "FAN_MODE_WITH_A_NAME_LONGER_THAN_ITS_COLUMN", "uint8"}}) {
    findings::snapshot::ParamInfo param;
    param.pid = static_cast<std::uint16_t>(pid);
    param.manufacturer_specific = pid >= 0x8000;
    param.name = name;
    param.data_type = type;
    param.settable = true;
    param.value_hex = "00 01";
    s.parameters.push_back(param);
  }
  view.resize(560, 900);
  view.show();
  view.set_inputs(inputs_of(s));
  view.parameters()->disclosure()->click();
  for (int turn = 0; turn < 4; ++turn) QApplication::processEvents();
  for (QTableView* table : {view.sensor_table()->table(), view.parameters()->table()}) {
    SCOPED_TRACE(table->objectName().toStdString());
    ASSERT_TRUE(table->isVisible());
    table->setFocusPolicy(Qt::NoFocus);  // the same picture whichever window is active
    auto* delegate = qobject_cast<KeptTextDelegate*>(table->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    const QImage drawn = table->viewport()->grab().toImage();
    const int layouts = delegate->text_layouts();
    EXPECT_GT(layouts, 0);
    for (int paint = 0; paint < 3; ++paint) EXPECT_EQ(table->viewport()->grab().toImage(), drawn);
    EXPECT_EQ(delegate->text_layouts(), layouts) << "painted again from the kept lines";
    auto sized = [&] {
      std::vector<int> widths;
      for (int column = 0; column < table->model()->columnCount(); ++column)
        widths.push_back(static_cast<const QAbstractItemView*>(table)->sizeHintForColumn(column));
      return widths;
    };
    const std::vector<int> widths = sized();
    const int sizes = delegate->size_layouts();
    EXPECT_EQ(sized(), widths);
    EXPECT_EQ(delegate->size_layouts(), sizes) << "sized again from the kept sizes";

    table->setItemDelegate(new QStyledItemDelegate(table));
    EXPECT_EQ(table->viewport()->grab().toImage(), drawn) << "drawn as the style draws it";
    EXPECT_EQ(sized(), widths) << "sized as the style sizes it";
  }
}

// Another unit's report drawn in steps is painted as it first shows and once
// more when its last part is in, not again in every turn between while the
// parts come in and the page's layout settles.
TEST(ReportViewPaints, AnotherUnitDrawnInStepsPaintsThePageAtMostTwice) {
  ReportView view([](const QString&) {});
  view.set_draws_in_steps(true);
  view.resize(900, 700);
  view.show();
  QWidget* page = view.widget();
  ASSERT_NE(page, nullptr);
  struct Paints final : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++count;
      return false;
    }
  } paints;
  page->installEventFilter(&paints);
  struct Case {
    const char* what;
    const char* problem;
    ReportInputs inputs;
  };
  for (const Case& unit : std::vector<Case>{
           {"the first unit", "DEVICE_LABEL timed out",
            report_view_unit(0x42, "3 corrupt frames", "DEVICE_LABEL timed out", "Head")},
           {"another unit", "SENSOR_VALUE timed out",
            report_view_unit(0x43, "fan stalled", "SENSOR_VALUE timed out", "Fan")}}) {
    for (int turn = 0; turn < 5; ++turn) QApplication::processEvents();
    paints.count = 0;
    view.set_inputs(unit.inputs);
    int turns = 0;
    while (view.drawing() && turns++ < 100) QApplication::processEvents();
    for (int turn = 0; turn < 5; ++turn) QApplication::processEvents();
    ASSERT_FALSE(view.drawing()) << unit.what;
    EXPECT_GE(paints.count, 1) << unit.what;
    EXPECT_LE(paints.count, 2) << unit.what;
    EXPECT_TRUE(report_view_visible_words(view).contains(QString::fromUtf8(unit.problem))) << unit.what;
  }
}

}  // namespace report_view_test
}  // namespace veltrix::ui

namespace veltrix::ui {
namespace report_view_test {

// The links' names stand whole in their column, as much wider as their
// text, whether the text size or the desktop's font made it larger: the
// column was 90 px times the text size alone, and beside a 16-point desktop
// font "Manufacturer" was cut at 1.0 and 1.5.
TEST(ReportDeviceDetails, TheLinksNamesStandWholeBesideALargeDesktopFont) {
  findings::snapshot::DeviceExtras extras;
  extras.manufacturer_url = "https://veltrix-sim-dimmer.invalid";
  extras.product_url = "https://veltrix-sim-dimmer.invalid/dimmer-4ch";
  extras.firmware_url = "https://veltrix-sim-dimmer.invalid/dimmer-4ch/firmware";
  extras.metadata_url = "https://veltrix-sim-dimmer.invalid/dimmer-4ch/rdm.json";
  struct Desktop {
    int points;  // 0: the test's own font
    double scale;
  };
  for (const Desktop d : {Desktop{16, 1.0}, Desktop{16, 1.5}, Desktop{9, 2.0}, Desktop{0, 2.0}}) {
    SCOPED_TRACE(std::to_string(d.points) + " pt at " + std::to_string(d.scale));
    std::optional<testing_cells::DesktopFont> desktop;
    if (d.points > 0) desktop.emplace(QFont(QStringLiteral("DejaVu Sans"), d.points));
    QWidget page;
    page.setProperty("textScale", d.scale);
    auto* content = new QVBoxLayout(&page);
    fill_device_details(content, extras, [](const QUrl&) {});
    page.resize(900, 700);
    page.show();
    QApplication::processEvents();
    const QList<QWidget*> rows = page.findChildren<QWidget*>(QStringLiteral("linkRow"));
    ASSERT_EQ(rows.size(), 4);
    int width = -1;
    for (const QWidget* row : rows) {
      const auto* name = row->findChild<QLabel*>();
      ASSERT_TRUE(name);
      EXPECT_GE(name->contentsRect().width(), name->fontMetrics().horizontalAdvance(name->text()))
          << "\"" << name->text().toStdString() << "\" cut";
      EXPECT_GE(name->width(), side_for_text(90, d.scale)) << "the column as much wider as the text";
      if (width >= 0) {
        EXPECT_EQ(name->width(), width) << "the names in one column";
      }
      width = name->width();
    }
  }
}

}  // namespace report_view_test
}  // namespace veltrix::ui

namespace veltrix::ui {
namespace report_view_test {

// At the largest text in the pane a laptop's window leaves the report, the
// report never scrolls sideways, whatever its parts' long titles and rows:
// a status message's kind and id stood in boxes of their widths at 1.0
// grown with the text, leaving its message a word a line at the row's end,
// and the report scrolled sideways some 40 px at 2.0 on a 1366-wide screen;
// the parameters' heading "Parameters (71 supported, with what each can do)"
// stood on one line, whatever the pane's width.
TEST(ReportAtTheLargestText, NeverScrollsSidewaysInALaptopsPane) {
  testing::TempDir dir;
  appmodel::ModelServicesForTest test;
  appmodel::AppModel model(test.services());
  for (const double scale : {1.5, 2.0}) {
    SCOPED_TRACE(scale);
    model.actions().store_text_scale(scale);
    TextSizeRoot root(model.facts());
    const int pane = 1366 - sidebar_width(scale, 1366);
    auto snapshot = minimal_snapshot();
    snapshot.parameter_list = findings::snapshot::ParameterList::Enhanced;
    for (std::uint16_t pid = 0x0050; pid < 0x0050 + 71; ++pid) {
      findings::snapshot::ParamInfo param;
      param.pid = pid;
      snapshot.parameters.push_back(param);
    }
    findings::snapshot::StatusEntry status;
    status.status_type = "advisory";
    status.id = 0x8001;
    status.text = "Fan override on, speed 1";
    snapshot.status.push_back(status);
    ReportView view{[](const QString&) {}};
    view.resize(pane, 700);
    view.show();
    view.set_inputs(inputs_of(snapshot));
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
    auto* heading = view.findChild<QWidget*>(QStringLiteral("parametersDisclosure"));
    ASSERT_TRUE(heading && heading->isVisible());
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0)
        << "the report scrolls sideways in " << view.viewport()->width() << " px; the heading needs "
        << heading->minimumSizeHint().width();
    const int right = heading->mapTo(view.viewport(), QPoint(heading->width(), 0)).x();
    EXPECT_LE(right, view.viewport()->width());
    // The message on one line beside its kind and id.
    auto* message = view.findChild<QLabel*>(QStringLiteral("statusText"));
    ASSERT_TRUE(message && message->isVisible());
    EXPECT_GE(message->width(), message->fontMetrics().horizontalAdvance(message->text()));
    // And the heading whole where the pane is narrower than its one line, on lines of its own.
    view.resize(pane * 3 / 4, 700);
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0) << "in three quarters of the pane";
    EXPECT_LE(heading->mapTo(view.viewport(), QPoint(heading->width(), 0)).x(), view.viewport()->width());
    EXPECT_GE(heading->height(), heading->heightForWidth(heading->width()));
  }
}

}  // namespace report_view_test
}  // namespace veltrix::ui
