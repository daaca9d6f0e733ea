#pragma once
// What the fixture report and the fixture rows show of a unit's device
// extras: the serial and where it came from, the orientation settings and
// the DMX512 stream counters in words, and whether there is anything to show.

#include <optional>
#include <string>

#include "veltrix/findings/snapshot/device_extras.hpp"

namespace veltrix::client {

// The serial to show: the serial number when there is one (blank or not),
// else "blank" when the serial parameter answered with nothing printable,
// else none. Looked up as a translated text.
std::optional<std::string> serial_text(const findings::snapshot::DeviceExtras& extras);

// One sentence saying where the serial came from, none when no serial
// parameter answered: "Read from SERIAL_NUMBER" (any standard PID below
// 0x8000), "Read from manufacturer PID 0x8700", or the parameter's name and
// " answered with nothing printable in it, so this unit has no serial to
// give" when it was blank. Looked up as translated texts.
std::optional<std::string> serial_source(const findings::snapshot::DeviceExtras& extras);

// The orientation settings that were read, in the order pan, tilt, swap,
// joined with ", " ("pan inverted, tilt normal, not swapped"); none when the
// unit gave none of the three.
std::optional<std::string> orientation(const findings::snapshot::DeviceExtras& extras);

// The DMX512 stream counters in words ("1200 packets, 24–512 slots, 3 with
// errors"); none without the counters, the empty text when the unit keeps
// none of the shown ones. The checksum plays no part.
std::optional<std::string> dmx_stream(const findings::snapshot::DeviceExtras& extras);

// Whether the unit reported none of the extras worth showing: no serial, no
// product details, tags, presets or findings, no URL, no setting in words, no
// unit number, burn-in or identify timeout, no orientation, no identify,
// self-test or power-off state, no preset info, dimmer or counters, no
// controller flags, queued sensors or proxied devices (an empty list that was
// answered counts as something), and no discovery flag. The product category
// and the serial's blank flag play no part.
bool is_empty(const findings::snapshot::DeviceExtras& extras);

}  // namespace veltrix::client
