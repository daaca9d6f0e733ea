/*
 * Pins how catalogue entries pass between JSON and memory, and how the catalogue file is written
 * and read back. Reading bends for scalar values the service sends in odd types, yet refuses a
 * wrong structure with an exact sentence; writing gives one fixed form that reads back equal. Most
 * entry tests go through a helper that wraps a few members into a whole entry. The last test holds
 * the written form against the schemas generated for reading and writing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "veltrix/knowledge/share/catalogue.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/testing/json_schema_check.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::knowledge::share {
namespace share_json_test {

// Takes members with their leading comma and puts rid 7 in front. A fragment that starts with its
// own rid loses the comma and becomes the whole object, since a second rid would be refused as a
// duplicate: ,"rid":"12" turns into {"rid":"12"}.
ShareEntry read_entry(const std::string& members) {
  // Members that give their own rid stand alone.
  const std::string text = members.starts_with(R"(,"rid")") ? "{" + members.substr(1) + "}"
                                                             : R"({"rid":7)" + members + "}";
  auto e = json::read<ShareEntry>(text);
  EXPECT_TRUE(e) << members << ": " << e.error().message();
  // A failed read has been noted by now; the empty entry lets the calling test carry on.
  return e ? *e : ShareEntry{};
}

TEST(ShareEntryJson, OnlyARid) {
  const ShareEntry e = read_entry("");
  EXPECT_EQ(e.uploader, (Uploader{Uploader::Kind::Other, ""}));
  // Absent dates and rating are written as null and absent texts as "", but an absent filesize is
  // left out entirely.
  EXPECT_EQ(json::write(e),
            R"({"rid":7,"fixture":"","manufacturer":"","revision":"","creationDate":null,)"
            R"("lastModified":null,"uploader":"","rating":null,"version":"","creator":"","uuid":"",)"
            R"("modes":[]})");
  EXPECT_EQ(*json::read<ShareEntry>(json::write(e)), e);
}

TEST(ShareEntryJson, LenientValues) {
  struct Case {
    const char* members;
    std::function<bool(const ShareEntry&)> holds;
  };
  // Numbers may arrive as text with blanks around them. A value that cannot be used becomes 0 for
  // the rid and absent for the optional fields, without losing the entry. Fractions are cut off
  // for a size, so 12.9 gives 12, while dates may be negative. A number given as text is written
  // in its shortest form, 2.50 as "2.5" and 3.0 as "3". Unknown members are skipped.
  const Case cases[] = {
      {R"(,"rid":"12")", [](const ShareEntry& e) { return e.rid == 12; }},
      {R"(,"rid":"x")", [](const ShareEntry& e) { return e.rid == 0; }},
      {R"(,"rid":null)", [](const ShareEntry& e) { return e.rid == 0; }},
      {R"(,"rid":-3)", [](const ShareEntry& e) { return e.rid == 0; }},
      {R"(,"filesize":" 1234 ")", [](const ShareEntry& e) { return e.filesize == 1234u; }},
      {R"(,"filesize":"1 234")", [](const ShareEntry& e) { return !e.filesize; }},
      {R"(,"filesize":-1)", [](const ShareEntry& e) { return !e.filesize; }},
      {R"(,"filesize":12.9)", [](const ShareEntry& e) { return e.filesize == 12u; }},
      {R"(,"creationDate":1539873045)",
       [](const ShareEntry& e) { return date_of(e.creation_date) == "2018-10-18"; }},
      {R"(,"creationDate":1.5e9)", [](const ShareEntry& e) { return e.creation_date == 1500000000; }},
      {R"(,"lastModified":"-20")", [](const ShareEntry& e) { return e.last_modified == -20; }},
      {R"(,"rating":"4.5")", [](const ShareEntry& e) { return e.rating == 4.5f; }},
      {R"(,"rating":"")", [](const ShareEntry& e) { return !e.rating; }},
      {R"(,"rating":"inf")", [](const ShareEntry& e) { return e.rating && std::isinf(*e.rating); }},
      {R"(,"fixture":42)", [](const ShareEntry& e) { return e.fixture == "42"; }},
      {R"(,"fixture":2.50)", [](const ShareEntry& e) { return e.fixture == "2.5"; }},
      {R"(,"fixture":3.0)", [](const ShareEntry& e) { return e.fixture == "3"; }},
      {R"(,"fixture":null)", [](const ShareEntry& e) { return e.fixture.empty(); }},
      {R"(,"uploader":" Manuf. ")",
       [](const ShareEntry& e) { return e.uploader.kind == Uploader::Kind::Manufacturer; }},
      {R"(,"uploader":"manufacturer")",
       [](const ShareEntry& e) { return e.uploader == Uploader{Uploader::Kind::Other, "manufacturer"}; }},
      {R"(,"modes":[{"name":"Std","dmxfootprint":70000},{"name":"B","dmxfootprint":"16"}])",
       [](const ShareEntry& e) {
         // 70000 is above 65535, the largest 16-bit value, so that footprint is dropped while its
         // mode stays in the list.
         return e.modes.size() == 2 && !e.modes[0].dmxfootprint && e.modes[1].dmxfootprint == 16;
       }},
      {R"(,"other":{"x":[1]})", [](const ShareEntry& e) { return e.rid == 7; }},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.holds(read_entry(c.members))) << c.members;
  }
  // Infinity can be read from text, but JSON has no number for it, so it is written as null and
  // does not survive a round trip. The dropped footprint is omitted, not null.
  ShareEntry inf = read_entry(R"(,"rating":"inf","modes":[{"name":"S","dmxfootprint":70000}])");
  const std::string written = json::write(inf);
  EXPECT_NE(written.find(R"("rating":null)"), std::string::npos);
  EXPECT_NE(written.find(R"("modes":[{"name":"S"}])"), std::string::npos);
  ShareEntry rated;
  rated.rating = 4.2f;
  // Widened to double, 4.2f would print as 4.19999980926514. The comma in the search makes sure
  // that the number ends after 4.2.
  EXPECT_NE(json::write(rated).find(R"("rating":4.2,)"), std::string::npos);
}

TEST(ShareEntryJson, Refusals) {
  // Leniency stops at structure: the rid has to be present, no member may come twice, and a
  // boolean is not a scalar here. Null is fine for a fixture but not for the uploader or the
  // modes.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"fixture":"x"})", "missing field `rid`"},
      {R"({"rid":1,"rid":2})", "duplicate field `rid`"},
      {R"({"rid":1,"fixture":true})", "data did not match any variant of untagged enum Scalar"},
      {R"({"rid":1,"uploader":null})", "invalid type: null, expected a string"},
      {R"({"rid":1,"modes":null})", "invalid type: null, expected a sequence"},
      {R"({"rid":1,"modes":["x"]})", "invalid type: string \"x\", expected struct ShareMode"},
      {R"("entry")", "invalid type: string \"entry\", expected struct ShareEntry"},
  };
  for (const auto& [text, sentence] : cases) {
    auto r = json::read<ShareEntry>(text);
    ASSERT_FALSE(r) << text;
    EXPECT_EQ(r.error().sentence(), sentence) << text;
  }
}

TEST(ShareCatalogueFile, WrittenCompactlyAndReadBack) {
  testing::TempDir dir;
  Catalogue c;
  c.timestamp = "2026-06-17T00:00:00Z";
  c.fetched_unix_ms = 1781654400000;
  c.entries = {read_entry(R"(,"fixture":"Beam","modes":[{"name":"S","dmxfootprint":16}])")};
  const auto path = dir.path() / "gdtf-share" / "catalogue.json";
  // The gdtf-share folder does not exist yet, so writing has to create it.
  ASSERT_TRUE(c.write(path));
  std::ifstream in(path);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // rfind with position 0 tests for a prefix: it gives 0 only when the text starts this way.
  EXPECT_EQ(text.rfind(R"({"timestamp":"2026-06-17T00:00:00Z","fetched_unix_ms":1781654400000,"entries":[{"rid":7,)", 0), 0u);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(Catalogue::read(path), c);

  // A document with anything but blanks after it, without its fetch time or with a byte that is
  // not valid UTF-8 counts as no cache at all. Only the timestamp may be missing, and it then
  // reads as empty.
  const std::pair<const char*, bool> documents[] = {
      {R"({"fetched_unix_ms":1,"entries":[]} x)", false},
      {R"({"timestamp":"t","entries":[]})", false},
      {"{\"fetched_unix_ms\":1,\"entries\":[],\"timestamp\":\"\xff\"}", false},
      {R"( {"fetched_unix_ms":1,"entries":[]} )", true},
  };
  for (const auto& [doc, reads] : documents) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // read below.
    std::ofstream(dir.path() / "c.json", std::ios::binary | std::ios::trunc) << doc;
    const auto read = Catalogue::read(dir.path() / "c.json");
    EXPECT_EQ(read.has_value(), reads) << doc;
    if (read) {
      EXPECT_EQ(read->timestamp, "");
    }
  }
  EXPECT_FALSE(Catalogue::read(dir.path() / "none.json"));

  // The parent folder cannot be made: a file stands in its way.
  std::ofstream(dir.path() / "blocked") << "x";
  auto failed = c.write(dir.path() / "blocked" / "catalogue.json");
  ASSERT_FALSE(failed);
  // The error names the folder that could not be made, not the catalogue file inside it.
  EXPECT_EQ(failed.error().path(), dir.path() / "blocked");
}

}  // namespace share_json_test
}  // namespace veltrix::knowledge::share

namespace veltrix::knowledge::share {
namespace share_json_test {

TEST(ShareEntryJson, Schemas) {
  if (!veltrix::testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
  Catalogue c;
  c.fetched_unix_ms = 1;
  // One entry has nothing but a rid and the other fills optional members, with one mode lacking a
  // footprint, so the schema meets both nulls and values.
  c.entries = {read_entry(""),
               read_entry(R"(,"creationDate":5,"rating":4.5,"filesize":9,"uploader":"User",)"
                          R"("modes":[{"name":"S","dmxfootprint":16},{"name":"T"}])")};
  std::vector<veltrix::testing::SchemaCase> cases;
  // The written text must satisfy both schemas, because the program reads back what it wrote.
  for (auto form : {json::SchemaForm::Read, json::SchemaForm::Written}) {
    const std::string schema = json::schema_text(json::schema_document<Catalogue>(form));
    cases.push_back({"catalogue", schema, json::write(c)});
    // The final false marks a document the schema has to reject, in line with the reader's own
    // refusal of a boolean fixture.
    cases.push_back({"a boolean fixture", schema,
                     R"({"fetched_unix_ms":1,"entries":[{"rid":1,"fixture":true}]})", false});
  }
  EXPECT_EQ(veltrix::testing::check_schemas(cases), "");
}

}  // namespace share_json_test
}  // namespace veltrix::knowledge::share
