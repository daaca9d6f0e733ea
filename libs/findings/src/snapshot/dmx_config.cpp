/*
 * Reads a unit's DMX configuration over RDM and builds a DmxConfig from it, one request after
 * another. DEVICE_INFO supplies the starting values, and the replies to the more specific PIDs
 * replace them where they come. The order matters: the personality number has to be settled before
 * its description and identifier are requested, and the start address before a slot's channel is
 * worked out. The findings come last because they need both the address and the personality's
 * footprint. A missing reply leaves a field at its fallback or unset, while an error handed on by
 * a request ends the read and discards the partial configuration.
 */
#include "veltrix/findings/snapshot/dmx_config.hpp"

#include <map>

#include "veltrix/findings/assess/unit_findings.hpp"
#include "veltrix/findings/snapshot/optional.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/pid/slot/slot_description.hpp"
#include "veltrix/rdm/pid/slot/slot_info.hpp"

namespace veltrix::findings::snapshot {
namespace {

namespace pid = rdm::pid;

// Turns a slot type byte into the word stored in SlotReading::kind. It returns string literals, so
// the pointer is never null and never needs freeing.
const char* slot_kind(std::uint8_t type) {
  switch (type) {
    case 0x00:
      return "primary";
    case 0x01:
      return "fine";
    case 0x02:
      return "timing";
    case 0x03:
      return "speed";
    case 0x04:
      return "control";
    case 0x05:
      return "index";
    case 0x06:
      return "rotation";
    case 0x07:
      return "index/rotate";
    // 0xFF is a type the fixture can send on purpose, so it gets its own word and does not fall in
    // with the unlisted values below.
    case 0xFF:
      return "undefined";
    // Takes every other byte, from 0x08 to 0xFE. 0x80, for example, gives "unknown", and
    // read_config still keeps the slot.
    default:
      return "unknown";
  }
}

// The personality identifier in words; none when exactly one half is FFFF.
std::optional<std::string> personality_words(const pid::e1_37_5::PersonalityId& id) {
  // Comparing the two tests with != is an exclusive or. FFFF with 0001 gives true != false and
  // returns none; FFFF with FFFF gives true != true, which is false, so describe() words it, as it
  // does for 0001 with 0002.
  if ((id.major == 0xFFFF) != (id.minor == 0xFFFF)) return std::nullopt;
  return id.describe();
}

// Packs a 16-bit number high byte first, the order RDM uses on the wire: slot 258 (0x0102) becomes
// 01 02. The casts are required because the shift and the mask yield int, which a braced list will
// not narrow to a byte.
rdm::Bytes be16(std::uint16_t v) {
  return {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v & 0xFF)};
}

}  // namespace

// Worked out on each call from the three stored fields and never stored itself, so it cannot drift
// from them. A report loaded from JSON gives its answer from the same inputs as one just read.
std::uint16_t DmxConfig::placing_footprint() const {
  return assess::placing_footprint(footprint, personality_footprint, footprint_stuck);
}

