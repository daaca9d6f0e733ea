// The report's lower sections offscreen: the desk-mode headline's escaping
// and buttons, the channel list's state across redraws, status texts in the
// chosen temperature unit, sub-device blocks, links handed to the platform,
// and the parameters table with its metadata popover.

#include <gtest/gtest.h>

#include <QtGui/QTextDocument>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTableView>
#include <QtGui/QFontInfo>
#include <QtGui/QFontMetrics>

#include "model_fixture.hpp"
#include "report_records.hpp"
#include "veltrix/appmodel/setting_keys.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/testing/qt/null_platform_services.hpp"
#include "veltrix/testing/temp_dir.hpp"
#include "veltrix/ui/report/complaint_picker.hpp"
#include "veltrix/ui/report/config_section.hpp"
#include "veltrix/ui/report/report_header.hpp"
#include "veltrix/ui/toolbox/severity_dot.hpp"
#include "veltrix/ui/report/field_cell.hpp"
#include "veltrix/ui/report/metadata_button.hpp"
#include "veltrix/ui/report/parameters_part.hpp"
#include "veltrix/ui/report/report_section.hpp"
#include "veltrix/ui/report/report_view.hpp"
#include "veltrix/ui/report/sensor_table.hpp"
#include "veltrix/ui/toolbox/elided_label.hpp"
#include "veltrix/ui/toolbox/fixed_table.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {
namespace report_part_two_view_test {

using findings::assess::Severity;
using report_test::finding;
using report_test::inputs_of;
using report_test::minimal_snapshot;

// Holds one shown ReportView for the lower-section tests. It is shown at a fixed size because a
// child of a window never shown does not count as visible, and the tests read visibility,
// positions and clicks.
class ReportLowerSectionsTest : public ::testing::Test {
 protected:
  ReportView view{[](const QString&) {}};

