// The driver against a fake widget on a real pseudo-terminal.
#include "veltrix/enttec/widget/widget.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "veltrix/testing/fake_widget.hpp"
#include "veltrix/enttec/frame/widget_parameters.hpp"

namespace veltrix::enttec::widget {
namespace widget_test {

using namespace std::chrono_literals;
using testing::FakeWidget;
using testing::frame_of;
using testing::Reply;
using testing::Request;

const Bytes kParameters = {0x2C, 0x02, 0x09, 0x01, 0x28};
const Bytes kSerial = {0x78, 0x56, 0x34, 0x12};
const Bytes kRdmRequest = {0xCC, 0x01, 0x18, 0x00};

// A pty is never in the system's listing: the test lists it itself while
// `plugged` says so.
struct Plugged {
  std::shared_ptr<std::atomic<bool>> on = std::make_shared<std::atomic<bool>>(true);
  Listing listing(const std::string& path) const {
    return [on = on, path] {
      std::vector<PortInfo> ports;
      if (*on) {
        PortInfo port;
        port.name = path;
        ports.push_back(std::move(port));
      }
      return Result<std::vector<PortInfo>, EnttecError>(std::move(ports));
    };
  }
};

class WidgetOnPty : public ::testing::Test {
 protected:
  // Opens the widget on a fresh fake; a test asserts on the outcome, so a
  // port that will not open fails that test rather than leaving it a widget
  // that is not there.
  [[nodiscard]] ::testing::AssertionResult start(FakeWidget::Script script) {
    fake_ = std::make_unique<FakeWidget>(std::move(script));
    if (!fake_->ok()) return ::testing::AssertionFailure() << "openpty failed";
    auto opened = Widget::open(fake_->path(), plugged_.listing(fake_->path()));
    if (!opened) return ::testing::AssertionFailure() << opened.error().message();
    widget_.emplace(std::move(*opened));
    return ::testing::AssertionSuccess();
  }

  Plugged plugged_;
  std::unique_ptr<FakeWidget> fake_;
  std::optional<Widget> widget_;
};

// Answers the parameters and serial-number requests as a DMX USB Pro does.
std::vector<Reply> usb_pro(const Request& r, std::size_t) {
  if (r.label == 3) return {{0ms, frame_of(3, kParameters)}};
  if (r.label == 10) return {{0ms, frame_of(10, kSerial)}};
  return {};
}

TEST_F(WidgetOnPty, QueriesParametersAndSerialNumber) {
  ASSERT_TRUE(start(usb_pro));
  auto params = widget_->query(3, Bytes{0, 0}, widget_->query_timeout());
  ASSERT_TRUE(params) << params.error().message();
  auto decoded = frame::WidgetParameters::decode(*params);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->firmware, 0x022C);
  EXPECT_FALSE(EnttecError::firmware_problem(*decoded));

  auto serial = widget_->query(10, {}, widget_->query_timeout());
  ASSERT_TRUE(serial) << serial.error().message();
  EXPECT_EQ(*serial, kSerial);

