// The behaviour check on the session: filed with the exchanges from its own
// start on (none of an earlier call's), not filed without a captures store,
// and still answered when filing fails.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "failure.hpp"
#include "veltrix/session/json.hpp"
#include "veltrix/session/session.hpp"
#include "veltrix/session/wire_log.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::session {
namespace behaviour_check_test {

using checks::failure;
namespace fs = std::filesystem;

const rdm::Uid kAura = *rdm::Uid::parse("4D50:0A1B2C3D");
const rdm::Uid kDimmer = *rdm::Uid::parse("7FF1:00000042");

// An empty `store` is passed on as no captures folder at all, so the same helper serves the filing
// test and the one without a store.
std::shared_ptr<Session> simulated(const std::optional<fs::path>& store) {
  auto line = Session::simulated(std::make_shared<testing::FakeClock>());
  line->set_captures_dir(store ? std::optional<std::string>(store->string()) : std::nullopt);
  return line;
}

TEST(BehaviourCheck, FiledWithTheExchangesFromItsStartOnly) {
  testing::TempDir store;
  auto line = simulated(store.path());
  (void)line->identity(kAura);  // an earlier call's exchanges
  const auto before = line->core().tape.mark();
  // Guards the test itself: were the tape still empty here, filing the whole tape and filing from
  // the check's start would give the same exchanges.
  ASSERT_GT(before, 0u);
  const std::string text = json::behaviour_check_json(*line, kAura.to_string());
  // Matched on the raw text because parsing into `nlohmann::json` sorts the keys and would lose
  // the order; position 0 pins `report` first and `uid` first within it.
  EXPECT_EQ(text.find(R"({"report":{"uid":"4D50:0A1B2C3D","manufacturer":)"), 0u) << text.substr(0, 80);
  const auto run = nlohmann::json::parse(text);
  // A check counted under none of the three outcomes, or under two, breaks this sum.
  EXPECT_EQ(run["report"]["checks"].size(), run["report"]["passed"].get<std::size_t>() +
                                                 run["report"]["failed"].get<std::size_t>() +
                                                 run["report"]["skipped"].get<std::size_t>());
  ASSERT_TRUE(run["known"].is_object());
  EXPECT_TRUE(run["known"]["checks"].is_array());
  ASSERT_TRUE(run["saved"].is_object()) << run["saved"];
  const fs::path report = run["saved"]["report"].get<std::string>();
  // Two steps up from the report must be the store, so the layout is store, one folder for the
  // run, then the file.
  EXPECT_EQ(report.parent_path().parent_path(), store.path());
  EXPECT_TRUE(fs::exists(report));

  const auto wire = open_wire_log(run["saved"]["wire"].get<std::string>());
  const auto during = line->core().tape.since(before);
  ASSERT_FALSE(during.empty());
  // The wire log is read back from disk and compared with the live tape from the mark on, so the
  // earlier `identity` exchanges must be absent from the file.
  EXPECT_EQ(wire->tape().exchanges(), during);
  EXPECT_EQ(wire->tape().header(), line->core().tape.header());
  line->release_line();
}

TEST(BehaviourCheck, NoStoreOrAStoreThatCannotFileAnswersSavedNull) {
  testing::TempDir dir;
  // A path that exists but is a regular file: nothing can be created beneath it, so filing fails
  // while the check itself can still run.
  const fs::path not_a_folder = dir.path() / "file";
  std::ofstream(not_a_folder) << "x";
  for (const std::optional<fs::path>& store : {std::optional<fs::path>{}, std::optional<fs::path>{not_a_folder}}) {
    SCOPED_TRACE(store ? "a file for a store" : "no store");
    auto line = simulated(store);
    ::testing::internal::CaptureStderr();
    const std::string text = json::behaviour_check_json(*line, kDimmer.to_string());
    const std::string said = ::testing::internal::GetCapturedStderr();
    const auto run = nlohmann::json::parse(text);
    EXPECT_TRUE(run["saved"].is_null());
    EXPECT_EQ(run["report"]["uid"], kDimmer.to_string());
    if (store) {
      // `rfind` with position 0 tests for a prefix, leaving the reason after the colon free to
      // vary by system.
      EXPECT_EQ(said.rfind("veltrix: could not save the behavior check: ", 0), 0u) << said;
    } else {
      // Having no store is a normal setting, so nothing is printed, unlike a store that fails.
      EXPECT_EQ(said, "");
    }
    line->release_line();
  }
}

TEST(BehaviourCheck, ABadUidSendsNothing) {
  auto line = simulated(std::nullopt);
  const auto before = line->core().tape.mark();
  // The dash stands where the UID text needs a colon, so the text is refused before any request
  // goes out.
  EXPECT_NE(failure([&] { (void)json::behaviour_check_json(*line, "4D50-0A1B2C3D"); }), "(no failure)");
  EXPECT_TRUE(line->core().tape.since(before).empty());
}

}  // namespace behaviour_check_test
}  // namespace veltrix::session
