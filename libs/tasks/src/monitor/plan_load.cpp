// Planning a load test from what the monitor session already holds: the
// levels, the rested slots and the hold plan, with the notes that explain
// them. Nothing here asks the unit anything or sends anything.

#include <algorithm>
#include <array>
#include <string>

#include "veltrix/tasks/load/load_planned.hpp"
#include "veltrix/tasks/load/watch.hpp"
#include "veltrix/tasks/monitor/monitor_session.hpp"
#include "veltrix/tasks/monitor/load_sensors.hpp"

namespace veltrix::tasks::monitor {
namespace {

// Slot definitions (E1.20 Table C-2) where full is not light output: the
// colour and effects wheels, lamp and fixture control, fixture speed, macro.
constexpr std::array<std::uint16_t, 6> kRestSlotIds = {0x0201, 0x0304, 0x0501,
                                                       0x0502, 0x0503, 0x0504};

// A slot with no id on record is no match here; rest_slots can still pick such a slot by its kind
// or by the slot it modifies.
bool is_rest_id(std::optional<std::uint16_t> slot_id) {
  return slot_id && std::find(kRestSlotIds.begin(), kRestSlotIds.end(), *slot_id) !=
                        kRestSlotIds.end();
}

// Slot offsets count from 0 and channels from 1, so offset 4 is channel 5. 0xFFFF comes back
// unchanged, because adding 1 would wrap it to channel 0.
std::uint16_t channel_of(std::uint16_t offset) {
  return offset == 0xFFFF ? offset : static_cast<std::uint16_t>(offset + 1);
}

// Whether `channel` lies in a module's block of the reading.
bool on_a_module(const findings::snapshot::DiagnosticSnapshot& reading, std::uint16_t channel) {
  return std::any_of(reading.sub_devices.begin(), reading.sub_devices.end(), [&](const auto& m) {
    // Widened to 32 bits so that start plus footprint cannot wrap. The block is half-open: start
    // 10 with footprint 4 covers 10 to 13, and a footprint of 0 covers nothing.
    const std::uint32_t start = m.config.start_address;
    return start <= channel && channel < start + m.config.placing_footprint();
  });
}

// The pairs sorted by channel, equal channels kept in order, the last of each
// channel kept.
std::vector<load::LevelPair> one_per_channel(std::vector<load::LevelPair> pairs) {
  // The sort has to be stable, since the order of equal channels decides which value survives.
  // {3,10}, {1,5}, {3,200} becomes {1,5}, {3,200}; plan_load relies on this by putting the
  // request's pairs after the profile's.
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<load::LevelPair> out;
  for (const auto& pair : pairs) {
    if (!out.empty() && out.back().first == pair.first) {
      out.back() = pair;
    } else {
      out.push_back(pair);
    }
  }
  return out;
}

// Builds the slot list for the note, in the plan's own order, such as "1 at 255; 4 at 0 (text)",
// where the bracketed part appears only for a slot with a note.
std::string plan_slots_text(const knowledge::profile::LoadPlan& plan) {
  std::string out;
  for (const auto& slot : plan.slots) {
    if (!out.empty()) out += "; ";
    out += std::to_string(slot.channel) + " at " + std::to_string(slot.value);
    if (slot.note) out += " (" + *slot.note + ")";
  }
  return out;
}

// The model file's plan for the unit's personality: applied into `planned`,
// or the note saying why it was not used; nothing without a plan.
void apply_profile_plan(const findings::snapshot::DiagnosticSnapshot& reading, std::uint16_t footprint,
                        const knowledge::quirks::ProfileLibrary& library, const text::Locale& locale,
                        load::LoadPlanned& planned) {
  // No entry for the model, no such personality in it, or a personality without a load plan all
  // end the call quietly, with no note added.
  const knowledge::quirks::Entry* entry =
      library.entry(reading.uid.manufacturer_id, reading.identity.info.model_id);
  if (!entry) return;
  const auto& personalities = entry->profile.personalities;
  const auto personality =
      std::find_if(personalities.begin(), personalities.end(),
                   [&](const auto& p) { return p.number == reading.config.personality; });
  if (personality == personalities.end() || !personality->load) return;
  const knowledge::profile::LoadPlan& plan = *personality->load;

  // The plan's channel numbers only make sense for the layout they were written for. If the file
  // gives this personality 16 slots and the unit has 14, the whole plan is left out, not trimmed.
  if (personality->footprint != footprint) {
    planned.notes.emplace_back(text::Message("load-profile-plan-mismatch")
                                   .arg("file", entry->file)
                                   .arg("personality", personality->number)
                                   .arg("profile_footprint", personality->footprint)
                                   .arg("footprint", footprint),
                               locale);
    return;
  }
  // One slot out of range rejects the plan as a whole. With footprint 16, channels 1 and 16 pass
  // while 0 and 17 fail; the note names just the first that fails.
  const auto outside = std::find_if(plan.slots.begin(), plan.slots.end(), [&](const auto& s) {
    return s.channel == 0 || s.channel > footprint;
  });
  if (outside != plan.slots.end()) {
    planned.notes.emplace_back(text::Message("load-profile-plan-outside")
                                   .arg("file", entry->file)
                                   .arg("personality", personality->number)
                                   .arg("channel", outside->channel)
                                   .arg("footprint", footprint),
                               locale);
    return;
  }
  // Slot notes move to a list of their own keyed by channel, so that `slots` holds plain channel
  // and level pairs that plan_load can merge with the request's.
  load::ProfilePlan applied{entry->file, personality->number, {}, {}, plan.source};
  for (const auto& slot : plan.slots) {
    applied.slots.emplace_back(slot.channel, slot.value);
    if (slot.note) applied.notes.emplace_back(slot.channel, *slot.note);
  }
  // Set only after both checks have passed. plan_load takes its presence as the sign that there
  // are profile levels to merge.
  planned.profile_plan = std::move(applied);
  // An unsigned file's plan is applied just like a signed one; only the wording of the note
  // differs.
  planned.notes.emplace_back(
      text::Message(entry->is_signed ? "load-profile-plan" : "load-profile-plan-unsigned")
          .arg("file", entry->file)
          .arg("personality", personality->number)
          .arg("slots", plan_slots_text(plan)),
      locale);
}

// The slots the fixture's own table says to rest, less those `overrides`
// names, with the notes on them.
void rest_slots(const findings::snapshot::DiagnosticSnapshot& reading, std::uint16_t footprint,
                const load::LoadRequest& request, const text::Locale& locale,
                load::LoadPlanned& planned) {
  // Two passes over the table: the first gathers the offsets with a rest id, so that the second
  // can recognise a slot that modifies one of them even when it is listed ahead of it.
  const auto& table = reading.config.slots;
  std::vector<std::uint16_t> rest_offsets;
  for (const auto& slot : table) {
    if (is_rest_id(slot.slot_id)) rest_offsets.push_back(slot.offset);
  }
  const auto rests = [&](std::uint16_t offset) {
    return std::find(rest_offsets.begin(), rest_offsets.end(), offset) != rest_offsets.end();
  };
  std::vector<std::uint16_t> outside;
  for (const auto& slot : table) {
    // Three ways to qualify: a rest id, kind "control", or modifying a slot with a rest id. If
    // offset 4 has id 0x0304 and offset 5 modifies 4, both rest. Modifying a slot that was picked
    // only for its kind does not count.
    const bool candidate =
        rests(slot.offset) || slot.kind == "control" || (slot.modifies && rests(*slot.modifies));
    if (!candidate) continue;
    const std::uint16_t channel = channel_of(slot.offset);
    // Offsets start at 0, so with footprint 16 the last one inside is 15, channel 16. Those beyond
    // are reported in a note and never driven.
    if (slot.offset >= footprint) {
      outside.push_back(channel);
      continue;
    }
    // A slot without a known default rests at 0. The last field keeps that apart from a default
    // that really is 0.
    planned.rested.push_back(load::RestedSlot{channel, slot.default_value.value_or(0), slot.label,
                                              slot.default_value.has_value()});
  }
  // An explicit level wins over resting. This reads planned.overrides, so the caller must have
  // filled it first; afterwards no channel is in both lists.
  std::erase_if(planned.rested, [&](const load::RestedSlot& r) {
    return std::any_of(planned.overrides.begin(), planned.overrides.end(),
                       [&](const auto& o) { return o.first == r.channel; });
  });

  const std::string uid = reading.uid.to_string();
  if (!outside.empty()) {
    std::string channels;
    for (std::uint16_t c : outside) {
      if (!channels.empty()) channels += ", ";
      channels += std::to_string(c);
    }
    planned.notes.emplace_back(text::Message("load-slot-info-outside")
                                   .arg("uid", uid)
                                   .arg("footprint", footprint)
                                   .arg("count", static_cast<std::uint64_t>(outside.size()))
                                   .arg("channels", std::move(channels)),
                               locale);
  }
  // Written after the overridden channels were taken out, so the note lists just what will rest,
  // for example "5 (Macro) at 0, 7 at 128".
  if (!planned.rested.empty()) {
    std::string slots;
    for (const auto& r : planned.rested) {
      if (!slots.empty()) slots += ", ";
      slots += std::to_string(r.channel);
      if (r.label) slots += " (" + *r.label + ")";
      slots += " at " + std::to_string(r.value);
    }
    planned.notes.emplace_back(text::Message("load-slot-rest")
                                   .arg("uid", uid)
                                   .arg("level", request.level)
                                   .arg("count", static_cast<std::uint64_t>(planned.rested.size()))
                                   .arg("slots", std::move(slots)),
                               locale);
  }
}

}  // namespace

// The wording depends on how channels are numbered: a root with a footprint has a range to quote,
// while a footprint of 0 means the channel had to lie on some module.
load::LoadError MonitorSession::outside(std::uint16_t channel, const text::Locale& locale) const {
  const std::uint16_t footprint = baseline.config.placing_footprint();
  if (footprint > 0) {
    return load::LoadError::slot_outside(text::Sentence(text::Message("load-slot-outside")
                                                            .arg("footprint", footprint)
                                                            .arg("uid", uid.to_string())
                                                            .arg("channel", channel),
                                                        locale));
  }
  return load::LoadError::slot_outside(text::Sentence(
      text::Message("load-slot-outside-modules").arg("uid", uid.to_string()).arg("channel", channel),
      locale));
}

// Works from the baseline alone and changes nothing on the session. Refusals for sensors and
// channels come before any planning; then come the profile plan, the overrides and the rested
// slots, in that order, as each step reads what the one before left in `planned`.
Result<load::LoadPlanned, load::LoadError> MonitorSession::plan_load(
    const knowledge::quirks::ProfileLibrary& library, const load::LoadRequest& request,
    const text::Locale& locale) const {
  const findings::snapshot::DiagnosticSnapshot& reading = baseline;
  if (!watch_sensors || monitor::baseline_sensors(*this).empty()) {
    return load::LoadError::nothing_to_measure(
        text::Sentence(text::Message("load-no-sensors").arg("uid", uid.to_string()), locale));
  }
  const std::uint16_t footprint = reading.config.placing_footprint();
  // Two numberings are in use. With a root footprint, a requested channel counts from 1 within the
  // fixture; without one, it is compared with the modules' start addresses. The first channel that
  // fits neither rule in force ends the call.
  for (const auto& [channel, level] : request.slots) {
    const bool inside = footprint > 0 ? channel >= 1 && channel <= footprint
                                      : on_a_module(reading, channel);
    if (!inside) return outside(channel, locale);
  }

  load::LoadPlanned planned;
  if (footprint > 0) apply_profile_plan(reading, footprint, library, locale, planned);
  std::vector<load::LevelPair> pairs;
  if (planned.profile_plan) pairs = planned.profile_plan->slots;
  // The request goes after the profile so that one_per_channel keeps the request's value: profile
  // {2,255} and request {2,40} leave {2,40}.
  pairs.insert(pairs.end(), request.slots.begin(), request.slots.end());
  planned.overrides = one_per_channel(std::move(pairs));

  output::HoldPlan& hold = planned.plan;
  // 512 slots is a full DMX universe. Otherwise the root case leaves hold.slots at its default,
  // and the module case sets it further down.
  if (request.full_frame) hold.slots = 512;
  if (footprint > 0) {
    if (!reading.config.slots.empty()) rest_slots(reading, footprint, request, locale, planned);
    hold.fixture = uid;
    // The requested level goes in as `all`, and channels that differ from it go in `levels`.
    // Rested and overridden channels cannot clash there, because rest_slots has removed the
    // overlap.
    hold.all = request.level;
    for (const auto& r : planned.rested) hold.levels.emplace_back(r.channel, r.value);
    hold.levels.insert(hold.levels.end(), planned.overrides.begin(), planned.overrides.end());
    // With neither a slot table nor an override there is nothing to tell a dimmer from a macro
    // channel, so the whole footprint gets one level and the note says so.
    if (planned.overrides.empty() && reading.config.slots.empty()) {
      planned.notes.emplace_back(text::Message("load-unmapped")
                                     .arg("uid", uid.to_string())
                                     .arg("level", request.level),
                                 locale);
    }
    return planned;
  }

  // From here the root has no slots of its own, so the levels are listed module by module at their
  // own addresses and hold.fixture stays unset, which start_load tests to tell the two cases
  // apart.
  std::uint16_t highest = 0;
  for (const auto& module : reading.sub_devices) {
    const std::uint32_t start = module.config.start_address;
    // Capped so that the 16-bit casts below cannot wrap: start 0xFFFE with footprint 4 yields
    // 0xFFFE and 0xFFFF and then stops.
    const std::uint32_t end = std::min<std::uint32_t>(start + module.config.placing_footprint(),
                                                      0x10000);
    for (std::uint32_t channel = start; channel < end; ++channel) {
      hold.levels.emplace_back(static_cast<std::uint16_t>(channel), request.level);
      highest = std::max(highest, static_cast<std::uint16_t>(channel));
    }
  }
  if (hold.levels.empty()) {
    return load::LoadError::nothing_to_measure(
        text::Sentence(text::Message("load-no-footprint").arg("uid", uid.to_string()), locale));
  }
  // An overridden channel is now in the list twice, first at the module's level and later at its
  // own, so this append must stay after the loop.
  hold.levels.insert(hold.levels.end(), planned.overrides.begin(), planned.overrides.end());
  // Modules at 1 to 3 and 10 to 12 give 12 slots. The overrides cannot reach higher, as each was
  // checked to lie on a module.
  if (!request.full_frame) hold.slots = highest;
  planned.notes.emplace_back(
      text::Message("load-drove-modules")
          .arg("uid", uid.to_string())
          .arg("count", static_cast<std::uint64_t>(reading.sub_devices.size())),
      locale);
  return planned;
}

}  // namespace veltrix::tasks::monitor
