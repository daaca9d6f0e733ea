/*
 * Pins down the rules for names in and around a backup: how archives are named and ordered, how
 * entry names are shown, which entries may be restored and how large they may be, and what the
 * errors say. Most checks run over a table of inputs and expected results, and the loops for names
 * print the input that failed.
 */
#include "veltrix/stores/backup/names.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>

#include "veltrix/stores/backup/backup_error.hpp"

namespace veltrix::stores::backup {
namespace names_test {

using Order = std::optional<std::pair<std::string, std::uint32_t>>;

// The order is the pair of stamp and number, and no number reads as 1. Leading zeros are allowed,
// so "-007" is 7. 4294967295 is the largest 32-bit value; one more is refused and does not wrap
// round to 0. Upper or lower case counts, and so does every character of the stamp.
TEST(BackupNames, BackupOrderReadsOnlyArchiveNames) {
  const std::string stamp = "20240102T030405Z";
  const struct {
    std::string name;
    Order order;
  } cases[] = {
      {"veltrix-backup-" + stamp + ".zip", std::pair{stamp, 1u}},
      {"veltrix-backup-" + stamp + "-2.zip", std::pair{stamp, 2u}},
      {"veltrix-backup-" + stamp + "-007.zip", std::pair{stamp, 7u}},
      {"veltrix-backup-" + stamp + "-4294967295.zip", std::pair{stamp, 4294967295u}},
      {"veltrix-backup-" + stamp + "-4294967296.zip", std::nullopt},
      {"veltrix-backup-" + stamp + "-.zip", std::nullopt},
      {"veltrix-backup-" + stamp + "-+2.zip", std::nullopt},
      {"veltrix-backup-" + stamp + "_2.zip", std::nullopt},
      {"veltrix-backup-" + stamp + ".ZIP", std::nullopt},
      {"Veltrix-backup-" + stamp + ".zip", std::nullopt},
      {"veltrix-backup-20240102T030405.zip", std::nullopt},
      {"veltrix-backup-2024010xT030405Z.zip", std::nullopt},
      {"veltrix-backup-" + stamp + ".zip.part", std::nullopt},
      {"veltrix-backup-.zip", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(backup_order(c.name), c.order) << c.name;
  // Numbered names sort after the unnumbered one of the same stamp.
  EXPECT_LT(*backup_order("veltrix-backup-" + stamp + ".zip"), *backup_order("veltrix-backup-" + stamp + "-2.zip"));
  // The inverse of the parsing above: number 1 is left out of the name, which is why a name
  // without a number has to read as 1.
  EXPECT_EQ(archive_name(stamp, 1), "veltrix-backup-" + stamp + ".zip");
  EXPECT_EQ(archive_name(stamp, 3), "veltrix-backup-" + stamp + "-3.zip");
}

// Escaped characters become a backslash, "u" and lower-case hex of at least four digits: 7 is
// padded to 0007, while E0041 keeps its five. A backslash already in the name is not doubled, and
// ordinary accented letters stay as they are.
TEST(BackupNames, EscapedWritesOutLayoutControls) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain/name.json", "plain/name.json"},
      {"a\u202Eb", "a\\u202eb"},
      {"bell\a", "bell\\u0007"},
      {"tag\U000E0041", "tag\\ue0041"},
      {"back\\slash é", "back\\slash é"},
      {"zero\u200Bwidth", "zero\\u200bwidth"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(escaped(in), out) << in;
}

// A capture needs exactly one folder between "captures/", or "captures/simulator/", and the file.
// Fixed folder names must match in case: "Simulator" is neither the simulator's folder nor
// accepted as a unit's.
TEST(BackupNames, RestorableNames) {
  const std::pair<std::string, bool> cases[] = {
      {"captures/U1/snap.json", true},
      {"captures/simulator/U1/snap.json", true},
      {"captures/Simulator/x.json", false},
      {"captures/simulator/SIMULATOR/x.json", false},
      {"captures/U1/a/b.json", false},
      {"captures/x.json", false},
      {"manufacturer-pids/table.json", true},
      {"manufacturer-pids/models", false},
      {"manufacturer-pids/MODELS", false},
      {"manufacturer-pids/models/a/b.json", true},
      {"manufacturer-pids/other/b.json", false},
      {"gdtf/Robe.gdtf", true},
      {"gdtf/.gdtf", true},
      {"gdtf/gdtf", false},
      {"gdtf/Robe.GDTF", false},
      {"gdtf/sub/Robe.gdtf", false},
      {"Captures/U1/snap.json", false},
      {"notes.txt", false},
  };
  for (const auto& [name, ok] : cases) EXPECT_EQ(restorable(name), ok) << name;
  // Only the exact lower-case folder "profiles" is turned into "models"; "Profiles" passes through
  // unchanged.
  EXPECT_EQ(restored_name("manufacturer-pids/profiles/m.json"), "manufacturer-pids/models/m.json");
  EXPECT_EQ(restored_name("manufacturer-pids/Profiles/m.json"), "manufacturer-pids/Profiles/m.json");
  EXPECT_TRUE(restorable(restored_name("manufacturer-pids/profiles/m.json")));
  // Full case mapping: ß upper-cases to SS.
  EXPECT_TRUE(same_name("straße", "STRASSE"));
  EXPECT_FALSE(same_name("a.json", "b.json"));
}

TEST(BackupNames, CapsTemplatesAndSettings) {
  // 16 MiB for a JSON document under captures, 256 MiB for a journal. The folder matters as well
  // as the ending: a .json under gdtf gets the larger cap.
  EXPECT_EQ(entry_cap("captures/U1/snap.json"), 16777216u);
  EXPECT_EQ(entry_cap("captures/U1/journal.jsonl"), 268435456u);
  EXPECT_EQ(entry_cap("gdtf/a.json"), 268435456u);
  EXPECT_TRUE(is_template("captures/templates/t.json"));
  EXPECT_TRUE(is_template("captures/simulator/templates/t.json"));
  EXPECT_FALSE(is_template("captures/templates/a/t.json"));
  EXPECT_FALSE(is_template("captures/U1/t.json"));

  // Only the one key is dropped, and an object without it comes back the same.
  EXPECT_EQ(clean_settings(nlohmann::json::parse(R"({"a":1,"allowRemoteAssistants":true})")),
            nlohmann::json::parse(R"({"a":1})"));
  EXPECT_EQ(clean_settings(nlohmann::json::object()), nlohmann::json::object());
}

// Sizes are rounded up to whole MiB: 1048577 bytes is one byte over 1 MiB and is given as 2 MiB.
TEST(BackupError, Sentences) {
  const std::pair<BackupError, std::string> cases[] = {
      {BackupError::zip("bad"), "not a readable zip: bad"},
      {BackupError::not_backup("no backup.json"), "not a Veltrix backup: no backup.json"},
      {BackupError::newer(2), "written by a newer Veltrix (backup format 2, this reads 1)"},
      {BackupError::already_there("/b/x.zip"), "/b/x.zip is already there"},
      {BackupError::too_big(1048577), "it would write 2 MiB, more than a restore ever writes (16384 MiB)"},
      {BackupError::too_many(200001), "it holds 200001 files, more than a backup ever holds (200000)"},
      {BackupError::changed(), "the backup has changed since it was read; open it again to see what it holds now"},
  };
  for (const auto& [error, text] : cases) EXPECT_EQ(error.message(), text);
}

}  // namespace names_test
}  // namespace veltrix::stores::backup
