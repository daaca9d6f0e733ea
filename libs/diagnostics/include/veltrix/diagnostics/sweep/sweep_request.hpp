#pragma once
// SweepRequest: what a caller asks of a mode sweep. Its members come with the
// sweep itself.

namespace veltrix::diagnostics::sweep {

struct SweepRequest {
  friend bool operator==(const SweepRequest&, const SweepRequest&) = default;
};

}  // namespace veltrix::diagnostics::sweep
