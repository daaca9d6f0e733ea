#pragma once
// ScanReport: what a line scan found. The line interface of the assistant
// server passes it through whole; its members come with the scan itself.

namespace veltrix::json {
class Codec;
}

namespace veltrix::diagnostics::scan {

struct ScanReport {
  friend bool operator==(const ScanReport&, const ScanReport&) = default;
};

const json::Codec& json_codec(const ScanReport*);

}  // namespace veltrix::diagnostics::scan
