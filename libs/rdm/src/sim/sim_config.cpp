// Building the simulated line from the VELTRIX_SIM_ variables.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <system_error>

#include "veltrix/core/utf8.hpp"
#include "veltrix/rdm/sim/decimal.hpp"
#include "veltrix/rdm/pid/catalogue.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/sim/fixtures.hpp"
#include "veltrix/rdm/sim/quoted.hpp"
#include "veltrix/rdm/sim/sim_responder.hpp"

namespace veltrix::rdm::sim {

namespace {

using core::utf8::trim_white_space;

// The PID whose GET the slow() setting defers.
constexpr std::uint16_t kSensorValue = 0x0201;
// Seconds until a unit leaves the line when drop() is given a bare UID.
constexpr double kDefaultDropSeconds = 8.0;

// An unknown name yields the size of the list, one past the last valid index; callers compare
// against that or fall into their default case.
std::size_t index_of(std::string_view variable) {
  const auto& names = SimEnv::kVariables;
  const auto it = std::find(names.begin(), names.end(), variable);
  return static_cast<std::size_t>(it - names.begin());
}


// The items of a comma-separated list, trimmed, empty ones skipped; with each
// item as written before trimming.
struct Item {
  std::string_view written;
  std::string_view trimmed;
};
// The items are views into `list`, so that text must outlive the result. " a,, b" gives two items,
// with " a" and " b" as written and "a" and "b" trimmed.
std::vector<Item> list_items(std::string_view list) {
  std::vector<Item> items;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = list.find(',', start);
    const std::string_view written = list.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    const std::string_view trimmed = trim_white_space(written);
    if (!trimmed.empty()) items.push_back({written, trimmed});
    // Tested after the item is stored, so the text behind the last comma is included.
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return items;
}

std::optional<Uid> parse_uid(std::string_view text) {
  auto uid = Uid::parse(text);
  if (!uid) return std::nullopt;
  return *uid;
}

// "UID" or "UID:rest" split at the last ":": the UID and the rest (absent
// when the whole value is a UID). Nothing when no UID starts the value.
struct UidAndRest {
  Uid uid;
  std::optional<std::string_view> rest;
};
std::optional<UidAndRest> uid_or_split(std::string_view value) {
  // The whole value is tried first because a UID has a ":" of its own: "7FF0:00000001" must not be
  // split into "7FF0" and a rest. "7FF0:00000001:5" fails as a whole, then splits at the last
  // colon into the UID and "5".
  if (auto whole = parse_uid(value)) return UidAndRest{*whole, std::nullopt};
  const std::size_t colon = value.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  auto uid = parse_uid(value.substr(0, colon));
  if (!uid) return std::nullopt;
  return UidAndRest{*uid, value.substr(colon + 1)};
}

// A decimal floating-point number as Rust's f64 parser reads it: an optional
// sign, digits with an optional point and exponent, or inf / infinity / nan
// in any case.
std::optional<double> read_float(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::string_view body = text;
  bool negative = false;
  if (body.front() == '+' || body.front() == '-') {
    negative = body.front() == '-';
    // The sign is taken off by hand, since std::from_chars does not accept a leading "+"; it is
    // put back on the result.
    body.remove_prefix(1);
  }
  std::string lower;
  for (char c : body) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  if (lower == "inf" || lower == "infinity") {
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
  }
  if (lower == "nan") return std::numeric_limits<double>::quiet_NaN();
  // Digits, at most one point, at least one digit, then an optional exponent.
  std::size_t i = 0;
  std::size_t digits = 0;
  while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++digits;
  if (i < body.size() && body[i] == '.') {
    ++i;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++digits;
  }
  // "5." and ".5" pass, while "." alone has no digit and fails.
  if (digits == 0) return std::nullopt;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
    std::size_t exp_digits = 0;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++exp_digits;
    // An "e" needs digits after it. std::from_chars would read "1e" as 1 and stop there, so the
    // shape is checked before it is called.
    if (exp_digits == 0) return std::nullopt;
  }
  if (i != body.size()) return std::nullopt;
  double value = 0;
  const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
  // std::from_chars leaves the value untouched on a range error, so it cannot tell 1e999 from
  // 1e-999; strtod gives infinity for the first and zero or a tiny value for the second.
  if (ec == std::errc::result_out_of_range) {
    // Beyond a double's range: the sign of its magnitude decides (strtod
    // rounds to infinity or to zero; the text is plain ASCII digits here).
    const std::string copy(body);
    value = std::strtod(copy.c_str(), nullptr);
  } else if (ec != std::errc{} || end != body.data() + body.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

// `now` plus `seconds` (finite, not negative), the latest instant the clock
// can hold when the sum lies beyond it.
Instant after_seconds(Instant now, double seconds) {
  // Headroom is how far the clock can still advance. Before the epoch, subtracting the negative
  // time from the maximum would overflow, so the maximum itself is used.
  const Duration since = now.time_since_epoch();
  const Duration headroom =
      since.count() >= 0 ? Duration::max() - since : Duration::max();  // never overflows
  const double ns = seconds * 1e9;
  // Compared as doubles before the cast, because converting an out-of-range double to an integer
  // is undefined. The negated form also catches a NaN.
  if (!(ns < static_cast<double>(headroom.count()))) return Instant::max();
  const auto whole = static_cast<Duration::rep>(ns);
  // The headroom may have been rounded up on its way to double, so the integer minimum makes sure
  // that the sum cannot pass the end of the clock.
  return now + Duration(std::min(whole, headroom.count()));
}

// What reading one variable ends with: nothing (go on) or the error text.
using Outcome = std::optional<std::string>;

// Applies one variable at a time to the line it refers to. It holds views of the current name and
// value for the error texts, so both strings must stay alive during apply(). An error may leave
// the line partly changed; bench_from() then returns the error in place of the line.
class Reader {
 public:
  Reader(SimResponder& line, Instant now) : line_(line), now_(now) {}

  Outcome apply(std::string_view variable, std::string_view value) {
    variable_ = variable;
    value_ = value;
    const std::size_t i = index_of(variable);
    // The case numbers are positions in SimEnv::kVariables, so reordering that list means
    // renumbering here. Index 0, the fixture list, is used by bench_from() before any Reader
    // exists.
    switch (i) {
      case 1:
        return pace();
      case 2:
        return clone();
      case 3:
        return drop();
      case 4:
        return misbehave();
      case 5:
        return counted("is not a count of requests", 10, UINT32_MAX, [](SimDevice& u, auto n) {
          u.late =
              LateReplies{kLateDelay, std::max<std::uint32_t>(static_cast<std::uint32_t>(n), 1), 0};
        });
      case 6:
        return counted("is not a count of requests", 50, UINT32_MAX, [](SimDevice& u, auto n) {
          u.lose = LostRequests{std::max<std::uint32_t>(static_cast<std::uint32_t>(n), 1), 0};
        });
      case 7:
        return stuck_footprint();
      case 8:
        return slow();
      case 9:
        // The lambda empties the label of each listed unit; parsing and lookup stay in each_uid().
        return each_uid([](SimDevice& u) { u.device_label.clear(); });
      case 10:
        return each_uid([](SimDevice& u) { u.slots.clear(); });
      case 11:
        return pids([](SimDevice& u, const std::vector<std::uint16_t>& list) {
          // Appends to the PIDs already there, so fixtures that come with silent PIDs keep them.
          u.silent_pids.insert(u.silent_pids.end(), list.begin(), list.end());
        });
      case 12:
        return pids([](SimDevice& u, const std::vector<std::uint16_t>& list) {
          u.unanswered_set_pids.insert(u.unanswered_set_pids.end(), list.begin(), list.end());
        });
      case 13:
        return playback();
      case 14:
        // The pointer to member selects the field, which lets both no-signal variables share one
        // method.
        return no_signal(&SimDevice::startup_mode, "DMX_STARTUP_MODE");
      case 15:
        return no_signal(&SimDevice::fail_mode, "DMX_FAIL_MODE");
      case 16:
        return template_firmware();
      default:
        return std::nullopt;
    }
  }

 private:
  std::string head() const { return std::string(variable_) + "=" + quoted(value_); }
  std::string no_such_fixture() const { return head() + ": no such fixture on the line"; }
  std::string not_a_uid_start() const { return head() + " does not start with a UID"; }

  Outcome pace() {
    const auto ms = read_decimal(trim_white_space(value_));
    if (!ms) return head() + " is not a number of milliseconds";
    // Beyond what the clock's durations hold, the pace is the longest one.
    constexpr auto kMaxMs = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Duration::max()).count());
    line_.discovery_pace =
        *ms >= kMaxMs ? Duration::max() : Duration(std::chrono::milliseconds(*ms));
    return std::nullopt;
  }

