/*
 * Gives a preset its scene as id and its times as text, converted from tenths of a second: 25
 * becomes "2.5". Three zero times give no text.
 */
#include "veltrix/client/records/preset_entry.hpp"

#include "records/plain_numbers.hpp"

namespace veltrix::client {

std::int64_t id(const findings::snapshot::PresetEntry& entry) { return entry.scene; }

std::optional<std::string> timing(const findings::snapshot::PresetEntry& entry) {
  if (entry.up_fade == 0 && entry.down_fade == 0 && entry.wait == 0) return std::nullopt;
  return "up " + one_decimal(entry.up_fade / 10.0) + " s / down " + one_decimal(entry.down_fade / 10.0) +
         " s / wait " + one_decimal(entry.wait / 10.0) + " s";
}

}  // namespace veltrix::client