  EXPECT_EQ(fake_->requests(2), (std::vector<Request>{{3, {0, 0}}, {10, {}}}));
  EXPECT_EQ(widget_->queued(), 0u);
}

TEST_F(WidgetOnPty, StaleReplyIsDroppedBeforeTheNextQuery) {
  // The first parameters reply comes far too late; the second at once.
  const FakeWidget::Script script = [](const Request& r, std::size_t n) -> std::vector<Reply> {
    if (r.label != 3) return {};
    if (n == 0) return {{700ms, frame_of(3, {0xAA, 0xAA, 0xAA, 0xAA, 0xAA})}};
    return {{0ms, frame_of(3, kParameters)}};
  };
  ASSERT_TRUE(start(script));
  auto late = widget_->query(3, Bytes{0, 0}, widget_->query_timeout());
  ASSERT_FALSE(late);
  EXPECT_EQ(late.error(), EnttecError(EnttecError::Timeout{3, 500ms}));
  EXPECT_EQ(late.error().message(), "widget did not answer label 3 within 500ms");

  std::this_thread::sleep_for(400ms);  // the stale reply is now waiting in the port
  auto fresh = widget_->query(3, Bytes{0, 0}, widget_->query_timeout());
  ASSERT_TRUE(fresh) << fresh.error().message();
  EXPECT_EQ(*fresh, kParameters);
}

TEST_F(WidgetOnPty, StatusOnlyMessageIsNotTheAnswer) {
  const FakeWidget::Script script = [](const Request& r, std::size_t) -> std::vector<Reply> {
    if (r.label != 7) return {};
    return {{0ms, frame_of(5, {0x00})}, {5ms, frame_of(5, {0x00, 0xCC, 0x01, 0x18})}};
  };
  ASSERT_TRUE(start(script));
  auto answer = widget_->send_and_receive_dmx(7, kRdmRequest, widget_->request_timeout());
  ASSERT_TRUE(answer) << answer.error().message();
  ASSERT_TRUE(*answer);
  EXPECT_EQ((*answer)->bytes, (Bytes{0xCC, 0x01, 0x18}));
  EXPECT_GE((*answer)->round_trip, 0ns);

  const auto& notes = widget_->notes();
  ASSERT_EQ(notes.during.size(), 1u);
  EXPECT_EQ(notes.during[0].code, 5);
  EXPECT_EQ(notes.during[0].data, Bytes{0x00});
  EXPECT_GE(notes.during[0].at_us, 0);
  EXPECT_TRUE(notes.before.empty());
  EXPECT_TRUE(notes.others.empty());
}

// A widget that sends the start of a frame and never its rest (cut off by a
// glitch): the exchange it answered goes unanswered, and every later one gets
// its answer, however many bytes the cut frame's header promised.
TEST_F(WidgetOnPty, AFrameCutOffCostsOnlyTheExchangeItAnswered) {
  Bytes answer(30, 0x11);
  answer[0] = 0x00;
  for (const std::uint16_t promised : {std::uint16_t{40}, std::uint16_t{600}}) {
    SCOPED_TRACE(promised);
    const Bytes cut = {0x7E, 0x05, static_cast<std::uint8_t>(promised & 0xFF),
                       static_cast<std::uint8_t>(promised >> 8), 0x00, 0xCC, 0x01};
    ASSERT_TRUE(start([cut, answer](const Request& r, std::size_t n) -> std::vector<Reply> {
      if (r.label != 7) return usb_pro(r, n);
      return {{0ms, n == 0 ? cut : frame_of(5, answer)}};
    }));
    auto first = widget_->send_and_receive_dmx(7, kRdmRequest, widget_->request_timeout());
    ASSERT_TRUE(first) << first.error().message();
    EXPECT_FALSE(*first);
    for (int i = 1; i <= 4; ++i) {
      SCOPED_TRACE(i);
      auto later = widget_->send_and_receive_dmx(7, kRdmRequest, widget_->request_timeout());
      ASSERT_TRUE(later) << later.error().message();
      ASSERT_TRUE(*later);
      EXPECT_EQ((*later)->bytes, Bytes(answer.begin() + 1, answer.end()));
    }
    widget_.reset();
  }
}

// A frame begun in the last read of an exchange whose rest is already waiting
// in the port is read whole by the next exchange, however long the bench left
// the port alone between them: it is line traffic that came before that
// exchange. Only silence on the port gives a kept frame up.
TEST_F(WidgetOnPty, AKeptFrameWhoseRestIsWaitingIsReadHoweverLateTheNextExchange) {
  // One write of 1080 bytes: the answer, two frames of another label and line
  // traffic whose frame crosses byte 1024, so no read that finds the answer
  // (at most 1024 bytes from its first ten) can also finish that frame. Its
  // rest holds a whole false frame (label 5, payload 00 22), read as one if
  // the frame were given up.
  const Bytes first_answer = {0x00, 0xCC, 0x01, 0x18, 0x00};
  Bytes traffic(55, 0x22);
  traffic[0] = 0x00;
  for (std::size_t i = 0; const std::uint8_t b : {0x7E, 0x05, 0x02, 0x00, 0x00, 0x22, 0xE7})
    traffic[40 + i++] = b;
  Bytes write = frame_of(5, first_answer);
  for (auto b : frame_of(9, Bytes(600, 0x33))) write.push_back(b);
  for (auto b : frame_of(9, Bytes(400, 0x44))) write.push_back(b);
  const std::size_t traffic_at = write.size();
  for (auto b : frame_of(5, traffic)) write.push_back(b);
  ASSERT_LT(traffic_at, std::size_t{1024});
  ASSERT_GT(write.size() - 10, Widget::kReadChunk);
  const Bytes second_answer = {0x00, 0xCC, 0x02};

  for (const auto idle : {0ms, 300ms, 1000ms}) {
    SCOPED_TRACE(idle.count());
    ASSERT_TRUE(start([&](const Request& r, std::size_t n) -> std::vector<Reply> {
      if (r.label != 7) return {};
      return {{0ms, n == 0 ? write : frame_of(5, second_answer)}};
    }));
    auto first = widget_->send_and_receive_dmx(7, kRdmRequest, widget_->request_timeout());
    ASSERT_TRUE(first) << first.error().message();
    ASSERT_TRUE(*first);
    EXPECT_EQ((*first)->bytes, Bytes(first_answer.begin() + 1, first_answer.end()));
    EXPECT_EQ(widget_->notes().others.size(), 2u);

    std::this_thread::sleep_for(idle);  // the bench does something else
    auto second = widget_->send_and_receive_dmx(7, kRdmRequest, widget_->request_timeout());
    ASSERT_TRUE(second) << second.error().message();
    ASSERT_TRUE(*second);
    EXPECT_EQ((*second)->bytes, Bytes(second_answer.begin() + 1, second_answer.end()));
    const auto& notes = widget_->notes();
    ASSERT_EQ(notes.before.size(), 1u);
    EXPECT_EQ(notes.before[0].code, 5);
    EXPECT_EQ(notes.before[0].data, traffic);
    EXPECT_LE(notes.before[0].at_us, -1);
    EXPECT_TRUE(notes.during.empty());
    EXPECT_TRUE(notes.others.empty());
    EXPECT_EQ(widget_->queued(), 0u);
    widget_.reset();
  }
}

TEST_F(WidgetOnPty, NotesWhatCameBeforeAndBesideTheAnswer) {
  const FakeWidget::Script script = [](const Request& r, std::size_t) -> std::vector<Reply> {
    if (r.label != 7) return {};
    // Something else first, then the answer and, in the same write, line
    // traffic that follows it.
    Bytes both = frame_of(5, {0x00, 0xA1});
    for (auto b : frame_of(5, {0x00, 0xB2})) both.push_back(b);
    return {{0ms, frame_of(9, {0x03})}, {5ms, both}};
  };
  ASSERT_TRUE(start(script));
  // Before the first exchange the widget says things on its own: line
  // traffic, a message of another label and a serial-number reply.
  Bytes early = frame_of(5, {0x00, 0xEE});
  for (auto b : frame_of(9, {0x01, 0x02})) early.push_back(b);
  for (auto b : frame_of(10, kSerial)) early.push_back(b);
  fake_->say(early);
  std::this_thread::sleep_for(100ms);

  auto first = widget_->send_and_receive_dmx(7, kRdmRequest, widget_->request_timeout());
  ASSERT_TRUE(first) << first.error().message();
  ASSERT_TRUE(*first);
  EXPECT_EQ((*first)->bytes, Bytes{0xA1});

  const auto& notes = widget_->notes();
  ASSERT_EQ(notes.before.size(), 1u);
  EXPECT_EQ(notes.before[0].data, (Bytes{0x00, 0xEE}));
  EXPECT_LE(notes.before[0].at_us, -1);
  ASSERT_EQ(notes.others.size(), 2u);
  EXPECT_EQ(notes.others[0], (rdm::wire::Heard{9, {0x01, 0x02}, notes.others[0].at_us}));
  EXPECT_LE(notes.others[0].at_us, -1);
  EXPECT_EQ(notes.others[1], (rdm::wire::Heard{9, {0x03}, notes.others[1].at_us}));
  EXPECT_GE(notes.others[1].at_us, 0);
  auto heard = notes.heard();
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_LE(heard[0].at_us, heard[1].at_us);
  EXPECT_LE(heard[1].at_us, heard[2].at_us);
  // The serial-number reply and the line traffic after the answer stay queued.
  EXPECT_EQ(widget_->queued(), 2u);

  // The traffic that followed the first answer is "before" in the next
  // exchange, never its answer.
  auto second = widget_->send_and_receive_dmx(7, kRdmRequest, widget_->request_timeout());
  ASSERT_TRUE(second) << second.error().message();
  ASSERT_TRUE(*second);
  EXPECT_EQ((*second)->bytes, Bytes{0xA1});
  ASSERT_EQ(widget_->notes().before.size(), 1u);
  EXPECT_EQ(widget_->notes().before[0].data, (Bytes{0x00, 0xB2}));
  EXPECT_LE(widget_->notes().before[0].at_us, -1);
  // The serial-number reply is still waiting (a later serial-number query
  // drops it as stale), with the traffic that followed this answer.
  EXPECT_EQ(widget_->queued(), 2u);
}

TEST_F(WidgetOnPty, HeldDmxIsSentAgainAfterEveryExchange) {
  const FakeWidget::Script script = [](const Request& r, std::size_t) -> std::vector<Reply> {
    if (r.label == 7) return {{0ms, frame_of(5, {0x00, 0xCC})}};
    if (r.label == 11) return {{0ms, frame_of(9, {0x07})}};  // no answer, something else
    return {};
  };
  ASSERT_TRUE(start(script));
  const Bytes levels = {0x00, 0xFF, 0x80, 0x00};
  ASSERT_TRUE(widget_->send(6, levels));
  widget_->set_held(levels);

  auto answered = widget_->send_and_receive_dmx(7, kRdmRequest, widget_->request_timeout());
  ASSERT_TRUE(answered) << answered.error().message();
  EXPECT_TRUE(*answered);

  auto silent = widget_->send_and_receive_dmx(11, Bytes{0xCC, 0x01}, 300ms);
  ASSERT_TRUE(silent) << silent.error().message();
  EXPECT_FALSE(*silent);
  ASSERT_EQ(widget_->notes().others.size(), 1u);
  EXPECT_EQ(widget_->notes().others[0].code, 9);
  EXPECT_GE(widget_->notes().others[0].at_us, 0);

  widget_->clear_held();
  auto unheld = widget_->send_and_receive_dmx(7, kRdmRequest, widget_->request_timeout());
  ASSERT_TRUE(unheld);

  EXPECT_EQ(fake_->requests(6), (std::vector<Request>{{6, levels},
                                                      {7, kRdmRequest},
                                                      {6, levels},
                                                      {11, {0xCC, 0x01}},
                                                      {6, levels},
                                                      {7, kRdmRequest}}));
}

TEST_F(WidgetOnPty, OverlongPayloadIsRefusedBeforeWriting) {
  ASSERT_TRUE(start(usb_pro));
  auto refused = widget_->send_and_receive_dmx(7, Bytes(601, 0x00), widget_->request_timeout());
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), EnttecError(EnttecError::PayloadTooLong{601}));
  ASSERT_TRUE(widget_->send(6, Bytes(600, 0x00)));
  auto got = fake_->requests(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].payload.size(), 600u);
}

