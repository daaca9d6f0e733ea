// The DMX configuration's texts: footprint, fields row, desk-mode line and
// channel rows; and the status, queued and sub-device sections' texts.

#include "veltrix/ui/report/config_texts.hpp"

#include <gtest/gtest.h>

#include "report_records.hpp"
#include "veltrix/ui/report/status_texts.hpp"

namespace veltrix::ui {
namespace config_texts_test {

using findings::assess::Severity;
using knowledge::gdtf::GdtfMatch;
using knowledge::gdtf::ModeSource;
using findings::snapshot::DmxConfig;
using findings::snapshot::SlotReading;
using report_test::finding;

// Builds small configurations, slots, GDTF matches and sub-device reports and compares the texts
// made from them, mostly as whole values so that an extra or missing field fails too. config_of
// serves the footprint, fields and sub-device tests, and match_of serves the desk-mode tests; both
// fill only what the rule under test reads, and callers then set the rest. The desk-mode cases
// also fix which finding becomes the caption, which depends on how the mode was found.
DmxConfig config_of(std::uint16_t footprint, std::optional<std::uint16_t> personality_footprint,
                    bool stuck) {
  DmxConfig c;
  c.start_address = 1;
  c.footprint = footprint;
  c.personality_footprint = personality_footprint;
  c.footprint_stuck = stuck;
  return c;
}

TEST(ConfigTexts, FootprintNamesDeviceInfoOnlyWhenItIsNotThePlacingOne) {
  struct Case {
    std::uint16_t device_info;
    std::optional<std::uint16_t> personality;
    bool stuck;
    const char* expected;
  };
  // When not stuck, the smaller of the two footprints is used: 24 against 16 gives 16, and 12
  // against 16 gives 12. When stuck, the personality's is used even if it is larger, so 12 against
  // 16 gives 16. The DEVICE_INFO note appears only if its number was not the one used, and without
  // a personality footprint there is nothing to compare.
  const Case cases[] = {
      {24, 16, false, "16 ch (DEVICE_INFO says 24)"},
      {24, 16, true, "16 ch (DEVICE_INFO says 24)"},
      {12, 16, false, "12 ch"},
      {12, 16, true, "16 ch (DEVICE_INFO says 12)"},
      {24, std::nullopt, false, "24 ch"},
      {24, std::nullopt, true, "24 ch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(footprint_text(config_of(c.device_info, c.personality, c.stuck)),
              QString::fromUtf8(c.expected));
  }
}

TEST(ConfigTexts, FieldsRowNoAddressPersonalityAndItsId) {
  DmxConfig c = config_of(16, std::nullopt, false);
  // 0xFFFF stands for no address and must show as "n/a", not as 65535.
  c.start_address = 0xFFFF;
  EXPECT_EQ(config_fields(c),
            (std::vector<ConfigField>{{"Address", "n/a"}, {"Footprint", "16 ch"}}))
      << "no personality count: no Personality field";
  c.start_address = 101;
  c.personality = 3;
  c.personality_count = 5;
  // Index 1 holds because Personality goes between Address and Footprint. With no name yet the
  // text must end at the count.
  EXPECT_EQ(config_fields(c)[1], (ConfigField{"Personality", "3/5"})) << "no trailing space";
  c.personality_name = "16-bit";
  c.personality_id = "0012.0003";
  // The ID gets a field of its own ahead of Footprint, which stays last.
  EXPECT_EQ(config_fields(c), (std::vector<ConfigField>{{"Address", "101"},
                                                        {"Personality", "3/5 16-bit"},
                                                        {"Personality ID", "0012.0003"},
                                                        {"Footprint", "16 ch"}}));
}

TEST(ConfigTexts, SlotRows) {
  SlotReading fine;
  fine.offset = 1;
  fine.channel = 102;
  fine.kind = "fine";
  fine.label = "Dimmer fine";
  // modifies is the offset of the slot this one refines, not a channel: start address 101 plus
  // offset 0 gives "→ ch 101". Zero is a real offset here and must not be taken for unset.
  fine.modifies = 0;
  EXPECT_EQ(slot_row(fine, 101), (SlotRowTexts{"102", true, "Dimmer fine", false, std::nullopt,
                                               QStringLiteral("→ ch 101"), std::nullopt}));
  SlotReading speed;
  speed.offset = 4;
  speed.channel = 105;
  speed.kind = "speed";
  // A default of zero is still a reported value, so the row says "default 0" instead of leaving it
  // out.
  speed.default_value = 0;
  EXPECT_EQ(slot_row(speed, 101),
            (SlotRowTexts{"105", true, "unlabeled", true, QStringLiteral("speed"), std::nullopt,
                          QStringLiteral("default 0")}));
  SlotReading primary;
  primary.channel = 101;
  primary.kind = "primary";
  primary.slot_id = 0x0001;
  // A slot id is the next choice when the label is missing, written as four hex digits. It too is
  // flagged as not being a label, and a primary slot names no kind.
  EXPECT_EQ(slot_row(primary, 101), (SlotRowTexts{"101", false, "slot id 0x0001", true,
                                                  std::nullopt, std::nullopt, std::nullopt}));
  EXPECT_EQ(channels_title(12), QStringLiteral("Channels (12)"));
}

// Leaves approximate and mode_candidates at their defaults; the cases that need them set them on
// the returned match.
GdtfMatch match_of(std::optional<std::string> mode, std::optional<ModeSource> source,
                   std::vector<findings::assess::Finding> findings) {
  GdtfMatch m;
  m.mode = std::move(mode);
  m.mode_source = source;
  m.findings = std::move(findings);
  return m;
}

TEST(DeskMode, HeadlineAndCaptionByHowTheModeWasFound) {
  const auto by_width = finding(Severity::Ok, "gdtf-mode-by-width", "Picked by its 16 channels");
  const auto file = finding(Severity::Warning, "gdtf-file-near", "Nearest firmware below");
  struct Case {
    const char* name;
    GdtfMatch match;
    std::optional<DeskModeLine> expected;
  };
  // A mode read over RDM has a caption only when the match is approximate. The exact row below has
  // a finding as well, yet expects none.
  GdtfMatch approximate = match_of("Standard", ModeSource::Rdm, {file});
  approximate.approximate = true;
  GdtfMatch candidates = match_of(
      std::nullopt, std::nullopt,
      {file, finding(Severity::Warning, "gdtf-width-ambiguous", "Three modes are 16 wide")});
  candidates.mode_candidates = {"Basic", "Standard", "Extended"};
  GdtfMatch candidates_only = candidates;
  // Removes the width-ambiguous finding, so the caption has to fall back to the first finding.
  candidates_only.findings = {file};
  // A mode found by width says "probably" and takes its caption only from the by-width finding,
  // never from the file finding. Candidates do fall back to the first finding. With neither a mode
  // nor candidates, the finding's text becomes the headline and the flag after it is false, as
  // that text has no markup. With no findings there is no line at all, even if a mode is known.
  const Case cases[] = {
      {"by width with its finding", match_of("Basic", ModeSource::Width, {file, by_width}),
       DeskModeLine{Severity::Warning, "On a console this is probably <b>Basic</b>", true,
                    QStringLiteral("Picked by its 16 channels")}},
      {"by width without it", match_of("Basic", ModeSource::Width, {file}),
       DeskModeLine{Severity::Warning, "On a console this is probably <b>Basic</b>", true,
                    std::nullopt}},
      {"by RDM, approximate", approximate,
       DeskModeLine{Severity::Warning, "On a console this is <b>Standard</b>", true,
                    QStringLiteral("Nearest firmware below")}},
      {"by RDM, exact", match_of("Standard", ModeSource::Rdm, {by_width}),
       DeskModeLine{Severity::Ok, "On a console this is <b>Standard</b>", true, std::nullopt}},
      {"three candidates", candidates,
       DeskModeLine{Severity::Warning,
                    "On a console this is one of <b>Basic, Standard, or Extended</b>", true,
                    QStringLiteral("Three modes are 16 wide")}},
      {"candidates, caption from the first finding", candidates_only,
       DeskModeLine{Severity::Warning,
                    "On a console this is one of <b>Basic, Standard, or Extended</b>", true,
                    QStringLiteral("Nearest firmware below")}},
      {"no mode, no candidates", match_of(std::nullopt, std::nullopt, {file}),
       DeskModeLine{Severity::Warning, "Nearest firmware below", false, std::nullopt}},
      {"no findings", match_of("Basic", ModeSource::Rdm, {}), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(desk_mode(c.match), c.expected);
  }
}

TEST(DeskMode, NamesAreEscapedNeverMarkup) {
  // The headline carries its own <b> tags, so a name holding < or & would change how it is
  // rendered unless it is escaped before being inserted.
  const auto line = desk_mode(
      match_of("<b>x</b> & y", ModeSource::Rdm, {finding(Severity::Ok, "gdtf-rdm", "ok")}));
  // Stops the test here if there is no line, because the next check dereferences it.
  ASSERT_TRUE(line);
  EXPECT_EQ(line->headline,
            QStringLiteral("On a console this is <b>&lt;b&gt;x&lt;/b&gt; &amp; y</b>"));
}

TEST(StatusTexts, NoteSubDeviceCaptionAndSubDeviceBlocks) {
  auto s = report_test::minimal_snapshot();
  EXPECT_EQ(status_note(s), QStringLiteral("None reported."));
  // A single entry, even a default one, is enough to drop the note.
  s.status.resize(1);
  EXPECT_EQ(status_note(s), std::nullopt);
  // An unread status takes precedence over the entries: the reason shows while one is listed and
  // stays after the list is cleared.
  s.status_unread = findings::snapshot::StatusUnread{
      report_test::sentence("status-unread", "The unit did not answer STATUS_MESSAGES"), {}};
  EXPECT_EQ(status_note(s), QStringLiteral("The unit did not answer STATUS_MESSAGES"));
  s.status.clear();
  EXPECT_EQ(status_note(s), QStringLiteral("The unit did not answer STATUS_MESSAGES"))
      << "the reason, never \"None reported.\"";

  findings::snapshot::StatusEntry entry;
  EXPECT_EQ(status_sub_device(entry), std::nullopt);
  entry.sub_device = 3;
  EXPECT_EQ(status_sub_device(entry), QStringLiteral("sub-device 3"));

  findings::snapshot::SubDeviceReport module;
  module.number = 2;
  module.product_category = "Dimmer";
  module.device_label = "";
  EXPECT_EQ(sub_device_title(module), QStringLiteral("Dimmer")) << "an empty label names nothing";
  // A label that is not empty is quoted and put first. The model description then replaces the
  // product category, which is still set to "Dimmer" but no longer appears.
  module.device_label = "Dock 3";
  module.model_description = "Module";
  EXPECT_EQ(sub_device_title(module), QStringLiteral("“Dock 3” · Module"));
  module.config = config_of(1, std::nullopt, false);
  module.status_threshold = "advisory";
  // Only the last field is checked, so the test relies on Reports being added after the
  // configuration's fields.
  EXPECT_EQ(sub_device_fields(module).back(), (ConfigField{"Reports", "advisory and up"}));

  // Being ok is not enough to be left out: the module's own ok finding below is kept. The
  // configuration's findings come before the module's own.
  module.config.findings = {finding(Severity::Ok, "config-address-fits", "fits"),
                            finding(Severity::Warning, "config-address-fits-partly", "half")};
  module.findings = {finding(Severity::Ok, "subdevice-ok", "fine")};
  const auto shown = sub_device_findings(module);
  // The size must hold before the entries are indexed, so a wrong count ends the test instead of
  // reading past the end.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "half") << "an ok address-fits finding is left out, a warning is not";
  EXPECT_EQ(shown[1].text, "fine");
}

}  // namespace config_texts_test
}  // namespace veltrix::ui
