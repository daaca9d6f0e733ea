/*
 * Lists what a bench has on disk, the shipped and the downloaded tables and model files, and
 * checks the list against folders built by hand. Small helpers write the JSON files; each test
 * then builds a Library over temporary folders and compares its inventory: entries, what overrides
 * what, files set aside and problems. A file or folder that cannot be read must turn up as a named
 * problem and not fail the whole call. The same inventory is also written to JSON, read back and
 * held against its schemas. A last test covers the signature on the app feed, which has a key of
 * its own.
 */
#include "veltrix/knowledge/library/inventory.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "publisher.hpp"
#include "veltrix/knowledge/app_feed/app_feed.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/state/files/plain_file.hpp"
#include "veltrix/state/wire/wire_log.hpp"
#include "veltrix/testing/json_schema_check.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace inventory_test {

namespace fs = std::filesystem;
namespace lib = veltrix::knowledge::library;
namespace text = veltrix::text;
namespace json = veltrix::json;
using library_test::Publisher;
using library_test::Signer;

// The default locale, used for each inventory here; the problem texts are compared in English.
const text::Locale kEn;

void put(const fs::path& p, const std::string& body) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << body;
}

// Four digits at least, in capitals: 0x42 becomes "0x0042". The buffer has room for ids of up to
// five digits, and snprintf cuts longer ones.
std::string hex(unsigned id) {
  char out[8];
  std::snprintf(out, sizeof out, "0x%04X", id);
  return out;
}

// Builds a table with one entry per id. The id is hex but the name is decimal, so 0x8001 gives the
// name "P32769".
std::string pid_table(unsigned manufacturer, std::vector<unsigned> pids) {
  std::string entries;
  for (const unsigned p : pids) {
    if (!entries.empty()) entries += ",";
    entries += R"({"pid":")" + hex(p) + R"(","name":"P)" + std::to_string(p) + "\"}";
  }
  return R"({"manufacturer_id":")" + hex(manufacturer) + R"(","manufacturer":"Acme","pids":[)" +
         entries + "]}";
}

// The quirks text goes in as it is, so the caller passes ready JSON objects with commas between
// them. The object's own brace must stay the last character, because a test below adds a key in
// front of it.
std::string model_file(unsigned manufacturer, unsigned model, const std::string& quirks = "") {
  return R"({"manufacturer_id":")" + hex(manufacturer) + R"(","model_id":")" + hex(model) +
         R"(","manufacturer":"Acme","model":"Spot","product_category":"Fixture",)"
         R"("product_category_id":"0x0101","software_version_id":"0x00000001",)"
         R"("protocol_version":"1.0","sub_device_count":0,"personalities":[],"sensors":[],)"
         R"("quirks":[)" + quirks + "]}";
}

std::vector<std::string> problem_ids(const lib::Inventory& inv) {
  std::vector<std::string> out;
  // Gives "id file", or "id dir" for a problem that concerns a whole folder, so a list of problems
  // compares in one line.
  for (const auto& p : inv.problems) out.push_back(p.id() + " " + p.args().at(p.args().contains("file") ? "file" : "dir").as_text());
  return out;
}

TEST(LibraryInventory, EmptyUserFolder) {
  veltrix::testing::TempDir dir;
  const fs::path user = dir.path() / "user";
  fs::create_directories(user);
  const auto inv = lib::Library::make(std::nullopt, user).inventory(kEn, false);
  // Everything but user_dir keeps its default: no version, no shipped folder, no entries. The JSON
  // below leaves out the two absent values but still writes the empty lists.
  EXPECT_EQ(inv, lib::Inventory{.user_dir = user.string()});
  EXPECT_EQ(json::write(inv),
            R"({"user_dir":")" + user.string() + R"(","tables":[],"profiles":[],"problems":[]})");
  // A missing shipped folder is left out.
  EXPECT_FALSE(lib::Library::make(dir.path() / "absent", user).inventory(kEn, false).bundled_dir);
}

