// The names a captured model file goes under, sensor profiles from the
// unit's definitions, the capture's export record and the slot lookup.
#include <gtest/gtest.h>

#include <fstream>

#include "veltrix/knowledge/profile/capture_names.hpp"
#include "veltrix/knowledge/profile/profile_export.hpp"
#include "veltrix/knowledge/quirks/profile_slots.hpp"
#include "veltrix/knowledge/profile/validate_profile.hpp"
#include "veltrix/knowledge/quirks/profile_library.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/rdm/pid/sensor/sensor_definition.hpp"
#include "veltrix/testing/command_output.hpp"
#include "veltrix/testing/json_schema_check.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::knowledge::profile {
namespace capture_test {

// The tests drive the naming helpers, the sensor conversion, the layout lookup and the export
// record with fixed inputs and compare exact results, down to whole sentences and JSON text. Most
// are tables of cases run through one loop, and the failure message often names the row. Two of
// them also start Python: one to get a second opinion on the slugs, one to validate JSON against
// the generated schemas. The lookup test gets its models from library(), whose numbers
// (manufacturer 0x4C55, model 7, footprint 12) its cases rely on. kEn is the locale handed to the
// calls that produce text for people.
const text::Locale kEn;

TEST(CaptureNames, Slugs) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"Stage Light Co. s.r.o.", "stage-light-co-s-r-o"},
      {"  DMX  Dimmer 4CH ", "dmx-dimmer-4ch"},
      {"Nul", std::nullopt},
      {"COM1", std::nullopt},
      {"lpt9", std::nullopt},
      {"COM1 Port", "com1-port"},
      {"0x1234 (unregistered here)", std::nullopt},
      {"0X12", "0x12"},
      {"\u00DCber Spot", "\u00FCber-spot"},
      {"Lamp\u00B2 Pro", "lamp\u00B2-pro"},
      {"\u00C5ngstr\u00F6m \u216B", "\u00E5ngstr\u00F6m-\u217B"},
      {"--- ...", std::nullopt},
      {"", std::nullopt},
      {" Spot 300 ", "spot-300"},
  };
  for (const auto& [name, want] : cases) EXPECT_EQ(slug(name), want) << name;

  // Python's own reading of the same names: lower-cased, cut at everything
  // that is neither a letter nor a number (reserved names left out).
  const testing::TempDir dir;
  // One name goes on each line, and just those with an expected slug, since the script has no rule
  // for refusals. The stream is a temporary, so it is flushed and closed at the end of this
  // statement, before Python opens the file.
  std::ofstream(dir.path() / "names.txt") << [&] {
    std::string names;
    for (const auto& [name, want] : cases) {
      if (want) names += name + '\n';
    }
    return names;
  }();
  // The slice drops the empty piece after the final newline. The underscore is named beside \W
  // because Python counts it as a word character, and the "if w" filter removes the empty pieces
  // that leading or trailing separators leave.
  std::ofstream(dir.path() / "slug.py")
      << "import re, sys\n"
         "for line in open(sys.argv[1], encoding='utf-8').read().split('\\n')[:-1]:\n"
         "    print('-'.join(w for w in re.split(r'[\\W_]+', line.lower()) if w))\n";
  const auto python =
      testing::command_output("/usr/bin/python3 " + (dir.path() / "slug.py").string() + " " +
                              (dir.path() / "names.txt").string());
  // The output is dereferenced below, so a run that gave none has to end the test here.
  ASSERT_TRUE(python.has_value());
  std::string ours;
  // Same filter and same order as names.txt, so the two outputs line up line by line.
  for (const auto& [name, want] : cases) {
    if (want) ours += *want + '\n';
  }
  EXPECT_EQ(*python, ours);
}

