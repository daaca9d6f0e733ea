// The installed library in its folders, the check that offers an update and
// the update that installs it, against a library served from memory.
#include "veltrix/knowledge/library/library.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "folder_files.hpp"
#include "publisher.hpp"
#include "veltrix/knowledge/library/model_files.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace library_test {

namespace fs = std::filesystem;
namespace lib = veltrix::knowledge::library;
namespace json = veltrix::json;
using library_test::kModelsUrl;
using library_test::kUrl;
using library_test::MemoryFetch;
using library_test::Publisher;
using library_test::table;
using lib::LibraryError;
using lib::Version;

using library_test::put;
using library_test::read;
using library_test::tree;

// Both tables use manufacturer 0x1234 and PID 0x8001 and differ only in brand, so their digests
// differ while they load as one brand. The version stays at the Publisher default, 20261120.1. A
// test that wants another library edits the returned copy before calling serve() or install(),
// because the digests are worked out from the bodies at that moment.
Publisher acme() {
  Publisher p;
  p.tables = {{"acme.json", table("Acme")}, {"bolt.json", table("Bolt")}};
  p.models = {{"acme/spot-300.json", R"({"model":"spot"})"}};
  return p;
}

// The whole round trip in the order the application runs it: check, offer to JSON and back,
// update, then a second check that finds nothing to do.
TEST(LibraryUpdate, FreshBenchIsOfferedEverythingAndInstallsIt) {
  veltrix::testing::TempDir dir;
  const Publisher pub = acme();
  MemoryFetch fetch;
  pub.serve(fetch);
  // The folder `user` does not exist yet, so every table and model in the manifest counts as
  // missing.
  const auto library = pub.library(dir.path() / "user");

  auto offer = library.check(fetch, kUrl);
  ASSERT_TRUE(offer) << offer.error().sentence();
  ASSERT_TRUE(*offer);
  // A check asks for these four addresses in this order and for nothing else. Tables and models
  // are downloaded only by update().
  EXPECT_EQ(fetch.asked, (std::vector<std::string>{kUrl + "manifest.json", kUrl + "manifest.json.sig",
                                                   kUrl + "timestamp.json", kUrl + "timestamp.json.sig"}));
  EXPECT_FALSE((*offer)->installed);
  EXPECT_EQ((*offer)->fetch, (std::vector<std::string>{"acme.json", "bolt.json"}));
  EXPECT_EQ((*offer)->fetch_profiles, (std::vector<std::string>{"acme/spot-300.json"}));
  EXPECT_TRUE((*offer)->remove.empty());

  // The offer travels through the application as JSON and comes back.
  const std::string sent = json::write(**offer);
  // 18 is the length of the expected prefix. It shows that an absent installed version is written
  // as null, as the first key, and not left out.
  EXPECT_EQ(sent.substr(0, 18), R"({"installed":null,)");
  const auto back = json::read<lib::Update>(sent);
  ASSERT_TRUE(back) << back.error().message();
  EXPECT_EQ(*back, **offer);

  // The copy that came back from JSON is installed, not the original, so anything lost on the way
  // would show here.
  const auto applied = library.update(fetch, kUrl, *back);
  ASSERT_TRUE(applied) << applied.error().sentence();
  EXPECT_EQ(json::write(*applied),
            R"({"version":"20261120.1","written":["acme.json","bolt.json"],"removed":[],)"
            R"("written_profiles":["acme/spot-300.json"],"removed_profiles":[]})");
  // Tables land directly in the user folder and models below its models/ folder. The manifest is
  // kept byte for byte, since its signature covers the exact text.
  EXPECT_EQ(read(dir.path() / "user" / "acme.json"), table("Acme"));
  EXPECT_EQ(read(dir.path() / "user" / "models" / "acme" / "spot-300.json"), R"({"model":"spot"})");
  EXPECT_EQ(read(dir.path() / "user" / "manifest.json"), pub.manifest());

  EXPECT_EQ(library.installed().value(), (Version{20261120, 1}));
  // With nothing to do the check still succeeds but holds no offer. That is why the result is
  // tested first and its content separately, here and in the tests below.
  const auto again = library.check(fetch, kUrl);
  ASSERT_TRUE(again);
  EXPECT_FALSE(*again);
  const auto tables = library.load(false);
  ASSERT_TRUE(tables) << tables.error().message();
  EXPECT_EQ(tables->brands().size(), 1u);  // both files name 0x1234; the later wins
}