// One set of folders with an entry for each outcome: listed, overridden, set aside for another
// bench, or reported as a problem.
TEST(LibraryInventory, ShippedAndUserFolders) {
  veltrix::testing::TempDir dir;
  const fs::path user = dir.path() / "user", shipped = dir.path() / "shipped";
  Publisher pub;
  pub.version = "20261201.1";
  // Installing puts the published version in the user folder, which is where the inventory reads
  // 20261201.1 from.
  pub.install(user);
  put(shipped / "acme.json", pid_table(0x1234, {0x8001, 0x8002}));
  // 0x7FEF lies one below the prototype block, whose first and last ids, 0x7FF0 and 0x7FFF, are
  // used in the user folder. The three files pin both ends of the range.
  put(shipped / "proto-low.json", pid_table(0x7FEF, {0x8001}));
  // Shares 0x8001 with the shipped table and adds 0x8003, so exactly one shipped parameter is
  // overridden.
  put(user / "acme.json", pid_table(0x1234, {0x8003, 0x8001}));
  put(user / "broken.json", "{ not json");
  put(user / "proto-first.json", pid_table(0x7FF0, {0x8001}));
  put(user / "proto-last.json", pid_table(0x7FFF, {0x8001}));
  put(shipped / "models" / "acme" / "spot.json",
      model_file(0x1234, 0x0001,
                 R"({"kind":"fails-check","check":"mute-mutes","source":"s"},)"
                 R"({"kind":"strobe-stuck","source":"s"})"));
  // Valid JSON of the wrong length: an array is read as fields in order, and this one has none,
  // hence "invalid length 0" below.
  put(shipped / "models" / "bad.json", "[]");
  std::string later = model_file(0x1234, 0x0002);
  // The last brace closes the whole object, so the new key lands at the top level and not inside
  // an inner one.
  later.insert(later.rfind('}'), R"(,"format":3)");
  put(user / "models" / "later.json", later);
  put(user / "models" / "acme" / "spot.json", model_file(0x1234, 0x0001));
  put(user / "models" / "proto.json", model_file(0x7FF1, 0x0042));

  const auto library = pub.library(user, shipped);
  const auto inv = library.inventory(kEn, false);
  EXPECT_EQ(inv.installed, (lib::Version{20261201, 1}));
  EXPECT_EQ(inv.bundled_dir, shipped.string());
  EXPECT_EQ(inv.user_dir, user.string());

  // Shipped tables come first, then the user's. Of the six files, broken.json becomes a problem
  // and the two prototype ones are set aside, which leaves three.
  ASSERT_EQ(inv.tables.size(), 3u);
  EXPECT_EQ(inv.tables[0].file, "acme.json");
  EXPECT_EQ(inv.tables[0].path, (shipped / "acme.json").string());
  EXPECT_EQ(inv.tables[0].origin, lib::TableOrigin::Bundled);
  // The override is noted on the shipped table that loses the parameter. The user's table, at
  // index 2, has nothing overridden.
  EXPECT_EQ(inv.tables[0].overridden, std::vector<std::uint16_t>{0x8001});
  EXPECT_EQ(inv.tables[1].manufacturer_id, 0x7FEF);  // outside the prototype block
  EXPECT_TRUE(inv.tables[1].overridden.empty());      // another brand
  EXPECT_EQ(inv.tables[2].origin, lib::TableOrigin::Downloaded);
  EXPECT_TRUE(inv.tables[2].overridden.empty());

  ASSERT_EQ(inv.profiles.size(), 2u);
  EXPECT_EQ(inv.profiles[0].file, "acme/spot.json");
  EXPECT_EQ(inv.profiles[0].origin, lib::TableOrigin::Bundled);
  // Both files describe 0x1234 and 0x0001, so the user's copy wins and the shipped one stays
  // listed with a mark.
  EXPECT_TRUE(inv.profiles[0].overridden);
  // A quirk that names a check is flattened to its kind, a space and the check; one without a
  // check is the kind alone.
  EXPECT_EQ(inv.profiles[0].quirks,
            (std::vector<std::string>{"fails-check mute-mutes", "strobe-stuck"}));
  EXPECT_FALSE(inv.profiles[1].overridden);
  EXPECT_EQ(inv.profiles[1].origin, lib::TableOrigin::Downloaded);

  // Names under models carry the folder in front, which keeps them apart from tables of the same
  // name.
  EXPECT_EQ(inv.not_for_this_bench,
            (std::vector<std::string>{"proto-first.json", "proto-last.json", "models/proto.json"}));
  // Tables are reported before model files, and shipped model files before the user's.
  EXPECT_EQ(problem_ids(inv), (std::vector<std::string>{"pid-table-unreadable broken.json",
                                                        "profile-unreadable models/bad.json",
                                                        "profile-unreadable models/later.json"}));
  EXPECT_TRUE(inv.problems[0].text().starts_with("broken.json could not be read as a PID table: "))
      << inv.problems[0].text();
  EXPECT_TRUE(inv.problems[1].text().starts_with("models/bad.json could not be read as a model file: invalid length 0"))
      << inv.problems[1].text();
  // A later build's form is refused, the file and its form named.
  EXPECT_TRUE(inv.problems[2].text().starts_with("models/later.json could not be read as a model file: model "
                                                 "file form 3 is not one this build knows: it reads forms 1 to 2"))
      << inv.problems[2].text();

  // On the simulated bench the prototype block's files are listed.
  const auto sim = library.inventory(kEn, true);
  // The files set aside above move into the lists: 3 tables and 2 more make 5, 2 model files and 1
  // more make 3.
  EXPECT_TRUE(sim.not_for_this_bench.empty());
  EXPECT_EQ(sim.tables.size(), 5u);
  EXPECT_EQ(sim.profiles.size(), 3u);

  // The written document and its schemas.
  const std::string written = json::write(inv);
  // Nothing may be lost on the way through JSON, down to origins and overridden ids, so the value
  // read back must equal the first.
  const auto back = json::read<lib::Inventory>(written);
  ASSERT_TRUE(back) << back.error().message();
  EXPECT_EQ(*back, inv);
  // Ids are numbers in memory but "0x" texts in the document; these searches pin the form and the
  // order of the keys.
  EXPECT_NE(written.find(R"("origin":"bundled","manufacturer_id":"0x1234","manufacturer":"Acme","pids":[)"),
            std::string::npos);
  EXPECT_NE(written.find(R"("overridden":["0x8001"])"), std::string::npos);
  EXPECT_NE(written.find(R"("model_id":"0x0001","manufacturer":"Acme","model":"Spot","quirks":["fails-check mute-mutes","strobe-stuck"],"overridden":true})"),
            std::string::npos);
  // Skips only the schema part, as everything above has already been checked by then.
  if (!veltrix::testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
  const std::string r = json::schema_text(json::schema_document<lib::Inventory>(json::SchemaForm::Read));
  const std::string w = json::schema_text(json::schema_document<lib::Inventory>(json::SchemaForm::Written));
  // A row holds a label, a schema, a document and whether the document should pass, which is yes
  // unless false is given. The two false rows show that the written schema does refuse an unknown
  // origin and a missing list.
  const std::vector<veltrix::testing::SchemaCase> cases = {
      {"inventory, read", r, written},
      {"inventory, written", w, written},
      {"simulated, written", w, json::write(sim)},
      {"bad origin", w,
       R"({"user_dir":"u","tables":[],"profiles":[{"file":"a","path":"p","origin":"elsewhere",)"
       R"("manufacturer_id":"0x0001","model_id":"0x0002","manufacturer":"m"}],"problems":[]})",
       false},
      {"problems missing", w, R"({"user_dir":"u","tables":[],"profiles":[]})", false},
  };
  EXPECT_EQ(veltrix::testing::check_schemas(cases), "");
}

TEST(LibraryInventory, UnreadableFolders) {
  veltrix::testing::TempDir dir;
  // A user "folder" that is a file cannot be listed.
  const fs::path user = dir.path() / "user";
  put(user, "not a folder");
  auto inv = lib::Library::make(std::nullopt, user).inventory(kEn, false);
  // A folder problem names the full path, unlike a file problem, which names the file relative to
  // the user folder.
  EXPECT_EQ(problem_ids(inv), std::vector<std::string>{"pid-tables-unreadable " + user.string()});
  // A "models" that is a file.
  const fs::path other = dir.path() / "other";
  // Only the models folder is broken here, and it gets an id of its own, so the tables side
  // reports nothing.
  put(other / "models", "not a folder");
  inv = lib::Library::make(std::nullopt, other).inventory(kEn, false);
  EXPECT_EQ(problem_ids(inv),
            std::vector<std::string>{"profiles-unreadable " + (other / "models").string()});
}

// A file that is not a file, where a parameter table, a model file or a
// recorded wire log is looked for: a named pipe (its open would wait for a
// writer for good), a link to /dev/zero (a read without end) and a file over
// its kind's cap (a sparse one, costing no disk) are each refused at once,
// named, with the reason; a folder named like a table or a model file is
// named as a folder.
TEST(LibraryInventory, FilesThatAreNotFilesAreRefusedNamed) {
  struct Kind {
    std::string name;
    // Largest size the reader of this kind accepts, in bytes. The "large" case makes a file one
    // byte over it.
    std::uint64_t cap;
  };
  const std::vector<Kind> kinds = {{"tables", veltrix::state::files::kPidTableCap},
                                   {"models", veltrix::state::files::kModelFileCap},
                                   {"wire", veltrix::state::files::kWireLogCap}};
  struct Case {
    std::string name;
    std::function<void(const fs::path&, std::uint64_t)> make;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"pipe", [](const fs::path& p, std::uint64_t) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "a named pipe, not a plain file"},
      {"zero", [](const fs::path& p, std::uint64_t) { fs::create_symlink("/dev/zero", p); },
       "a character device, not a plain file"},
      {"large", [](const fs::path& p, std::uint64_t cap) {
         // Writes one byte to create the file, then stretches it to cap + 1 without writing the
         // rest.
         std::ofstream(p) << "{";
         fs::resize_file(p, cap + 1);
       },
       "larger than "},
      {"folder", [](const fs::path& p, std::uint64_t) { fs::create_directories(p / "inside"); },
       "Is a directory"},
  };
  for (const Kind& kind : kinds) {
    for (const Case& c : cases) {
      SCOPED_TRACE(kind.name + " " + c.name);
      // A new folder for each pairing, so the single problem expected below can only come from
      // this case's file.
      veltrix::testing::TempDir dir;
      const fs::path user = dir.path() / "user";
      fs::create_directories(user / "models");
      // Wire logs are no part of an inventory, so this kind goes straight to its own reader and
      // skips the checks on problems.
      if (kind.name == "wire") {
        const fs::path log = dir.path() / "line.wire.jsonl";
        c.make(log, kind.cap);
        const auto read = veltrix::state::wire::read_wire_log(log);
        ASSERT_FALSE(read);
        EXPECT_NE(read.error().message().find(c.reason), std::string::npos) << read.error().message();
        continue;
      }
      const std::string name = c.name + ".json";
      c.make(kind.name == "tables" ? user / name : user / "models" / name, kind.cap);
      const auto inv = lib::Library::make(std::nullopt, user).inventory(kEn, false);
      // Exactly one: the odd entry is neither reported twice nor the cause of a complaint about
      // its folder.
      ASSERT_EQ(inv.problems.size(), 1u) << problem_ids(inv).size();
      const auto& problem = inv.problems.front();
      EXPECT_EQ(problem.id(), kind.name == "tables" ? "pid-table-unreadable" : "profile-unreadable");
      EXPECT_EQ(problem.args().at("file").as_text(), kind.name == "tables" ? name : "models/" + name);
      EXPECT_NE(problem.args().at("error").as_text().find(c.reason), std::string::npos)
          << problem.args().at("error").as_text();
    }
  }
}

