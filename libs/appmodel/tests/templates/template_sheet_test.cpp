// The match-other-units sheet on a fake line: which units are offered and why
// others are not, opening on the reference unit with the standards filed for
// it, switching to a standard and back, filing, a unit whose identity is read
// after the sheet opened, and what is read again after a try or an apply.

#include <gtest/gtest.h>

#include "repair/fake_bench.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/testing/qt/settle.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel::repair_test {
namespace template_sheet_test {

using tasks::template_::SavedTemplate;
using tasks::template_::ApplyReport;
using tasks::template_::SettingChange;
using tasks::template_::SettingOutcome;
using tasks::template_::SettingsTemplate;
using tasks::template_::UnitResult;

// The tests share one reference unit, this one, and build templates, standards and fixtures around
// it whose model and software numbers agree or differ on purpose. The first group calls
// candidates() directly and compares each offer with its reason. The rest open the sheet with
// match_others, answer the fake line's requests by name and number, and follow the sheet's state:
// running while a step is on, template_ for the settings in use, source for where they came from,
// candidates for the units. An apply sends the source and the chosen units to the line, then has
// units read again as its report demands.
const std::string kReference = "7FF0:00000001";

// The defaults agree with identity(uid, 1, 1), so a plain template_of fits the usual unit. The
// manufacturer is the 7FF0 part of the test uids; a unit with another prefix fails on it even when
// its model number is the same.
SettingsTemplate template_of(const std::string& source, std::uint16_t model = 1,
                             std::uint32_t software = 1) {
  SettingsTemplate read;
  read.manufacturer_id = 0x7FF0;
  read.model_id = model;
  read.software_version_id = software;
  read.source = uid_of(source);
  return read;
}

SavedTemplate standard(const std::string& name, SettingsTemplate read) {
  return {"/captures/templates/" + name + ".json", name, std::move(read)};
}

// Leaving out the universe makes a unit that is on none, as opposed to one of a rig's units.
Fixture unit(const std::string& uid, std::optional<rdm::DeviceIdentity> id,
             std::optional<std::uint16_t> universe = std::nullopt) {
  return Fixture{uid, std::move(id), universe};
}

struct Offer {
  Fixture unit;
  // None means the unit can take the template, and then it is expected to be chosen from the
  // start.
  std::optional<std::string> unfit;
};

// Compares position by position, so the order of the candidates is part of what is checked. Titles
// and subtitles are taken from the fixture itself, which ties the sheet's wording to the
// sidebar's.
void expect_offers(AppModel& model, const SettingsTemplate& of, const std::string& reference,
                   const std::vector<Offer>& offers) {
  std::vector<TemplateCandidate> got = model.repair_model().candidates(of, reference);
  // The sizes must agree before the loop indexes got. A failure here leaves only this helper, not
  // the test that called it.
  ASSERT_EQ(got.size(), offers.size());
  for (std::size_t i = 0; i < offers.size(); ++i) {
    SCOPED_TRACE(offers[i].unit.uid);
    EXPECT_EQ(got[i].uid, offers[i].unit.uid);
    EXPECT_EQ(got[i].title, offers[i].unit.title());
    EXPECT_EQ(got[i].subtitle, offers[i].unit.subtitle());
    EXPECT_EQ(got[i].unfit, offers[i].unfit);
    EXPECT_EQ(got[i].chosen, !offers[i].unfit);
  }
}

// Maker and model are weighed before firmware: the 1234 unit has model 1 and software 1 and is
// still "Other model". A firmware reason quotes the unit's version label, "2.0" for unit 4, and a
// question mark where it has none, as for unit 5.
TEST(TemplateCandidates, EachUnitTheTemplateCannotTakeSaysWhy) {
  FakeBench b;
  const std::vector<Offer> line = {
      {unit("7FF0:00000002", identity("7FF0:00000002", 1, 1)), std::nullopt},
      {unit("7FF0:00000003", std::nullopt), "No report yet"},
      {unit("7FF0:00000004", identity("7FF0:00000004", 1, 2, "2.0")), "Other firmware (2.0)"},
      {unit("7FF0:00000005", identity("7FF0:00000005", 1, 3)), "Other firmware (?)"},
      {unit("7FF0:00000006", identity("7FF0:00000006", 2, 1)), "Other model"},
      {unit("1234:00000001", identity("1234:00000001", 1, 1)), "Other model"},
  };
  // The reference goes into the fixtures but not into the expected offers: seven rows give six
  // candidates.
  std::vector<Fixture> rows = {unit(kReference, identity(kReference, 1, 1, "1.0"))};
  for (const Offer& offer : line) rows.push_back(offer.unit);
  TestAccess::set_fixtures(*b.model, rows);
  expect_offers(*b.model, template_of(kReference), kReference, line);

  // From a standard read off unit 2: that unit reads as other firmware and is not chosen.
  expect_offers(
      *b.model, template_of("7FF0:00000002"), kReference,
      {{line[0].unit, "Other firmware (?)"}, line[1], line[2], line[3], line[4], line[5]});

  // On a rig: a unit on another universe, or on one when the reference is on none.
  TestAccess::set_fixtures(*b.model, {unit(kReference, identity(kReference, 1, 1), 1),
                                      unit("7FF0:00000002", identity("7FF0:00000002", 1, 1), 1),
                                      unit("7FF0:00000003", identity("7FF0:00000003", 1, 1), 2),
                                      unit("7FF0:00000004", std::nullopt, 3)});
  // Universe 3's unit has no identity either, yet it says "On universe 3" and not "No report yet":
  // the universe is weighed first. The indexes start at 1 because fixture 0 is the reference.
  expect_offers(*b.model, template_of(kReference), kReference,
                {{b.model->fixtures()[1], std::nullopt},
                 {b.model->fixtures()[2], "On universe 2"},
                 {b.model->fixtures()[3], "On universe 3"}});
  TestAccess::set_fixtures(*b.model, {unit(kReference, identity(kReference, 1, 1)),
                                      unit("7FF0:00000002", identity("7FF0:00000002", 1, 1), 1)});
  expect_offers(*b.model, template_of(kReference), kReference,
                {{b.model->fixtures()[1], "On universe 1"}});
}

// Four further units that all fit the reference, so a test that finds one not chosen knows its own
// step caused it.
struct TemplateBench : FakeBench {
  TemplateBench() {
    TestAccess::set_fixtures(*model, {unit(kReference, identity(kReference, 1, 1)),
                                      unit("7FF0:00000002", identity("7FF0:00000002", 1, 1)),
                                      unit("7FF0:00000003", identity("7FF0:00000003", 1, 1)),
                                      unit("7FF0:00000004", identity("7FF0:00000004", 1, 1)),
                                      unit("7FF0:00000005", identity("7FF0:00000005", 1, 1))});
    TestAccess::set_selected_uid(*model, kReference);
  }
  // Opens the sheet on the reference unit with `filed` on file.
  void open(const std::vector<SavedTemplate>& filed = {}) {
    // An empty uid stands for the selected unit, which the constructor set to the reference.
    model->repair_model().match_others("");
    answer("read_template", template_of(kReference));
    answer("saved_templates", filed);
    ASSERT_TRUE(settled());
  }
};

// Closed and opened again on the same reference unit while the first
// opening's settings are still read (another action cleared busy): however
// that read ends, late, it is the first opening's; the sheet open now keeps
// waiting for its own and stays open.
TEST(MatchOthers, AnEarlierOpeningsLateReadNeverReachesTheSheetOpenedAgain) {
  using Asked = testing::FakeLineClient::Asked;
  struct Case {
    const char* name;
    std::function<void(Asked&)> late;
  };
  const std::vector<Case> cases = {
      {"the first read answered late",
       [](Asked& read) { read.pending<SettingsTemplate>().complete(template_of("7FF0:00000004")); }},
      {"the first read failed late",
       [](Asked& read) { read.fail(client::ClientError("the unit did not answer")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemplateBench b;
    b.model->repair_model().match_others("");
    ASSERT_TRUE(b.line->last("read_template"));
    // Copied before the sheet is opened again, because from then on last() gives the second
    // opening's read.
    Asked first = *b.line->last("read_template");
    TestAccess::set_template_sheet(b.model->repair_model(), std::nullopt);
    TestAccess::set_busy(*b.model, false);  // another action ended meanwhile
    b.model->repair_model().match_others("");
    c.late(first);
    ASSERT_TRUE(testing::settled());
    ASSERT_TRUE(b.model->repair_model().template_sheet());
    // Both openings are for the same uid, so comparing uids could not tell their answers apart.
    // The late answer carries unit 4 as its source; had it been taken, template_ would be filled
    // here and running would be off.
    EXPECT_FALSE(b.model->repair_model().template_sheet()->template_);
    EXPECT_TRUE(b.model->repair_model().template_sheet()->running);
    b.answer("read_template", template_of(kReference), 2);
    b.answer("saved_templates", std::vector<SavedTemplate>{});
    ASSERT_TRUE(wait_until([&] { return !b.model->repair_model().template_sheet()->running; }));
    EXPECT_EQ(b.model->repair_model().template_sheet()->template_, template_of(kReference));
  }
}

// Three openings in a row: all answered, the list of standards refused, the settings refused. Only
// the last closes the sheet, since standards are an extra while nothing can be matched without
// settings.
TEST(MatchOthers, OpensOnTheUnitsOwnSettingsWithTheStandardsFiledForIt) {
  TemplateBench b;
  TestAccess::set_standards(b.model->repair_model(), StandardsState{});
  b.model->repair_model().match_others("");
  EXPECT_FALSE(b.model->repair_model().standards()) << "the filed standards sheet closes";
  EXPECT_EQ(b.model->repair_model().template_client(), b.line);
  ASSERT_TRUE(b.model->repair_model().template_sheet());
  EXPECT_TRUE(b.model->repair_model().template_sheet()->running);
  b.answer("read_template", template_of(kReference));
  const SavedTemplate fits = standard("a", template_of("7FF0:00000002"));
  // Same model but software 2 against the reference's 1, so it is left out of the sheet's filed
  // list although the line returned it first.
  const SavedTemplate other_firmware = standard("b", template_of("7FF0:00000002", 1, 2));
  b.answer("saved_templates", std::vector<SavedTemplate>{other_firmware, fits});
  ASSERT_TRUE(b.settled());
  // Refers to the sheet of this opening; the later openings replace it, so they fetch it afresh.
  const TemplateState& sheet = *b.model->repair_model().template_sheet();
  EXPECT_FALSE(sheet.running);
  EXPECT_EQ(sheet.template_, template_of(kReference));
  EXPECT_EQ(sheet.unit_template, template_of(kReference));
  EXPECT_EQ(sheet.source, TemplateSource::unit());
  EXPECT_EQ(sheet.chosen(), (std::vector<std::string>{"7FF0:00000002", "7FF0:00000003",
                                                      "7FF0:00000004", "7FF0:00000005"}));
  EXPECT_EQ(sheet.filed, std::vector<SavedTemplate>{fits});

  // No list of standards: none offered, nothing said. No template: the sheet closes.
  b.model->repair_model().match_others(kReference);
  b.answer("read_template", template_of(kReference), 2);
  b.refuse("saved_templates", "the templates folder cannot be read", 2);
  ASSERT_TRUE(b.settled());
  EXPECT_TRUE(b.model->repair_model().template_sheet()->filed.empty());
  EXPECT_FALSE(b.model->repair_model().template_sheet()->running);
  EXPECT_FALSE(b.model->error_message());
  b.model->repair_model().match_others(kReference);
  b.refuse("read_template", "the unit did not answer", 3);
  ASSERT_TRUE(b.settled());
  EXPECT_FALSE(b.model->repair_model().template_sheet());
  EXPECT_EQ(*b.model->error_message(), "the unit did not answer");
}

// The candidates follow the fixtures while the sheet is open. Unit 2 goes from "No report yet" to
// fit and is chosen as a new unit would be, while unit 3, which fitted all along, keeps the choice
// made for it.
TEST(MatchOthers, AUnitReadAfterTheSheetOpenedIsOfferedOnceItFits) {
  TemplateBench b;
  TestAccess::set_fixtures(*b.model, {unit(kReference, identity(kReference, 1, 1)), unit("7FF0:00000002", std::nullopt),
                                      unit("7FF0:00000003", identity("7FF0:00000003", 1, 1))});
  b.open();
  EXPECT_EQ(b.model->repair_model().template_sheet()->candidates[0].unfit, "No report yet");
  EXPECT_EQ(b.model->repair_model().template_sheet()->chosen(),
            std::vector<std::string>{"7FF0:00000003"});
  TemplateState sheet = *b.model->repair_model().template_sheet();
  sheet.candidates[1].chosen = false;  // the technician leaves the third unit out
  TestAccess::set_template_sheet(b.model->repair_model(), sheet);

  // Discovery reads the second unit's identity on.
  TestAccess::set_fixtures(*b.model, {unit(kReference, identity(kReference, 1, 1)),
                                      unit("7FF0:00000002", identity("7FF0:00000002", 1, 1)),
                                      unit("7FF0:00000003", identity("7FF0:00000003", 1, 1))});
  EXPECT_FALSE(b.model->repair_model().template_sheet()->candidates[0].unfit);
  EXPECT_EQ(b.model->repair_model().template_sheet()->chosen(),
            std::vector<std::string>{"7FF0:00000002"})
      << "the new fit unit chosen, the choice left out kept";
}

// Keeps count of the load_template requests: one for a.json, one for b.json, and the third only
// when the new file is read back. Choosing the template already in use and going back to the
// unit's own add none.
TEST(MatchOthers, SwitchingToAStandardAndBackAndFilingOne) {
  TemplateBench b;
  b.open();
  const SettingsTemplate other = template_of("7FF0:00000003");
  b.model->repair_model().use_template("/captures/templates/a.json");
  b.answer("load_template", other);
  ASSERT_TRUE(b.settled());
  EXPECT_EQ(b.model->repair_model().template_sheet()->source,
            TemplateSource::saved("/captures/templates/a.json"));
  EXPECT_EQ(b.model->repair_model().template_sheet()->template_, other);
  // Candidate 1 is unit 3, the one this standard was read from. Its software number equals the
  // template's, and it is still kept out; the question mark stands because its identity has no
  // version label.
  EXPECT_EQ(b.model->repair_model().template_sheet()->candidates[1].unfit, "Other firmware (?)")
      << "the standard's own unit is not chosen";

  b.model->repair_model().use_template("/captures/templates/a.json");  // already in use
  b.model->repair_model().use_template("/captures/templates/b.json");
  b.refuse("load_template", "not a template", 2);
  ASSERT_TRUE(b.settled());
  EXPECT_EQ(b.model->repair_model().template_sheet()->template_, other)
      << "a failed load keeps the old one";
  EXPECT_FALSE(b.model->repair_model().template_sheet()->running);
  // An empty path goes back to the unit's own settings, kept in the sheet since it was opened.
  b.model->repair_model().use_template("");
  ASSERT_TRUE(b.settled());
  EXPECT_EQ(b.count("load_template"), 2u) << "the unit's own template is not read again";
  EXPECT_EQ(b.model->repair_model().template_sheet()->template_, template_of(kReference));
  // All four are chosen again, unit 3 included, as it is no longer the source of the template in
  // use.
  EXPECT_EQ(b.model->repair_model().template_sheet()->chosen().size(), 4u);

  b.model->repair_model().file_template_as_standard();
  EXPECT_EQ(std::get<0>(b.asked("save_template").arguments<std::string>()), kReference);
  b.answer("save_template", std::string("/captures/templates/dimmer.json"));
  EXPECT_EQ(std::get<0>(b.asked("load_template", 3).arguments<std::string>()),
            "/captures/templates/dimmer.json")
      << "the filed copy is read back so the line holds it by its path";
  b.answer("load_template", template_of(kReference), 3);
  const SavedTemplate filed = standard("dimmer", template_of(kReference));
  // Model 2, so the filed list must drop it and keep the new standard alone.
  const SavedTemplate other_model = standard("spot", template_of("7FF0:00000002", 2));
  b.answer("saved_templates", std::vector<SavedTemplate>{other_model, filed}, 2);
  ASSERT_TRUE(b.settled());
  const TemplateState& sheet = *b.model->repair_model().template_sheet();
  EXPECT_EQ(sheet.source, TemplateSource::saved("/captures/templates/dimmer.json"));
  EXPECT_EQ(sheet.just_filed, "dimmer");
  EXPECT_EQ(sheet.filed, std::vector<SavedTemplate>{filed});
  EXPECT_FALSE(sheet.running);

  b.model->repair_model().run_template(true);
  // With a standard in use the line is given its path; with the unit's own settings it is given
  // the reference's uid, as the apply test below checks.
  EXPECT_EQ(std::get<0>(
                b.asked("apply_template").arguments<std::string, std::vector<std::string>, bool>()),
            "/captures/templates/dimmer.json");
}

// Keeps the unit's counts in step with its list: {Changed, Matched} gives changed 1 and refused 0.
// Matched and Unverified raise neither count, so a unit may need reading again with both at zero.
UnitResult result(const std::string& uid, std::vector<SettingOutcome> outcomes) {
  UnitResult unit;
  unit.uid = uid_of(uid);
  for (SettingOutcome outcome : outcomes) {
    SettingChange change;
    change.outcome = outcome;
    unit.changes.push_back(change);
    if (outcome == SettingOutcome::Changed) ++unit.changed;
    if (outcome == SettingOutcome::Refused) ++unit.refused;
  }
  return unit;
}

// The report lists units 5, 2, 4, 3, which is not the order they were sent in, so the order of the
// reads shows where it comes from. Unit 5 is unverified, 4 changed and 3 refused, and all three
// are read again; 2 matched throughout and is left.
TEST(MatchOthers, AnApplyReadsAgainEveryUnitWithASettingThatDidNotAlreadyMatch) {
  TemplateBench b;
  b.open();
  ApplyReport report;
  report.units = {result("7FF0:00000005", {SettingOutcome::Matched, SettingOutcome::Unverified}),
                  result("7FF0:00000002", {SettingOutcome::Matched, SettingOutcome::Matched}),
                  result("7FF0:00000004", {SettingOutcome::Changed, SettingOutcome::Matched}),
                  result("7FF0:00000003", {SettingOutcome::Refused})};

  b.model->repair_model().run_template(true);
  // The chosen units go out in the order of the candidates, and the dry run flag as the last
  // argument.
  EXPECT_EQ(
      (b.asked("apply_template").arguments<std::string, std::vector<std::string>, bool>()),
      (std::tuple<std::string, std::vector<std::string>, bool>{
          kReference, {"7FF0:00000002", "7FF0:00000003", "7FF0:00000004", "7FF0:00000005"}, true}));
  b.answer("apply_template", report);
  ASSERT_TRUE(b.settled());
  EXPECT_EQ(b.model->repair_model().template_sheet()->result, report);
  EXPECT_TRUE(b.line->snapshots_asked.empty()) << "a dry run reads nothing again";

  b.model->repair_model().run_template(false);
  b.answer("apply_template", report, 2);
  // Counted before any snapshot is handed over, so the higher count at the end comes from findings
  // asked for again after the apply.
  const std::size_t findings = b.count("line_findings");
  std::vector<std::string> read;
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(wait_until([&] { return b.line->snapshots_asked.size() > i; }));
    // The step is not over when the apply is answered: running stays on until the last read is in,
    // which keeps the sheet from looking finished on old readings.
    EXPECT_TRUE(b.model->repair_model().template_sheet()->running);
    read.push_back(b.line->snapshots_asked[i].uid);
    auto again = std::make_shared<findings::snapshot::DiagnosticSnapshot>();
    again->uid = uid_of(read.back());
    b.line->snapshots_asked[i].complete(again);
  }
  ASSERT_TRUE(b.settled());
  EXPECT_EQ(read, (std::vector<std::string>{"7FF0:00000005", "7FF0:00000004", "7FF0:00000003"}))
      << "in the report's order; the unit that already matched is left";
  EXPECT_EQ(b.line->snapshots_asked.size(), 3u);
  EXPECT_GT(b.count("line_findings"), findings);
  EXPECT_FALSE(b.model->repair_model().template_sheet()->running);
  EXPECT_EQ(b.model->readings().snapshots().size(), 3u);

  // A read that fails ends the step with its error.
  b.model->repair_model().run_template(false);
  b.answer("apply_template", report, 3);
  // Three snapshots were asked for in the run before, so the fourth is this run's first, for unit
  // 5.
  ASSERT_TRUE(wait_until([&] { return b.line->snapshots_asked.size() == 4; }));
  b.line->snapshots_asked[3].fail(client::ClientError("7FF0:00000005 did not answer"));
  ASSERT_TRUE(b.settled());
  // Units 4 and 3 were still due, but the count stays at 4: the reads go one at a time, and a
  // failed one ends the rest.
  EXPECT_EQ(b.line->snapshots_asked.size(), 4u);
  EXPECT_EQ(*b.model->error_message(), "7FF0:00000005 did not answer");
  EXPECT_FALSE(b.model->repair_model().template_sheet()->running);
}

}  // namespace template_sheet_test
}  // namespace veltrix::appmodel::repair_test