// Each case starts from a library that would be offered and spoils one thing. The expected
// sentence is compared in full, so a refusal for some other reason fails the case.
TEST(LibraryCheck, RefusesWhatItCannotProve) {
  // The expected dates are counted from today, just as Publisher counts its signed and expiry
  // dates when it serves.
  const auto today = lib::Day::today().days;
  struct Case {
    const char* label;
    // A plain function pointer, so the edits are lambdas without captures and can change only the
    // publisher and the served bodies they are given.
    void (*edit)(Publisher&, MemoryFetch&);
    std::string sentence;  // "" : an offer comes
    // The id of the message the error carries. Null means that the error must carry none.
    const char* message = nullptr;
  };
  const std::string ts_url = kUrl + "timestamp.json";
  // Edits to a Publisher field call serve() again, because the bodies are built there; the others
  // alter the served bodies directly. The expiry cases mark the limits: a library expiring today
  // is still offered, one that expired 1 to 365 days ago is stale, and at 366 days the id changes
  // to the clock one. Signing moves to 372 and 373 days ago to keep the default seven days between
  // signing and expiry. The version case differs from the oldest accepted only after the dot, 1
  // against 2.
  const std::vector<Case> cases{
      {"expires today", [](Publisher& p, MemoryFetch& f) { p.expires_in = 0; p.serve(f); }, ""},
      {"no trailing slash in the address", [](Publisher&, MemoryFetch&) {}, ""},
      {"manifest signed with the timestamp key",
       [](Publisher& p, MemoryFetch& f) {
         // The signature is valid for these bytes but made with the other key, so the case passes
         // only if the manifest and timestamp keys are kept as separate lists.
         f.bodies[kUrl + "manifest.json.sig"] = p.timestamp_key.sign(f.bodies[kUrl + "manifest.json"]);
       },
       kUrl + "manifest.json.sig: signature is not by a key this build trusts, or the manifest was altered"},
      {"timestamp signed with the manifest key",
       [](Publisher& p, MemoryFetch& f) {
         // The same swap the other way round. The wording is the manifest's, and only the address
         // tells which signature failed.
         f.bodies[kUrl + "timestamp.json.sig"] = p.manifest_key.sign(f.bodies[kUrl + "timestamp.json"]);
       },
       ts_url + ".sig: signature is not by a key this build trusts, or the manifest was altered"},
      {"too old", [](Publisher& p, MemoryFetch& f) { p.version = "20261102.1"; p.serve(f); },
       "library 20261102.1 is older than 20261102.2, the oldest this build accepts"},
      {"timestamp names the digest in upper case",
       [](Publisher& p, MemoryFetch& f) {
         // A reference into the map, so the loop below changes the body that will be served.
         std::string& t = f.bodies[kUrl + "timestamp.json"];
         // 12 is the length of the searched text, which puts `at` on the first digit of the
         // digest. A SHA-256 in hex has 64 digits, hence the loop's end.
         const auto at = t.find("\"manifest\":\"") + 12;
         for (std::size_t i = at; i < at + 64; ++i) t[i] = static_cast<char>(std::toupper(t[i]));
         // Signed again after the edit. Otherwise the signature check would refuse it first and
         // the comparison of digests would not be reached.
         f.bodies[kUrl + "timestamp.json.sig"] = p.timestamp_key.sign(t);
       },
       "the library's timestamp does not name manifest 20261120.1"},
      {"timestamp not JSON",
       [](Publisher& p, MemoryFetch& f) {
         f.bodies[kUrl + "timestamp.json"] = "{";
         // A good signature over broken text, so that the parser's error is the one reported.
         f.bodies[kUrl + "timestamp.json.sig"] = p.timestamp_key.sign("{");
       },
       ts_url + ": EOF while parsing an object at line 1 column 1"},
      {"expired yesterday", [](Publisher& p, MemoryFetch& f) { p.expires_in = -1; p.serve(f); },
       "the PID library has not been re-signed since " + lib::Day{today - 2}.to_string() +
           " (it expired " + lib::Day{today - 1}.to_string() + "; today is " +
           lib::Day{today}.to_string() + ")",
       "pid-library-stale"},
      {"expired 365 days ago",
       [](Publisher& p, MemoryFetch& f) { p.signed_ago = 372; p.expires_in = -365; p.serve(f); },
       "the PID library has not been re-signed since " + lib::Day{today - 372}.to_string() +
           " (it expired " + lib::Day{today - 365}.to_string() + "; today is " +
           lib::Day{today}.to_string() + ")",
       "pid-library-stale"},
      {"expired 366 days ago",
       [](Publisher& p, MemoryFetch& f) { p.signed_ago = 373; p.expires_in = -366; p.serve(f); },
       "the PID library has not been re-signed since " + lib::Day{today - 373}.to_string() +
           " (it expired " + lib::Day{today - 366}.to_string() + "; today is " +
           lib::Day{today}.to_string() + ")",
       "pid-library-clock"},
      {"manifest answered 404", [](Publisher&, MemoryFetch& f) { f.bodies.erase(kUrl + "manifest.json"); },
       "fetching " + kUrl + "manifest.json: The requested URL returned error: 404"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    veltrix::testing::TempDir dir;
    Publisher pub = acme();
    MemoryFetch fetch;
    pub.serve(fetch);
    // The edit runs after the first serve(), because several cases need the served bodies in place
    // to alter or erase them.
    c.edit(pub, fetch);
    // One case is given the address without its last slash. It must end up asking for the same
    // addresses as the others, which the first entry of `asked` confirms.
    const std::string url = std::string(c.label).starts_with("no trailing")
                                ? kUrl.substr(0, kUrl.size() - 1) : kUrl;
    const auto r = pub.library(dir.path()).check(fetch, url);
    if (c.sentence.empty()) {
      ASSERT_TRUE(r) << r.error().sentence();
      EXPECT_TRUE(*r);
      EXPECT_EQ(fetch.asked.front(), kUrl + "manifest.json");
      continue;
    }
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().sentence(), c.sentence);
    const auto m = r.error().message();
    // Both sides turn a missing message into an empty id, so a message that was not expected fails
    // the case too.
    EXPECT_EQ(m ? m->id() : "", c.message ? c.message : "");
    if (std::string(c.label) == "manifest answered 404") {
      // The first failed request ends the check: neither the signature nor the timestamp is asked
      // for.
      EXPECT_EQ(fetch.asked.size(), 1u);
    }
  }
}