  void SetUp() override {
    view.resize(1000, 800);
    view.show();
  }
  // Gives the view new inputs and lets one turn of events pass, so that posted layout work is done
  // before the test looks. The inputs are taken by value: a test can keep its own, change a field
  // and show them again.
  void show(ReportInputs inputs) {
    view.set_inputs(std::move(inputs));
    QApplication::processEvents();
  }
  // Returns the first match in the section, or null where there is none, which the tests use as
  // "not shown". The section itself must exist. Since a redraw may replace widgets, look them up
  // again after show() instead of keeping the pointer.
  template <typename T = QLabel>
  T* named(ReportPart part, const char* name) {
    return view.section(part)->findChild<T*>(QString::fromLatin1(name));
  }
};

TEST_F(ReportLowerSectionsTest, DeskModeHeadlineShowsAModeNameAsTextAndCallsItsButtons) {
  ReportInputs inputs = inputs_of(minimal_snapshot());
  inputs.gdtf_match = knowledge::gdtf::GdtfMatch{};
  // The mode name looks like markup on purpose: put into the rich text unescaped, its tags would
  // turn into bold type and vanish from the plain text compared below.
  inputs.gdtf_match->mode = "<b>x</b>";
  inputs.gdtf_match->mode_source = knowledge::gdtf::ModeSource::Rdm;
  inputs.gdtf_match->findings = {finding(Severity::Ok, "gdtf-mode-rdm", "Matched")};
  show(inputs);
  auto* headline = named(ReportPart::Config, "deskModeHeadline");
  ASSERT_NE(headline, nullptr);
  EXPECT_EQ(headline->textFormat(), Qt::RichText);
  QTextDocument shown;
  shown.setHtml(headline->text());
  EXPECT_EQ(shown.toPlainText(), QStringLiteral("On a console this is <b>x</b>"));
  // Without callbacks in the inputs there are no buttons, rather than disabled ones.
  EXPECT_EQ(named<QPushButton>(ReportPart::Config, "consoleModes"), nullptr);
  EXPECT_EQ(named<QPushButton>(ReportPart::Config, "changeConfig"), nullptr);

  // Separate counters show that each button calls its own callback, once per click.
  int shown_modes = 0;
  int edited = 0;
  inputs.on_show_gdtf = [&] { ++shown_modes; };
  inputs.on_edit_config = [&] { ++edited; };
  show(inputs);
  QTest::mouseClick(named<QPushButton>(ReportPart::Config, "consoleModes"), Qt::LeftButton);
  QTest::mouseClick(named<QPushButton>(ReportPart::Config, "changeConfig"), Qt::LeftButton);
  EXPECT_EQ(shown_modes, 1);
  EXPECT_EQ(edited, 1);

  // The mode is still set at this point, so a mode without findings does not make a headline.
  inputs.gdtf_match->findings.clear();
  show(inputs);
  EXPECT_EQ(named(ReportPart::Config, "deskModeHeadline"), nullptr) << "no findings: no line";
}

// Console Modes… stands beside the desk mode's text where the row holds
// both, and under it where it does not: the row asks for no more than the
// button and the dot (beside it, the text had been squeezed to a word a
// line and the report had scrolled sideways at a large text).
TEST_F(ReportLowerSectionsTest, ConsoleModesGoesUnderTheDeskModesTextWhereTheRowIsNarrow) {
  ReportInputs inputs = inputs_of(minimal_snapshot());
  inputs.gdtf_match = knowledge::gdtf::GdtfMatch{};
  inputs.gdtf_match->findings = {finding(Severity::Ok, "gdtf-mode-rdm", "No GDTF files on this bench, so there is "
                                                                         "nothing to say what a console calls it")};
  inputs.on_show_gdtf = [] {};
  show(inputs);
  auto* modes = named<QPushButton>(ReportPart::Config, "consoleModes");
  ASSERT_NE(modes, nullptr);
  // Positions below are measured in this row's coordinates, which makes them independent of where
  // the section stands in the report.
  QWidget* row = modes->parentWidget();
  ASSERT_EQ(row->objectName(), QStringLiteral("deskMode"));
  auto* headline = named(ReportPart::Config, "deskModeHeadline");
  const auto top = [&](const QWidget* w) { return w->mapTo(row, QPoint(0, 0)).y(); };
  // The text's own width must not enter the row's minimum. 40 px on top of the button is the whole
  // allowance for the dot and the gaps.
  EXPECT_LE(row->minimumSizeHint().width(), modes->sizeHint().width() + 40);
  // The text wraps, so the row's height follows from its width and has to be asked for again at
  // each new width. The events must run before the positions are read.
  row->resize(2000, row->heightForWidth(2000));
  QCoreApplication::processEvents();
  EXPECT_EQ(top(modes), top(headline)) << "beside the text";
  // 60 px more than the button is above the minimum checked earlier, so the row can really take
  // this width, yet it is far too little for the sentence beside the button.
  const int narrow = modes->sizeHint().width() + 60;
  row->resize(narrow, row->heightForWidth(narrow));
  QCoreApplication::processEvents();
  // Top plus height is the text's lower edge, so the button may touch it but not overlap it.
  EXPECT_GE(top(modes), top(headline) + headline->height()) << "under the text";
  EXPECT_LE(modes->mapTo(row, QPoint(modes->width(), 0)).x(), narrow);
}

// A sentence of the match (no mode named) shows its code marks as code,
// the rest of it escaped.
TEST_F(ReportLowerSectionsTest, DeskModeSentenceDrawsItsCodeMarksAsCode) {
  ReportInputs inputs = inputs_of(minimal_snapshot());
  inputs.gdtf_match = knowledge::gdtf::GdtfMatch{};
  // The angle brackets have to come out as text while the backticks turn into a code tag, so both
  // kinds of characters are in one sentence.
  inputs.gdtf_match->findings = {
      finding(Severity::Warning, "gdtf-empty",
              "No GDTF files for the <Spot>. Drop the `.gdtf` files into the folder.")};
  show(inputs);
  auto* headline = named(ReportPart::Config, "deskModeHeadline");
  ASSERT_NE(headline, nullptr);
  EXPECT_EQ(headline->textFormat(), Qt::RichText);
  // The raw markup is checked here because the plain text further down no longer shows whether the
  // file ending was drawn as code.
  EXPECT_TRUE(headline->text().contains(QStringLiteral("<code>.gdtf</code>")))
      << headline->text().toStdString();
  QTextDocument shown;
  shown.setHtml(headline->text());
  EXPECT_EQ(shown.toPlainText(),
            QStringLiteral("No GDTF files for the <Spot>. Drop the .gdtf files into the folder."));
}

TEST_F(ReportLowerSectionsTest, ChannelListStartsCollapsedAndKeepsItsStateAcrossRedraws) {
  auto s = minimal_snapshot();
  s.config.start_address = 101;
  s.config.slots.resize(2);
  s.config.slots[0].channel = 101;
  s.config.slots[0].kind = "primary";
  s.config.slots[1].offset = 1;
  s.config.slots[1].channel = 102;
  s.config.slots[1].kind = "fine";
  // Refers to the first slot. The row shows that slot's channel, 101, and not the 0 stored here.
  s.config.slots[1].modifies = 0;
  show(inputs_of(s));
  QToolButton* channels = view.config()->channels_disclosure();
  EXPECT_TRUE(channels->isVisible());
  EXPECT_EQ(channels->text(), QStringLiteral("Channels (2)"));
  EXPECT_FALSE(view.config()->show_channels());
  EXPECT_FALSE(named<QWidget>(ReportPart::Config, "channelRows")->isVisible());
  channels->click();
  // A minute later, so the second snapshot is not equal to the first and counts as a new reading
  // of the same unit.
  s.taken_at_unix_ms += 60'000;
  show(inputs_of(s));
  EXPECT_TRUE(view.config()->show_channels());
  EXPECT_TRUE(named<QWidget>(ReportPart::Config, "channelRows")->isVisible());
  EXPECT_EQ(named(ReportPart::Config, "slotModifies")->text(), QStringLiteral("→ ch 101"));
  s.config.slots.clear();
  show(inputs_of(s));
  // The disclosure button is hidden, not removed: the pointer taken before the redraws is still
  // used here.
  EXPECT_FALSE(channels->isVisible()) << "no slots: no disclosure";
}

// The channel rows are made when the list opens: a collapsed list holds
// none, and one opened after new configurations came shows the latest.
TEST_F(ReportLowerSectionsTest, TheChannelRowsAreMadeWhenTheListOpens) {
  // Builds two slots from the given channel on, the second modifying the first. Just one of them
  // modifies another, so one drawing makes exactly one slotModifies label and a leftover row would
  // show up as a second one.
  auto with_modifies = [](int channel) {
    auto s = minimal_snapshot();
    s.config.start_address = static_cast<std::uint16_t>(channel);
    s.config.slots.resize(2);
    s.config.slots[0].channel = static_cast<std::uint16_t>(channel);
    s.config.slots[1].offset = 1;
    s.config.slots[1].channel = static_cast<std::uint16_t>(channel + 1);
    s.config.slots[1].kind = "fine";
    s.config.slots[1].modifies = 0;
    return inputs_of(s);
  };
  // Searches afresh on each call. The container is there even while the list is collapsed; only
  // its rows are missing.
  auto rows = [&] {
    return named<QWidget>(ReportPart::Config, "channelRows")->findChildren<QLabel*>(QStringLiteral("slotModifies"));
  };
  show(with_modifies(101));
  EXPECT_TRUE(rows().isEmpty()) << "collapsed: no rows made";
  // A second configuration arrives while the list is still closed. Opening it must draw channel
  // 201, not the 101 that was current at first.
  show(with_modifies(201));
  view.config()->channels_disclosure()->click();
  QApplication::processEvents();
  ASSERT_EQ(rows().size(), 1);
  EXPECT_EQ(rows().front()->text(), QStringLiteral("→ ch 201"));
  show(with_modifies(301));
  ASSERT_EQ(rows().size(), 1) << "open: the new rows at once, the old ones gone";
  EXPECT_EQ(rows().front()->text(), QStringLiteral("→ ch 301"));
}

TEST_F(ReportLowerSectionsTest, StatusRowsFollowTheTemperatureSettingAndNameTheirSubDevice) {
  auto s = minimal_snapshot();
  // Sensor 1 at 100 °C.
  const rdm::pid::status::StatusMessage overheat{3, 0x03, 0x0021, 1, 100};
  // The entry is built from the message, whose first number, 3, comes back as the sub-device named
  // in the row.
  s.status = {findings::snapshot::StatusEntry::from_message(overheat, {})};
  ReportInputs inputs = inputs_of(s);
  inputs.temperature = client::TemperatureUnit::Celsius;
  show(inputs);
  EXPECT_EQ(named(ReportPart::Status, "statusNote"), nullptr);
  const QString celsius = named(ReportPart::Status, "statusText")->text();
  // Just the number is looked for, not the whole sentence. 100 °C is 100 × 9 / 5 + 32 = 212 °F, so
  // the text has to be made anew from the reading when the unit changes.
  EXPECT_TRUE(celsius.contains(QStringLiteral("100"))) << celsius.toStdString();
  EXPECT_EQ(named(ReportPart::Status, "statusSubDevice")->text(), QStringLiteral("sub-device 3"));
  inputs.temperature = client::TemperatureUnit::Fahrenheit;
  show(inputs);
  const QString fahrenheit = named(ReportPart::Status, "statusText")->text();
  EXPECT_TRUE(fahrenheit.contains(QStringLiteral("212"))) << fahrenheit.toStdString();

  // Sub-device 0 is the root in RDM, so a row for it carries no sub-device label at all.
  s.status.front().sub_device = 0;
  // Neither optional text is set on the queued entry, which leaves the hex bytes as the value
  // shown.
  s.queued = {findings::snapshot::QueuedEntry{0x8123, std::nullopt, std::nullopt, "01 02"}};
  show(inputs_of(s));
  EXPECT_EQ(named(ReportPart::Status, "statusSubDevice"), nullptr) << "the root names none";
  EXPECT_EQ(named(ReportPart::Queued, "queuedValue")->text(), QStringLiteral("01 02"));
}

TEST_F(ReportLowerSectionsTest, SubDeviceBlockShowsItsFieldsFindingsAndSensors) {
  auto s = minimal_snapshot();
  findings::snapshot::SubDeviceReport module;
  module.number = 4;
  module.product_category = "Dimmer";
  module.config.start_address = 7;
  module.config.footprint = 1;
  module.status_threshold = "advisory";
  module.config.findings = {finding(Severity::Ok, "config-address-fits", "fits")};
  module.sensors = {report_test::sensor(1, "Module temp", "°C", 40)};
  // Copied before its sensors are cleared, so the two blocks differ in their number and in having
  // sensors, and the table count below can be put down to that.
  findings::snapshot::SubDeviceReport bare = module;
  bare.number = 5;
  bare.sensors.clear();
  s.sub_devices = {module, bare};
  show(inputs_of(s));
  ReportSection* section = view.section(ReportPart::SubDevices);
  EXPECT_EQ(section->count(), std::optional<std::size_t>(2));
  // Both blocks have a label of this name; the lookup gives the first, which belongs to the module
  // listed first.
  EXPECT_EQ(named(ReportPart::SubDevices, "subDeviceNumber")->text(), QStringLiteral("#4"));
  EXPECT_EQ(named(ReportPart::SubDevices, "subDeviceTitle")->text(), QStringLiteral("Dimmer"));
  // A field cell's accessible name is its label and value joined by a comma, so one string checks
  // both.
  QStringList cells;
  for (const FieldCell* cell : section->findChildren<FieldCell*>()) cells << cell->accessibleName();
  EXPECT_TRUE(cells.contains(QStringLiteral("Reports, advisory and up")));
  EXPECT_TRUE(cells.contains(QStringLiteral("Address, 7")));
  EXPECT_EQ(section->findChildren<SensorTable*>().size(), 1u) << "the bare module shows no table";
  // Both blocks carry a finding of severity Ok, and it draws no row here.
  EXPECT_TRUE(section->findChildren<QWidget*>(QStringLiteral("findingRow")).isEmpty());
}

TEST_F(ReportLowerSectionsTest, OnlyACheckedAddressIsALinkAndItsClickReachesThePlatform) {
  auto s = minimal_snapshot();
  // The upper-case scheme must still be taken as https, and the ampersand must survive the trip
  // through HTML. The firmware address below is plain http and therefore stays text.
  s.extras.product_url = "HTTPS://x.y/p?a=1&b=2";
  s.extras.firmware_url = "http://x.y/f";
  ReportInputs inputs = inputs_of(s);
  // The test keeps a share of the platform object, so it can read what was opened after the view
  // has been given the other share.
  auto platform = std::make_shared<testing::NullPlatformServices>();
  inputs.platform = platform;
  show(inputs);
  const auto texts = view.section(ReportPart::DeviceDetails)->findChildren<QLabel*>("linkText");
  ASSERT_EQ(texts.size(), 2);
  QLabel* link = texts[0];
  QLabel* plain = texts[1];
  EXPECT_EQ(link->textFormat(), Qt::RichText);
  // With openExternalLinks on, QLabel would open the address by itself and not emit linkActivated,
  // and the click would never reach the platform object.
  EXPECT_FALSE(link->openExternalLinks());
  QTextDocument title;
  title.setHtml(link->text());
  EXPECT_EQ(title.toPlainText(), QStringLiteral("HTTPS://x.y/p?a=1&b=2"));
  EXPECT_EQ(plain->textFormat(), Qt::PlainText);
  EXPECT_EQ(plain->text(), QStringLiteral("http://x.y/f"));
  EXPECT_TRUE(plain->textInteractionFlags() & Qt::TextSelectableByMouse);
  // Whatever the anchor says, the checked address is what opens.
  Q_EMIT link->linkActivated(QStringLiteral("file:///etc/passwd"));
  ASSERT_EQ(platform->opened.size(), 1u);
  // QUrl stores schemes in lower case, so HTTPS reads back as https. The signal above carried a
  // file address, and none of it is found here.
  EXPECT_EQ(platform->opened[0].scheme(), QStringLiteral("https"));
  EXPECT_EQ(platform->opened[0].host(), QStringLiteral("x.y"));
  EXPECT_EQ(platform->opened[0].path(), QStringLiteral("/p"));
}

TEST_F(ReportLowerSectionsTest, ParametersTableRowsAndMetadataPopover) {
  auto s = minimal_snapshot();
  findings::snapshot::ParamInfo described;
  described.pid = 0x8001;
  described.manufacturer_specific = true;
  // The tag-like name shows further down whether the JSON is drawn as plain text: as rich text,
  // "<fan>" would disappear.
  described.metadata_json = "{\"name\": \"<fan>\"}";
  // The decoded form stands beside the raw JSON; the popover shows a summary for the one and the
  // text for the other.
  described.metadata = findings::snapshot::ParamMetadata{};
  described.metadata->name = "Fan";
  findings::snapshot::ParamInfo standard;
  standard.pid = 0x0060;
  standard.value_hex = "00 01";
  s.parameters = {described, standard};
  ReportInputs inputs = inputs_of(s);
  int exported = 0;
  int proposed = 0;
  inputs.pid_export = knowledge::export_::PidExport{};
  inputs.pid_export->file.pids.resize(1);
  inputs.on_export_pids = [&] { ++exported; };
  inputs.on_propose_pids = [&] { ++proposed; };
  show(inputs);
  ParametersPart* part = view.parameters();
  // The table starts closed, and the export and propose buttons work without opening it.
  EXPECT_FALSE(part->table()->isVisible());
  QTest::mouseClick(part->export_button(), Qt::LeftButton);
  QTest::mouseClick(part->propose_button(), Qt::LeftButton);
  EXPECT_EQ(exported, 1);
  EXPECT_EQ(proposed, 1);
  EXPECT_EQ(part->export_button()->text(), QStringLiteral("Export 1 described PIDs…"));

  part->disclosure()->click();
  QApplication::processEvents();
  QTableView* table = part->table();
  // Two rows of 26 and a fixed 32 make 84. The height grows with the number of rows, so the table
  // itself does not need to scroll.
  EXPECT_EQ(table->height(), 2 * 26 + 32);
  EXPECT_EQ(table->columnWidth(ParametersTableModel::Pid), 70);
  EXPECT_EQ(table->columnWidth(ParametersTableModel::NamedBy), 40);
  EXPECT_EQ(table->columnWidth(ParametersTableModel::Metadata), 80);
  EXPECT_EQ(part->rows()->index(0, ParametersTableModel::NamedBy).data().toString(),
            QStringLiteral("mfr"));
  // Row 1 is the standard parameter: rows keep the order of the snapshot. Value cells are widgets
  // set on the index, so they are reached through the table and not through the model's data.
  auto* hex = table->indexWidget(part->rows()->index(1, ParametersTableModel::Value))
                  ->findChild<QLabel*>(QStringLiteral("valueHex"));
  EXPECT_EQ(hex->text(), QStringLiteral("00 01"));

  auto* cell = qobject_cast<MetadataButton*>(
      table->indexWidget(part->rows()->index(0, ParametersTableModel::Metadata)));
  ASSERT_NE(cell, nullptr);
  ASSERT_NE(cell->button(), nullptr);
  // No metadata version is set on this parameter, so the button falls back to the word "JSON".
  EXPECT_EQ(cell->button()->text(), QStringLiteral("JSON"));
  QTest::mouseClick(cell->button(), Qt::LeftButton);
  // The popover is reached only after a click, and the checks on its content depend on it, so a
  // null pointer ends the test here.
  ASSERT_NE(cell->popover(), nullptr);
  EXPECT_TRUE(cell->showing());
  EXPECT_TRUE(cell->popover()->isVisible());
  EXPECT_TRUE(cell->popover()->windowFlags().testFlag(Qt::Popup));
  EXPECT_GE(cell->popover()->width(), 360);
  EXPECT_GE(cell->popover()->height(), 200);
  auto* json = cell->popover()->findChild<QLabel*>(QStringLiteral("metadataJson"));
  EXPECT_EQ(json->textFormat(), Qt::PlainText);
  EXPECT_EQ(json->text(), QStringLiteral("{\"name\": \"<fan>\"}"));
  EXPECT_TRUE(json->textInteractionFlags() & Qt::TextSelectableByMouse);
  EXPECT_NE(cell->popover()->findChild<QWidget*>(QStringLiteral("metadataSummary")), nullptr);

  // A click outside closes it (the open popup takes every click, and one
  // outside its frame closes it); one press opens it again.
  QTest::mouseClick(cell->popover(), Qt::LeftButton, {}, QPoint(-20, -20));
  // Lets the closing finish before visibility is read. showing() must follow the popup closing by
  // itself, or the next press would be taken as a close and the popover would not open.
  QApplication::processEvents();
  EXPECT_FALSE(cell->popover()->isVisible());
  EXPECT_FALSE(cell->showing());
  QTest::mouseClick(cell->button(), Qt::LeftButton);
  EXPECT_TRUE(cell->showing());
  EXPECT_TRUE(cell->popover()->isVisible());
  QTest::mouseClick(cell->button(), Qt::LeftButton);
  EXPECT_FALSE(cell->showing()) << "the button closes it too";

  // A parameter without metadata still gets its cell widget, but the cell has no button.
  auto* none = qobject_cast<MetadataButton*>(
      table->indexWidget(part->rows()->index(1, ParametersTableModel::Metadata)));
  EXPECT_EQ(none->button(), nullptr);
}

// The value and metadata cells are made when the table opens on its rows:
// a closed table holds none, rows given while it is open get theirs at
// once, and rows given while it is closed show theirs, not the old ones,
// when it opens again.
TEST_F(ReportLowerSectionsTest, TheParameterCellsAreMadeWhenTheTableOpens) {
  auto with_value = [](const char* hex) {
    auto s = minimal_snapshot();
    findings::snapshot::ParamInfo standard;
    standard.pid = 0x0060;
    standard.value_hex = hex;
    s.parameters = {standard};
    return inputs_of(s);
  };
  // Returns "none" when the index has no widget, which keeps a cell not made yet apart from a cell
  // with wrong text, and avoids looking inside a null pointer.
  auto shown_hex = [&]() -> QString {
    QWidget* cell = view.parameters()->table()->indexWidget(
        view.parameters()->rows()->index(0, ParametersTableModel::Value));
    if (!cell) return QStringLiteral("none");
    return cell->findChild<QLabel*>(QStringLiteral("valueHex"))->text();
  };
  show(with_value("00 01"));
  EXPECT_EQ(shown_hex(), QStringLiteral("none"));
  view.parameters()->disclosure()->click();
  QApplication::processEvents();
  EXPECT_EQ(shown_hex(), QStringLiteral("00 01"));
  EXPECT_NE(view.parameters()->table()->indexWidget(
                view.parameters()->rows()->index(0, ParametersTableModel::Metadata)),
            nullptr);
  show(with_value("00 02"));
  EXPECT_EQ(shown_hex(), QStringLiteral("00 02")) << "open: the new rows' cells at once";
  // Closed, changed and opened again: if the cells made earlier were reused, the last check would
  // still read "00 02".
  view.parameters()->disclosure()->click();
  show(with_value("00 03"));
  view.parameters()->disclosure()->click();
  QApplication::processEvents();
  EXPECT_EQ(shown_hex(), QStringLiteral("00 03"));
}

// The report's tables follow the text size like its other texts: at 2.0
// the cells, the headers and the value cells read at the scaled body, the
// rows are tall enough for that text and all of them show without
// scrolling; back at actual size the rows are 26 again.
TEST_F(ReportLowerSectionsTest, TheTablesFollowTheTextSize) {
  auto s = minimal_snapshot();
  s.sensors = {report_test::sensor(1, "Head temperature", "°C", 40), report_test::sensor(2, "Mains", "V", 230)};
  findings::snapshot::ParamInfo standard;
  standard.pid = 0x0060;
  standard.value_hex = "00 01";
  s.parameters = {standard};
  show(inputs_of(s));
  view.parameters()->disclosure()->click();
  QApplication::processEvents();

  appmodel::ModelServicesForTest test;
  appmodel::Settings& settings = *test.settings;
  // Set before the model and the root are built, so the root starts at 2.0. The report was drawn
  // before that at its normal size, and the tables have to change in place.
  settings.set(appmodel::setting_keys::kTextScale, 2.0);
  appmodel::AppModel model(test.services());
  TextSizeRoot root(model.facts());
  QApplication::processEvents();
  // QFontInfo tells the size of the font really in use, not the one asked for. The expected size
  // and line height come from the same scaled style, so the test does not depend on which font the
  // machine has.
  const int body = QFontInfo(ScaledFont{TextStyle::Body}.font(2.0)).pixelSize();
  const int line = QFontMetrics(ScaledFont{TextStyle::Body}.font(2.0)).height();
  QTableView* sensors = view.sensor_table()->table();
  QTableView* parameters = view.parameters()->table();
  for (QTableView* table : {sensors, parameters}) {
    SCOPED_TRACE(table->objectName().toStdString());
    EXPECT_EQ(QFontInfo(table->font()).pixelSize(), body);
    EXPECT_EQ(QFontInfo(table->horizontalHeader()->font()).pixelSize(), body);
    EXPECT_GE(table->rowHeight(0), line);
    EXPECT_GE(table->horizontalHeader()->height(), line);
    EXPECT_EQ(table->height(), fixed_table_height(table->model()->rowCount(), 2.0));
    // A scroll range of zero means that the computed height really holds the rows at this size.
    EXPECT_EQ(table->verticalScrollBar()->maximum(), 0) << "every row in view";
  }
  // Text cells are painted from the model, so the model has to hand out the scaled font through
  // its font role; setting it on the view is checked separately above.
  EXPECT_EQ(QFontInfo(parameters->model()->index(0, ParametersTableModel::Pid).data(Qt::FontRole).value<QFont>())
                .pixelSize(),
            body);
  auto* hex = parameters->indexWidget(view.parameters()->rows()->index(0, ParametersTableModel::Value))
                  ->findChild<QLabel*>(QStringLiteral("valueHex"));
  EXPECT_EQ(QFontInfo(hex->font()).pixelSize(), body);

  settings.set(appmodel::setting_keys::kTextScale, 1.0);
  // Makes the root take up the changed scale before the events are run and the sizes are read
  // again.
  root.refresh();
  QApplication::processEvents();
  for (QTableView* table : {sensors, parameters}) {
    EXPECT_EQ(table->rowHeight(0), 26);
    // Back to the plain sum: two sensor rows give 2 × 26 + 32 = 84, and the one parameter row
    // gives 58.
    EXPECT_EQ(table->height(), table->model()->rowCount() * 26 + 32);
  }
}

// At the largest text size the report gets about 600 px beside the
// fixture list's 440 in the default 1100 px window: no part of a full
// report asks for more, so it never scrolls sideways and its badge shows
// whole. The complaint's names end in an ellipsis (whole in the tooltip),
// the configuration's fields take further lines and the details two
// columns.
TEST_F(ReportLowerSectionsTest, AtTheLargestSizeNoPartIsWiderThanTheRoomBesideTheList) {
  constexpr int kRoom = 600;
  auto s = minimal_snapshot();
  s.config.start_address = 401;
  s.config.personality = 3;
  s.config.personality_count = 12;
  // The texts from here on are long on purpose. They fill the fields and the parameter row, so
  // that a part unable to wrap or shorten them would ask for more than the room.
  s.config.personality_name = "16-bit extended with effect macros";
  s.config.personality_id = "EXT16-FX";
  s.extras.serial_number = "SN-20250114-000731";
  s.extras.serial_number_pid = 0x00D0;
  s.extras.unit_number = 1204;
  s.extras.shipping_lock = report_test::sentence("lock-off", "Unlocked");
  s.extras.power_state = report_test::sentence("power-full", "Full power");
  s.extras.lamp_on_mode = report_test::sentence("lamp-on", "On at power-up");
  s.extras.preset_playback = report_test::sentence("preset-loop", "Scene 12 looping");
  s.extras.tags = {"touring", "front truss"};
  s.extras.product_details = {"LED engine", "Zoom optics"};
  findings::snapshot::ParamInfo named;
  named.pid = 0x8001;
  named.name = "Fan curve override at high ambient temperature";
  named.value_hex = "00 01 00 02 00 03 00 04";
  s.parameters = {named};
  ReportInputs inputs = inputs_of(s);
  using findings::symptom::Symptom;
  inputs.symptom_options = {{report_test::sentence("symptom-flickers", "Flickers"), Symptom::Flickers},
                            {report_test::sentence("symptom-dim", "Dim or no output"), Symptom::Dim},
                            {report_test::sentence("symptom-moves", "Moves wrong"), Symptom::MovesWrong},
                            {report_test::sentence("symptom-hot", "Overheats"), Symptom::Overheats}};
  // Four complaints are chosen at once, so that their joined names are wider than the report and
  // the picker has to cut them.
  inputs.symptoms = {Symptom::Flickers, Symptom::Dim, Symptom::MovesWrong, Symptom::Overheats};
  inputs.on_toggle_symptom = [](Symptom) {};
  inputs.on_edit_config = [] {};
  show(inputs);
  // Opened so that the table and its cells take part in the width checks as well.
  view.parameters()->disclosure()->click();

  appmodel::ModelServicesForTest test;
  appmodel::Settings& settings = *test.settings;
  settings.set(appmodel::setting_keys::kTextScale, 2.0);
  appmodel::AppModel model(test.services());
  TextSizeRoot root(model.facts());
  view.resize(kRoom, 800);
  // One turn is not enough here: a part that takes a new height or width posts further layout work
  // for the widgets around it. Reading the sizes too early would measure a passing state.
  for (int i = 0; i < 6; ++i) QApplication::processEvents();

  // The viewport is narrower than the view when a vertical scroll bar or a frame takes its share,
  // so this is the width the parts really have.
  const int inside = view.viewport()->width();
  // Direct children are the page's parts. Checking them one by one names the part that is too
  // wide, which the check on the whole page after the loop cannot do. Hidden parts take no room
  // and are skipped.
  for (QWidget* part : view.widget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (!part->isVisible()) continue;
    EXPECT_LE(part->minimumSizeHint().width(), inside) << part->objectName().toStdString();
  }
  EXPECT_LE(view.widget()->minimumSizeHint().width(), inside);
  EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0) << "the report does not scroll sideways";

