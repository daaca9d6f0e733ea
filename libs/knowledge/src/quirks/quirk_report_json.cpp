// The JSON forms of the quirks report.

#include "veltrix/knowledge/quirks/quirk_report.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::knowledge::quirks {

// The unnamed pointer only picks the overload for the type and is never read, which holds for each
// codec here. The record is a function-local static, built on the first call, so the returned
// reference stays valid until the program's statics are destroyed.
const json::Codec& json_codec(const KnownQuirk*) {
  using T = KnownQuirk;
  // The quoted names are the JSON keys and are independent of the member names: renaming a member
  // leaves the output alone, while changing a string changes what readers of the JSON see.
  // `contradicts` stays empty for an unknown kind and for an ignored label, so it is the one field
  // here marked as defaulted.
  static const auto record =
      json::Record<T>("KnownQuirk", "One entry of the model file's `quirks`, rendered.")
          .field("kind", &T::kind,
                 "The kind as the file spells it, so an unknown one is still\n"
                 "nameable by a build that cannot act on it.")
          .field("note", &T::note,
                 "What it means, in a sentence. A kind this build does not know says\n"
                 "so, rather than being dropped: a bench carrying a claim it cannot\n"
                 "act on should admit it.")
          .field("source", &T::source,
                 "The curator's evidence, verbatim from the file — never translated,\n"
                 "like any text somebody else wrote.")
          .field("contradicts", &T::contradicts,
                 "Findings this quirk contradicts, by message id.")
          .defaulted();
  return record;
}

const json::Codec& json_codec(const IdentifyQuirk*) {
  using T = IdentifyQuirk;
  // None of the three fields is optional, because known_quirks() fills them in one step. When
  // there is no reading to give, the whole object is missing from the report instead of being
  // present with gaps.
  static const auto record =
      json::Record<T>("IdentifyQuirk",
                      "IDENTIFY_DEVICE on a model that inverts it: both halves, always, so\n"
                      "the display can show the corrected reading and the raw flag is never\n"
                      "lost on the way to a screen.")
          .field("reported", &T::reported,
                 "The flag the fixture reported.")
          .field("actual", &T::actual,
                 "What that means on this model — the inverse.")
          .field("reading", &T::reading,
                 "The corrected reading, in a sentence: \"Reports identifying; this\n"
                 "model inverts the flag, so it is not — the unit is at rest.\"");
  return record;
}

const json::Codec& json_codec(const IdentityNote*) {
  using T = IdentityNote;
  // The fields depend on each other. `placeholder_model` is true only when `model_file` is set,
  // since both come from the same disagreement, whereas `unregistered` can be true alone. `notes`
  // follows the order in which identity_note() adds them: the file's name, the placeholder
  // warning, the unregistered ID. A unit with all three conditions therefore carries three
  // sentences, and a note that exists carries at least one.
  static const auto record =
      json::Record<T>("IdentityNote",
                      "What the header says beside the unit's own name, never in place of it.\n"
                      "\n"
                      "A unit on the bench named another brand in its DEVICE_INFO, under a\n"
                      "manufacturer ID registered to no one and model ID `0x0000`; the name\n"
                      "its model file gives it showed only in the library sheet. The unit's\n"
                      "own words stay its name; the file's name goes beside them.")
          .field("model_file", &T::model_file,
                 "The model file's manufacturer and model (`Acme Spot 300`), when either\n"
                 "is not what the unit says. `None` for a file that agrees.")
          .defaulted()
          .omit_when_none()
          .field("placeholder_model", &T::placeholder_model,
                 "That file was matched on model ID `0x0000`, a placeholder: any\n"
                 "product on the same firmware reports the same pair, so the name is\n"
                 "a claim about one unit somebody had in hand. Matched all the same,\n"
                 "unlike a GDTF file declaring model 0 (`gdtf::GdtfProfile::describes`),\n"
                 "because the model file is the bench's own, made from such a unit.")
          .field("unregistered", &T::unregistered,
                 "The UID's manufacturer ID is in no ESTA registration this build\n"
                 "carries. Not a rating: a unit's identity is not a fault a tech\n"
                 "repairs.")
          .field("notes", &T::notes,
                 "The sentences, in the order a header reads them.")
          .defaulted();
  return record;
}

// Modifiers follow the field they belong to, so a new field has to go after the whole chain of the
// one before it; put in between, it would take over that field's `defaulted` or `omit_when_none`.
const json::Codec& json_codec(const QuirkReport*) {
  using T = QuirkReport;
  // Only `uid` has no modifier, as it is the one value known for each unit. Without a profile,
  // `model`, `file`, `quirks` and `identify` keep their initial values, yet `identity` and
  // `lifetime` may still be filled, so a missing `file` doesn't mean the report has nothing to
  // show. `quirks` is a list rather than an optional value, which is why it is defaulted but not
  // omitted when none.
  static const auto record =
      json::Record<T>("QuirkReport",
                      "What is known to be wrong with the model a report was taken from, and\n"
                      "what the surfaces should say instead of the raw reading.\n"
                      "\n"
                      "Produced beside a snapshot and never folded into it: the snapshot keeps\n"
                      "what the fixture said, this annotates it. Empty for every model the\n"
                      "bench has no profile for, which is most of them.")
          .field("uid", &T::uid)
          .field("model", &T::model,
                 "The model as its model file names it (`MAC Aura XB`), for a surface\n"
                 "that wants to say whose claim this is.")
          .defaulted()
          .omit_when_none()
          .field("file", &T::file,
                 "The model file inside the library directory, for the same\n"
                 "reason. A claim that a fixture lies has to be traceable to a file.")
          .defaulted()
          .omit_when_none()
          .field("quirks", &T::quirks,
                 "Every quirk in the model file, known or not, in the order the file\n"
                 "lists them — except `fails-check`, which the behaviour page reads.")
          .defaulted()
          .field("identify", &T::identify,
                 "What to read out for IDENTIFY_DEVICE instead of the raw flag.\n"
                 "`None` unless this model inverts it *and* the unit answered.")
          .defaulted()
          .omit_when_none()
          .field("identity", &T::identity,
                 "Who the unit is beyond what it says: its model file's name where\n"
                 "that is not the unit's own, and an ID registered to no one. `None`\n"
                 "when there is nothing to add, which is almost every unit.")
          .defaulted()
          .omit_when_none()
          .field("lifetime", &T::lifetime,
                 "The unit's counters beside their lifetime figures, where it lists a\n"
                 "total PID or its model file names a sensor as one. `None` for\n"
                 "nearly every unit. Like `identity`, not a quirk: `is_empty`\n"
                 "ignores it.")
          .defaulted()
          .omit_when_none();
  return record;
}

}  // namespace veltrix::knowledge::quirks