// The offer is the difference between the signed manifest and what the user and shipped folders
// hold. Removal is limited to names that the installed manifest listed.
TEST(LibraryPlan, OffersOnlyWhatDiffersAndRemovesOnlyWhatItInstalled) {
  veltrix::testing::TempDir dir;
  const fs::path user = dir.path() / "user", shipped = dir.path() / "shipped";
  // The installed state: acme.json, bolt.json and gone.json with two models. The new library has
  // neither gone.json nor the model below acme/old, so these two are due for removal.
  Publisher old = acme();
  old.version = "20261110.3";
  old.tables["gone.json"] = table("Gone");
  old.models["acme/old/spot.json"] = "{}";
  old.install(user);
  put(user / "mine.json", table("Mine"));  // put there by hand: never removed

  Publisher pub = acme();
  // Another PID changes the bytes and so the digest, which is what marks acme.json for fetching.
  // The file bolt.json is identical in both libraries and stays out of the offer.
  pub.tables["acme.json"] = table("Acme", 0x8002);  // changed
  pub.tables["ship.json"] = table("Ship");          // only in the shipped folder, same bytes
  put(shipped / "ship.json", table("Ship"));
  MemoryFetch fetch;
  pub.serve(fetch);
  const auto library = pub.library(user, shipped);

  const auto offer = library.check(fetch, kUrl);
  ASSERT_TRUE(offer) << offer.error().sentence();
  ASSERT_TRUE(*offer);
  EXPECT_EQ((*offer)->installed, (Version{20261110, 3}));
  // The table ship.json is new in the manifest but not fetched, because the shipped folder already
  // holds it with the right digest.
  EXPECT_EQ((*offer)->fetch, std::vector<std::string>{"acme.json"});
  EXPECT_EQ((*offer)->remove, std::vector<std::string>{"gone.json"});
  EXPECT_TRUE((*offer)->fetch_profiles.empty());
  EXPECT_EQ((*offer)->remove_profiles, std::vector<std::string>{"acme/old/spot.json"});

  // An offer asking to remove more than the installed manifest listed.
  lib::Update greedy = **offer;
  // Of these three only gone.json was in the installed manifest. The other two are passed over
  // without an error, unlike a bad name in the fetch list, which refuses the whole update.
  greedy.remove = {"../escape.json", "gone.json", "mine.json"};
  const auto applied = library.update(fetch, kUrl, greedy);
  ASSERT_TRUE(applied) << applied.error().sentence();
  EXPECT_EQ(applied->removed, std::vector<std::string>{"gone.json"});
  EXPECT_EQ(applied->removed_profiles, std::vector<std::string>{"acme/old/spot.json"});
  EXPECT_TRUE(fs::exists(user / "mine.json"));
  EXPECT_FALSE(fs::exists(user / "gone.json"));
  EXPECT_FALSE(fs::exists(user / "models" / "acme" / "old"));  // emptied folders go
  EXPECT_TRUE(fs::exists(user / "models" / "acme" / "spot-300.json"));
  // A table supplied by the shipped folder is not copied to the user folder, even though the
  // manifest installed there lists it.
  EXPECT_FALSE(fs::exists(user / "ship.json"));
  EXPECT_EQ(library.installed().value(), (Version{20261120, 1}));

  // Same version, one table deleted by hand: only that one is fetched again.
  fs::remove(user / "bolt.json");
  // The installed version equals the served one, so this offer comes from comparing files, not
  // versions. Deleting a table is thus enough to get it back.
  const auto repair = library.check(fetch, kUrl);
  ASSERT_TRUE(repair && *repair);
  EXPECT_EQ((*repair)->fetch, std::vector<std::string>{"bolt.json"});

  // A newer library installed: never step back, whatever differs.
  Publisher newer = acme();
  newer.version = "20270101.1";
  // This also puts the first acme.json back, which differs from the served one. The older served
  // version still brings no offer, and no error either.
  newer.install(user);
  const auto back = library.check(fetch, kUrl);
  ASSERT_TRUE(back) << back.error().sentence();
  EXPECT_FALSE(*back);
}

