// Fetching a revision into the GDTF folder: the proposed file name, placing
// without replacing anything, the check against the unit and what is kept,
// and whether the folder already holds an entry.
#include "veltrix/knowledge/share/fetch.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "../gdtf/memory_archive.hpp"
#include "memory_share.hpp"
#include "veltrix/state/atomic/file.hpp"
#include "veltrix/state/secrets/memory_store.hpp"
#include "veltrix/knowledge/share/client.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::knowledge::share {
namespace fetch_test {

using share_test::Answer;
using share_test::MemoryShare;
namespace fs = std::filesystem;

const text::Locale kEn;

using gdtf_test::archive;

// A GDTF file of fixture "Spot", with an RDM block naming these ids when given.
std::string gdtf(std::optional<std::pair<int, int>> ids, const std::string& tag = "") {
  std::string rdm;
  if (ids) {
    rdm = "<Protocols><FTRDM ManufacturerID=\"" + std::to_string(ids->first) + "\" DeviceModelID=\"" +
          std::to_string(ids->second) + "\"/></Protocols>";
  }
  // The tag goes into the description alone, so two files can differ in bytes while the names they
  // are filed under stay the same. The single channel gives the mode a footprint of 1, like the
  // unit built below.
  return archive("<GDTF><FixtureType Name=\"Spot\" Manufacturer=\"Acme\" Description=\"" + tag +
                 "\"><DMXModes><DMXMode Name=\"M\"><DMXChannels><DMXChannel Offset=\"1\"/>"
                 "</DMXChannels></DMXMode></DMXModes>" + rdm + "</FixtureType></GDTF>");
}

ShareEntry entry(const char* manufacturer, const char* fixture, const char* revision,
                 std::uint64_t rid = 7) {
  ShareEntry e;
  e.rid = rid;
  e.manufacturer = manufacturer;
  e.fixture = fixture;
  e.revision = revision;
  // This is where "uploaded by the manufacturer" in the confirmed finding comes from.
  e.uploader.kind = Uploader::Kind::Manufacturer;
  return e;
}

TEST(ShareFetch, FileNames) {
  // 100 characters but 200 bytes, to show that the length limit counts bytes.
  const std::string two_byte_100 = [] {
    std::string s;
    for (int i = 0; i < 100; ++i) s += "\xC3\xA9";  // é
    return s;
  }();
  struct Case {
    std::string manufacturer, fixture, revision;
    std::string want;
  };
  // Each part is trimmed of blanks and dots, and an empty part vanishes together with its "@";
  // with all three gone the rid names the file. Separators, wildcards and control characters
  // become "_", zero-width spaces disappear, and reserved device names such as CON get a leading
  // "_", even with an extension. A part is cut to 80 bytes without splitting a character: 200
  // bytes of é keep 40 letters, while 79 x and a two-byte é make 81 bytes and keep just the 79.
  const std::vector<Case> cases = {
      {"Acme", "Spot 300", "Rev 3", "Acme@Spot 300@Rev 3.gdtf"},
      {"  Acme\t", " Spot ", " v1 ", "Acme@Spot@v1.gdtf"},
      {"A/B:C", "x*y?z", "\"q\"<>|\\@", "A_B_C@x_y_z@_q______.gdtf"},
      {"Acme", "CON", "1", "Acme@_CON@1.gdtf"},
      {"Acme", "lpt1.old", "1", "Acme@_lpt1.old@1.gdtf"},
      {"Acme", "Spot", " . . ", "Acme@Spot.gdtf"},
      {"..Acme..", "Spot", "", "Acme@Spot.gdtf"},
      {"Ac\x01me", "Sp\xC2\x85ot", "r\xE2\x80\x8B" "1", "Ac_me@Sp_ot@r1.gdtf"},
      {"", "", "", "rid-7.gdtf"},
      {" . ", "\xE2\x80\x8B", "..", "rid-7.gdtf"},
      {"Acme", two_byte_100, "", "Acme@" + two_byte_100.substr(0, 80) + ".gdtf"},
      {"Acme", std::string(79, 'x') + "\xC3\xA9", "", "Acme@" + std::string(79, 'x') + ".gdtf"},
  };
  for (const Case& c : cases) {
    ShareEntry e;
    e.rid = 7;
    e.manufacturer = c.manufacturer;
    e.fixture = c.fixture;
    e.revision = c.revision;
    EXPECT_EQ(e.file_name(), c.want) << c.manufacturer << " / " << c.fixture << " / " << c.revision;
  }
}

struct Bench {
  testing::TempDir dir;
  MemoryShare http;
  state::secrets::MemoryStore store;
  // There is no cache path, as these tests go straight to a download and never ask for the
  // catalogue.
  Share share{dir.path() / "gdtf", std::nullopt, http, store};
  fs::path gdtf_dir() const { return dir.path() / "gdtf"; }

