/*
 * Manufacturer PID tables are written into temporary folders as JSON and read back, first one file
 * at a time and then as whole folders. The single-file tests pin the written form, the cutting of
 * oversized tables and the kind and exact text of each refusal. The folder tests build on them:
 * table_files fixes which files count and in what order, and load_dir_inner merges them in that
 * order, so a later file wins over an earlier one. A last test holds the schemas against the same
 * kind of texts. The helpers put and table make the input for nearly all of it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "veltrix/findings/manufacturer_pids/manufacturer_pids.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/testing/json_schema_check.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::findings::manufacturer_pids {
namespace pid_file_test {

namespace fs = std::filesystem;
using testing::TempDir;

// Writes the bytes as given, with no newline translation, so a text that is not UTF-8 reaches the
// reader unchanged. The stream is a temporary that closes at the end of its statement, so the file
// is complete before its path is returned. A file of the same name is replaced.
fs::path put(const fs::path& folder, const std::string& name, const std::string& text) {
  const fs::path path = folder / name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// Joins the pieces without escaping, so the arguments must already be fit for JSON; pids is the
// inside of the array, and an empty one gives []. The columns expected in the refusals count on
// this exact layout: with 0x1234 and Acme the first entry starts at column 59.
std::string table(const char* id, const char* brand, const std::string& pids) {
  return std::string(R"({"manufacturer_id":")") + id + R"(","manufacturer":")" + brand +
         R"(","pids":[)" + pids + "]}";
}

TEST(PidFile, ReadsAndWritesBack) {
  TempDir dir;
  auto minimal = ManufacturerPidFile::read(
      put(dir.path(), "m.json", R"({"manufacturer_id":4660,"manufacturer":"Acme","pids":[],)"
                                R"("source":null,"wanted":[],"other":{"x":1}})"));
  ASSERT_TRUE(minimal) << minimal.error().message();
  // Null and empty optional fields are left out when written, and the unknown key "other" is read
  // over and not kept. The list of PIDs is written even when empty, as it is required on reading.
  EXPECT_EQ(json::write(*minimal), R"({"manufacturer_id":"0x1234","manufacturer":"Acme","pids":[]})");

  // The first entry fills every field and the second only the two required ones, so both the
  // written and the left-out form of each optional field is covered. The wanted ids stand out of
  // numeric order to show that their order is kept.
  ManufacturerPidFile full{0x1234, "Acme", "manual rev 3",
                           {{0x8001, "FAN_MODE", "u8", true, {{0, "Auto"}, {1, "Quiet"}}, 2, R"({"a":1})"},
                            {0x8002, "TEMP", std::nullopt, std::nullopt, {}, std::nullopt, std::nullopt}},
                           {0x8010, 0x8003}};
  const std::string text = json::write(full);
  EXPECT_EQ(text,
            R"({"manufacturer_id":"0x1234","manufacturer":"Acme","source":"manual rev 3","pids":[)"
            R"({"pid":"0x8001","name":"FAN_MODE","data_type":"u8","settable":true,"labels":[)"
            R"({"value":0,"label":"Auto"},{"value":1,"label":"Quiet"}],"metadata_version":2,)"
            R"("metadata_json":"{\"a\":1}"},{"pid":"0x8002","name":"TEMP"}],)"
            R"("wanted":["0x8010","0x8003"]})");
  auto back = ManufacturerPidFile::read(put(dir.path(), "full.json", json::write_pretty(full)));
  ASSERT_TRUE(back) << back.error().message();
  EXPECT_EQ(*back, full);
  // The array forms, absent values as null and empty lists.
  auto array = json::read<ManufacturerPidFile>(
      R"([4660,"Acme",null,[[32769,"FAN_MODE",null,null,[],null,null]],[]])");
  ASSERT_TRUE(array) << array.error().message();
  EXPECT_EQ(array->pids.at(0).name, "FAN_MODE");
}

// A table past what a fixture can give is cut as it is read, and the cut
// is told: names over 32 characters (counted as characters, never inside
// one) cut to 32, and past the 32,736 PIDs of the manufacturer range the
// earlier entries of a PID named again left out, the later kept. A table
// within those bounds is kept as written, its repeated PIDs too.
TEST(PidFile, WhatAFixtureCannotGiveIsCutAndTold) {
  TempDir dir;
  // The buffer holds "0x", four digits and the terminator, seven bytes, which is enough for any
  // 16-bit PID. The name goes in unescaped.
  const auto entry = [](unsigned pid, const std::string& name) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%04X", pid);
    return std::string(R"({"pid":")") + hex + R"(","name":")" + name + "\"}";
  };
  std::string accented;
  // Each of these characters takes two bytes in UTF-8, so the name is 40 characters and 80 bytes.
  // A cut that counted bytes would leave 16 characters where 32 are expected.
  for (int i = 0; i < 40; ++i) accented += "\u00e9";
  std::string entries;
  // Names every PID from 0x8000 to 0xFFDF once, 32,736 in all, so the table is exactly at its
  // bound before the repeats are added. Only the first two names are over 32 characters.
  for (unsigned i = 0; i < 32736; ++i) {
    if (!entries.empty()) entries += ",";
    entries += entry(0x8000 + i, i == 0 ? std::string(5000, 'x') : i == 1 ? accented : "P" + std::to_string(i));
  }
  // Names 0x8002 to 0x8109 a second time, which makes 33,000 entries. Leaving out the 264 earlier
  // ones brings the table back to 32,736.
  for (unsigned i = 0; i < 264; ++i) entries += "," + entry(0x8002 + i, "again " + std::to_string(i));
  auto large = ManufacturerPidFile::read(put(dir.path(), "large.json", table("0x1234", "Acme", entries)));
  ASSERT_TRUE(large) << large.error().message();
  EXPECT_EQ(large->pids.size(), 32736u);
  EXPECT_EQ(large->cut, (TableCut{.names = 2, .entries = 264}));
  EXPECT_EQ(large->pids[0].name, std::string(32, 'x'));
  std::string accented_32;
  for (int i = 0; i < 32; ++i) accented_32 += "\u00e9";
  EXPECT_EQ(large->pids[1].name, accented_32);
  // Entries 0 and 1 are not repeated and stay in front. The next 264, at offsets 2 to 265, are the
  // ones left out, so offset 266 moves up to index 2.
  EXPECT_EQ(large->pids[2].pid, 0x8000 + 266) << "the first PIDs named again come at their later place";
  EXPECT_EQ(large->pids.back().pid, 0x8002 + 263);
  EXPECT_EQ(large->pids.back().name, "again 263");

  // Tests the near side of both bounds: a name of exactly 32 characters is not cut, and a PID
  // named twice keeps both entries because the table is far below the entry bound.
  auto within = ManufacturerPidFile::read(put(
      dir.path(), "within.json",
      table("0x1234", "Acme", entry(0x8001, std::string(32, 'y')) + "," + entry(0x8001, "twice"))));
  ASSERT_TRUE(within) << within.error().message();
  EXPECT_EQ(within->pids.size(), 2u);
  EXPECT_FALSE(within->cut.any());
}

TEST(PidFile, Refusals) {
  TempDir dir;
  struct Case {
    const char* what;
    std::string text;
    LoadError::Kind kind;
    std::string after_path;  // the text after "{path}: "
  };
  // The range cases include the values next to each end, 0x7FFF (given as 32767) and 0xFFE0, and a
  // bad PID in third place, which shows that entries after the first are checked too. Bytes that
  // are not UTF-8 are an Io error, not a Parse error. Columns count from 1 over the whole text:
  // the 60 characters of the empty table and a space put the trailing x at column 62.
  const Case cases[] = {
      {"PID 0x0042 third", table("0x1234", "Acme", R"({"pid":"0x8001","name":"A"},{"pid":"0x8002","name":"B"},{"pid":"0x0042","name":"C"})"),
       LoadError::Kind::NotManufacturerSpecific,
       "PID 0x0042 is not in the manufacturer-specific range (0x8000\u20130xFFDF)"},
      {"PID 0xFFE0", table("0x1234", "Acme", R"({"pid":"0xFFE0","name":"A"})"),
       LoadError::Kind::NotManufacturerSpecific,
       "PID 0xFFE0 is not in the manufacturer-specific range (0x8000\u20130xFFDF)"},
      {"PID 0x7FFF", table("0x1234", "Acme", R"({"pid":32767,"name":"A"})"),
       LoadError::Kind::NotManufacturerSpecific,
       "PID 0x7FFF is not in the manufacturer-specific range (0x8000\u20130xFFDF)"},
      {"0x00FFFF passes the reader, not the range", table("0x1234", "Acme", R"({"pid":"0x00FFFF","name":"A"})"),
       LoadError::Kind::NotManufacturerSpecific,
       "PID 0xFFFF is not in the manufacturer-specific range (0x8000\u20130xFFDF)"},
      {"no name", table("0x1234", "Acme", R"({"pid":"0x8001"})"), LoadError::Kind::Parse,
       "missing field `name` at line 1 column 74"},
      {"bad hex", table("0x1234", "Acme", R"({"pid":"0x","name":"A"})"), LoadError::Kind::Parse,
       R"("0x" is not a 16-bit hex value at line 1 column 69)"},
      {"metadata_version as text",
       table("0x1234", "Acme", R"({"pid":"0x8001","name":"A","metadata_version":"2"})"),
       LoadError::Kind::Parse, "invalid type: string \"2\", expected u16 at line 1 column 107"},
      {"metadata_json as an object",
       table("0x1234", "Acme", R"({"pid":"0x8001","name":"A","metadata_json":{}})"),
       LoadError::Kind::Parse, "invalid type: map, expected a string at line 1 column 101"},
      {"short array", R"([4660,"Acme"])", LoadError::Kind::Parse,
       "invalid length 2, expected struct ManufacturerPidFile with 5 elements at line 1 column 13"},
      {"not UTF-8", std::string("{\"manufacturer\":\"\xff\"}"), LoadError::Kind::Io,
       "stream did not contain valid UTF-8"},
      {"trailing text", table("0x1234", "Acme", "") + " x", LoadError::Kind::Parse,
       "trailing characters at line 1 column 62"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path path = put(dir.path(), "t.json", c.text);
    auto r = ManufacturerPidFile::read(path);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind(), c.kind);
    EXPECT_EQ(r.error().message(), path.string() + ": " + c.after_path);
  }
  // Only the kind is compared.
  auto missing = ManufacturerPidFile::read(dir.path() / "none.json");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind(), LoadError::Kind::Io);

  // Both ends of the range belong to it.
  for (const char* pid : {R"("0x8000")", R"("0xFFDF")"}) {
    EXPECT_TRUE(ManufacturerPidFile::read(
        put(dir.path(), "ok.json", table("0x1234", "Acme", std::string(R"({"pid":)") + pid + R"(,"name":"A"})"))));
  }
}

TEST(PidFile, TableFilesOfAFolder) {
  TempDir dir;
  // Each file holds just {}, which is no valid table, so the listing must go by name alone and not
  // open the files. Upper-case .JSON is not taken, nor is a bare .json, which std::filesystem
  // treats as a name without an extension.
  for (const char* name : {"a.json", "B.json", "manifest.json", "timestamp.json", "notes.txt",
                           "c.JSON", ".json"}) {
    put(dir.path(), name, "{}");
  }
  auto files = table_files(dir.path());
  ASSERT_TRUE(files);
  // The order is by character code, with upper case before lower, so B.json comes before a.json.
  // Loading depends on this order to settle which of two tables wins.
  EXPECT_EQ(*files, (std::vector<fs::path>{dir.path() / "B.json", dir.path() / "a.json"}));

  TempDir empty;
  // An empty folder is a valid result with no files, unlike a folder that does not exist.
  EXPECT_TRUE(table_files(empty.path())->empty());
  auto missing = table_files(dir.path() / "none");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind(), LoadError::Kind::Io);
  EXPECT_EQ(missing.error().path(), dir.path() / "none");
}

TEST(PidTables, LoadAFolder) {
  TempDir dir;
  put(dir.path(), "a.json", table("0x1234", "Acme", R"({"pid":"0x8001","name":"FROM_A"})"));
  put(dir.path(), "B.json", table("0x1234", "Acme Old", R"({"pid":"0x8001","name":"FROM_B"},{"pid":"0x8002","name":"TWO"})"));
  put(dir.path(), "c.json", table("0x7FF1", "Demo", R"({"pid":"0x8001","name":"DEMO"})"));
  put(dir.path(), "d.json", table("0x8000", "High", ""));
  const rdm::Uid acme{0x1234, 1}, demo{0x7FF1, 1};

  ManufacturerPids line;
  // With false the 0x7FF1 table is left out; the 0x8000 table stays. The count is of files loaded,
  // so a.json and B.json count as two although they share a manufacturer.
  auto count = line.load_dir_inner(dir.path(), false);
  ASSERT_TRUE(count) << count.error().message();
  EXPECT_EQ(*count, 3u);  // the prototype table skipped
  EXPECT_EQ(line.lookup(acme, 0x8001)->name, "FROM_A");  // a.json sorts after B.json
  EXPECT_EQ(line.brands().at(0x1234), "Acme");
  EXPECT_EQ(line.lookup(demo, 0x8001), nullptr);
  // 0x0060 stands in none of the tables, yet it has a name: standard PIDs are named without a
  // table. 0x8002 for the other unit has none, because its table was skipped.
  EXPECT_EQ(line.name(acme, 0x0060), "DEVICE_INFO");
  EXPECT_EQ(line.name(demo, 0x8002), std::nullopt);
  // The two files of 0x1234 are merged: 0x8001 from both counts once and 0x8002 comes from B.json
  // alone, giving 2 PIDs. The brand, like the name, is that of the later file.
  EXPECT_EQ(line.summary(), "0x1234 Acme: 2 PIDs\n0x8000 High: 0 PIDs\n");
  // Again: the same entries, counted again.
  EXPECT_EQ(*line.load_dir_inner(dir.path(), false), 3u);
  EXPECT_EQ(line.entries().size(), 2u);

  ManufacturerPids simulated;
  EXPECT_EQ(*simulated.load_dir_inner(dir.path(), true), 4u);
  EXPECT_EQ(simulated.name(demo, 0x8001), "DEMO");
  EXPECT_EQ(ManufacturerPids().summary(), "");
}

TEST(PidTables, TheFirstBadFileEndsTheLoad) {
  TempDir dir;
  put(dir.path(), "1.json", table("0x1001", "One", ""));
  put(dir.path(), "2.json", table("0x1002", "Two", ""));
  put(dir.path(), "3.json", "{not json");
  put(dir.path(), "4.json", table("0x1004", "Four", ""));
  // A prototype table that does not read fails the load even off the simulated line.
  put(dir.path(), "5.json", table("0x7FF1", "Demo", R"({"pid":"0x0001","name":"X"})"));
  ManufacturerPids tables;
  auto r = tables.load_dir_inner(dir.path(), false);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind(), LoadError::Kind::Parse);
  EXPECT_EQ(r.error().path(), dir.path() / "3.json");
  // A failed load is not undone: the tables read before the bad file stay, and those after it are
  // never reached.
  EXPECT_EQ(tables.summary(), "0x1001 One: 0 PIDs\n0x1002 Two: 0 PIDs\n");

  fs::remove(dir.path() / "3.json");
  // A folder named like a table is still listed and then fails to read, so it ends the load as an
  // Io error instead of being passed over.
  fs::create_directory(dir.path() / "3.json");
  ManufacturerPids again;
  auto folder = again.load_dir_inner(dir.path(), false);
  ASSERT_FALSE(folder);
  EXPECT_EQ(folder.error().kind(), LoadError::Kind::Io);
  fs::remove(dir.path() / "3.json");
  ManufacturerPids last;
  // With 3.json gone the load gets as far as 5.json. Its PID 0x0001 is refused although its table
  // would have been skipped, so a file is checked before the choice to skip it is made.
  auto prototype = last.load_dir_inner(dir.path(), false);
  ASSERT_FALSE(prototype);
  EXPECT_EQ(prototype.error().kind(), LoadError::Kind::NotManufacturerSpecific);
}

TEST(PidFile, Schemas) {
  const auto read = json::schema_document<ManufacturerPidFile>(json::SchemaForm::Read);
  EXPECT_EQ(read.at("required"), nlohmann::json::array({"manufacturer_id", "manufacturer", "pids"}));
  EXPECT_EQ(read.at("$defs").at("PidEntry").at("required"), nlohmann::json::array({"pid", "name"}));
  EXPECT_FALSE(read.at("$defs").at("PidEntry").contains("description"));
  // The checks above need no outside tool and so come first; only the validation below depends on
  // the Python package.
  if (!veltrix::testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
  ManufacturerPidFile full{0x1234, "Acme", "manual",
                           {{0x8001, "FAN_MODE", "u8", true, {{0, "Auto"}}, 2, "{}"}}, {0x8003}};
  std::vector<veltrix::testing::SchemaCase> cases;
  for (auto form : {json::SchemaForm::Read, json::SchemaForm::Written}) {
    const std::string schema = json::schema_text(json::schema_document<ManufacturerPidFile>(form));
    cases.push_back({"full", schema, json::write(full)});
    cases.push_back({"minimal", schema, R"({"manufacturer_id":"0x1234","manufacturer":"A","pids":[]})"});
    cases.push_back({"bare hex and numbers", schema,
                     R"({"manufacturer_id":"1234","manufacturer":"A","pids":[{"pid":"8001","name":"X"}]})"});
    // The list of PIDs is required, so here the schema must refuse the text; the false marks that
    // expectation.
    cases.push_back({"no pids", schema, R"({"manufacturer_id":"0x1234","manufacturer":"A"})", false});
  }
  EXPECT_EQ(veltrix::testing::check_schemas(cases), "");
}

}  // namespace pid_file_test
}  // namespace veltrix::findings::manufacturer_pids
