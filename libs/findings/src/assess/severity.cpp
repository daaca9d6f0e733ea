/*
 * Combines severities and gives them their JSON names. Taking the maximum relies on the
 * enumerators rising from Ok through Warning to Error.
 */
#include "veltrix/findings/assess/severity.hpp"

#include <algorithm>

#include "veltrix/json/enumeration.hpp"

namespace veltrix::findings::assess {

Severity worst(std::span<const Severity> severities) {
  // Ok is the lowest value, so it is also the answer for an empty list.
  Severity out = Severity::Ok;
  for (const Severity s : severities) out = std::max(out, s);
  return out;
}

Severity worst(std::initializer_list<Severity> severities) {
  return worst(std::span<const Severity>(severities.begin(), severities.size()));
}

std::string_view json_name(Severity severity) {
  switch (severity) {
    case Severity::Ok:
      return "ok";
    case Severity::Warning:
      return "warning";
    case Severity::Error:
      return "error";
  }
  // Reached only by a value outside the enumerators. The names above must match the table in
  // json_codec.
  return "ok";
}

const json::Codec& json_codec(const Severity*) {
  static const auto codec =
      json::Enumeration<Severity>("Severity",
                                  "Traffic-light severity. Ordered so `max()` gives the worst.",
                                  {
                                      {Severity::Ok, "ok"},
                                      {Severity::Warning, "warning"},
                                      {Severity::Error, "error"},
                                  })
          .schema_as_string_enum();
  return codec;
}

}  // namespace veltrix::findings::assess
