/*
 * Runs LocalLine in its two forms, the simulator and a widget port, and checks what callers get
 * back. Work reaches the line as a callback given to with_line, which lends it the one
 * rdm::Controller and hands back its Answer; the scan, sweep, load and monitor calls are checked
 * for their results, their refusals and what they leave on disk. Tests that file results share a
 * temporary captures folder, so a second line on that folder sees what the first one filed.
 * Threaded tests use latches to keep one call on the line while others try to enter.
 */
#include "veltrix/mcp/line/local_line.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>
#include <thread>

#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/mcp/http/routes.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/fake_widget.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::mcp::line {
namespace local_line_test {

using namespace std::chrono_literals;
using enttec::widget::testing::FakeWidget;
using enttec::widget::testing::frame_of;
using enttec::widget::testing::Reply;
using enttec::widget::testing::Request;

// Scan results are compared with these three in ascending UID order: 4D50 sorts before 7FF1, and
// within 7FF1 device 42 before device 100.
const rdm::Uid kAura{0x4D50, 0x0A1B2C3D};
const rdm::Uid kDimmer{0x7FF1, 0x00000042};
const rdm::Uid kRack{0x7FF1, 0x00000100};

// An empty list leaves `chosen` untouched, so no unit is refused. Tests that write captures swap
// the fixed folder for a temporary one through filed_under.
LocalParts leaving(std::vector<rdm::Uid> left_alone) {
  LocalParts parts;
  for (const auto& u : left_alone) parts.chosen.set(u, false);
  parts.captures = "/captures";
  return parts;
}

// A line transport that only holds the widget (the tests here open and close
// ports; nothing is exchanged).
struct HeldWidget final : rdm::RdmTransport {
  explicit HeldWidget(enttec::widget::Widget w) : widget(std::move(w)) {}
  // Succeeds with an empty reply instead of a TransportError, so an exchange through this
  // transport would look like silence on the line, not a failure.
  Result<rdm::MaybeReply, rdm::TransportError> send_request(rdm::ByteView) override {
    return rdm::MaybeReply{};
  }
  Result<rdm::PatientReply, rdm::TransportError> send_request_patiently(rdm::ByteView,
                                                                        rdm::Duration) override {
    return rdm::PatientReply{};
  }
  Result<rdm::MaybeReply, rdm::TransportError> send_discovery(rdm::ByteView) override {
    return rdm::MaybeReply{};
  }
  bool can_send_dmx() override { return false; }
  Status<rdm::TransportError> send_dmx(const rdm::DmxFrame&) override { return Unit{}; }
  void stop_dmx() override {}
  bool stop_ends_output() override { return false; }
  std::optional<rdm::DmxFrame> held_dmx() override { return std::nullopt; }
  // Owned by value, so the widget lives exactly as long as the transport that on_port's factory
  // returned.
  enttec::widget::Widget widget;
};

// The factory handed to on_port: it turns a freshly opened widget into the transport for one call.
// Locals named `held` in later tests hide it.
std::unique_ptr<rdm::RdmTransport> held(enttec::widget::Widget w) {
  return std::make_unique<HeldWidget>(std::move(w));
}

// Replies to labels 3 and 10 without delay; any other label gets an empty list, meaning no reply.
// The second argument is ignored, so repeated requests get the same reply.
std::vector<Reply> usb_pro(const Request& r, std::size_t) {
  if (r.label == 3) return {{0ms, frame_of(3, {0x2C, 0x02, 9, 1, 40})}};
  if (r.label == 10) return {{0ms, frame_of(10, {0x01, 0, 0, 0})}};
  return {};
}

TEST(LocalLine, SimulatorAndPortDescribeThemselvesAndRefuseUnitsLeftAlone) {
  auto sim = LocalLine::simulated(leaving({kDimmer}));
  // The device need not exist here: building and describing a port line does not open it, which
  // happens only inside with_line.
  auto port = LocalLine::on_port("/dev/ttyUSB7", leaving({}), held);
  EXPECT_EQ(sim->describe(), "the simulator");
  EXPECT_TRUE(sim->is_simulated());
  // The simulator adds its own subfolder to the captures path, which keeps simulated readings
  // apart from those taken on a real port.
  EXPECT_EQ(sim->parts().captures, std::filesystem::path("/captures/simulator"));
  EXPECT_EQ(port->describe(), "/dev/ttyUSB7");
  EXPECT_FALSE(port->is_simulated());
  EXPECT_EQ(port->parts().captures, std::filesystem::path("/captures"));
  for (const Line* l : {static_cast<Line*>(sim.get()), static_cast<Line*>(port.get())}) {
    EXPECT_TRUE(l->can_monitor());
    EXPECT_TRUE(l->can_drive());
    EXPECT_EQ(l->universe(), std::nullopt);
    EXPECT_FALSE(l->on(1).has_value());
  }
  const std::string refusal =
      "This server was started with --leave 7FF1:00000042: it sends that unit nothing, an "
      "assistant's requests included. It was not asked, so this says nothing about whether it "
      "answers. Restart the server without that --leave if you need it.";
  EXPECT_EQ(sim->refuse_left_alone(kDimmer), refusal);
  EXPECT_EQ(sim->refuse_left_alone(kAura), std::nullopt);
  // With a stop that never fires, the errors below can only come from the refusal, not from a
  // cancelled call.
  const Stop never = [] { return false; };
  tasks::sweep::SweepRequest sweep;
  sweep.uid = kDimmer;
  EXPECT_EQ(sim->sweep(sweep, never).error(), refusal);
  tasks::load::LoadRequest load;
  load.uid = kDimmer;
  EXPECT_EQ(sim->load(load, never).error(), refusal);
  tasks::scan::ScanRequest scan;
  scan.uid = kDimmer;
  EXPECT_EQ(sim->scan(scan, never).error(), refusal);
}

TEST(LocalLine, SimulatorIsOneControllerAndAnEscapedFailureMarksItUnusable) {
  auto line = LocalLine::simulated(leaving({}));
  auto found = line->with_line<std::vector<rdm::Uid>>(
      [](rdm::Controller& c) -> Answer<std::vector<rdm::Uid>> {
        // EXPECT, not ASSERT: a fatal assertion returns void, which does not compile in a lambda
        // that returns an Answer.
        EXPECT_EQ(c.uid(), kSimulatorSource);
        auto uids = c.discover();
        if (!uids) return err(uids.error().message());
        return *uids;
      });
  ASSERT_TRUE(found) << found.error();
  EXPECT_EQ(found->size(), 3u);

  // The exception passes through with_line to the caller, and the line remembers it: the next
  // callback would simply return 1, yet it is refused without a result.
  EXPECT_THROW(line->with_line<int>([](rdm::Controller&) -> Answer<int> {
    throw std::runtime_error("broken");
  }),
               std::runtime_error);
  auto refused = line->with_line<int>([](rdm::Controller&) -> Answer<int> { return 1; });
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), kSimulatorUnusable);
  // The comparison above uses the same constant on both sides of any edit, so the length is what
  // notices a changed sentence.
  EXPECT_EQ(refused.error().size(), 63u);
}

