/*
 * Gives the JSON forms of a line scan's request and its report. Each codec is built on first use
 * and shared by later callers.
 */
#include "veltrix/diagnostics/scan/scan_report.hpp"
#include "veltrix/diagnostics/scan/scan_request.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::diagnostics::scan {

const json::Codec& json_codec(const ScanRequest*) {
  // Each field is defaulted, so a request may leave out what it does not need.
  static const auto record =
      json::Record<ScanRequest>("ScanRequest", "What a line scan is asked to read.")
          .field("uid", &ScanRequest::uid, "Scan only this unit.")
          .defaulted()
          .field("all", &ScanRequest::all, "Scan every chosen unit, scanned before or not.")
          .defaulted()
          .field("symptoms", &ScanRequest::symptoms, "What the one unit came in for.")
          .defaulted();
  return record;
}

const json::Codec& json_codec(const ScanReport*) {
  // Declares no fields because ScanReport has no members; a member added there needs its field
  // here to reach the JSON.
  static const auto record = json::Record<ScanReport>("ScanReport", "What a line scan found.");
  return record;
}

}  // namespace veltrix::diagnostics::scan