// Whatever is wrong with the offer or the downloads, update() must leave the folder as it was. The
// tree is taken once before the cases and compared after each of them.
TEST(LibraryUpdate, RefusesAnAlteredOfferBeforeWritingAnything) {
  veltrix::testing::TempDir dir;
  const fs::path user = dir.path() / "user";
  Publisher old = acme();
  old.version = "20261110.3";
  // Both tables and the model differ from the published ones, so the offer fetches all three and
  // each download case below has a file to fail on.
  old.tables["acme.json"] = table("Old acme");
  old.tables["bolt.json"] = table("Old bolt");
  old.models["acme/spot-300.json"] = "old";
  old.install(user);
  const auto before = tree(user);

  const Publisher pub = acme();
  MemoryFetch fetch;
  pub.serve(fetch);
  const auto library = pub.library(user);
  const auto offer = library.check(fetch, kUrl);
  ASSERT_TRUE(offer && *offer);

  struct Case {
    const char* label;
    void (*edit)(lib::Update&, MemoryFetch&);
    std::string sentence;
  };
  // In the first case index 2 is the v of "version": the text stays valid JSON, but the signature
  // no longer fits. In the second the manifest and signature are genuine and only the parsed copy
  // beside them has an extra file. The two path cases use names that would leave the folder. In
  // the download cases a body is missing, has one more space or is replaced, and the sentence
  // gives the digest found before the digest expected.
  const std::vector<Case> cases{
      {"manifest edited", [](lib::Update& u, MemoryFetch&) { u.manifest[2] = 'V'; },
       kUrl + "manifest.json.sig: signature is not by a key this build trusts, or the manifest was altered"},
      {"available edited",
       [](lib::Update& u, MemoryFetch&) { u.available.files["evil.json"] = std::string(64, '0'); },
       "the update's manifest is not the one it describes"},
      {"fetch outside the folder",
       [](lib::Update& u, MemoryFetch&) { u.fetch.insert(u.fetch.begin(), "../evil.json"); },
       R"(manifest entry "../evil.json" is not a plain file name)"},
      {"model outside the tree",
       [](lib::Update& u, MemoryFetch&) { u.fetch_profiles = {"../../etc/x.json"}; },
       R"(manifest model "../../etc/x.json" is not a relative path to a .json file)"},
      {"second download fails",
       [](lib::Update&, MemoryFetch& f) { f.bodies.erase(kUrl + "bolt.json"); },
       "fetching " + kUrl + "bolt.json: The requested URL returned error: 404"},
      {"body differs from the manifest",
       [](lib::Update&, MemoryFetch& f) { f.bodies[kUrl + "bolt.json"] += " "; },
       "bolt.json: downloaded file does not match the manifest (sha256 " +
           lib::sha256(table("Bolt") + " ") + ", expected " + lib::sha256(table("Bolt")) + ")"},
      {"model body differs",
       [](lib::Update&, MemoryFetch& f) { f.bodies[kModelsUrl + "acme/spot-300.json"] = "{}"; },
       "models/acme/spot-300.json: downloaded file does not match the manifest (sha256 " +
           lib::sha256(std::string("{}")) + ", expected " +
           lib::sha256(std::string(R"({"model":"spot"})")) + ")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    lib::Update u = **offer;
    // A copy for each case, so that a body erased or altered here is back for the next one. The
    // copied log still holds the four requests of the check, so it is emptied.
    MemoryFetch f = fetch;
    f.asked.clear();
    c.edit(u, f);
    const auto r = library.update(f, kUrl, u);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().sentence(), c.sentence);
    // This matters most when bolt.json fails: acme.json comes before it and is good, yet must not
    // have been written.
    EXPECT_EQ(tree(user), before);
    if (std::string(c.label) == "fetch outside the folder") {
      // Names are checked before the first request, so a bad one costs no download.
      EXPECT_TRUE(f.asked.empty());
    }
  }
}