LocalParts filed_under(const std::filesystem::path& dir, std::vector<rdm::Uid> left_alone = {}) {
  LocalParts parts = leaving(std::move(left_alone));
  parts.captures = dir;
  return parts;
}

// Timed work runs against the fake clock, handed over to the line. Each call builds a separate
// line, so two calls with one folder act as two servers sharing their captures.
std::shared_ptr<LocalLine> fake_timed(LocalParts parts) {
  return LocalLine::simulated(std::move(parts), std::make_unique<testing::FakeClock>());
}

// Joins UID and reason id with a space, as in "7FF1:00000042 scan-skipped-left-alone", so one
// comparison covers both.
std::vector<std::string> ids_of(const std::vector<tasks::scan::SkippedFixture>& skipped) {
  std::vector<std::string> out;
  for (const auto& s : skipped) out.push_back(s.uid.to_string() + " " + s.reason.id());
  return out;
}

TEST(LocalLine, ScanFilesWhatItReadsUnderTheSimulatorAndLeavesUnitsAlone) {
  testing::TempDir dir;
  const Stop never = [] { return false; };
  auto first = fake_timed(filed_under(dir.path()))->scan({}, never);
  ASSERT_TRUE(first) << first.error();
  ASSERT_EQ(first->scanned.size(), 3u);
  EXPECT_EQ(first->discovered, (std::vector<rdm::Uid>{kAura, kDimmer, kRack}));
  for (const auto& unit : first->scanned) {
    EXPECT_TRUE(unit.new_to_bench);
    ASSERT_TRUE(unit.saved);
    // Two steps up from the saved file: the first drops the file name, the second the folder
    // holding it, leaving the simulator folder.
    EXPECT_EQ(std::filesystem::path(*unit.saved).parent_path().parent_path(),
              dir.path() / "simulator");
  }
  EXPECT_TRUE(first->skipped.empty());

  // A second server leaving the dimmer alone: nothing is new, so every chosen
  // unit is read again; the complaint covers two units, so it is not filed.
  tasks::scan::ScanRequest again;
  again.symptoms = {findings::symptom::Symptom::Flickers};
  auto second = fake_timed(filed_under(dir.path(), {kDimmer}))->scan(again, never);
  ASSERT_TRUE(second) << second.error();
  EXPECT_EQ(ids_of(second->skipped),
            (std::vector<std::string>{"7FF1:00000042 scan-skipped-left-alone"}));
  ASSERT_EQ(second->scanned.size(), 2u);
  EXPECT_FALSE(second->scanned[0].new_to_bench);
  ASSERT_EQ(second->problems.size(), 1u);
  EXPECT_EQ(second->problems[0].text(),
            "The complaint was not filed: 2 fixtures were scanned, and a complaint is about one "
            "unit. Scan that unit by its UID to file it.");

  // A call stopped before its discovery has ended ends the discovery too.
  auto stopped = fake_timed(filed_under(dir.path()))->scan({}, [] { return true; });
  ASSERT_FALSE(stopped);
  EXPECT_EQ(stopped.error(), "scanning the line: transport: discovery cancelled");
}

