/*
 * Checks how EndsHold passes messages on to an inner transport while it minds a deadline for held
 * DMX output, then what RdmTransport answers by default and how TransportError carries a foreign
 * error. The EndsHold tests share one fixture: they set the deadline, cancel flags or a refusal,
 * call the wrapper, then read the inner fake's call log and the deadline itself. Time comes from a
 * fake clock, so a hold is due or still running by construction.
 */
#include "veltrix/rdm/transport.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "veltrix/rdm/ends_hold.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/fake_transport.hpp"

namespace transport_test {

using namespace std::chrono_literals;
using veltrix::rdm::Bytes;
using veltrix::rdm::CancelFlags;
using veltrix::rdm::DmxFrame;
using veltrix::rdm::EndsHold;
using veltrix::rdm::Instant;
using veltrix::rdm::TransportError;
using veltrix::testing::Answer;
using veltrix::testing::FakeClock;
using veltrix::testing::FakeTransport;
using Op = FakeTransport::Op;

const Bytes kRequest{0xCC, 0x01};

// The wrapper works on these very members: tests change the hold and flags after construction and
// see it clear the hold. It is declared last because members initialize in declaration order and
// it is built from the other four.
struct Wrapped {
  FakeTransport inner;
  FakeClock clock;
  std::optional<Instant> hold_until;
  CancelFlags flags;
  EndsHold wrapper{inner, hold_until, flags, clock};
};

TEST(EndsHold, AnExpiredHoldIsEndedOnceBeforeTheFirstMessage) {
  for (Op first : {Op::SendRequest, Op::SendRequestPatiently, Op::SendDiscovery}) {
    Wrapped w;
    // A hold that ends exactly now already counts as expired, so the clock need not move.
    w.hold_until = w.clock.now();
    w.inner.otherwise(Answer::bytes({0x01}));
    switch (first) {
      case Op::SendRequest:
        ASSERT_TRUE(w.wrapper.send_request(kRequest));
        break;
      case Op::SendRequestPatiently:
        ASSERT_TRUE(w.wrapper.send_request_patiently(kRequest, 1s));
        break;
      default:
        ASSERT_TRUE(w.wrapper.send_discovery(kRequest));
        break;
    }
    ASSERT_TRUE(w.wrapper.send_request(kRequest));
    // One stop, the first message and the second message make three. A hold that was not cleared
    // after the first stop would add a second stop and make four.
    ASSERT_EQ(w.inner.calls().size(), 3u);
    EXPECT_EQ(w.inner.calls()[0].op, Op::StopDmx);
    EXPECT_EQ(w.inner.calls()[1].op, first);
    EXPECT_EQ(w.inner.dmx_stops(), 1u);
    EXPECT_FALSE(w.hold_until);
  }
}

// With a second left on the hold, neither a request nor a discovery may stop the output or clear
// the deadline.
TEST(EndsHold, AHoldStillRunningIsLeftAlone) {
  Wrapped w;
  w.hold_until = w.clock.now() + 1s;
  ASSERT_TRUE(w.wrapper.send_request(kRequest));
  ASSERT_TRUE(w.wrapper.send_discovery(kRequest));
  EXPECT_EQ(w.inner.dmx_stops(), 0u);
  EXPECT_TRUE(w.hold_until);
}

TEST(EndsHold, ACancelledDiscoveryFailsWithoutSendingWhileRequestsPass) {
  Wrapped w;
  // One raised flag is enough, even behind one that is not raised.
  w.flags.push_back(std::make_shared<std::atomic<bool>>(false));
  w.flags.push_back(std::make_shared<std::atomic<bool>>(true));
  // The hold is due, so this also fixes the order: cancellation is checked before the hold is
  // ended. Otherwise the inner log would show a stop and the deadline would be gone.
  w.hold_until = w.clock.now();
  auto r = w.wrapper.send_discovery(kRequest);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(), "transport: discovery cancelled");
  EXPECT_TRUE(w.inner.calls().empty());
  EXPECT_TRUE(w.hold_until) << "the hold is left as it was";
  // The raised flag is still in the list, yet a request goes through, since cancelling applies to
  // discovery and not to requests.
  EXPECT_TRUE(w.wrapper.send_request(kRequest));
  EXPECT_EQ(w.inner.count(Op::SendRequest), 1u);
}

