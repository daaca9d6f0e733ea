/*
 * Checks which model files ProfileLibrary takes in, which one wins for a manufacturer and model,
 * and when an entry counts as signed. The tests write small JSON files into a temporary folder
 * with model() and put(), load that folder, and then ask the library through entry(), get() and
 * the quirk queries. The boolean given to load() and load_dir() says whether the line is
 * simulated, which decides about the built-in samples and the prototype manufacturer ids. Tests
 * that take permissions away must drop the file override before loading and put the modes back
 * afterwards.
 */
#include "veltrix/knowledge/quirks/profile_library.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "../library/publisher.hpp"
#include "veltrix/testing/file_override.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::knowledge::quirks {
namespace profile_library_test {

namespace fs = std::filesystem;
using testing::TempDir;

// A model file for (manufacturer, model) with the given quirk kinds.
std::string model(unsigned manufacturer, unsigned model_id, std::vector<std::string> kinds = {},
                  const std::string& name = "Spot") {
  // Two four-digit ids take 46 characters and the terminator, so 64 leaves room. The format pads
  // to four digits but does not cut a larger value, and even eight digits each would fit.
  char ids[64];
  std::snprintf(ids, sizeof ids, R"("manufacturer_id":"0x%04X","model_id":"0x%04X")", manufacturer,
                model_id);
  std::string quirks;
  for (const auto& k : kinds) {
    // The comma goes in before every kind but the first, so an empty list gives "quirks":[] and
    // the JSON stays valid. Kinds and name are pasted in unescaped, so they must not contain
    // quotes or backslashes.
    if (!quirks.empty()) quirks += ",";
    quirks += R"({"kind":")" + k + R"(","source":"bench"})";
  }
  return std::string("{") + ids + R"(,"manufacturer":"Acme","model":")" + name +
         R"(","product_category":"Fixture","product_category_id":"0x0101",)"
         R"("software_version_id":"0x00000001","software_version":"1","protocol_version":"1.0",)"
         R"("sub_device_count":0,"personalities":[],"sensors":[],"source":"bench","quirks":[)" +
         quirks + "]}";
}

void put(const fs::path& path, const std::string& body) {
  fs::create_directories(path.parent_path());
  // Binary mode keeps the bytes exactly as given, which the signed files and the lone 0xE9 byte
  // depend on. The temporary stream closes at the end of the statement, so the file is complete
  // before a test loads it.
  std::ofstream(path, std::ios::binary) << body;
}

const text::Locale kEnglish;

// The ids asked for are those of the built-in dimmer sample, so this also shows that samples stay
// out when the line is not simulated.
TEST(ProfileLibrary, WidgetLineWithoutFolderKnowsNothing) {
  const auto store = ProfileLibrary::load(std::nullopt, false);
  EXPECT_TRUE(store.profiles().empty());
  EXPECT_FALSE(store.identify_inverted(0x7FF1, 0x0042));
  EXPECT_FALSE(store.footprint_stuck(0x7FF1, 0x0042));
  EXPECT_FALSE(store.label_ignored(0x7FF1, 0x0042));
  EXPECT_FALSE(store.label_note(0x7FF1, 0x0042, kEnglish));
  EXPECT_EQ(store.get(0x7FF1, 0x0042), nullptr);
}

