// A session recorded on the fake line, written as a wire log, read back and
// replayed by another controller gives the same results and puts the same
// requests on the line.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "test_support.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/device_identity.hpp"
#include "veltrix/rdm/sub_device.hpp"
#include "veltrix/rdm/wire/recording.hpp"
#include "veltrix/rdm/wire/replay.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/fake_transport.hpp"

namespace round_trip_test {

using namespace std::chrono_literals;
namespace wire = veltrix::rdm::wire;
using veltrix::rdm::Bytes;
using veltrix::rdm::Controller;
using veltrix::rdm::RdmError;
using veltrix::rdm::RdmTransport;
using veltrix::rdm::SubDevice;
using veltrix::rdm::Uid;
using veltrix::testing::Answer;
using veltrix::testing::FakeClock;
using veltrix::testing::FakeTransport;

constexpr Uid kA{0x7FF1, 0x00000001};
constexpr Uid kB{0x7FF1, 0x00000002};

using veltrix::rdm::test_support::text;

// A checksum error shows the sums, which depend on the controller's UID and
// transaction numbers; what must survive a replay is how far off it was.
std::string failure(const RdmError& e) {
  if (const auto& packet = e.packet_error();
      packet && packet->kind() == veltrix::rdm::PacketError::Kind::Checksum)
    return "error: checksum off by " +
           std::to_string(std::uint16_t(packet->found() - packet->computed()));
  return "error: " + e.message();
}

template <class T, class Show>
std::string shown(const veltrix::Result<T, RdmError>& r, Show show) {
  return r ? show(*r) : failure(r.error());
}
std::string label(const std::optional<veltrix::rdm::pid::text::Text>& t) {
  return t ? t->shown : "-";
}

// What the bench does on a visit, written down as text. `between` runs after
// discovery, before the reads (the live line scripts its answers there).
std::vector<std::string> visit(Controller& controller, const std::function<void()>& between) {
  std::vector<std::string> out;
  auto found = controller.discover();
  out.push_back(shown(found, [](const std::vector<Uid>& uids) {
    std::string s;
    for (const Uid& u : uids) s += u.to_string() + " ";
    return s;
  }));
  out.push_back("mutes " + std::to_string(controller.mute_replies().size()) + " unresolved " +
                std::to_string(controller.unresolved().size()));
  between();

  for (const Uid& unit : {kA, kB}) {
    const SubDevice root(controller, unit);
    auto info = root.device_info();
    out.push_back(shown(info, [](const auto& i) { return std::to_string(i.dmx_footprint); }));
    if (!info) continue;
    out.push_back(shown(controller.identity_with(unit, *info), [](const auto& id) {
      return label(id.model_description) + "|" + label(id.manufacturer_label) + "|" +
             label(id.device_label) + "|" + label(id.software_version_label);
    }));
  }
  const SubDevice a(controller, kA);
  auto [value, late] = a.patiently([](const SubDevice& d) { return d.sensor_value(1); });
  out.push_back(shown(value, [](const auto& v) { return std::to_string(v.present); }) +
                (late ? " late" : " on time"));
  out.push_back(shown(a.status_messages(0x02),
                      [](const auto& l) { return std::to_string(l.size()) + " messages"; }));
  out.push_back(shown(a.supported_parameters(),
                      [](const auto& l) { return std::to_string(l.size()) + " parameters"; }));
  out.push_back(shown(a.dmx_start_address(), [](auto v) { return std::to_string(v); }));
  out.push_back(shown(a.identify_timeout(), [](auto v) { return std::to_string(v); }));
  out.push_back(shown(a.lamp_state(), [](auto v) { return std::to_string(v); }));
  auto identify = controller.set_identify(kA, true);
  out.push_back(identify ? "identify on" : failure(identify.error()));
  out.push_back(shown(a.burn_in(), [](auto v) { return std::to_string(v); }));
  return out;
}

void script_live_answers(FakeTransport& line) {
  Bytes info(19, 0x00);
  info[11] = 12;  // footprint
  Bytes supported;
  for (int i = 0; i < 150; ++i) supported.insert(supported.end(), {0x80, std::uint8_t(i)});
  line.script(
      // A: DEVICE_INFO, four labels
      Answer::ack(info), Answer::ack(text("Spot 300")), Answer::ack(text("Acme")),
      Answer::ack(text("Stage left")), Answer::ack(text("1.0")),
      // B: DEVICE_INFO, labels refused, unanswered, too long, fine
      Answer::ack(info), Answer::nack(0x0000), Answer::silence(),
      Answer::ack(text(std::string(40, 'x'))), Answer::ack(text("2.0")),
      // SENSOR_VALUE, late
      Answer::ack({0x01, 0x00, 0x19, 0, 0, 0, 0, 0, 0}).late(),
      // STATUS_MESSAGES deferred twice
      Answer::ack_timer(1), Answer::ack_timer_hi_res(3),
      Answer::ack({0x00, 0x00, 0x02, 0x00, 0x01, 0x00, 0x05, 0x00, 0x00}),
      // SUPPORTED_PARAMETERS in overflow parts
      Answer::overflow(Bytes(supported.begin(), supported.begin() + 200)),
      Answer::ack(Bytes(supported.begin() + 200, supported.end())),
      // DMX_START_ADDRESS answered with the wrong transaction number
      Answer::ack({0x00, 0x01}).with_tn_offset(1),
      // IDENTIFY_TIMEOUT with a corrupt checksum; LAMP_STATE fails on the line
      Answer::ack({0x01, 0x2C}).with_bad_checksum(), Answer::error("widget unplugged"),
      // IDENTIFY_DEVICE refused; BURN_IN answered without data
      Answer::nack(0x0005), Answer::ack());
}

TEST(WireRoundTrip, AReplayedVisitGivesTheSameResultsAsTheRecordedOne) {
  // --- the visit on the fake line, recorded
  auto clock = std::make_unique<FakeClock>();
  FakeClock& time = *clock;
  auto fake = std::make_unique<FakeTransport>();
  FakeTransport& line = *fake;
  line.attach_clock(&time);
  line.set_round_trip(2ms);
  line.add_responder(kB);
  line.add_responder(kA);
  std::vector<wire::Exchange> tape;
  Controller live(std::make_unique<wire::Recording>(
                      std::move(fake), [&](const wire::Exchange& e) { tape.push_back(e); }, time),
                  Uid{0x7FF0, 1}, std::move(clock));
  live.set_transaction_number(40);
  const auto recorded = visit(live, [&] { script_live_answers(line); });
  EXPECT_EQ(line.script_left(), 0u);

  // A sanity look at what was recorded.
  ASSERT_GE(recorded.size(), 12u);
  EXPECT_EQ(recorded[0], "7FF1:00000001 7FF1:00000002 ");
  EXPECT_EQ(recorded[3], "Spot 300|Acme|Stage left|1.0");
  EXPECT_EQ(recorded[5], "-|-|-|2.0");
  EXPECT_EQ(recorded[6], "25 late");
  EXPECT_EQ(recorded[10], "error: checksum off by 1");

  // --- written as a wire log and read back
  std::string log;
  for (const auto& e : tape) log += veltrix::json::write(e) + "\n";
  auto read = wire::replay::read_log(log);
  ASSERT_TRUE(read.errors.empty()) << read.errors[0].message();
  ASSERT_EQ(read.exchanges, tape);

  // --- replayed by another controller, itself recorded as the session does
  std::vector<wire::Exchange> replay_tape;
  auto replay_clock = std::make_unique<FakeClock>();
  FakeClock& replay_time = *replay_clock;
  Controller replayed(std::make_unique<wire::Recording>(
                          std::make_unique<wire::replay::Replay>(read.exchanges),
                          [&](const wire::Exchange& e) { replay_tape.push_back(e); }, replay_time),
                      Uid{0x7FF0, 0x55}, std::move(replay_clock));
  replayed.set_transaction_number(200);
  const auto replayed_results = visit(replayed, [] {});

  EXPECT_EQ(replayed_results, recorded);
  EXPECT_EQ(replayed.mute_replies(), live.mute_replies());
  EXPECT_EQ(replayed.unresolved(), live.unresolved());

  // The same requests went out, in the same order, with the same outcomes,
  // and the replies carried what the recorded ones did.
  ASSERT_EQ(replay_tape.size(), tape.size());
  for (std::size_t i = 0; i < tape.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(wire::replay::Key::of(replay_tape[i].request),
              wire::replay::Key::of(tape[i].request));
    EXPECT_EQ(replay_tape[i].kind, tape[i].kind);
    EXPECT_EQ(replay_tape[i].outcome, tape[i].outcome);
    EXPECT_EQ(replay_tape[i].error, tape[i].error);
    if (tape[i].reply && tape[i].kind != wire::Kind::Discovery) {
      EXPECT_EQ(replay_tape[i].elapsed_us, tape[i].elapsed_us) << "the recorded time is replayed";
    }
    const auto live_reply = tape[i].reply_packet();
    const auto replay_reply = replay_tape[i].reply_packet();
    ASSERT_EQ(live_reply.has_value(), replay_reply.has_value());
    if (live_reply) {
      EXPECT_EQ(replay_reply->parameter_data, live_reply->parameter_data);
      EXPECT_EQ(replay_tape[i].reply_checksum_ok(), tape[i].reply_checksum_ok());
    }
  }
}

TEST(WireRoundTrip, ALineThatListedItsDevicesReplaysAsAListNotASweep) {
  auto fake = std::make_unique<FakeTransport>();
  fake->set_known_devices(std::vector<Uid>{kB, kA, Uid::broadcast()});
  std::vector<wire::Exchange> tape;
  Controller live(std::make_unique<wire::Recording>(
                      std::move(fake), [&](const wire::Exchange& e) { tape.push_back(e); }),
                  Uid{0x7FF0, 1}, std::make_unique<FakeClock>());
  auto listed = live.discover_with(true, {});
  ASSERT_TRUE(listed);

  auto replay = std::make_unique<wire::replay::Replay>(tape);
  wire::replay::Replay& line = *replay;
  Controller replayed(std::move(replay), Uid{0x7FF0, 2}, std::make_unique<FakeClock>());
  auto again = replayed.discover();
  ASSERT_TRUE(again) << again.error().message();
  EXPECT_EQ(*again, *listed);
  EXPECT_EQ(*again, (std::vector<Uid>{kA, kB}));
  EXPECT_TRUE(replayed.from_table());
  EXPECT_EQ(line.known(), (std::set<Uid>{kA, kB}));
}

}  // namespace round_trip_test
