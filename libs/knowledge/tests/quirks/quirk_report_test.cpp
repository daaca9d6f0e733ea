/*
 * Checks the report that known_quirks() draws up for one unit from its snapshot and the model file
 * in the library, and the identity note that identity_note() makes when names or ids do not fit.
 * unit() builds the snapshot, model_file() and store_of() the library side, and the two meet only
 * if manufacturer and model ids are equal. The report lists quirks in file order and adds an
 * identify reading, an identity note and lifetime counters only where the snapshot gives cause.
 * The last test fixes the JSON form and its schemas.
 */
#include "veltrix/knowledge/quirks/quirk_report.hpp"

#include <gtest/gtest.h>

#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/testing/json_schema_check.hpp"

namespace veltrix::knowledge::quirks {
namespace quirk_report_test {

using profile::KnownQuirkKind;
using profile::QuirkKind;
const text::Locale kEn;
constexpr std::uint16_t kMartin = 0x4D50;        // registered: "Martin Professional A/S"
constexpr std::uint16_t kUnregistered = 0x7EF1;  // registered to no one

// Takes the wide QuirkKind, so a test can pass a known kind directly or make an unfamiliar one
// with QuirkKind::unknown.
profile::Quirk quirk(QuirkKind kind, std::optional<std::string> check = std::nullopt) {
  return {.kind = std::move(kind), .check = std::move(check), .source = "seen on two units"};
}

profile::FixtureProfile model_file(std::uint16_t manufacturer_id, std::uint16_t model_id,
                                   std::vector<profile::Quirk> quirks,
                                   std::optional<std::string> model = "MAC Aura XB",
                                   std::string manufacturer = "Martin Professional A/S") {
  profile::FixtureProfile p;
  p.manufacturer_id = manufacturer_id;
  p.model_id = model_id;
  p.manufacturer = std::move(manufacturer);
  p.model = std::move(model);
  p.quirks = std::move(quirks);
  return p;
}

// The file name is fixed whatever profile goes in, which is why the JSON test finds
// martin/aura-xb.json beside a Robe model.
ProfileLibrary store_of(profile::FixtureProfile p) {
  ProfileLibrary store;
  store.insert({.profile = std::move(p), .file = "martin/aura-xb.json", .is_signed = true});
  return store;
}

// Both UIDs are set alike, with the device part 0x01020304 that shows up in the JSON as
// "4D50:01020304".
findings::snapshot::DiagnosticSnapshot unit(std::uint16_t manufacturer_id, std::uint16_t model_id,
                                  std::optional<std::string> label = std::nullopt,
                                  std::optional<std::string> description = "MAC Aura XB") {
  findings::snapshot::DiagnosticSnapshot s;
  s.uid = rdm::Uid{manufacturer_id, 0x01020304};
  s.identity.uid = s.uid;
  s.identity.info.model_id = model_id;
  if (description) s.identity.model_description = rdm::pid::text::Text{*description, std::nullopt};
  s.manufacturer = label;
  // The source follows from the label: with a label the name counts as the fixture's own answer,
  // without one as the registry's.
  s.manufacturer_source =
      label ? findings::snapshot::ManufacturerSource::Fixture : findings::snapshot::ManufacturerSource::Registry;
  return s;
}

// Keeps only the message ids, in order, so that the table below can compare notes without
// repeating their wording.
std::vector<std::string> ids(const std::vector<text::Sentence>& notes) {
  std::vector<std::string> out;
  for (const auto& n : notes) out.push_back(n.id());
  return out;
}

TEST(QuirkReport, NoModelFile) {
  auto snap = unit(kMartin, 0x0042, "Martin");
  const auto report = known_quirks(snap, ProfileLibrary{}, kEn);
  // Everything but the uid must be at its default. The label "Martin" is not the registered name,
  // yet without a model file to compare with that raises no note.
  EXPECT_EQ(report, QuirkReport{.uid = snap.uid});
  EXPECT_TRUE(report.is_empty());
  EXPECT_EQ(json::write(report), R"({"uid":"4D50:01020304","quirks":[]})");
  // A listed total still gives the lifetime counters.
  snap.counters.totals = {{"device_hours", 0x870A, 1200}};
  const auto with_total = known_quirks(snap, ProfileLibrary{}, kEn);
  ASSERT_TRUE(with_total.lifetime);
  EXPECT_EQ(with_total.lifetime->counters.at(0).lifetime, 1200u);
  // Lifetime counters do not make a report non-empty, so a caller that tests is_empty() alone
  // would pass over them.
  EXPECT_TRUE(with_total.is_empty());
}

TEST(QuirkReport, QuirksInFileOrder) {
  // Five quirks go in and four come out. Dropping fails-check shifts the rest up by one, so
  // label-ignored, second in the file, is at index 0; its repeat is kept as a separate entry at
  // index 3.
  const auto store = store_of(model_file(
      kMartin, 0x0042,
      {quirk(KnownQuirkKind::FailsCheck, "mute-mutes"), quirk(KnownQuirkKind::LabelIgnored),
       quirk(QuirkKind::unknown("strobe-stuck")), quirk(KnownQuirkKind::FootprintStuck),
       quirk(KnownQuirkKind::LabelIgnored)}));
  const auto report = known_quirks(unit(kMartin, 0x0042, "Martin Professional A/S"), store, kEn);
  EXPECT_EQ(report.model, "MAC Aura XB");
  EXPECT_EQ(report.file, "martin/aura-xb.json");
  // Label and description match the file and the manufacturer id is registered, so there is
  // nothing to note about the identity. The file has no identify-inverted quirk, so there is no
  // reading either.
  EXPECT_FALSE(report.identity);
  EXPECT_FALSE(report.identify);
  ASSERT_EQ(report.quirks.size(), 4u);  // fails-check left to the behaviour page
  EXPECT_EQ(report.quirks[0].kind, "label-ignored");
  EXPECT_EQ(report.quirks[0].note.id(), "quirk-label-ignored");
  EXPECT_EQ(report.quirks[0].source, "seen on two units");
  EXPECT_TRUE(report.quirks[0].contradicts.empty());
  EXPECT_EQ(report.quirks[1].kind, "strobe-stuck");
  // A kind this build does not know is still reported, under its raw name and with a general note,
  // so newer model files lose nothing.
  EXPECT_EQ(report.quirks[1].note.message(),
            text::Message("quirk-unknown").arg("quirk", "strobe-stuck"));
  EXPECT_TRUE(report.quirks[1].note.text().starts_with("strobe-stuck: a quirk this bench"));
  EXPECT_EQ(report.quirks[2].kind, "footprint-stuck");
  // These are the ids of the findings this quirk calls into doubt. Most kinds of entry need none,
  // as label-ignored shows with its empty list.
  EXPECT_EQ(report.quirks[2].contradicts,
            (std::vector<std::string>{"config-footprint-disagrees", "config-footprint-stuck"}));
  EXPECT_EQ(report.quirks[3].kind, "label-ignored");
  EXPECT_FALSE(report.is_empty());
}

TEST(QuirkReport, IdentifyInverted) {
  const auto store =
      store_of(model_file(kMartin, 0x0042, {quirk(KnownQuirkKind::IdentifyInverted)}, std::nullopt));
  auto snap = unit(kMartin, 0x0042);
  // Unanswered: the quirk is listed, there is no reading.
  auto report = known_quirks(snap, store, kEn);
  // The file names no model, so the report falls back to the id in four hex digits.
  EXPECT_EQ(report.model, "model 0x0042");
  ASSERT_EQ(report.quirks.size(), 1u);
  EXPECT_EQ(report.quirks[0].contradicts, std::vector<std::string>{"identifying-now"});
  EXPECT_FALSE(report.identify);
  for (const bool flag : {false, true}) {
    // Once the unit has answered, the reading turns the answer round: reported false means actual
    // true, and the other way about. The sentence takes the reported value as its argument.
    snap.extras.identifying = flag;
    report = known_quirks(snap, store, kEn);
    ASSERT_TRUE(report.identify);
    EXPECT_EQ(report.identify->reported, flag);
    EXPECT_EQ(report.identify->actual, !flag);
    EXPECT_EQ(report.identify->reading.message(),
              text::Message("quirk-identify-reading").arg("reported", flag));
    EXPECT_TRUE(report.identify->reading.text().starts_with(flag ? "Reports identifying;"
                                                                 : "Reports not identifying;"));
  }
}

TEST(IdentityNote, Cases) {
  struct Case {
    const char* name;
    std::uint16_t manufacturer_id;
    std::uint16_t model_id;
    std::optional<std::string> label;
    std::optional<std::string> description;
    std::optional<profile::FixtureProfile> file;
    std::vector<std::string> notes;  // empty: no note at all
    std::optional<std::string> model_file;
  };
  // When several notes apply they come in a fixed order: model file, placeholder model,
  // unregistered. ids() keeps that order, so a reordering would fail the comparison.
  const Case cases[] = {
      {"agrees", kMartin, 0x42, "Martin Professional A/S", "MAC Aura XB",
       model_file(kMartin, 0x42, {}), {}, std::nullopt},
      {"case and spaces only, file without model", kMartin, 0x42, "  martin PROFESSIONAL a/s\t",
       "Something else", model_file(kMartin, 0x42, {}, std::nullopt), {}, std::nullopt},
      {"no label: the registry's name", kMartin, 0x42, std::nullopt, " mac aura xb ",
       model_file(kMartin, 0x42, {}), {}, std::nullopt},
      {"another model", kMartin, 0x42, std::nullopt, "MAC Aura",
       model_file(kMartin, 0x42, {}), {"identity-model-file"}, "Martin Professional A/S MAC Aura XB"},
      {"no description against a named model", kMartin, 0x42, std::nullopt, std::nullopt,
       model_file(kMartin, 0x42, {}), {"identity-model-file"}, "Martin Professional A/S MAC Aura XB"},
      {"agrees on model 0x0000: no placeholder note", kMartin, 0, std::nullopt, "MAC Aura XB",
       model_file(kMartin, 0, {}), {}, std::nullopt},
      {"other brand, model 0x0000, unregistered", kUnregistered, 0, "Acme", "Par",
       model_file(kUnregistered, 0, {}, "Par 64", " Robe "),
       {"identity-model-file", "identity-placeholder-model", "identity-unregistered"}, "Robe Par 64"},
      {"unregistered, no label, no file", kUnregistered, 0x42, std::nullopt, std::nullopt,
       std::nullopt, {"identity-unregistered"}, std::nullopt},
      {"unregistered with a file that agrees", kUnregistered, 0x42, "Acme", "Par",
       model_file(kUnregistered, 0x42, {}, "PAR", "acme"), {"identity-unregistered"}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto snap = unit(c.manufacturer_id, c.model_id, c.label, c.description);
    // The file is passed as a pointer into the case table, and null stands for no model file.
    const auto note = identity_note(snap.identity, c.label, c.file ? &*c.file : nullptr, kEn);
    if (c.notes.empty()) {
      EXPECT_FALSE(note);
      continue;
    }
    ASSERT_TRUE(note);
    EXPECT_EQ(ids(note->notes), c.notes);
    // Set only when the file disagrees with the unit. A file that agrees leaves it out, even if
    // another note, such as the unregistered one, is present.
    EXPECT_EQ(note->model_file, c.model_file);
    EXPECT_EQ(note->placeholder_model,
              std::find(c.notes.begin(), c.notes.end(), "identity-placeholder-model") != c.notes.end());
    EXPECT_EQ(note->unregistered, c.manufacturer_id == kUnregistered);
  }
  const auto snap = unit(kUnregistered, 0x42);
  const auto bare = identity_note(snap.identity, std::nullopt, nullptr, kEn);
  ASSERT_TRUE(bare);
  // The message always carries the label argument; "labelled" tells the text whether to mention
  // it, and with "no" the sentence ends after the id.
  EXPECT_EQ(bare->notes.at(0).message(), text::Message("identity-unregistered")
                                             .arg("id", "0x7EF1")
                                             .arg("labelled", "no")
                                             .arg("label", ""));
  EXPECT_EQ(bare->notes.at(0).text(), "Manufacturer ID 0x7EF1 is registered to no one.");
  const auto file = model_file(kUnregistered, 0, {}, "Par 64", "Robe");
  const auto named = identity_note(snap.identity, "Acme", &file, kEn);
  // The unregistered id would earn a note too, but the disagreement with the file comes first, so
  // it is the one at index 0.
  EXPECT_EQ(named->notes.at(0).message(),
            text::Message("identity-model-file").arg("name", "Robe Par 64"));
}

TEST(QuirkReport, JsonForms) {
  // Chosen so that every optional part is filled: the flag gives a reading, the differing names an
  // identity note and the listed total a lifetime.
  auto snap = unit(kUnregistered, 0, "Acme", "Par");
  snap.extras.identifying = true;
  snap.counters.totals = {{"lamp_hours", 0x870B, 20}};
  snap.counters.lamp_hours = 2;
  const auto store = store_of(model_file(
      kUnregistered, 0, {quirk(KnownQuirkKind::IdentifyInverted), quirk(KnownQuirkKind::FootprintStuck)},
      "Par 64", "Robe"));
  const auto full = known_quirks(snap, store, kEn);
  ASSERT_TRUE(full.identify && full.identity && full.lifetime);
  const std::string text = json::write(full);
  EXPECT_TRUE(text.starts_with(
      R"({"uid":"7EF1:01020304","model":"Par 64","file":"martin/aura-xb.json","quirks":[{"kind":"identify-inverted","note":{"id":"quirk-identify-inverted")"))
      << text;
  EXPECT_NE(text.find(R"("identify":{"reported":true,"actual":false,"reading":{"id":"quirk-identify-reading")"),
            std::string::npos);
  EXPECT_NE(text.find(R"("identity":{"model_file":"Robe Par 64","placeholder_model":true,"unregistered":true,"notes":[)"),
            std::string::npos);
  const auto back = json::read<QuirkReport>(text);
  ASSERT_TRUE(back) << back.error().message();
  EXPECT_EQ(*back, full);
  // Left-out lists read as empty; a null identify as absent.
  const auto sparse = json::read<QuirkReport>(
      R"({"uid":null,"quirks":[{"kind":"x","note":{"id":"quirk-unknown","args":{},"text":"t"},"source":"s"}],"identify":null})");
  ASSERT_TRUE(sparse) << sparse.error().message();
  EXPECT_FALSE(sparse->uid);
  EXPECT_TRUE(sparse->quirks.at(0).contradicts.empty());
  EXPECT_FALSE(sparse->identify);

  const auto read = json::schema_document<QuirkReport>(json::SchemaForm::Read);
  const auto written = json::schema_document<QuirkReport>(json::SchemaForm::Written);
  // The uid key must be written but its value may be null, as the sparse input above shows.
  // Identify, identity and lifetime are left out when absent.
  EXPECT_EQ(written.at("required"), nlohmann::json::array({"uid", "quirks"}));
  EXPECT_TRUE(read.at("$defs").contains("Lifetime"));
  if (!veltrix::testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
  const std::string r = json::schema_text(read), w = json::schema_text(written);
  // No file and a registered id give the smallest report, just uid and quirks, and both schemas
  // have to accept it.
  const std::string empty = json::write(known_quirks(unit(kMartin, 1), ProfileLibrary{}, kEn));
  const std::vector<veltrix::testing::SchemaCase> cases = {
      {"full, read", r, text},
      {"full, written", w, text},
      {"empty, read", r, empty},
      {"empty, written", w, empty},
      {"quirks missing, written", w, R"({"uid":null})", false},
      {"identify without reading, written", w,
       R"({"uid":null,"quirks":[],"identify":{"reported":true,"actual":false}})", false},
  };
  EXPECT_EQ(veltrix::testing::check_schemas(cases), "");
}

}  // namespace quirk_report_test
}  // namespace veltrix::knowledge::quirks
