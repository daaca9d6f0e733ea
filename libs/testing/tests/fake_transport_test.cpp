/*
 * Exercises the fake line in its two roles: replaying scripted answers, and simulating responders
 * that take part in discovery. Requests are real encoded packets and replies are decoded again, so
 * addressing, checksums and collisions are tested as a controller would see them. The last test
 * makes the line itself unreliable.
 */
#include "veltrix/testing/fake_transport.hpp"

#include <gtest/gtest.h>

#include "veltrix/rdm/discovery_message.hpp"

namespace fake_transport_test {

using veltrix::rdm::Bytes;
using veltrix::rdm::CommandClass;
using veltrix::rdm::RdmPacket;
using veltrix::rdm::Uid;
using veltrix::testing::Answer;
using veltrix::testing::Behaviour;
using veltrix::testing::CollisionStyle;
using veltrix::testing::FakeTransport;

constexpr Uid kMe{0x7FF0, 1};
constexpr Uid kUnit{0x7FF1, 1};

// The transaction number 42 and sub-device 3 are unlike the defaults a reply might hold by chance,
// so finding them in the reply shows that they were copied from the request.
Bytes request(CommandClass cc, std::uint16_t pid, const Uid& to = kUnit) {
  RdmPacket p;
  p.destination = to;
  p.source = kMe;
  p.transaction_number = 42;
  p.port_id_or_response_type = 1;
  p.sub_device = 3;
  p.command_class = cc;
  p.pid = pid;
  return p.encode().value();
}

TEST(FakeTransport, ScriptedRepliesAnswerTheRequestTheyAreGiven) {
  const std::pair<CommandClass, CommandClass> classes[] = {
      {CommandClass::GetCommand, CommandClass::GetCommandResponse},
      {CommandClass::SetCommand, CommandClass::SetCommandResponse},
      {CommandClass::DiscoveryCommand, CommandClass::DiscoveryCommandResponse},
  };
  for (auto [asked, answered] : classes) {
    FakeTransport line;
    line.script(Answer::ack({0x07}));
    auto reply = line.send_request(request(asked, 0x0060));
    // Two layers: the transport must not have failed, and there must be a reply in the result.
    ASSERT_TRUE(reply && *reply);
    auto packet = RdmPacket::decode(**reply);  // the checksum holds
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->source, kUnit);
    EXPECT_EQ(packet->destination, kMe);
    EXPECT_EQ(packet->transaction_number, 42);
    EXPECT_EQ(packet->sub_device, 3);
    EXPECT_EQ(packet->pid, 0x0060);
    EXPECT_EQ(packet->command_class, answered);
    EXPECT_EQ(packet->parameter_data, Bytes{0x07});
  }

  FakeTransport line;  // once the script is used up: silence, or the fallback
  // No script and no fallback gives an empty reply rather than an error; the fallback set next
  // turns the same request into an error.
  EXPECT_FALSE(*line.send_request(request(CommandClass::GetCommand, 0x0060)));
  line.otherwise(Answer::error("unplugged"));
  EXPECT_EQ(line.send_request(request(CommandClass::GetCommand, 0x0060)).error().message(),
            "transport: unplugged");
}

TEST(FakeTransport, RespondersAnswerBranchesAndMutesAndCollide) {
  const Uid a{0x7FF1, 0x10}, b{0x7FF1, 0x20};
  // The range runs from the lowest UID to the one just below the broadcast UID, so both responders
  // fall in it.
  const Bytes whole =
      veltrix::rdm::unique_branch_request(kMe, 1, Uid{0, 0}, Uid{0xFFFF, 0xFFFFFFFE})
          .encode()
          .value();
  // Equal bounds leave a as the sole responder in range, so its response arrives without a
  // collision.
  const Bytes only_a = veltrix::rdm::unique_branch_request(kMe, 1, a, a).encode().value();

  FakeTransport line;
  line.set_collision_style(CollisionStyle::WiredOr);
  veltrix::rdm::MuteReply flags;
  flags.boot_loader = true;
  line.add_responder(a, Behaviour::Normal, flags);
  line.add_responder(b, Behaviour::NeverMutes);

  const auto ea = veltrix::rdm::encode_discovery_response(a);
  const auto eb = veltrix::rdm::encode_discovery_response(b);
  Bytes wired(ea.begin(), ea.end());
  // In the wired-or style two simultaneous responses merge bit by bit, so the expected bytes are
  // the OR of both encodings.
  for (std::size_t i = 0; i < wired.size(); ++i) wired[i] |= eb[i];
  EXPECT_EQ(**line.send_discovery(whole), wired);
  EXPECT_EQ(veltrix::rdm::decode_discovery_response(**line.send_discovery(only_a)), a);

  // DISC_MUTE: a acknowledges with its flags and falls silent; b never does.
  auto ack = line.send_request(veltrix::rdm::mute_request(kMe, 2, a).encode().value());
  auto mute = RdmPacket::decode(**ack);
  ASSERT_TRUE(mute);
  EXPECT_EQ(mute->source, a);
  EXPECT_EQ(veltrix::rdm::MuteReply::from_param_data(mute->parameter_data), flags);
  EXPECT_FALSE(*line.send_request(veltrix::rdm::mute_request(kMe, 3, b).encode().value()));
  // With a muted, b answers the whole range alone and can be decoded. This also shows that b
  // ignored its mute.
  EXPECT_EQ(veltrix::rdm::decode_discovery_response(**line.send_discovery(whole)), b);

  // A broadcast DISC_UN_MUTE is not answered and wakes a up again.
  EXPECT_FALSE(
      *line.send_request(veltrix::rdm::un_mute_request(kMe, 4, Uid::broadcast()).encode().value()));
  EXPECT_EQ(**line.send_discovery(whole), wired);

  line.set_collision_style(CollisionStyle::Garbage);
  EXPECT_FALSE(veltrix::rdm::decode_discovery_response(**line.send_discovery(whole)));
  // Five discovery calls were made above: three over the whole range before this style change, one
  // over a alone, and one after it. Both mutes count, including the one b left unanswered.
  EXPECT_EQ(line.branches(), 5u);
  EXPECT_EQ(line.mutes(), 2u);
  EXPECT_EQ(line.un_mutes(), 1u);
}

TEST(FakeTransport, LineNoiseDropsAndGarblesChosenBranches) {
  FakeTransport line;
  line.add_responder(kUnit);
  line.drop_every(3);
  line.garble_every(2);
  const Bytes whole =
      veltrix::rdm::unique_branch_request(kMe, 1, Uid{0, 0}, Uid{0xFFFF, 0xFFFFFFFE})
          .encode()
          .value();
  // Branches are counted from one: the 2nd and 4th are garbled and the 3rd is dropped. The 6th is
  // due for both, and the drop wins, so nothing is heard.
  std::vector<int> heard;  // 1 read, 0 garbage, -1 nothing
  for (int i = 0; i < 6; ++i) {
    auto reply = *line.send_discovery(whole);
    heard.push_back(!reply ? -1 : veltrix::rdm::decode_discovery_response(*reply) ? 1 : 0);
  }
  EXPECT_EQ(heard, (std::vector<int>{1, 0, -1, 0, 1, -1}));
}

}  // namespace fake_transport_test