  Outcome clone() {
    const auto uid = parse_uid(value_);
    if (!uid) return head() + " is not a UID";
    // The member function works on an rvalue line and its result is assigned back through the
    // reference, so bench_from() sees the change. Pointers obtained from device_mut() earlier must
    // not be kept across this.
    line_ = std::move(line_).with_clone_of(*uid);
    return std::nullopt;
  }

  Outcome drop() {
    const auto start = uid_or_split(value_);
    if (!start) return not_a_uid_start();
    double seconds = kDefaultDropSeconds;
    if (start->rest) {
      // The text after the colon is read untrimmed, so "UID: 3" is refused because of the blank.
      const auto read = read_float(*start->rest);
      // A negative, infinite or not-a-number time is no number of seconds.
      if (!read || !std::isfinite(*read) || *read < 0) {
        return head() + ": " + quoted(*start->rest) + " is not a number of seconds";
      }
      seconds = *read;
    }
    SimDevice* unit = line_.device_mut(start->uid);
    if (!unit) return no_such_fixture();
    // Counts from the single instant taken when the build began: with the default, the unit stops
    // answering 8 seconds after that.
    unit->leaves_at = after_seconds(now_, seconds);
    return std::nullopt;
  }

  Outcome misbehave() {
    // The last colon separates the UID from the rules, so a rule name cannot contain one.
    const std::size_t colon = value_.rfind(':');
    if (colon == std::string_view::npos) {
      return head() + " is not <UID>:<rule>[,<rule>\u2026]";
    }
    const auto uid = parse_uid(trim_white_space(value_.substr(0, colon)));
    if (!uid) return not_a_uid_start();
    Misbehaviour rules;
    for (const Item& item : list_items(value_.substr(colon + 1))) {
      // break_rule() returns an extended set and `rules` collects it item by item. The unit is
      // touched only after the whole list was accepted.
      auto next = rules.break_rule(item.trimmed);
      if (!next) return "VELTRIX_SIM_MISBEHAVE: " + next.error();
      rules = *next;
    }
    SimDevice* unit = line_.device_mut(*uid);
    if (!unit) return no_such_fixture();
    // Replaces whatever the fixture broke before; an empty list after the colon therefore makes it
    // break nothing.
    unit->misbehaviour = rules;
    return std::nullopt;
  }