  QWidget* badge = view.header()->badge();
  ASSERT_NE(badge, nullptr);
  EXPECT_TRUE(badge->isVisible());
  // A width below the size hint would mean a squeezed badge, even if its right edge still lay
  // inside the viewport.
  EXPECT_GE(badge->width(), badge->sizeHint().width()) << "the badge whole";
  EXPECT_LE(badge->mapTo(view.viewport(), QPoint(badge->width(), 0)).x(), inside);

  ComplaintPicker* picker = view.header()->complaint_picker();
  ASSERT_TRUE(picker->isVisible());
  EXPECT_TRUE(picker->text().startsWith(QStringLiteral("Flickers"))) << picker->text().toStdString();
  EXPECT_LE(picker->mapTo(view.viewport(), QPoint(picker->width(), 0)).x(), inside);
  // A precondition for the next two checks: if the names fitted, there would be no ellipsis to
  // look for and the case would prove nothing.
  ASSERT_GT(picker->sizeHint().width(), picker->width()) << "the names are wider than the report here";
  // 0x2026 is the ellipsis character. text() keeps the whole names, while shown_text() is what is
  // drawn.
  EXPECT_TRUE(picker->shown_text().endsWith(QChar(0x2026)));
  EXPECT_TRUE(picker->toolTip().startsWith(picker->text())) << "the whole names in the tooltip";

