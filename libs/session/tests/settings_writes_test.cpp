// Settings writes: what goes out on the line for each, and the writes with a
// model's quirk or a read-back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "failure.hpp"
#include "veltrix/rdm/pid/device_info.hpp"
#include "veltrix/session/json.hpp"
#include "veltrix/session/session.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/fake_transport.hpp"

namespace veltrix::session {
namespace settings_writes_test {

using checks::failure;
using testing::Answer;
using testing::FakeTransport;
using Bytes = std::vector<std::uint8_t>;

// Puts a session on a fake line and keeps a pointer to the fake, so that a test can script answers
// and read the sent packets after ownership has moved. The pointer is valid only while the session
// keeps its controller.
struct OnLine {
  OnLine() {
    auto owned = std::make_unique<FakeTransport>();
    // Has to come before the move, which leaves `owned` null.
    fake = owned.get();
    session = Session::with_transport_for(std::move(owned), 1, kSimulatedManufacturer, true, std::nullopt,
                                          std::make_shared<testing::FakeClock>());
  }
  FakeTransport* fake = nullptr;  // owned by the session's controller
  std::shared_ptr<Session> session;
};

// Builds the device info that a scripted unit answers with. Only the model and the start address
// vary between tests; fields not set here keep their defaults.
rdm::pid::DeviceInfo info_of(std::uint16_t model, std::uint16_t address) {
  rdm::pid::DeviceInfo info;
  info.protocol_version = 0x0100;
  info.model_id = model;
  info.dmx_footprint = 4;
  info.personality_current = 1;
  info.personality_count = 1;
  info.dmx_start_address = address;
  return info;
}

TEST(SettingsWrites, EachWriteIsOneSetOfItsParameter) {
  struct Case {
    std::string name;
    std::function<void(Session&)> call;
    // 0 is the root device. The sensors row uses 7 and shows that the number goes into the
    // packet's header, while sensor 3 is the data.
    std::uint16_t sub_device;
    std::uint16_t pid;
    Bytes data;
  };
  const std::string u = "7ff0:00000002";
  // Values wider than a byte go out high byte first: address 300 is 0x012C, so the data is 01 2C,
  // and a counter of 5 takes four bytes, 00 00 00 05. Counter names are matched without regard to
  // case, outer spaces or "_" against "-", so " Lamp_Hours " finds lamp-hours. A label is limited
  // to 32 bytes, not characters: 40 times "x" is sent as 32.
  const std::vector<Case> cases = {
      {"lamp state", [&](Session& s) { json::set_lamp_state(s, u, 2); }, 0, 0x0403, {0x02}},
      {"lamp on mode", [&](Session& s) { json::set_lamp_on_mode(s, u, 3); }, 0, 0x0404, {0x03}},
      {"personality", [&](Session& s) { json::set_dmx_personality(s, u, 4); }, 0, 0x00E0, {0x04}},
      {"start address", [&](Session& s) { json::set_dmx_start_address(s, u, 0x1FF); }, 0, 0x00F0, {0x01, 0xFF}},
      {"block address", [&](Session& s) { json::set_dmx_block_address(s, u, 300); }, 0, 0x0140, {0x01, 0x2C}},
      {"self test", [&](Session& s) { json::perform_self_test(s, u, 9); }, 0, 0x1020, {0x09}},
      {"clear status", [&](Session& s) { json::clear_status_id(s, u); }, 0, 0x0032, {}},
      {"clear comms", [&](Session& s) { json::clear_comms_status(s, u); }, 0, 0x0015, {}},
      {"record sensors", [&](Session& s) { json::record_sensors(s, u, 7, 3); }, 7, 0x0202, {0x03}},
      {"counter", [&](Session& s) { json::set_counter(s, u, " Lamp_Hours ", 5); }, 0, 0x0401, {0, 0, 0, 5}},
      {"counter", [&](Session& s) { json::set_counter(s, u, "POWER-CYCLES", 0x01020304); }, 0, 0x0405, {1, 2, 3, 4}},
      {"warm reset", [&](Session& s) { EXPECT_TRUE(json::reset_device(s, u, false)); }, 0, 0x1001, {0x01}},
      {"cold reset", [&](Session& s) { EXPECT_TRUE(json::reset_device(s, u, true)); }, 0, 0x1001, {0xFF}},
      {"label", [&](Session& s) { json::set_device_label(s, u, std::string(40, 'x')); }, 0, 0x0082, Bytes(32, 'x')},
      // "é" is two bytes: the 33rd would split it, so the label ends before it.
      {"label cut before a character", [&](Session& s) { s.set_device_label(rdm::Uid{0x7FF0, 2}, std::string(31, 'x') + "\xC3\xA9"); },
       0, 0x0082, Bytes(31, 'x')},
      {"label with a character ending on 32", [&](Session& s) { s.set_device_label(rdm::Uid{0x7FF0, 2}, std::string(30, 'x') + "\xC3\xA9!"); },
       0, 0x0082, [] { Bytes b(30, 'x'); b.push_back(0xC3); b.push_back(0xA9); return b; }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new session for each row keeps the sent packets to this one write, so a size of 1 also
    // shows that no read goes along with it.
    OnLine on;
    on.fake->script(Answer::ack());
    c.call(*on.session);
    const auto sent = on.fake->sent_packets();
    // Stops the test before sent[0] is read from an empty list; the rows after a failing one are
    // then not run.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command_class, rdm::CommandClass::SetCommand);
    EXPECT_EQ(sent[0].destination, (rdm::Uid{0x7FF0, 2}));
    EXPECT_EQ(sent[0].sub_device, c.sub_device);
    EXPECT_EQ(sent[0].pid, c.pid);
    EXPECT_EQ(sent[0].parameter_data, c.data);
  }
}

TEST(SettingsWrites, BadArgumentsSendNothing) {
  OnLine on;
  EXPECT_EQ(failure([&] { json::set_counter(*on.session, "7FF0:00000002", "bogus", 1); }),
            R"("bogus" is not a counter (device-hours, lamp-hours, lamp-strikes, power-cycles))");
  // "(no failure)" stands for a call that went through, so these two lines ask for some failure
  // without fixing its text: an empty counter name, and a UID with "-" in place of ":".
  EXPECT_NE(failure([&] { json::set_counter(*on.session, "7FF0:00000002", "", 1); }), "(no failure)");
  EXPECT_NE(failure([&] { json::set_lamp_state(*on.session, "7FF0-00000002", 1); }), "(no failure)");
  EXPECT_TRUE(on.fake->sent_packets().empty());
}

TEST(SettingsWrites, AResetWithoutAnswerIsNoFailureANackIs) {
  OnLine on;
  // A unit that restarts may not get to answer, so silence is returned as false. A NACK is an
  // answer that refuses the reset, and is raised as a failure.
  on.fake->script(Answer::silence());
  EXPECT_FALSE(json::reset_device(*on.session, "7FF0:00000002", false));
  on.fake->script(Answer::nack(0x0005));
  EXPECT_NE(failure([&] { (void)json::reset_device(*on.session, "7FF0:00000002", false); }), "(no failure)");
}

TEST(SettingsWrites, ASilentLabelOfAModelKnownToDropLabels) {
  // The simulated line's 4-channel dimmer model (7FF1, 0x0042) drops labels.
  auto info = info_of(0x0042, 1);
  {
    OnLine on;
    // The answers are used in order: the label write meets silence, then a read gets the device
    // info. That answer shows that the line works and which model it is, and the message is chosen
    // from both.
    on.fake->script(Answer::silence(), Answer::ack(info.encode()));
    on.session->set_locale("en");
    EXPECT_EQ(failure([&] { json::set_device_label(*on.session, "7FF1:00000005", "Stage left"); }),
              "7FF1:00000005 did not take the label, as this model is known not to: it drops a label sent over RDM "
              "without refusing it. The line is fine \u2014 it answered straight after.");
  }
  {
    // Another model's silence is the silence.
    OnLine on;
    // The manufacturer and the exchange stay as above and only the model changes, so the plain
    // no-response error for PID 0x0082 shows that the quirk is tied to the model.
    info.model_id = 0x0043;
    on.fake->script(Answer::silence(), Answer::ack(info.encode()));
    EXPECT_EQ(failure([&] { json::set_device_label(*on.session, "7FF1:00000005", "Stage left"); }),
              rdm::RdmError::no_response(rdm::Uid{0x7FF1, 5}, 0x0082).message());
  }
}

TEST(SettingsWrites, TheAddressItAlreadyHasIsUnchangedAndNotSent) {
  const auto info = info_of(0x0100, 17);
  OnLine on;
  // This answer serves whatever is asked, so address 17 is read back however many reads are made.
  on.fake->otherwise(Answer::ack(info.encode()));
  const auto report = nlohmann::json::parse(json::set_address_json(*on.session, "7FF0:00000002", 17));
  EXPECT_EQ(report["outcome"], "unchanged");
  // Reads are needed to learn the present address, so the check is on the command class and not on
  // the number of packets.
  for (const auto& packet : on.fake->sent_packets()) EXPECT_NE(packet.command_class, rdm::CommandClass::SetCommand);
}

}  // namespace settings_writes_test
}  // namespace veltrix::session
