// Damaged history in a unit's folder: snapshots, notes and finish records
// cut short, of the wrong schema, over the document cap, random bytes or
// invalid UTF-8. Each listing leaves the damaged file out and the good one
// in, keeps the damaged file byte for byte, says it once in the log naming
// it, and unreadable_history lists it.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>

#include "logged_lines.hpp"
#include "stored_files.hpp"
#include "veltrix/findings/finish/finish_record.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/stores/captures/unreadable.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::stores::captures {
namespace damaged_history_test {

namespace fs = std::filesystem;
using findings::snapshot::DiagnosticSnapshot;
using test::logged_since;
using test::kept_log;

constexpr rdm::Uid kUnit{0x7FF1, 0x2A};
constexpr std::uint64_t kAt = 1'700'000'000'000;

enum class Store { Snapshots, Notes, Finishes };
enum class Damage { Truncated, WrongSchema, OverTheCap, RandomBytes, InvalidUtf8 };

std::string name_of(Store s) {
  switch (s) {
    case Store::Snapshots: return "snapshot";
    case Store::Notes: return "note";
    case Store::Finishes: return "finish";
  }
  return "";
}

std::string text_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One good record of the store's kind filed in the unit's folder; its path.
fs::path file_good(const Captures& store, Store kind) {
  switch (kind) {
    case Store::Snapshots: {
      DiagnosticSnapshot s;
      s.uid = kUnit;
      s.identity.uid = kUnit;
      s.taken_at_unix_ms = kAt;
      return *store.save_snapshot(s);
    }
    case Store::Notes:
      return *store.add_note(kUnit, kAt, "dims to black at 40 %");
    case Store::Finishes: {
      findings::finish::FinishRecord record;
      record.uid = kUnit;
      record.finished_at_unix_ms = kAt;
      return *store.save_finish(record);
    }
  }
  return {};
}

// How many records the store's own listing gives for the unit.
std::size_t listed(const Captures& store, Store kind) {
  switch (kind) {
    case Store::Snapshots: return store.snapshots(kUnit).size();
    case Store::Notes: return store.notes(kUnit).size();
    case Store::Finishes: return store.finishes(kUnit).size();
  }
  return 0;
}

// The damaged copy's bytes, made from the good document's text.
std::string damaged(const std::string& good, Damage damage) {
  switch (damage) {
    case Damage::Truncated: return good.substr(0, good.size() / 2);
    case Damage::WrongSchema: return "{\"schema\": \"something else\", \"uid\": 42}\n";
    case Damage::OverTheCap: return {};  // made sparse below
    case Damage::RandomBytes: {
      std::mt19937 random(148);
      std::string bytes(4096, '\0');
      for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
      return bytes;
    }
    case Damage::InvalidUtf8: {
      std::string bytes = good;
      const auto quote = bytes.find(": \"");
      bytes.insert(quote + 3, "\xC3\x28\xFF");
      return bytes;
    }
  }
  return {};
}

TEST(DamagedHistory, EachDamagedFileIsLeftOutKeptAndSaidOnce) {
  kept_log();
  for (Store kind : {Store::Snapshots, Store::Notes, Store::Finishes}) {
    for (Damage damage : {Damage::Truncated, Damage::WrongSchema, Damage::OverTheCap, Damage::RandomBytes,
                          Damage::InvalidUtf8}) {
      SCOPED_TRACE(name_of(kind) + ", damage " + std::to_string(static_cast<int>(damage)));
      testing::TempDir dir;
      const Captures store(dir.path());
      const fs::path good = file_good(store, kind);
      const fs::path bad = store.unit_folder(kUnit) / ("20200101T000000Z-" + name_of(kind) + ".json");
      if (damage == Damage::OverTheCap) {
        { std::ofstream(bad, std::ios::binary) << "{"; }
        fs::resize_file(bad, 50ULL * 1024 * 1024);
      } else {
        test::write_text(bad, damaged(text_of(good), damage));
      }
      const bool sparse = damage == Damage::OverTheCap;
      const std::string before = sparse ? std::string() : text_of(bad);
      const std::size_t from = kept_log().lines().size();

      EXPECT_EQ(listed(store, kind), 1u) << "the good one is listed, the damaged one left out";
      EXPECT_EQ(listed(store, kind), 1u);
      const auto unreadable = unreadable_history(store, kUnit);
      ASSERT_EQ(unreadable.size(), 1u);
      EXPECT_EQ(unreadable.front().path, bad);
      EXPECT_FALSE(unreadable.front().why.empty());

      const auto lines = logged_since(from);
      const auto naming = std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.starts_with("WARN could not read " + bad.string() + ": ") &&
               line.ends_with("; it is left as it is");
      });
      EXPECT_EQ(naming, 1) << "said once however often it is listed: " << ::testing::PrintToString(lines);
      if (sparse) EXPECT_EQ(fs::file_size(bad), 50ULL * 1024 * 1024) << "the file over the cap is kept whole";
      else EXPECT_EQ(text_of(bad), before) << "the damaged file is kept byte for byte";
      EXPECT_TRUE(fs::exists(good));
    }
  }
}

TEST(DamagedHistory, AWholeHistoryListsNothingUnreadable) {
  testing::TempDir dir;
  const Captures store(dir.path());
  for (Store kind : {Store::Snapshots, Store::Notes, Store::Finishes}) file_good(store, kind);
  EXPECT_TRUE(unreadable_history(store, kUnit).empty());
  EXPECT_TRUE(unreadable_history(store, rdm::Uid{0x7FF1, 0x2B}).empty()) << "a unit with no folder";
}

// A long history, read ahead on threads of its own, hands its snapshots over
// as a plain read in turn of the same listing does: each that reads once, in
// listing order with its place, and those that do not in listing order too.
TEST(DamagedHistory, ALongHistoryReadsAsTheListingReadInTurn) {
  kept_log();
  testing::TempDir dir;
  const Captures store(dir.path());
  std::mt19937 random(61);
  for (int k = 0; k < 300; ++k) {
    DiagnosticSnapshot s;
    s.uid = kUnit;
    s.identity.uid = kUnit;
    s.taken_at_unix_ms = kAt + random() % 1000;
    const fs::path good = *store.save_snapshot(s);
    if (random() % 10 == 0) test::write_text(good, damaged(text_of(good), Damage::Truncated));
  }
  // The listing as the store lists it: the folder's own order.
  const std::vector<fs::path> listing = [&] {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(store.unit_folder(kUnit)))
      if (entry.path().string().ends_with("-snapshot.json")) files.push_back(entry.path());
    return files;
  }();
  std::vector<std::pair<std::size_t, std::uint64_t>> in_turn;
  std::vector<fs::path> unread_in_turn;
  for (std::size_t at = 0; at < listing.size(); ++at) {
    if (auto read = Captures::read_snapshot(listing[at])) in_turn.emplace_back(at, read->taken_at_unix_ms);
    else unread_in_turn.push_back(listing[at]);
  }
  ASSERT_GT(unread_in_turn.size(), 10u);

  std::vector<std::pair<std::size_t, std::uint64_t>> taken;
  const std::vector<UnreadableFile> unreadable = each_snapshot(
      store, kUnit, [&](ListedSnapshot read) { taken.emplace_back(read.listed, read.snapshot.taken_at_unix_ms); });
  EXPECT_EQ(taken, in_turn);
  std::vector<fs::path> unread;
  for (const auto& file : unreadable) unread.push_back(file.path);
  EXPECT_EQ(unread, unread_in_turn);
}

}  // namespace damaged_history_test
}  // namespace veltrix::stores::captures