TEST(LibraryUpdate, TablesMustLoadAndModelsNeedAParentAddress) {
  veltrix::testing::TempDir dir;
  Publisher pub;
  // The signature and digests of this table are in order. Only loading it finds that PID 0x0042 is
  // not one a manufacturer may use.
  pub.tables = {{"bad.json", table("Bad", 0x0042)}};
  MemoryFetch fetch;
  pub.serve(fetch);
  const auto library = pub.library(dir.path() / "user");
  auto offer = library.check(fetch, kUrl);
  ASSERT_TRUE(offer && *offer);
  const auto bad = library.update(fetch, kUrl, **offer);
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().kind(), LibraryError::Kind::Load);
  EXPECT_NE(bad.error().sentence().find("bad.json: PID 0x0042 is not in the manufacturer"),
            std::string::npos)
      << bad.error().sentence();
  // The tables are loaded before the user folder is even created.
  EXPECT_FALSE(fs::exists(dir.path() / "user"));

  // A library at the host's root has nowhere to serve models from.
  Publisher root;
  root.tables = {{"acme.json", table("Acme")}};
  root.models = {{"a/b.json", "{}"}};
  // The bodies are laid out by hand because serve() puts everything below kUrl. The model itself
  // is not served, as it has no address here.
  const std::string url = "https://pids.test/";
  MemoryFetch at_root;
  // The timestamp contains the digest of `m`, so `m` has to be declared first.
  const std::string m = root.manifest(), t = root.timestamp(m);
  at_root.bodies = {{url + "manifest.json", m}, {url + "manifest.json.sig", root.manifest_key.sign(m)},
                    {url + "timestamp.json", t}, {url + "timestamp.json.sig", root.timestamp_key.sign(t)},
                    {url + "acme.json", table("Acme")}};
  const auto root_lib = root.library(dir.path() / "root");
  auto root_offer = root_lib.check(at_root, url);
  // The check still gives an offer. The parent address is needed only when a model is to be
  // downloaded, so the same offer installs once its list of models is emptied.
  ASSERT_TRUE(root_offer && *root_offer);
  const auto no_parent = root_lib.update(at_root, url, **root_offer);
  ASSERT_FALSE(no_parent);
  EXPECT_EQ(no_parent.error().sentence(), "https://pids.test/ has no parent directory to serve models/ from");
  (*root_offer)->fetch_profiles.clear();
  EXPECT_TRUE(root_lib.update(at_root, url, **root_offer));
}

