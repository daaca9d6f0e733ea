#pragma once
// One simulated unit answering on the fake line, so that tests can count and
// inspect every request a reader sends.

#include <algorithm>
#include <utility>

#include "fake_line.hpp"
#include "veltrix/rdm/sim/sim_device.hpp"

namespace veltrix::test {

struct SimOnFake : FakeLine {
  rdm::sim::SimDevice unit;

  explicit SimOnFake(rdm::sim::SimDevice u) : unit(std::move(u)) {
    unit.uid = kUnit;
    fake->otherwise(testing::Answer::custom([this](const rdm::RdmPacket& request) {
      auto reply = unit.respond(request, clock->now());
      return reply ? *reply->encode() : rdm::Bytes{};
    }));
  }

  // GETs of `pid` sent to `sub_device` (any sub-device when absent).
  std::size_t asked(std::uint16_t pid, std::optional<std::uint16_t> sub_device = {}) const {
    const auto sent = fake->sent_packets();
    return static_cast<std::size_t>(std::count_if(sent.begin(), sent.end(), [&](const auto& p) {
      return p.pid == pid && (!sub_device || p.sub_device == *sub_device);
    }));
  }
};

}  // namespace veltrix::test
