#pragma once
// What a watch found: of one unit (WatchReport) or of a line
// (LineWatchReport). The assistant server passes them through whole; their
// members come with the watches themselves.

namespace veltrix::json {
class Codec;
}

namespace veltrix::diagnostics::watch {

struct WatchReport {
  friend bool operator==(const WatchReport&, const WatchReport&) = default;
};

struct LineWatchReport {
  friend bool operator==(const LineWatchReport&, const LineWatchReport&) = default;
};

const json::Codec& json_codec(const WatchReport*);
const json::Codec& json_codec(const LineWatchReport*);

}  // namespace veltrix::diagnostics::watch
