#include "veltrix/knowledge/library/inventory.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "publisher.hpp"
#include "veltrix/knowledge/app_feed/app_feed.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/testing/json_schema_check.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace inventory_test {

namespace fs = std::filesystem;
namespace lib = veltrix::knowledge::library;
namespace text = veltrix::text;
namespace json = veltrix::json;
using library_test::Publisher;
using library_test::Signer;

const text::Locale kEn;

void put(const fs::path& p, const std::string& body) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << body;
}

std::string hex(unsigned id) {
  char out[8];
  std::snprintf(out, sizeof out, "0x%04X", id);
  return out;
}

std::string pid_table(unsigned manufacturer, std::vector<unsigned> pids) {
  std::string entries;
  for (const unsigned p : pids) {
    if (!entries.empty()) entries += ",";
    entries += R"({"pid":")" + hex(p) + R"(","name":"P)" + std::to_string(p) + "\"}";
  }
  return R"({"manufacturer_id":")" + hex(manufacturer) + R"(","manufacturer":"Acme","pids":[)" +
         entries + "]}";
}

std::string model_file(unsigned manufacturer, unsigned model, const std::string& quirks = "") {
  return R"({"manufacturer_id":")" + hex(manufacturer) + R"(","model_id":")" + hex(model) +
         R"(","manufacturer":"Acme","model":"Spot","product_category":"Fixture",)"
         R"("product_category_id":"0x0101","software_version_id":"0x00000001",)"
         R"("protocol_version":"1.0","sub_device_count":0,"personalities":[],"sensors":[],)"
         R"("quirks":[)" + quirks + "]}";
}

std::vector<std::string> problem_ids(const lib::Inventory& inv) {
  std::vector<std::string> out;
  for (const auto& p : inv.problems) out.push_back(p.id() + " " + p.args().at(p.args().contains("file") ? "file" : "dir").as_text());
  return out;
}

TEST(LibraryInventory, EmptyUserFolder) {
  veltrix::testing::TempDir dir;
  const fs::path user = dir.path() / "user";
  fs::create_directories(user);
  const auto inv = lib::Library::make(std::nullopt, user).inventory(kEn, false);
  EXPECT_EQ(inv, lib::Inventory{.user_dir = user.string()});
  EXPECT_EQ(json::write(inv),
            R"({"user_dir":")" + user.string() + R"(","tables":[],"profiles":[],"problems":[]})");
  // A missing shipped folder is left out.
  EXPECT_FALSE(lib::Library::make(dir.path() / "absent", user).inventory(kEn, false).bundled_dir);
}

