// The template file and the apply report: written form, the reader's
// acceptance and refusals, the fit check, and both schema documents checked
// with python3-jsonschema.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "veltrix/tasks/template/apply_report.hpp"
#include "veltrix/tasks/template/settings_template.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/testing/json_schema_check.hpp"

namespace veltrix::tasks::template_ {
namespace template_json_test {

namespace e1_37_1 = rdm::pid::e1_37_1;
const text::Locale kEn;
// Written out this is "7FF1:00000042". Its manufacturer half, 0x7FF1, is 32753 in decimal, the
// number the expected JSON shows for manufacturer_id.
constexpr rdm::Uid kSource{0x7FF1, 0x42};

// A sentence with no arguments. The tests compare sentences as whole values, so which message is
// used matters only where its ID is looked for in the written text.
text::Sentence words(const char* id) { return text::Sentence(text::Message(id), kEn); }

// The manufacturer, software version and source label are left unset on purpose: the writing test
// expects each of them as null beside the one text that is set, the model.
SettingsTemplate sample() {
  SettingsTemplate t;
  t.manufacturer_id = 0x7FF1;
  t.model_id = 0x00A1;
  t.software_version_id = 0x0102;
  t.model = "Sim Dimmer 4ch";
  t.source = kSource;
  // Too large for 32 bits, so a time cut to a narrower integer on the way out or back would show
  // up in the comparison.
  t.read_at_unix_ms = 1700000000000;
  // Four differently shaped values: a single number, the four-member no-signal mode, levels with a
  // flag, and a bare flag. The PIDs are hexadecimal here and decimal in the JSON, so 0x00E0 is
  // written as 224.
  t.settings = {
      {0x00E0, "DMX_PERSONALITY", kinds::Personality{2}, words("reading-personality")},
      {0x0141, "DMX_FAIL_MODE", e1_37_1::NoSignalMode{{0}, 0xFFFF, 10, 255},
       words("reading-no-signal")},
      {0x0341, "MINIMUM_LEVEL", e1_37_1::MinimumLevel{0x800, 0x900, true},
       words("reading-minimum-level")},
      {0x0600, "PAN_INVERT", kinds::Flag{true}, words("reading-on-off")},
  };
  t.problems = {words("template-not-read")};
  return t;
}

// The smallest sentence these tests give the reader: an ID, empty arguments and a text.
std::string sentence_json() { return R"({"id":"x","args":{},"text":"x"})"; }

// A whole template whose settings array is `settings`.
std::string with_settings(const std::string& settings) {
  // The four optional texts are left out. This head is 122 characters long, and the columns
  // expected in the reader's refusals count from it: the array's bracket is column 123 and the
  // first setting's brace is 124. Changing anything here moves those columns.
  return R"({"manufacturer_id":32753,"model_id":161,"software_version_id":258,)"
         R"("source":"7FF1:00000042","read_at_unix_ms":5,"settings":)" +
         settings + R"(,"problems":[]})";
}

// Both arguments are pasted in as raw JSON, so a case can pass a value of the wrong type or shape.
// The PID must be decimal, as JSON has no hexadecimal numbers. The name is one letter long, which
// puts the first character of a value after a three-digit PID at column 154.
std::string setting(const std::string& pid, const std::string& value) {
  return R"({"pid":)" + pid + R"(,"name":"N","value":)" + value + R"(,"reading":)" +
         sentence_json() + "}";
}

TEST(TemplateJson, WritesEveryMemberInOrderAndReadsBack) {
  const SettingsTemplate t = sample();
  const std::string text = json::write(t);
  // Everything before the settings is compared as one string, which fixes the order of the members
  // as well as their values. The settings themselves are checked by fragments below.
  EXPECT_EQ(text.substr(0, text.find(R"(,"settings")")),
            R"({"manufacturer_id":32753,"model_id":161,"software_version_id":258,)"
            R"("manufacturer":null,"model":"Sim Dimmer 4ch","software_version":null,)"
            R"("source":"7FF1:00000042","source_label":null,"read_at_unix_ms":1700000000000)");
  // The scene is nested in its own braces in the C++ value but is written flat, beside the other
  // members. The delay 0xFFFF comes out as the plain number 65535.
  EXPECT_NE(text.find(R"({"kind":"no_signal","scene":0,"delay":65535,"hold":10,"level":255})"),
            std::string::npos);
  // 0x800 and 0x900 are written as 2048 and 2304.
  EXPECT_NE(text.find(R"({"kind":"minimum_level","increasing":2048,"decreasing":2304,)"
                      R"("on_below_minimum":true})"),
            std::string::npos);
  EXPECT_NE(text.find(R"({"pid":224,"name":"DMX_PERSONALITY","value":{"kind":"personality",)"
                      R"("number":2},"reading":{"id":"reading-personality")"),
            std::string::npos);
  // Line breaks and indentation must make no difference to the reader, so the compact and the
  // pretty form have to give back the same template.
  for (const std::string& form : {text, json::write_pretty(t)}) {
    auto back = json::read<SettingsTemplate>(form);
    ASSERT_TRUE(back) << back.error().message();
    EXPECT_EQ(*back, t);
  }
  // The same round trip through a parsed JSON value instead of text, which is a separate pair of
  // functions.
  EXPECT_EQ(json::from_value<SettingsTemplate>(json::to_value(t)).value(), t);
  // Without the four texts it reads; written again they are there as null.
  auto bare = json::read<SettingsTemplate>(with_settings("[]"));
  ASSERT_TRUE(bare) << bare.error().message();
  EXPECT_EQ(json::write(*bare),
            R"({"manufacturer_id":32753,"model_id":161,"software_version_id":258,)"
            R"("manufacturer":null,"model":null,"software_version":null,)"
            R"("source":"7FF1:00000042","source_label":null,"read_at_unix_ms":5,)"
            R"("settings":[],"problems":[]})");
}

TEST(TemplateJson, Reader) {
  const std::string personality = R"({"kind":"personality","number":2})";
  // In a raw string the backslash and the t reach the JSON as an escape, so the reader meets a
  // real tab only after decoding the name.
  const std::string tab_name = R"({"pid":224,"name":"DMX\tPERSONALITY","value":)" + personality +
                               R"(,"reading":)" + sentence_json() + "}";
  // 7622 one-byte letters and one two-byte character make 7624 bytes. The name is accepted but
  // shortened, and the two-byte character at its end shows whether the cut can leave half a
  // character behind.
  const std::string long_name = R"({"pid":224,"name":")" + std::string(7622, 'a') +
                                "\xC3\xA9" + R"(","value":)" + personality + R"(,"reading":)" +
                                sentence_json() + "}";
  // The columns show when a refusal is made. PID 240 ends at column 133 and is refused there,
  // before its name or value is read. An unknown kind is refused at 179, the closing brace of the
  // value, because the kind may come after its fields and the whole object is read first. For
  // "[1,2,3]" the three numbers fill the IDs, the next three members are texts that default, and
  // the seventh, the source, has no default: hence "invalid length 6" out of 11.
  const struct {
    std::string name;
    std::string text;
    std::string outcome;  // "ok" or the refusal
  } cases[] = {
      {"missing problems",
       R"({"manufacturer_id":1,"model_id":1,"software_version_id":1,"source":"7FF1:00000042",)"
       R"("read_at_unix_ms":5,"settings":[]})",
       "missing field `problems` at line 1 column 117"},
      {"DMX_START_ADDRESS", with_settings("[" + setting("240", personality) + "]"),
       "PID 0x00F0 is not a setting a template carries at line 1 column 133"},
      {"a manufacturer PID, before the value is looked at",
       with_settings("[" + setting("32769", R"({"kind":"nothing"})") + "]"),
       "PID 0x8001 is not a setting a template carries at line 1 column 135"},
      {"DMX_PERSONALITY", with_settings("[" + setting("224", personality) + "]"), "ok"},
      {"kind after its fields",
       with_settings("[" + setting("1028", R"({"code":2,"kind":"lamp_on_mode"})") + "]"), "ok"},
      {"unknown kind", with_settings("[" + setting("224", R"({"kind":"dial","number":2})") + "]"),
       "unknown variant `dial`, expected one of `personality`, `lamp_on_mode`, `flag`, "
       "`no_signal`, `minimum_level`, `level`, `choice`, `code` at line 1 column 179"},
      {"no kind", with_settings("[" + setting("224", R"({"number":2})") + "]"),
       "missing field `kind` at line 1 column 165"},
      {"two kinds",
       with_settings("[" + setting("224", R"({"kind":"choice","kind":"choice"})") + "]"),
       "duplicate field `kind` at line 1 column 186"},
      {"a kind's member missing",
       with_settings("[" + setting("224", R"({"kind":"no_signal","scene":0})") + "]"),
       "missing field `delay` at line 1 column 183"},
      {"value neither object nor array", with_settings("[" + setting("224", "2") + "]"),
       "invalid type: integer `2`, expected internally tagged enum SettingValue at line 1 "
       "column 154"},
      {"positional value", with_settings("[" + setting("833", R"(["level",65535])") + "]"),
       "ok"},
      {"short positional value", with_settings("[" + setting("224", R"(["personality"])") + "]"),
       "invalid length 0, expected struct variant SettingValue::Personality with 1 element at "
       "line 1 column 168"},
      {"short positional no_signal",
       with_settings("[" + setting("321", R"(["no_signal",0,1,2])") + "]"),
       "invalid length 3, expected struct NoSignalMode with 4 elements at line 1 column 172"},
      {"short positional setting", with_settings(R"([[224,"N"]])"),
       "invalid length 2, expected struct TemplateSetting with 4 elements at line 1 column 132"},
      {"short positional template (defaulted texts counted)", "[1,2,3]",
       "invalid length 6, expected struct SettingsTemplate with 11 elements at line 1 column 7"},
      {"a fifth key",
       with_settings(R"([{"pid":224,"name":"N","extra":[1,{"a":2}],"value":)" + personality +
                     R"(,"reading":)" + sentence_json() + "}]"),
       "ok"},
      {"a setting's key twice",
       with_settings(R"([{"pid":224,"pid":224,"name":"N"}])"),
       "duplicate field `pid` at line 1 column 139"},
      {"tab in a name", with_settings("[" + tab_name + "]"), "ok"},
      {"long name", with_settings("[" + long_name + "]"), "ok"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = json::read<SettingsTemplate>(c.text);
    // The whole message is compared, position included, so a change of wording or of the point of
    // refusal fails here.
    EXPECT_EQ(r ? "ok" : r.error().message(), c.outcome);
    // The parsed-value reader agrees on what it accepts.
    auto v = json::from_value<SettingsTemplate>(nlohmann::json::parse(c.text));
    // A parsed JSON object holds a key once, so the second pid is gone before from_value sees it.
    // For the other cases only acceptance is compared, not the message, since a parsed value no
    // longer has lines and columns.
    if (c.name != "a setting's key twice") {
      EXPECT_EQ(bool(v), bool(r)) << (v ? "" : v.error().message());
    }
  }
  // Returns a copy of the first setting, so the result outlives the template it was read from.
  // Meant for texts the cases above have shown to be accepted.
  const auto read_one = [](const std::string& text) {
    return json::read<SettingsTemplate>(with_settings("[" + text + "]")).value().settings.at(0);
  };
  EXPECT_EQ(read_one(setting("1028", R"({"code":2,"kind":"lamp_on_mode"})")).value,
            SettingValue(kinds::LampOnMode{2}));
  // In the positional form the kind comes first and its fields follow in order. 65535 is the
  // largest 16-bit number and must arrive unchanged.
  EXPECT_EQ(read_one(setting("833", R"(["level",65535])")).value, SettingValue(kinds::Level{65535}));
  // The tab is accepted but replaced with a space, so the name that is kept differs from the one
  // in the file.
  EXPECT_EQ(read_one(tab_name).name, "DMX PERSONALITY");
  const std::string cut = read_one(long_name).name;
  EXPECT_EQ(cut, std::string(7622, 'a'));  // 7624 bytes: the last character is cut whole
}

TEST(TemplateJson, ApplyReportWritesNullsAndReadsBack) {
  // The value after the change, its reading and the problem are left unset, as nothing was sent in
  // a dry run. They must still be written, as null.
  SettingChange change;
  change.pid = 0x0343;
  change.name = "CURVE";
  change.before = kinds::Choice{1};
  change.before_reading = words("reading-numbered");
  change.wanted = kinds::Choice{3};
  change.wanted_reading = words("reading-numbered");
  change.outcome = SettingOutcome::WouldChange;
  // The last three numbers are the totals changed, refused and skipped. They are filled in by hand
  // to match the two units below: one change that would be made, which counts as neither changed
  // nor refused, and one unit skipped.
  ApplyReport report{kSource, std::nullopt, "3.1.0", true, 9, {}, 0, 0, 1};
  // The first unit has a label and a change. The second has neither, but carries the reason it was
  // skipped.
  report.units = {UnitResult{{0x7FF1, 0x43}, "twin", std::nullopt, {change}, 0, 0},
                  UnitResult{{0x7FF1, 0x44}, std::nullopt, words("template-is-source"), {}, 0, 0}};
  const std::string text = json::write(report);
  EXPECT_EQ(text.substr(0, text.find(R"(,"units")")),
            R"({"source":"7FF1:00000042","model":null,"software_version":"3.1.0","dry_run":true,)"
            R"("applied_at_unix_ms":9)");
  // The members from the reading after the change to the problem are checked as one run, so their
  // order is fixed too.
  EXPECT_NE(text.find(R"("after":null,"after_reading":null,"outcome":"would_change","problem":null})"),
            std::string::npos);
  EXPECT_NE(text.find(R"({"uid":"7FF1:00000043","label":"twin","skipped":null,)"), std::string::npos);
  EXPECT_EQ(json::read<ApplyReport>(text).value(), report);
  EXPECT_EQ(json::from_value<ApplyReport>(json::to_value(report)).value(), report);
  // A unit result without label or skipped reads.
  auto unit = json::read<UnitResult>(R"({"uid":"7FF1:00000043","changes":[],"changed":0,"refused":0})");
  ASSERT_TRUE(unit) << unit.error().message();
}

// The fit check gives no message when the unit fits, and otherwise the first difference found:
// manufacturer or model before firmware.
TEST(TemplateFit, ModelThenFirmware) {
  SettingsTemplate t = sample();
  t.software_version = "1.2";
  rdm::pid::DeviceInfo same;
  same.model_id = 0x00A1;
  same.software_version_id = 0x0102;
  rdm::pid::DeviceInfo other_firmware = same;
  other_firmware.software_version_id = 0x0200;
  rdm::pid::DeviceInfo other_model = same;
  other_model.model_id = 0x00A2;
  // Both IDs differ here, which is what shows the order of the two checks: only the model may be
  // named.
  rdm::pid::DeviceInfo other_both = other_firmware;
  other_both.model_id = 0x00A2;
  // The IDs stay and only the readable texts go. The refusal must still be made, with an empty
  // argument where the text would stand.
  SettingsTemplate without_texts = t;
  without_texts.model.reset();
  without_texts.software_version.reset();
  // Same manufacturer as the source but another device, so a template is not tied to the unit it
  // was read from.
  const rdm::Uid twin{0x7FF1, 0x43};
  // The model ID will match and only the manufacturer half of the UID differs. Model IDs are a
  // manufacturer's own numbers, so equal ones from two manufacturers do not mean the same model.
  const rdm::Uid stranger{0x4D50, 0x43};
  const struct {
    const char* name;
    // The rows refer to the templates and device infos above rather than copying them, so those
    // must stay alive and unchanged until the loop is done.
    const SettingsTemplate& t;
    rdm::Uid uid;
    const rdm::pid::DeviceInfo& info;
    std::optional<text::Message> expected;
  } cases[] = {
      {"fits", t, twin, same, std::nullopt},
      {"another maker with the same model id", t, stranger, same,
       text::Message("template-model-differs")
           .arg("uid", "4D50:00000043")
           .arg("model", "Sim Dimmer 4ch")
           .arg("model_id", "00A1")
           .arg("found_model_id", "00A1")},
      {"model and firmware differ: the model is said", t, twin, other_both,
       text::Message("template-model-differs")
           .arg("uid", "7FF1:00000043")
           .arg("model", "Sim Dimmer 4ch")
           .arg("model_id", "00A1")
           .arg("found_model_id", "00A2")},
      {"other firmware", t, twin, other_firmware,
       text::Message("template-firmware-differs")
           .arg("uid", "7FF1:00000043")
           .arg("version", "1.2")
           .arg("version_id", "00000102")
           .arg("found_version_id", "00000200")},
      {"no model text", without_texts, twin, other_model,
       text::Message("template-model-differs")
           .arg("uid", "7FF1:00000043")
           .arg("model", "")
           .arg("model_id", "00A1")
           .arg("found_model_id", "00A2")},
      {"no version text", without_texts, twin, other_firmware,
       text::Message("template-firmware-differs")
           .arg("uid", "7FF1:00000043")
           .arg("version", "")
           .arg("version_id", "00000102")
           .arg("found_version_id", "00000200")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.t.fits(c.uid, c.info), c.expected) << c.name;
  }
  // The first 52 characters end just after the found version ID and its comma. Only that opening
  // is compared, so the rest of the sentence can be reworded freely.
  EXPECT_EQ(text::Sentence(*t.fits(twin, other_firmware), kEn).text().substr(0, 52),
            "7FF1:00000043: other firmware (version ID 00000200, ");
  EXPECT_EQ(name(0x00E0), "DMX_PERSONALITY");
  // A PID without a known name gives a question mark, not an error or an empty name.
  EXPECT_EQ(name(0x8001), "?");
}

TEST(TemplateJson, Schemas) {
  // The schema describes what the reader accepts, not what the writer produces: members that are
  // always written, if only as null, may still be missing from the required list.
  const auto t = json::schema_document<SettingsTemplate>(json::SchemaForm::Read);
  const auto r = json::schema_document<ApplyReport>(json::SchemaForm::Read);
  EXPECT_EQ(t.at("required"),
            nlohmann::json::parse(R"(["manufacturer_id","model_id","software_version_id","source",)"
                                  R"("read_at_unix_ms","settings","problems"])"));
  for (const char* key : {"manufacturer", "model", "software_version", "source_label"}) {
    EXPECT_EQ(t.at("properties").at(key).at("default"), nullptr) << key;
    EXPECT_EQ(t.at("properties").at(key).at("type"), nlohmann::json::parse(R"(["string","null"])"));
  }
  EXPECT_EQ(r.at("$defs").at("UnitResult").at("required"),
            nlohmann::json::parse(R"(["uid","changes","changed","refused"])"));
  // The values before and after, their readings and the problem are not required. The wanted value
  // and the outcome are.
  EXPECT_EQ(r.at("$defs").at("SettingChange").at("required"),
            nlohmann::json::parse(R"(["pid","name","wanted","wanted_reading","outcome"])"));
  EXPECT_EQ(r.at("properties").at("model"), nlohmann::json::parse(R"({"type":["string","null"]})"));
  EXPECT_EQ(r.at("properties").at("changed").at("format"), "uint");
  // No "default" but on the template's four texts.
  for (const auto* doc : {&t, &r}) {
    for (const char* name : {"TemplateSetting", "UnitResult", "SettingChange"}) {
      // A document defines only the types it uses: TemplateSetting belongs to the template, the
      // other two to the report. Without this check at() would throw on the missing name.
      if (!doc->at("$defs").contains(name)) continue;
      for (const auto& [key, property] : doc->at("$defs").at(name).at("properties").items())
        EXPECT_FALSE(property.contains("default")) << name << "." << key;
    }
  }
  for (const auto& [key, property] : r.at("properties").items())
    EXPECT_FALSE(property.contains("default")) << key;
  const auto& kinds = t.at("$defs").at("SettingValue").at("oneOf");
  // The same eight kinds, in the same order, as the reader lists when it refuses an unknown one.
  // The indexes used below depend on that order: 0 is personality and 3 is no_signal.
  ASSERT_EQ(kinds.size(), 8u);
  for (const auto& kind : kinds) {
    EXPECT_EQ(kind.at("required").at(0), "kind");
    EXPECT_EQ(kind.at("type"), "object");
    EXPECT_EQ(kind.at("properties").at("kind").at("type"), "string");
  }
  // This kind takes its fields from a struct with a definition of its own. They come in through
  // the reference, so only the tag is listed as required here.
  EXPECT_EQ(kinds.at(3), nlohmann::json::parse(R"({"$ref":"#/$defs/NoSignalMode","type":"object",
    "description":"DMX_FAIL_MODE / DMX_STARTUP_MODE.","required":["kind"],
    "properties":{"kind":{"type":"string","const":"no_signal"}}})"));
  // A kind with a single field has it written in place, so the field is required beside the tag.
  EXPECT_EQ(kinds.at(0).at("required"), nlohmann::json::parse(R"(["kind","number"])"));
  EXPECT_EQ(kinds.at(0).at("properties").at("number"),
            nlohmann::json::parse(R"({"type":"integer","format":"uint8","minimum":0,"maximum":255})"));
  EXPECT_EQ(t.at("$defs").at("TemplateSetting").at("properties").at("pid").at("format"), "uint16");
  EXPECT_EQ(r.at("$defs").at("SettingOutcome").at("oneOf").size(), 6u);

  // The skip leaves the test at this point, so all the checks above run with or without the Python
  // package. Only the validation of whole documents depends on it.
  if (!veltrix::testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
  const std::string ts = json::schema_text(t), rs = json::schema_text(r);
  std::string wrong = json::write(sample());
  // The piece replaced, quotes and colon included, is exactly 20 characters long. It is found only
  // in the compact form, which has no space after the colon. If the text were not found, replace
  // would throw rather than leave a valid document behind.
  wrong.replace(wrong.find(R"("kind":"personality")"), 20, R"("kind":"dial")");
  // A trailing false marks a document the schema must refuse. The refused ones mirror cases of the
  // reader test, so that schema and reader agree on an unknown kind and on missing problems. The
  // last document also leaves out the report's model and software version, which shows that
  // neither is required.
  const std::vector<veltrix::testing::SchemaCase> cases = {
      {"written template", ts, json::write_pretty(sample())},
      {"bare template", ts, with_settings("[]")},
      {"unknown kind", ts, wrong, false},
      {"kind after fields", ts, with_settings("[" + setting("1028", R"({"code":2,"kind":"lamp_on_mode"})") + "]")},
      {"no problems", ts, R"({"manufacturer_id":1,"model_id":1,"software_version_id":1,)"
                          R"("source":"7FF1:00000042","read_at_unix_ms":5,"settings":[]})", false},
      {"apply report", rs,
       json::write(ApplyReport{kSource, std::nullopt, std::nullopt, false, 9,
                               {UnitResult{{0x7FF1, 0x43}, std::nullopt, std::nullopt, {}, 0, 0}},
                               0, 0, 0})},
      {"unit result bare", rs,
       R"({"source":"7FF1:00000042","dry_run":false,"applied_at_unix_ms":1,"units":[)"
       R"({"uid":"7FF1:00000043","changes":[],"changed":0,"refused":0}],"changed":0,"refused":0,"skipped":0})"},
  };
  EXPECT_EQ(veltrix::testing::check_schemas(cases), "");
}

}  // namespace template_json_test
}  // namespace veltrix::tasks::template_