  auto* fields = view.config()->findChild<QWidget*>(QStringLiteral("configFields"));
  ASSERT_NE(fields, nullptr);
  // The right edge is mapped into the container, so a field that runs past its line is caught
  // although the container itself is narrow enough.
  for (QWidget* field : fields->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    EXPECT_LE(field->mapTo(fields, QPoint(field->width(), 0)).x(), fields->width());
  QWidget* details = view.section(ReportPart::DeviceDetails)->findChild<QWidget*>(QStringLiteral("detailsGrid"));
  ASSERT_NE(details, nullptr);
  for (FieldCell* cell : details->findChildren<FieldCell*>())
    EXPECT_LE(cell->mapTo(details, QPoint(cell->width(), 0)).x(), details->width()) << cell->label().toStdString();

  // With the room back at actual size, nothing is cut.
  settings.set(appmodel::setting_keys::kTextScale, 1.0);
  root.refresh();
  view.resize(1000, 800);
  for (int i = 0; i < 6; ++i) QApplication::processEvents();
  EXPECT_EQ(picker->shown_text(), picker->text());
  // The names lead the tooltip only while they are cut; with room for them it starts otherwise.
  EXPECT_FALSE(picker->toolTip().startsWith(picker->text()));
  EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
}

// At the largest text size the unit's name takes a second line where one
// cannot hold it, and ends in an ellipsis before the badge (the whole name
// in its tooltip) only where two cannot; where the report has the room, the
// same name shows whole on one line.
TEST_F(ReportLowerSectionsTest, AtTheLargestSizeTheNameEndsInAnEllipsisOnlyWhereItCannotFit) {
  auto s = minimal_snapshot();
  s.manufacturer = "Martin Professional";
  s.identity.model_description = rdm::pid::text::Text{"MAC Aura XB", std::nullopt};
  show(inputs_of(s));
  // The manufacturer and the model joined by one space. It is the value to expect from text() and
  // the tooltip at any width, and it changes with the longer name below.
  QString whole = QStringLiteral("Martin Professional MAC Aura XB");

  appmodel::ModelServicesForTest test;
  appmodel::Settings& settings = *test.settings;
  settings.set(appmodel::setting_keys::kTextScale, 2.0);
  appmodel::AppModel model(test.services());
  TextSizeRoot root(model.facts());
  auto* name = qobject_cast<ElidedLabel*>(view.header()->name());
  ASSERT_NE(name, nullptr);
  QWidget* badge = view.header()->badge();
  ASSERT_NE(badge, nullptr);
  // What the label is expected to do at a width: one line, two lines without loss, or two lines
  // with the end cut off.
  enum class Shown { OneLine, TwoLines, Cut };
  struct Room {
    int width;
    Shown shown;
  };
  // The same label goes from two lines to one and back to two, so a break left over from an
  // earlier width would show. The cut case stands last because it replaces the model name for
  // good.
  for (const Room room : {Room{540, Shown::TwoLines}, Room{1600, Shown::OneLine}, Room{620, Shown::TwoLines},
                          Room{460, Shown::Cut}}) {
    if (room.shown == Shown::Cut) {
      // A name too long even for two lines of the narrow report.
      s.identity.model_description =
          rdm::pid::text::Text{"MAC Aura XB Extended Wash Beam Profile Edition", std::nullopt};
      whole = QStringLiteral("Martin Professional MAC Aura XB Extended Wash Beam Profile Edition");
      show(inputs_of(s));
    }
    SCOPED_TRACE(room.width);
    view.resize(room.width, 800);
    // The name's height depends on its width, and the header's on the name's, so several turns are
    // needed before the positions hold still.
    for (int i = 0; i < 6; ++i) QApplication::processEvents();
    EXPECT_EQ(name->text(), whole);
    EXPECT_EQ(name->toolTip(), whole);
    const int right = name->mapTo(view.viewport(), QPoint(name->width(), 0)).x();
    EXPECT_LE(right, view.viewport()->width());
    // The two tops lie less than a badge's height apart when name and badge share a line. Only
    // then must the name end before the badge; where they stand on different lines, it may use the
    // full width.
    if (std::abs(name->mapTo(view.viewport(), QPoint(0, 0)).y() - badge->mapTo(view.viewport(), QPoint(0, 0)).y()) <
        badge->height()) {
      EXPECT_LE(right, badge->mapTo(view.viewport(), QPoint(0, 0)).x()) << "the name stops before the badge";
    }
    const QString shown = name->shown_text();
    switch (room.shown) {
      case Shown::Cut:
        EXPECT_TRUE(name->cut());
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        // One newline means two lines. The ellipsis is allowed only once the second line is in
        // use.
        EXPECT_EQ(shown.count(QLatin1Char('\n')), 1) << "both lines used first: " << shown.toStdString();
        break;
      case Shown::TwoLines:
        EXPECT_FALSE(name->cut()) << shown.toStdString();
        EXPECT_EQ(shown.count(QLatin1Char('\n')), 1) << shown.toStdString();
        // The line break takes the place of a space, so putting the space back must give the whole
        // name, with nothing lost or doubled at the break.
        EXPECT_EQ(QString(shown).replace(QLatin1Char('\n'), QLatin1Char(' ')), whole);
        // shown_text() alone would not notice a second line cut off by a label that is too low.
        EXPECT_GE(name->height(), name->heightForWidth(name->width())) << "both lines drawn whole";
        break;
      case Shown::OneLine:
        EXPECT_GE(name->width(), name->sizeHint().width());
        EXPECT_EQ(shown, whole);
        break;
    }
    // The facts stand in as many columns as the room holds, one where two
    // do not fit: a report that holds the name on two lines never scrolls
    // sideways for its header (at 460 it had, two columns of facts wide).
    if (room.shown != Shown::Cut) {
      EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
    }
  }
}

}  // namespace report_part_two_view_test
}  // namespace veltrix::ui
