// The library's documents and values: versions, days, names, manifests,
// timestamps, signatures and the error sentences.
#include <gtest/gtest.h>

#include <fstream>

#include "signing.hpp"
#include "veltrix/knowledge/library/day.hpp"
#include "veltrix/knowledge/library/library_error.hpp"
#include "veltrix/knowledge/library/manifest.hpp"
#include "veltrix/knowledge/library/names.hpp"
#include "veltrix/knowledge/library/signature.hpp"
#include "veltrix/knowledge/library/version.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/testing/command_output.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace formats_test {

namespace lib = veltrix::knowledge::library;
namespace json = veltrix::json;
using lib::Day;
using lib::LibraryError;
using lib::Version;

// Parsing and ordering of versions, both by number. A value is an eight-digit day and a counter
// from 1, and it must write back to exactly the text it was read from.
TEST(LibraryVersion, ReadsOrdersAndRefuses) {
  const auto v = Version::parse("20261102.2");
  ASSERT_TRUE(v);
  EXPECT_EQ(*v, (Version{20261102, 2}));
  EXPECT_EQ(v->to_string(), "20261102.2");
  // Month and day are only held to their ranges: 02 and 31 each pass alone, so 20260231 is
  // accepted although no such day exists. Day::parse is stricter and refuses the same date.
  EXPECT_TRUE(Version::parse("20260231.1"));  // no calendar check
  // The counter compares as a number. Compared as text, "10" would sort before "9" and the tenth
  // release of a day would look older than the ninth.
  EXPECT_LT(*Version::parse("20261102.9"), *Version::parse("20261102.10"));
  // The day outranks the counter, so .1 of the next day is newer than .10 of this one.
  EXPECT_LT(*Version::parse("20261102.10"), *Version::parse("20261103.1"));

  // Each entry breaks one rule: a leading zero or a zero counter, seven digits, no counter, a year
  // before 2000, month 13, day 0, a counter of 4294967296 (one more than 32 bits hold), dashes, a
  // third part, and a text with quotes of its own.
  for (const char* bad : {"20261102.02", "20261102.0", "2026110.2", "20261102.", "19991231.1",
                          "20261302.1", "20261100.1", "20261102.4294967296", "2026-11-02.1",
                          "20261102.2.1", "\"x\""}) {
    SCOPED_TRACE(bad);
    const auto r = Version::parse(bad);
    ASSERT_FALSE(r);
    // The sentence quotes the input through debug_quoted, so the entry that contains quotes is
    // expected with them escaped.
    EXPECT_EQ(r.error().message(),
              json::debug_quoted(bad) + " is not a library version (YYYYMMDD.N)");
  }
  // The same sentence spelled out in full, so the expected text does not rest on debug_quoted
  // alone.
  EXPECT_EQ(Version::parse("2026110.2").error().message(),
            R"("2026110.2" is not a library version (YYYYMMDD.N))");
}

