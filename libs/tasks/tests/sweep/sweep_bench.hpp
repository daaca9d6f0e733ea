#pragma once
// A simulated line for mode sweeps: the bench's units behind a transport that
// keeps every request it was handed, can be told it cannot drive, can leave
// SETs of a personality unanswered, throw before a request or look at the
// bench as output is stopped, all behind state::wire::Recording on a FakeClock
// controller.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "snapshot/sim_bench.hpp"
#include "veltrix/rdm/packet.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/sim/sim_responder.hpp"
#include "veltrix/rdm/wire/recording.hpp"
#include "veltrix/testing/command_output.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/pcap.hpp"

namespace veltrix::test {

class SweepLine final : public rdm::RdmTransport {
 public:
  explicit SweepLine(rdm::sim::SimResponder sim) : sim_(std::move(sim)) {}

  rdm::sim::SimResponder& sim() { return sim_; }

  bool drive = true;               // can_send_dmx
  int unanswered_personality_sets = 0;  // the next SETs of DMX_PERSONALITY go nowhere
  // Called with each request before it is sent; may throw.
  std::function<void(const rdm::RdmPacket&)> before;
  std::vector<rdm::RdmPacket> requests;
  int frames = 0;  // DMX frames handed over
  // Called as stop_dmx begins, before the held frame goes; may throw.
  std::function<void()> on_stop;

  Result<rdm::MaybeReply, rdm::TransportError> send_request(rdm::ByteView request) override {
    if (lost(request)) return rdm::MaybeReply{};
    return sim_.send_request(request);
  }
  Result<rdm::PatientReply, rdm::TransportError> send_request_patiently(
      rdm::ByteView request, rdm::Duration patience) override {
    if (lost(request)) return rdm::PatientReply::none();
    return sim_.send_request_patiently(request, patience);
  }
  Result<rdm::MaybeReply, rdm::TransportError> send_discovery(rdm::ByteView request) override {
    return sim_.send_discovery(request);
  }
  bool can_send_dmx() override { return drive; }
  Status<rdm::TransportError> send_dmx(const rdm::DmxFrame& frame) override {
    ++frames;
    return sim_.send_dmx(frame);
  }
  void stop_dmx() override {
    if (on_stop) on_stop();
    sim_.stop_dmx();
  }
  bool stop_ends_output() override { return sim_.stop_ends_output(); }
  std::optional<rdm::DmxFrame> held_dmx() override { return sim_.held_dmx(); }

  // The SETs handed over, as (PID, parameter data).
  std::vector<std::pair<std::uint16_t, rdm::Bytes>> sets() const {
    std::vector<std::pair<std::uint16_t, rdm::Bytes>> out;
    for (const auto& p : requests)
      if (p.command_class == rdm::CommandClass::SetCommand) out.emplace_back(p.pid, p.parameter_data);
    return out;
  }

 private:
  bool lost(rdm::ByteView request) {
    auto packet = rdm::RdmPacket::decode(request);
    if (!packet) return false;
    if (before) before(*packet);
    requests.push_back(*packet);
    if (packet->command_class == rdm::CommandClass::SetCommand &&
        packet->pid == rdm::pid::kDmxPersonality && unanswered_personality_sets > 0) {
      --unanswered_personality_sets;
      return true;
    }
    return false;
  }

  rdm::sim::SimResponder sim_;
};

struct SweepBench {
  std::vector<rdm::wire::Exchange> tape;
  SweepLine* line;
  rdm::Controller controller;

  explicit SweepBench(rdm::sim::SimResponder sim)
      : SweepBench(std::make_unique<SweepLine>(std::move(sim))) {}
  SweepBench(const SweepBench&) = delete;
  SweepBench& operator=(const SweepBench&) = delete;

  rdm::sim::SimDevice& unit(const rdm::Uid& uid) { return *line->sim().device_mut(uid); }
  testing::FakeClock& clock() { return dynamic_cast<testing::FakeClock&>(controller.clock()); }

 private:
  explicit SweepBench(std::unique_ptr<SweepLine> owned)
      : line(owned.get()),
        controller(std::make_unique<rdm::wire::Recording>(
                       std::move(owned), [this](const rdm::wire::Exchange& e) { tape.push_back(e); }),
                   kMe, std::make_unique<testing::FakeClock>()) {}
};

// A line of the named bench units ("aura", "dimmer", "rack").
inline rdm::sim::SimResponder line_of(std::vector<std::string_view> names) {
  return rdm::sim::line_of(names).value();
}

inline bool have_tshark() { return std::system("command -v tshark >/dev/null 2>&1") == 0; }

// The requests of `tape` from `from` on as tshark's RDM dissector reads them:
// per request its command class, PID and the DMX start address it carries
// ("" where none), each as tshark prints it.
inline std::vector<std::vector<std::string>> dissected(const std::vector<rdm::wire::Exchange>& tape,
                                                       std::size_t from = 0) {
  std::vector<rdm::Bytes> frames;
  for (std::size_t i = from; i < tape.size(); ++i) {
    const auto& e = tape[i];
    if (e.kind != rdm::wire::Kind::Request && e.kind != rdm::wire::Kind::Patient) continue;
    frames.emplace_back(e.request.begin() + 1, e.request.end());  // from the sub-START code
  }
  const auto path = std::filesystem::temp_directory_path() /
                    ("veltrix-sweep-" + std::to_string(::getpid()) + ".pcap");
  if (!testing::write_pcap(path, testing::kLinkTypeUser0, frames)) return {};
  const std::string out =
      testing::command_output("tshark -n -r '" + path.string() +
                              "' -o 'uat:user_dlts:\"User 0 (DLT=147)\",\"rdm\",\"0\",\"\",\"0\",\"\"'"
                              " -T fields -E separator=/t -e rdm.cc -e rdm.pid"
                              " -e rdm.pd.dmx_start_address 2>/dev/null")
          .value_or("");
  std::filesystem::remove(path);
  std::vector<std::vector<std::string>> rows;
  for (const auto& line : testing::split(out, '\n'))
    if (!line.empty()) rows.push_back(testing::split(line, '\t'));
  return rows;
}

}  // namespace veltrix::test