TEST(CaptureNames, ModelAndBrand) {
  rdm::DeviceIdentity id;
  id.info.model_id = 0x1F;
  // Without a description the id stands in, padded to four hex digits: 0x1F becomes 0x001F.
  EXPECT_EQ(model_name(id), "model 0x001F");
  id.model_description = rdm::pid::text::Text{" Spot 300 ", std::nullopt};
  // The description comes back untouched, blanks included; trimming is left to slug(), which turns
  // this same text into "spot-300".
  EXPECT_EQ(model_name(id), " Spot 300 ");
  id.model_description = rdm::pid::text::Text{"", std::nullopt};
  // A description that is present but empty still wins over the id, so the fallback depends on
  // presence and not on content.
  EXPECT_EQ(model_name(id), "");

  findings::manufacturer_pids::ManufacturerPids tables;
  ASSERT_TRUE(tables.add(0x4C55, "Lumen Tables", {}).ok());
  const rdm::Uid listed{0x4C55, 1};
  // Order of preference: the name in the tables, then the device's own label, then the registered
  // name for the id, then the id in hex.
  EXPECT_EQ(brand(listed, "Other Label", tables), "Lumen Tables");
  const findings::manufacturer_pids::ManufacturerPids none;
  // Trimming covers the tab and the no-break space, not just ASCII blanks.
  EXPECT_EQ(brand(listed, " \t Acme \u00A0", none), "Acme");
  // A label of nothing but blanks counts as no label, the same result as nullopt on the next line.
  EXPECT_EQ(brand(listed, " \u2003 ", none), "LumenRadio AB");
  EXPECT_EQ(brand(listed, std::nullopt, none), "LumenRadio AB");
  const rdm::Uid unknown{0x7EF1, 1};
  EXPECT_EQ(brand(unknown, std::nullopt, none), "0x7EF1 (unregistered here)");
  // The hex fallback is for display; slug() refuses it, so it can't become part of a file name.
  EXPECT_EQ(slug(brand(unknown, std::nullopt, none)), std::nullopt);
}

// The limits are scaled by the unit prefix: with prefix 3 the raw -1000 and 5000 become -1 and 5,
// and with 0x13 a raw 2 becomes 2000. In the support byte bit 0 means the present value can be
// recorded and bit 1 the lowest and highest, so 2 gives {true, false} in the last two columns and
// 1 gives {false, true}.
TEST(CaptureNames, SensorProfileFromDefinition) {
  struct Case {
    std::uint8_t type, unit, prefix, support;
    std::int16_t min, max;
    const char* kind;
    const char* symbol;
    double low, high;
    bool lowest_highest, recorded;
  };
  const std::vector<Case> cases = {
      {0x00, 1, 0, 0, -40, 120, "temperature", "°C", -40, 120, false, false},
      {0x01, 0, 3, 2, -1000, 5000, "voltage", "", -1, 5, true, false},
      {0x7F, 200, 0x13, 1, 2, 2, "other", "?", 2000, 2000, false, true},
      {0x80, 36, 0, 3, 0, 1, "unknown", "B/s", 0, 1, true, true},
  };
  for (const Case& c : cases) {
    rdm::pid::sensor::SensorDefinition d;
    d.number = 4;
    d.type = {c.type};
    d.unit = c.unit;
    d.prefix = c.prefix;
    d.range_min = d.normal_min = c.min;
    d.range_max = d.normal_max = c.max;
    d.recorded_value_support = c.support;
    // The bytes end in 0x01 while the text doesn't; the profile's name has to be the text.
    d.description = {"Head", std::vector<std::uint8_t>{'H', 'e', 'a', 'd', 0x01}};
    const SensorProfile p = SensorProfile::from_definition(d);
    EXPECT_EQ(p.number, 4);
    EXPECT_EQ(p.name, "Head");
    EXPECT_EQ(p.kind, c.kind);
    EXPECT_EQ(p.unit, c.symbol) << c.kind;
    EXPECT_EQ(p.range, std::make_pair(c.low, c.high)) << c.kind;
    EXPECT_EQ(p.normal, p.range);
    EXPECT_EQ(p.records_lowest_highest, c.lowest_highest) << c.kind;
    EXPECT_EQ(p.records_value, c.recorded) << c.kind;
    // The conversion leaves the total empty.
    EXPECT_EQ(p.total, std::nullopt);
  }
}

