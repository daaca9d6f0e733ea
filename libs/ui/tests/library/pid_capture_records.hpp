#pragma once
// Hand-built PID captures for the views' tests: a unit's capture that
// describes one parameter the library does not know.

#include <cstdint>
#include <string>

#include "veltrix/knowledge/export/pid_export.hpp"

namespace veltrix::ui::pid_capture_test {

// The capture of a unit of `manufacturer` (its id) and `model` that
// describes 0x8001 "Gobo shake", new to the library.
inline knowledge::export_::PidExport one_new_pid(std::uint16_t manufacturer_id,
                                                 const std::string& model,
                                                 const std::string& manufacturer) {
  knowledge::export_::PidExport pids;
  pids.manufacturer_id = manufacturer_id;
  pids.model = model;
  pids.file.manufacturer = manufacturer;
  pids.file.pids.resize(1);
  pids.file.pids[0].pid = 0x8001;
  pids.file.pids[0].name = "Gobo shake";
  pids.new_pids = {0x8001};
  return pids;
}

}  // namespace veltrix::ui::pid_capture_test
