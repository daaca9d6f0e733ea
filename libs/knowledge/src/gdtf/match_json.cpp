// JSON forms and schemas of a GDTF match.

#include "veltrix/knowledge/gdtf/match.hpp"
#include "veltrix/findings/manufacturer_pids/hex_u16.hpp"
#include "veltrix/json/enumeration.hpp"
#include "veltrix/json/path_text.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::knowledge::gdtf {

// The pointer parameter has no name and is not read. Its type alone picks the overload, so a null
// pointer of the right type is enough to ask for a codec, and no ModeSource has to exist first.
// The other json_codec functions for the match types are chosen in the same way.
const json::Codec& json_codec(const ModeSource*) {
  // The short word in each row is the stored form of the value, so it belongs to the report
  // format. Renaming "width" would leave reports already saved with a word this table no longer
  // lists. A value added to ModeSource needs a row here as well.
  static const json::Enumeration<ModeSource> e(
      "ModeSource",
      "How a mode name was arrived at. Same accounting as\n"
          "[`SlotLabelSource`](veltrix_diagnostics::snapshot::SlotLabelSource) and the rest: a\n"
          "report read back months later has to say which way it was matched,\n"
          "because the two are not equally strong.",
      {
          {ModeSource::Rdm, "rdm",
           "The file's `FTRDM` mapping named this personality number. What the\n"
          "console itself does, and it always wins."},
          {ModeSource::Width, "width",
           "The file gives no mapping for this unit, and exactly one of its\n"
          "modes is as wide as the unit says its personality is. A suggestion\n"
          "with a stated basis \u2014 nothing in the file ties it to the\n"
          "personality *number*."},
      });
  // The table is a function-local static: it is built on the first call, under the language's
  // guarantee that concurrent first calls build it once. The reference therefore stays good after
  // the return.
  return e;
}

const json::Codec& json_codec(const GdtfRef*) {
  // A modifier such as omit_when_none() belongs to the field call just before it, so here it
  // covers revision alone. A field inserted between the two would take the modifier over and leave
  // revision without it. The file field passes its own codec because it is stored as path text.
  static const auto record =
      json::Record<GdtfRef>("GdtfRef",
                            "Which file a match came from \u2014 enough to name it without carrying the\n"
          "whole profile into every report.")
          .field("file", &GdtfRef::file, json::path_text_codec())
          .field("name", &GdtfRef::name)
          .field("manufacturer", &GdtfRef::manufacturer)
          .field("revision", &GdtfRef::revision)
          .omit_when_none();
  return record;
}

// Gives the form of one row in the modes list of GdtfMatch. For a unit set to personality 2 of the
// simulated MAC Aura, the current row would hold personality 2, mode "Standard", footprint 25 and
// current true, while the row for personality 1 would hold "Basic", 14 and false.
const json::Codec& json_codec(const ModeRow*) {
  // Both optional columns carry omit_when_none(), each for its own reason: footprint is missing
  // when the file gives no readable width, fixture_name on rows other than the current one. A
  // reader must take a missing key as "not known", not as zero or an empty name.
  static const auto record =
      json::Record<ModeRow>("ModeRow",
                            "One personality of the matched firmware, and the console's name for it.\n"
          "The whole table, not only the current row, because \"which mode should\n"
          "the console be patched for?\" is the other half of the question.")
          .field("personality", &ModeRow::personality)
          .field("mode", &ModeRow::mode)
          .field("footprint", &ModeRow::footprint,
                 "How many DMX slots the console's mode of that name takes, where the\n"
          "file says so readably. The other half of \"which mode should I patch\n"
          "for?\" \u2014 a tech with a 25-slot hole in the patch can pick by width.")
          .omit_when_none()
          .field("fixture_name", &ModeRow::fixture_name,
                 "The fixture's own name for this personality, where the report has\n"
          "one \u2014 only ever the current personality, since a snapshot reads no\n"
          "others.")
          .omit_when_none()
          .field("current", &ModeRow::current, "Is this the personality the unit is set to?");
  return record;
}

