#pragma once
// DmxState: the DMX output sheet of one unit: a row per channel (DmxRow) with
// the level the technician set, or one level for a single channel or for
// every slot, and what the engine made of the levels once they were held.
// The plan derived from it is what a hold sends. A plain value; the model
// holds it as an optional field, present while the sheet is open.
//
//   DmxState sheet = ...;           // built by AppModel::send_dmx
//   sheet.rows[0].level = 200;
//   sheet.plan();                   // {all: none, levels: {{1, 200}, ...}}
//   sheet.plan_signature();         // changes with the plan or full_frame

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "veltrix/client/line/task_requests.hpp"
#include "veltrix/knowledge/profile/slot_layout.hpp"

namespace veltrix::appmodel {

// Where the rows of a sheet came from.
enum class DmxRowSource {
  Fixture,    // the unit's own slot table
  Profile,    // the slot layout of the unit's model file
  Footprint,  // neither: every channel of the footprint, unnamed
};

// One channel of the unit. Only `level` changes once the sheet is open.
struct DmxRow {
  // Whose word the row's name is.
  enum class LabelSource {
    Fixture,   // the unit's SLOT_DESCRIPTION
    Standard,  // the E1.20 name of the slot's ID
    Profile,   // the model file
    None,      // nothing named it
  };

  int channel = 0;              // 1-based within the unit's footprint
  std::optional<int> landing;   // the DMX slot it lands on; none without a usable start address
  std::string label;
  LabelSource label_source = LabelSource::None;
  std::string kind = "primary";  // the slot's kind as the engine names it
  bool is_secondary = false;     // the slot modifies another slot
  std::optional<int> default_value;  // the level the channel rests at
  std::optional<int> level;          // the level to send; none: nothing is sent for it
  std::vector<knowledge::profile::SlotRange> ranges;  // the model file's bands

  // What the model file says the current level does: the meaning of the
  // first band holding it; none without a level or a band.
  std::optional<std::string> meaning() const;

  friend bool operator==(const DmxRow&, const DmxRow&) = default;
};

// What a hold sends: one level for every slot, or (channel, level) pairs.
struct DmxPlan {
  std::optional<std::int64_t> all;
  client::LevelPairs levels;

  friend bool operator==(const DmxPlan&, const DmxPlan&) = default;
};

struct DmxState {
  // Fixed once the sheet is open.
  std::string uid;
  std::string title;
  std::optional<std::uint16_t> start_address;  // none without a snapshot
  std::optional<std::uint16_t> footprint;      // the footprint in use, uncapped; none without a snapshot
  std::vector<DmxRow> rows;                    // in channel order
  DmxRowSource row_source = DmxRowSource::Footprint;
  std::optional<std::string> profile_file;    // only with Profile rows
  std::optional<std::string> layout_source;   // only with Profile rows
  std::optional<std::string> starts_source;   // only with Profile rows
  std::optional<std::string> profile_note;    // the model-file lookup's note, when the unit reported no slots

  // Changed by the sheet.
  int channel = 1;        // the channel sent to when there are no rows
  double value = 255.0;   // the level for `channel`, or every slot with `everything`
  bool everything = false;
  bool full_frame = false;  // send all 512 slots, as a console does
  bool show_frame = false;

  // Changed by holding.
  bool running = false;  // a first hold of this sheet is in flight
  bool held = false;     // this sheet's levels are on the line
  std::optional<std::pair<std::uint16_t, std::uint16_t>> placed;  // (start address, footprint) the engine placed

  // `value` rounded half away from zero; with `everything` that level for
  // every slot, else the rows' levels, else (`channel`, level).
  DmxPlan plan() const;
  // The rows that have a level, in row order, as (channel, level).
  client::LevelPairs row_levels() const;
  // The plan's `all` (-1 when none), 1 or 0 for `full_frame`, then each
  // pair's channel and level: changes whenever what a hold sends does.
  std::vector<std::int64_t> plan_signature() const;
  // The channels whose level equals their rest level (both absent counts as
  // equal); none with `everything`.
  std::set<std::uint16_t> resting() const;

  friend bool operator==(const DmxState&, const DmxState&) = default;
};

}  // namespace veltrix::appmodel