// An explicit send or stop replaces whatever the hold was waiting for, so the deadline goes even
// if the inner transport refuses the frame. A deadline left behind could later stop output that
// the caller has since taken over.
TEST(EndsHold, TakingTheOutputInHandClearsTheHoldEvenWhenRefused) {
  Wrapped w;
  w.hold_until = w.clock.now() + 1s;
  w.inner.fail_dmx("no DMX on this port");
  auto r = w.wrapper.send_dmx(DmxFrame{});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(), "transport: no DMX on this port");
  EXPECT_FALSE(w.hold_until);

  w.hold_until = w.clock.now() + 1s;
  w.wrapper.stop_dmx();
  EXPECT_FALSE(w.hold_until);
  // The single stop is the explicit one; the send before it did not stop anything.
  EXPECT_EQ(w.inner.dmx_stops(), 1u);
}

// A transport that implements only what has no default.
class Minimal final : public veltrix::rdm::RdmTransport {
 public:
  veltrix::Result<veltrix::rdm::MaybeReply, TransportError> send_request(
      veltrix::rdm::ByteView) override {
    return veltrix::rdm::MaybeReply{};
  }
  veltrix::Result<veltrix::rdm::PatientReply, TransportError> send_request_patiently(
      veltrix::rdm::ByteView, veltrix::rdm::Duration) override {
    return veltrix::rdm::PatientReply::none();
  }
  veltrix::Result<veltrix::rdm::MaybeReply, TransportError> send_discovery(
      veltrix::rdm::ByteView) override {
    return veltrix::rdm::MaybeReply{};
  }
  bool can_send_dmx() override { return false; }
  veltrix::Status<TransportError> send_dmx(const DmxFrame&) override {
    return TransportError("no DMX");
  }
  void stop_dmx() override {}
  bool stop_ends_output() override { return false; }
  std::optional<DmxFrame> held_dmx() override { return std::nullopt; }
};

TEST(RdmTransport, DefaultsAnswerNothing) {
  Minimal t;
  auto devices = t.known_devices(true, [] { return false; });
  // Two layers are checked here: the call succeeds, and the value inside is empty. Having no
  // device list to offer is thus not an error.
  ASSERT_TRUE(devices);
  EXPECT_FALSE(*devices);
  EXPECT_FALSE(t.last_round_trip());
  EXPECT_FALSE(t.universe());
  EXPECT_FALSE(t.node());
  EXPECT_TRUE(t.heard().empty());
  EXPECT_FALSE(t.dmx_ended());
}

// An error type unknown to TransportError. Its message() supplies the sentence that appears after
// the "transport: " prefix.
struct WidgetError {
  int code;
  std::string message() const { return "widget error " + std::to_string(code); }
};

TEST(TransportError, HoldsTheImplementationsErrorAndShowsItsSentence) {
  const TransportError plain("discovery cancelled");
  EXPECT_EQ(plain.message(), "transport: discovery cancelled");
  // An error made from plain text holds no WidgetError, so asking for one gives null and callers
  // must test the pointer.
  EXPECT_EQ(plain.as<WidgetError>(), nullptr);

  const TransportError wrapped = TransportError::wrap(WidgetError{7});
  EXPECT_EQ(wrapped.message(), "transport: widget error 7");
  ASSERT_NE(wrapped.as<WidgetError>(), nullptr);
  EXPECT_EQ(wrapped.as<WidgetError>()->code, 7);
  // Copying keeps the typed error as well as the text, so code 7 can still be read from the copy.
  const TransportError copy = wrapped;
  EXPECT_EQ(copy.as<WidgetError>()->code, 7);
}

}  // namespace transport_test
