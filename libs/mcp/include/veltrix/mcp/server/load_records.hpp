/*
 * Carries the arguments and answers of `load`, `sweep` and `desk_mode` between JSON and the
 * handlers as plain data. decode_arguments fills a parameter record, the BenchServer handler takes
 * it and returns a result record, and tool_result_of writes that out as the tool's answer. The
 * records check nothing themselves, so limits and UIDs are left to the code that takes them.
 */
#pragma once
// The records of `load`, `sweep` and `desk_mode`: arguments and answers.
//
// Each record is declared once with the JSON toolkit (descriptions are the
// texts assistants read in the tool schemas).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/findings/assess/severity.hpp"
#include "veltrix/knowledge/gdtf/match.hpp"
#include "veltrix/tasks/load/load_outcome.hpp"
#include "veltrix/mcp/server/scan_records.hpp"
#include "veltrix/mcp/server/sweep_tool_check.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::mcp::server {

struct SlotLevel {
  std::uint16_t channel = 0;
  std::uint8_t value = 0;
};

struct LoadParams {
  // Kept as text and parsed by the handler, so a malformed UID ends as the tool's error text and
  // not as a decoding error.
  std::string uid;
  std::optional<std::uint8_t> level;
  std::vector<SlotLevel> slots;
  // The type admits any 32-bit number, but a load holds for 1 to 600 s, so 3600 here does not mean
  // an hour of output.
  std::optional<std::uint32_t> seconds;
  std::optional<std::uint32_t> interval_ms;
  std::optional<std::uint16_t> universe;
};

struct SweepParams {
  std::string uid;
  std::vector<std::uint8_t> modes;
  std::optional<SweepToolCheck> check;
  std::optional<std::uint8_t> level;
  // In a load check this is the hold of each mode, not of the whole sweep: four modes at 30 s make
  // 120 s of output.
  std::optional<std::uint32_t> seconds;
  std::optional<std::uint32_t> interval_ms;
  std::optional<std::uint16_t> universe;
};

struct DeskModeParams {
  std::optional<std::string> fixture;
};

struct ProfilePlanResult {
  std::string file;
  std::uint8_t personality = 0;
  std::vector<SlotLevel> slots;
  std::string source;
};

struct Movement {
  std::uint16_t sub_device = 0;
  std::string name;
  std::string unit;
  double before = 0;
  double after = 0;
  // Separate from `after` because a reading can fall again before the end: 40 before, 71 at the
  // peak, 65 after.
  double peak = 0;
  double change = 0;
  bool moved = false;
  findings::assess::Severity severity_before{};
  findings::assess::Severity severity_after{};
};

struct LoadResult {
  std::string line;
  std::string uid;
  std::optional<std::string> model;
  std::optional<std::string> device_label;
  tasks::load::LoadOutcome outcome{};
  std::string summary;
  std::uint8_t level = 0;
  std::vector<SlotLevel> slots;
  std::optional<ProfilePlanResult> profile_plan;
  std::vector<SlotLevel> rested;
  double held_s = 0;
  std::size_t channels = 0;
  std::vector<Movement> sensors;
  std::vector<std::string> appeared;
  // Starts false, so a record nobody filled in does not claim that the unit has stopped being
  // driven.
  bool output_ended = false;
  std::vector<std::string> notes;
  std::vector<std::string> problems;
};

struct LibraryState {
  std::optional<std::string> dir;
  std::size_t profiles = 0;
  std::vector<std::string> problems;
};

struct DeskModeResult {
  std::string uid;
  std::optional<std::string> model;
  std::optional<std::string> device_label;
  std::optional<std::string> snapshot_path;
  std::uint64_t taken_at_unix_ms = 0;
  std::string taken_at;
  std::optional<std::string> mode;
  std::optional<knowledge::gdtf::ModeSource> mode_source;
  std::vector<std::string> mode_candidates;
  bool approximate = false;
  bool firmware_placeholder = false;
  std::vector<Issue> findings;
  knowledge::gdtf::GdtfMatch desk{};
  LibraryState library;
};

// The pointer only selects the overload by its type. Overloads stay in the records' namespace,
// where an unqualified call finds them by argument-dependent lookup.
const json::Codec& json_codec(const SlotLevel*);
const json::Codec& json_codec(const LoadParams*);
const json::Codec& json_codec(const SweepParams*);
const json::Codec& json_codec(const DeskModeParams*);
const json::Codec& json_codec(const ProfilePlanResult*);
const json::Codec& json_codec(const Movement*);
const json::Codec& json_codec(const LoadResult*);
const json::Codec& json_codec(const LibraryState*);
const json::Codec& json_codec(const DeskModeResult*);

}  // namespace veltrix::mcp::server
