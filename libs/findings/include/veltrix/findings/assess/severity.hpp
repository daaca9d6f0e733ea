#pragma once
// Severity: the traffic light of a finding, a sensor value or a whole reading.
// Ordered by rank, so the greater of two severities is the worse one.
//
//   worst({Severity::Warning, Severity::Ok})   // Severity::Warning
//   worst({})                                  // Severity::Ok

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

namespace veltrix::json {
class Codec;
}

namespace veltrix::findings::assess {

enum class Severity : std::uint8_t { Ok, Warning, Error };

// The worst severity of the sequence; ok for an empty one.
Severity worst(std::span<const Severity> severities);
Severity worst(std::initializer_list<Severity> severities);

// "ok", "warning" or "error".
std::string_view json_name(Severity severity);

// JSON form: its name as a string. Read also from the one-key object form
// {"warning": null}; any other name is refused with
// "unknown variant `<name>`, expected one of `ok`, `warning`, `error`".
// Schema "Severity": a string with an "enum" of the three names.
const json::Codec& json_codec(const Severity*);

}  // namespace veltrix::findings::assess
