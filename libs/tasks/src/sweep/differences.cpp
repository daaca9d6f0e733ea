// The comparison of modes: report lines, sensors and statuses under load, and
// walked channels, each told apart by the modes it was seen in.

#include "veltrix/tasks/sweep/differences.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "veltrix/json/json.hpp"

namespace veltrix::tasks::sweep {
namespace {

using findings::symptom::Evidence;
using text::Arg;
using text::Message;
using text::Sentence;

// Lines with these two ids carry the personality in their arguments, so without special care the
// same fault would look different in each mode.
constexpr std::string_view kFootprintStuck = "config-footprint-stuck";
constexpr std::string_view kFootprintDisagrees = "config-footprint-disagrees";

bool is_footprint_line(std::string_view id) {
  return id == kFootprintStuck || id == kFootprintDisagrees;
}

// The name becomes the first part of line_key, so two sections sharing one name could have their
// lines merged.
const char* section_name(findings::symptom::Section section) {
  switch (section) {
    case findings::symptom::Section::Config:
      return "Config";
    case findings::symptom::Section::State:
      return "State";
    case findings::symptom::Section::SelfTest:
      return "SelfTest";
    case findings::symptom::Section::Status:
      return "Status";
    case findings::symptom::Section::Sensors:
      return "Sensors";
    case findings::symptom::Section::Line:
      return "Line";
  }
  return "";
}

// A number argument as an integer: a float toward zero, saturated, NaN as 0.
std::optional<std::int64_t> integer_of(const Arg& arg) {
  if (arg.is_int()) return arg.as_int();
  if (!arg.is_float()) return std::nullopt;
  const double f = arg.as_float();
  if (std::isnan(f)) return 0;
  // As a double this literal rounds up to 2^63, so the test catches each value too large for the
  // cast, which would be undefined. In range, 2.9 becomes 2 and -2.9 becomes -2.
  if (f >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
  if (f <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(f);
}

// A missing argument and one that is not a number give the same empty result.
std::optional<std::int64_t> integer_arg(const Evidence& line, std::string_view name) {
  const auto it = line.sentence.args().find(name);
  if (it == line.sentence.args().end()) return std::nullopt;
  return integer_of(it->second);
}

// Splits the numbers into all but the last, and the last, so that a sentence can put its own word
// between them: {1, 2, 3} gives "1, 2" and "3". A single 5 gives "5" and an empty second part, and
// an empty list gives two empty parts.
template <class Numbers>
std::pair<std::string, std::string> listed(const Numbers& numbers) {
  std::pair<std::string, std::string> out;
  const std::size_t n = std::size(numbers);
  std::size_t i = 0;
  for (const auto& v : numbers) {
    if (n > 1 && i + 1 == n) {
      out.second = std::to_string(v);
    } else {
      if (i > 0) out.first += ", ";
      out.first += std::to_string(v);
    }
    ++i;
  }
  return out;
}

// A message naming `modes` through "sweep-modes".
Message naming(const char* id, const std::vector<std::uint8_t>& modes) {
  auto [list, last] = modes_list(modes);
  return Message(id)
      .arg("modes", std::move(list))
      .arg("last", std::move(last))
      .arg("count", static_cast<std::int64_t>(modes.size()));
}

// The set is ordered, so the personalities come out ascending and without repeats.
std::vector<std::uint8_t> as_list(const std::set<std::uint8_t>& set) {
  return {set.begin(), set.end()};
}

// One fault seen in several modes said once: the DEVICE_INFO footprint and
// every personality's own, from the lines in ascending personality order.
Sentence footprint_sentence(std::string_view id, const std::map<std::uint8_t, Evidence>& lines,
                            const text::Locale& locale) {
  // The map must not be empty. The lowest personality supplies the DEVICE_INFO footprint for the
  // whole sentence, or 0 if its line has none.
  const Evidence& lowest = lines.begin()->second;
  std::vector<std::int64_t> described;
  for (const auto& [personality, line] : lines) {
    const auto it = line.sentence.args().find("personality_footprint");
    // A line without a numeric footprint is left out of both the list and the count. Footprints 16
    // and 24 give described "16", described_last "24" and count 2.
    if (it == line.sentence.args().end() || !it->second.is_number()) continue;
    described.push_back(*integer_of(it->second));
  }
  auto [list, last] = listed(described);
  return Sentence(Message(id == kFootprintStuck ? "sweep-footprint-stuck"
                                                : "sweep-footprint-disagrees")
                      .arg("footprint", integer_arg(lowest, "footprint").value_or(0))
                      .arg("described", std::move(list))
                      .arg("described_last", std::move(last))
                      .arg("count", static_cast<std::int64_t>(described.size())),
                  locale);
}

// Holds one line as each mode showed it, and the position of the first mode that had it.
struct LineEntry {
  std::map<std::uint8_t, Evidence> by_personality;
  std::size_t first_seen = 0;
};

void line_differences(const std::vector<const SweepColumn*>& modes, const text::Locale& locale,
                      std::vector<SweepDifference>& out) {
  std::map<std::string, LineEntry> tally;
  for (std::size_t position = 0; position < modes.size(); ++position) {
    const SweepColumn& mode = *modes[position];
    for (const Evidence& line : mode.lines) {
      auto [it, fresh] = tally.try_emplace(line_key(line));
      if (fresh) it->second.first_seen = position;
      // If a mode shows two lines with the same key, the first is kept.
      it->second.by_personality.try_emplace(mode.personality, line);
    }
  }
  std::vector<const LineEntry*> kept;
  // A line present in each mode is no difference. Comparing the sizes relies on the checked
  // columns having distinct personalities, as the map counts each personality once.
  for (const auto& [key, entry] : tally)
    if (entry.by_personality.size() < modes.size()) kept.push_back(&entry);
  // The tally is in key order; this puts lines in the order of the modes that first showed them,
  // with key order kept inside one mode.
  std::stable_sort(kept.begin(), kept.end(), [](const LineEntry* a, const LineEntry* b) {
    return a->first_seen < b->first_seen;
  });
  for (const LineEntry* entry : kept) {
    SweepDifference d;
    d.kind = DifferenceKind::Line;
    for (const auto& [personality, line] : entry->by_personality)
      d.personalities.push_back(personality);
    d.sentence = Sentence(naming("sweep-only-in", d.personalities), locale);
    // The lowest personality's wording stands for all of them, so a sensor line shows the value
    // read in that mode.
    d.line = entry->by_personality.begin()->second;
    if (d.personalities.size() >= 2 && is_footprint_line(d.line->sentence.id()))
      d.line->sentence = footprint_sentence(d.line->sentence.id(), entry->by_personality, locale);
    out.push_back(std::move(d));
  }
}

struct SensorEntry {
  std::string name;
  std::set<std::uint8_t> moved_in;
};

struct StatusEntry {
  Evidence line;
  std::set<std::uint8_t> appeared_in;
};

// Compares only modes that have a load result, and needs at least two of them, since a single one
// has nothing to differ from.
void load_differences(const std::vector<const SweepColumn*>& modes, const text::Locale& locale,
                      std::vector<SweepDifference>& out) {
  std::vector<const SweepColumn*> loads;
  for (const SweepColumn* mode : modes)
    if (mode->load) loads.push_back(mode);
  if (loads.size() < 2) return;

  std::map<std::pair<std::uint16_t, std::uint8_t>, SensorEntry> sensors;
  std::map<std::string, StatusEntry> statuses;
  for (const SweepColumn* mode : loads) {
    for (const load::SensorMovement& m : mode->load->movements) {
      if (!m.moved) continue;
      // Sensor numbers are paired with the sub-device, so the same number on two modules stays two
      // sensors. The name comes from the first mode in which the sensor moved.
      auto [it, fresh] = sensors.try_emplace({m.sub_device, m.number});
      if (fresh) it->second.name = m.name;
      it->second.moved_in.insert(mode->personality);
    }
    for (const findings::snapshot::StatusEntry& status : mode->load->status_appeared) {
      Evidence line = findings::symptom::status_evidence(status, locale);
      // line_key does not read seen, so the reset changes the reported line but not how lines are
      // grouped.
      line.seen.reset();
      auto [it, fresh] = statuses.try_emplace(line_key(line));
      if (fresh) it->second.line = std::move(line);
      it->second.appeared_in.insert(mode->personality);
    }
  }
  for (const auto& [at, entry] : sensors) {
    // Measured against the modes with a load result, not all checked modes. With three such modes,
    // a sensor that moved in two is reported and one that moved in all three is not.
    if (entry.moved_in.size() >= loads.size()) continue;
    SweepDifference d;
    d.kind = DifferenceKind::SensorMoved;
    d.personalities = as_list(entry.moved_in);
    d.sentence = Sentence(naming("sweep-sensor-moved-only-in", d.personalities)
                              .arg("module", at.first)
                              .arg("name", entry.name),
                          locale);
    out.push_back(std::move(d));
  }
  for (const auto& [key, entry] : statuses) {
    if (entry.appeared_in.size() >= loads.size()) continue;
    SweepDifference d;
    d.kind = DifferenceKind::AppearedUnderLoad;
    d.personalities = as_list(entry.appeared_in);
    d.line = entry.line;
    d.sentence = Sentence(naming("sweep-appeared-only-in", d.personalities), locale);
    out.push_back(std::move(d));
  }
}

struct Judged {
  std::optional<std::string> name;
  std::set<std::uint8_t> failed;
  std::set<std::uint8_t> passed;
};

// Unlike the other two comparisons, this one reports a channel that failed in each mode as well,
// and it works with a single mode.
void channel_differences(const std::vector<const SweepColumn*>& modes, const text::Locale& locale,
                         std::vector<SweepDifference>& out) {
  std::map<std::uint16_t, Judged> channels;
  for (const SweepColumn* mode : modes) {
    if (!mode->walk) continue;
    for (const walk::WalkedChannel& c : mode->walk->channels) {
      // Creates the entry even for a verdict that is neither Pass nor Fail; the test for an empty
      // failed set drops it later.
      Judged& judged = channels[c.channel];
      if (c.verdict == walk::Verdict::Pass) {
        judged.passed.insert(mode->personality);
      } else if (c.verdict == walk::Verdict::Fail) {
        judged.failed.insert(mode->personality);
        if (!judged.name && c.name && !c.name->empty()) judged.name = c.name;
      }
    }
  }
  for (const auto& [channel, judged] : channels) {
    if (judged.failed.empty()) continue;
    SweepDifference d;
    d.kind = DifferenceKind::ChannelFailed;
    d.personalities = as_list(judged.failed);
    d.sentence = Sentence(naming("sweep-channel-failed", d.personalities)
                              .arg("channel", channel)
                              .arg("named", judged.name.has_value())
                              .arg("name", judged.name.value_or(""))
                              .arg("passed_elsewhere", !judged.passed.empty()),
                          locale);
    out.push_back(std::move(d));
  }
}

}  // namespace

// Two lines are the same fault when their keys match, so whatever varies between modes without
// changing the fault must be removed here. The arguments are a copy, which leaves the line itself
// intact.
std::string line_key(const Evidence& line) {
  text::Args args = line.sentence.args();
  // A sensor reading differs from run to run: 41 in one mode and 43 in another should still give
  // one key.
  if (line.section == findings::symptom::Section::Sensors) args.erase("value");
  if (is_footprint_line(line.sentence.id())) {
    args.erase("personality");
    args.erase("personality_footprint");
  }
  std::string key = section_name(line.section);
  key += '|';
  // An absent sub-device and sub-device 0 stay distinct, as "None" and "Some(0)".
  key += line.sub_device ? "Some(" + std::to_string(*line.sub_device) + ")" : "None";
  key += '|';
  key += line.sentence.id();
  key += '|';
  key += json::write(args);
  return key;
}

std::pair<std::string, std::string> modes_list(std::span<const std::uint8_t> numbers) {
  std::vector<unsigned> widened(numbers.begin(), numbers.end());
  return listed(widened);
}

std::vector<SweepDifference> differences(std::span<const SweepColumn> columns,
                                         const text::Locale& locale) {
  std::vector<const SweepColumn*> modes;
  // Columns that were not checked are left out here, so they neither show differences nor raise
  // the number of modes a line must be seen in.
  for (const SweepColumn& c : columns)
    if (c.outcome == ColumnOutcome::Checked) modes.push_back(&c);
  std::vector<SweepDifference> out;
  // With one checked mode the first two comparisons are passed over, while failed channels are
  // still reported. Results come as lines, then load, then channels.
  if (modes.size() >= 2) {
    line_differences(modes, locale, out);
    load_differences(modes, locale, out);
  }
  channel_differences(modes, locale, out);
  return out;
}

}  // namespace veltrix::tasks::sweep
