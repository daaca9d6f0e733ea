// The captures store that keeps snapshots as digests against the one that
// kept every record whole (WholeRecordStore), over generated captures
// folders: random snapshots of a few units (equal times among them), notes,
// sessions and files that are no capture, changed between listings by
// rewrites, removals, corruption, oversized files, links and FIFOs. After
// every change the server over the kept store answers list_snapshots (all,
// and each unit's) byte for byte as the whole records give it, lists the
// same resources, reads every name as the whole record reads, and answers
// the other reading tools as a server over a new store of the same folders
// does.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "captures/whole_record_store.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/mcp/server/bench_server.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace store_differential_test {

namespace captures = veltrix::mcp::captures;
namespace server = veltrix::mcp::server;
namespace protocol = veltrix::mcp::protocol;
namespace vjson = veltrix::json;
namespace fs = std::filesystem;
using veltrix::findings::assess::Finding;
using veltrix::findings::assess::Severity;
using veltrix::findings::snapshot::DiagnosticSnapshot;
using veltrix::rdm::Uid;
using nlohmann::json;

const Uid kUnits[] = {Uid(0x02A0, 1), Uid(0x02A0, 2), Uid(0x7FF1, 0x0A), Uid(0x4150, 7)};

class Folders {
 public:
  explicit Folders(std::uint32_t seed) : random_(seed) {
    folders_.push_back(dir_.path() / "runs");
    if (seed % 2) folders_.push_back(dir_.path() / "more");
    for (const fs::path& f : folders_) fs::create_directories(f);
  }
  const std::vector<fs::path>& folders() const { return folders_; }
  // Every name a file was ever written under, as a one-folder store or the
  // labelled form names it.
  const std::vector<std::string>& names() const { return names_; }

