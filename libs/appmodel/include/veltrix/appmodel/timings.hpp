#pragma once
// Timings: how often the model's loops look at the line. Tests shrink them
// (shrunk) so a watch runs its rounds in milliseconds.

#include <chrono>

namespace veltrix::appmodel {

struct Timings {
  std::chrono::milliseconds widget_watch{2000};     // the widget still listed
  std::chrono::milliseconds replug_wait{2000};      // an unplugged widget back
  std::chrono::milliseconds presence_every{30000};  // the presence watch's default
  std::chrono::milliseconds discovery_poll{250};    // a running discovery's progress
  std::chrono::milliseconds read_stop_poll{50};     // a stop asked of reads in progress
  std::chrono::milliseconds reconnect_notice{300};  // the banner saying a replugged widget is back
  std::chrono::milliseconds backup_check_most{3600000};  // the longest wait of the backup scheduler
  std::chrono::milliseconds backup_notice{8000};         // the menu's back-up-now notice
  std::chrono::milliseconds dmx_rehold{80};         // held DMX levels sent again after a change
  std::chrono::milliseconds dmx_watch{1000};        // held DMX output on a rig still standing
  std::chrono::milliseconds sweep_progress{400};    // a running mode sweep's progress
  std::chrono::milliseconds identify_hold{3000};    // each unit lit in an identify walk, from the menu

  // Every interval divided by `factor` (at least 1 ms each).
  Timings shrunk(int factor) const;

  friend bool operator==(const Timings&, const Timings&) = default;
};

}  // namespace veltrix::appmodel
