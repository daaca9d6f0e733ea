#pragma once
// The rig sheet (one row per unit: who, where, mode, counters, worst problem,
// sensors) and the sensors sheet (one row per sensor reading), from the
// units' snapshots, for the rig table and as CSV a spreadsheet opens safely.
//
//   auto sheet = rig::csv(rig::rows(snapshots, models, locale));
//   auto sensors = rig::sensors_csv(rig::sensor_rows(snapshots));
//
// Pure functions; nothing here fails. Texts a unit or a person wrote are
// always quoted and never start a formula.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/findings/assess/severity.hpp"
#include "veltrix/knowledge/quirks/profile_library.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/rdm/uid.hpp"
#include "veltrix/rdm/universe.hpp"

namespace veltrix::tasks::rig {

// One unit's row.
struct RigRow {
  rdm::Uid uid;
  std::optional<std::string> manufacturer;  // as the snapshot has it
  std::optional<std::string> model;         // none when blank
  std::optional<std::string> label;         // none when blank
  std::optional<std::uint16_t> dmx_address;  // 1 to 512
  std::uint16_t footprint = 0;
  std::uint8_t personality = 0;
  std::optional<std::string> personality_name;
  std::optional<std::string> firmware;
  std::optional<std::uint32_t> device_hours;  // the lifetime figure where there is one
  std::optional<std::uint32_t> lamp_hours;
  std::optional<std::uint32_t> lamp_strikes;
  std::optional<std::uint32_t> power_cycles;
  std::size_t sub_devices = 0;
  findings::assess::Severity rollup = findings::assess::Severity::Ok;
  std::uint64_t scanned_at_unix_ms = 0;
  std::optional<std::string> notes;
  std::optional<rdm::PortAddress> universe;
  std::optional<std::string> serial;
  bool serial_blank = false;
  std::size_t sensors = 0;      // root and sub-devices
  std::size_t sensors_out = 0;  // rated above ok; 0 while starting
  bool starting = false;        // two or more readings, every raw value 0
  std::vector<std::string> lifetime;  // counters whose value is a lifetime figure

  friend bool operator==(const RigRow&, const RigRow&) = default;
};

// One sensor reading's row.
struct SensorRow {
  rdm::Uid uid;
  std::optional<rdm::PortAddress> universe;
  std::optional<std::string> label;
  std::string sensor;
  std::optional<std::string> kind;
  std::optional<std::string> unit;
  double value = 0;
  std::optional<double> lowest;
  std::optional<double> highest;
  std::optional<double> normal_min;
  std::optional<double> normal_max;
  std::uint64_t read_at = 0;
  std::uint8_t number = 0;
  std::optional<std::uint16_t> sub_device;  // none for the root device

  friend bool operator==(const SensorRow&, const SensorRow&) = default;
};

// One CSV cell: plain (numbers, UIDs, times, the sheet's own words) is quoted
// only when it must be; text (what a unit or a person wrote) always is.
struct Cell {
  std::string text;
  bool is_text = false;
};

// The text with an apostrophe in front when it begins with +, -, =, @, a tab
// or a carriage return, so that a spreadsheet does not read a formula.
std::string inert(std::string_view text);
// The cell's CSV form.
std::string escape(const Cell& cell);
// Appends the escaped cells joined by commas and one line feed.
void push_line(std::string& out, std::span<const Cell> cells);
// A number with four decimals, trailing zeros and point removed ("-0" is "0");
// an empty plain cell for none.
Cell num(std::optional<double> value);

// One snapshot's row.
RigRow row(const findings::snapshot::DiagnosticSnapshot& snapshot, const knowledge::quirks::ProfileLibrary& models,
           const text::Locale& locale);
// One row per snapshot, in sheet order: by universe (none first), start
// address (1 to 512 first, ascending), then UID.
std::vector<RigRow> rows(std::span<const findings::snapshot::DiagnosticSnapshot> snapshots,
                         const knowledge::quirks::ProfileLibrary& models, const text::Locale& locale);
// The rig sheet: 21 columns, a header line, one line per row.
std::string csv(std::span<const RigRow> rows);

// Every reading of every unit, units in sheet order, root readings then each
// sub-device's.
std::vector<SensorRow> sensor_rows(std::span<const findings::snapshot::DiagnosticSnapshot> snapshots);
// The sensors sheet: 14 columns.
std::string sensors_csv(std::span<const SensorRow> rows);

const json::Codec& json_codec(const RigRow*);

}  // namespace veltrix::tasks::rig
