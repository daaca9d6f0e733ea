/*
 * Checks a profile that has already been read against rules its JSON form cannot express, and
 * words each breach as a sentence in the given locale. validate_profile() tests the profile's own
 * fields and its numbering, then hands totals, quirks, load plans and slot layouts to a Check,
 * which collects the sentences. No breach ends the run, so one call reports them together, and an
 * empty result means none was found. Nothing in the profile is changed.
 */
#include "veltrix/knowledge/profile/validate_profile.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string>

#include "veltrix/core/utf8.hpp"
#include "veltrix/findings/behaviour/report.hpp"
#include "veltrix/findings/manufacturer_pids/hex_u16.hpp"

namespace veltrix::knowledge::profile {
namespace {

using text::Message;

// Trims first, so a source of nothing but spaces counts as missing.
bool blank(std::string_view s) {
  return core::utf8::trim_white_space(s).empty();
}
// Needed for overload resolution: a std::string converts equally well to a string_view and to an
// optional string, so without this exact match the call would be ambiguous.
bool blank(const std::string& s) {
  return blank(std::string_view(s));
}
// An unset value counts as blank, so optional sources can be tested like required ones.
bool blank(const std::optional<std::string>& s) {
  return !s || blank(*s);
}

// Puts the separator before each name but the first: `a` and `b` give "a, b", and an empty list
// gives an empty string.
std::string joined(auto names) {
  std::string out;
  for (std::string_view n : names) {
    if (!out.empty()) out += ", ";
    out += n;
  }
  return out;
}

// Serves only the text of the unknown-quirk message; is_known() decides whether a kind is known.
// The names have to match the QuirkKind codec in quirk.cpp by hand.
constexpr std::array<std::string_view, 4> kKnownQuirks = {"identify-inverted", "fails-check",
                                                          "footprint-stuck", "label-ignored"};

bool known_check(std::string_view check) {
  return std::find(findings::behaviour::CHECKS.begin(), findings::behaviour::CHECKS.end(), check) !=
         findings::behaviour::CHECKS.end();
}

// Gathers the sentences for one file. The file name is copied but the locale is held by reference,
// so the locale must outlive the object.
class Check {
 public:
  Check(std::string_view file, const text::Locale& locale) : file_(file), locale_(locale) {}

  // Adds the file name to every message here, which is why the callers leave that argument out.
  // The wording is fixed at this point, in the locale given at construction.
  void say(Message m) { out_.emplace_back(std::move(m).arg("file", file_), locale_); }
  // A message about the personality numbered `personality`.
  void say(const char* id, std::uint8_t personality) {
    say(Message(id).arg("personality", personality));
  }
  // Callable only on an rvalue, because it moves the list out and so ends the object's use.
  std::vector<text::Sentence> take() && { return std::move(out_); }

  void totals(const std::vector<SensorProfile>& sensors);
  void quirks(const std::vector<Quirk>& quirks);
  void load(const PersonalityProfile& p, const LoadPlan& plan);
  void layout(const PersonalityProfile& p, const SlotLayout& layout);