TEST_F(WidgetOnPty, SecondOpenIsBusy) {
  ASSERT_TRUE(start(usb_pro));
  auto again = Widget::open(fake_->path(), plugged_.listing(fake_->path()));
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error(), EnttecError(EnttecError::PortBusy{fake_->path()}));
  // Once the first widget is closed the port opens again.
  widget_.reset();
  auto reopened = Widget::open(fake_->path(), plugged_.listing(fake_->path()));
  EXPECT_TRUE(reopened) << reopened.error().message();
}

TEST(WidgetOpen, MissingAndNotASerialPort) {
  Plugged nothing;
  *nothing.on = false;
  auto missing = Widget::open("/dev/ttyVeltrixNone", nothing.listing("/dev/ttyVeltrixNone"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), EnttecError(EnttecError::PortMissing{"/dev/ttyVeltrixNone"}));

  auto not_tty = Widget::open("/dev/null", nothing.listing("/dev/null"));
  ASSERT_FALSE(not_tty);
  EXPECT_EQ(not_tty.error().message(), "serial port: Inappropriate ioctl for device");
}

TEST_F(WidgetOnPty, UnpluggedWidgetIsGone) {
  ASSERT_TRUE(start(usb_pro));
  fake_->unplug();
  // Still listed: only an I/O failure.
  auto listed_still = widget_->read_once();
  ASSERT_FALSE(listed_still);
  EXPECT_TRUE(listed_still.error().is<EnttecError::Io>()) << listed_still.error().debug();

  *plugged_.on = false;
  auto read = widget_->read_once();
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error(), EnttecError(EnttecError::PortGone{}));
  auto query = widget_->query(3, Bytes{0, 0}, widget_->query_timeout());
  ASSERT_FALSE(query);
  EXPECT_EQ(query.error().message(), "the widget was disconnected");
}

}  // namespace widget_test
}  // namespace veltrix::enttec::widget
