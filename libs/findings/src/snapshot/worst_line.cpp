// The one line a rig sheet shows for a snapshot: its most severe finding,
// uncleared status message or sensor reading.

#include <string>

#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/json/value_reader.hpp"

namespace veltrix::findings::snapshot {
namespace {

// Shortest digits that read back, never an exponent, no ".0" on a whole number.
std::string plain_number(double x) {
  std::string s = json::float_words(x);
  if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
  return s;
}

}  // namespace

std::optional<std::string> DiagnosticSnapshot::worst_line() const {
  std::optional<std::string> line;
  assess::Severity worst = assess::Severity::Ok;
  // Later candidates win ties, so each one of at least the worst severity so
  // far takes the line.
  const auto consider = [&](assess::Severity severity, const auto& make) {
    if (severity == assess::Severity::Ok || severity < worst) return;
    worst = severity;
    line = make();
  };
  for (const auto* findings : {&config.findings, &extras.findings, &self_test.findings})
    for (const assess::Finding& f : *findings) consider(f.severity, [&] { return f.text; });
  for (const StatusEntry& e : status)
    if (!e.cleared) consider(e.severity, [&] { return e.text; });
  for (const SensorReading& r : sensors)
    consider(r.severity, [&] { return r.name + " " + plain_number(r.value) + " " + r.unit; });
  return line;
}

}  // namespace veltrix::findings::snapshot
