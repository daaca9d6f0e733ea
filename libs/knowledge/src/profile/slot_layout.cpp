// JSON forms of the channel layout records.

#include "veltrix/knowledge/profile/slot_layout.hpp"

#include "veltrix/json/record.hpp"

namespace veltrix::knowledge::profile {

// Both ends belong to the band, as Check::layout reads them: 0–31 may be followed by 32–63, but
// not by 31–63. A band of a single value has `from` equal to `to`. The codec takes the numbers as
// they come and does not compare them.
const json::Codec& json_codec(const SlotRange*) {
  static const auto record =
      json::Record<SlotRange>("SlotRange", "A band of a [`ProfileSlot`]'s values and what it does.")
          .field("from", &SlotRange::from)
          .field("to", &SlotRange::to)
          .field("meaning", &SlotRange::meaning,
                 "The manual's words — \"LED Off\", \"Color64 (UV only)\". Verbatim.");
  return record;
}

// One entry of a slot's `with` list. The channel counts within the personality, not within the DMX
// universe, so the entry holds wherever the fixture is addressed. Check::layout reports a channel
// of 0, one beyond the footprint, and one that names the slot itself.
const json::Codec& json_codec(const HeldLevel*) {
  static const auto record =
      json::Record<HeldLevel>("HeldLevel",
                              "A level held on another channel of the same personality.")
          .field("channel", &HeldLevel::channel, "1 for the personality's first slot.")
          .field("value", &HeldLevel::value);
  return record;
}

// Only `channel` and `name` are written for a plain channel: empty `ranges` and `with`, an unset
// `start` and a true `by_eye` all leave their keys out. A file therefore shows just what sets a
// channel apart.
const json::Codec& json_codec(const ProfileSlot*) {
  // An unset `start` and a `start` of 0 are different things: the 0 is written and sent as a
  // level, the unset one is left out. `by_eye` names its default as true, so a missing key keeps
  // the channel in the walk and only false ever appears in a file. Changing that default would
  // reverse the meaning of each file that omits the key.
  static const auto record =
      json::Record<ProfileSlot>("ProfileSlot", "One channel of a [`SlotLayout`].")
          .field("channel", &ProfileSlot::channel, "1 for the personality's first slot.")
          .field("name", &ProfileSlot::name,
                 "The manual's name for it — \"Master Dimmer\". Shown verbatim, never\n"
                 "translated.")
          .field("ranges", &ProfileSlot::ranges,
                 "What each band of values does, where the manual splits the channel\n"
                 "— \"0–31 LED Off\". Empty for a plain 0–100 % channel.")
          .defaulted()
          .omit_when_empty()
          .field("start", &ProfileSlot::start,
                 "The level to rest it at, as DEFAULT_SLOT_VALUE would give. Absent\n"
                 "means not sent until set, as for a fixture that reports no default.")
          .omit_when_none()
          .field("with", &ProfileSlot::with,
                 "What else to hold while this channel is walked, for a channel that\n"
                 "only changes light another one makes — a master dimmer, a strobe, a\n"
                 "dimmer curve. On its own, with every emitter at rest, it shows\n"
                 "nothing, and a tech fails a healthy channel (the 5PX's first\n"
                 "walk). Not a walk plan: one list of levels, nothing else.")
          .defaulted()
          .omit_when_empty()
          .field("by_eye", &ProfileSlot::by_eye,
                 "`false` for a channel whose effect no held level shows, so a\n"
                 "person cannot judge it by eye: the channel walk rests it rather\n"
                 "than walking it, and says why. The 5PX's Dimmer Modes looked the\n"
                 "same in every mode under a held level — a curve that changes how a\n"
                 "level fades, not where it sits. Absent is `true`, every other\n"
                 "channel.")
          .defaults(true)
          .omit_when_default();
  return record;
}

// Holds the slots together with the evidence for them. The three extra sources are optional here
// because whether they are needed depends on what the slots contain, which a field by itself
// cannot express. A layout with one `start` and no `starts_source` still reads, and Check::layout
// then reports `validate-slots-starts-no-source`.
const json::Codec& json_codec(const SlotLayout*) {
  // `slots` and `source` have no default, so both keys are expected even for a layout with little
  // in it. An empty list of slots does fit the form and is left to the validator.
  static const auto record =
      json::Record<SlotLayout>(
          "SlotLayout",
          "One personality's channels written down from the manual: in effect\n"
          "SLOT_INFO, SLOT_DESCRIPTION and DEFAULT_SLOT_VALUE for a fixture that\n"
          "implements none of them.\n"
          "\n"
          "The case that filed it: the ADJ 5PX HEX reports no slot table, and\n"
          "\"Send DMX…\" could only light it by a tech typing channel numbers out of\n"
          "the manual — one channel is dark (master dimmer at 0) and one level is\n"
          "UV only (colour macro at full). Not the [`LoadPlan`]: that answers\n"
          "what to drive in order to *measure*, this what each channel *is* and\n"
          "where to rest it.")
          .field("slots", &SlotLayout::slots, "Every channel the manual names, in channel order.")
          .field("source", &SlotLayout::source,
                 "Where the names and ranges came from: the manual and its page.\n"
                 "Required, as a load plan's is.")
          .field("starts_source", &SlotLayout::starts_source,
                 "Who chose the `start` levels, and why. Required as soon as one slot\n"
                 "has a `start`, because a manual gives ranges, not defaults: a\n"
                 "starting level is the curator's choice, and the file has to say so\n"
                 "rather than pass it off as the manufacturer's.")
          .defaulted()
          .omit_when_none()
          .field("with_source", &SlotLayout::with_source,
                 "Who chose the levels in each slot's `with`, and why. Required as\n"
                 "soon as one slot has a `with`, for the reason `starts_source` is:\n"
                 "the manual says what a channel does, not what to light it with.")
          .defaulted()
          .omit_when_none()
          .field("by_eye_source", &SlotLayout::by_eye_source,
                 "Who found that a slot cannot be judged by eye (`by_eye: false`),\n"
                 "and how. Required as soon as one slot says so: it takes a channel\n"
                 "out of the walk, and a manual never says what a person can see.")
          .defaulted()
          .omit_when_none();
  return record;
}

}  // namespace veltrix::knowledge::profile
