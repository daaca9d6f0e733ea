/*
 * Turns diagnostic snapshots into two tables, one row per unit and one row per sensor reading, and
 * writes each as CSV; the unit rows also have a JSON form. Both tables take their snapshots
 * through one shared ordering, so units appear in the same sequence in each. Building rows and
 * writing them are separate steps: the row builders settle what is known and leave the rest unset,
 * and the writers turn unset values into empty cells. Every CSV cell is either text, which is
 * quoted and made inert, or plain, which is left as a number or fixed word where it can be.
 */
#include "veltrix/tasks/rig/rig.hpp"

#include <algorithm>
#include <charconv>
#include <numeric>
#include <tuple>

#include "veltrix/core/utf8.hpp"
#include "veltrix/state/files/stamp.hpp"
#include "veltrix/knowledge/lifetime/lifetime.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/rdm/pid/text/device_text.hpp"

namespace veltrix::tasks::rig {

using findings::snapshot::DiagnosticSnapshot;
using findings::snapshot::SensorReading;

namespace {

// Text that is empty or only white space becomes no value at all, so a row never shows a blank as
// if the unit had said something. Other text is returned untrimmed: the trimming serves the test
// only.
std::optional<std::string> not_blank(std::optional<std::string> text) {
  if (text && core::utf8::trim_white_space(*text).empty()) return std::nullopt;
  return text;
}

std::optional<std::string> rig_text(const std::optional<rdm::pid::text::Text>& text) {
  if (!text) return std::nullopt;
  return not_blank(text->shown);
}

const char* severity_word(findings::assess::Severity s) {
  switch (s) {
    case findings::assess::Severity::Ok:
      return "ok";
    case findings::assess::Severity::Warning:
      return "warning";
    // Anything that is neither `Ok` nor `Warning` reads as "error", including a severity added
    // later.
    default:
      return "error";
  }
}

// The sheet order's key: universe (none first), an address of 1 to 512
// ascending before any other, then the UID.
auto order_key(const std::optional<rdm::PortAddress>& universe, std::uint16_t start,
               const rdm::Uid& uid) {
  // Outside 1 to 512 the number itself is replaced by 0 in the key, so such units tie on address
  // and fall back to UID order. Start 0xFFFF thus sorts after 512 in its universe, and not by its
  // value.
  const bool addressed = start >= 1 && start <= 512;
  return std::tuple(universe.has_value(), universe ? universe->value() : 0, !addressed,
                    addressed ? start : 0, uid);
}

// Sorts pointers, not snapshots, so nothing large is copied. They point into the caller's span and
// hold only while it does. The sort is stable: two snapshots of one unit with equal keys stay in
// the order given.
std::vector<const DiagnosticSnapshot*> in_sheet_order(
    std::span<const DiagnosticSnapshot> snapshots) {
  std::vector<const DiagnosticSnapshot*> out;
  for (const auto& s : snapshots) out.push_back(&s);
  std::stable_sort(out.begin(), out.end(), [](const auto* a, const auto* b) {
    return order_key(a->universe, a->config.start_address, a->uid) <
           order_key(b->universe, b->config.start_address, b->uid);
  });
  return out;
}

Cell plain(std::string text) { return Cell{std::move(text), false}; }
// Text cells carry the flag that makes `escape` quote them, and pass through `inert` first. A
// missing text still comes out as a pair of quotes, while a missing number comes out as nothing
// between the commas.
Cell text_cell(const std::optional<std::string>& text) {
  return Cell{text ? inert(*text) : std::string(), true};
}
template <class T>
Cell number_cell(const std::optional<T>& value) {
  return plain(value ? std::to_string(*value) : std::string());
}

// The fallback for a counter without a lifetime entry. Any name other than the first three returns
// power cycles, so a new counter needs its own branch here.
std::optional<std::uint32_t> snapshot_counter(const findings::snapshot::Counters& c,
                                                       std::string_view name) {
  if (name == "device_hours") return c.device_hours;
  if (name == "lamp_hours") return c.lamp_hours;
  if (name == "lamp_strikes") return c.lamp_strikes;
  return c.power_cycles;
}

}  // namespace

std::string inert(std::string_view text) {
  // A spreadsheet can take a cell starting with one of these characters as a formula, and a
  // leading apostrophe makes it text: "-12V rail" becomes "'-12V rail". Only the first character
  // counts, and the empty test must come first because it is read by index.
  if (!text.empty() && (text[0] == '+' || text[0] == '-' || text[0] == '=' || text[0] == '@' ||
                        text[0] == '\t' || text[0] == '\r'))
    return "'" + std::string(text);
  return std::string(text);
}

std::string escape(const Cell& cell) {
  // Plain cells are quoted only when they must be. The semicolon is on the list because some
  // spreadsheet locales split columns on it.
  const bool quoted =
      cell.is_text || cell.text.find_first_of("\n\r\",;") != std::string::npos;
  if (!quoted) return cell.text;
  std::string out = "\"";
  for (const char c : cell.text) {
    // A quote inside a quoted cell is written twice, so 5" wide comes out as "5"" wide".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

void push_line(std::string& out, std::span<const Cell> cells) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i) out += ',';
    out += escape(cells[i]);
  }
  out += '\n';
}

