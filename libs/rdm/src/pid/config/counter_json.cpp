/*
 * Provides the JSON codec for Counter, which pairs each enumerator with a fixed name. The table
 * stands apart from json_name(), so a new counter or a changed name has to be entered in both
 * places.
 */
#include "veltrix/json/enumeration.hpp"
#include "veltrix/rdm/pid/config/counter.hpp"

namespace veltrix::rdm::pid::config {
namespace {

// This text is carried at run time as the type's description, so its line breaks and Markdown
// marks are part of the output.
constexpr const char* kDescription =
    "The four running counters of §10.8, each a lone `u32` a controller can\n"
    "GET and — on a fixture that allows it — SET \"to a specific starting\n"
    "value\". A new lamp is the ordinary reason to set one: its hours and\n"
    "strikes go back to zero. A replacement control board is the other,\n"
    "where the *device* hours are set to what the old board said, so the\n"
    "unit's life is carried over rather than restarted. The spec lets a\n"
    "device keep DEVICE_HOURS and DEVICE_POWER_CYCLES GET-only\n"
    "(NR_UNSUPPORTED_COMMAND_CLASS on the SET); the lamp pair are written\n"
    "as settable without that caveat.";

}  // namespace

// The argument is unnamed and serves only to pick the overload. If a name here differed from
// json_name(), counter_from_key() would no longer recognise the name that JSON uses.
const json::Codec& json_codec(const Counter*) {
  // Described as a string with an "enum" of the names.
  static const auto codec = json::Enumeration<Counter>("Counter", kDescription,
                                                       {
                                                           {Counter::DeviceHours, "device_hours"},
                                                           {Counter::LampHours, "lamp_hours"},
                                                           {Counter::LampStrikes, "lamp_strikes"},
                                                           {Counter::PowerCycles, "power_cycles"},
                                                       })
                                .schema_as_string_enum();
  // Refers to the function's static object, which is initialised once even when several threads
  // make the first call together.
  return codec;
}

}  // namespace veltrix::rdm::pid::config
