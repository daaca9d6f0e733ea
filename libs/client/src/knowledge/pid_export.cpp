/*
 * Judges a PID export by its two lists and its problems, and derives a key and a file name from
 * it.
 */
#include "veltrix/client/knowledge/pid_export.hpp"

#include <cstdio>

#include "veltrix/client/knowledge/file_slug.hpp"
#include "veltrix/client/knowledge/windows_device_name.hpp"
#include "veltrix/findings/manufacturer_pids/hex_u16.hpp"

namespace veltrix::client {

bool is_empty(const knowledge::export_::PidExport& pids) {
  return pids.file.pids.empty() && pids.file.wanted.empty();
}

// One problem is enough to block the export, while one holding only wanted entries and no problems
// still passes.
bool is_proposable(const knowledge::export_::PidExport& pids) {
  return !is_empty(pids) && pids.problems.empty();
}

bool is_questions_only(const knowledge::export_::PidExport& pids) {
  return pids.file.pids.empty() && !pids.file.wanted.empty();
}

std::string offer_key(const knowledge::export_::PidExport& pids) {
  char hex[8];
  // Id 0x12AB with model "X" gives "12AB:X".
  std::snprintf(hex, sizeof hex, "%04X:", static_cast<unsigned>(pids.manufacturer_id));
  return hex + pids.model;
}

std::string suggested_file_name(const knowledge::export_::PidExport& pids) {
  const std::string& brand = pids.file.manufacturer;
  // A brand written as a hex id is no name to make a slug from; the empty result leads to the
  // fallback below.
  std::string name = brand.starts_with("0x") ? std::string() : file_slug(brand);
  // A slug such as "con" names a Windows device even with ".json" behind it.
  if (name.empty() || is_windows_device_name(name)) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04x", static_cast<unsigned>(pids.manufacturer_id));
    name = hex;
  }
  return name + ".json";
}

std::string id(const findings::manufacturer_pids::PidEntry& entry) {
  return findings::manufacturer_pids::hex_id_text(entry.pid, 16);
}

}  // namespace veltrix::client