  // "UID" or "UID:count": the count (or `fallback`) given to `set`.
  Outcome counted(std::string_view not_a_count, std::uint64_t fallback, std::uint64_t max,
                  const std::function<void(SimDevice&, std::uint64_t)>& set) {
    const auto start = uid_or_split(value_);
    if (!start) return not_a_uid_start();
    std::optional<std::uint64_t> count;
    if (start->rest) {
      // `max` bounds the count so that the setters can narrow it without loss.
      count = read_decimal(*start->rest, max);
      if (!count) return head() + ": " + quoted(*start->rest) + " " + std::string(not_a_count);
    }
    SimDevice* unit = line_.device_mut(start->uid);
    if (!unit) return no_such_fixture();
    set(*unit, count.value_or(fallback));
    return std::nullopt;
  }

  Outcome stuck_footprint() {
    const auto start = uid_or_split(value_);
    if (!start) return not_a_uid_start();
    std::optional<std::uint64_t> count;
    if (start->rest) {
      // Limited to 16 bits because the footprint is stored as one.
      count = read_decimal(*start->rest, 0xFFFF);
      if (!count) return head() + ": " + quoted(*start->rest) + " is not a count of slots";
    }
    SimDevice* unit = line_.device_mut(start->uid);
    if (!unit) return no_such_fixture();
    // Without a count the footprint sticks at the largest any personality has: footprints of 12,
    // 20 and 16 give 20. A unit without personalities keeps the one in its device info.
    if (count) {
      unit->stuck_footprint = static_cast<std::uint16_t>(*count);
    } else if (unit->personalities.empty()) {
      unit->stuck_footprint = unit->info.dmx_footprint;
    } else {
      std::uint16_t largest = 0;
      for (const auto& p : unit->personalities) largest = std::max(largest, p.footprint);
      unit->stuck_footprint = largest;
    }
    return std::nullopt;
  }

