/*
 * Compares a discovery of an RDM line with what the captures store remembers and words the outcome
 * as findings. roster() fetches the newest stored line for a universe and passes it to
 * roster_against(), which sorts units into missing and arrived and builds a sentence for each
 * group that is not empty. across_universes() works on several universes together: it notes where
 * each UID was seen, reports units on two or more, and with a store also reports units that
 * changed universe. This code reads the store without writing to it, so a caller must record the
 * new line after comparing, not before. The codecs at the end describe the results as JSON
 * records.
 */
#include "veltrix/tasks/roster/roster.hpp"

#include <algorithm>
#include <limits>
#include <map>

#include "veltrix/core/utf8.hpp"
#include "veltrix/state/files/stamp.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/rdm/pid/text/device_text.hpp"

namespace veltrix::tasks::roster {

using rdm::Uid;

namespace {

// A text of nothing but white space counts as no text: "   " trims to empty, so unit_name moves on
// to its next candidate.
bool blank(const std::string& text) {
  return core::utf8::trim_white_space(text).empty();
}

// Absent stays absent, but a text that is present and blank passes through unchanged, so callers
// still have to test with blank().
std::optional<std::string> roster_text(const std::optional<rdm::pid::text::Text>& text) {
  if (!text) return std::nullopt;
  return text->shown;
}

// A unit counts as on the line even when discovery could not settle it, so one that slips from
// resolved to unresolved is not taken for gone.
bool lists(const stores::captures::LineRecord& record, const Uid& uid) {
  const auto in = [&](const std::vector<Uid>& v) {
    return std::find(v.begin(), v.end(), uid) != v.end();
  };
  return in(record.uids) || in(record.unresolved);
}

// "{name} ({uid})", named from the unit's newest snapshot when there is one.
std::string unit_text(const stores::captures::Captures* store, const Uid& uid) {
  // Both stay empty with a null store or a unit that has no snapshot. unit_name then falls back to
  // the maker or "fixture", and the UID in parentheses still tells such units apart.
  std::optional<std::string> label, model;
  if (store) {
    if (auto s = store->latest_snapshot(uid)) {
      label = roster_text(s->identity.device_label);
      model = roster_text(s->identity.model_description);
    }
  }
  return unit_name(uid, label, model) + " (" + uid.to_string() + ")";
}

std::string joined(const std::vector<std::string>& parts, const char* between) {
  std::string out;
  // The separator goes in front of a part once something has been written, so {"a", "b"} with "; "
  // gives "a; b" and an empty list gives an empty string.
  for (const std::string& p : parts) out += (out.empty() ? "" : between) + p;
  return out;
}

}  // namespace

// Takes the first usable name in the order label, model, maker, "fixture". With a label of "  "
// and a model of "Spot 300" the result is "Spot 300". It is never empty unless the maker's own
// name is.
std::string unit_name(const Uid& uid, const std::optional<std::string>& label,
                      const std::optional<std::string>& model) {
  if (label && !blank(*label)) return *label;
  if (model && !blank(*model)) return *model;
  if (auto maker = uid.manufacturer_name()) return std::string(*maker);
  return "fixture";
}

std::optional<Roster> roster(const stores::captures::Captures& store,
                             std::optional<rdm::PortAddress> universe,
                             std::span<const Uid> found, std::span<const Uid> unresolved,
                             const text::Locale& locale) {
  // The largest possible time as the bound makes this the newest record kept for the universe. A
  // line already recorded for the current discovery would therefore be compared with itself.
  auto previous =
      store.last_line_before(universe, std::numeric_limits<std::uint64_t>::max());
  if (!previous) return std::nullopt;
  return roster_against(store, *previous, found, unresolved, locale);
}

Roster roster_against(const stores::captures::Captures& store, const stores::captures::LineRecord& previous,
                      std::span<const Uid> found, std::span<const Uid> unresolved,
                      const text::Locale& locale) {
  // Settled and unresolved units are pooled on both sides, so a unit that only changed between
  // those two states is neither missing nor arrived. Settled units come first, which fixes the
  // order of both result lists.
  std::vector<Uid> expected = previous.uids;
  expected.insert(expected.end(), previous.unresolved.begin(), previous.unresolved.end());
  std::vector<Uid> current(found.begin(), found.end());
  current.insert(current.end(), unresolved.begin(), unresolved.end());
  const auto in = [](const std::vector<Uid>& v, const Uid& u) {
    return std::find(v.begin(), v.end(), u) != v.end();
  };

  Roster out;
  out.universe = previous.universe;
  out.previous_at_unix_ms = previous.at_unix_ms;
  // Both totals include unresolved units: three settled and one unresolved last time against three
  // settled now gives expected 4 and found 3.
  out.expected = expected.size();
  out.found = current.size();
  for (const Uid& u : expected) {
    if (in(current, u)) continue;
    MissingFixture m{u, std::nullopt, std::nullopt, std::nullopt};
    // Without a snapshot the entry keeps just its UID, and the sentence below leaves out the "last
    // captured" part.
    if (auto s = store.latest_snapshot(u)) {
      m.label = roster_text(s->identity.device_label);
      // A blank label is dropped so that the field reads as absent in the result, not as a string
      // of spaces.
      if (m.label && blank(*m.label)) m.label.reset();
      m.model = roster_text(s->identity.model_description);
      m.last_captured_unix_ms = s->taken_at_unix_ms;
    }
    out.missing.push_back(std::move(m));
  }
  for (const Uid& u : current)
    if (!in(expected, u)) out.arrived.push_back(u);

  const std::string when = state::files::iso8601(previous.at_unix_ms);
  if (!out.missing.empty()) {
    std::vector<std::string> units;
    for (const MissingFixture& m : out.missing) {
      std::string unit = unit_name(m.uid, m.label, m.model) + " (" + m.uid.to_string();
      // The first ten characters of an ISO 8601 time are its YYYY-MM-DD part, so the sentence
      // gives the day and the field keeps the full time.
      if (m.last_captured_unix_ms)
        unit += ", last captured " + state::files::iso8601(*m.last_captured_unix_ms).substr(0, 10);
      units.push_back(unit + ")");
    }
    // Severity is Ok for both roster findings: a changed line is reported without being rated as a
    // fault.
    out.findings.emplace_back(findings::assess::Severity::Ok,
                              text::Message("line-missing")
                                  .arg("expected", out.expected)
                                  .arg("found", out.found)
                                  .arg("count", out.missing.size())
                                  .arg("when", when)
                                  .arg("units", joined(units, "; ")),
                              locale);
  }
  if (!out.arrived.empty()) {
    std::vector<std::string> units;
    for (const Uid& u : out.arrived) {
      const auto maker = u.manufacturer_name();
      // An arrived unit is named by maker and UID alone, with no look into the store, and by the
      // bare UID when the maker is unknown.
      units.push_back(maker ? std::string(*maker) + " (" + u.to_string() + ")" : u.to_string());
    }
    out.findings.emplace_back(findings::assess::Severity::Ok,
                              text::Message("line-arrived")
                                  .arg("count", out.arrived.size())
                                  .arg("when", when)
                                  .arg("units", joined(units, "; ")),
                              locale);
  }
  return out;
}

// Findings come in two kinds: a UID present on several universes now, and a UID whose universe
// differs from the stored one. A null store is allowed and leaves out the second kind.
std::vector<findings::line::LineFinding> across_universes(const stores::captures::Captures* store,
                                                std::span<const UniverseRoll> rolls,
                                                std::uint64_t at_unix_ms,
                                                const text::Locale& locale) {
  std::map<Uid, std::vector<std::uint16_t>> noted;  // ascending UIDs
  for (const UniverseRoll& roll : rolls) {
    for (const Uid& u : roll.uids) {
      auto& on = noted[u];
      // Each universe is noted once per UID, so a UID repeated on one roll, or a universe with two
      // rolls, does not look like two universes.
      if (std::find(on.begin(), on.end(), roll.universe.value()) == on.end())
        on.push_back(roll.universe.value());
    }
  }
  const auto port_text = [](std::uint16_t value) {
    // The dereference relies on the value having come from a PortAddress, as the ones gathered in
    // noted do.
    return rdm::PortAddress::from_value(value)->to_string();
  };

  std::vector<findings::line::LineFinding> out;
  for (auto& [uid, on] : noted) {
    if (on.size() < 2) continue;
    std::sort(on.begin(), on.end());
    std::vector<std::string> texts;
    for (std::uint16_t v : on) texts.push_back(port_text(v));
    out.push_back({on,
                   {uid},
                   findings::assess::Finding(findings::assess::Severity::Warning,
                                   text::Message("line-uid-two-universes")
                                       .arg("unit", unit_text(store, uid))
                                       .arg("universes", joined(texts, ", ")),
                                   locale)});
  }

  if (store) {
    std::vector<stores::captures::LineRecord> kept;  // in roll order
    for (const UniverseRoll& roll : rolls) {
      // Reads one earlier line for each roll. A universe with no record adds nothing, and a unit
      // that came from a universe outside the rolls cannot be recognised as moved.
      if (auto r = store->last_line_before(roll.universe, at_unix_ms)) kept.push_back(*r);
    }
    for (const UniverseRoll& roll : rolls) {
      for (const Uid& uid : roll.uids) {
        // Already reported above as being on two universes, so it has no single new place to have
        // moved to.
        if (noted[uid].size() > 1) continue;
        const auto same = [&](const stores::captures::LineRecord& r) {
          return r.universe == roll.universe && lists(r, uid);
        };
        // The unit was on this universe in its earlier record too, so it has not moved, even if
        // another record also lists it.
        if (std::any_of(kept.begin(), kept.end(), same)) continue;
        const stores::captures::LineRecord* from = nullptr;
        for (const stores::captures::LineRecord& r : kept) {
          if (r.universe == roll.universe || !lists(r, uid)) continue;
          // Picks the newest record that lists the unit, and on equal times the later roll. The
          // pointer stays valid because kept no longer changes.
          if (!from || r.at_unix_ms >= from->at_unix_ms) from = &r;
        }
        if (!from || !from->universe) continue;
        out.push_back({{from->universe->value(), roll.universe.value()},
                       {uid},
                       findings::assess::Finding(findings::assess::Severity::Warning,
                                       text::Message("line-moved-universe")
                                           .arg("unit", unit_text(store, uid))
                                           .arg("from", from->universe->to_string())
                                           .arg("to", roll.universe.to_string())
                                           .arg("when", state::files::iso8601(from->at_unix_ms)),
                                       locale)});
      }
    }
  }
  // Stable, so findings of equal severity keep their order: shared UIDs ascending, then moves in
  // roll order.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    return a.finding.severity > b.finding.severity;
  });
  return out;
}