  Result<Fetched, ShareError> fetch(const std::string& bytes, const std::optional<Target>& target,
                                    bool keep = false, const ShareEntry& e = entry("Acme", "Spot", "r1")) {
    // Answers are served in order, so a refusal a test queued beforehand comes out first and these
    // bytes answer the second try.
    http.downloads.push_back(Answer(bytes));
    return share.fetch(e, target, keep, kEn);
  }
  std::vector<std::string> files() const {
    std::vector<std::string> out;
    // A missing folder counts as empty, so a test can expect no files whether or not the fetch
    // created it.
    if (!fs::exists(gdtf_dir())) return out;
    for (const auto& f : fs::directory_iterator(gdtf_dir())) out.push_back(f.path().filename().string());
    // Directory order is unspecified, so the names are sorted before they are compared.
    std::sort(out.begin(), out.end());
    return out;
  }
};

Target unit(std::uint16_t manufacturer, std::uint16_t model) {
  Target t;
  t.manufacturer_id = manufacturer;
  t.model_id = model;
  t.brands = {"Acme"};
  t.model = "Spot";
  t.footprint = 1;
  return t;
}

TEST(ShareFetch, ChecksAgainstTheUnitBeforeKeeping) {
  struct Case {
    const char* label;
    // The manufacturer and model ids written into the file; none leaves the RDM block out.
    std::optional<std::pair<int, int>> ids;
    bool with_unit;
    // The caller's wish to keep a file that does not match the unit.
    bool keep;
    const char* confirmation;
    const char* message;
    findings::assess::Severity severity;
    bool kept;
    const char* ending;  // the end of the finding's text
  };
  // A file is kept when it is confirmed or when there is no unit to check against; any other
  // outcome discards it unless keep is set, as the two mismatch cases show. The ids are written in
  // decimal, so 0x4D50 and 0x11 appear as 19792 and 17. Model 0 under the unit's own manufacturer
  // is a placeholder, not a mismatch, and gets its own finding.
  const std::vector<Case> cases = {
      {"confirmed", std::pair(0x4D50, 0x10), true, false, R"("confirmed")", "share-fetch-confirmed",
       findings::assess::Severity::Ok, true, "Revision r1, uploaded by the manufacturer."},
      {"no unit", std::nullopt, false, false, R"("not_checked")", "share-fetch-unchecked",
       findings::assess::Severity::Ok, true, "Run the GDTF match against a fixture to find out."},
      {"mismatch", std::pair(0x4D50, 0x11), true, false, R"({"mismatch":{"manufacturer_id":19792,"model_id":17}})",
       "share-fetch-mismatch", findings::assess::Severity::Warning, false, " Discarded — nothing was added to the GDTF folder."},
      {"mismatch kept", std::pair(1, 2), true, true, R"({"mismatch":{"manufacturer_id":1,"model_id":2}})",
       "share-fetch-mismatch", findings::assess::Severity::Warning, true, "Kept anyway, as asked; it will not match this unit."},
      {"placeholder with the unit's maker", std::pair(0x4D50, 0), true, false, R"("placeholder_model")",
       "share-fetch-placeholder-model", findings::assess::Severity::Warning, false, "nothing was added to the GDTF folder."},
      {"no RDM block", std::nullopt, true, false, R"("no_rdm_block")", "share-fetch-no-rdm",
       findings::assess::Severity::Warning, false, "nothing was added to the GDTF folder."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Bench b;
    const std::string bytes = gdtf(c.ids);
    // Without a unit the target is absent altogether, which is what leads to "not_checked".
    auto f = b.fetch(bytes, c.with_unit ? std::optional(unit(0x4D50, 0x10)) : std::nullopt, c.keep);
    ASSERT_TRUE(f) << f.error().message();
    EXPECT_EQ(json::write(f->confirmation), c.confirmation);
    ASSERT_EQ(f->findings.size(), 1u);
    EXPECT_EQ(f->findings[0].id, c.message);
    EXPECT_EQ(f->findings[0].severity, c.severity);
    EXPECT_TRUE(f->findings[0].text.ends_with(c.ending)) << f->findings[0].text;
    // The name is reported even for a discarded file, and the profile below carries the full path
    // the file has or would have had. Only path tells whether it was kept.
    EXPECT_EQ(f->file, "Acme@Spot@r1.gdtf");
    EXPECT_EQ(f->bytes, bytes.size());
    ASSERT_EQ(f->profiles.size(), 1u);
    EXPECT_EQ(f->profiles[0].file, (b.gdtf_dir() / "Acme@Spot@r1.gdtf").string());
    if (c.kept) {
      EXPECT_EQ(f->path, (b.gdtf_dir() / "Acme@Spot@r1.gdtf").string());
      EXPECT_EQ(b.files(), std::vector<std::string>{"Acme@Spot@r1.gdtf"});
      EXPECT_TRUE(state::atomic::holds_exactly(*f->path, bytes));
    } else {
      EXPECT_EQ(f->path, std::nullopt);
      // An absent path is left out of the JSON, not written as null.
      EXPECT_EQ(json::write(*f).find("\"path\""), std::string::npos);
      // Discarding must leave no trace, so a partly written or temporary file would fail here too.
      EXPECT_EQ(b.files(), std::vector<std::string>{});
    }
  }
}

TEST(ShareFetch, PlacesUnderAFreeNameAndNeverReplaces) {
  Bench b;
  // The two share manufacturer, fixture and revision, so they compete for one name while their
  // contents differ.
  const std::string one = gdtf(std::nullopt, "one"), two = gdtf(std::nullopt, "two");
  // The lambda returns a string, so it cannot use ASSERT_TRUE, which returns void; a failed fetch
  // is noted and gives an empty name.
  const auto name_of = [&](const std::string& bytes) {
    auto f = b.fetch(bytes, std::nullopt);
    EXPECT_TRUE(f) << f.error().message();
    return f ? f->file : std::string();
  };
  EXPECT_EQ(name_of(one), "Acme@Spot@r1.gdtf");
  EXPECT_EQ(name_of(one), "Acme@Spot@r1.gdtf");  // the identical file is reused
  // The plain name is held by other bytes, so the next number is tried, and repeating the fetch
  // finds the identical file there.
  EXPECT_EQ(name_of(two), "Acme@Spot@r1 (2).gdtf");
  EXPECT_EQ(name_of(two), "Acme@Spot@r1 (2).gdtf");
  // A link to an identical file does not count as the file.
  fs::create_symlink(b.gdtf_dir() / "Acme@Spot@r1.gdtf", b.gdtf_dir() / "Acme@Spot@r1 (3).gdtf");
  EXPECT_EQ(name_of(one), "Acme@Spot@r1.gdtf");
  const std::string three = gdtf(std::nullopt, "three");
  // The link still occupies "(3)", so new content moves on to "(4)". The folder then holds three
  // real files and the link, the 4 counted below.
  EXPECT_EQ(name_of(three), "Acme@Spot@r1 (4).gdtf");
  EXPECT_TRUE(state::atomic::holds_exactly(b.gdtf_dir() / "Acme@Spot@r1.gdtf", one));
  EXPECT_TRUE(state::atomic::holds_exactly(b.gdtf_dir() / "Acme@Spot@r1 (2).gdtf", two));
  EXPECT_EQ(b.files().size(), 4u);  // and no part file left behind

  // 999 names all taken by other files.
  Bench full;
  fs::create_directories(full.gdtf_dir());
  // The plain name is the first candidate and "(2)" to "(999)" are the rest, so this fills every
  // name the fetch may try.
  for (int n = 1; n <= 999; ++n) {
    const std::string name = n == 1 ? "Acme@Spot@r1.gdtf" : "Acme@Spot@r1 (" + std::to_string(n) + ").gdtf";
    std::ofstream(full.gdtf_dir() / name) << "other";
  }
  auto f = full.fetch(one, std::nullopt);
  ASSERT_FALSE(f);
  EXPECT_EQ(f.error().message(), (full.gdtf_dir() / "Acme@Spot@r1.gdtf").string() +
                                     ": Acme@Spot@r1.gdtf: 999 files of that name already");
  // Running out of names neither adds a file nor removes one.
  EXPECT_EQ(full.files().size(), 999u);
}

TEST(ShareFetch, RefusesWhatIsNotAGdtf) {
  Bench b;
  auto f = b.fetch("<html>maintenance</html>", std::nullopt);
  ASSERT_FALSE(f);
  EXPECT_EQ(f.error().kind(), ShareError::Kind::NotGdtf);
  // The rid in the message comes from the entry, since the bytes themselves say nothing usable.
  EXPECT_TRUE(f.error().message().starts_with("revision 7 did not arrive as a readable GDTF: ")) << f.error().message();
  // This archive opens and its XML parses, but it describes no fixture type, which is refused in
  // the same way as a web page.
  auto no_fixture = b.fetch(archive("<GDTF/>"), std::nullopt);
  ASSERT_FALSE(no_fixture);
  EXPECT_EQ(no_fixture.error().kind(), ShareError::Kind::NotGdtf);
  EXPECT_EQ(b.files(), std::vector<std::string>{});

  // A folder that cannot be made.
  Bench c;
  // An ordinary file sits where the folder should be, so the download itself is fine and only
  // placing it fails.
  std::ofstream(c.gdtf_dir()) << "a file";
  auto blocked = c.fetch(gdtf(std::nullopt), std::nullopt);
  ASSERT_FALSE(blocked);
  EXPECT_EQ(blocked.error().kind(), ShareError::Kind::Io);

  // A download the service refuses once is fetched after signing in again.
  Bench d;
  ASSERT_TRUE(d.store.set({"ann", "pw"}));
  // This refusal is queued before fetch adds the real bytes, so the first download fails and the
  // second succeeds.
  d.http.downloads.push_back(share_test::not_signed_in());
  d.http.logins.push_back(Answer(R"({"result":true})"));
  EXPECT_TRUE(d.fetch(gdtf(std::nullopt), std::nullopt));
  EXPECT_EQ(d.http.calls, (std::vector<std::string>{"download 7", "login ann", "download 7"}));
  // A failure other than a missing session is passed on with the script's name and brings no new
  // sign-in.
  d.http.downloads.push_back(share_test::failed("http status: 500"));
  EXPECT_EQ(d.share.fetch(entry("A", "B", "C"), std::nullopt, false, kEn).error().message(),
            "downloadFile.php: http status: 500");
}

TEST(ShareFetch, HeldInFolder) {
  gdtf::GdtfLibrary library;
  const auto profile = [](const char* file, std::optional<std::string> uuid, std::optional<std::string> revision) {
    gdtf::GdtfProfile p;
    p.file = file;
    p.fixture_type_id = std::move(uuid);
    p.revision = std::move(revision);
    return p;
  };
  // The order matters, because the first profile with the right uuid is named when no revision
  // fits. One profile has no uuid, one has its uuid padded and in capitals, one lacks a revision,
  // one has a date after its revision, and the last has the right revision under a foreign uuid.
  library.profiles = {profile("/g/none.gdtf", std::nullopt, "Rev 3"),
                      profile("/g/thirty.gdtf", " ABC-1 ", "Rev 30"),
                      profile("/g/bare.gdtf", "abc-1", std::nullopt),
                      profile("/g/dated.gdtf", "abc-1", "rev 3, 2024-01-02"),
                      profile("/g/other.gdtf", "xyz", "Rev 3")};
  struct Case {
    const char* uuid;
    const char* revision;
    const char* want;
  };
  // Uuid and revision are compared without case or outer blanks. "Rev 3" fits "rev 3, 2024-01-02"
  // but not "Rev 30", so a match at the start has to end where the number ends. "Rev 4" and an
  // empty revision fit nothing and fall back to thirty.gdtf, the first with that uuid. A blank
  // uuid answers "no" and does not pair up with the profile that has none. The file is given by
  // name without its folder.
  for (const Case& c : std::vector<Case>{
           {"abc-1", " Rev 3 ", R"({"this_revision":{"file":"dated.gdtf"}})"},
           {"ABC-1", "rev 30", R"({"this_revision":{"file":"thirty.gdtf"}})"},
           {"abc-1", "Rev 4", R"({"other_revision":{"file":"thirty.gdtf","revision":"Rev 30"}})"},
           {"abc-1", "", R"({"other_revision":{"file":"thirty.gdtf","revision":"Rev 30"}})"},
           {"  ", "Rev 3", R"("no")"},
           {"", "Rev 3", R"("no")"},
           {"nope", "Rev 3", R"("no")"},
       }) {
    ShareEntry e = entry("Acme", "Spot", c.revision);
    e.uuid = c.uuid;
    EXPECT_EQ(json::write(held_in_folder(e, library)), c.want) << c.uuid << " " << c.revision;
  }
  // Read back from the written forms.
  for (const char* text : {R"("no")", R"({"this_revision":{"file":"a"}})"}) {
    auto h = json::read<Held>(text);
    ASSERT_TRUE(h) << h.error().message();
    EXPECT_EQ(json::write(*h), text);
  }
  // The plain "no" is a string and the other forms are objects with content; neither may be
  // written in the other's shape.
  EXPECT_FALSE(json::read<Held>(R"({"no":{}})"));
  EXPECT_FALSE(json::read<Held>(R"("this_revision")"));
}

}  // namespace fetch_test
}  // namespace veltrix::knowledge::share
