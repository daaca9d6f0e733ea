#include "veltrix/state/running/interrupted_scan.hpp"

#include <algorithm>

#include "marker_listing.hpp"
#include "veltrix/state/running/marker.hpp"

namespace veltrix::state::running {
namespace fs = std::filesystem;

namespace {

std::chrono::system_clock::time_point time_of(const timespec& t) {
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec)));
}

}  // namespace

struct InterruptedScan::Reading {
  FileStamp folder;
  ListingInputs inputs;
  // Read late enough after the latest change it saw to trust its stamps.
  bool settled = false;
};

InterruptedScan::InterruptedScan(fs::path folder, Probe probe)
    : folder_(std::move(folder)), probe_(std::move(probe)) {}

InterruptedScan::~InterruptedScan() = default;

bool InterruptedScan::still_holds(const Reading& reading) const {
  if (!reading.settled) return false;
  if (stamp_of(folder_, probe_.stat) != reading.folder) return false;
  for (const auto& [path, stamp] : reading.inputs.files)
    if (stamp_of(path, probe_.stat) != stamp) return false;
  for (const auto& [pid, alive] : reading.inputs.processes)
    if (marker_process_alive(pid) != alive) return false;
  if (reading.inputs.host) {
    const auto host = probe_.hostname ? probe_.hostname() : hostname();
    if (host.value_or("") != *reading.inputs.host) return false;
  }
  return true;
}

std::shared_ptr<const std::vector<Interrupted>> InterruptedScan::runs() {
  std::lock_guard lock(mutex_);
  if (last_ && still_holds(*last_)) return runs_;

  // The time first: a change after it is stamped no earlier than it.
  const auto read_at = probe_.now ? probe_.now() : std::chrono::system_clock::now();
  auto reading = std::make_unique<Reading>();
  reading->folder = stamp_of(folder_, probe_.stat);
  auto found = list_markers(folder_, probe_.hostname, probe_.stat, &reading->inputs);
  ++readings_;
  if (!reading->folder.exists) {
    // Nothing to list; the folder's coming into being changes its stamp.
    reading->settled = true;
  } else {
    timespec latest = reading->folder.changed;
    for (const auto& [path, stamp] : reading->inputs.files)
      if (stamp.exists && (stamp.changed.tv_sec > latest.tv_sec ||
                           (stamp.changed.tv_sec == latest.tv_sec &&
                            stamp.changed.tv_nsec > latest.tv_nsec)))
        latest = stamp.changed;
    const bool whole_seconds =
        reading->folder.changed.tv_nsec == 0 && reading->folder.modified.tv_nsec == 0;
    reading->settled = read_at >= time_of(latest) + (whole_seconds ? kCoarseSettling : kSettling);
  }
  last_ = std::move(reading);
  if (!runs_ || *runs_ != found)
    runs_ = std::make_shared<const std::vector<Interrupted>>(std::move(found));
  return runs_;
}

std::uint64_t InterruptedScan::readings() const {
  std::lock_guard lock(mutex_);
  return readings_;
}

}  // namespace veltrix::state::running
