// Live readings of a simulated unit: sensors that drift and follow the DMX
// output, their warnings and subscriptions, and DMX reception.

#include <algorithm>
#include <limits>

#include "sim/wire.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/sim/sim_device.hpp"

namespace veltrix::rdm::sim {

using namespace wire;

namespace {

constexpr std::uint16_t kStsUndertemp = 0x0022;
constexpr std::uint16_t kStsOutOfRange = 0x0023;
constexpr std::uint8_t kWarning = 0x03;
constexpr std::uint8_t kWarningCleared = 0x13;

std::int16_t saturate(std::int32_t v) {
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(
      v, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

codec::status::StatusMessage sensor_status(const SimSensor& s, std::uint16_t id, std::uint8_t type,
                                           std::int16_t value) {
  codec::status::StatusMessage m{};
  m.sub_device = 0;
  m.status_type = type;
  m.status_message_id = id;
  m.data_value_1 = s.definition.number;
  m.data_value_2 = value;
  return m;
}

}  // namespace

void SimDevice::read_sensor(std::size_t index) {
  SimSensor& s = sensors[index];
  if (s.drift != 0) update_sensor(index, saturate(std::int32_t{s.value} + s.drift));
  respond_to_output(index);
}

void SimDevice::update_sensor(std::size_t index, std::int16_t v) {
  if (index >= sensors.size()) return;
  SimSensor& s = sensors[index];
  const std::int16_t previous = s.value;
  s.lowest = std::min(s.lowest, v);
  s.highest = std::max(s.highest, v);
  s.value = v;

  const std::uint8_t number = s.definition.number;
  if (v != previous && sensor_subscriptions &&
      std::find(sensor_subscriptions->begin(), sensor_subscriptions->end(), number) !=
          sensor_subscriptions->end()) {
    queued.push_back(QueuedMessage{
        ids::kSensorValue,
        codec::sensor::SensorValue{number, s.value, s.lowest, s.highest, s.recorded}.encode()});
  }

  const bool temperature = s.definition.type.value == kTemperature;
  const std::int16_t high = s.definition.normal_max;
  const std::int16_t low = s.definition.normal_min;
  const std::uint16_t over = temperature ? kStsOvertemp : kStsOutOfRange;
  const std::uint16_t under = temperature ? kStsUndertemp : kStsOutOfRange;
  if (previous > high && v <= high)
    status_messages.push_back(sensor_status(s, over, kWarningCleared, v));
  if (previous <= high && v > high) status_messages.push_back(sensor_status(s, over, kWarning, v));
  if (previous < low && v >= low)
    status_messages.push_back(sensor_status(s, under, kWarningCleared, v));
  if (previous >= low && v < low) status_messages.push_back(sensor_status(s, under, kWarning, v));
}

void SimDevice::respond_to_output(std::size_t index) {
  if (index >= sensors.size()) return;
  SimSensor& s = sensors[index];
  const std::int16_t step = s.output_step;
  if (step == 0) return;
  std::int16_t target = s.value;
  if (output_level > 0) {
    target = saturate(std::int32_t{s.value} + std::int32_t{step} * output_level / 255);
    if (s.ceiling) {
      target = step > 0 ? std::min(target, *s.ceiling) : std::max(target, *s.ceiling);
    }
  } else if (s.rest) {
    const std::int16_t rest = *s.rest;
    const std::int32_t size = step < 0 ? -std::int32_t{step} : step;
    if (s.value < rest) {
      target = saturate(std::min<std::int32_t>(std::int32_t{s.value} + size, rest));
    } else if (s.value > rest) {
      target = saturate(std::max<std::int32_t>(std::int32_t{s.value} - size, rest));
    }
    if (target == rest) s.rest.reset();
  } else {
    return;
  }
  if (target != s.value) update_sensor(index, target);
}

void SimDevice::reassert_sensor_status() {
  for (const SimSensor& s : sensors) {
    const bool temperature = s.definition.type.value == kTemperature;
    if (s.value > s.definition.normal_max) {
      status_messages.push_back(
          sensor_status(s, temperature ? kStsOvertemp : kStsOutOfRange, kWarning, s.value));
    } else if (s.value < s.definition.normal_min) {
      status_messages.push_back(
          sensor_status(s, temperature ? kStsUndertemp : kStsOutOfRange, kWarning, s.value));
    }
  }
}

void SimDevice::receive_dmx(const DmxFrame& frame) {
  for (auto& [number, sub] : subdevices) sub.receive_dmx(frame);
  const std::uint8_t before = output_level;
  const std::uint16_t f = footprint();
  std::uint8_t level = 0;
  if (f > 0) {
    const auto levels = frame.levels();
    const std::uint32_t start = dmx_start_address;
    for (std::uint32_t slot = start; slot < start + f && slot <= 512; ++slot) {
      if (slot >= 1 && slot <= levels.size()) level = std::max(level, levels[slot - 1]);
    }
  } else {
    for (const auto& [number, sub] : subdevices) level = std::max(level, sub.output_level);
  }
  output_level = level;
  if (before == 0 && output_level != 0) {
    for (SimSensor& s : sensors) {
      if (s.output_step != 0 && !s.rest) s.rest = s.value;
    }
  }
}

void SimDevice::receive_no_signal() {
  for (auto& [number, sub] : subdevices) sub.receive_no_signal();
  output_level = 0;
}

Done SimDevice::set_subscriptions(std::span<const std::uint8_t> data) {
  if (data.empty() || data[0] > 1) return nack(NR_FORMAT_ERROR);
  std::vector<std::uint8_t> numbers;
  for (std::uint8_t n : data.subspan(1)) {
    if (n == 0xFF) {
      for (const SimSensor& s : sensors) numbers.push_back(s.definition.number);
    } else if (n >= sensors.size()) {
      return nack(NR_ERROR_IN_PACKED_LIST_TRANSACTION);
    } else {
      numbers.push_back(n);
    }
  }
  std::vector<std::uint8_t>& list = *sensor_subscriptions;
  if (data[0] == 1) {
    for (std::uint8_t n : numbers) {
      if (std::find(list.begin(), list.end(), n) == list.end()) list.push_back(n);
    }
    std::sort(list.begin(), list.end());
  } else {
    std::erase_if(list, [&](std::uint8_t n) {
      return std::find(numbers.begin(), numbers.end(), n) != numbers.end();
    });
  }
  return Unit{};
}

}  // namespace veltrix::rdm::sim