TEST(ProfileLibrary, SimulatedLineHoldsTheTwoSignedSamples) {
  TempDir dir;
  // A folder that does not exist is no obstacle: the samples are still there, and they are the
  // only two profiles.
  const auto store = ProfileLibrary::load(dir.path() / "absent", true);
  ASSERT_EQ(store.profiles().size(), 2u);
  const Entry* dimmer = store.entry(0x7FF1, 0x0042);
  const Entry* par = store.entry(0x7FE1, 0x0000);
  ASSERT_NE(dimmer, nullptr);
  ASSERT_NE(par, nullptr);
  EXPECT_EQ(dimmer->file, "veltrix/sim-dimmer-4ch.json");
  EXPECT_EQ(par->file, "veltrix/sim-template-par.json");
  EXPECT_TRUE(dimmer->is_signed);
  EXPECT_TRUE(par->is_signed);

  // The dimmer's file, as described for the simulated line.
  const auto& p = dimmer->profile;
  EXPECT_EQ(p.model, "Sim Dimmer 4ch");
  ASSERT_EQ(p.personalities.size(), 1u);
  EXPECT_EQ(p.personalities[0].footprint, 4);
  ASSERT_EQ(p.quirks.size(), 3u);
  EXPECT_EQ(p.quirks[0].label(), "identify-inverted");
  EXPECT_EQ(p.quirks[1].label(), "fails-check format-error-on-bad-pdl");
  EXPECT_EQ(p.quirks[2].label(), "label-ignored");
  EXPECT_TRUE(p.sensors.empty());
  EXPECT_EQ(par->profile.model, "Sim Template Par");
  EXPECT_TRUE(par->profile.quirks.empty());

  EXPECT_TRUE(store.identify_inverted(0x7FF1, 0x0042));
  EXPECT_TRUE(store.label_ignored(0x7FF1, 0x0042));
  EXPECT_FALSE(store.footprint_stuck(0x7FF1, 0x0042));
  const auto note = store.label_note(0x7FF1, 0x0042, kEnglish);
  ASSERT_TRUE(note);
  EXPECT_EQ(note->id(), "quirk-label-ignored");
  // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
  // rest of the sentence free to change.
  EXPECT_EQ(note->text().rfind("This model does not take a label over RDM: ", 0), 0u);
  EXPECT_FALSE(store.identify_inverted(0x7FE1, 0x0000));
  EXPECT_FALSE(store.label_ignored(0x7FE1, 0x0000));
  EXPECT_FALSE(store.footprint_stuck(0x7FE1, 0x0000));
  EXPECT_FALSE(store.label_note(0x7FE1, 0x0000, kEnglish));
}

// On a widget line the ids 0x7FF0 and 0x7FFF are turned away along with 0x7FF3 between them, while
// 0x7FEF, one below, is accepted. A simulated line takes all five.
TEST(ProfileLibrary, PrototypeBlockOnlyOnASimulatedLine) {
  struct Case {
    unsigned manufacturer;
    bool on_widget;
  };
  for (const Case c : {Case{0x7FF3, false}, Case{0x7FF0, false}, Case{0x7FFF, false},
                       Case{0x7FEF, true}, Case{0x8001, true}}) {
    SCOPED_TRACE(c.manufacturer);
    TempDir dir;
    put(dir.path() / "acme/spot.json", model(c.manufacturer, 1));
    ProfileLibrary widget, sim;
    // A file that is turned away is not an error: the load succeeds and the file is simply left
    // out of the count.
    EXPECT_EQ(*widget.load_dir(dir.path(), false), c.on_widget ? 1u : 0u);
    EXPECT_EQ(widget.get(c.manufacturer, 1) != nullptr, c.on_widget);
    EXPECT_EQ(*sim.load_dir(dir.path(), true), 1u);
    EXPECT_NE(sim.get(c.manufacturer, 1), nullptr);
  }
}

