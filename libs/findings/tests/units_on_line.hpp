#pragma once
// Simulated units behind the fake line: each answers discovery as a responder
// and every other message addressed to it as its SimDevice would. A test may
// watch each request before it is answered (to advance the clock, or to stop
// a task from another thread at a chosen moment) and count what was sent.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "fake_line.hpp"
#include "veltrix/rdm/sim/sim_device.hpp"

namespace veltrix::test {

struct UnitsOnLine : FakeLine {
  std::map<rdm::Uid, rdm::sim::SimDevice> units;
  // Called with every request addressed to a unit, before it is answered.
  std::function<void(const rdm::RdmPacket&)> before;

  explicit UnitsOnLine(std::vector<rdm::sim::SimDevice> devices) {
    for (auto& d : devices) {
      fake->add_responder(d.uid);
      const rdm::Uid uid = d.uid;
      units.emplace(uid, std::move(d));
    }
    fake->otherwise(testing::Answer::custom_or_silence(
        [this](const rdm::RdmPacket& request) -> std::optional<rdm::Bytes> {
          if (before) before(request);
          auto it = units.find(request.destination);
          if (it == units.end()) return std::nullopt;
          auto reply = it->second.respond(request, clock->now());
          if (!reply) return std::nullopt;
          return *reply->encode();
        }));
  }

  rdm::sim::SimDevice& unit(const rdm::Uid& uid) { return units.at(uid); }

  // Requests of `pid` sent to `uid` with that command class, in order.
  std::vector<rdm::RdmPacket> sent(const rdm::Uid& uid, std::uint16_t pid,
                                   rdm::CommandClass cc) const {
    std::vector<rdm::RdmPacket> out;
    for (const auto& p : fake->sent_packets()) {
      if (p.destination == uid && p.pid == pid && p.command_class == cc) out.push_back(p);
    }
    return out;
  }
};

}  // namespace veltrix::test
