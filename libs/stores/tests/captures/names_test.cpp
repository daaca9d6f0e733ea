// Folder and file names of the captures store, its roots, and the kind check.

#include "veltrix/stores/captures/names.hpp"

#include <gtest/gtest.h>

#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/state/files/file_error.hpp"
#include "veltrix/state/files/stamp.hpp"
#include "veltrix/testing/env_var.hpp"

namespace veltrix::stores::captures {

using state::files::kInvalidInput;
using state::files::stamp;

namespace names_test {

namespace fs = std::filesystem;
using testing::EnvVar;

// Each row sets both variables and compares the root that results. The captures variable wins over
// the home folder and is taken as it stands, even when relative; an empty value counts as unset
// for either one. With neither usable there is no store at all, which nullopt stands for.
TEST(CapturesRoot, FromTheVariableOrTheDataFolder) {
  struct Case {
    const char* captures;
    const char* home;
    std::optional<std::string> root;
  };
  const Case cases[] = {
      {nullptr, nullptr, std::nullopt},
      {nullptr, "/Users/a", "/Users/a/.local/share/Veltrix/captures"},
      {"rel", "/Users/a", "rel"},
      {"/abs/caps", nullptr, "/abs/caps"},
      {"", "/Users/a", "/Users/a/.local/share/Veltrix/captures"},
      {"", "", std::nullopt},
  };
  // Kept unset for the whole table, since a value from the environment of whoever runs the tests
  // could move the data folder away from the .local/share paths expected here.
  EnvVar xdg("XDG_DATA_HOME", nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.captures ? c.captures : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    EnvVar dir("VELTRIX_CAPTURES_DIR", c.captures);
    EnvVar home("HOME", c.home);
    const auto store = Captures::for_user();
    EXPECT_EQ(store ? std::optional(store->root().string()) : std::nullopt, c.root);
  }
  // The simulator's captures sit in a subfolder of the same root, and unit folders are named below
  // it just as in the main store.
  EXPECT_EQ(Captures(fs::path("/r")).simulator().root(), fs::path("/r/simulator"));
  EXPECT_EQ(Captures(fs::path("/r")).simulator().unit_folder(rdm::Uid{0x7FF1, 0x2A}),
            fs::path("/r/simulator/7FF1-0000002A"));
}

TEST(CapturesNames, StampsAndFreshNames) {
  EXPECT_EQ(stamp(0), "19700101T000000Z");
  // Milliseconds are cut off, not rounded: 999 still belongs to second 0.
  EXPECT_EQ(stamp(999), "19700101T000000Z");
  // A leap day in a century year: 2000 is divisible by 400, so 29 February exists.
  EXPECT_EQ(stamp(951'782'400'000), "20000229T000000Z");
  // Vendor part and device part are padded with zeros to four and eight upper-case hex digits, so
  // 0x2A becomes 0000002A.
  EXPECT_EQ(uid_folder(rdm::Uid{0x7FF1, 0x2A}), "7FF1-0000002A");
  EXPECT_EQ(uid_folder(rdm::Uid{0xABCD, 0xEF}), "ABCD-000000EF");
  const fs::path d("/s/u");
  // Number 1 is left out of the name; from 2 on, the number goes between stamp and kind.
  EXPECT_EQ(fresh_name(d, "20231114T221320Z", "snapshot", "json", 1), d / "20231114T221320Z-snapshot.json");
  EXPECT_EQ(fresh_name(d, "20231114T221320Z", "snapshot", "json", 3), d / "20231114T221320Z-3-snapshot.json");
  // The extension may contain dots itself; the number still goes before the kind and leaves
  // "u12.json" untouched.
  EXPECT_EQ(fresh_name(d, "20231114T221320Z", "discovery", "u12.json", 2),
            d / "20231114T221320Z-2-discovery.u12.json");
}

// An order key is the text before the first dash and the number after it, or 1 where the name has
// none. Numbers compare as numbers: as text, "10" would come before "2".
TEST(CapturesNames, OrderKeys) {
  struct Case {
    const char* name;
    std::optional<OrderKey> key;
  };
  // The first part needn't look like a stamp, as "x" shows, and a leading plus is accepted. The
  // number must fit 32 bits: 4294967295 is the largest, and one more leaves the name without a
  // key. So do a missing dash, a middle part that is empty, negative or not a number, and bytes
  // that aren't UTF-8.
  const Case cases[] = {
      {"20240102T030405Z-snapshot.json", OrderKey{"20240102T030405Z", 1}},
      {"20240102T030405Z-2-snapshot.json", OrderKey{"20240102T030405Z", 2}},
      {"20240102T030405Z-+7-note.json", OrderKey{"20240102T030405Z", 7}},
      {"20240102T030405Z-discovery.u1.json", OrderKey{"20240102T030405Z", 1}},
      {"20240102T030405Z-4294967295-walk.jsonl", OrderKey{"20240102T030405Z", 4294967295u}},
      {"x-walk.jsonl", OrderKey{"x", 1}},
      {"20240102T030405Z-4294967296-walk.jsonl", std::nullopt},
      {"notes.json", std::nullopt},
      {"a-b-c.json", std::nullopt},
      {"20240102T030405Z--snapshot.json", std::nullopt},
      {"20240102T030405Z--1-snapshot.json", std::nullopt},
      {"\xFF-snapshot.json", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(order_key(fs::path("/s/u") / c.name), c.key) << c.name;
  // Equal stamps order by number; a name without a key before every other.
  EXPECT_LT(order_key("20240102T030405Z-2-snapshot.json"), order_key("20240102T030405Z-10-snapshot.json"));
  // An empty std::optional is less than any filled one, so this holds even against a stamp of all
  // zeros.
  EXPECT_LT(order_key("notes.json"), order_key("00000000T000000Z-snapshot.json"));
}

TEST(CapturesNames, KindCheckAndTheStoreOfAFile) {
  struct Case {
    const char* path;
    bool ok;
  };
  // The test creates none of these files. The name must end in the wanted suffix and have an order
  // key, and the folder right above must be named like a unit's, where lower-case hex digits pass
  // too.
  const Case cases[] = {
      {"/c/7FF1-0000002A/20240102T030405Z-walk.jsonl", true},
      {"/c/7ff1-0000002a/20240102T030405Z-2-walk.jsonl", true},
      {"/c/7FF1-0000002A/x-walk.jsonl", true},
      {"/c/20240102T030405Z-walk.jsonl", false},        // in the root
      {"/c/line/20240102T030405Z-walk.jsonl", false},   // not a unit's folder
      {"/c/7FF1-0000002A/a-b-walk.jsonl", false},       // no order key
      {"/c/7FF1-0000002A/20240102T030405Z-monitor.jsonl", false},
      {"20240102T030405Z-walk.jsonl", false},
  };
  for (const auto& c : cases) {
    const auto checked = check_kind(c.path, "-walk.jsonl");
    EXPECT_EQ(bool(checked), c.ok) << c.path;
    if (!checked) {
      EXPECT_EQ(checked.error().code(), kInvalidInput);
      EXPECT_EQ(checked.error().message(), std::string(c.path) + " is not a -walk.jsonl file in a unit's folder");
    }
  }
  // The store's root is two levels above the file: first the unit's folder, then /a.
  EXPECT_EQ(*captures_of("/a/7FF1-0000002A/x-monitor.jsonl"), fs::path("/a"));
  // Neither path has a unit's folder above the file: the first has no folder at all, the second
  // only the file system's root.
  for (const char* bare : {"x-monitor.jsonl", "/x-monitor.jsonl"}) {
    const auto store = captures_of(bare);
    ASSERT_FALSE(store) << bare;
    EXPECT_EQ(store.error().message(), std::string(bare) + " is not in a unit's folder");
    EXPECT_EQ(store.error().code(), kInvalidInput);
  }
}

}  // namespace names_test
}  // namespace veltrix::stores::captures