TEST(ProfileLibrary, WhichFilesAreReadAndWhichWins) {
  TempDir dir;
  const fs::path root = dir.path() / "models";
  // Both x.json files claim model 7. The one later in path order replaces the earlier, so b's name
  // and quirk are what remain.
  put(root / "a/x.json", model(0x1234, 7, {}, "From a"));
  put(root / "b/x.json", model(0x1234, 7, {"footprint-stuck"}, "From b"));
  // The extension is matched by case, so SPOT.JSON is passed over just like notes.txt. Neither is
  // counted or listed as unreadable.
  put(root / "c/SPOT.JSON", model(0x1234, 8));
  put(root / "notes.txt", model(0x1234, 9));
  put(root / ".hidden/x.json", model(0x1234, 10));
  put(root / "broken.json", "{\"manufacturer_id\": ");
  // A lone 0xE9 is not valid UTF-8, so this file fails at reading, before any parsing. broken.json
  // is valid text and fails only as JSON.
  put(root / "latin1.json", "\xE9");
  put(root / "locked.json", model(0x1234, 11));
  fs::permissions(root / "locked.json", fs::perms::none);

  // Root too reads only what the modes allow.
  const veltrix::testing::WithoutFileOverride held_to_modes;
  ASSERT_TRUE(held_to_modes.works());
  ProfileLibrary store;
  const auto count = store.load_dir(root, false);
  ASSERT_TRUE(count);
  // a/x.json, b/x.json and .hidden/x.json.
  EXPECT_EQ(*count, 3u);
  const Entry* seven = store.entry(0x1234, 7);
  ASSERT_NE(seven, nullptr);
  EXPECT_EQ(seven->file, "b/x.json");
  EXPECT_EQ(seven->profile.model, "From b");
  EXPECT_FALSE(seven->is_signed);
  EXPECT_TRUE(store.footprint_stuck(0x1234, 7));
  EXPECT_EQ(store.get(0x1234, 8), nullptr);
  EXPECT_EQ(store.get(0x1234, 9), nullptr);
  ASSERT_NE(store.entry(0x1234, 10), nullptr);
  EXPECT_EQ(store.entry(0x1234, 10)->file, ".hidden/x.json");
  EXPECT_EQ(store.get(0x1234, 11), nullptr);
  // Files that did not read are listed, in path order; one that read but did
  // not parse is not.
  const std::vector<fs::path> unreadable{root / "latin1.json", root / "locked.json"};
  EXPECT_EQ(store.unreadable(), unreadable);
  fs::permissions(root / "locked.json", fs::perms::owner_all);
}

// A replacement is complete, with no merging: the sample's identify-inverted is gone and only the
// folder file's footprint-stuck remains. The signed mark goes with the sample too.
TEST(ProfileLibrary, AFolderFileReplacesASample) {
  TempDir dir;
  put(dir.path() / "veltrix/mine.json", model(0x7FF1, 0x0042, {"footprint-stuck"}));
  const auto store = ProfileLibrary::load(dir.path(), true);
  const Entry* e = store.entry(0x7FF1, 0x0042);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->file, "veltrix/mine.json");
  EXPECT_FALSE(e->is_signed);
  EXPECT_TRUE(store.footprint_stuck(0x7FF1, 0x0042));
  EXPECT_FALSE(store.identify_inverted(0x7FF1, 0x0042));
}

TEST(ProfileLibrary, SignedOnlyForTheListedBytesUnderAModelsFolder) {
  library_test::Publisher pub;
  pub.models["acme/spot-300.json"] = model(0x1234, 1, {"label-ignored"});
  pub.models["acme/wash.json"] = model(0x1234, 2);
  TempDir dir;
  const fs::path user = dir.path() / "manufacturer-pids";
  pub.install(user);
  // One byte edited after signing: still used for its quirks, no longer signed.
  std::string edited = pub.models["acme/wash.json"];
  // model() ends in "]}", so the last brace becomes a space and is added again when the file is
  // written. The JSON means the same, but the bytes no longer match the signed ones.
  edited.back() = ' ';
  put(user / "models/acme/wash.json", edited + "}");
  const std::vector<std::string> keys{pub.manifest_key.key()};

  ProfileLibrary store;
  EXPECT_EQ(*store.load_dir_trusting(user / "models", false, keys), 2u);
  EXPECT_TRUE(store.entry(0x1234, 1)->is_signed);
  EXPECT_TRUE(store.label_ignored(0x1234, 1));
  ASSERT_NE(store.entry(0x1234, 2), nullptr);
  EXPECT_FALSE(store.entry(0x1234, 2)->is_signed);

  // Another key, or the same files under another folder name: all unsigned.
  ProfileLibrary stranger;
  ASSERT_TRUE(stranger.load_dir_trusting(user / "models", false, {library_test::Signer(99).key()}));
  EXPECT_FALSE(stranger.entry(0x1234, 1)->is_signed);
  // The copies have identical bytes and the same key is accepted, so the folder's name is the only
  // thing that can make the difference.
  fs::copy(user / "models", user / "elsewhere", fs::copy_options::recursive);
  ProfileLibrary renamed;
  ASSERT_TRUE(renamed.load_dir_trusting(user / "elsewhere", false, keys));
  EXPECT_FALSE(renamed.entry(0x1234, 1)->is_signed);
}

