#pragma once
// DMX sheet rows: how the DMX output sheet names and places a unit's
// channels, from the best source the bench has: the slot table the unit
// reported, else its model file's slot layout, else only its footprint.
// Pure; no model state.

#include <cstdint>
#include <optional>
#include <vector>

#include "veltrix/appmodel/states/dmx_state.hpp"
#include "veltrix/knowledge/profile/slot_layout.hpp"
#include "veltrix/findings/snapshot/dmx_config.hpp"

namespace veltrix::appmodel::output {

// The most rows a sheet has: one universe.
inline constexpr int kMaxRows = 512;

// The DMX slot a channel lands on: start address + channel - 1. None unless
// the start address is a real one (1 to 512: a unit without an address
// reports 65535) and the slot lies on the universe.
std::optional<int> landing(std::optional<std::uint16_t> start_address, int channel);

// One row per slot reading, ordered by offset (readings with equal offsets
// kept in the engine's order); every reading becomes a row.
std::vector<DmxRow> fixture_rows(std::vector<findings::snapshot::SlotReading> slots,
                                 std::optional<std::uint16_t> start_address);

// Channels 1 to `footprint` of a layout: the layout's slot for the channel
// (the first one when two name it), else an unnamed row. At least one row,
// even for a footprint of 0; slots outside the rows get none.
std::vector<DmxRow> profile_rows(const knowledge::profile::SlotLayout& layout, int footprint,
                                 std::optional<std::uint16_t> start_address);

// "Channel N" rows for channels 1 to `footprint`; none for 0.
std::vector<DmxRow> footprint_rows(int footprint, std::optional<std::uint16_t> start_address);

}  // namespace veltrix::appmodel::output