// What the table reader cut is said beside the table, which still loads.
TEST(LibraryInventory, ATableCutToWhatAFixtureGivesIsSaid) {
  veltrix::testing::TempDir dir;
  const fs::path user = dir.path() / "user";
  // One name of 5000 characters and one that fits, so the count in the message must be 1 and not
  // the number of parameters.
  put(user / "acme.json", R"({"manufacturer_id":"0x1234","manufacturer":"Acme","pids":[)"
                          R"({"pid":"0x8001","name":")" + std::string(5000, 'n') + R"("},)"
                          R"({"pid":"0x8002","name":"SHORT"}]})");
  const auto inv = lib::Library::make(std::nullopt, user).inventory(kEn, false);
  ASSERT_EQ(inv.tables.size(), 1u);
  // The cut name is what the inventory holds, and the table is listed although a problem is
  // reported for it as well.
  EXPECT_EQ(inv.tables[0].pids.at(0).name, std::string(32, 'n'));
  EXPECT_EQ(problem_ids(inv), std::vector<std::string>{"pid-table-names-cut acme.json"});
  EXPECT_EQ(inv.problems.at(0).text(),
            "acme.json gives 1 parameter a name longer than the 32 characters a fixture's own description may have: "
            "each is shown cut to 32.");
}

TEST(AppFeed, OnlyTheFeedKey) {
  // Two different signers, so a signature can be well formed and still come from the wrong one.
  const Signer feed_key(33), manifest_key(11);
  const std::string feed = R"({"version":"2.0"})";
  EXPECT_TRUE(veltrix::knowledge::app_feed::verify_with(feed, feed_key.sign(feed), {feed_key.key()}));
  const auto wrong = veltrix::knowledge::app_feed::verify_with(feed, manifest_key.sign(feed),
                                                                 {feed_key.key()});
  ASSERT_FALSE(wrong);
  EXPECT_EQ(wrong.error(), "signature is not by a key this build trusts, or the manifest was altered");
  // The built-in key is the feed's own, not the library's.
  EXPECT_FALSE(veltrix::knowledge::app_feed::verify(feed, feed_key.sign(feed)));
  EXPECT_NE(lib::kUpdateFeedKey, lib::kManifestKey);
  // The form of the signature is checked before any key is tried, so bad digits get their own
  // reason.
  EXPECT_EQ(veltrix::knowledge::app_feed::verify(feed, "zz").error(), "signature is not hex");
}

}  // namespace inventory_test