// Writes a number with at most four decimals and no trailing zeros. `to_chars` ignores the locale,
// so the decimal mark is a point everywhere and can't be mistaken for a column break.
Cell num(std::optional<double> value) {
  if (!value) return plain("");
  // The largest double has 309 digits before the point; with sign, point and four decimals that is
  // 315 characters, so the conversion always fits.
  char buffer[400];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, *value,
                                 std::chars_format::fixed, 4).ptr;
  std::string text(buffer, end);
  // 21.5000 becomes 21.5, and 40.0000 becomes "40." and then 40. The zeros are stripped only when
  // there is a point, which also ends the loop. Infinity and NaN have none and pass unchanged.
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  // A tiny negative such as -0.00001 rounds to -0.0000 and is stripped to "-0", which is shown as
  // plain 0.
  if (text == "-0") text = "0";
  return plain(std::move(text));
}

// Condenses one snapshot into a row. Whether the sensors are still starting is settled first,
// because it decides if ratings and lifetime figures are used at all.
RigRow row(const DiagnosticSnapshot& s, const knowledge::quirks::ProfileLibrary& models,
           const text::Locale& locale) {
  RigRow r;
  std::vector<const SensorReading*> readings;
  for (const auto& x : s.sensors) readings.push_back(&x);
  for (const auto& sub : s.sub_devices)
    for (const auto& x : sub.sensors) readings.push_back(&x);
  r.sensors = readings.size();
  // Two or more readings, all raw zero, count as sensors that have not begun to report. A single
  // zero isn't enough, and the size test also stops `all_of` from being true for a unit without
  // sensors.
  r.starting = readings.size() >= 2 &&
               std::all_of(readings.begin(), readings.end(), [](auto* x) { return x->raw == 0; });

  std::vector<std::string> notes;
  std::optional<knowledge::lifetime::Lifetime> figures;
  if (r.starting) {
    notes.push_back(
        text::Sentence(text::Message("rig-sensors-starting").arg("count", r.sensors), locale)
            .text());
  } else {
    // Ratings are counted only here: while the sensors are starting, their zeros would be counted
    // as faults.
    r.sensors_out = static_cast<std::size_t>(std::count_if(
        readings.begin(), readings.end(),
        [](auto* x) { return x->severity != findings::assess::Severity::Ok; }));
    figures = knowledge::lifetime::lifetime(s, models.get(s.uid.manufacturer_id, s.identity.info.model_id),
                                 locale);
  }
  // These slots pair by index with `COUNTERS`, so both must keep the same order, and the list of
  // names must not outgrow the four slots.
  std::optional<std::uint32_t>* counters[] = {&r.device_hours, &r.lamp_hours, &r.lamp_strikes,
                                              &r.power_cycles};
  for (std::size_t i = 0; i < knowledge::lifetime::COUNTERS.size(); ++i) {
    const std::string_view name = knowledge::lifetime::COUNTERS[i];
    // A lifetime figure wins over the reported one. If a reset counter reads 7 and the lifetime is
    // 4200, the row carries 4200 and the counter is named in `lifetime`. Without figures, the
    // snapshot's own count is used.
    const knowledge::lifetime::LifetimeCounter* c = figures ? figures->get(name) : nullptr;
    *counters[i] = c ? (c->lifetime ? c->lifetime : c->reported)
                     : snapshot_counter(s.counters, name);
  }
  if (figures) {
    for (const auto& c : figures->counters)
      if (c.lifetime) r.lifetime.push_back(c.counter);
  }
  // The unread status is mentioned only when there is no worst line to give.
  if (auto worst = s.worst_line()) {
    notes.push_back(*worst);
  } else if (s.status_unread) {
    notes.push_back(s.status_unread->rollup.text());
  }
  if (figures)
    for (const auto& n : figures->notes) notes.push_back(n.text);
  // The notes are joined with single spaces in the order gathered: starting, worst problem,
  // lifetime. With none, the field is not set.
  if (!notes.empty()) {
    r.notes = notes[0];
    for (std::size_t i = 1; i < notes.size(); ++i) *r.notes += " " + notes[i];
  }

  r.uid = s.uid;
  r.manufacturer = s.manufacturer;
  r.model = rig_text(s.identity.model_description);
  r.label = rig_text(s.identity.device_label);
  if (s.config.start_address >= 1 && s.config.start_address <= 512)
    r.dmx_address = s.config.start_address;
  r.footprint = s.config.placing_footprint();
  r.personality = s.config.personality;
  r.personality_name = not_blank(s.config.personality_name);
  r.firmware = rig_text(s.identity.software_version_label);
  r.sub_devices = s.sub_devices.size();
  r.rollup = s.rollup;
  r.scanned_at_unix_ms = s.taken_at_unix_ms;
  r.universe = s.universe;
  // A blank serial and an unknown one are kept apart: the flag says the unit stores none, and
  // `serial` is then left unset.
  r.serial_blank = s.extras.serial_number_blank;
  if (!r.serial_blank) r.serial = not_blank(s.extras.serial_number);
  return r;
}