TEST(LocalLine, SweepOfTheSimulatedAuraIsFiledAndLeavesItAsItWas) {
  testing::TempDir dir;
  auto line = fake_timed(filed_under(dir.path()));
  tasks::sweep::SweepRequest request;
  request.uid = kAura;
  auto record = line->sweep(request, [] { return false; });
  ASSERT_TRUE(record) << record.error();
  EXPECT_EQ(record->uid, kAura);
  EXPECT_TRUE(record->restored);
  EXPECT_FALSE(record->columns.empty());
  // Reads the sweep back through a separate Captures on the same folder, which shows that the
  // record returned is also the one on disk.
  EXPECT_TRUE(stores::captures::Captures(dir.path() / "simulator").sweeps(kAura) ==
              std::vector{*record});
  auto held = line->with_line<bool>([](rdm::Controller& c) -> Answer<bool> {
    return c.transport().held_dmx().has_value();
  });
  ASSERT_TRUE(held);
  EXPECT_FALSE(*held);
}

TEST(LocalLine, WatchesOfAUnitAndOfTheLineKeepTheirJournalsUnderTheSimulator) {
  testing::TempDir dir;
  auto line = fake_timed(filed_under(dir.path(), {kDimmer}));
  tasks::watch::WatchRequest one;
  one.uid = kAura;
  one.seconds = 5;
  // Polls at 0, 2 and 4 s fall within the 5 s; the next would be at 6 s, hence three.
  one.interval_ms = 2000;
  auto unit = line->monitor(one, [] { return false; });
  ASSERT_TRUE(unit) << unit.error();
  EXPECT_EQ(unit->summary.polls, 3u);
  ASSERT_TRUE(unit->saved);
  EXPECT_EQ(std::filesystem::path(*unit->saved).parent_path().parent_path(), dir.path() / "simulator");

  tasks::watch::LineWatchRequest all;
  all.seconds = 2;
  auto watched = line->monitor_line(all, [] { return true; });  // cancelled: still one round
  ASSERT_TRUE(watched) << watched.error();
  ASSERT_EQ(watched->fixtures.size(), 2u);  // the dimmer is left alone
  // The watch of the Aura above already left a record in this folder, so only the rack, second in
  // the list, is new.
  EXPECT_FALSE(watched->fixtures[0].new_to_bench);
  EXPECT_TRUE(watched->fixtures[1].new_to_bench);
  EXPECT_EQ(watched->summary.polls, 1u);

  const std::string refusal = *line->refuse_left_alone(kDimmer);
  // Naming a unit that is left alone refuses the whole watch; with no units named, as above, that
  // unit is just passed over.
  all.uids = {kAura, kDimmer, kRack};
  EXPECT_EQ(line->monitor_line(all, [] { return false; }).error(), refusal);
  one.uid = kDimmer;
  EXPECT_EQ(line->monitor(one, [] { return false; }).error(), refusal);
  // Watching with no unit named: the rack is the one new... it was watched
  // above, so the two chosen units leave the choice to the technician.
  one.uid.reset();
  auto which = line->monitor(one, [] { return false; });
  ASSERT_FALSE(which);
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(which.error().rfind("2 fixtures are on the line", 0), 0u) << which.error();
}

