// JSON forms of a personality and its curators' additions.

#include "veltrix/knowledge/profile/personality_profile.hpp"

#include "veltrix/json/record.hpp"

namespace veltrix::knowledge::profile {

// Codec for one channel and the level it is held at. The pointer is never read; its type picks
// this overload among the four here.
const json::Codec& json_codec(const LoadSlot*) {
  // Only `note` may be missing. `.defaulted()` lets it be absent on read and `.omit_when_none()`
  // leaves it out on write; both act on the field named just before them. `channel` and `value`
  // carry neither mark.
  static const auto record =
      json::Record<LoadSlot>("LoadSlot", "One channel of a [`LoadPlan`].")
          .field("channel", &LoadSlot::channel, "1 for the personality's first slot.")
          .field("value", &LoadSlot::value)
          .field("note", &LoadSlot::note,
                 "What the channel is and why it is not at full — \"Colour macro:\n"
                 "253–255 is UV only\". The curator's text, shown verbatim and never\n"
                 "translated.")
          .defaulted()
          .omit_when_none();
  // What goes out is a reference, so the record has to be static; a plain local would be gone by
  // the time the caller used it.
  return record;
}

// Channels here are relative to the fixture. With a start address of 101, channel 9 is slot 109 of
// the universe: 101 + 9 - 1.
const json::Codec& json_codec(const LoadPlan*) {
  // The list holds exceptions only. A channel left out of it is one to be driven at full, so
  // dropping an entry changes the level and not just the notes. Neither `slots` nor `source` is
  // marked as defaulted.
  static const auto record =
      json::Record<LoadPlan>(
          "LoadPlan",
          "The channels of one personality that a load test must hold at a level\n"
          "of their own rather than at full.\n"
          "\n"
          "The case that filed it: an ADJ 5PX HEX in its 12-channel personality\n"
          "with every slot at 255 lights **UV only**, because channel 9 is a\n"
          "colour macro whose top value overrides the emitters. A tech reads that\n"
          "out of the manual;\n"
          "an assistant asked to drive the fixture has no manual, so the profile\n"
          "carries it. A fact about the model rather than a fault in it, which is\n"
          "why it is not a [`Quirk`] — and a fact about one personality, since\n"
          "the same channel number means something else in another.")
          .field("slots", &LoadPlan::slots,
                 "Each channel, counted from the fixture's start address, and the\n"
                 "level it is held at while the rest of the footprint is at full.")
          .field("source", &LoadPlan::source,
                 "Where this came from: the manual and page, and the bench run that\n"
                 "confirmed it. Required, as a quirk's is: a plan that is wrong\n"
                 "drives a fixture into the state the plan exists to avoid.");
  return record;
}

// A note and its source, with no mark on either, so neither is treated as optional when the record
// is read or written. The whole record is optional one level up, in `PersonalityProfile`.
const json::Codec& json_codec(const SetupNote*) {
  // These texts are arguments that the record is built with, not comments, so an edit here changes
  // the codec's own description.
  static const auto record =
      json::Record<SetupNote>(
          "SetupNote",
          "How to put a unit in one personality from its own panel — \"Menu →\n"
          "Personality → Extended, then Color Calibration → On\" — which is what a\n"
          "wrong-mode row is for: telling the tech what to do at the fixture.\n"
          "\n"
          "A grandMA2's fixture types carry the same line (\"Set menu option … for\n"
          "this personality\"), and the patch check quotes the console's where it has\n"
          "one, but MA's text is a third-party dataset and never copied here.\n"
          "This is the curator's, from the manufacturer's manual.")
          .field("note", &SetupNote::note,
                 "What to set, in the curator's words. Shown verbatim and never\n"
                 "translated, as a load plan's notes are.")
          .field("source", &SetupNote::source,
                 "The manual, its revision and its page. Required: a wrong note sends\n"
                 "a tech into the wrong menu on a unit that is otherwise fine.");
  return record;
}

// Ties the other three records together: `load` holds a plan with its channels, and `setup` holds
// a note. A personality can do with `number`, `name` and `footprint` alone; the other four fields
// may be missing on read and are left out on write when empty, so files without them still load.
const json::Codec& json_codec(const PersonalityProfile*) {
  // Two fields called `slots` meet here. The one inside `load` gives levels to hold during a load
  // test, while the one of the personality itself says what each channel is. Each added field that
  // older files lack needs `.defaulted()` straight after it, as the last four have.
  static const auto record =
      json::Record<PersonalityProfile>(
          "PersonalityProfile",
          "One DMX personality: name and footprint from DMX_PERSONALITY_DESCRIPTION,\n"
          "and the stable identifier from E1.37-5's DMX_PERSONALITY_ID where the\n"
          "fixture has it — the thing a console profile can be matched against after\n"
          "a firmware renumbers the list.")
          .field("number", &PersonalityProfile::number, "1-based, as the fixture numbers them.")
          .field("name", &PersonalityProfile::name)
          .field("footprint", &PersonalityProfile::footprint)
          .field("personality_id", &PersonalityProfile::personality_id,
                 "`major.minor` in hex, or `user-defined` / `undefined`.")
          .defaulted()
          .omit_when_none()
          .field("load", &PersonalityProfile::load,
                 "How to drive this personality for a load test, where full on every\n"
                 "slot is not output — see [`LoadPlan`]. Never written by\n"
                 "[`capture_profile`]: nothing on the wire says which slot is a\n"
                 "colour macro, so every plan is a curator's, from the manual.")
          .defaulted()
          .omit_when_none()
          .field("slots", &PersonalityProfile::slots,
                 "What each channel of this personality is, for a fixture that does\n"
                 "not say so itself — see [`SlotLayout`]. Never written by\n"
                 "[`capture_profile`]; every layout is a curator's, from the manual.")
          .defaulted()
          .omit_when_none()
          .field("setup", &PersonalityProfile::setup,
                 "What to set on the unit's own panel for it to be in this\n"
                 "personality — see [`SetupNote`]. Never written by\n"
                 "[`capture_profile`]: the wire says which mode a unit is in, never\n"
                 "how to put it there.")
          .defaulted()
          .omit_when_none();
  return record;
}

}  // namespace veltrix::knowledge::profile