// The pointer parameter has no name and is never read; its type alone selects the overload. The
// record is a function-local static, built on the first call and shared by later ones, so the
// returned reference stays valid.
const json::Codec& json_codec(const MissingFixture*) {
  using M = MissingFixture;
  static const auto record =
      json::Record<M>("MissingFixture",
                      "A unit the last discovery listed that this one did not, with what the\n"
                      "bench remembers of it \u2014 enough to say which fixture, not just which\n"
                      "UID, is dark.")
          .field("uid", &M::uid)
          .field("label", &M::label, "DEVICE_LABEL from its newest capture, if it had one.")
          .defaulted()
          .omit_when_none()
          .field("model", &M::model, "DEVICE_MODEL_DESCRIPTION from its newest capture.")
          .defaulted()
          .omit_when_none()
          .field("last_captured_unix_ms", &M::last_captured_unix_ms,
                 "When that capture was taken. `None` for a unit discovery listed but\n"
                 "nothing ever read \u2014 a UID and a brand are all that is known.")
          .defaulted()
          .omit_when_none();
  return record;
}

// The two counts are given usize_codec explicitly, while the other fields name no codec.
const json::Codec& json_codec(const Roster*) {
  static const auto record =
      json::Record<Roster>("Roster", "This discovery against the last one.")
          .field("universe", &Roster::universe,
                 "The universe compared, on a rig; absent for a widget's one line.")
          .defaulted()
          .omit_when_none()
          .field("previous_at_unix_ms", &Roster::previous_at_unix_ms,
                 "When the discovery being compared against ran.")
          .field("expected", &Roster::expected, json::usize_codec(),
                 "How many units that discovery had \u2014 listed or unresolved.")
          .field("found", &Roster::found, json::usize_codec(), "How many this one has.")
          .field("missing", &Roster::missing,
                 "Expected and not found, in the order the last discovery listed them.")
          .field("arrived", &Roster::arrived, "Found and not expected.")
          .field("findings", &Roster::findings,
                 "The sentences: `line-missing`, `line-arrived`. Empty when the line is\n"
                 "as it was.");
  return record;
}

}  // namespace veltrix::tasks::roster
