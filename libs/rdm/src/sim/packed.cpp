// E1.37-5 packed requests of a simulated unit: PACKED_PID_SUB and
// PACKED_PID_INDEX, GET and SET. The SETs are all-or-nothing.

#include <algorithm>

#include "sim/wire.hpp"
#include "veltrix/rdm/sim/sim_device.hpp"

namespace veltrix::rdm::sim {

using namespace wire;

namespace {

constexpr std::uint16_t kFirstInvalidSubDevice = 0xFFF1;
constexpr std::uint16_t kOpenRun = 0xFFFF;
constexpr std::size_t kEntryData = 255;

Bytes entry_data(const Bytes& data) {
  return Bytes(data.begin(),
               data.begin() + static_cast<std::ptrdiff_t>(std::min(data.size(), kEntryData)));
}

}  // namespace

Answer SimDevice::get_packed_sub(std::span<const std::uint8_t> data) {
  if (data.size() != 8) return nack(NR_FORMAT_ERROR);
  const std::uint16_t pid = be16(data, 0);
  const std::uint16_t index = be16(data, 2);
  const std::uint16_t first = be16(data, 4);
  const std::uint16_t count = be16(data, 6);
  auto cls = packable(pid);
  if (!cls) return Err<NackReason>{cls.error()};
  const std::optional<Bytes> arg = index_arg(*cls, index);
  if (!arg) return nack(NR_FORMAT_ERROR);
  if (first >= kFirstInvalidSubDevice || count == 0) return nack(NR_DATA_OUT_OF_RANGE);

  std::vector<std::uint16_t> targets;
  if (count == kOpenRun) {
    if (first == 0) targets.push_back(0);
    for (const auto& [number, sub] : subdevices) {
      if (number >= first) targets.push_back(number);
    }
  } else {
    const std::uint32_t last = std::uint32_t{first} + count - 1;
    if (last > 0xFFFF) return nack(NR_DATA_OUT_OF_RANGE);
    for (std::uint32_t n = first; n <= last; ++n) {
      if (n != 0 && !subdevices.count(static_cast<std::uint16_t>(n))) {
        return nack(NR_ERROR_IN_PACKED_LIST_TRANSACTION);
      }
      targets.push_back(static_cast<std::uint16_t>(n));
    }
  }

  std::vector<codec::packed::PackedEntry> items;
  for (std::uint16_t number : targets) {
    Answer a = Bytes{};
    if (number == 0) {
      a = get(pid, *arg);
    } else {
      a = subdevices.at(number).get(pid, *arg);
      lift_sub_device_status(number);
    }
    if (!a) return nack(NR_ERROR_IN_PACKED_LIST_TRANSACTION);
    items.push_back(codec::packed::PackedEntry{number, entry_data(*a)});
  }
  return codec::packed::PackedSubList{pid, index, std::move(items)}.encode();
}

Done SimDevice::set_packed_sub(std::span<const std::uint8_t> data) {
  if (data.size() < 4) return nack(NR_FORMAT_ERROR);
  const std::uint16_t pid = be16(data, 0);
  const std::uint16_t index = be16(data, 2);
  auto entries = codec::packed::decode_entries(data.subspan(4));
  if (!entries) return nack(NR_FORMAT_ERROR);
  auto cls = packable(pid);
  if (!cls) return Err<NackReason>{cls.error()};
  const std::optional<Bytes> arg = index_arg(*cls, index);
  if (!arg) return nack(NR_FORMAT_ERROR);

  SimDevice copy = *this;
  for (const codec::packed::PackedEntry& e : *entries) {
    Bytes request = *arg;
    request.insert(request.end(), e.data.begin(), e.data.end());
    SimDevice* target = &copy;
    if (e.key != 0) {
      auto it = copy.subdevices.find(e.key);
      if (it == copy.subdevices.end()) return nack(NR_ERROR_IN_PACKED_LIST_TRANSACTION);
      target = &it->second;
    }
    const Answer a = target->set(pid, request);
    if (!a) return Err<NackReason>{item_failure(a.error(), NR_ERROR_IN_PACKED_LIST_TRANSACTION)};
  }
  *this = std::move(copy);
  std::vector<std::uint16_t> numbers;
  for (const auto& [number, sub] : subdevices) numbers.push_back(number);
  for (std::uint16_t number : numbers) lift_sub_device_status(number);
  return Unit{};
}

Answer SimDevice::get_packed_index(std::span<const std::uint8_t> data) {
  if (data.size() != 6) return nack(NR_FORMAT_ERROR);
  const std::uint16_t pid = be16(data, 0);
  const std::uint16_t first = be16(data, 2);
  const std::uint16_t count = be16(data, 4);
  auto cls = packable(pid);
  if (!cls) return Err<NackReason>{cls.error()};
  if (count == 0) return nack(NR_DATA_OUT_OF_RANGE);

  const bool open = count == kOpenRun;
  std::uint32_t last = 0;
  if (open) {
    last = *cls == 0 ? first : 0xFFFF;
  } else {
    last = std::uint32_t{first} + count - 1;
    if (last > 0xFFFF) return nack(NR_DATA_OUT_OF_RANGE);
  }

  std::vector<codec::packed::PackedEntry> entries;
  for (std::uint32_t i = first; i <= last; ++i) {
    const auto index = static_cast<std::uint16_t>(i);
    const std::optional<Bytes> arg = index_arg(*cls, index);
    if (!arg) {
      if (open) break;
      return nack(NR_ERROR_IN_PACKED_LIST_TRANSACTION);
    }
    const Answer a = get(pid, *arg);
    if (!a) {
      if (open && code_of(a.error()) == NR_DATA_OUT_OF_RANGE) break;
      return nack(NR_ERROR_IN_PACKED_LIST_TRANSACTION);
    }
    entries.push_back(codec::packed::PackedEntry{index, entry_data(*a)});
  }
  Bytes out = u16(pid);
  codec::packed::encode_entries(entries, out);
  return out;
}

Done SimDevice::set_packed_index(std::span<const std::uint8_t> data) {
  if (data.size() < 2) return nack(NR_FORMAT_ERROR);
  const std::uint16_t pid = be16(data, 0);
  auto entries = codec::packed::decode_entries(data.subspan(2));
  if (!entries) return nack(NR_FORMAT_ERROR);
  auto cls = packable(pid);
  if (!cls) return Err<NackReason>{cls.error()};

  SimDevice copy = *this;
  for (const codec::packed::PackedEntry& e : *entries) {
    std::optional<Bytes> request = index_arg(*cls, e.key);
    if (!request) return nack(NR_ERROR_IN_PACKED_LIST_TRANSACTION);
    request->insert(request->end(), e.data.begin(), e.data.end());
    const Answer a = copy.set(pid, *request);
    if (!a) return Err<NackReason>{item_failure(a.error(), NR_ERROR_IN_PACKED_LIST_TRANSACTION)};
  }
  *this = std::move(copy);
  return Unit{};
}

}  // namespace veltrix::rdm::sim
