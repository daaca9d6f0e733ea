/*
 * Checks how match_fixture picks the GDTF profile that describes a unit, settles which of its
 * modes the unit is in, and reports both as findings. Small builders make the profiles, the
 * library and the unit's snapshot with the same manufacturer and, by default, the same model, so
 * each case spells out only what it is about. The returned match is then compared field by field,
 * along with the order of its finding ids and some of their arguments and texts. The last test
 * takes matches through JSON and back and holds them against the schemas. The shared constants are
 * never changed, so the tests do not depend on their order.
 */
#include "veltrix/knowledge/gdtf/match.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/testing/json_schema_check.hpp"

namespace veltrix::knowledge::gdtf {
namespace match_test {

using findings::snapshot::DiagnosticSnapshot;
// The finding texts and the joined lists of names are compared in English, which this default
// locale gives.
const text::Locale kEn;

using Versions = std::vector<std::pair<std::uint32_t, std::vector<std::pair<std::uint8_t, std::string>>>>;
using Modes = std::vector<std::pair<std::string, std::optional<std::uint16_t>>>;

// A file for manufacturer 0x1234 and `model`, with firmware versions and modes.
GdtfProfile file(const std::string& name, Versions versions, Modes modes, std::uint16_t model = 0x0042) {
  GdtfProfile p;
  p.file = "/gdtf/" + name + ".gdtf";
  p.name = name;
  p.manufacturer = "Acme";
  GdtfRdm rdm;
  rdm.manufacturer_id = 0x1234;
  rdm.model_id = model;
  // One GdtfSoftwareVersion for each pair, in the order given. Nothing is sorted or checked here,
  // so a case must list its versions and personalities as it wants them seen.
  for (auto& [id, personalities] : versions) {
    GdtfSoftwareVersion v;
    v.software_version_id = id;
    for (auto& [value, mode] : personalities) v.personalities.push_back({value, mode});
    rdm.versions.push_back(std::move(v));
  }
  // These profiles do not pass through parse_description, so the flag has to be worked out here by
  // the same rule: exactly one version, with id 0 or 1. Without it the placeholder cases below
  // would look like ordinary old firmware.
  rdm.placeholder_firmware = rdm.versions.size() == 1 && rdm.versions[0].software_version_id <= 1;
  // Set even when `versions` is empty. Such a file still names the model but declares no firmware,
  // which is what the "no firmware declared" cases need.
  p.rdm = rdm;
  for (auto& [mode, footprint] : modes) p.modes.push_back({mode, footprint});
  return p;
}

// All three widths differ, so a footprint points to one mode only; 24 can only be "Extended".
// Cases about ambiguity bring their own list.
const Modes kModes = {{"Basic", 12}, {"Standard", 16}, {"Extended", 24}};
// Personality 2 is "Standard", 16 wide, which agrees with the defaults of unit(). A case that
// changes neither therefore gets no mismatch.
const std::vector<std::pair<std::uint8_t, std::string>> kMap = {{1, "Basic"}, {2, "Standard"}, {3, "Extended"}};

// Unit 1234:00000001, model 0x0042, in personality `p` taking `footprint`.
DiagnosticSnapshot unit(std::uint32_t firmware, std::uint8_t p = 2, std::uint16_t footprint = 16,
                        std::uint16_t model = 0x0042) {
  DiagnosticSnapshot s;
  // The manufacturer half of the UID equals the manufacturer_id that file() sets, so whether a
  // file describes the unit depends on the model alone.
  s.uid = rdm::Uid{0x1234, 1};
  // The UID is held in two places, and both have to name the same unit.
  s.identity.uid = s.uid;
  s.identity.info.model_id = model;
  s.identity.info.software_version_id = firmware;
  s.identity.manufacturer_label = rdm::pid::text::Text{"Acme", std::nullopt};
  s.identity.model_description = rdm::pid::text::Text{"Spot", std::nullopt};
  s.config.personality = p;
  s.config.footprint = footprint;
  return s;
}

// The order of `profiles` counts: between equally good files the earlier one is chosen.
GdtfLibrary library(std::vector<GdtfProfile> profiles) {
  GdtfLibrary l;
  l.dir = "/gdtf";
  l.profiles = std::move(profiles);
  return l;
}

// Keeps the order of the findings, so the tests also fix which one comes first.
std::vector<std::string> ids(const GdtfMatch& m) {
  std::vector<std::string> out;
  for (const auto& f : m.findings) out.push_back(f.id);
  return out;
}

TEST(GdtfMatch, ChoosesTheFileAndFirmware) {
  struct Case {
    const char* what;
    std::vector<GdtfProfile> files;
    DiagnosticSnapshot unit;
    std::optional<std::string> chosen;  // the profile's name
    std::optional<std::uint32_t> matched;
    bool approximate, placeholder;
    std::vector<std::string> others;
    std::vector<std::string> findings;
  };
  // An exact version wins over an earlier file with an older one. Otherwise a placeholder wins,
  // then the highest version below the unit's, then the lowest above it. For firmware 0x0150,
  // 0x0140 is 0x10 away and beats 0x0100, which is 0x50 away; for 0x0050, with nothing below,
  // 0x0100 is taken and not 0x0200. A placeholder match is not called approximate and brings no
  // gdtf-firmware-unlisted.
  const Case cases[] = {
      {"exact beats an earlier file below",
       {file("A", {{0x0100, kMap}}, kModes), file("B", {{0x0200, kMap}}, kModes)},
       unit(0x0200), "B", 0x0200, false, false, {"A"}, {"gdtf-mode"}},
      {"nearest below",
       {file("A", {{0x0100, kMap}}, kModes), file("B", {{0x0140, kMap}}, kModes)},
       unit(0x0150), "B", 0x0140, true, false, {"A"}, {"gdtf-firmware-unlisted", "gdtf-mode"}},
      {"smallest above",
       {file("A", {{0x0100, kMap}, {0x0200, kMap}}, kModes)},
       unit(0x0050), "A", 0x0100, true, false, {}, {"gdtf-firmware-unlisted", "gdtf-mode"}},
      {"a placeholder beats a file below",
       {file("A", {{0x0100, kMap}}, kModes), file("B", {{0x0001, kMap}}, kModes)},
       unit(0x0150), "B", 0x0001, false, true, {"A"}, {"gdtf-mode"}},
      {"two placeholders: the first",
       {file("A", {{0x0000, kMap}}, kModes), file("B", {{0x0001, kMap}}, kModes)},
       unit(0x0150), "A", 0x0000, false, true, {"B"}, {"gdtf-mode"}},
      {"equally near: the earlier file",
       {file("A", {{0x0100, kMap}}, kModes), file("B", {{0x0100, kMap}}, kModes)},
       unit(0x0150), "A", 0x0100, true, false, {"B"}, {"gdtf-firmware-unlisted", "gdtf-mode"}},
      {"another model", {file("A", {{0x0100, kMap}}, kModes, 0x0043)}, unit(0x0100),
       std::nullopt, std::nullopt, false, false, {}, {"gdtf-no-profile"}},
      {"model id 0 is never described", {file("A", {{0x0100, kMap}}, kModes, 0)},
       unit(0x0100, 2, 16, 0), std::nullopt, std::nullopt, false, false, {}, {"gdtf-no-profile"}},
      {"an empty library", {}, unit(0x0100), std::nullopt, std::nullopt, false, false, {}, {"gdtf-empty"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GdtfMatch m = match_fixture(library(c.files), c.unit, kEn);
    // No profile is a valid outcome, when no file describes the model, so it is turned into an
    // empty optional and not dereferenced.
    EXPECT_EQ(m.profile ? std::optional(m.profile->name) : std::nullopt, c.chosen);
    EXPECT_EQ(m.matched_software_version_id, c.matched);
    EXPECT_EQ(m.approximate, c.approximate);
    EXPECT_EQ(m.firmware_placeholder, c.placeholder);
    std::vector<std::string> others;
    // `others` holds the files that describe the same model but were not chosen; the chosen one
    // must not appear again.
    for (const auto& o : m.others) others.push_back(o.name);
    EXPECT_EQ(others, c.others);
    EXPECT_EQ(ids(m), c.findings);
    // The cases that find a file all use personality 2 with kMap, so the mode is "Standard"
    // whichever file won.
    if (c.chosen) {
      EXPECT_EQ(m.mode, "Standard");
      EXPECT_EQ(m.mode_source, ModeSource::Rdm);
      EXPECT_EQ(m.modes.size(), 3u);
    } else {
      EXPECT_FALSE(m.mode);
      EXPECT_TRUE(m.modes.empty());
      // The count is of all files in the library, not of those that fit: 1 for "another model" and
      // 0 for the empty library.
      EXPECT_EQ(m.findings[0].args.at("count"), text::Arg(c.files.size()));
    }
  }

  const GdtfMatch near = match_fixture(
      library({file("A", {{0x0100, kMap}}, kModes), file("B", {{0x0140, kMap}}, kModes)}),
      unit(0x0150), kEn);
  // The first finding is gdtf-firmware-unlisted. Its version ids are written with eight hex
  // digits, so 0x0140 appears as 0x00000140.
  EXPECT_EQ(near.findings[0].args.at("nearest"), text::Arg("0x00000140"));
  EXPECT_EQ(near.findings[0].args.at("firmware"), text::Arg("0x00000150"));
  EXPECT_EQ(near.findings[0].args.at("fallback"), text::Arg("yes"));
  DiagnosticSnapshot labelled = unit(0x0150);
  // A version label from the unit goes in front of the number, which then moves into brackets.
  labelled.identity.software_version_label = rdm::pid::text::Text{"1.5", std::nullopt};
  EXPECT_EQ(match_fixture(library({file("A", {{0x0100, kMap}}, kModes)}), labelled, kEn)
                .findings[0].args.at("firmware"),
            text::Arg("1.5 (0x00000150)"));
  // A label of nothing but spaces counts as no label, leaving the bare number.
  labelled.identity.software_version_label = rdm::pid::text::Text{"   ", std::nullopt};
  EXPECT_EQ(match_fixture(library({file("A", {{0x0100, kMap}}, kModes)}), labelled, kEn)
                .findings[0].args.at("firmware"),
            text::Arg("0x00000150"));
}

TEST(GdtfMatch, SettlesTheMode) {
  // Personality 3 is missing here while kModes still has "Extended", so a unit in personality 3
  // can only be placed by its width.
  const std::vector<std::pair<std::uint8_t, std::string>> two = {{1, "Basic"}, {2, "Standard"}};
  struct Case {
    const char* what;
    std::vector<GdtfProfile> files;
    DiagnosticSnapshot unit;
    std::optional<std::string> mode;
    std::optional<ModeSource> source;
    std::vector<std::string> candidates;
    std::vector<std::string> findings;
  };
  // The RDM mapping outranks the width: personality 1 is "Basic" with 12 slots, and a unit taking
  // 16 keeps that mode and gains a mismatch finding. Width is used only when the mapping has no
  // answer. One mode of that width settles it, while two different names become candidates in file
  // order and leave the mode empty. A footprint of 0 means unknown, so it causes neither a
  // mismatch nor a search. Without declared firmware the search covers every file for the model,
  // and a name found in two files counts once.
  const Case cases[] = {
      {"footprints agree", {file("A", {{0x0100, kMap}}, kModes)}, unit(0x0100, 2, 16), "Standard",
       ModeSource::Rdm, {}, {"gdtf-mode"}},
      {"footprints disagree", {file("A", {{0x0100, kMap}}, kModes)}, unit(0x0100, 1, 16), "Basic",
       ModeSource::Rdm, {}, {"gdtf-mode", "gdtf-footprint-mismatch"}},
      {"no footprint at the unit", {file("A", {{0x0100, kMap}}, kModes)}, unit(0x0100, 1, 0), "Basic",
       ModeSource::Rdm, {}, {"gdtf-mode"}},
      {"personality unlisted, one mode that wide", {file("A", {{0x0100, two}}, kModes)},
       unit(0x0100, 3, 24), "Extended", ModeSource::Width, {},
       {"gdtf-personality-unlisted", "gdtf-mode-by-width"}},
      {"personality unlisted, two modes that wide",
       {file("A", {{0x0100, two}}, {{"Basic", 12}, {"Wide", 24}, {"Also wide", 24}})},
       unit(0x0100, 3, 24), std::nullopt, std::nullopt, {"Wide", "Also wide"},
       {"gdtf-personality-unlisted", "gdtf-width-ambiguous"}},
      {"personality unlisted, no footprint", {file("A", {{0x0100, two}}, kModes)}, unit(0x0100, 3, 0),
       std::nullopt, std::nullopt, {}, {"gdtf-personality-unlisted"}},
      {"no firmware declared, a name taken once",
       {file("A", {}, {{"Standard", 16}}), file("B", {}, {{"Standard", 16}})}, unit(0x0100, 2, 16),
       "Standard", ModeSource::Width, {}, {"gdtf-firmware-absent", "gdtf-mode-by-width"}},
      {"no firmware declared, two modes that wide",
       {file("A", {}, {{"One", 16}}), file("B", {}, {{"Two", 16}})}, unit(0x0100, 2, 16),
       std::nullopt, std::nullopt, {"One", "Two"}, {"gdtf-firmware-absent", "gdtf-width-ambiguous"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GdtfMatch m = match_fixture(library(c.files), c.unit, kEn);
    EXPECT_EQ(m.mode, c.mode);
    EXPECT_EQ(m.mode_source, c.source);
    EXPECT_EQ(m.mode_candidates, c.candidates);
    EXPECT_EQ(ids(m), c.findings);
    // A mode found by its width has, by definition, the unit's footprint.
    if (c.source == ModeSource::Width) {
      EXPECT_EQ(m.profile_footprint, m.footprint);
    }
  }

  // The width over files without firmware: the chosen file leaves `others`.
  const GdtfMatch absent = match_fixture(
      library({file("A", {}, {{"Standard", 16}}), file("B", {}, {{"Standard", 16}})}),
      unit(0x0100, 2, 16), kEn);
  // Fatal, because the profile is dereferenced next.
  ASSERT_TRUE(absent.profile);
  EXPECT_EQ(absent.profile->name, "A");
  ASSERT_EQ(absent.others.size(), 1u);
  EXPECT_EQ(absent.others[0].name, "B");
  // The argument is the file's name without its folder.
  EXPECT_EQ(absent.findings[0].args.at("file"), text::Arg("A.gdtf"));

  const GdtfMatch mapped = match_fixture(
      library({file("A", {{0x0100, two}}, {{"Basic", 12}, {"Wide", 24}, {"Also wide", 24}})}),
      unit(0x0100, 3, 24), kEn);
  // "mapped" tells the two ambiguous cases apart: "yes" here, where the file lists personalities
  // but not number 3, and "no" below, where no firmware is declared. The finding is at index 1 in
  // both, after the one that says why the mapping gave no answer.
  EXPECT_EQ(mapped.findings[1].args.at("mapped"), text::Arg("yes"));
  EXPECT_EQ(mapped.findings[1].args.at("candidates"), text::Arg("\u201CWide\u201D and \u201CAlso wide\u201D"));
  const GdtfMatch unmapped = match_fixture(
      library({file("A", {}, {{"One", 16}}), file("B", {}, {{"Two", 16}})}), unit(0x0100, 2, 16), kEn);
  EXPECT_EQ(unmapped.findings[1].args.at("mapped"), text::Arg("no"));
}

TEST(GdtfMatch, TheModeTable) {
  DiagnosticSnapshot s = unit(0x0100, 2, 16);
  // The unit's own name for its current personality, which differs from the profile's mode name.
  s.config.personality_name = "16-bit";
  // "Standard" is mapped but has no mode entry, and "Extended" has an entry without a footprint.
  const GdtfMatch m = match_fixture(library({file("A", {{0x0100, kMap}}, {{"Basic", 12}, {"Extended", std::nullopt}})}), s, kEn);
  ASSERT_EQ(m.modes.size(), 3u);
  // The table has one row for each mapped personality, not for each mode in the file. Hence
  // "Standard" keeps its row although the file does not define it, and both it and "Extended" show
  // no footprint.
  EXPECT_EQ(m.modes[0], (ModeRow{1, "Basic", 12, std::nullopt, false}));
  // Only the current row carries the unit's name, since the snapshot names no other personality.
  EXPECT_EQ(m.modes[1], (ModeRow{2, "Standard", std::nullopt, "16-bit", true}));
  EXPECT_EQ(m.modes[2], (ModeRow{3, "Extended", std::nullopt, std::nullopt, false}));
  // The current mode's width is unknown to the profile, so the field stays empty instead of
  // becoming 0.
  EXPECT_FALSE(m.profile_footprint);
  // The whole text is compared. The unit's name stands in brackets after the personality number,
  // and the mode is the profile's.
  EXPECT_EQ(m.findings[0].text,
            "On a console, this fixture's personality 2 (16-bit) is the mode \u201CStandard\u201D of "
            "the A profile. If the patch says any other mode, that mismatch is the fault: the "
            "console sends one channel layout and the fixture reads another, which is how colors "
            "and movement come out wrong with no error code anywhere.");
}

TEST(GdtfMatch, JsonAndSchemas) {
  DiagnosticSnapshot s = unit(0x0150, 2, 16);
  s.config.personality_name = "16-bit";
  // A match with most parts filled in: a profile, an approximate version, another file, a mode
  // table and the unit's own name.
  const GdtfMatch full =
      match_fixture(library({file("A", {{0x0100, kMap}}, kModes), file("B", {{0x0140, kMap}}, kModes)}), s, kEn);
  // The opposite end: an empty library, so no profile and no mode.
  const GdtfMatch bare = match_fixture(library({}), unit(0x0100), kEn);
  const std::string bare_text = json::write(bare);
  // Cut off before the findings, so their wording can change without touching this check. Absent
  // optionals such as the mode are left out, while flags and lists are written even when false or
  // empty. The firmware 256 is 0x0100.
  EXPECT_EQ(bare_text.substr(0, bare_text.find(R"(,"findings")")),
            R"({"uid":"1234:00000001","manufacturer_id":"0x1234","model_id":"0x0042",)"
            R"("software_version_id":256,"personality":2,"mode_candidates":[],"approximate":false,)"
            R"("firmware_placeholder":false,"footprint":16,"footprint_mismatch":false,"modes":[],"others":[])");
  for (const GdtfMatch& m : {full, bare}) {
    auto back = json::read<GdtfMatch>(json::write(m));
    ASSERT_TRUE(back) << back.error().message();
    // Reading back must restore an equal match, including which optionals are empty.
    EXPECT_EQ(*back, m);
  }
  const auto read = json::schema_document<GdtfMatch>(json::SchemaForm::Read);
  // The read form asks only for what cannot be defaulted: lists and flags may be missing from the
  // input, but findings may not.
  EXPECT_EQ(read.at("required"), nlohmann::json::array({"uid", "manufacturer_id", "model_id",
                                                        "software_version_id", "personality",
                                                        "findings"}));
  EXPECT_EQ(read.at("$defs").at("ModeRow").at("required"),
            nlohmann::json::array({"personality", "mode", "current"}));
  // Leaves the test at this point, so checks that need no Python have to stand above this line.
  if (!veltrix::testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
  std::vector<veltrix::testing::SchemaCase> cases;
  // Real output must satisfy both forms, the lenient one for reading and the strict one for
  // writing.
  for (auto form : {json::SchemaForm::Read, json::SchemaForm::Written}) {
    const std::string schema = json::schema_text(json::schema_document<GdtfMatch>(form));
    cases.push_back({"full", schema, json::write(full)});
    cases.push_back({"bare", schema, bare_text});
  }
  cases.push_back({"only the required, read", json::schema_text(read),
                   R"({"uid":"1234:00000001","manufacturer_id":"0x1234","model_id":"0x0042",)"
                   R"("software_version_id":1,"personality":1,"findings":[]})"});
  // The same minimal text that the read form accepts. The last field expects a refusal, because
  // written output always carries lists such as modes and others, even when empty.
  cases.push_back({"only the required, written",
                   json::schema_text(json::schema_document<GdtfMatch>(json::SchemaForm::Written)),
                   R"({"uid":"1234:00000001","manufacturer_id":"0x1234","model_id":"0x0042",)"
                   R"("software_version_id":1,"personality":1,"findings":[]})",
                   false});
  // All cases go through in one call, and an empty result means that each came out as expected,
  // the refusal included.
  EXPECT_EQ(veltrix::testing::check_schemas(cases), "");
}

}  // namespace match_test
}  // namespace veltrix::knowledge::gdtf