// One row per snapshot; a unit scanned twice gets two rows.
std::vector<RigRow> rows(std::span<const DiagnosticSnapshot> snapshots,
                         const knowledge::quirks::ProfileLibrary& models, const text::Locale& locale) {
  std::vector<RigRow> out;
  for (const auto* s : in_sheet_order(snapshots)) out.push_back(row(*s, models, locale));
  return out;
}

// No rows still gives the header line. `starting` and `lifetime` have no column; they are carried
// by the JSON form only.
std::string csv(std::span<const RigRow> rows) {
  static const char* const kHeader[] = {
      "uid",          "manufacturer", "model",       "label",        "dmx_address",
      "footprint",    "personality",  "personality_name", "firmware", "device_hours",
      "lamp_hours",   "lamp_strikes", "power_cycles", "sub_devices", "rollup",
      "scanned_at",   "notes",        "universe",    "serial",       "sensors",
      "sensors_out"};
  std::string out;
  std::vector<Cell> cells;
  for (const char* h : kHeader) cells.push_back(plain(h));
  push_line(out, cells);
  for (const RigRow& r : rows) {
    // The cells must follow the 21 header names one for one, since nothing checks that they line
    // up.
    cells = {
        plain(r.uid.to_string()),
        text_cell(r.manufacturer),
        text_cell(r.model),
        text_cell(r.label),
        number_cell(r.dmx_address),
        plain(std::to_string(r.footprint)),
        plain(std::to_string(r.personality)),
        text_cell(r.personality_name),
        text_cell(r.firmware),
        number_cell(r.device_hours),
        number_cell(r.lamp_hours),
        number_cell(r.lamp_strikes),
        number_cell(r.power_cycles),
        plain(std::to_string(r.sub_devices)),
        plain(severity_word(r.rollup)),
        plain(state::files::iso8601(r.scanned_at_unix_ms)),
        text_cell(r.notes),
        plain(r.universe ? std::to_string(r.universe->value()) : std::string()),
        r.serial_blank ? plain("(blank)") : text_cell(r.serial),
        plain(std::to_string(r.sensors)),
        plain(std::to_string(r.sensors_out)),
    };
    push_line(out, cells);
  }
  return out;
}

