// The walk plan: a unit's channels laid out from its slot table, its model
// file's layout or its bare footprint.

#include "veltrix/tasks/walk/walk_plan.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "veltrix/core/utf8.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"

namespace veltrix::tasks::walk {

namespace {

using findings::snapshot::SlotLabelSource;
using findings::snapshot::SlotReading;

constexpr std::uint8_t kHeldLevel = 255;
constexpr std::uint16_t kIntensity = 0x0001;
constexpr std::uint16_t kIntensityMaster = 0x0002;
// Order matters: slot_light tries these one at a time and stops at the first id the fixture has,
// so moving an entry can change which channel is held up.
constexpr std::array<std::uint16_t, 4> kWhites = {0x0212, 0x0214, 0x020F, 0x0213};
constexpr std::array<std::uint16_t, 3> kColours = {0x0205, 0x0206, 0x0207};
constexpr std::array<std::uint16_t, 14> kEmitters = {0x0205, 0x0206, 0x0207, 0x020A, 0x020B,
                                                     0x020C, 0x020D, 0x020E, 0x020F, 0x0211,
                                                     0x0212, 0x0213, 0x0214, 0x0218};

// Turns a 0-based slot offset into a 1-based channel number, so offset 0 is channel 1. Offset
// 65535 stays as it is, since adding one would wrap to 0.
std::uint16_t channel_of(std::uint16_t offset) {
  return offset == std::numeric_limits<std::uint16_t>::max() ? offset
                                                             : static_cast<std::uint16_t>(offset + 1);
}

std::vector<WalkLevel> default_steps() {
  std::vector<WalkLevel> steps;
  for (const std::uint8_t v : kDefaultSteps) steps.push_back({v, std::nullopt});
  return steps;
}

// The label when it holds anything but white space.
std::optional<std::string> name_of(const std::optional<std::string>& label) {
  if (!label || core::utf8::trim_white_space(*label).empty()) return std::nullopt;
  return *label;
}

NameSource name_source_of(const SlotReading& slot) {
  if (!slot.label) return NameSource::None;
  switch (slot.label_source) {
    case SlotLabelSource::Fixture: return NameSource::Fixture;
    case SlotLabelSource::Standard: return NameSource::Standard;
    case SlotLabelSource::Unknown: break;
  }
  return NameSource::None;
}

bool is_primary(const SlotReading& slot) { return !slot.modifies.has_value(); }

template <std::size_t N>
bool among(const std::array<std::uint16_t, N>& ids, std::uint16_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// What on a fixture with a slot table makes light (offsets, 0-based).
struct SlotLight {
  std::vector<std::uint16_t> lights;
  std::vector<std::uint16_t> masters;
  bool has_intensity = false;
};

// Finds the primary slots to hold up so that other channels can be seen. kIntensity slots win;
// without them the first kWhites id present is used, and without that every kColours slot. With
// kColours ids at offsets 0 to 2 and 0x0214 at offset 3, lights is {3}; without offset 3 it is {0,
// 1, 2}.
SlotLight slot_light(const std::vector<SlotReading>& kept) {
  auto offsets_where = [&](auto pred) {
    std::vector<std::uint16_t> out;
    for (const SlotReading& s : kept)
      if (is_primary(s) && s.slot_id && pred(*s.slot_id)) out.push_back(s.offset);
    return out;
  };
  SlotLight light;
  light.lights = offsets_where([](std::uint16_t id) { return id == kIntensity; });
  // Has to be read before the fallbacks fill lights, because from_fixture treats a kIntensity slot
  // differently from a white or colour standing in for one.
  light.has_intensity = !light.lights.empty();
  for (const std::uint16_t white : kWhites) {
    if (!light.lights.empty()) break;
    light.lights = offsets_where([white](std::uint16_t id) { return id == white; });
  }
  if (light.lights.empty())
    light.lights = offsets_where([](std::uint16_t id) { return among(kColours, id); });
  light.masters = offsets_where([](std::uint16_t id) { return id == kIntensityMaster; });
  return light;
}

void from_fixture(const findings::snapshot::DmxConfig& config, WalkPlan& plan, const text::Locale& locale) {
  // Only slots inside the footprint become channels. An offset the table leaves out gets no
  // channel here, unlike in from_profile, which fills such gaps.
  std::vector<SlotReading> kept;
  for (const SlotReading& s : config.slots)
    if (s.offset < plan.footprint) kept.push_back(s);
  std::stable_sort(kept.begin(), kept.end(),
                   [](const SlotReading& a, const SlotReading& b) { return a.offset < b.offset; });

  for (const SlotReading& s : kept) {
    WalkChannel c;
    c.channel = channel_of(s.offset);
    c.name = name_of(s.label);
    c.name_source = name_source_of(s);
    c.rest = s.default_value;
    if (is_primary(s)) c.steps = default_steps();
    plan.channels.push_back(std::move(c));
  }

  // This second pass relies on channels[i] having been made from kept[i]: the plan arrives with no
  // channels and the loop above pushes exactly one for each slot, in order.
  const SlotLight light = slot_light(kept);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    WalkChannel& c = plan.channels[i];
    if (!c.walked()) continue;
    const SlotReading& s = kept[i];
    // With kIntensity at offset 0 and a kColours slot at offset 1, channel 2 is not self-lit, so
    // channel 1 is held at 255 for it. Without the intensity slot the colour lights itself and
    // only masters are held.
    const bool self_lit =
        s.slot_id && (*s.slot_id == kIntensity || (!light.has_intensity && among(kEmitters, *s.slot_id)));
    std::vector<std::uint16_t> held = light.masters;
    if (!self_lit) {
      held.insert(held.end(), light.lights.begin(), light.lights.end());
      if (light.lights.empty()) c.unlit = text::Sentence(text::Message("walk-unlit"), locale);
    }
    // A channel must not be held at full while it is being stepped, so a master or a light drops
    // out of its own list.
    std::erase(held, s.offset);
    // std::unique removes only neighbouring repeats, so the sort must come first.
    std::sort(held.begin(), held.end());
    held.erase(std::unique(held.begin(), held.end()), held.end());
    for (const std::uint16_t offset : held) {
      const auto named = std::find_if(kept.begin(), kept.end(),
                                      [offset](const SlotReading& k) { return k.offset == offset; });
      c.with.push_back({channel_of(offset), kHeldLevel,
                        named == kept.end() ? std::nullopt : name_of(named->label)});
    }
  }
}

// Reduces each band to one level, its midpoint rounded down, in the layout's order. Bands 0 to 9
// and 10 to 255 give 4 and 132. A slot with no bands gets the default steps.
std::vector<WalkLevel> steps_of(const knowledge::profile::ProfileSlot& slot) {
  if (slot.ranges.empty()) return default_steps();
  if (slot.ranges.size() == 1) {
    const knowledge::profile::SlotRange& band = slot.ranges.front();
    // A single band over the whole range would shrink to the one level 127, so it is stepped at
    // the default levels instead, each carrying the band's meaning.
    if (std::min(band.from, band.to) == 0 && std::max(band.from, band.to) == 255) {
      std::vector<WalkLevel> steps;
      for (const std::uint8_t v : kDefaultSteps) steps.push_back({v, band.meaning});
      return steps;
    }
  }
  std::vector<WalkLevel> steps;
  for (const knowledge::profile::SlotRange& band : slot.ranges) {
    const unsigned lower = std::min(band.from, band.to);
    const unsigned upper = std::max(band.from, band.to);
    steps.push_back({static_cast<std::uint8_t>((lower + upper) / 2), band.meaning});
  }
  return steps;
}

// Needs found.layout to hold a value, which walk_plan checks before the call. Makes one channel
// for each number from 1 to the footprint, and one the layout does not describe is still stepped,
// without a name.
void from_profile(const knowledge::quirks::ProfileSlots& found, WalkPlan& plan, const text::Locale& locale) {
  const knowledge::profile::SlotLayout& layout = *found.layout;
  plan.profile_file = found.file;
  plan.layout_source = layout.source;
  plan.starts_source = layout.starts_source;
  plan.with_source = layout.with_source;
  plan.by_eye_source = layout.by_eye_source;

  auto slot_numbered = [&](std::uint16_t n) -> const knowledge::profile::ProfileSlot* {
    for (const knowledge::profile::ProfileSlot& s : layout.slots)
      if (s.channel == n) return &s;
    return nullptr;
  };
  for (unsigned n = 1; n <= plan.footprint; ++n) {
    const auto number = static_cast<std::uint16_t>(n);
    WalkChannel c;
    c.channel = number;
    const knowledge::profile::ProfileSlot* slot = slot_numbered(number);
    if (slot == nullptr) {
      c.steps = default_steps();
    } else {
      c.name = slot->name;
      c.rest = slot->start;
      c.name_source = NameSource::Profile;
      // A slot not marked by_eye keeps its name and start level but gets no steps; the last loop
      // of this function adds a note for it instead.
      if (slot->by_eye) {
        c.steps = steps_of(*slot);
        for (const knowledge::profile::HeldLevel& held : slot->with) {
          // Leaves out a held level for the channel being stepped, which would clash with its own
          // steps, and one for a channel past the footprint.
          if (held.channel == number || held.channel > plan.footprint) continue;
          const knowledge::profile::ProfileSlot* other = slot_numbered(held.channel);
          c.with.push_back({held.channel, held.value,
                            other == nullptr ? std::nullopt : std::optional(other->name)});
        }
      }
    }
    plan.channels.push_back(std::move(c));
  }

  plan.notes.emplace_back(text::Message("walk-from-profile").arg("file", found.file.value_or("")),
                          locale);
  for (const knowledge::profile::ProfileSlot& s : layout.slots) {
    if (s.by_eye || s.channel > plan.footprint) continue;
    plan.notes.emplace_back(
        text::Message("walk-not-by-eye").arg("name", s.name).arg("channel", s.channel), locale);
  }
}

void from_footprint(const knowledge::quirks::ProfileSlots& found, WalkPlan& plan,
                    const text::Locale& locale) {
  for (unsigned n = 1; n <= plan.footprint; ++n) {
    WalkChannel c;
    c.channel = static_cast<std::uint16_t>(n);
    c.steps = default_steps();
    plan.channels.push_back(std::move(c));
  }
  if (found.note) plan.notes.push_back(*found.note);
  if (plan.footprint != 0) plan.notes.emplace_back(text::Message("walk-unnamed"), locale);
}

}  // namespace

// Searches by number, not index, as a fixture's table may leave gaps. Null means no such channel,
// and the pointer goes stale once the channels vector is changed.
const WalkChannel* WalkPlan::channel(std::uint16_t number) const {
  const auto it = std::find_if(channels.begin(), channels.end(),
                               [number](const WalkChannel& c) { return c.channel == number; });
  return it == channels.end() ? nullptr : &*it;
}

WalkPlan walk_plan(const findings::snapshot::DiagnosticSnapshot& snapshot,
                   const knowledge::quirks::ProfileSlots& slots, const text::Locale& locale) {
  const findings::snapshot::DmxConfig& config = snapshot.config;
  WalkPlan plan;
  plan.uid = snapshot.uid;
  plan.start_address = config.start_address;
  plan.personality = config.personality;
  // Must be set before a builder runs, as all three use it to bound the channels. It is the capped
  // placing footprint, while device_info_footprint keeps the configured figure uncapped.
  plan.footprint = std::min(config.placing_footprint(), kFootprintCap);
  plan.device_info_footprint = config.footprint;
  // A slot table with even one entry wins, then the profile layout, then the bare footprint. The
  // sources are not merged, so a layout is ignored when the unit has slots of its own.
  if (!config.slots.empty()) {
    plan.source = WalkSource::Fixture;
    from_fixture(config, plan, locale);
  } else if (slots.layout) {
    plan.source = WalkSource::Profile;
    from_profile(slots, plan, locale);
  } else {
    plan.source = WalkSource::Footprint;
    from_footprint(slots, plan, locale);
  }
  return plan;
}

}  // namespace veltrix::tasks::walk