  Outcome slow() {
    // The member itself is overwritten, so the error texts below quote the trimmed value.
    value_ = trim_white_space(value_);
    const auto start = uid_or_split(value_);
    if (!start) return not_a_uid_start();
    SimAckTimer timer{5, 255, 0};
    if (start->rest) {
      const auto count = read_decimal(*start->rest, 255);
      if (!count) return head() + ": " + quoted(*start->rest) + " is not a count of deferrals";
      const auto n = static_cast<std::uint8_t>(*count);
      // An explicit count goes into both counters of the timer, and 255 as the upper limit keeps
      // it within a byte.
      timer = SimAckTimer{5, n, n};
    }
    SimDevice* unit = line_.device_mut(start->uid);
    if (!unit) return no_such_fixture();
    // Replaces a timer the fixture may already have for this PID; take_ack_timer() then spends it
    // on GETs to the root.
    unit->ack_timers.insert_or_assign(kSensorValue, timer);
    return std::nullopt;
  }

  Outcome each_uid(const std::function<void(SimDevice&)>& change) {
    // All UIDs are parsed before the first unit is changed, so a spelling error is reported ahead
    // of an unknown fixture.
    std::vector<Uid> uids;
    for (const Item& item : list_items(value_)) {
      const auto uid = parse_uid(item.trimmed);
      if (!uid) return std::string(variable_) + ": " + quoted(item.written) + " is not a UID";
      uids.push_back(*uid);
    }
    for (const Uid& uid : uids) {
      SimDevice* unit = line_.device_mut(uid);
      if (!unit) return no_such_fixture();
      change(*unit);
    }
    return std::nullopt;
  }

  Outcome pids(const std::function<void(SimDevice&, const std::vector<std::uint16_t>&)>& add) {
    // The error texts of the shared readers already name the variable, so they are passed on as
    // they are.
    auto read = uid_and_pids(variable_, value_);
    if (!read) return std::move(read).error();
    SimDevice* unit = line_.device_mut(read->first);
    if (!unit) return no_such_fixture();
    add(*unit, read->second);
    return std::nullopt;
  }

  Outcome playback() {
    auto read = uid_and_list(variable_, value_);
    if (!read) return std::move(read).error();
    SimDevice* unit = line_.device_mut(read->first);
    if (!unit) return no_such_fixture();
    // The setting can change a playback the unit supports but does not add support; the same holds
    // for no_signal().
    if (!unit->preset_playback) return head() + ": that unit has no PRESET_PLAYBACK";
    // The unit is looked up first because the scene is read against that unit's own preset
    // information.
    auto scene = sim_scene(variable_, read->second, unit->preset_info);
    if (!scene) return std::move(scene).error();
    unit->preset_playback = pid::config::PresetPlayback{{*scene}, 255};
    return std::nullopt;
  }

  Outcome no_signal(std::optional<pid::e1_37_1::NoSignalMode> SimDevice::*field,
                    std::string_view pid_name) {
    auto read = uid_and_list(variable_, value_);
    if (!read) return std::move(read).error();
    SimDevice* unit = line_.device_mut(read->first);
    if (!unit) return no_such_fixture();
    // Tests the optional that `field` selects in this unit, not the pointer to member itself.
    if (!(unit->*field)) return head() + ": that unit has no " + std::string(pid_name);
    auto mode = sim_no_signal(variable_, read->second, *unit);
    if (!mode) return std::move(mode).error();
    unit->*field = *mode;
    return std::nullopt;
  }

