#pragma once
// Hand-built records for the report's tests: a minimal snapshot, findings,
// sentences and sensor readings with only the fields a case needs.

#include <memory>
#include <optional>
#include <string>

#include "veltrix/findings/assess/finding.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/ui/report/report_inputs.hpp"

namespace veltrix::ui::report_test {

inline text::Sentence sentence(const std::string& id, const std::string& text) {
  return text::Sentence(id, {}, text);
}

inline findings::assess::Finding finding(findings::assess::Severity severity,
                                            const std::string& id, const std::string& text) {
  return findings::assess::Finding(severity, id, {}, text);
}

// A unit that answered nothing beyond its UID, read at a fixed moment.
inline findings::snapshot::DiagnosticSnapshot minimal_snapshot() {
  findings::snapshot::DiagnosticSnapshot s;
  s.uid = rdm::Uid{0x7FF1, 0x42};
  s.identity.uid = s.uid;
  s.taken_at_unix_ms = 1'772'633'109'000;  // 2026-03-04 14:05:09 UTC
  return s;
}

inline findings::snapshot::SensorReading sensor(std::uint8_t number, const std::string& name,
                                                   const std::string& unit, double value) {
  findings::snapshot::SensorReading r;
  r.number = number;
  r.name = name;
  r.kind = unit == "°C" ? "Temperature" : "Voltage";
  r.unit = unit;
  r.value = value;
  r.range = {0, 100};
  r.normal = {10, 40};
  return r;
}

inline ReportInputs inputs_of(findings::snapshot::DiagnosticSnapshot snapshot) {
  ReportInputs inputs;
  inputs.snapshot =
      std::make_shared<const findings::snapshot::DiagnosticSnapshot>(std::move(snapshot));
  return inputs;
}

}  // namespace veltrix::ui::report_test
