/*
 * Pins the lookup side of the catalogue: how a typed query finds entries, how text is folded for
 * comparison, how stored seconds become a date, how an uploader's text is classified and written
 * back, and where the cache file lives. The tests work on values built in place, so no transport
 * or file is involved. Search and normalise belong together: a query that folds to nothing finds
 * nothing. The path test depends on process environment variables.
 */
#include "veltrix/knowledge/share/catalogue.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "veltrix/testing/env_var.hpp"

namespace veltrix::knowledge::share {
namespace catalogue_test {

ShareEntry entry(std::uint64_t rid, const char* manufacturer, const char* fixture) {
  ShareEntry e;
  e.rid = rid;
  e.manufacturer = manufacturer;
  e.fixture = fixture;
  return e;
}

TEST(ShareCatalogue, SearchAndCount) {
  Catalogue c;
  // Rid 1 appears twice with different names, so counting and lookup both have to deal with a
  // duplicate.
  c.entries = {entry(1, "Acme Lighting", "Beam 600 Wash"), entry(2, "ACME lighting", "Beam-600 Wash"),
               entry(3, "Other", "Spot"), entry(1, "Dup", "Later")};
  // Distinct rids are counted, not rows: 1, 2, 3 and 1 again give 3.
  EXPECT_EQ(c.fixture_count(), 3u);
  EXPECT_EQ(c.entries.size(), 4u);
  // Words parted by blanks may match anywhere in an entry, but "acme-600" folds to "acme 600" and
  // is expected to match nothing, as no entry has those two side by side. A term of punctuation
  // alone drops out, so "-- spot" still finds 3.
  const std::pair<const char*, std::vector<std::uint64_t>> cases[] = {
      {"acme BEAM", {1, 2}},
      {"acme-600", {}},
      {"600 wash", {1, 2}},
      {"  spot\t", {3}},
      {"", {}},
      {"   ", {}},
      {"--", {}},
      {"-- spot", {3}},
  };
  for (const auto& [query, want] : cases) {
    std::vector<std::uint64_t> got;
    for (const ShareEntry* e : c.search(query)) got.push_back(e->rid);
    EXPECT_EQ(got, want) << '"' << query << '"';
  }
  ASSERT_TRUE(c.entry(1));
  // The first entry with a rid wins over a later duplicate.
  EXPECT_EQ(c.entry(1)->manufacturer, "Acme Lighting");
  EXPECT_EQ(c.entry(9), nullptr);
}

TEST(ShareCatalogue, Normalise) {
  const std::pair<const char*, const char*> cases[] = {
      {"  Acme Lighting s.r.o.", "acme lighting s r o"},
      {"Beam-600  Wash!", "beam 600 wash"},
      {"--", ""},
      {"\u0130stanbul \u00C9CLAIRAGE", "i\u0307stanbul \u00E9clairage"},
      {"\u0421\u0412\u0415\u0422", "\u0441\u0432\u0435\u0442"},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(normalise(text), want) << text;
}

TEST(ShareCatalogue, Dates) {
  // The dash stands for no usable date. Multiplied by 1000, 18446744073709552 passes the 64-bit
  // unsigned maximum of 18446744073709551615, so it yields the dash too.
  const std::pair<std::optional<std::int64_t>, const char*> cases[] = {
      {std::nullopt, "\u2014"},
      {0, "\u2014"},
      {-5, "\u2014"},
      {18446744073709552, "\u2014"},
      {86399, "1970-01-01"},
      {86400, "1970-01-02"},
      {951782400, "2000-02-29"},
      {1539873045, "2018-10-18"},
  };
  for (const auto& [seconds, want] : cases) EXPECT_EQ(date_of(seconds), want);
  EXPECT_NE(date_of(18446744073709551), "\u2014");  // the last second that fits in ms
}

TEST(ShareCatalogue, Uploader) {
  // Blanks around a known word are ignored but case counts. Unknown text keeps its outer blanks
  // and loses the zero-width space.
  const std::pair<const char*, Uploader> cases[] = {
      {" Manuf. ", {Uploader::Kind::Manufacturer, ""}},
      {"Manuf", {Uploader::Kind::Manufacturer, ""}},
      {"Manufacturer", {Uploader::Kind::Manufacturer, ""}},
      {"User", {Uploader::Kind::User, ""}},
      {"manufacturer", {Uploader::Kind::Other, "manufacturer"}},
      {" Bot\u200B ", {Uploader::Kind::Other, " Bot "}},
      {"", {Uploader::Kind::Other, ""}},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(Uploader::from_text(text), want) << text;
  EXPECT_EQ(Uploader::from_text(" Manuf ").written(), "Manuf.");
  EXPECT_EQ(Uploader::from_text("bot").written(), "bot");
  EXPECT_STREQ(Uploader::from_text("User").message_id(), "share-uploader-user");
}

TEST(ShareCatalogue, CachePath) {
  {
    testing::EnvVar set("VELTRIX_SHARE_CACHE", "cache/here.json");
    EXPECT_EQ(Catalogue::default_path(), std::filesystem::path("cache/here.json"));
  }
  // An empty variable counts as unset, so the path falls back to the data folder.
  testing::EnvVar empty("VELTRIX_SHARE_CACHE", "");
  testing::EnvVar data("XDG_DATA_HOME", "/data");
  EXPECT_EQ(Catalogue::default_path(), std::filesystem::path("/data/Veltrix/gdtf-share/catalogue.json"));
}

}  // namespace catalogue_test
}  // namespace veltrix::knowledge::share
