/*
 * Checks how the client matches a settings template to units, names its model, reads its time and
 * compares its settings. Most tests start from reference(), a template read from unit
 * 7FF1:00000042, and change one thing at a time. They keep two notions of equality apart: the
 * engine's full comparison and the looser one used by sheets.
 */
#include "veltrix/client/changes/settings_template.hpp"

#include <gtest/gtest.h>

namespace veltrix::client {
namespace settings_template_test {

namespace template_ = tasks::template_;
using text::Sentence;

// Tests that need other values change their own copy, so the numbers here are shared by the
// matching cases below.
template_::SettingsTemplate reference() {
  template_::SettingsTemplate t;
  t.manufacturer_id = 0x7FF1;
  t.model_id = 66;
  t.software_version_id = 3;
  t.source = *rdm::Uid::parse("7FF1:00000042");
  return t;
}

// Sets the two fields that matching compares; the manufacturer comes from the UID instead.
rdm::pid::DeviceInfo info(std::uint16_t model, std::uint32_t software) {
  rdm::pid::DeviceInfo i;
  i.model_id = model;
  i.software_version_id = software;
  return i;
}

// The key is manufacturer, model and software version joined by colons. The second half uses the
// largest 16-bit and 32-bit values, so a signed or narrower conversion would show.
TEST(SettingsTemplate, ModelKeyInDecimal) {
  auto t = reference();
  t.manufacturer_id = 2;
  EXPECT_EQ(model_key(t), "2:66:3");
  t.manufacturer_id = 0xFFFF;
  t.model_id = 0;
  t.software_version_id = 0xFFFFFFFF;
  EXPECT_EQ(model_key(t), "65535:0:4294967295");
}

// matches_model needs the same manufacturer, model and software version. fits also needs the unit
// not to be the template's source, so the two differ in just one row.
TEST(SettingsTemplate, MatchesModelAndFits) {
  struct Case {
    std::string_view uid;
    std::uint16_t model;
    std::uint32_t software;
    bool matches, fits;
  };
  // Malformed UIDs must give false and not throw. "+7F1" is there because some number parsers
  // accept a leading sign.
  const Case cases[] = {
      {"7FF1:00000043", 66, 3, true, true},    // a twin
      {"7ff1:00000043", 66, 3, true, true},    // lower-case hex reads the same
      {"7FF1:00000042", 66, 3, true, false},   // the reference unit itself
      {"7ff1:00000042", 66, 3, true, true},    // not the source's text, so not the unit
      {"7FF1:00000043", 66, 4, false, false},  // other firmware
      {"7FF1:00000043", 67, 3, false, false},  // other model
      {"7FF2:00000043", 66, 3, false, false},  // other manufacturer
      {"7FG1:00000043", 66, 3, false, false},  // not hexadecimal
      {"+7F1:00000043", 66, 3, false, false}, {"", 66, 3, false, false},
      {"7FF", 66, 3, false, false},  // 0x7FF, not 0x7FF1
  };
  const auto t = reference();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uid);
    EXPECT_EQ(matches_model(t, c.uid, info(c.model, c.software)), c.matches);
    EXPECT_EQ(fits(t, c.uid, info(c.model, c.software)), c.fits);
    // The identity overload takes a parsed UID, which loses the original spelling. Only texts that
    // print back unchanged can be expected to give the same answers, so the lower-case rows are
    // skipped.
    if (const auto uid = rdm::Uid::parse(c.uid); uid && uid->to_string() == c.uid) {
      rdm::DeviceIdentity identity;
      identity.uid = *uid;
      identity.info = info(c.model, c.software);
      EXPECT_EQ(matches_model(t, identity), c.matches);
      EXPECT_EQ(fits(t, identity), c.fits);
    }
  }
}

TEST(SettingsTemplate, ReadAtKeepsTheMilliseconds) {
  auto t = reference();
  // Half a second after the epoch would read as 0 if the time were cut to whole seconds.
  t.read_at_unix_ms = 500;
  EXPECT_EQ(read_at(t) - std::chrono::system_clock::time_point{}, std::chrono::milliseconds(500));
  // The last three digits, 123, are the part that must survive the conversion.
  t.read_at_unix_ms = 1'767'225'600'123;
  EXPECT_EQ(
      std::chrono::duration_cast<std::chrono::milliseconds>(read_at(t).time_since_epoch()).count(),
      1'767'225'600'123);
}

TEST(SettingsTemplate, SheetsCompareValuesByKindOnly) {
  namespace kinds = template_::kinds;
  struct Case {
    template_::SettingValue a, b;
    bool same_kind;
  };
  // The number inside is ignored: Choice 1 and Choice 2 are alike, while Choice 1 and Code 1 are
  // not.
  const Case cases[] = {
      {kinds::Choice{1}, kinds::Choice{2}, true},
      {kinds::Choice{2}, kinds::Choice{2}, true},
      {kinds::Choice{1}, kinds::Code{1}, false},
      {kinds::Flag{true}, kinds::Flag{false}, true},
      {kinds::Personality{1}, kinds::Choice{1}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(same_kind(c.a, c.b), c.same_kind);

  // Same parameter, name and reading, values of one kind with other members:
  // one setting for the sheets, two for the engine.
  const Sentence reading("template-reading", {}, "curve 2 (square law)");
  const template_::TemplateSetting curve{0x0343, "CURVE", kinds::Choice{2}, reading};
  auto other_member = curve;
  // Only the number inside the value changes while the reading stays the same, so the sheets see
  // one setting and operator== sees two.
  other_member.value = kinds::Choice{3};
  EXPECT_TRUE(same_for_sheets(curve, other_member));
  EXPECT_FALSE(curve == other_member);
  auto other_kind = curve;
  // The number is still 2, but the kind differs, and that is enough to part them.
  other_kind.value = kinds::Code{2};
  EXPECT_FALSE(same_for_sheets(curve, other_kind));
  auto other_reading = curve;
  // The sentence keeps its id and changes its text, so the comparison must look past the id.
  other_reading.reading = Sentence("template-reading", {}, "curve 3");
  EXPECT_FALSE(same_for_sheets(curve, other_reading));
  EXPECT_EQ(id(curve), 0x0343);
}

// Saved templates and notes are both identified by their full path, so two entries with the same
// name in different folders stay distinct.
TEST(SettingsTemplate, StoredTemplatesAndNotesByPath) {
  const tasks::template_::SavedTemplate saved{"/store/templates/dimmers.json", "dimmers",
                                                   reference()};
  EXPECT_EQ(id(saved), "/store/templates/dimmers.json");
  stores::captures::SavedNote note;
  note.path = "/store/7FF1:00000042/note.json";
  EXPECT_EQ(id(note), note.path);
}

}  // namespace settings_template_test
}  // namespace veltrix::client
