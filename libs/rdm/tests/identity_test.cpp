/*
 * Checks what the controller adds on top of single requests: reading a unit's labels, switching
 * identify, and discovering the line from the transport's table or by a search. Each test builds a
 * Line, scripts the fake transport or adds responders to it, calls the controller, and then looks
 * at both the result and the packets sent. The controller keeps state between discoveries (mute
 * replies, unresolved entries, whether the list came from a table), so several tests call it twice
 * to see what a second run replaces or leaves alone.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "test_support.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/device_identity.hpp"
#include "veltrix/rdm/discovery_message.hpp"
#include "veltrix/rdm/pid/ids.hpp"

namespace identity_test {

namespace pid = veltrix::rdm::pid;
using veltrix::rdm::Bytes;
using veltrix::rdm::CommandClass;
using veltrix::rdm::DeviceIdentity;
using veltrix::rdm::FoundUnit;
using veltrix::rdm::RdmError;
using veltrix::rdm::RdmPacket;
using veltrix::rdm::Uid;
using veltrix::rdm::Unresolved;
using veltrix::rdm::UnresolvedReason;
using veltrix::testing::Answer;
using veltrix::testing::FakeTransport;
using Op = FakeTransport::Op;

using veltrix::rdm::test_support::FakeLine;
using veltrix::rdm::test_support::kMe;
using veltrix::rdm::test_support::kUnit;
using veltrix::rdm::test_support::text;

// Each message moves the clock on by its round trip.
struct Line : FakeLine {
  // The transport reads and moves the same clock the controller uses, so time in the two agrees.
  Line() { fake->attach_clock(clock); }
};

// Two fields with values other than the default, so that a lost or replaced DeviceInfo shows up in
// the comparison.
pid::DeviceInfo some_info() {
  pid::DeviceInfo info;
  info.model_id = 0x0102;
  info.dmx_footprint = 12;
  return info;
}

// A refusal, a silence or a label that cannot be read costs only that label. The other labels are
// still asked for, and the read as a whole succeeds.
TEST(Identity, LabelsTheUnitDoesNotAnswerRefusesOrSendsBadAreAbsent) {
  struct Case {
    const char* name;
    Answer model, manufacturer, device, software;
    const char* expect;  // which labels are present: M, F, D, S or '-'
  };
  // One byte more than the 32 that an RDM text label may hold.
  const std::string too_long(33, 'x');
  const Case cases[] = {
      {"all answered", Answer::ack(text("Spot 300")), Answer::ack(text("Acme")),
       Answer::ack(text("Stage left")), Answer::ack(text("1.2.3")), "MFDS"},
      {"refused device label, silent manufacturer", Answer::ack(text("Spot 300")),
       Answer::silence(), Answer::nack(0x0000), Answer::ack(text("1.2.3")), "M--S"},
      {"software version of 33 bytes", Answer::ack(text("Spot 300")), Answer::ack(text("Acme")),
       Answer::ack(text("Stage left")), Answer::ack(text(too_long)), "MFD-"},
      {"none at all", Answer::nack(0x0000), Answer::nack(0x0000), Answer::silence(),
       Answer::nack(0x0005), "----"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Line line;
    line.fake->script(c.model, c.manufacturer, c.device, c.software);
    // The DeviceInfo is passed in, so the read sends only the four label requests.
    auto identity = line.controller.identity_with(kUnit, some_info());
    ASSERT_TRUE(identity) << identity.error().message();
    EXPECT_EQ(identity->uid, kUnit);
    EXPECT_EQ(identity->info, some_info());
    const std::string expect = c.expect;
    EXPECT_EQ(identity->model_description.has_value(), expect[0] == 'M');
    EXPECT_EQ(identity->manufacturer_label.has_value(), expect[1] == 'F');
    EXPECT_EQ(identity->device_label.has_value(), expect[2] == 'D');
    EXPECT_EQ(identity->software_version_label.has_value(), expect[3] == 'S');
    if (identity->model_description) {
      EXPECT_EQ(identity->model_description->shown, "Spot 300");
    }
    if (identity->device_label) {
      EXPECT_EQ(identity->device_label->shown, "Stage left");
    }

    // Each label asked once, in order, of the root device.
    const auto sent = line.fake->sent_packets();
    // Four messages even in the cases with a silent label: a label that gets no answer is not
    // asked for again.
    ASSERT_EQ(sent.size(), 4u);
    const std::uint16_t order[] = {pid::kDeviceModelDescription, pid::kManufacturerLabel,
                                   pid::kDeviceLabel, pid::kSoftwareVersionLabel};
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(sent[i].pid, order[i]);
      EXPECT_EQ(sent[i].command_class, CommandClass::GetCommand);
      EXPECT_EQ(sent[i].sub_device, 0);
      EXPECT_TRUE(sent[i].parameter_data.empty());
    }
  }
}

// These failures put the line or the exchange itself in doubt, so the read stops with an error
// instead of leaving the label out.
TEST(Identity, AnyOtherFailureEndsTheReadWithThatError) {
  struct Case {
    const char* name;
    Answer second;
    std::string message;
  };
  const Case cases[] = {
      {"transport failure", Answer::error("port closed"), "transport: port closed"},
      {"mismatched reply", Answer::ack(text("Acme")).with_tn_offset(1),
       "response from 7FF1:00000001 to MANUFACTURER_LABEL does not match the request: "
       "transaction number"},
      {"garbled reply", Answer::bytes({0xCC, 0x01, 0x02}), "malformed response: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Line line;
    // The first label succeeds and the second fails. The two answers after it are there so that a
    // read that wrongly went on would succeed and be noticed.
    line.fake->script(Answer::ack(text("Spot")), c.second, Answer::ack(text("x")),
                      Answer::ack(text("y")));
    auto identity = line.controller.identity_with(kUnit, some_info());
    ASSERT_FALSE(identity);
    // Searching backwards from position 0 matches only at the start, so this is a prefix test. The
    // garbled case needs it, as its expected text stops before the details.
    EXPECT_EQ(identity.error().message().rfind(c.message, 0), 0u) << identity.error().message();
    EXPECT_EQ(line.fake->sent_packets().size(), 2u);  // nothing asked after the failure
  }
}

TEST(Identity, ACancellationWhileLabelsAreReadEndsWithTheCancelledError) {
  Line line;
  auto flag = std::make_shared<std::atomic<bool>>(false);
  line.controller.cancel_flags().push_back(flag);
  // Raises the flag while the second request is being answered, then returns a proper reply:
  // addresses swapped, response class set, response type 0 for an acknowledgement, and the
  // transaction number and parameter as they came. With a valid reply, only the flag can end the
  // read. The lambda holds its own shared_ptr to it.
  Answer raise = Answer::custom([flag](const RdmPacket& request) {
    flag->store(true);
    RdmPacket reply = request;
    std::swap(reply.source, reply.destination);
    reply.command_class = CommandClass::GetCommandResponse;
    reply.port_id_or_response_type = 0;
    reply.parameter_data = text("Acme");
    return *reply.encode();
  });
  line.fake->script(Answer::ack(text("Spot")), raise);
  auto identity = line.controller.identity_with(kUnit, some_info());
  ASSERT_FALSE(identity);
  EXPECT_EQ(identity.error().kind(), RdmError::Kind::Cancelled);
  // The flag is looked at before a request goes out. The reply in progress is still accepted, and
  // DEVICE_LABEL is the first one not sent.
  EXPECT_EQ(identity.error().message(), "DEVICE_LABEL was not sent to 7FF1:00000001: cancelled");
}

TEST(Identity, SetIdentifySendsOneSetToTheRootDevice) {
  Line line;
  line.fake->script(Answer::ack({0x01}), Answer::nack(0x0000));
  ASSERT_TRUE(line.controller.set_identify(kUnit, true));
  // A refusal is an error here, unlike for a label, because the caller asked for a change that did
  // not happen. The reason code becomes a sentence in the message.
  auto refused = line.controller.set_identify(kUnit, false);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message(),
            "7FF1:00000001 refused IDENTIFY_DEVICE: the device does not implement this "
            "parameter (NR_UNKNOWN_PID)");
  const auto sent = line.fake->sent_packets();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].command_class, CommandClass::SetCommand);
  EXPECT_EQ(sent[0].pid, pid::kIdentifyDevice);
  EXPECT_EQ(sent[0].sub_device, 0);
  EXPECT_EQ(sent[0].parameter_data, Bytes{0x01});
  EXPECT_EQ(sent[1].parameter_data, Bytes{0x00});
}

// --- discovery

TEST(LineDiscovery, TakesTheTransportsTableSortedWithoutBroadcasts) {
  Line line;
  line.controller.mute_replies()[kUnit] = {};  // left over from an earlier search
  // Out of order, with a repeated UID and a broadcast, none of which may reach the caller as they
  // are.
  line.fake->set_known_devices(
      std::vector<Uid>{{0x7FF1, 3}, {0x7FF1, 1}, Uid::broadcast(), {0x0001, 9}, {0x7FF1, 3}});
  auto found = line.controller.discover_with(true, {});
  ASSERT_TRUE(found) << found.error().message();
  EXPECT_EQ(*found, (std::vector<Uid>{{0x0001, 9}, {0x7FF1, 1}, {0x7FF1, 3}}));
  // A table brings no mute replies, so old ones must go: they would describe units from another
  // search.
  EXPECT_TRUE(line.controller.mute_replies().empty());
  EXPECT_TRUE(line.controller.unresolved().empty());
  EXPECT_TRUE(line.controller.from_table());
  ASSERT_EQ(line.fake->calls().size(), 1u);
  EXPECT_TRUE(line.fake->calls()[0].rebuild);

  // A plain discover also uses the table but does not ask the transport to rebuild it. Neither
  // call sends a branch on the line.
  ASSERT_TRUE(line.controller.discover());
  EXPECT_FALSE(line.fake->calls().back().rebuild);
  EXPECT_EQ(line.fake->count(Op::SendDiscovery), 0u);
}

TEST(LineDiscovery, SearchesWhenTheTransportKeepsNoTable) {
  Line line;
  line.fake->add_responder({0x7FF1, 2});
  line.fake->add_responder({0x7FF1, 1});
  // Set beforehand to show that a finished search clears it and does not merely leave it at its
  // default.
  line.controller.set_from_table(true);
  auto found = line.controller.discover();
  ASSERT_TRUE(found) << found.error().message();
  ASSERT_EQ(found->size(), 2u);
  EXPECT_FALSE(line.controller.from_table());
  EXPECT_EQ(line.controller.mute_replies().size(), 2u);
  EXPECT_EQ(line.controller.mute_replies().count({0x7FF1, 1}), 1u);
  EXPECT_TRUE(line.controller.unresolved().empty());
  // Sent from the controller's own UID.
  for (const auto& p : line.fake->sent_packets()) EXPECT_EQ(p.source, kMe);
}

TEST(LineDiscovery, AFailedSearchLeavesThePreviousResults) {
  Line line;
  line.fake->add_responder({0x7FF1, 1});
  ASSERT_TRUE(line.controller.discover());
  const auto mutes = line.controller.mute_replies();

  // The table is still absent, so this error hits the search and comes back as kind Discovery. The
  // stored replies are replaced only after a search succeeds.
  line.fake->script(Answer::error("cable pulled"));
  auto failed = line.controller.discover();
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().kind(), RdmError::Kind::Discovery);
  EXPECT_EQ(failed.error().message(), "transport: cable pulled");
  EXPECT_EQ(line.controller.mute_replies(), mutes);
  EXPECT_FALSE(line.controller.from_table());

  // Here the question for the table fails. That is a Transport error, and the controller does not
  // fall back to a search.
  line.fake->fail_known_devices("node gone");
  auto table_failed = line.controller.discover();
  ASSERT_FALSE(table_failed);
  EXPECT_EQ(table_failed.error().kind(), RdmError::Kind::Transport);
  EXPECT_EQ(table_failed.error().message(), "transport: node gone");
  EXPECT_EQ(line.controller.mute_replies(), mutes);
}

TEST(LineDiscovery, AStoppedSearchKeepsWhatItFoundAndACancelledOneFails) {
  Line line;
  for (std::uint32_t d = 1; d <= 4; ++d) line.fake->add_responder({0x7FF1, d});
  // Passing false asks for no rebuild. The observer ends the search at the second unit, and this
  // counts as success with the rest listed as unresolved.
  auto found = line.controller.discover_with(
      false, [](std::span<const FoundUnit> so_far, std::size_t) { return so_far.size() < 2; });
  ASSERT_TRUE(found) << found.error().message();
  EXPECT_EQ(found->size(), 2u);
  ASSERT_EQ(line.controller.unresolved().size(), 1u);
  EXPECT_EQ(line.controller.unresolved()[0].reason, UnresolvedReason::Stopped);

  // The flag is already up before the next search starts, so it fails instead of returning a
  // partial list.
  auto flag = std::make_shared<std::atomic<bool>>(true);
  line.controller.cancel_flags().push_back(flag);
  const std::size_t branches = line.fake->branches();
  auto cancelled = line.controller.discover();
  ASSERT_FALSE(cancelled);
  EXPECT_EQ(cancelled.error().message(), "transport: discovery cancelled");
  EXPECT_EQ(line.fake->branches(), branches);  // no branch went out
  // Still the one entry from the stopped search, since a cancelled run does not touch the stored
  // results.
  EXPECT_EQ(line.controller.unresolved().size(), 1u);
}

TEST(LineDiscovery, AnExpiredHoldIsEndedDuringTheSearch) {
  Line line;
  line.fake->add_responder({0x7FF1, 1});
  line.fake->set_held(veltrix::rdm::DmxFrame{});
  // The hold runs out at the current time, so it is already due when the search begins to send.
  // Several messages follow, but the held frame is stopped once and the deadline is then cleared.
  line.controller.set_hold_until(line.clock->now());
  ASSERT_TRUE(line.controller.discover());
  EXPECT_EQ(line.fake->dmx_stops(), 1u);
  EXPECT_FALSE(line.controller.hold_until());
}

}  // namespace identity_test
