#pragma once
// SweepRecord: what a finished mode sweep found, mode by mode. Its members
// come with the sweep itself.

namespace veltrix::json {
class Codec;
}

namespace veltrix::diagnostics::sweep {

struct SweepRecord {
  friend bool operator==(const SweepRecord&, const SweepRecord&) = default;
};

const json::Codec& json_codec(const SweepRecord*);

}  // namespace veltrix::diagnostics::sweep
