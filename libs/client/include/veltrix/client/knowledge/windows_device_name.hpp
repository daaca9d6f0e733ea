#pragma once
// Whether Windows reserves a file name for a device, as the application
// screens the names it proposes for saved parameter tables: the part before
// the first ".", upper-cased (full Unicode), trailing spaces (U+0020) dropped,
// is CON, PRN, AUX or NUL, or COM or LPT followed by exactly one of
// "0123456789¹²³". Console and clock names (CONIN$, CLOCK$) are not screened,
// unlike the engine's own screening of the files it stores.
//
//   is_windows_device_name("aux.json") == true
//   is_windows_device_name("COM10")    == false

#include <string_view>

namespace veltrix::client {

bool is_windows_device_name(std::string_view name);

}  // namespace veltrix::client