// One model with three personalities: number 1 with a layout and footprint 12, a second number 1
// with footprint 3, and number 2 without a layout. The duplicate shows that the first entry of a
// number is the one used, as the lookups expect 12 and not 3.
quirks::ProfileLibrary library() {
  FixtureProfile f;
  f.manufacturer_id = 0x4C55;
  f.model_id = 7;
  PersonalityProfile one;
  one.number = 1;
  one.footprint = 12;
  ProfileSlot dimmer;
  dimmer.channel = 1;
  dimmer.name = "Dimmer";
  one.slots = SlotLayout{{dimmer}, "Manual p. 4", "bench", std::nullopt, std::nullopt};
  PersonalityProfile again = one;
  again.footprint = 3;
  PersonalityProfile bare;
  bare.number = 2;
  bare.footprint = 4;
  f.personalities = {one, again, bare};
  quirks::ProfileLibrary models;
  models.insert({f, "lumenradio/spot.json", false});
  return models;
}

// The file's layout is used when the unit's footprint agrees with the file's 12. In these rows the
// number compared is the smaller of the two reported footprints, so 16 and 12 pass while 8 and 12
// fail with 8. A stuck footprint gives way to the personality's own, so 8 and 12 then pass; where
// that is absent, the live one is still compared.
TEST(ProfileSlots, FootprintAgreement) {
  const auto models = library();
  const auto layout = *models.get(0x4C55, 7)->personalities[0].slots;
  struct Case {
    std::uint16_t footprint;
    std::optional<std::uint16_t> personality_footprint;
    bool stuck;
    bool used;
    std::uint16_t compared;
  };
  const std::vector<Case> cases = {
      {8, 12, false, false, 8},
      {8, 12, true, true, 12},
      {16, 12, false, true, 12},
      {16, 12, true, true, 12},
      {12, std::nullopt, false, true, 12},
      {10, std::nullopt, true, false, 10},
  };
  for (const Case& c : cases) {
    findings::snapshot::DiagnosticSnapshot s;
    s.uid = {0x4C55, 1};
    s.identity.info.model_id = 7;
    s.config.personality = 1;
    s.config.footprint = c.footprint;
    s.config.personality_footprint = c.personality_footprint;
    s.config.footprint_stuck = c.stuck;
    const quirks::ProfileSlots got = quirks::profile_slots(s, models, kEn);
    EXPECT_EQ(got.file, "lumenradio/spot.json");
    EXPECT_EQ(got.personality, 1);
    // Layout and note exclude each other: a used layout comes without a note, a refused one with a
    // note saying why.
    if (c.used) {
      EXPECT_EQ(got.layout, layout) << c.footprint;
      EXPECT_EQ(got.note, std::nullopt);
    } else {
      EXPECT_EQ(got.layout, std::nullopt) << c.footprint;
      ASSERT_TRUE(got.note.has_value());
      // The number is checked as a message argument as well as inside the finished sentence.
      EXPECT_EQ(got.note->args().at("footprint"), text::Arg(static_cast<double>(c.compared)));
      EXPECT_EQ(got.note->text(),
                "This model's file (lumenradio/spot.json) names the channels of personality 1, "
                "but gives it 12 slots where this unit says " +
                    std::to_string(c.compared) +
                    " — the firmware has probably renumbered its personalities, so its names "
                    "were not used.");
    }
  }

  findings::snapshot::DiagnosticSnapshot s;
  s.uid = {0x4C55, 1};
  s.identity.info.model_id = 7;
  s.config.personality = 2;
  // Personality 2 is in the file without a layout, so there is nothing to compare and no note. The
  // call needs no quirks:: prefix, as the library argument brings that namespace into the lookup.
  EXPECT_EQ(profile_slots(s, models, kEn), (quirks::ProfileSlots{"lumenradio/spot.json", 2, {}, {}}));
  EXPECT_EQ(json::write(profile_slots(s, models, kEn)),
            R"({"file":"lumenradio/spot.json","personality":2})");
  // A number the file doesn't have still names the file, because the model itself was found.
  s.config.personality = 9;
  EXPECT_EQ(profile_slots(s, models, kEn), (quirks::ProfileSlots{"lumenradio/spot.json", 9, {}, {}}));
  // With no file for the model even the file key is left out, and just the personality remains.
  s.identity.info.model_id = 8;
  EXPECT_EQ(json::write(profile_slots(s, models, kEn)), R"({"personality":9})");
}