  // A new file, or one written over, or taken away.
  void change() {
    const int what = pick(files_.empty() ? 2 : 9);
    if (what < 2 || files_.empty()) {
      const fs::path file = new_file();
      return write(file, document(file));
    }
    const fs::path file = files_[pick(static_cast<int>(files_.size()))];
    switch (what) {
      case 2: case 3: return write(file, document(file));
      case 4: return write(file, file.extension() == ".jsonl" ? "{\"poll\":1}\n" : "[1,2");
      case 5: fs::remove(file); return;
      case 6: {  // too big to read: a hole up to one byte over the cap
        write(file, "{}");
        ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(captures::kCaptureCap + 1)), 0);
        return touch(file);
      }
      case 7:
        fs::remove(file);
        if (pick(2)) {
          ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        } else {
          fs::create_symlink(files_.front(), file);
        }
        return;
      default: {  // a byte cut from its end
        std::error_code ec;
        if (!fs::is_regular_file(fs::symlink_status(file)) || fs::file_size(file, ec) > captures::kCaptureCap)
          return write(file, document(file));
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        if (!text.empty()) text.pop_back();
        return write(file, text);
      }
    }
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool coin() { return pick(2) == 1; }

  fs::path new_file() {
    const std::size_t folder = static_cast<std::size_t>(pick(static_cast<int>(folders_.size())));
    const Uid& unit = kUnits[pick(4)];
    const bool journal = pick(8) == 0;
    const std::string leaf = std::to_string(next_file_++) + (journal ? ".jsonl" : ".json");
    const fs::path relative = fs::path(unit.to_string()) / leaf;
    files_.push_back(folders_[folder] / relative);
    std::string name = relative.string();
    if (folders_.size() > 1) name = (folder == 0 ? "runs/" : "more/") + name;
    names_.push_back(name);
    return files_.back();
  }

  std::optional<veltrix::rdm::pid::text::Text> label(const char* text) {
    if (!coin()) return std::nullopt;
    return veltrix::rdm::pid::text::Text{pick(4) ? std::string(text) : std::string(), std::nullopt};
  }
  std::vector<Finding> findings() {
    std::vector<Finding> out(static_cast<std::size_t>(pick(3)));
    for (Finding& f : out) f = {static_cast<Severity>(pick(3)), "finding-" + std::to_string(pick(5)), {}, "x"};
    return out;
  }

  DiagnosticSnapshot snapshot(const Uid& uid) {
    DiagnosticSnapshot s;
    s.uid = uid;
    s.identity.uid = uid;
    s.taken_at_unix_ms = 1'000 + static_cast<std::uint64_t>(pick(12)) * 100;  // times repeat
    s.identity.info.model_id = static_cast<std::uint16_t>(pick(3));
    s.identity.model_description = label("Spot 300");
    s.identity.device_label = label("FOH 3");
    s.identity.software_version_label = label("2.1.0");
    s.identity.manufacturer_label = label("Acme Lighting");
    if (coin()) s.manufacturer = std::vector<std::string>{"Acme", "Ac\"me\\", "A\u00e7me\t"}[static_cast<std::size_t>(pick(3))];
    s.rollup = static_cast<Severity>(pick(3));
    s.config.findings = findings();
    s.extras.findings = findings();
    s.self_test.findings = findings();
    s.sub_devices.resize(static_cast<std::size_t>(pick(3)));
    for (auto& sub : s.sub_devices) {
      sub.findings = findings();
      sub.config.findings = findings();
    }
    s.status.resize(static_cast<std::size_t>(pick(4)));
    for (auto& e : s.status) {
      e.id = static_cast<std::uint16_t>(pick(4));
      e.severity = static_cast<Severity>(pick(3));
      e.cleared = coin();
    }
    for (int i = pick(3); i > 0; --i) s.problems.emplace_back("problem-x", veltrix::text::Args{}, "a problem");
    if (pick(4) == 0) s.extras.product_url = "https://example.com/" + std::string(600, 'a');
    return s;
  }

  // A capture for `file`: a journal of a session, or mostly a snapshot.
  std::string document(const fs::path& file) {
    namespace monitor = veltrix::tasks::monitor;
    const Uid& uid = kUnits[pick(4)];
    if (file.extension() == ".jsonl") {
      std::string text = vjson::write(monitor::StreamLine(monitor::Baseline{snapshot(uid)})) + "\n";
      if (coin()) text += vjson::write(monitor::StreamLine(monitor::Poll{{}, std::nullopt, 1.5})) + "\n";
      return text;
    }
    switch (pick(10)) {
      case 0: {
        veltrix::stores::captures::RepairNote note{uid, std::nullopt, 1'050, "fan", {}};
        return vjson::write_pretty(note);
      }
      case 1: return R"({"what":"not a capture"})";
      default: return vjson::write_pretty(snapshot(uid));
    }
  }

  void write(const fs::path& file, const std::string& text) {
    fs::remove(file);  // a FIFO or a link in its place too
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    touch(file);
  }
  // Every write at a time of its own, so that its stamp changes.
  void touch(const fs::path& file) {
    ++clock_;
    const timespec times[2] = {{1'700'000'000 + clock_ / 1000, clock_ % 1000},
                               {1'700'000'000 + clock_ / 1000, clock_ % 1000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
  }

  veltrix::testing::TempDir dir_;
  std::mt19937 random_;
  std::vector<fs::path> folders_;
  std::vector<fs::path> files_;
  std::vector<std::string> names_;
  int next_file_ = 0;
  long clock_ = 0;
};

server::BenchServer server_over(std::shared_ptr<const captures::Store> store) {
  return server::BenchServer({.store = std::move(store), .gdtf_dir = std::nullopt, .models_dir = std::nullopt});
}

std::string answer(server::BenchServer& s, const char* tool, const json& arguments) {
  protocol::CallContext context;
  auto answered = s.call_tool(tool, arguments, context);
  return answered ? *answered : "refused: " + answered.error().message;
}

// The entries of the captures at the end of a resource list.
json capture_entries(const std::string& list, std::size_t count) {
  const json all = json::parse(list)["resources"];
  if (all.size() < count) return all;
  return json(std::vector<json>(all.end() - static_cast<std::ptrdiff_t>(count), all.end()));
}

TEST(StoreDifferential, KeptDigestsAnswerAsWholeRecords) {
  const veltrix::text::Locale locale;
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Folders folders(seed);
    auto store = std::make_shared<const captures::Store>(folders.folders());
    auto kept = server_over(store);
    captures::testing::WholeRecordStore oracle(folders.folders());
    for (int round = 0; round < 8; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      for (int i = round == 0 ? 24 : 1 + round % 4; i > 0; --i) {
        folders.change();
        if (::testing::Test::HasFatalFailure()) return;
      }
      auto fresh = server_over(std::make_shared<const captures::Store>(folders.folders()));

      ASSERT_EQ(answer(kept, "list_snapshots", json::object()), oracle.list_snapshots_result(std::nullopt));
      for (const Uid& uid : kUnits) {
        const json by_unit = {{"uid", uid.to_string()}};
        EXPECT_EQ(answer(kept, "list_snapshots", by_unit), oracle.list_snapshots_result(uid)) << uid.to_string();
        for (const char* tool : {"history", "compare", "read_snapshot", "list_sessions", "templates"}) {
          const json arguments = std::string_view(tool) == "compare" ? json{{"a", uid.to_string()}}
                                 : std::string_view(tool) == "history" ? json{{"uid", uid.to_string()}}
                                 : std::string_view(tool) == "read_snapshot" ? json{{"snapshot", uid.to_string()}}
                                                                              : by_unit;
          EXPECT_EQ(answer(kept, tool, arguments), answer(fresh, tool, arguments)) << tool << " " << uid.to_string();
        }
      }
      const json expected = oracle.capture_resources();
      EXPECT_EQ(capture_entries(kept.list_resources().value(), expected.size()), expected);
      EXPECT_EQ(kept.list_resources().value(), fresh.list_resources().value());

      for (const std::string& name : folders.names()) {
        const auto read = kept.read_snapshot({name});
        const auto whole = oracle.open(name);
        const auto* s = whole ? whole->kind->get_if<DiagnosticSnapshot>() : nullptr;
        ASSERT_EQ(read.ok(), s != nullptr) << name;
        if (s) {
          EXPECT_EQ(*read, s->with_urls_capped(captures::kUrlLimit, locale)) << name;
        } else {
          EXPECT_EQ(read.error(), fresh.read_snapshot({name}).error()) << name;
        }
        EXPECT_EQ(answer(kept, "read_snapshot", {{"snapshot", name}}),
                  answer(fresh, "read_snapshot", {{"snapshot", name}})) << name;
      }
      // What the store keeps of a snapshot is its digest, not the record.
      for (const captures::Listed& listed : store->snapshots()) {
        EXPECT_FALSE(listed.kept->whole) << listed.name;
        EXPECT_EQ(*listed.kept->snapshot, captures::digest_of(*store->whole_snapshot(listed)->record)) << listed.name;
      }
    }
  }
}

}  // namespace store_differential_test