// Lists each unit's own sensors first, then those of its sub-devices. A row without a `sub_device`
// belongs to the unit itself.
std::vector<SensorRow> sensor_rows(std::span<const DiagnosticSnapshot> snapshots) {
  std::vector<SensorRow> out;
  for (const auto* s : in_sheet_order(snapshots)) {
    const auto add = [&](const SensorReading& x, std::optional<std::uint16_t> sub) {
      SensorRow r;
      r.uid = s->uid;
      r.universe = s->universe;
      r.label = rig_text(s->identity.device_label);
      r.sensor = x.name;
      r.read_at = s->taken_at_unix_ms;
      r.number = x.number;
      r.sub_device = sub;
      // A note with this prefix puts the sensor's definition in doubt, so the row keeps the raw
      // number alone, without kind, unit or ranges that depend on that definition.
      const bool wrong = std::any_of(x.notes.begin(), x.notes.end(), [](const auto& n) {
        return n.id.starts_with("sensor-definition-");
      });
      if (wrong) {
        r.value = x.raw;
      } else {
        r.kind = not_blank(x.kind);
        r.unit = not_blank(x.unit);
        r.value = x.value;
        r.lowest = x.lowest;
        r.highest = x.highest;
        // A normal range counts only when its low end is below its high end, so 0 to 0 writes
        // neither limit. After that, each end can still be dropped alone when it is marked
        // undefined.
        if (x.normal.first < x.normal.second) {
          if (!x.undefined.normal_min) r.normal_min = x.normal.first;
          if (!x.undefined.normal_max) r.normal_max = x.normal.second;
        }
      }
      out.push_back(std::move(r));
    };
    for (const auto& x : s->sensors) add(x, std::nullopt);
    for (const auto& sub : s->sub_devices)
      for (const auto& x : sub.sensors) add(x, sub.number);
  }
  return out;
}

// Has the same cell rules as `csv`, with 14 columns that must match their header by position. The
// "type" column holds `kind`. Readings go through `num`, so a negative temperature stays a number
// and gets no apostrophe.
std::string sensors_csv(std::span<const SensorRow> rows) {
  static const char* const kHeader[] = {"uid",     "universe", "label",      "sensor", "type",
                                        "unit",    "value",    "lowest",     "highest",
                                        "normal_min", "normal_max", "read_at", "number",
                                        "sub_device"};
  std::string out;
  std::vector<Cell> cells;
  for (const char* h : kHeader) cells.push_back(plain(h));
  push_line(out, cells);
  for (const SensorRow& r : rows) {
    cells = {
        plain(r.uid.to_string()),
        plain(r.universe ? std::to_string(r.universe->value()) : std::string()),
        text_cell(r.label),
        text_cell(r.sensor),
        text_cell(r.kind),
        text_cell(r.unit),
        num(r.value),
        num(r.lowest),
        num(r.highest),
        num(r.normal_min),
        num(r.normal_max),
        plain(state::files::iso8601(r.read_at)),
        plain(std::to_string(r.number)),
        number_cell(r.sub_device),
    };
    push_line(out, cells);
  }
  return out;
}

// Values go out here as the row holds them: the apostrophe of `inert` and the "(blank)" serial
// belong to the CSV only.
const json::Codec& json_codec(const RigRow*) {
  using R = RigRow;
  // The three `size_t` counts name their codec explicitly, while the other fields go by member
  // type. The fields with omit rules vanish when they have nothing to say, so a reader must take a
  // missing `starting` as false.
  static const auto record =
      json::Record<R>("RigRow",
                      "One unit of the rig: who it is, where it is patched, what it runs, its\n"
                      "counters, its worst problem and its sensors at a glance.")
          .field("uid", &R::uid)
          .field("manufacturer", &R::manufacturer)
          .field("model", &R::model)
          .field("label", &R::label)
          .field("dmx_address", &R::dmx_address)
          .field("footprint", &R::footprint)
          .field("personality", &R::personality)
          .field("personality_name", &R::personality_name)
          .field("firmware", &R::firmware)
          .field("device_hours", &R::device_hours)
          .field("lamp_hours", &R::lamp_hours)
          .field("lamp_strikes", &R::lamp_strikes)
          .field("power_cycles", &R::power_cycles)
          .field("sub_devices", &R::sub_devices, json::usize_codec())
          .field("rollup", &R::rollup)
          .field("scanned_at_unix_ms", &R::scanned_at_unix_ms)
          .field("notes", &R::notes)
          .field("universe", &R::universe)
          .defaulted()
          .omit_when_none()
          .field("serial", &R::serial)
          .defaulted()
          .omit_when_none()
          .field("serial_blank", &R::serial_blank)
          .defaulted()
          .omit_when_false()
          .field("sensors", &R::sensors, json::usize_codec())
          .field("sensors_out", &R::sensors_out, json::usize_codec())
          .field("starting", &R::starting)
          .defaulted()
          .omit_when_false()
          .field("lifetime", &R::lifetime)
          .defaulted()
          .omit_when_empty();
  return record;
}

}  // namespace veltrix::tasks::rig