TEST(ProfileExportJson, WrittenAndSchema) {
  ProfileExport e;
  e.uid = {0x7EF1, 0x10};
  e.model = "model 0x00C3, software 0x00000001";
  e.file.manufacturer_id = 0x7EF1;
  e.file.manufacturer = "0x7EF1 (unregistered here)";
  e.file.model_id = 0xC3;
  e.suggested_path = "7ef1/model-00c3.json";
  // The record has no source, which is the single problem expected; its id is looked for in the
  // JSON below.
  e.problems = validate_profile(e.file, e.suggested_path, kEn);
  ASSERT_EQ(e.problems.size(), 1u);
  // The two forms differ in the three lists: a reader may find them missing and takes them as
  // empty, while the writer puts them out even when empty.
  const auto read = json::schema_document<ProfileExport>(json::SchemaForm::Read);
  const auto written = json::schema_document<ProfileExport>(json::SchemaForm::Written);
  EXPECT_EQ(read.at("required"), nlohmann::json::array({"uid", "model", "file", "suggested_path"}));
  EXPECT_EQ(written.at("required"),
            nlohmann::json::array({"uid", "model", "file", "suggested_path", "problems", "warnings",
                                   "read_problems"}));
  EXPECT_EQ(read.at("properties").at("warnings").at("default"), nlohmann::json::array());

  const std::string text = json::write(e);
  EXPECT_TRUE(text.starts_with(
      R"({"uid":"7EF1:00000010","model":"model 0x00C3, software 0x00000001","file":{)"))
      << text;
  EXPECT_NE(
      text.find(
          R"("suggested_path":"7ef1/model-00c3.json","problems":[{"id":"validate-no-source")"),
      std::string::npos);
  EXPECT_NE(text.find(R"("warnings":[],"read_problems":[]})"), std::string::npos);
  // The three lists are left out here on purpose and must come back empty, without an error.
  const auto back = json::read<ProfileExport>(R"({"uid":"7EF1:00000010","model":"m","file":)" +
                                              json::write(e.file) + R"(,"suggested_path":"p"})");
  ASSERT_TRUE(back.ok());
  EXPECT_TRUE(back->problems.empty() && back->warnings.empty() && back->read_problems.empty());
  const auto wrong = json::read<ProfileExport>("[]");
  ASSERT_FALSE(wrong.ok());
  const auto wrong_type = json::read<ProfileExport>("7");
  ASSERT_FALSE(wrong_type.ok());
  // The message names the expected type, so a wrong document can be told from a damaged one.
  EXPECT_NE(wrong_type.error().message().find("struct ProfileExport"), std::string::npos)
      << wrong_type.error().message();

  // The skip leaves the test at once, so the checks that need no Python stand before it.
  if (!testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
  const std::string w = json::schema_text(written);
  // The last member of a case says whether the instance should validate; the text without its
  // lists must fail the written form. An empty result means that each verdict came out as
  // expected.
  EXPECT_EQ(testing::check_schemas({
                {"written", w, text},
                {"written, read form", json::schema_text(read), text},
                {"lists missing, written form", w,
                 R"({"uid":"7EF1:00000010","model":"m","file":)" + json::write(e.file) +
                     R"(,"suggested_path":"p"})",
                 false},
            }),
            "");
}

}  // namespace capture_test
}  // namespace veltrix::knowledge::profile