// A models folder that is a symbolic link belongs to someone else: writing through it would change
// the files at its target.
TEST(LibraryUpdate, LeavesALinkedModelsFolderAlone) {
  veltrix::testing::TempDir dir;
  const fs::path user = dir.path() / "user", mine = dir.path() / "working-copy";
  put(mine / "acme" / "spot-300.json", "mine");
  fs::create_directories(user);
  fs::create_directory_symlink(mine, user / "models");
  const Publisher pub = acme();
  MemoryFetch fetch;
  pub.serve(fetch);
  const auto library = pub.library(user);
  EXPECT_FALSE(library.profiles_are_ours());
  const auto offer = library.check(fetch, kUrl);
  ASSERT_TRUE(offer && *offer);
  // The model there differs from the published one and would be fetched in an ordinary folder.
  EXPECT_TRUE((*offer)->fetch_profiles.empty());
  lib::Update u = **offer;
  u.fetch_profiles = {"acme/spot-300.json"};  // asked anyway
  // The request for a model is passed over, not refused, and the two tables are installed as
  // usual.
  const auto applied = library.update(fetch, kUrl, u);
  ASSERT_TRUE(applied) << applied.error().sentence();
  EXPECT_EQ(applied->written.size(), 2u);
  EXPECT_TRUE(applied->written_profiles.empty());
  EXPECT_EQ(read(mine / "acme" / "spot-300.json"), "mine");
}

TEST(LibraryFolders, InstalledManifestsAndTheOldModelsFolder) {
  veltrix::testing::TempDir dir;
  const fs::path user = dir.path() / "user", shipped = dir.path() / "shipped";
  Publisher a = acme(), b = acme();
  // The date decides before the number after the dot: 20261201.1 is newer than 20261130.9.
  // Installed() reports the newer of the two folders, here the shipped one.
  a.version = "20261201.1";
  b.version = "20261130.9";
  a.install(shipped);
  b.install(user);
  EXPECT_EQ(a.library(user, shipped).installed().value(), (Version{20261201, 1}));
  // Both publishers have the same keys, made from the same seeds, so the library of `a` accepts
  // what `b` signed.
  EXPECT_EQ(a.library(user).installed().value(), (Version{20261130, 9}));

  // A manifest without its signature, or signed by another key, is no library.
  fs::remove(user / "manifest.json.sig");
  // The call succeeds and holds no version, as for an empty folder. Further down, a signed
  // manifest that cannot be read makes the call itself fail.
  EXPECT_FALSE(a.library(user).installed().value());
  // The manifest is looked for in the folder above models. The result depends on the keys given,
  // and a folder with another name yields nothing even with the right key.
  EXPECT_TRUE(lib::signed_profiles(shipped / "models", {a.manifest_key.key()}).contains("acme/spot-300.json"));
  EXPECT_TRUE(lib::signed_profiles(shipped / "models", {a.timestamp_key.key()}).empty());
  fs::rename(shipped / "models", shipped / "profiles");
  EXPECT_TRUE(lib::signed_profiles(shipped / "profiles", {a.manifest_key.key()}).empty());
  // A properly signed manifest that does not read is an error.
  put(user / "manifest.json", "[1]");
  put(user / "manifest.json.sig", a.manifest_key.sign("[1]"));
  EXPECT_FALSE(a.library(user).installed());
  // With neither a shipped nor a user folder there is simply no version.
  EXPECT_FALSE(lib::Library::make(std::nullopt, {}).installed().value());

  const std::string data_home = (dir.path() / "data").string();
  veltrix::testing::EnvVar data("XDG_DATA_HOME", data_home.c_str());
  const fs::path pids = dir.path() / "data" / "Veltrix" / "manufacturer-pids";
  // Only the old folder name exists at this point, so the next call renames it to models.
  put(pids / "profiles" / "a.json", "{}");
  EXPECT_EQ(lib::Library::default_user_dir(), pids);
  EXPECT_TRUE(fs::exists(pids / "models" / "a.json"));
  // The old folder is created anew beside models. Nothing is merged or overwritten then, so b.json
  // stays where it was put.
  put(pids / "profiles" / "b.json", "{}");
  EXPECT_EQ(lib::Library::default_user_dir(), pids);  // both there: both stay
  EXPECT_TRUE(fs::exists(pids / "profiles" / "b.json"));
  EXPECT_FALSE(fs::exists(pids / "models" / "b.json"));
}

