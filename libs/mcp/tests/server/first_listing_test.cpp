// The tool server over standard input and output reads its captures store
// when a call first needs it, never on the reader's thread while the store
// has not been listed: with that first read held, initialize and ping are
// answered, and resources/list and list_snapshots wait in the reading lane;
// once let go they see every capture, and later calls the store as it is
// then.

#include <gtest/gtest.h>
#include <unistd.h>

#include <condition_variable>
#include <functional>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "veltrix/json/json.hpp"
#include "veltrix/mcp/protocol/stdio.hpp"
#include "veltrix/mcp/server/bench_server.hpp"
#include "veltrix/testing/temp_dir.hpp"
#include "protocol/next_line.hpp"

namespace server = veltrix::mcp::server;
namespace captures = veltrix::mcp::captures;
namespace protocol = veltrix::mcp::protocol;
namespace vjson = veltrix::json;
namespace fs = std::filesystem;

namespace first_listing_test {

using nlohmann::json;

const veltrix::rdm::Uid kA{0x02A0, 1};
const veltrix::rdm::Uid kB{0x7FF1, 0x0A};

void put(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string snapshot_doc(veltrix::rdm::Uid uid, std::uint64_t at) {
  veltrix::findings::snapshot::DiagnosticSnapshot s;
  s.taken_at_unix_ms = at;
  s.uid = uid;
  s.identity.uid = uid;
  return vjson::write_pretty(s);
}

// Every read of a file waits until the test lets go.
class HeldReads {
 public:
  void operator()(const fs::path&) {
    std::unique_lock lock(mutex_);
    ++reads_;
    changed_.notify_all();
    changed_.wait(lock, [&] { return released_; });
  }
  // Whether a read began within ten seconds.
  bool wait_for_a_read() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return reads_ > 0; });
  }
  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  int reads() {
    std::lock_guard lock(mutex_);
    return reads_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int reads_ = 0;
  bool released_ = false;
};

using protocol::testing::next_line;

std::string list_snapshots(int id) {
  return R"({"jsonrpc":"2.0","id":)" + std::to_string(id) +
         R"(,"method":"tools/call","params":{"name":"list_snapshots","arguments":{}}})" "\n";
}

// The listed snapshots' paths, in the answer's order.
std::vector<std::string> paths_of(const json& answer) {
  std::vector<std::string> paths;
  for (const json& row : answer["result"]["structuredContent"]["snapshots"])
    paths.push_back(row["path"].get<std::string>());
  return paths;
}

TEST(FirstListing, HeldOffTheReaderAndSeesTheStoreAsItIs) {
  veltrix::testing::TempDir dir;
  put(dir.path() / "02A0:00000001/old.json", snapshot_doc(kA, 1'000));
  put(dir.path() / "02A0:00000001/new.json", snapshot_doc(kA, 3'000));
  put(dir.path() / "7FF1:0000000A/b.json", snapshot_doc(kB, 2'000));
  veltrix::stores::captures::RepairNote note{kA, std::nullopt, 4'000, "fan", {}};
  put(dir.path() / "02A0:00000001/note.json", vjson::write_pretty(note));
  HeldReads held;
  auto store = std::make_shared<captures::Store>(std::vector<fs::path>{dir.path()},
                                                 [&](const fs::path& path) { held(path); });
  server::BenchServer bench({.store = store});

  int in[2], out[2];
  ASSERT_EQ(::pipe(in), 0);
  ASSERT_EQ(::pipe(out), 0);
  std::thread serving([&] { protocol::serve_stdio(bench, in[0], out[1]); });
  // However the test ends, the reads are let go and the server ends.
  struct Ending {
    std::function<void()> end;
    ~Ending() { end(); }
  } ending{[&] {
    held.release();
    ::close(in[1]);
    serving.join();
    ::close(in[0]);
    ::close(out[1]);
    ::close(out[0]);
  }};
  auto send = [&](const std::string& text) {
    ASSERT_EQ(::write(in[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  };
  std::string pending;

  send(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18",)"
       R"("capabilities":{},"clientInfo":{"name":"t","version":"1"}}})" "\n"
       R"({"jsonrpc":"2.0","method":"notifications/initialized"})" "\n");
  const std::string initialized = next_line(out[0], pending);
  ASSERT_FALSE(initialized.empty()) << "no answer to initialize";
  EXPECT_EQ(json::parse(initialized)["id"], 1) << initialized;
  EXPECT_EQ(held.reads(), 0);

  // The first listing and the resource list read the store; the reader
  // answers the ping meanwhile.
  send(list_snapshots(2) + R"({"jsonrpc":"2.0","id":3,"method":"resources/list"})" "\n" +
       R"({"jsonrpc":"2.0","id":4,"method":"ping"})" "\n");
  ASSERT_TRUE(held.wait_for_a_read());
  const std::string ping = next_line(out[0], pending);
  ASSERT_FALSE(ping.empty()) << "no answer to ping while the store's first read was held";
  EXPECT_EQ(json::parse(ping)["id"], 4) << ping;

  held.release();
  std::map<int, json> answers;
  for (int i = 0; i < 2; ++i) {
    const std::string line = next_line(out[0], pending);
    ASSERT_FALSE(line.empty()) << "no answer once the reads were let go";
    const json answer = json::parse(line);
    answers[answer["id"].get<int>()] = answer;
  }
  ASSERT_EQ(answers.count(2), 1u);
  ASSERT_EQ(answers.count(3), 1u);
  EXPECT_EQ(paths_of(answers[2]), (std::vector<std::string>{"02A0:00000001/new.json",
                                                             "7FF1:0000000A/b.json",
                                                             "02A0:00000001/old.json"}));
  std::set<std::string> resources;
  for (const json& r : answers[3]["result"]["resources"]) resources.insert(r["uri"].get<std::string>());
  for (const char* name : {"02A0%3A00000001/new.json", "02A0%3A00000001/old.json",
                           "02A0%3A00000001/note.json", "7FF1%3A0000000A/b.json"})
    EXPECT_TRUE(resources.contains(std::string("veltrix://captures/") + name)) << name;
  EXPECT_TRUE(store->listed());

  // Between calls one snapshot goes, one comes and one is rewritten newer.
  fs::remove(dir.path() / "7FF1:0000000A/b.json");
  put(dir.path() / "7FF1:0000000A/c.json", snapshot_doc(kB, 2'500));
  put(dir.path() / "02A0:00000001/old.json", snapshot_doc(kA, 5'000) + "\n");
  send(list_snapshots(5));
  const std::string again = next_line(out[0], pending);
  ASSERT_FALSE(again.empty()) << "no answer to the second listing";
  EXPECT_EQ(paths_of(json::parse(again)), (std::vector<std::string>{"02A0:00000001/old.json",
                                                                     "02A0:00000001/new.json",
                                                                     "7FF1:0000000A/c.json"}));
}

}  // namespace first_listing_test