// The lambda copies the path because it is called after this function has returned.
enttec::Listing listed(const std::string& path) {
  return [path] {
    enttec::PortInfo port;
    port.name = path;
    return Result<std::vector<enttec::PortInfo>, enttec::widget::EnttecError>(
        std::vector<enttec::PortInfo>{port});
  };
}

TEST(LocalLine, LoadOnTheSimulatorEndsWithItsReportAndNoOutputHeld) {
  auto line = fake_timed(LocalParts{});
  tasks::load::LoadRequest request;
  request.uid = kAura;
  request.seconds = 1;
  request.interval_ms = 400;
  auto report = line->load(request, [] { return false; });
  ASSERT_TRUE(report) << report.error();
  EXPECT_EQ(report->uid, kAura);
  auto held = line->with_line<bool>([](rdm::Controller& c) -> Answer<bool> {
    return c.transport().held_dmx().has_value();
  });
  ASSERT_TRUE(held);
  EXPECT_FALSE(*held);
}

TEST(LocalLine, PortIsOpenedPerCallAndASecondCallMeanwhileFindsItBusy) {
  FakeWidget fake(usb_pro);
  ASSERT_TRUE(fake.ok());
  // The listing names the fake widget's path as the only port present.
  auto line = LocalLine::on_port(fake.path(), leaving({}), held, listed(fake.path()));

  std::latch inside(1), release(1);
  auto first = std::async(std::launch::async, [&] {
    return line->with_line<rdm::Uid>([&](rdm::Controller& c) -> Answer<rdm::Uid> {
      inside.count_down();
      release.wait();
      return c.uid();
    });
  });
  inside.wait();
  auto second = line->with_line<int>([](rdm::Controller&) -> Answer<int> { return 2; });
  // Released before any ASSERT: an early return would destroy `first`, whose destructor waits for
  // a thread still blocked on this latch.
  release.count_down();
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error(), "opening the widget on " + fake.path() + ": " + fake.path() +
                                " is in use by another program; quit it and connect again");
  auto uid = first.get();
  ASSERT_TRUE(uid) << uid.error();
  EXPECT_EQ(*uid, (rdm::Uid{0x454E, 0x00000001}));
  // Closed at the end of the call: the next one opens it again.
  EXPECT_TRUE(line->with_line<int>([](rdm::Controller&) -> Answer<int> { return 3; }));

  auto missing = LocalLine::on_port("/dev/ttyVeltrixNone", leaving({}), held);
  auto none = missing->with_line<int>([](rdm::Controller&) -> Answer<int> { return 4; });
  ASSERT_FALSE(none);
  // Only the prefix is compared, since the rest carries the reason the open failed.
  EXPECT_EQ(none.error().rfind("opening the widget on /dev/ttyVeltrixNone: ", 0), 0u) << none.error();
}

// Calls waiting for the simulator behind another are refused at once when
// told to stop (the server stopping), with the server's stopping refusal,
// while the call on the line goes on.
TEST(LocalLine, CallsWaitingForTheSimulatorAreRefusedAtOnceWhenTheyMustStop) {
  auto line = LocalLine::simulated(leaving({}));
  std::latch inside(1), release(1);
  auto first = std::async(std::launch::async, [&] {
    return line->with_line<int>([&](rdm::Controller&) -> Answer<int> {
      inside.count_down();
      release.wait();
      return 1;
    });
  });
  inside.wait();
  // Atomic because the waiting threads poll it while this one sets it.
  std::atomic<bool> stop{false};
  std::vector<std::future<Answer<int>>> waiting;
  for (int i = 0; i < 4; ++i)
    waiting.push_back(std::async(std::launch::async, [&] {
      return line->with_line<int>([](rdm::Controller&) -> Answer<int> { return 2; },
                                  [&] { return stop.load(); });
    }));
  // Some calls may not have begun to wait yet. The outcome is the same, as the first call keeps
  // the line until `release` is counted down.
  stop = true;
  for (auto& w : waiting) {
    const auto refused = w.get();  // while the first call still holds the line
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), http::Routes::kStopping);
  }
  release.count_down();
  EXPECT_EQ(first.get().value(), 1);
  // A free line is taken even when told to stop: the work itself sees the stop.
  EXPECT_EQ(line->with_line<int>([](rdm::Controller&) -> Answer<int> { return 3; },
                                 [] { return true; })
                .value(),
            3);
}

}  // namespace local_line_test
}  // namespace veltrix::mcp::line