  Outcome template_firmware() {
    const auto uid = parse_uid(trim_white_space(value_));
    if (!uid) return head() + " is not a UID";
    SimDevice* unit = line_.device_mut(*uid);
    if (!unit) return no_such_fixture();
    *unit = SimDevice(*unit).with_template_firmware();
    return std::nullopt;
  }

  SimResponder& line_;
  Instant now_;
  std::string_view variable_;
  std::string_view value_;
};

}  // namespace

// ---- SimEnv ----

SimEnv SimEnv::from_process() {
  SimEnv env;
  for (std::size_t i = 0; i < kVariables.size(); ++i) {
    // getenv needs a terminated string, which a string_view does not promise.
    const std::string name(kVariables[i]);
    // The text is copied at once, since a later change to the environment may invalidate the
    // pointer. A variable set to an empty string is stored and counts as set.
    if (const char* value = std::getenv(name.c_str())) env.values_[i] = std::string(value);
  }
  return env;
}

SimEnv& SimEnv::set(std::string_view variable, std::string value) {
  const std::size_t i = index_of(variable);
  // A name outside kVariables is ignored without an error.
  if (i < values_.size()) values_[i] = std::move(value);
  return *this;
}

const std::optional<std::string>& SimEnv::get(std::string_view variable) const {
  // A static empty value gives the returned reference something lasting to point to for an unknown
  // name.
  static const std::optional<std::string> kNone;
  const std::size_t i = index_of(variable);
  return i < values_.size() ? values_[i] : kNone;
}

// ---- Building from the variables ----

Result<SimResponder, SimConfigError> bench_from(const SimEnv& env, Clock& clock) {
  // Read once, so the time spent building does not shift the moment at which a unit drops out.
  const Instant now = clock.now();
  auto usable = [&](std::string_view variable) -> std::optional<std::string_view> {
    const auto& value = env.get(variable);
    // Unset text and text that is not UTF-8 are treated alike: the variable is skipped, not
    // reported as an error.
    if (!value || !core::utf8::is_valid(*value)) return std::nullopt;
    return std::string_view(*value);
  };

  SimResponder line(clock);
  // The fixtures come first, because the other variables look units up on this line. A list that
  // was set but names nothing still goes to line_of(), not to the default bench.
  if (auto fixtures = usable(SimEnv::kVariables[0])) {
    std::vector<std::string_view> names;
    for (const Item& item : list_items(*fixtures)) names.push_back(item.trimmed);
    auto built = line_of(names);
    if (!built) return err(SimConfigError(SimEnv::kVariables[0], std::move(built).error()));
    // Only the units are taken over; the line itself keeps the clock it was constructed with.
    line.units = std::move(built->units);
  } else {
    line.units = bench().units;
  }

  Reader reader(line, now);
  // Applied in list order, so a clone made by index 2 is already on the line when the later
  // variables run. The first error ends the build.
  for (std::size_t i = 1; i < SimEnv::kVariables.size(); ++i) {
    const std::string_view variable = SimEnv::kVariables[i];
    const auto value = usable(variable);
    if (!value) continue;
    if (auto error = reader.apply(variable, *value)) {
      return err(SimConfigError(variable, std::move(*error)));
    }
  }
  // Done after all variables, so that units added or replaced by them get their seed too.
  for (SimDevice& unit : line.units) unit.jitter = jitter_seed(unit.uid);
  return line;
}

Result<SimResponder, SimConfigError> bench_from_env() {
  return bench_from(SimEnv::from_process());
}

// ---- Readers ----

