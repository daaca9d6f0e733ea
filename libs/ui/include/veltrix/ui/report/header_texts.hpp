#pragma once
// The texts of a unit's report header that are rules rather than values:
// the identify button's title and tooltip, ids written "0x%04X", the RDM
// protocol version, the category cell, when the reading was taken, and the
// name the device-state lines give the model. Pure.
//
//   rdm_version(0x0102)   // "1.2"
//   hex4(1)               // "0x0001"

#include <QtCore/QString>
#include <cstdint>
#include <string_view>

#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/knowledge/quirks/quirk_report.hpp"
#include "veltrix/ui/toolbox/sheet_formats.hpp"

namespace veltrix::ui {

// The high byte, a full stop and the low byte, both in decimal.
QString rdm_version(std::uint16_t protocol_version);
// The unit's category name when it gave one, else the category code as hex4.
QString category_text(const findings::snapshot::DiagnosticSnapshot& snapshot);

// "Stop Identify" while the unit identifies, else "Identify".
QString identify_title(bool identifying);
// The tooltip of the identify button: what goes out on the wire, which for a
// model that inverts IDENTIFY_DEVICE is the opposite flag.
QString identify_help(bool inverted_identify, bool identifying);

// The model's name in the known-quirk captions: the report's model, else its
// file, else "this model".
QString quirk_model(const knowledge::quirks::QuirkReport& quirks);

// The moment as an abbreviated date and a standard time with seconds in the
// locale `locale` ("en-US": "Mar 4, 2026, 2:05:09 PM"), in the time zone
// `zone` (an Olson id; empty: the system's).
QString taken_text(std::uint64_t unix_ms, std::string_view locale, std::string_view zone = {});

}  // namespace veltrix::ui
