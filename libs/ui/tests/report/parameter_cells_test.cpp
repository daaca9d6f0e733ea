// The parameters part's texts: heading row, table cells, the metadata
// button's form and the description's summary; and the self-test lines.

#include "veltrix/ui/report/parameter_cells.hpp"

#include <gtest/gtest.h>

#include "report_records.hpp"
#include "veltrix/ui/report/report_parts.hpp"
#include "veltrix/ui/report/self_test_lines.hpp"

namespace veltrix::ui {
namespace parameter_cells_test {

using knowledge::export_::PidExport;
using findings::snapshot::ParamInfo;
using findings::snapshot::ParamNameSource;

// Sets the PID and the manufacturer flag together so that they agree: 0x8001 lies in RDM's
// manufacturer-specific range, 0x0060 in the standard one. The other fields keep their defaults,
// which the tests below use as "not given".
ParamInfo param(bool manufacturer, ParamNameSource source) {
  ParamInfo p;
  p.pid = manufacturer ? 0x8001 : 0x0060;
  p.manufacturer_specific = manufacturer;
  p.name_source = source;
  return p;
}

TEST(ParameterCells, HeadingUndescribedAndExportButtons) {
  auto s = report_test::minimal_snapshot();
  // The count is the size of the parameter vector. The kind of list adds words for Enhanced alone;
  // Standard reads the same as a snapshot whose kind was never set.
  s.parameters.resize(3);
  EXPECT_EQ(parameters_heading(s), QStringLiteral("Parameters (3 supported)"));
  s.parameter_list = findings::snapshot::ParameterList::Standard;
  EXPECT_EQ(parameters_heading(s), QStringLiteral("Parameters (3 supported)"));
  s.parameter_list = findings::snapshot::ParameterList::Enhanced;
  EXPECT_EQ(parameters_heading(s),
            QStringLiteral("Parameters (3 supported, with what each can do)"));

  PidExport pids;
  EXPECT_EQ(undescribed_text(pids), std::nullopt);
  // The two flags say whether an export and a propose callback exist. They are not enough by
  // themselves: without a described PID there is nothing to export, so no button is offered.
  EXPECT_EQ(export_buttons(pids, true, true), ExportButtons{}) << "an empty export";
  EXPECT_EQ(export_buttons(std::nullopt, true, true), ExportButtons{});
  pids.undescribed = {0x8001, 0x80A0};
  EXPECT_EQ(undescribed_text(pids), QStringLiteral("undescribed: 0x8001, 0x80A0"));
  // The number on the button comes from the PIDs in the file; the undescribed ones go into their
  // own text.
  pids.file.pids.resize(2);
  EXPECT_EQ(export_buttons(pids, true, true),
            (ExportButtons{QStringLiteral("Export 2 described PIDs…"), true}));
  EXPECT_EQ(export_buttons(pids, true, false),
            (ExportButtons{QStringLiteral("Export 2 described PIDs…"), false}));
  EXPECT_EQ(export_buttons(pids, false, true), ExportButtons{}) << "no export callback: nothing";
  // A problem takes away the proposal but leaves the export, the same result as having no propose
  // callback.
  pids.problems = {report_test::sentence("export-has-uid", "holds the UID")};
  EXPECT_EQ(export_buttons(pids, true, true),
            (ExportButtons{QStringLiteral("Export 2 described PIDs…"), false}))
      << "problems: no proposal";
}

TEST(ParameterCells, NamedByTypeAndValue) {
  struct NamedCase {
    ParamInfo param;
    NamedBy expected;
  };
  // For a standard parameter the name source makes no difference. For a manufacturer's one, Table
  // gives "table", while Fixture and Unknown both give "mfr".
  const NamedCase named[] = {
      {param(false, ParamNameSource::Table), {"Std", "Standard", false}},
      {param(false, ParamNameSource::Unknown), {"Std", "Standard", false}},
      {param(true, ParamNameSource::Table), {"table", "A PID table", true}},
      {param(true, ParamNameSource::Fixture), {"mfr", "The fixture", true}},
      {param(true, ParamNameSource::Unknown), {"mfr", "The fixture", true}},
  };
  for (const NamedCase& c : named)
    EXPECT_EQ(named_by(c.param), c.expected) << c.expected.text.toStdString();

  // One record is changed step by step from here on, so a later check still has the fields set
  // before it unless they are reset.
  ParamInfo p = param(true, ParamNameSource::Unknown);
  EXPECT_EQ(parameter_name(p), QStringLiteral("(unmapped)"));
  EXPECT_EQ(type_text(p), QString());
  p.settable = true;
  // The type and "settable" are joined by a comma only when both are there; either one alone
  // stands without it.
  EXPECT_EQ(type_text(p), QStringLiteral("settable"));
  p.data_type = "uint8";
  EXPECT_EQ(type_text(p), QStringLiteral("uint8, settable"));
  p.settable = false;
  EXPECT_EQ(type_text(p), QStringLiteral("uint8"));

  EXPECT_EQ(value_cell(p), (ValueCell{std::nullopt, QString()})) << "nothing at all";
  // The fields are added from weakest to strongest and none is cleared. At the end label, text and
  // hex are all set: "Fast" wins over "ten", and the hex stays as the second part throughout.
  p.value_hex = "00 0A";
  EXPECT_EQ(value_cell(p), (ValueCell{std::nullopt, QStringLiteral("00 0A")}));
  p.value_text = "ten";
  EXPECT_EQ(value_cell(p), (ValueCell{QStringLiteral("ten"), QStringLiteral("00 0A")}));
  p.value_label = "Fast";
  EXPECT_EQ(value_cell(p), (ValueCell{QStringLiteral("Fast"), QStringLiteral("00 0A")}));
}

TEST(ParameterCells, MetadataFormAndSummary) {
  ParamInfo p;
  EXPECT_EQ(metadata_form(p), MetadataForm{});
  // Two independent choices: the JSON decides between plain text and a button, and the version
  // decides the words on it, with "JSON" standing in when there is no version.
  p.metadata_version = 2;
  EXPECT_EQ(metadata_form(p), (MetadataForm{MetadataForm::Text, "v2"}));
  p.metadata_json = "{}";
  EXPECT_EQ(metadata_form(p), (MetadataForm{MetadataForm::Button, "v2"}));
  p.metadata_version.reset();
  EXPECT_EQ(metadata_form(p), (MetadataForm{MetadataForm::Button, "JSON"}));

  findings::snapshot::ParamMetadata m;
  EXPECT_EQ(summary_lines(m), MetadataSummaryLines{}) << "leftover 0: no line";
  m.name = "Fan mode";
  m.leftover = 3;
  // A field without a name or display name is shown as "?", and its labels are joined into one
  // text, "0 off, 1 on". The second field has both names, and the display name is the one used.
  rdm::pid::metadata::DecodedField unnamed;
  unnamed.kind = "uint8";
  unnamed.labels = {{0, "off"}, {1, "on"}};
  rdm::pid::metadata::DecodedField named;
  named.name = "speed";
  named.display_name = "Speed";
  named.kind = "uint16";
  named.text = "1200";
  named.notes = "rpm";
  m.fields = {unnamed, named};
  const MetadataSummaryLines lines = summary_lines(m);
  EXPECT_EQ(lines.name, QStringLiteral("Fan mode"));
  EXPECT_EQ(lines.leftover, QStringLiteral("3 bytes of the value not described"));
  // Stops the test here on a wrong size, as the lines below index into the vector.
  ASSERT_EQ(lines.fields.size(), 2u);
  EXPECT_EQ(lines.fields[0], (SummaryField{"?", std::nullopt, "uint8",
                                           QStringLiteral("0 off, 1 on"), std::nullopt}));
  EXPECT_EQ(lines.fields[1], (SummaryField{"Speed", QStringLiteral("1200"), "uint16", std::nullopt,
                                           QStringLiteral("rpm")}));
}

TEST(SelfTestLineTexts, StatusLineTestsAndNotes) {
  // supported is still false, and that decides before anything else is looked at: the entry and
  // the finding set here leave no trace in the lines.
  findings::snapshot::SelfTestInfo info;
  info.available.resize(1);
  info.findings = {report_test::finding(findings::assess::Severity::Warning, "x", "x")};
  EXPECT_EQ(self_test_lines(info),
            (SelfTestLines{false, QStringLiteral("Not supported by this fixture."), {}}))
      << "entries and findings are not shown";
  info.supported = true;
  info.available.clear();
  EXPECT_EQ(self_test_lines(info).status, QStringLiteral("Idle"));
  // Zero is a valid test number. Whether a test is running is told by the optional being set, not
  // by its value.
  info.running = 0;
  EXPECT_EQ(self_test_lines(info).status, QStringLiteral("Running test 0"));
  info.running.reset();
  info.all_supported = true;
  EXPECT_EQ(self_test_lines(info).status, QStringLiteral("Idle, run-all supported"));

  // The notes are joined in a fixed order: status, result label, DMX restriction, then "must be
  // stopped" for auto_terminates set to false. The next two entries leave that field unset and get
  // no such note, so unset is not read as false.
  findings::snapshot::SelfTestEntry all;
  all.number = 1;
  all.description = "Lamp";
  all.status = report_test::sentence("selftest-passed", "passed");
  all.result_label = "OK";
  all.restricts_dmx = true;
  all.auto_terminates = false;
  findings::snapshot::SelfTestEntry code;
  code.number = 2;
  code.description = "Fans";
  // A result code without a label is shown as a number.
  code.result_code = 7;
  findings::snapshot::SelfTestEntry bare;
  bare.number = 3;
  bare.description = "Pan";
  info.available = {all, code, bare};
  EXPECT_EQ(
      self_test_lines(info).tests,
      (std::vector<SelfTestLine>{
          {"1  Lamp", QStringLiteral("passed, OK, restricts DMX while running, must be stopped")},
          {"2  Fans", QStringLiteral("result code 7")},
          {"3  Pan", std::nullopt}}));
}

}  // namespace parameter_cells_test
}  // namespace veltrix::ui
