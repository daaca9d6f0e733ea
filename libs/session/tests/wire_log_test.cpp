/*
 * Checks the wire log as pages of JSON, as an exported file and as the live log of a session. Most
 * tests fill a bounded Tape with made-up exchanges, wrap it in a WireLog and read it back through
 * page_of, which parses the view. The tape drops its oldest exchanges once full, so row numbers,
 * counts and exported content are all checked against what is still held. The last test sends a
 * real request through a fake transport instead, and expects a log fetched beforehand to show it.
 */
#include "veltrix/session/wire_log.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "veltrix/state/wire/wire_log.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/session/error.hpp"
#include "veltrix/session/json.hpp"
#include "veltrix/session/session.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/fake_transport.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::session {
namespace wire_log_test {

using state::wire::Tape;
using rdm::wire::Exchange;

// The last field is the universe. It is left empty here, and the view must then omit the key
// altogether.
const state::wire::WireHeader kHeader{1000, rdm::Uid{0x7FF0, 1}, true, std::nullopt};

// `count` DMX holds, every `late_every`-th one answered late (notable).
std::vector<Exchange> holds(std::size_t count, std::size_t late_every = 0) {
  // Index i is also the time stamp, which lets a test work out which exchanges a tape still holds.
  std::vector<Exchange> out;
  for (std::size_t i = 0; i < count; ++i) {
    Exchange e;
    e.kind = rdm::wire::Kind::DmxHold;
    e.at_us = i;
    // Runs from 1 to 200 and starts over: index 199 gives 200, index 200 gives 1.
    e.request = {static_cast<std::uint8_t>(i % 200 + 1)};
    // The test for 0 comes first because i % 0 is undefined. Index 0 is itself late whenever
    // late_every is set.
    if (late_every != 0 && i % late_every == 0) e.outcome = rdm::wire::Outcome::Late;
    out.push_back(e);
  }
  return out;
}

nlohmann::json page_of(const WireLog& log, std::optional<std::uint64_t> offset, std::uint32_t limit,
                       bool notable_only = false) {
  // The view must be one line of text, which is checked here for each page the tests read.
  const std::string text = json::view_json(log, {offset, limit, notable_only});
  EXPECT_EQ(text.find('\n'), std::string::npos);
  return nlohmann::json::parse(text);
}

TEST(WireLogView, PagesAreCountedAmongTheMatchedAndOpenOnTheLast) {
  struct Case {
    std::size_t held;
    std::optional<std::uint64_t> offset;
    std::uint32_t limit;
    std::uint64_t page_offset;
    std::size_t rows;
  };
  // An offset past the start of the last page is pulled back to it. With 250 held and pages of 100
  // the last starts at 200, so 230 becomes 200 and 150 stays. With 200 held it starts at 100, not
  // at an empty page at 200. A limit of 0 counts as 1.
  const std::vector<Case> cases = {
      {250, std::nullopt, 100, 200, 50},
      {250, 150, 100, 150, 100},
      {250, 230, 100, 200, 50},
      {200, std::nullopt, 100, 100, 100},
      {200, 7, 0, 7, 1},
      {0, std::nullopt, 100, 0, 0},
  };
  for (const auto& c : cases) {
    // 999 stands for no offset in the trace.
    SCOPED_TRACE(std::to_string(c.held) + " " + std::to_string(c.offset.value_or(999)));
    const WireLog log(Tape::of(kHeader, holds(c.held)));
    const auto page = page_of(log, c.offset, c.limit);
    EXPECT_EQ(page["matched"], c.held);
    EXPECT_EQ(page["offset"], c.page_offset);
    EXPECT_EQ(page["rows"].size(), c.rows);
    EXPECT_EQ(page["tally"]["exchanges"], c.held);
  }
}

TEST(WireLogView, NumbersCountDroppedExchangesAndKeepGapsWhenFiltered) {
  // Room for 100, so appending 130 drops the oldest 30. Numbers count from 1 over everything ever
  // appended, which makes the first row 31.
  Tape tape(kHeader, 100);
  for (const auto& e : holds(130, 4)) tape.append(e);
  const WireLog log(tape);
  auto page = page_of(log, 0, 3);
  EXPECT_EQ(page["dropped"], 30);
  EXPECT_EQ(page["rows"][0]["number"], 31);
  // Held 30..129: late ones are 32, 36, 40... numbered 33, 37, 41...
  page = page_of(log, 0, 3, true);
  // The multiples of 4 from 32 to 128 are 25 exchanges. Index 32 is number 33, and filtering does
  // not renumber the rows.
  EXPECT_EQ(page["matched"], 25);
  EXPECT_EQ(page["tally"]["late"], 25);
  std::vector<int> numbers;
  for (const auto& row : page["rows"]) numbers.push_back(row["number"]);
  EXPECT_EQ(numbers, (std::vector<int>{33, 37, 41}));
  // The header: no universe key for a line without one.
  EXPECT_FALSE(page["header"].contains("universe"));
  EXPECT_EQ(page["header"]["controller_uid"], "7FF0:00000001");
}

TEST(WireLogFile, ExportWritesWhatIsHeldAndOpensAgain) {
  testing::TempDir dir;
  // Holds 10 of the 15 appended, so the file must contain those ten and not the five dropped.
  Tape tape(kHeader, 10);
  for (const auto& e : holds(15)) tape.append(e);
  const WireLog log(tape);
  const std::string path = (dir.path() / "out.jsonl").string();
  json::export_log(log, path);
  auto again = json::open_wire_log(path);
  EXPECT_EQ(again->tape().exchanges(), tape.exchanges());
  EXPECT_EQ(again->tape().header(), kHeader);

  const std::string missing = (dir.path() / "none.jsonl").string();
  // Failures to read and to write both put the path in front of the message. Export does not
  // create missing folders.
  try {
    (void)json::open_wire_log(missing);
    FAIL() << "opened";
  } catch (const Error& e) {
    EXPECT_EQ(e.message().rfind(missing + ": ", 0), 0u) << e.message();
  }
  const std::string nowhere = (dir.path() / "no" / "such" / "dir.jsonl").string();
  try {
    json::export_log(log, nowhere);
    FAIL() << "exported";
  } catch (const Error& e) {
    EXPECT_EQ(e.message().rfind(nowhere + ": ", 0), 0u) << e.message();
  }
}

TEST(SessionWireLog, TheSessionsLogIsLive) {
  auto transport = std::make_unique<testing::FakeTransport>();
  transport->add_responder(rdm::Uid{0x7FF0, 2});
  auto line = Session::with_transport_for(std::move(transport), 1, kSimulatedManufacturer, true, std::nullopt,
                                          std::make_shared<testing::FakeClock>());
  // Fetched once, before the request. The same object must show the exchange afterwards, so it
  // cannot be a copy of the tape.
  auto log = line->wire_log();
  EXPECT_EQ(page_of(*log, std::nullopt, 10)["matched"], 0);
  {
    auto held = line->core().hold_controller();
    (void)held->get_sub(rdm::Uid{0x7FF0, 2}, 0, rdm::pid::kDeviceInfo, {});
  }
  const auto page = page_of(*log, std::nullopt, 10);
  EXPECT_EQ(page["matched"], 1);
  EXPECT_EQ(page["rows"][0]["kind"], "request");
  EXPECT_EQ(page["rows"][0]["request_packet"]["pid_name"], "DEVICE_INFO");
  // The session's own call must give the same page as the view of its log. Both are compared as
  // parsed values, so formatting does not matter.
  EXPECT_EQ(nlohmann::json::parse(json::wire_log_json(*line, {std::nullopt, 10, false})), page);

  testing::TempDir dir;
  json::export_wire_log(*line, (dir.path() / "line.jsonl").string());
  EXPECT_EQ(json::open_wire_log((dir.path() / "line.jsonl").string())->tape().exchanges().size(), 1u);
}

}  // namespace wire_log_test
}  // namespace veltrix::session
