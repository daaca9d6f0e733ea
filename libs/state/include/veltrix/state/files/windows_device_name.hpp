#pragma once
// Whether a file name would name a device on Windows: the name up to its first
// ".", trailing spaces dropped and upper-cased, is CON, PRN, AUX, NUL, CONIN$,
// CONOUT$, CLOCK$, or COM/LPT followed by one digit 0-9, "¹", "²" or "³".
// File names made from fixture text (model files, backup entries, GDTF files)
// are screened with it so that a store copied to Windows stays readable.
//
//   windows_device_name("con.json") == true
//   windows_device_name("Con .txt") == true
//   windows_device_name("COM10")    == false

#include <string_view>

namespace veltrix::state::files {

bool windows_device_name(std::string_view name);

}  // namespace veltrix::state::files