 private:
  std::string file_;
  const text::Locale& locale_;
  std::vector<text::Sentence> out_;
};

// Looks only at sensors that claim a lifetime total. One counter may have one such sensor: if
// sensors 3 and 7 both claim `device_hours`, the message names 7, the later in the list.
void Check::totals(const std::vector<SensorProfile>& sensors) {
  std::set<std::string, std::less<>> counters;
  for (const SensorProfile& s : sensors) {
    if (!s.total) continue;
    const std::string counter(json::text_of(s.total->of));
    const auto m = [&](const char* id) {
      return Message(id).arg("number", s.number).arg("counter", counter);
    };
    if (blank(s.total->source)) say(m("validate-total-no-source"));
    if (s.total->of.is_known()) {
      // Only known counters enter the set, so an unknown name given twice is reported twice as
      // unknown and not as a duplicate.
      if (!counters.insert(counter).second) say(m("validate-duplicate-total"));
    } else {
      say(m("validate-unknown-total"));
    }
  }
}

// Tests source, kind and repetition separately, so one quirk can yield several messages.
void Check::quirks(const std::vector<Quirk>& quirks) {
  std::set<std::string, std::less<>> labels;
  for (const Quirk& q : quirks) {
    const std::string label = q.label();
    if (blank(q.source)) say(Message("validate-quirk-no-source").arg("quirk", label));
    // Comes first, so the `check` of an unknown kind is not judged: there is no rule here for
    // whether such a kind should carry one.
    if (!q.kind.is_known()) {
      say(Message("validate-unknown-quirk")
              .arg("quirk", json::text_of(q.kind))
              .arg("known", joined(kKnownQuirks)));
    } else if (q.kind == KnownQuirkKind::FailsCheck) {
      if (!q.check || !known_check(*q.check)) {
        // `named` lets the message tell a missing check from an unrecognised one, as both arrive
        // here and the missing one passes an empty `check`.
        say(Message("validate-quirk-unknown-check")
                .arg("named", q.check.has_value())
                .arg("check", q.check.value_or(""))
                .arg("known", joined(findings::behaviour::CHECKS)));
      }
    } else if (q.check) {
      say(Message("validate-quirk-stray-check")
              .arg("quirk", json::text_of(q.kind))
              .arg("check", *q.check));
    }
    // Keyed on kind and check together. Two `fails-check` entries for different rules pass; two
    // for the same rule do not, even when their sources differ.
    if (!labels.insert(label).second) say(Message("validate-duplicate-quirk").arg("quirk", label));
  }
}

void Check::load(const PersonalityProfile& p, const LoadPlan& plan) {
  // Channel 0 stands for the plan's own source, since real channels start at 1. The length is in
  // bytes, so a `°` in UTF-8 counts as two, and a text of exactly kLoadNoteMax is accepted.
  const auto too_long = [&](std::uint16_t channel, std::size_t len) {
    say(Message("validate-load-note-too-long")
            .arg("personality", p.number)
            .arg("channel", channel)
            .arg("len", len)
            .arg("max", kLoadNoteMax));
  };
  if (blank(plan.source)) say("validate-load-no-source", p.number);
  if (plan.slots.empty()) say("validate-load-empty", p.number);
  if (plan.source.size() > kLoadNoteMax) too_long(0, plan.source.size());
  std::set<std::uint16_t> channels;
  for (const LoadSlot& s : plan.slots) {
    if (s.note && s.note->size() > kLoadNoteMax) too_long(s.channel, s.note->size());
    const auto m = [&](const char* id) {
      return Message(id).arg("personality", p.number).arg("channel", s.channel);
    };
    // Channels run from 1 to the footprint inclusive: with a footprint of 12, channel 12 passes
    // while 0 and 13 are reported. With a footprint of 0, every channel is.
    if (s.channel == 0 || s.channel > p.footprint) {
      say(m("validate-load-channel").arg("footprint", p.footprint));
    }
    if (!channels.insert(s.channel).second) say(m("validate-load-duplicate"));
  }
}

void Check::layout(const PersonalityProfile& p, const SlotLayout& layout) {
  const auto& slots = layout.slots;
  // False for an empty list, so a layout without slots is not asked for the three conditional
  // sources below. Each of those is reported once per layout, however many slots call for it.
  const auto any = [&](auto pred) { return std::any_of(slots.begin(), slots.end(), pred); };
  if (blank(layout.source)) say("validate-slots-no-source", p.number);
  if (slots.empty()) say("validate-slots-empty", p.number);
  if (any([](const ProfileSlot& s) { return s.start.has_value(); }) &&
      blank(layout.starts_source)) {
    say("validate-slots-starts-no-source", p.number);
  }
  if (any([](const ProfileSlot& s) { return !s.with.empty(); }) && blank(layout.with_source)) {
    say("validate-slots-with-no-source", p.number);
  }
  if (any([](const ProfileSlot& s) { return !s.by_eye; }) && blank(layout.by_eye_source)) {
    say("validate-slots-by-eye-no-source", p.number);
  }
  std::set<std::uint16_t> channels;
  for (const ProfileSlot& s : slots) {
    const auto m = [&](const char* id) {
      return Message(id).arg("personality", p.number).arg("channel", s.channel);
    };
    if (s.channel == 0 || s.channel > p.footprint) {
      say(m("validate-slots-channel").arg("footprint", p.footprint));
    }
    if (!channels.insert(s.channel).second) say(m("validate-slots-duplicate"));
    if (blank(s.name)) say(m("validate-slots-no-name"));
    for (std::size_t i = 0; i < s.ranges.size(); ++i) {
      const SlotRange& r = s.ranges[i];
      // Reports a band that ends before it starts, or that does not start above the end of the one
      // before. After 0–31, a band 31–63 is reported and 40–63 is not, as gaps are allowed. The
      // test of `i` guards the look at the previous band.
      if (r.to < r.from || (i > 0 && r.from <= s.ranges[i - 1].to)) {
        say(m("validate-slots-ranges").arg("from", r.from).arg("to", r.to));
      }
    }
    // A slot not judged by eye is rested instead of walked, so levels to hold during its walk
    // would have no use.
    if (!s.by_eye && !s.with.empty()) say(m("validate-slots-with-not-by-eye"));
    for (const HeldLevel& h : s.with) {
      // The held channel must be another one within the footprint; it need not be listed among the
      // slots.
      if (h.channel == 0 || h.channel == s.channel || h.channel > p.footprint) {
        say(m("validate-slots-with-channel").arg("with", h.channel).arg("footprint", p.footprint));
      }
    }
  }
}

}  // namespace

std::vector<text::Sentence> validate_profile(const FixtureProfile& profile, std::string_view file,
                                             const text::Locale& locale) {
  Check check(file, locale);
  if (blank(profile.source)) check.say(Message("validate-no-source"));
  // The range is inclusive at both ends. E1.20 sets these manufacturer IDs aside for prototyping,
  // so they do not identify one maker and cannot key a model file.
  if (profile.manufacturer_id >= 0x7FF0 && profile.manufacturer_id <= 0x7FFF) {
    check.say(Message("validate-prototyping-block")
                  .arg("id", findings::manufacturer_pids::hex_id_text(profile.manufacturer_id, 16)));
  }
  // Later messages name a personality by number alone, so a repeated number would leave them
  // ambiguous.
  std::set<std::uint8_t> personalities;
  for (const PersonalityProfile& p : profile.personalities) {
    if (!personalities.insert(p.number).second) {
      check.say(Message("validate-duplicate-personality").arg("number", p.number));
    }
  }
  std::set<std::uint8_t> sensors;
  for (const SensorProfile& s : profile.sensors) {
    if (!sensors.insert(s.number).second) {
      check.say(Message("validate-duplicate-sensor").arg("number", s.number));
    }
  }
  check.totals(profile.sensors);
  check.quirks(profile.quirks);
  // Load plans, setups and layouts are walked in separate loops, so the messages come out grouped
  // by subject and then in personality order.
  for (const PersonalityProfile& p : profile.personalities) {
    if (p.load) check.load(p, *p.load);
  }
  for (const PersonalityProfile& p : profile.personalities) {
    if (!p.setup) continue;
    if (blank(p.setup->source)) check.say("validate-setup-no-source", p.number);
    if (blank(p.setup->note)) check.say("validate-setup-empty", p.number);
  }
  for (const PersonalityProfile& p : profile.personalities) {
    if (p.slots) check.layout(p, *p.slots);
  }
  return std::move(check).take();
}

}  // namespace veltrix::knowledge::profile
