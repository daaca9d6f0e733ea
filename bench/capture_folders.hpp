#pragma once
// Capture folders the assistant benchmarks read: the simulated moving
// light's snapshot, and a folder of 2,000 captures over 40 units (1,600
// snapshots, 300 repair notes, 100 monitor journals of a baseline and 60
// polls).

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "veltrix/stores/captures/repair_note.hpp"
#include "veltrix/tasks/monitor/stream_line.hpp"
#include "veltrix/findings/snapshot/take_snapshot.hpp"
#include "veltrix/knowledge/quirks/profile_library.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/rdm/sim/sim_responder.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::bench {

inline constexpr rdm::Uid kController{0x7FF0, 0x00000001};
inline constexpr rdm::Uid kAura{0x4D50, 0x0A1B2C3D};
inline constexpr std::uint64_t kStart = 1'766'000'000'000;

inline void put(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// The moving light of the simulated bench as a snapshot reads it.
inline std::optional<findings::snapshot::DiagnosticSnapshot> aura() {
  rdm::Controller controller(std::make_unique<rdm::sim::SimResponder>(rdm::sim::bench()),
                             kController, std::make_unique<testing::FakeClock>());
  const findings::manufacturer_pids::ManufacturerPids tables;
  const knowledge::quirks::ProfileLibrary library;
  auto read = findings::snapshot::take_snapshot_within(
      controller, kAura, tables, library, text::Locale(), std::chrono::seconds(300));
  if (!read) return std::nullopt;
  return read->first;
}

// A monitor journal of `baseline` and `polls` empty polls, no summary.
inline std::string journal(const findings::snapshot::DiagnosticSnapshot& baseline, int polls) {
  namespace monitor = tasks::monitor;
  std::string text = json::write(monitor::StreamLine(monitor::Baseline{baseline})) + "\n";
  for (int p = 0; p < polls; ++p)
    text += json::write(monitor::StreamLine(monitor::Poll{{}, std::nullopt, p * 1.0})) + "\n";
  return text;
}

struct Folder {
  testing::TempDir dir;
  bool ready = false;
};

// The 2,000 captures, written once per process.
inline Folder& many_captures() {
  static Folder f;
  if (f.ready) return f;
  auto snapshot = aura();
  if (!snapshot) return f;
  for (std::uint64_t i = 0; i < 2000; ++i) {
    const std::filesystem::path unit = f.dir.path() / ("unit-" + std::to_string(i % 40));
    const std::uint64_t at = kStart + i * 600'000;
    snapshot->taken_at_unix_ms = at;
    if (i % 20 < 16) {
      put(unit / (std::to_string(at) + ".json"), json::write_pretty(*snapshot));
    } else if (i % 20 < 19) {
      stores::captures::RepairNote note{kAura, at, at + 1, "reseated the fan connector", {}};
      put(unit / (std::to_string(at) + "-note.json"), json::write_pretty(note));
    } else {
      put(unit / (std::to_string(at) + ".jsonl"), journal(*snapshot, 60));
    }
  }
  f.ready = true;
  return f;
}

}  // namespace veltrix::bench