// The link leads from acme back to the root. Following it would find the same file again as
// acme/loop/acme/spot.json and onwards, so the walk must yield just one path.
TEST(ProfileLibrary, ALinkBackUpTheTreeStillLoads) {
  TempDir dir;
  put(dir.path() / "acme/spot.json", model(0x1234, 1));
  fs::create_directory_symlink(dir.path(), dir.path() / "acme/loop");
  std::vector<fs::path> files;
  collect(dir.path(), files);
  EXPECT_EQ(files.size(), 1u);
  ProfileLibrary store;
  EXPECT_EQ(*store.load_dir(dir.path(), false), 1u);
  EXPECT_NE(store.get(0x1234, 1), nullptr);
}

// Absent folders and plain files count as empty, with a value of 0, whereas a folder that exists
// but cannot be listed is an error carrying the system's code. Callers can tell the two apart.
TEST(ProfileLibrary, MissingOrUnlistableFolder) {
  TempDir dir;
  ProfileLibrary store;
  EXPECT_EQ(*store.load_dir(dir.path() / "absent", false), 0u);
  put(dir.path() / "file.json", model(0x1234, 1));
  EXPECT_EQ(*store.load_dir(dir.path() / "file.json", false), 0u);
  {
    const fs::path shut = dir.path() / "shut";
    fs::create_directory(shut);
    fs::permissions(shut, fs::perms::none);
    const veltrix::testing::WithoutFileOverride held_to_modes;
    ASSERT_TRUE(held_to_modes.works());
    const auto listed = store.load_dir(shut, false);
    // The modes go back before the first ASSERT on the result, since a failing ASSERT leaves the
    // test at once and would leave the folder shut.
    fs::permissions(shut, fs::perms::owner_all);
    ASSERT_FALSE(listed);
    EXPECT_EQ(listed.error().code(), EACCES);
  }
  EXPECT_TRUE(store.profiles().empty());
}

TEST(ProfileLibrary, ALabelNoteOnceWhateverTheQuirkCount) {
  TempDir dir;
  put(dir.path() / "twice.json", model(0x1234, 1, {"label-ignored", "label-ignored"}));
  // A kind the library does not know must not cost the file its other quirks: identify-inverted
  // from the same list still works.
  put(dir.path() / "other.json", model(0x1234, 2, {"identify-inverted", "made-up-kind"}));
  ProfileLibrary store;
  ASSERT_TRUE(store.load_dir(dir.path(), false));
  EXPECT_TRUE(store.label_note(0x1234, 1, kEnglish));
  EXPECT_FALSE(store.label_note(0x1234, 2, kEnglish));
  EXPECT_TRUE(store.identify_inverted(0x1234, 2));
  EXPECT_FALSE(store.footprint_stuck(0x1234, 2));
}

// Only the last two path components are checked, as the part above them depends on the machine.
// They are the same names the signing test uses for its folders.
TEST(ProfileLibrary, DefaultFolderIsModelsInTheLibraryFolder) {
  const auto dir = default_user_dir();
  if (!dir) GTEST_SKIP() << "no data folder on this machine";
  EXPECT_EQ(dir->filename(), "models");
  EXPECT_EQ(dir->parent_path().filename(), "manufacturer-pids");
}

}  // namespace profile_library_test
}  // namespace veltrix::knowledge::quirks