// Only describes the fields; the matching itself happens elsewhere, and nothing here checks that
// the fields agree with each other. Code that fills a GdtfMatch has to keep the rules in the
// descriptions, such as leaving mode empty when mode_candidates holds the tied modes.
const json::Codec& json_codec(const GdtfMatch*) {
  // Fields fall into three groups. Those marked omit_when_none() are optional values, those marked
  // defaulted() are flags, lists and the footprint, and the unmarked ones, such as uid,
  // personality and findings, are the core of the record. For the simulated dimmer,
  // software_version_id is 0x00030100 while its file lists only 0x00030000, so by the descriptions
  // matched_software_version_id holds the latter and approximate is true. If a unit reports 14
  // slots and the matched mode has 25, footprint is 14, profile_footprint 25 and
  // footprint_mismatch true.
  static const auto record =
      json::Record<GdtfMatch>("GdtfMatch", "What the console calls the mode this fixture is in.")
          .field("uid", &GdtfMatch::uid)
          .field("manufacturer_id", &GdtfMatch::manufacturer_id, findings::manufacturer_pids::hex_u16(),
                 "The three DEVICE_INFO fields a GDTF is keyed on, as the fixture\n"
          "gave them \u2014 so a report says what it looked for, not only what it\n"
          "found.")
          .field("model_id", &GdtfMatch::model_id, findings::manufacturer_pids::hex_u16())
          .field("software_version_id", &GdtfMatch::software_version_id)
          .field("software_version", &GdtfMatch::software_version,
                 "SOFTWARE_VERSION_LABEL, the human form of that ID.")
          .omit_when_none()
          .field("personality", &GdtfMatch::personality,
                 "The personality the unit is set to, and its own name for it.")
          .field("personality_name", &GdtfMatch::personality_name)
          .omit_when_none()
          .field("mode", &GdtfMatch::mode,
                 "The answer: the console's name for the mode this unit is in. `None`\n"
          "when no file describes the model, or none of the ones that do names\n"
          "this personality.")
          .omit_when_none()
          .field("mode_source", &GdtfMatch::mode_source,
                 "Which way [`mode`](Self::mode) was arrived at \u2014 the file's RDM\n"
          "mapping, or its width. `None` when there is no mode.")
          .omit_when_none()
          .field("mode_candidates", &GdtfMatch::mode_candidates,
                 "The modes the width could not choose between: every mode of the\n"
          "profile as wide as this unit's personality, when there is more than\n"
          "one and the file gives no mapping to settle it. [`mode`](Self::mode)\n"
          "stays `None` \u2014 two modes of the same width is \"I can't tell you\n"
          "which\", never a guess.")
          .defaulted()
          .field("profile", &GdtfMatch::profile, "The file the mode came from.")
          .omit_when_none()
          .field("matched_software_version_id", &GdtfMatch::matched_software_version_id,
                 "The `SoftwareVersionID` the mapping was read from. Equal to\n"
          "`software_version_id` on an exact match; the closest revision at or\n"
          "below it otherwise.")
          .omit_when_none()
          .field("approximate", &GdtfMatch::approximate,
                 "True when no GDTF revision covers this unit's firmware and the mode\n"
          "name came from a neighbouring one. The MA trap: the console has the\n"
          "fixture type and still will not bind this unit.")
          .defaulted()
          .field("firmware_placeholder", &GdtfMatch::firmware_placeholder,
                 "The file declares one `SoftwareVersionID` and it is a placeholder\n"
          "(`0x0` or `0x1`), so its mapping was taken as covering every\n"
          "firmware \u2014 see [`GdtfRdm::placeholder_version`]. Not\n"
          "[`approximate`](Self::approximate) and no finding: there is nothing\n"
          "for the tech to do about it. Recorded so a report read back says the\n"
          "firmware was never really checked.")
          .defaulted()
          .field("footprint", &GdtfMatch::footprint,
                 "How many slots the unit says its current personality takes: the\n"
          "placing footprint ([`veltrix_diagnostics::assess::placing_footprint`]), so a unit\n"
          "whose DEVICE_INFO footprint does not follow its mode \u2014 the 5PX's\n"
          "stays at 12 \u2014 is matched by the width it listens to. Recorded\n"
          "whether or not the file has a number to compare it with, so a\n"
          "report says what was checked.")
          .defaulted()
          .field("profile_footprint", &GdtfMatch::profile_footprint,
                 "The matched mode's footprint as the file gives it, where it gives\n"
          "one readably.")
          .omit_when_none()
          .field("footprint_mismatch", &GdtfMatch::footprint_mismatch,
                 "Both numbers are known and they disagree: the mode name resolved,\n"
          "but it is not a mode this fixture could be in. The file has almost\n"
          "certainly renumbered its modes since this firmware.")
          .defaulted()
          .field("modes", &GdtfMatch::modes, "Every personality of the matched firmware, in number order.")
          .defaulted()
          .field("others", &GdtfMatch::others,
                 "Files describing this model that were not used \u2014 a second revision,\n"
          "a duplicate download. Named so a tech can delete the wrong one.")
          .defaulted()
          .field("findings", &GdtfMatch::findings,
                 "The sentences: `gdtf-mode`, `gdtf-firmware-unlisted`,\n"
          "`gdtf-firmware-absent`, `gdtf-personality-unlisted`,\n"
          "`gdtf-footprint-mismatch`, `gdtf-mode-by-width`,\n"
          "`gdtf-width-ambiguous`, `gdtf-no-profile`, `gdtf-empty`.");
  // The record holds pointers to members, not values, so one shared instance serves each GdtfMatch
  // that is written or read.
  return record;
}

}  // namespace veltrix::knowledge::gdtf
