#pragma once
// SweepProgress: where an unattended mode sweep stands, as a caller follows
// it from another thread: the mode being entered or loaded, how many of the
// picked modes are done, and while a mode's load holds, how far into the
// hold it is.

#include <cstdint>
#include <optional>

namespace veltrix::json {
class Codec;
}

namespace veltrix::tasks::sweep {

struct SweepProgress {
  std::uint8_t personality = 0;     // the mode being entered or loaded
  std::uint64_t index = 0;          // modes handled so far; 0 before the first
  std::uint64_t of = 0;             // modes the sweep picked
  std::optional<double> elapsed_s;  // into the mode's hold; only while a load holds
  std::optional<double> total_s;    // the hold's length; with elapsed_s

  friend bool operator==(const SweepProgress&, const SweepProgress&) = default;
};

// JSON: {"personality", "index", "of", "elapsed_s", "total_s"} in this
// order, the two times left out when absent.
const json::Codec& json_codec(const SweepProgress*);

}  // namespace veltrix::tasks::sweep