TEST(LibraryFolders, ModelFilesInPathOrderWithoutHiddenOrLooping) {
  veltrix::testing::TempDir dir;
  const fs::path models = dir.path() / "models";
  // Listed out of order on purpose, with a hidden folder, a hidden file and a file of another type
  // that must be left out.
  for (const char* f : {"b.json", "a/z.json", "a/b/c.json", ".git/x.json", "a/.h.json", "a/n.txt", "c.json"})
    put(models / f, "{}");
  // The link leads back to the top, so following it would list the same files again and again.
  fs::create_directory_symlink(models, models / "a" / "loop");
  std::vector<fs::path> files;
  ASSERT_TRUE(lib::profile_files(models, files));
  std::vector<std::string> names;
  for (const auto& f : files) names.push_back(lib::relative_name(f, models));
  EXPECT_EQ(names, (std::vector<std::string>{"a/b/c.json", "a/z.json", "b.json", "c.json"}));
  // A path outside the given folder comes back whole.
  EXPECT_EQ(lib::relative_name("/x/y.json", "/elsewhere"), "/x/y.json");
  const auto scan = lib::Manifest::scan_profiles(models);
  ASSERT_TRUE(scan);
  EXPECT_EQ(scan->size(), 4u);
  // A missing folder means no models to scan_profiles, but an Io error to profile_files.
  EXPECT_TRUE(lib::Manifest::scan_profiles(dir.path() / "none").value().empty());
  std::vector<fs::path> none;
  const auto unlistable = lib::profile_files(dir.path() / "none", none);
  ASSERT_FALSE(unlistable);
  EXPECT_EQ(unlistable.error().kind(), LibraryError::Kind::Io);
}

TEST(LibraryAddresses, FilesAndModels) {
  // The slash is added only where it is missing, so both forms give the same address.
  EXPECT_EQ(lib::file_url("https://h/t", "a.json"), "https://h/t/a.json");
  EXPECT_EQ(lib::file_url("https://h/t/", "a.json"), "https://h/t/a.json");
  struct Case {
    const char* url;
    const char* models;  // nullptr: no parent
  };
  // Trailing slashes are dropped, even two, and then the last part of the path is replaced by
  // models/. Thus /o/tables// becomes /o/models/. A bare host has no part to replace, and the last
  // two entries have no host.
  for (const Case& c : std::initializer_list<Case>{
           {"https://raw.example/o/veltrix-pids/main/tables/", "https://raw.example/o/veltrix-pids/main/models/"},
           {"https://raw.example/o/tables//", "https://raw.example/o/models/"},
           {"https://raw.example/tables", "https://raw.example/models/"},
           {"https://raw.example/", nullptr},
           {"https://raw.example", nullptr},
           {"/tables", nullptr},
           {"tables", nullptr},
       }) {
    SCOPED_TRACE(c.url);
    const auto r = lib::profiles_url(c.url);
    if (c.models) {
      EXPECT_EQ(r.value(), c.models);
    } else {
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error().sentence(), std::string(c.url) + " has no parent directory to serve models/ from");
    }
  }
}

TEST(LibraryUpdate, OfferJsonRequiresItsKeys) {
  const std::string manifest = R"({"version":"20261120.1","files":{}})";
  // The installed version and both lists of models are left out here: an offer without them reads
  // as having none.
  const auto minimal = json::read<lib::Update>(
      R"({"manifest":"m","available":)" + manifest + R"(,"signature":"s","fetch":[],"remove":[]})");
  ASSERT_TRUE(minimal) << minimal.error().message();
  EXPECT_FALSE(minimal->installed);
  EXPECT_TRUE(minimal->fetch_profiles.empty());
  for (const char* key : {"manifest", "available", "signature", "fetch", "remove"}) {
    nlohmann::json v = nlohmann::json::parse(json::write(*minimal));
    // One required key is taken out at a time, so the error must name exactly that key.
    v.erase(key);
    const auto r = json::read<lib::Update>(v.dump());
    ASSERT_FALSE(r) << key;
    EXPECT_NE(r.error().message().find(std::string("missing field `") + key + "`"), std::string::npos);
  }
  // JSON of the wrong shape is refused with the name of the type that was expected.
  const auto wrong = json::read<lib::Update>("[]");
  ASSERT_FALSE(wrong);
  EXPECT_NE(wrong.error().message().find("struct Update"), std::string::npos) << wrong.error().message();
}

}  // namespace library_test