TEST(LibraryInventory, ShippedAndUserFolders) {
  veltrix::testing::TempDir dir;
  const fs::path user = dir.path() / "user", shipped = dir.path() / "shipped";
  Publisher pub;
  pub.version = "20261201.1";
  pub.install(user);
  put(shipped / "acme.json", pid_table(0x1234, {0x8001, 0x8002}));
  put(shipped / "proto-low.json", pid_table(0x7FEF, {0x8001}));
  put(user / "acme.json", pid_table(0x1234, {0x8003, 0x8001}));
  put(user / "broken.json", "{ not json");
  put(user / "proto-first.json", pid_table(0x7FF0, {0x8001}));
  put(user / "proto-last.json", pid_table(0x7FFF, {0x8001}));
  put(shipped / "models" / "acme" / "spot.json",
      model_file(0x1234, 0x0001,
                 R"({"kind":"fails-check","check":"mute-mutes","source":"s"},)"
                 R"({"kind":"strobe-stuck","source":"s"})"));
  put(shipped / "models" / "bad.json", "[]");
  put(user / "models" / "acme" / "spot.json", model_file(0x1234, 0x0001));
  put(user / "models" / "proto.json", model_file(0x7FF1, 0x0042));

  const auto library = pub.library(user, shipped);
  const auto inv = library.inventory(kEn, false);
  EXPECT_EQ(inv.installed, (lib::Version{20261201, 1}));
  EXPECT_EQ(inv.bundled_dir, shipped.string());
  EXPECT_EQ(inv.user_dir, user.string());

  ASSERT_EQ(inv.tables.size(), 3u);
  EXPECT_EQ(inv.tables[0].file, "acme.json");
  EXPECT_EQ(inv.tables[0].path, (shipped / "acme.json").string());
  EXPECT_EQ(inv.tables[0].origin, lib::TableOrigin::Bundled);
  EXPECT_EQ(inv.tables[0].overridden, std::vector<std::uint16_t>{0x8001});
  EXPECT_EQ(inv.tables[1].manufacturer_id, 0x7FEF);  // outside the prototype block
  EXPECT_TRUE(inv.tables[1].overridden.empty());      // another brand
  EXPECT_EQ(inv.tables[2].origin, lib::TableOrigin::Downloaded);
  EXPECT_TRUE(inv.tables[2].overridden.empty());

  ASSERT_EQ(inv.profiles.size(), 2u);
  EXPECT_EQ(inv.profiles[0].file, "acme/spot.json");
  EXPECT_EQ(inv.profiles[0].origin, lib::TableOrigin::Bundled);
  EXPECT_TRUE(inv.profiles[0].overridden);
  EXPECT_EQ(inv.profiles[0].quirks,
            (std::vector<std::string>{"fails-check mute-mutes", "strobe-stuck"}));
  EXPECT_FALSE(inv.profiles[1].overridden);
  EXPECT_EQ(inv.profiles[1].origin, lib::TableOrigin::Downloaded);

  EXPECT_EQ(inv.not_for_this_bench,
            (std::vector<std::string>{"proto-first.json", "proto-last.json", "models/proto.json"}));
  EXPECT_EQ(problem_ids(inv), (std::vector<std::string>{"pid-table-unreadable broken.json",
                                                        "profile-unreadable models/bad.json"}));
  EXPECT_TRUE(inv.problems[0].text().starts_with("broken.json could not be read as a PID table: "))
      << inv.problems[0].text();
  EXPECT_TRUE(inv.problems[1].text().starts_with("models/bad.json could not be read as a model file: invalid length 0"))
      << inv.problems[1].text();

  // On the simulated bench the prototype block's files are listed.
  const auto sim = library.inventory(kEn, true);
  EXPECT_TRUE(sim.not_for_this_bench.empty());
  EXPECT_EQ(sim.tables.size(), 5u);
  EXPECT_EQ(sim.profiles.size(), 3u);

  // The written document and its schemas.
  const std::string written = json::write(inv);
  const auto back = json::read<lib::Inventory>(written);
  ASSERT_TRUE(back) << back.error().message();
  EXPECT_EQ(*back, inv);
  EXPECT_NE(written.find(R"("origin":"bundled","manufacturer_id":"0x1234","manufacturer":"Acme","pids":[)"),
            std::string::npos);
  EXPECT_NE(written.find(R"("overridden":["0x8001"])"), std::string::npos);
  EXPECT_NE(written.find(R"("model_id":"0x0001","manufacturer":"Acme","model":"Spot","quirks":["fails-check mute-mutes","strobe-stuck"],"overridden":true})"),
            std::string::npos);
  if (!veltrix::testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
  const std::string r = json::schema_text(json::schema_document<lib::Inventory>(json::SchemaForm::Read));
  const std::string w = json::schema_text(json::schema_document<lib::Inventory>(json::SchemaForm::Written));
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
  EXPECT_EQ(problem_ids(inv), std::vector<std::string>{"pid-tables-unreadable " + user.string()});
  // A "models" that is a file.
  const fs::path other = dir.path() / "other";
  put(other / "models", "not a folder");
  inv = lib::Library::make(std::nullopt, other).inventory(kEn, false);
  EXPECT_EQ(problem_ids(inv),
            std::vector<std::string>{"profiles-unreadable " + (other / "models").string()});
}

TEST(AppFeed, OnlyTheFeedKey) {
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
  EXPECT_EQ(veltrix::knowledge::app_feed::verify(feed, "zz").error(), "signature is not hex");
}

}  // namespace inventory_test