// A Day is a count of days from 1970-01-01. Writing works for the whole list below, while reading
// starts at 2000-01-01 and checks the real calendar.
TEST(LibraryDay, WritesReadsAndRefuses) {
  EXPECT_EQ(Day{0}.to_string(), "1970-01-01");
  EXPECT_EQ(Day{20775}.to_string(), "2026-11-18");
  // Chosen at calendar edges: 10957 is 2000-01-01, the first day that can be read; 21244 is
  // 2028-03-01, just after a leap day; 36524 is 2069-12-31; 47482 is 2100-01-01.
  for (std::int64_t d : {0, 10957, 20775, 21244, 36524, 47482}) {
    SCOPED_TRACE(d);
    const auto back = Day::parse(Day{d}.to_string());
    // Only 0 takes this way out. Its text, 1970-01-01, is written above but is below the first
    // year that parse takes.
    if (d < 10957) continue;  // before 2000: written, not read
    ASSERT_TRUE(back);
    EXPECT_EQ(back->days, d);
  }
  // 2028 is a leap year, so the 29th exists; the first refused text below is the same day in 2026,
  // which has none.
  EXPECT_TRUE(Day::parse("2028-02-29"));
  // Length and digits are strict as well as the calendar: a one-digit month, a third digit in the
  // day and a leading plus sign are refused, though a lenient number reader would take them.
  for (const char* bad : {"2026-02-29", "2026-02-30", "2026-2-01", "1999-12-31", "2026-13-01",
                          "2026-00-10", "2026-01-32", "2026/01/01", "2026-01-011", "+026-01-01"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(Day::parse(bad));
  }
  // A bad day inside a document must surface through the JSON reader with the day's own sentence.
  // Only that piece is looked for, as the reader may put more text around it.
  const auto t = json::read<lib::Timestamp>(
      R"({"version":"20261102.2","manifest":"ab","signed":"2026-02-30","expires":"2026-03-01"})");
  ASSERT_FALSE(t);
  EXPECT_NE(t.error().message().find(R"("2026-02-30" is not a day (YYYY-MM-DD))"),
            std::string::npos)
      << t.error().message();
  // Day 20000 is 2024-10-04. This is a lower bound only, and it fails on a machine whose clock is
  // set before then.
  EXPECT_GE(Day::today().days, 20000);
}

// Two rules over the same names: a plain name is one file with no folder, a profile path may go
// through folders. Both want a lower-case .json ending and refuse hidden parts, "..", backslashes,
// empty parts and drive letters.
TEST(LibraryNames, PlainNamesAndModelPaths) {
  struct Case {
    const char* name;
    bool plain;
    bool model;
  };
  // manifest.json and timestamp.json are the names the two rules split on without a slash being
  // involved: refused as plain names, accepted as profile paths. A change that merges the rules
  // would break one column or the other.
  for (const Case& c : std::initializer_list<Case>{
           {"acme.json", true, true},
           {"acme/spot.json", false, true},
           {"a/b/c.json", false, true},
           {".json", false, false},
           {"x.JSON", false, false},
           {"manifest.json", false, true},
           {"timestamp.json", false, true},
           {".hidden.json", false, false},
           {"../acme.json", false, false},
           {"a\\b.json", false, false},
           {"acme.txt", false, false},
           {"/acme/spot.json", false, false},
           {"acme//spot.json", false, false},
           {"acme/../spot.json", false, false},
           {"c:/spot.json", false, false},
           {"acme/.git/spot.json", false, false},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(lib::is_plain_name(c.name), c.plain);
    EXPECT_EQ(lib::is_profile_path(c.name), c.model);
  }
}

// Hex is written in lower case and read in either case, so a digest or signature typed in capitals
// still reads.
TEST(LibrarySignature, HexAndSha256) {
  EXPECT_EQ(lib::to_hex(std::vector<std::uint8_t>{0x00, 0xAB, 0x7f}), "00ab7f");
  EXPECT_EQ(lib::from_hex("00aB7F"), (std::vector<std::uint8_t>{0x00, 0xAB, 0x7F}));
  // Refused for an odd count of digits, a letter past f, a non-ASCII character and a leading
  // space, which is not skipped.
  for (const char* bad : {"0", "0g", "é1", " 00"}) EXPECT_FALSE(lib::from_hex(bad)) << bad;
  // The well-known SHA-256 example for "abc", which needs no outside tool.
  EXPECT_EQ(lib::sha256(std::string_view("abc")),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

  veltrix::testing::TempDir dir;
  // A line feed and a byte that is not valid UTF-8 show that the hash runs over raw bytes. The
  // file must be written in binary for the tool to see the same ones.
  const std::string body = "{\"version\":\"20261102.2\",\"files\":{}}\n\xff";
  std::ofstream(dir.path() / "f", std::ios::binary) << body;
  const auto sum = veltrix::testing::command_output("sha256sum '" + (dir.path() / "f").string() + "'");
  // sha256sum prints 64 hex digits and then the file name, so shorter output means the tool did
  // not run. Skipping here loses only the last comparison; the checks above have already run.
  if (!sum || sum->size() < 64) GTEST_SKIP() << "sha256sum is not available";
  EXPECT_EQ(lib::sha256(body), sum->substr(0, 64));
}

// verify_manifest takes the exact document bytes, the signature as hex text and a list of keys. It
// succeeds if one of the keys fits, and otherwise returns the sentence that the table below
// expects.
TEST(LibrarySignature, VerifiesAndGivesReasons) {
  const library_test::Signer manifest_key(1), other(2);
  const std::string doc = R"({"version":"20261102.2","files":{}})";
  const std::string sig = manifest_key.sign(doc);  // ends in a line feed
  std::string upper = sig;
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char may hold.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // One sentence serves both a foreign key and a changed document, since a failed signature check
  // cannot tell the two apart.
  const std::string trusts = "signature is not by a key this build trusts, or the manifest was altered";

  struct Case {
    const char* label;
    std::string bytes, signature;
    // Keys as hex text, tried until one fits. An entry that is not a usable key, such as "zz" or
    // 62 digits (31 bytes), does not stop the search; it just never matches.
    std::vector<std::string> keys;
    std::string reason;  // empty: verifies
  };
  // The signature is 128 hex digits and a line feed. Dropping one digit leaves 127, an odd count,
  // so it is not hex; dropping two leaves 126, which decode to 63 bytes; putting "00" in front
  // gives 65. With "zz" in place of the first two digits the length is right and only the digits
  // are wrong.
  for (const Case& c : std::vector<Case>{
           {"signed", doc, sig, {manifest_key.key()}, ""},
           {"upper case", doc, upper, {manifest_key.key()}, ""},
           {"second key", doc, sig, {"zz", other.key(), manifest_key.key()}, ""},
           {"altered", doc + " ", sig, {manifest_key.key()}, trusts},
           {"other key", doc, sig, {other.key()}, trusts},
           {"short key", doc, sig, {manifest_key.key().substr(0, 62)}, trusts},
           {"no keys", doc, sig, {}, trusts},
           {"not text", doc, "\xff\xfe", {manifest_key.key()}, "signature is not text"},
           {"odd digits", doc, sig.substr(1), {manifest_key.key()}, "signature is not hex"},
           {"not hex", doc, "zz" + sig.substr(2), {manifest_key.key()}, "signature is not hex"},
           {"63 bytes", doc, sig.substr(2), {manifest_key.key()}, "signature is 63 bytes, not 64"},
           {"65 bytes", doc, "00" + sig, {manifest_key.key()}, "signature is 65 bytes, not 64"},
       }) {
    SCOPED_TRACE(c.label);
    const auto r = lib::verify_manifest(c.bytes, c.signature, c.keys);
    // An empty reason marks a row that must verify. The failing rows compare the whole sentence,
    // not a piece of it.
    if (c.reason.empty()) {
      EXPECT_TRUE(r) << r.error();
    } else {
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error(), c.reason);
    }
  }
}

// A publisher signing with openssl rather than libsodium.
TEST(LibrarySignature, VerifiesWhatOpensslSigned) {
  veltrix::testing::TempDir dir;
  // The quotes keep a temporary path with spaces in one piece when the shell reads the commands
  // below.
  const std::string d = "'" + dir.path().string() + "'";
  const std::string doc = R"({"version":"20261102.2","files":{"acme.json":"00"}})";
  std::ofstream(dir.path() / "manifest.json", std::ios::binary) << doc;
  // The DER form of an Ed25519 public key ends in the 32 raw key bytes, so tail cuts off the
  // header; od and tr turn the rest into 64 hex digits on one line.
  const auto key = veltrix::testing::command_output(
      "cd " + d + " && openssl genpkey -algorithm ed25519 -out k.pem 2>/dev/null && "
      "openssl pkey -in k.pem -pubout -outform DER 2>/dev/null | tail -c 32 | od -An -tx1 | tr -d ' \\n'");
  // A missing openssl, or one without ed25519, leaves the pipe with no key bytes, so the length
  // tells whether the step worked.
  if (!key || key->size() != 64) GTEST_SKIP() << "openssl is not available";
  // With -rawin openssl signs the file itself and not a digest made beforehand, which is what
  // Ed25519 verification of the whole document expects.
  const auto sig = veltrix::testing::command_output(
      "cd " + d + " && openssl pkeyutl -sign -rawin -inkey k.pem -in manifest.json 2>/dev/null"
      " | od -An -tx1 | tr -d ' \\n'");
  // The key was made, so from here on a failure counts as a test failure and no longer as a
  // missing tool.
  ASSERT_TRUE(sig);
  ASSERT_EQ(sig->size(), 128u);
  // A line feed after the signature is tolerated, but one after the document is not: it changes
  // the signed bytes.
  EXPECT_TRUE(lib::verify_manifest(doc, *sig + "\n", {*key}));
  EXPECT_FALSE(lib::verify_manifest(doc + "\n", *sig, {*key}));
}

// A manifest maps file names to digests. Parsing checks the names, while digests such as "1" are
// taken as they are.
TEST(LibraryManifest, ReadsAndChecksNames) {
  const std::string h(64, 'a');
  // An unknown key is skipped, and entries given as b, a are kept in name order. A missing
  // "models" reads as empty.
  const auto m = lib::Manifest::parse(
      R"({"version":"20261102.2","files":{"b.json":"1","a.json":"2"},"extra":[1]})", "m.json");
  ASSERT_TRUE(m) << m.error().sentence();
  EXPECT_EQ(m->version, (Version{20261102, 2}));
  EXPECT_EQ(m->files, (lib::NameMap{{"a.json", "2"}, {"b.json", "1"}}));
  EXPECT_TRUE(m->models.empty());
  // Writing is not an echo of the input: names come out sorted, the unknown key is gone and the
  // empty models map is left out.
  EXPECT_EQ(json::write(*m), R"({"version":"20261102.2","files":{"a.json":"2","b.json":"1"}})");
  // The same document as an array, its values in field order: version, files, models.
  const auto positional =
      lib::Manifest::parse(R"(["20261102.2",{"a.json":"2"},{"acme/spot.json":"3"}])", "m.json");
  ASSERT_TRUE(positional);
  EXPECT_EQ(positional->models, (lib::NameMap{{"acme/spot.json", "3"}}));

  struct Case {
    const char* text;
    std::string sentence;
  };
  // Name errors stand alone, while errors from the JSON reader carry the document's label and a
  // position. The column counts up to where the reader gave up: the object with only a version is
  // 24 characters long, and the second "version" key ends at column 44. In the backslash row the
  // JSON holds one backslash, which the sentence shows escaped again.
  for (const Case& c : std::initializer_list<Case>{
           {R"({"version":"20261102.2","files":{"manifest.json":"1"}})",
            R"(manifest entry "manifest.json" is not a plain file name)"},
           {R"({"version":"20261102.2","files":{".a.json":"1"}})",
            R"(manifest entry ".a.json" is not a plain file name)"},
           {R"({"version":"20261102.2","files":{"../a.json":"1"}})",
            R"(manifest entry "../a.json" is not a plain file name)"},
           {R"({"version":"20261102.2","files":{"a.txt":"1"}})",
            R"(manifest entry "a.txt" is not a plain file name)"},
           // files are checked before models
           {R"({"version":"20261102.2","files":{"a/b.json":"1"},"models":{"/x.json":"1"}})",
            R"(manifest entry "a/b.json" is not a plain file name)"},
           {R"({"version":"20261102.2","files":{},"models":{"/abs.json":"1"}})",
            R"(manifest model "/abs.json" is not a relative path to a .json file)"},
           {R"({"version":"20261102.2","files":{},"models":{"a//b.json":"1"}})",
            R"(manifest model "a//b.json" is not a relative path to a .json file)"},
           {R"({"version":"20261102.2","files":{},"models":{"../b.json":"1"}})",
            R"(manifest model "../b.json" is not a relative path to a .json file)"},
           {R"({"version":"20261102.2","files":{},"models":{"c:b.json":"1"}})",
            R"(manifest model "c:b.json" is not a relative path to a .json file)"},
           {R"({"version":"20261102.2","files":{},"models":{"a\\b.json":"1"}})",
            R"(manifest model "a\\b.json" is not a relative path to a .json file)"},
           {R"({"version":"20261102.2"})", "m.json: missing field `files` at line 1 column 24"},
           {R"({"version":"20261102.2","files":{},"version":"20261102.3"})",
            "m.json: duplicate field `version` at line 1 column 44"},
           {R"("x")", "m.json: invalid type: string \"x\", expected struct Manifest at line 1 column 3"},
       }) {
    SCOPED_TRACE(c.text);
    const auto r = lib::Manifest::parse(c.text, "m.json");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().sentence(), c.sentence);
  }
}

// The JSON key "signed" fills the member signed_on. Object and array forms must give equal values,
// with the unknown key "x" leaving no trace.
TEST(LibraryTimestamp, ReadsObjectsAndArrays) {
  const auto t = json::read<lib::Timestamp>(
      R"({"version":"20261102.2","manifest":"ab","signed":"2026-11-02","expires":"2026-11-16","x":1})");
  ASSERT_TRUE(t) << t.error().message();
  EXPECT_EQ(t->signed_on.to_string(), "2026-11-02");
  EXPECT_EQ(t->expires.to_string(), "2026-11-16");
  EXPECT_EQ(json::read<lib::Timestamp>(R"(["20261102.2","ab","2026-11-02","2026-11-16"])").value(),
            *t);
  // Without an expiry the document is refused and not given a default day.
  const auto missing = json::read<lib::Timestamp>(
      R"({"version":"20261102.2","manifest":"ab","signed":"2026-11-02"})");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().message().find("missing field `expires`"), std::string::npos);
  // Text after the closing brace fails the read, even though a complete object comes before it.
  EXPECT_FALSE(json::read<lib::Timestamp>(
      R"({"version":"20261102.2","manifest":"ab","signed":"2026-11-02","expires":"2026-11-16"} x)"));
}

// sentence() exists for every kind of error below, but message(), the one with an id, exists only
// for an expired library.
TEST(LibraryError, Sentences) {
  const Version v{20261102, 1}, oldest{20261102, 2};
  const Day signed_on = *Day::parse("2026-11-02"), expires = *Day::parse("2026-11-16");
  struct Case {
    LibraryError error;
    const char* sentence;
  };
  // The expired row is dated three days past expiry, so today comes out as 2026-11-19. The file
  // row takes its text from the system's wording for ENOENT.
  for (const Case& c : std::vector<Case>{
           {LibraryError::io("/x/a.json", veltrix::IoError::from_errno(ENOENT)),
            "/x/a.json: No such file or directory"},
           {LibraryError::download("https://h/t/manifest.json", "HTTP 404"),
            "fetching https://h/t/manifest.json: HTTP 404"},
           {LibraryError::invalid("https://h/t/manifest.json.sig", "signature is not hex"),
            "https://h/t/manifest.json.sig: signature is not hex"},
           {LibraryError::too_old(v, oldest),
            "library 20261102.1 is older than 20261102.2, the oldest this build accepts"},
           {LibraryError::timestamp_mismatch(oldest),
            "the library's timestamp does not name manifest 20261102.2"},
           {LibraryError::expired(signed_on, expires, Day{expires.days + 3}),
            "the PID library has not been re-signed since 2026-11-02 (it expired 2026-11-16; "
            "today is 2026-11-19)"},
           {LibraryError::update_mismatch(), "the update's manifest is not the one it describes"},
           {LibraryError::hash_mismatch("models/a/b.json", "11", "22"),
            "models/a/b.json: downloaded file does not match the manifest (sha256 11, expected 22)"},
           {LibraryError::no_parent("https://host"),
            "https://host has no parent directory to serve models/ from"},
       }) {
    EXPECT_EQ(c.error.sentence(), c.sentence);
    // Both sides are true for the expired row alone, so a new kind that also carries a message has
    // to change this line.
    EXPECT_EQ(c.error.message().has_value(), c.error.kind() == LibraryError::Kind::Expired);
  }
}

// A library long past its expiry points to a wrong clock more than to a late signature, so the
// message changes. The limit is inclusive: 365 days over still reports a stale library, 366
// reports the clock.
TEST(LibraryError, ExpiredMessageTurnsToClockAfterAYear) {
  const Day signed_on = *Day::parse("2026-11-02"), expires = *Day::parse("2026-11-16");
  const auto stale = LibraryError::expired(signed_on, expires, Day{expires.days + 365}).message();
  ASSERT_TRUE(stale);
  EXPECT_EQ(stale->id(), "pid-library-stale");
  EXPECT_EQ(stale->render({}),
            "The PID library has not been re-signed since 2026-11-02. Updates are paused until "
            "it is; this bench keeps the tables and model files it has.");
  const auto clock = LibraryError::expired(signed_on, expires, Day{expires.days + 366}).message();
  ASSERT_TRUE(clock);
  EXPECT_EQ(clock->id(), "pid-library-clock");
  // 2026-11-16 plus 366 days is 2027-11-17, as no leap day falls between them.
  EXPECT_NE(clock->render({}).find("this computer says it is 2027-11-17"), std::string::npos)
      << clock->render({});
}

}  // namespace formats_test
