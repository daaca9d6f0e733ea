// Sub-device behaviour of a simulated unit: the all-call SET, the DMX block
// address and DEVICE_INFO_OFFSTAGE.

#include <algorithm>

#include "sim/wire.hpp"
#include "veltrix/rdm/sim/sim_device.hpp"

namespace veltrix::rdm::sim {

using namespace wire;

namespace {

// The footprint DEVICE_INFO and DMX_BLOCK_ADDRESS report for a record.
std::uint16_t reported_footprint(const SimDevice& d) {
  return d.stuck_footprint ? *d.stuck_footprint : d.footprint();
}

// What a record would report in personality p, when p is valid for it.
struct PersonalityView {
  std::uint16_t footprint = 0;
  std::uint8_t count = 0;
};

// An empty result means the personality is not valid for the record, which device_info_offstage
// turns into an out-of-range NACK.
std::optional<PersonalityView> personality_view(const SimDevice& d, std::uint8_t p) {
  if (!d.personalities.empty()) {
    // Personalities are numbered from 1, so p = 1 reads index 0 and p = 0 is refused.
    if (p < 1 || p > d.personalities.size()) return std::nullopt;
    return PersonalityView{
        d.personalities[p - 1].footprint,
        static_cast<std::uint8_t>(std::min<std::size_t>(d.personalities.size(), 255))};
  }
  // Without a personality list only the current one has known details, so no other number can be
  // answered.
  if (p != d.info.personality_current) return std::nullopt;
  return PersonalityView{d.stuck_footprint ? *d.stuck_footprint : d.info.dmx_footprint,
                         d.info.personality_count};
}

}  // namespace

// Applies one SET to all sub-devices or to none of them.
Done SimDevice::set_all_sub_devices(std::uint16_t pid, std::span<const std::uint8_t> data) {
  if (subdevices.empty()) return nack(NR_SUB_DEVICE_OUT_OF_RANGE);
  if (lock_engaged()) return nack(NR_WRITE_PROTECT);
  // The SETs run on a copy. If the third sub-device refuses, the return drops the copy and the
  // first two keep their old values.
  std::map<std::uint16_t, SimDevice> copy = subdevices;
  for (auto& [number, sub] : copy) {
    const Answer a = sub.set(pid, data);
    if (!a) return Err<NackReason>{item_failure(a.error(), NR_ALL_CALL_SET_FAIL)};
  }
  subdevices = std::move(copy);
  // Runs only once the new values are in place, so a refused all-call lifts nothing.
  for (const auto& [number, sub] : subdevices) lift_sub_device_status(number);
  return Unit{};
}

BlockLayout SimDevice::block_layout() const {
  BlockLayout out;
  if (subdevices.empty()) return out;
  std::uint32_t total = 0;
  bool back_to_back = true;
  std::optional<std::uint32_t> expected;
  for (const auto& [number, sub] : subdevices) {
    const std::uint16_t f = reported_footprint(sub);
    // Walks in sub-device number order. A record at address 1 with footprint 10 expects the next
    // at 11; any other address, gap or overlap, breaks the block.
    if (expected && *expected != sub.dmx_start_address) back_to_back = false;
    expected = std::uint32_t{sub.dmx_start_address} + f;
    total += f;
  }
  // Summed in 32 bits and capped, so a large total cannot wrap round to a small one.
  out.total_footprint = static_cast<std::uint16_t>(std::min<std::uint32_t>(total, 0xFFFF));
  out.back_to_back = back_to_back;
  // 0xFFFF stands in for the address when the records do not form one block.
  out.first_address = back_to_back ? subdevices.begin()->second.dmx_start_address : 0xFFFF;
  return out;
}

Done SimDevice::set_block_address(std::span<const std::uint8_t> data) {
  if (data.size() != 2) return nack(NR_FORMAT_ERROR);
  std::uint32_t base = be16(data);
  const BlockLayout layout = block_layout();
  // The block must end by slot 512. With a total of 20, base 493 fits and 494 is refused. Checking
  // before the loop means a refused SET moves nothing.
  if (base == 0 || base > 512 || base + layout.total_footprint > 513) {
    return nack(NR_DATA_OUT_OF_RANGE);
  }
  for (auto& [number, sub] : subdevices) {
    sub.dmx_start_address = static_cast<std::uint16_t>(base);
    // Each record starts where the one before ends: footprints 10 and 5 from base 101 give
    // addresses 101 and 111. It uses the same footprint as block_layout, so the result reads back
    // as one block.
    base += reported_footprint(sub);
  }
  return Unit{};
}

// Answers what DEVICE_INFO would hold in another personality, without switching to it. The request
// is the root personality, a two-byte sub-device number and the sub-device's personality.
Answer SimDevice::device_info_offstage(std::span<const std::uint8_t> data) const {
  if (data.size() != 4) return nack(NR_FORMAT_ERROR);
  const std::uint8_t root_personality = data[0];
  const std::uint16_t sub_device = be16(data, 1);
  const std::uint8_t sub_personality = data[3];

  const auto root_view = personality_view(*this, root_personality);
  const SimDevice* target = this;
  std::optional<PersonalityView> view;
  std::uint8_t asked = root_personality;
  if (sub_device == 0) {
    // Sub-device 0 is the root itself, so a separate sub-device personality must be 0.
    if (sub_personality != 0 || !root_view) return nack(NR_DATA_OUT_OF_RANGE);
    view = root_view;
  } else {
    // The root personality is checked before the sub-device is looked up, so when both are wrong
    // the reply is NR_DATA_OUT_OF_RANGE.
    if (!root_view) return nack(NR_DATA_OUT_OF_RANGE);
    auto it = subdevices.find(sub_device);
    if (it == subdevices.end()) return nack(NR_SUB_DEVICE_OUT_OF_RANGE);
    target = &it->second;
    view = personality_view(*target, sub_personality);
    if (!view) return nack(NR_DATA_OUT_OF_RANGE);
    asked = sub_personality;
  }

  // Starts from the stored info and overwrites what depends on the personality asked for, or is
  // held in the unit's own fields.
  codec::DeviceInfo d = target->info;
  d.dmx_footprint = view->footprint;
  d.personality_count = view->count;
  d.personality_current = asked;
  d.dmx_start_address = target->dmx_start_address;
  d.sensor_count = static_cast<std::uint8_t>(std::min<std::size_t>(target->sensors.size(), 255));
  return codec::e1_37_5::OffstageInfo{{root_personality, sub_device, sub_personality}, d}.encode();
}

}  // namespace veltrix::rdm::sim
