#pragma once
// ManufacturerPids: the manufacturer parameter tables a line works with, every
// brand's table merged into one lookup by (manufacturer ID, PID).
//
//   ManufacturerPids tables;
//   tables.add(0x1234, "Acme", {{0x8001, "FAN_MODE"}});
//   tables.name(uid, 0x8001);   // "FAN_MODE" for an Acme unit, the standard name for 0x0060
//
// A plain value; its holder serialises access.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/findings/manufacturer_pids/load_error.hpp"
#include "veltrix/findings/manufacturer_pids/enum_value.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::findings::manufacturer_pids {

// One manufacturer-specific parameter of a brand.
struct PidEntry {
  std::uint16_t pid = 0;
  std::string name;
  std::optional<std::string> data_type;  // a PARAMETER_DESCRIPTION data type name ("u16")
  std::optional<bool> settable;
  std::vector<manufacturer_pids::EnumValue> labels;
  std::optional<std::uint16_t> metadata_version;  // of the E1.37-5 description
  std::optional<std::string> metadata_json;       // that description, verbatim

  friend bool operator==(const PidEntry&, const PidEntry&) = default;
};

// One brand's table file.
// What the reader cut from a table beyond what a fixture can give: names
// over the 32 characters of an E1.20 description, shown cut to 32; and past
// the 32,736 manufacturer PIDs a brand can have (0x8000 to 0xFFDF), the
// earlier entries of PIDs the table names again (the later wins in any case).
struct TableCut {
  static constexpr std::size_t kNameLength = 32;
  static constexpr std::size_t kMostPids = 0xFFDF - 0x8000 + 1;
  std::size_t names = 0;    // names cut to 32 characters
  std::size_t entries = 0;  // entries left out
  bool any() const { return names != 0 || entries != 0; }
  friend bool operator==(const TableCut&, const TableCut&) = default;
};

struct ManufacturerPidFile {
  std::uint16_t manufacturer_id = 0;  // the top 16 bits of the brand's UIDs
  std::string manufacturer;
  std::optional<std::string> source;  // where the entries came from
  std::vector<PidEntry> pids;         // in file order
  // PIDs the brand's fixtures list but will not describe; ignored by the bench.
  std::vector<std::uint16_t> wanted;
  // What read cut (never written).
  TableCut cut{};

  // Reads and checks one table file: a plain file of at most 64 MiB, UTF-8
  // (else Io), one document (else Parse, with the reader's position), every
  // PID manufacturer-specific; then cut to what a fixture can give (`cut`).
  static Result<ManufacturerPidFile, LoadError> read(const std::filesystem::path& path);

  friend bool operator==(const ManufacturerPidFile&, const ManufacturerPidFile&) = default;
};

// The ESTA block for prototypes (0x7FF0 to 0x7FFF), which the simulated
// fixtures use: tables and model files in it are for the simulated bench only.
inline bool in_prototype_block(std::uint16_t manufacturer_id) {
  return manufacturer_id >= 0x7FF0 && manufacturer_id <= 0x7FFF;
}

// The table files of a folder in load order: names ending ".json" except
// "manifest.json" and "timestamp.json", sorted by their bytes. Io when the
// folder cannot be listed.
Result<std::vector<std::filesystem::path>, LoadError> table_files(
    const std::filesystem::path& folder);

// JSON: fields in order; `source`, `data_type`, `settable`,
// `metadata_version` and `metadata_json` only when present, `labels` and
// `wanted` only when not empty; ids as HexU16. Also read as arrays of the
// field values.
const json::Codec& json_codec(const PidEntry*);
const json::Codec& json_codec(const ManufacturerPidFile*);

class ManufacturerPids {
 public:
  using Key = std::pair<std::uint16_t, std::uint16_t>;  // (manufacturer ID, PID)

  // Adds one brand's table: its name replaces an earlier one, each entry
  // replaces any earlier entry of the same key whole (a later one of the
  // same table wins too). A PID outside 0x8000-0xFFDF refuses the whole
  // table with that PID, leaving the set unchanged.
  Result<Unit, std::uint16_t> add(std::uint16_t manufacturer_id, std::string manufacturer,
                                  std::vector<PidEntry> pids);
  Result<Unit, std::uint16_t> add(ManufacturerPidFile table) {
    return add(table.manufacturer_id, std::move(table.manufacturer), std::move(table.pids));
  }

  // Adds every table file of `folder` in load order; a table of a prototype
  // manufacturer ID (0x7FF0-0x7FFF) is skipped unless `simulated`. The first
  // file that does not read ends the load, keeping what earlier files added.
  // The number of tables added.
  Result<std::size_t, LoadError> load_dir_inner(const std::filesystem::path& folder,
                                                bool simulated);

  // One line per brand: "0x1234 Acme: 12 PIDs".
  std::string summary() const;

  // The entry of the UID's manufacturer for `pid`; a standard PID is never
  // found. Valid until the set next changes.
  const PidEntry* lookup(const rdm::Uid& uid, std::uint16_t pid) const;
  // The standard name of the PID when it has one, else the table's name.
  std::optional<std::string> name(const rdm::Uid& uid, std::uint16_t pid) const;

  const std::map<Key, PidEntry>& entries() const { return entries_; }
  const std::map<std::uint16_t, std::string>& brands() const { return brands_; }

 private:
  std::map<Key, PidEntry> entries_;
  std::map<std::uint16_t, std::string> brands_;
};

}  // namespace veltrix::findings::manufacturer_pids
