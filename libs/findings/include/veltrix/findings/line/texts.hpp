#pragma once
// The texts the line findings are worded with: unit and model names, modes,
// slot runs and lists.
//
//   list({"A", "B", "C"});   // "A, B, and C"
//   span(1, 14);             // "1–14"

#include <cstdint>
#include <span>
#include <string>

#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"

namespace veltrix::findings::line {

// The model description's shown text (even if empty), else "model 0x" and
// the DEVICE_INFO model id in four upper-case hex digits.
std::string model_name(const snapshot::DiagnosticSnapshot& unit);

// "first" alone when both are one slot, else "first–last" (en dash).
std::string span(std::uint16_t first, std::uint16_t last);

// "", "A", "A and B", "A, B, and C".
std::string list(std::span<const std::string> texts);

// The unit's name and UID: "AURA-07 (4D50:0A1B2C3D)". The name is the device
// label when it holds more than white space, else the model description,
// else "fixture".
std::string unit_text(const snapshot::DiagnosticSnapshot& unit);

// The personality number, with its name in parentheses when known: "2 (16-bit)".
std::string mode_text(const snapshot::DiagnosticSnapshot& unit);

}  // namespace veltrix::findings::line
