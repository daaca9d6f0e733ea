#pragma once
// What the fixture report shows of a text a unit sent with characters that
// are not printable ASCII: its identity in the list and its label.

#include <string>

#include "veltrix/findings/snapshot/non_printable_text.hpp"

namespace veltrix::client {

// The PID in decimal, "-" and the raw bytes as sent: "130-41 FF". Two texts
// of one PID with different bytes differ.
std::string id(const findings::snapshot::NonPrintableText& entry);

// The PID's standard name as given, else "0x" and at least four upper-case
// hexadecimal digits ("0x0082").
std::string label(const findings::snapshot::NonPrintableText& entry);

}  // namespace veltrix::client