// Sends the requests in sequence and returns at the first error handed back. `problems` belongs to
// the caller, so whatever was noted there before an early return is kept even though the
// configuration is lost. An unset `supported` means that the unit gave no list, which is different
// from a list that names nothing.
Result<DmxConfig, rdm::RdmError> read_config(const rdm::SubDevice& device,
                                             const rdm::pid::DeviceInfo& info,
                                             const std::optional<Supported>& supported,
                                             bool footprint_stuck, const text::Locale& locale,
                                             Problems& problems) {
  // With no list every PID counts as listed and is tried; with one, only the PIDs it names are.
  // This spares a unit requests it has already said it cannot answer.
  auto listed = [&](std::uint16_t p) { return !supported || supported->has(p); };
  DmxConfig config;
  config.footprint = info.dmx_footprint;
  config.footprint_stuck = footprint_stuck;

  // 1. The start address, asked whatever the list says.
  auto address = optional(device.dmx_start_address(), "DMX_START_ADDRESS", problems);
  // Two layers are being unwrapped, here and after the later requests. A failed outer result ends
  // the read, while a successful one may still hold nothing, which means there is no value and the
  // read goes on.
  if (!address) return std::move(address).error();
  // Falls back to DEVICE_INFO's address when the request brought no value. Every slot's channel is
  // counted from this number.
  config.start_address = address->value_or(info.dmx_start_address);

  // 2. The personality.
  config.personality = info.personality_current;
  // These two values stand if DMX_PERSONALITY is not listed or brings no value.
  config.personality_count = info.personality_count;
  if (listed(pid::kDmxPersonality)) {
    auto personality =
        optional(device.get_decoded(pid::kDmxPersonality, {}, &pid::e1_37_1::Setting::decode),
                 "DMX_PERSONALITY", problems);
    if (!personality) return std::move(personality).error();
    if (*personality) {
      // Current and count are replaced together, so the pair always comes from a single reply and
      // never mixes the two sources.
      config.personality = (*personality)->current;
      config.personality_count = (*personality)->count;
    }
  }

  // 3. Its description and identifier.
  std::optional<pid::text::Text> name;
  // A count of 0 means there is no personality to ask about, so the name, identifier and
  // personality footprint stay unset. Otherwise both requests use the number settled in step 2: a
  // unit on personality 3 of 5 is asked about 3.
  if (config.personality_count != 0) {
    if (listed(pid::kDmxPersonalityDescription)) {
      auto d = optional(device.personality_description(config.personality),
                        "DMX_PERSONALITY_DESCRIPTION", problems);
      if (!d) return std::move(d).error();
      if (*d) {
        // Kept beside `footprint` and not written over it, because placing_footprint() and the
        // findings need to compare the two.
        config.personality_footprint = (*d)->footprint;
        name = (*d)->description;
      }
    }
    if (listed(pid::kDmxPersonalityId)) {
      auto id = optional(device.personality_id(config.personality), "DMX_PERSONALITY_ID", problems);
      if (!id) return std::move(id).error();
      // The identifier can still end up unset after a good reply, when personality_words() rejects
      // a half-undefined pair.
      if (*id) config.personality_id = personality_words(**id);
    }
  }

  // 4-8. The slots.
  const bool read_slots = !supported || supported->has(pid::kSlotInfo);
  // The default is the reverse of the one in listed(): with no list this is false, so the packed
  // request is sent only to a unit whose list offers it for SLOT_DESCRIPTION.
  const bool packed = supported && supported->packed_index_get(pid::kSlotDescription);
  if (read_slots) {
    auto info_list = optional(device.get_decoded(pid::kSlotInfo, {}, &pid::slot::decode_slot_info),
                              "SLOT_INFO", problems);
    if (!info_list) return std::move(info_list).error();
    if (*info_list) {
      // Requested only once SLOT_INFO has given a list, since a default has nothing to attach to
      // without its slot. The request goes out whether or not the supported list names the PID.
      auto defaults = optional(
          device.get_decoded(pid::kDefaultSlotValue, {}, &pid::slot::decode_default_slot_values),
          "DEFAULT_SLOT_VALUE", problems);
      if (!defaults) return std::move(defaults).error();
      // Indexed by offset because the two replies need not list slots in the same order. If an
      // offset occurs twice, the later value wins.
      std::map<std::uint16_t, std::uint8_t> default_of;
      if (*defaults)
        for (const auto& d : **defaults) default_of[d.slot_offset] = d.default_value;

      std::map<std::uint16_t, pid::slot::SlotDescription> described;
      // Tries to fetch all descriptions at once, to save one request per slot. The range 0 to
      // 0xFFFF covers every possible 16-bit offset, and an empty slot list skips the request.
      if (packed && !(*info_list)->empty()) {
        auto list = device.packed_pid_index(pid::kSlotDescription, 0, 0xFFFF);
        if (!list) {
          const auto kind = list.error().kind();
          // Only a transport failure or a cancellation ends the read here. After any other error
          // `described` stays empty, and the loop below asks for each slot separately.
          if (kind == rdm::RdmError::Kind::Transport || kind == rdm::RdmError::Kind::Cancelled)
            return std::move(list).error();
        } else {
          // An entry that does not decode is left out of the map, so its slot is asked for
          // individually later.
          for (const auto& e : list->entries)
            if (auto d = pid::slot::SlotDescription::decode(e.data)) described[e.key] = *d;
        }
      }

      // Slots keep the order in which the fixture listed them; nothing here sorts them or removes
      // duplicates.
      for (const auto& slot : **info_list) {
        std::optional<pid::text::Text> label_text;
        if (auto it = described.find(slot.slot_offset); it != described.end()) {
          label_text = std::move(it->second.description);
          // The text has just been moved out, so the entry must go too. Should the same offset
          // turn up again, it takes the single-request path and does not pick up an emptied
          // description.
          described.erase(it);
        } else {
          // Reached for each slot the packed reply did not cover, which is every slot when no
          // packed request was made. The offset is part of the name given to `problems`, as in
          // "SLOT_DESCRIPTION 12", so that an entry can be traced to its slot.
          auto d = optional(device.get_decoded(pid::kSlotDescription, be16(slot.slot_offset),
                                               &pid::slot::SlotDescription::decode),
                            "SLOT_DESCRIPTION " + std::to_string(slot.slot_offset), problems);
          if (!d) return std::move(d).error();
          if (*d) label_text = std::move((*d)->description);
        }
        std::optional<std::string> label;
        // A description with nothing to show counts as no label, which leaves room for the
        // standard name below.
        if (label_text && !label_text->shown.empty())
          label = problems.shown_opt(pid::kSlotDescription, label_text);

        SlotReading r;
        r.offset = slot.slot_offset;
        // Added in 32 bits and capped before narrowing. Address 101 with offset 4 gives channel
        // 105; address 0xFFFF with offset 10 stays at 0xFFFF, where a bare cast would wrap round
        // to 9.
        r.channel = static_cast<std::uint16_t>(std::min<std::uint32_t>(
            std::uint32_t{config.start_address} + slot.slot_offset, 0xFFFF));
        r.kind = slot_kind(slot.slot_type);
        if (label) {
          r.label = std::move(label);
          r.label_source = SlotLabelSource::Fixture;
        }
        // The same reply field means two things. For a primary slot it is a standard slot id; for
        // any other type it is the offset of the slot being modified, so type 0x01 with value 4 is
        // the fine half of slot 4. Exactly one of `slot_id` and `modifies` is therefore set, and
        // looking up a standard name for a secondary slot would treat an offset as an id.
        if (slot.slot_type == 0x00) {
          if (!r.label)
            if (const auto standard = slot.slot_label_id.name()) {
              // Used only when the fixture gave no label of its own, so its text always takes
              // precedence. An id without a standard name leaves the label unset, and `slot_id`
              // still records the number.
              r.label = std::string(*standard);
              r.label_source = SlotLabelSource::Standard;
            }
          r.slot_id = slot.slot_label_id.value;
        } else {
          r.modifies = slot.slot_label_id.value;
        }
        // Left unset when the fixture gave no default for this offset, because 0 is a real default
        // value and must not stand in for a missing one.
        if (auto d = default_of.find(slot.slot_offset); d != default_of.end())
          r.default_value = d->second;
        config.slots.push_back(std::move(r));
      }
    }
  }

  // 9-11. Findings and the personality's name.
  config.findings = assess::config_findings(info, config.start_address,
                                            config.personality_footprint, footprint_stuck, locale);
  // Has to follow the assignment to `findings` above, which would otherwise overwrite this entry.
  // Severity Ok makes it a remark and not a fault; the raw hex keeps the bytes that the shown name
  // cannot.
  if (name && name->raw)
    config.findings.emplace_back(assess::Severity::Ok,
                                 text::Message("config-personality-name-not-printable")
                                     .arg("dropped", name->dropped())
                                     .arg("raw_hex", *name->raw_hex()),
                                 locale);
  // Comes after the check above, which needs the whole Text with its raw bytes; the configuration
  // itself keeps only the string to show.
  config.personality_name = problems.shown_opt(pid::kDmxPersonalityDescription, name);
  return config;
}

}  // namespace veltrix::findings::snapshot
