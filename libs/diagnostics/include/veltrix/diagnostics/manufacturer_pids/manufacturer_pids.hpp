#pragma once
// ManufacturerPids: the manufacturer parameter tables a line works with, every
// brand's table merged into one lookup by (manufacturer ID, PID).
//
//   ManufacturerPids tables;
//   tables.add(0x1234, "Acme", {{0x8001, "FAN_MODE"}});
//   tables.name(uid, 0x8001);   // "FAN_MODE" for an Acme unit, the standard name for 0x0060
//
// A plain value; its holder serialises access.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/diagnostics/snapshot/enum_value.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::diagnostics::manufacturer_pids {

// One manufacturer-specific parameter of a brand.
struct PidEntry {
  std::uint16_t pid = 0;
  std::string name;
  std::optional<std::string> data_type;  // a PARAMETER_DESCRIPTION data type name ("u16")
  std::optional<bool> settable;
  std::vector<snapshot::EnumValue> labels;

  friend bool operator==(const PidEntry&, const PidEntry&) = default;
};

class ManufacturerPids {
 public:
  using Key = std::pair<std::uint16_t, std::uint16_t>;  // (manufacturer ID, PID)

  // Adds one brand's table: its name replaces an earlier one, each entry
  // replaces any earlier entry of the same key whole (a later one of the
  // same table wins too). A PID outside 0x8000-0xFFDF refuses the whole
  // table with that PID, leaving the set unchanged.
  Result<Unit, std::uint16_t> add(std::uint16_t manufacturer_id, std::string manufacturer,
                                  std::vector<PidEntry> pids);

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

}  // namespace veltrix::diagnostics::manufacturer_pids
