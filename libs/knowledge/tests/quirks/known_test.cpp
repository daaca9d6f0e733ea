/*
 * Checks how known() lays a unit's behaviour page beside the quirks filed for its model. page()
 * builds the report and store() a library holding one profile; both use the manufacturer id of
 * kUnit and model 0x42, so the lookup matches unless a test changes the model id. From the pair
 * known() returns entries that carry an agreement and a note, plus a summary sentence when the
 * page has failures. The tests also fix the order of the entries and their JSON form.
 */
#include "veltrix/knowledge/quirks/known.hpp"

#include <gtest/gtest.h>

#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/testing/json_schema_check.hpp"

namespace veltrix::knowledge::quirks {
namespace known_test {

using findings::behaviour::BehaviourCheck;
using findings::behaviour::BehaviourReport;
using findings::behaviour::Outcome;

using profile::KnownQuirkKind;
const text::Locale kEn;
// Shared by page() and store(): the profile takes its manufacturer id from this UID, so changing
// one side alone would make the lookups miss.
constexpr rdm::Uid kUnit{0x4D50, 7};

// A page whose checks have the given outcomes, in CHECKS order.
BehaviourReport page(std::vector<Outcome> outcomes, std::optional<std::uint16_t> model_id = 0x42) {
  BehaviourReport p;
  p.uid = kUnit;
  p.model_id = model_id;
  // Outcomes are paired with CHECKS by index, so the list must not be longer than CHECKS. A
  // shorter list gives a page with only the leading checks.
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    p.checks.push_back(built(findings::behaviour::CHECKS[i], "§1", outcomes[i], text::Message("behaviour-text-none"), kEn));
    // The tally has to agree with the checks, because the Summary test expects it back as the
    // "failed" argument. Skipped checks do not count.
    if (outcomes[i] == Outcome::Failed) ++p.failed;
  }
  return p;
}

// The model id is fixed at 0x42 whatever name is given, so passing nullopt for the name still
// yields a profile that is found, only one without a name.
quirks::ProfileLibrary store(std::vector<profile::Quirk> quirks,
                             std::optional<std::string> model = "MAC Aura XB") {
  profile::FixtureProfile p;
  p.manufacturer_id = kUnit.manufacturer_id;
  p.model_id = 0x42;
  p.model = std::move(model);
  p.quirks = std::move(quirks);
  quirks::ProfileLibrary s;
  s.insert({.profile = std::move(p), .file = "martin/aura.json"});
  return s;
}

// Passing nullopt builds a fails-check quirk that names no check, which
// NothingWithoutModelIdOrFile needs.
profile::Quirk fails(std::optional<std::string> check) {
  return {.kind = KnownQuirkKind::FailsCheck, .check = std::move(check), .source = "three units"};
}
const profile::Quirk kInverted{.kind = KnownQuirkKind::IdentifyInverted, .source = "watched"};

constexpr auto P = Outcome::Passed, F = Outcome::Failed, S = Outcome::Skipped;
// "mute-mutes" is the seventh check, "identify-stored" the ninth.
std::vector<findings::behaviour::Outcome> with(findings::behaviour::Outcome mute, findings::behaviour::Outcome identify = P, findings::behaviour::Outcome first = P) {
  return {first, P, P, P, P, P, mute, P, identify};
}

TEST(KnownBehaviour, NothingWithoutModelIdOrFile) {
  const auto models = store({fails("mute-mutes")});
  // The two misses differ: a page without a model id has nothing to look up, while 0x43 is a valid
  // id with no profile behind it. Both must give the default value, with no model or file filled
  // in.
  EXPECT_EQ(known(page(with(F), std::nullopt), models, kEn), KnownBehaviour{});
  EXPECT_EQ(known(page(with(F), 0x43), models, kEn), KnownBehaviour{});
  EXPECT_EQ(json::write(KnownBehaviour{}), R"({"checks":[]})");
  // A fails-check quirk naming no check matches nothing.
  const auto none = known(page(with(F)), store({fails(std::nullopt)}), kEn);
  EXPECT_EQ(none.model, "MAC Aura XB");
  EXPECT_EQ(none.file, "martin/aura.json");
  EXPECT_TRUE(none.checks.empty());
}

TEST(KnownBehaviour, AgreementByOutcome) {
  struct Case {
    Outcome outcome;
    Agreement agreement;
    const char* note;
  };
  // The filed quirk says the check fails, so a failure on the page agrees with it, a pass
  // contradicts it and a skip leaves it open. Each outcome has its own note text.
  const Case cases[] = {{F, Agreement::Agrees, "behaviour-known-fails"},
                        {P, Agreement::Disagrees, "behaviour-known-fails-passed"},
                        {S, Agreement::Untested, "behaviour-known-fails-skipped"}};
  // Without a model name the note falls back to the id in four hex digits, hence "model 0x0042" in
  // the expected argument.
  const auto models = store({fails("mute-mutes")}, std::nullopt);
  for (const auto& c : cases) {
    const auto got = known(page(with(c.outcome)), models, kEn);
    ASSERT_EQ(got.checks.size(), 1u);
    EXPECT_EQ(got.checks[0], (KnownCheck{.id = "mute-mutes",
                                         .kind = "fails-check",
                                         .agreement = c.agreement,
                                         .note = text::Sentence(text::Message(c.note).arg(
                                                                    "model", "model 0x0042"),
                                                                kEn),
                                         .source = "three units"}));
  }
}

// The summary splits the page's failures into those on file and those that are new. With three
// failures and only mute-mutes filed, known is 1, new is 2 and the wording is "some".
TEST(KnownBehaviour, Summary) {
  struct Case {
    const char* name;
    std::vector<findings::behaviour::Outcome> outcomes;
    std::vector<profile::Quirk> quirks;
    const char* which;  // nullptr: no summary
    double known, fresh;
  };
  const Case cases[] = {
      {"the only failure on file", with(F), {fails("mute-mutes")}, "all", 1, 0},
      {"one of three on file", with(F, F, F), {fails("mute-mutes")}, "some", 1, 2},
      {"none on file", with(F, P, F), {fails("identify-stored")}, "none", 0, 2},
      {"no failures", with(S, P), {fails("mute-mutes"), kInverted}, nullptr, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto p = page(c.outcomes);
    const auto got = known(p, store(c.quirks), kEn);
    if (c.which == nullptr) {
      // Without a failure there is nothing to sum up, yet both quirks still produce entries:
      // mute-mutes was skipped and identify-stored passed.
      EXPECT_FALSE(got.summary);
      EXPECT_EQ(got.checks.size(), 2u);
      continue;
    }
    ASSERT_TRUE(got.summary);
    EXPECT_EQ(got.summary->message(), text::Message("behaviour-known-summary")
                                          .arg("model", "MAC Aura XB")
                                          .arg("which", c.which)
                                          .arg("failed", static_cast<double>(p.failed))
                                          .arg("known", c.known)
                                          .arg("new", c.fresh));
  }
  EXPECT_EQ(known(page(with(F)), store({fails("mute-mutes")}), kEn).summary->text(),
            "The one failure is on file for MAC Aura XB: how the model answers, not a fault in "
            "this unit.");
}

// An identify-inverted quirk is reported against identify-stored, and only a pass of that check
// brings it up; a failed or skipped one leaves the list empty.
TEST(KnownBehaviour, IdentifyInvertedAndOrder) {
  for (const auto outcome : {F, S}) {
    EXPECT_TRUE(known(page(with(P, outcome)), store({kInverted}), kEn).checks.empty());
  }
  // Page order first, then the file's order; a quirk listed twice counts twice.
  const auto got = known(page(with(F, P, F)),
                         store({kInverted, fails("mute-mutes"), fails("checksum-discarded"),
                                fails("mute-mutes")}),
                         kEn);
  std::vector<std::pair<std::string, std::string>> order;
  for (const auto& c : got.checks) order.emplace_back(c.id, c.kind);
  // The inverted quirk comes first in the file but last here, because its check is the ninth on
  // the page. The two mute-mutes entries stay side by side at the seventh.
  EXPECT_EQ(order, (std::vector<std::pair<std::string, std::string>>{
                       {"checksum-discarded", "fails-check"},
                       {"mute-mutes", "fails-check"},
                       {"mute-mutes", "fails-check"},
                       {"identify-stored", "identify-inverted"}}));
  EXPECT_EQ(got.checks.back().agreement, Agreement::Agrees);
  EXPECT_EQ(got.checks.back().note.id(), "behaviour-known-identify-inverted");
  // The page has two failures, checksum-discarded and mute-mutes, and both are on file. The
  // repeated quirk does not upset that.
  EXPECT_EQ(got.summary->args().at("which"), text::Arg("all"));
}

TEST(KnownBehaviour, JsonForms) {
  const auto full = known(page(with(F, P, F)), store({fails("mute-mutes"), kInverted}), kEn);
  const std::string text = json::write(full);
  EXPECT_TRUE(text.starts_with(
      R"({"model":"MAC Aura XB","file":"martin/aura.json","checks":[{"id":"mute-mutes","kind":"fails-check","agreement":"agrees","note":{)"))
      << text;
  const auto back = json::read<KnownBehaviour>(text);
  ASSERT_TRUE(back) << back.error().message();
  EXPECT_EQ(*back, full);
  // Reading is more lenient than writing: an object without "checks" reads as the default value,
  // although the written schema below requires the key.
  EXPECT_EQ(*json::read<KnownBehaviour>("{}"), KnownBehaviour{});

  const auto read = json::schema_document<KnownBehaviour>(json::SchemaForm::Read);
  const auto written = json::schema_document<KnownBehaviour>(json::SchemaForm::Written);
  EXPECT_EQ(written.at("required"), nlohmann::json::array({"checks"}));
  EXPECT_EQ(written.at("$defs").at("KnownCheck").at("required"),
            nlohmann::json::array({"id", "kind", "agreement", "note", "source"}));
  // The skip ends the test here, so the checks that need no Python have to stay above it.
  if (!veltrix::testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
  const std::string r = json::schema_text(read), w = json::schema_text(written);
  const std::vector<veltrix::testing::SchemaCase> cases = {
      {"full, read", r, text},
      {"full, written", w, text},
      {"empty, written", w, json::write(KnownBehaviour{})},
      {"unknown agreement", w,
       R"({"checks":[{"id":"x","kind":"fails-check","agreement":"maybe","note":{"id":"a","args":{},"text":"t"},"source":"s"}]})",
       false},
  };
  EXPECT_EQ(veltrix::testing::check_schemas(cases), "");
}

}  // namespace known_test
}  // namespace veltrix::knowledge::quirks
