/*
 * Builds DMX sheet rows from slot readings, a profile's layout or a bare channel count. Whichever
 * source is used, a row's place comes from landing, so a channel that falls off the universe still
 * gets its row, only without a slot. Channels that no source names share one fallback row. Nothing
 * is kept between calls.
 */
#include "output/dmx_rows.hpp"

#include <QtCore/QCoreApplication>
#include <algorithm>
#include <map>

#include "veltrix/client/records/slot_reading.hpp"

namespace veltrix::appmodel::output {

namespace {

constexpr int kUniverseEnd = 512;

// Sets no default and no level, since nothing is known of the channel beyond its number.
DmxRow unnamed_row(int channel, std::optional<std::uint16_t> start_address) {
  DmxRow row;
  row.channel = channel;
  row.landing = landing(start_address, channel);
  row.label = QCoreApplication::translate("AppModel", "Channel %1").arg(channel).toStdString();
  row.label_source = DmxRow::LabelSource::None;
  return row;
}

// Unknown leaves the switch and ends as None, as would a value outside the enumerators.
DmxRow::LabelSource label_source(findings::snapshot::SlotLabelSource source) {
  switch (source) {
    case findings::snapshot::SlotLabelSource::Fixture:
      return DmxRow::LabelSource::Fixture;
    case findings::snapshot::SlotLabelSource::Standard:
      return DmxRow::LabelSource::Standard;
    case findings::snapshot::SlotLabelSource::Unknown:
      break;
  }
  return DmxRow::LabelSource::None;
}

}  // namespace

std::optional<int> landing(std::optional<std::uint16_t> start_address, int channel) {
  // Mend: adding the channel to the "no address" value 65535 named a slot far
  // off the universe; a unit without a real address lands nowhere.
  if (!start_address || *start_address < 1 || *start_address > kUniverseEnd) return std::nullopt;
  // The sum is made in int, so it cannot wrap at 16 bits: address 510 puts channel 3 on slot 512,
  // while channel 4 gives 513 and lands nowhere.
  const int slot = *start_address + channel - 1;
  if (slot < 1 || slot > kUniverseEnd) return std::nullopt;
  return slot;
}

std::vector<DmxRow> fixture_rows(std::vector<findings::snapshot::SlotReading> slots,
                                 std::optional<std::uint16_t> start_address) {
  // Sorts the function's own copy, so the caller's readings keep their order.
  std::stable_sort(slots.begin(), slots.end(),
                   [](const auto& a, const auto& b) { return a.offset < b.offset; });
  std::vector<DmxRow> rows;
  rows.reserve(slots.size());
  for (const auto& slot : slots) {
    DmxRow row;
    // Offsets count from 0 and channels from 1: offset 0 is channel 1.
    row.channel = slot.offset + 1;
    row.landing = landing(start_address, row.channel);
    row.label = client::display_label(slot);
    row.label_source = label_source(slot.label_source);
    row.kind = slot.kind;
    row.is_secondary = slot.modifies.has_value();
    if (slot.default_value) row.default_value = *slot.default_value;
    // A row starts at its default, so DmxState::resting counts it until its level is changed.
    row.level = row.default_value;
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<DmxRow> profile_rows(const knowledge::profile::SlotLayout& layout, int footprint,
                                 std::optional<std::uint16_t> start_address) {
  // Points into the layout's slots, which the caller keeps alive for the call; the rows copy what
  // they need.
  std::map<int, const knowledge::profile::ProfileSlot*> by_channel;
  for (const auto& slot : layout.slots) by_channel.emplace(slot.channel, &slot);  // first wins
  std::vector<DmxRow> rows;
  const int last = std::max(footprint, 1);
  for (int channel = 1; channel <= last; ++channel) {
    auto found = by_channel.find(channel);
    if (found == by_channel.end()) {
      rows.push_back(unnamed_row(channel, start_address));
      continue;
    }
    const auto& slot = *found->second;
    DmxRow row;
    row.channel = channel;
    row.landing = landing(start_address, channel);
    row.label = slot.name;
    row.label_source = DmxRow::LabelSource::Profile;
    if (slot.start) row.default_value = *slot.start;
    row.level = row.default_value;
    row.ranges = slot.ranges;
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<DmxRow> footprint_rows(int footprint, std::optional<std::uint16_t> start_address) {
  std::vector<DmxRow> rows;
  for (int channel = 1; channel <= footprint; ++channel)
    rows.push_back(unnamed_row(channel, start_address));
  return rows;
}

}  // namespace veltrix::appmodel::output
