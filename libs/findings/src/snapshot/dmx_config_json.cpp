// JSON forms of a DMX configuration, its slots and where a slot's label came
// from.

#include "veltrix/findings/snapshot/dmx_config.hpp"
#include "veltrix/json/enumeration.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/rdm/pid/text/stored.hpp"

namespace veltrix::findings::snapshot {

namespace stored = rdm::pid::text::stored;

// Maps a label's origin to its stored word. read_config sets Fixture and Standard explicitly, at
// the moment it fills in the label.
const json::Codec& json_codec(const SlotLabelSource*) {
  // The words, not the enumerators' numbers, are what a report contains, so reordering the enum is
  // harmless while altering a word cuts off the reports that already use it.
  static const json::Enumeration<SlotLabelSource> e(
      "SlotLabelSource", "Where a slot's label came from, so a tech knows how far to trust it.",
      {
          {SlotLabelSource::Fixture, "fixture",
           "The fixture's own SLOT_DESCRIPTION text. Most trustworthy."},
          {SlotLabelSource::Standard, "standard", "Looked up from the E1.20 standard slot table."},
          {SlotLabelSource::Unknown, "unknown", "Neither — show the raw id."},
      });
  // The table is static and constant, so callers can share this reference and keep it.
  return e;
}

// Gives one slot its JSON form. An instance is never needed, because the parameter serves only to
// tell this overload from its neighbours.
const json::Codec& json_codec(const SlotReading*) {
  using T = SlotReading;
  // `slot_id` and `modifies` exclude each other in a reading made by read_config: a primary slot
  // has the first and any other type the second. `channel` is stored although it follows from the
  // start address and `offset`, so both have to be kept in step if one is ever edited. The default
  // applies to `label` alone, and `label_source` after it has none.
  static const auto record =
      json::Record<T>("SlotReading",
                      "One DMX channel of the current personality, and what it controls.")
          .field("offset", &T::offset, "0-based offset from the start address.")
          .field("channel", &T::channel,
                 "The actual DMX channel the tech would patch: start address + offset.")
          .field("kind", &T::kind, stored::prose(), "`primary`, `fine`, `speed`, …")
          .field("label", &T::label, stored::opt_prose(),
                 "Best available name, or `None` if nothing named it.")
          .defaulted()
          .field("label_source", &T::label_source)
          .field("slot_id", &T::slot_id,
                 "Standard slot id, for a primary slot. Raw, so an unnamed one can\n"
                 "still be shown as hex.")
          .field("modifies", &T::modifies,
                 "For a secondary slot, the offset of the primary it modifies — the\n"
                 "fine byte of a 16-bit pair points back at its coarse half.")
          .field("default_value", &T::default_value);
  return record;
}

// Covers the stored members only. placing_footprint() has no key of its own, but the three values
// it works from are all written, which lets a loaded report answer it again.
const json::Codec& json_codec(const DmxConfig*) {
  using T = DmxConfig;
  // The omit rules keep the usual report short: `personality_footprint` is left out when unset and
  // `footprint_stuck` when false, and their defaults restore those same values on reading.
  // Omitting and defaulting have to stay paired, because a key left out by the writer must be one
  // the reader can do without. `personality_name` and `personality_id` have the default alone.
  static const auto record =
      json::Record<T>("DmxConfig")
          .field("start_address", &T::start_address)
          .field("personality", &T::personality)
          .field("personality_count", &T::personality_count)
          .field("personality_name", &T::personality_name, stored::opt(32))
          .defaulted()
          .field("personality_id", &T::personality_id, stored::opt_prose(),
                 "The current personality's stable identifier (E1.37-5 §4.16) as\n"
                 "`major.minor` in hex, or `user-defined` / `undefined`. The thing to\n"
                 "match a console profile against when a firmware may have renumbered\n"
                 "the list. `None` when the fixture doesn't have the PID.")
          .defaulted()
          .field("footprint", &T::footprint,
                 "DEVICE_INFO's DMX footprint, as the fixture reported it.")
          .field("personality_footprint", &T::personality_footprint,
                 "The current personality's own footprint, from\n"
                 "DMX_PERSONALITY_DESCRIPTION. §10.5.1 makes it `footprint`; where\n"
                 "it is not, `config-footprint-disagrees` says so and the smaller\n"
                 "places the channels, or on a model known for it\n"
                 "(`footprint_stuck`) this does ([`DmxConfig::placing_footprint`]). `None` when\n"
                 "the fixture describes no personality, and in reports taken before\n"
                 "it was kept.")
          .defaulted()
          .omit_when_none()
          .field("footprint_stuck", &T::footprint_stuck,
                 "The model file said, when this report was taken, that the model's\n"
                 "DEVICE_INFO footprint is stuck (`footprint-stuck`): one number in\n"
                 "every personality. Then `personality_footprint` places the\n"
                 "channels, larger or smaller, and `config-footprint-stuck` says so.\n"
                 "Kept with the report so a stored one places its unit as it was\n"
                 "checked, on a bench with no model files. Not a reading: `footprint`\n"
                 "is still DEVICE_INFO's as reported. False in reports taken before\n"
                 "it was kept.")
          .defaulted()
          .omit_when_false()
          .field("findings", &T::findings)
          .field("slots", &T::slots,
                 "What each channel of the current personality does. Empty when the\n"
                 "fixture doesn't implement the slot PIDs.");
  // As with the codecs above, this is the one shared object, built on first use.
  return record;
}

}  // namespace veltrix::findings::snapshot