Result<std::pair<Uid, std::string>, std::string> uid_and_list(std::string_view variable,
                                                              std::string_view value) {
  // A UID contains one colon, so the second one ends it: in "7FF0:00000001:a,b" the colons are at
  // 4 and 13, and the list is "a,b". Later colons stay in the list.
  const std::size_t first = value.find(':');
  const std::size_t second =
      first == std::string_view::npos ? std::string_view::npos : value.find(':', first + 1);
  std::optional<Uid> uid;
  if (second != std::string_view::npos) uid = parse_uid(value.substr(0, second));
  if (!uid) {
    return err(std::string(variable) + "=" + quoted(value) + " does not start with <UID>:");
  }
  // The list is copied into a string, so the result does not depend on the caller's text.
  return std::pair{*uid, std::string(value.substr(second + 1))};
}

Result<std::pair<Uid, std::vector<std::uint16_t>>, std::string> uid_and_pids(
    std::string_view variable, std::string_view value) {
  auto read = uid_and_list(variable, value);
  if (!read) return err(std::move(read).error());
  std::vector<std::uint16_t> pids;
  // The items point into read->second, which lives until the function returns. An empty list is no
  // error and yields no PIDs.
  for (const Item& item : list_items(read->second)) {
    const std::string_view t = item.trimmed;
    std::optional<std::uint16_t> found;
    // Only a lower-case "0x" starts a hex number, while its digits may be in either case: "0x02ff"
    // and "0x02FF" both give 767.
    if (t.size() > 2 && t.substr(0, 2) == "0x") {
      std::string_view hex = t.substr(2);
      if (!hex.empty() && hex.front() == '+') hex.remove_prefix(1);
      std::uint32_t v = 0;
      bool ok = !hex.empty();
      for (char c : hex) {
        int d = -1;
        if (c >= '0' && c <= '9')
          d = c - '0';
        else if (c >= 'a' && c <= 'f')
          d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
          d = c - 'A' + 10;
        // Stops at the first digit that passes 0xFFFF. Before each step v is at most 0xFFFF, so v
        // * 16 + 15 cannot overflow 32 bits, however many digits follow.
        if (d < 0 || (v = v * 16 + static_cast<std::uint32_t>(d)) > 0xFFFF) {
          ok = false;
          break;
        }
      }
      if (ok) found = static_cast<std::uint16_t>(v);
    }
    // Also reached by text that failed as hex, which ends in the shared error unless a PID has
    // that very name.
    if (!found) {
      // Searches by trying each number below 0xFFFF and comparing names exactly, case included;
      // the lowest match wins. 0xFFFF can be given in hex only.
      for (std::uint32_t n = 0; n < 0xFFFF; ++n) {
        if (pid::name(static_cast<std::uint16_t>(n)) == t) {
          found = static_cast<std::uint16_t>(n);
          break;
        }
      }
    }
    if (!found) {
      return err(std::string(variable) + ": " + quoted(t) + " is neither a PID name nor 0x hex");
    }
    pids.push_back(*found);
  }
  return std::pair{read->first, std::move(pids)};
}

Result<pid::e1_37_1::NoSignalMode, std::string> sim_no_signal(std::string_view variable,
                                                              std::string_view text,
                                                              const SimDevice& unit) {
  const std::string_view t = trim_white_space(text);
  constexpr std::string_view kLevel = "level=";
  // substr() shortens itself for text smaller than the prefix, so this comparison holds for any
  // length.
  if (t.substr(0, kLevel.size()) == kLevel) {
    const std::string_view rest = t.substr(kLevel.size());
    const auto level = read_decimal(rest, 255);
    if (!level) {
      return err(std::string(variable) + ": " + quoted(rest) + " is not a level from 0 to 255");
    }
    // "level=128" gives scene 0 with level 128, while a scene below gets level 255; the two values
    // in between are the same in both forms.
    return pid::e1_37_1::NoSignalMode{{0}, 0, 0xFFFF, static_cast<std::uint8_t>(*level)};
  }
  auto scene = sim_scene(variable, t, unit.preset_info);
  if (!scene) return err(std::move(scene).error());
  return pid::e1_37_1::NoSignalMode{{*scene}, 0, 0xFFFF, 255};
}

}  // namespace veltrix::rdm::sim
