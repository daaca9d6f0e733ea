// Loading a GDTF folder: which files are read and in what order, problems per
// file, the read budget, the cache of unchanged files, the simulator samples
// and the library's JSON form.
#include "veltrix/knowledge/gdtf/library.hpp"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>

#include "memory_archive.hpp"
#include "veltrix/knowledge/gdtf/archive.hpp"
#include "veltrix/knowledge/gdtf/description.hpp"
#include "veltrix/knowledge/gdtf/samples.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/testing/command_output.hpp"
#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::knowledge::gdtf {
namespace library_test {
namespace fs = std::filesystem;

// The default locale, whose English texts the expectations below spell out.
const text::Locale kEn;

// `extra` lands inside the FixtureType start tag, so it must be attributes such as FixtureTypeID,
// not elements. The single mode has one channel.
std::string doc(const std::string& name, const std::string& extra = "") {
  return "<GDTF><FixtureType Name=\"" + name + "\" Manufacturer=\"Test\" " + extra +
         "><DMXModes><DMXMode Name=\"M\"><DMXChannels><DMXChannel Offset=\"1\"/></DMXChannels>"
         "</DMXMode></DMXModes></FixtureType></GDTF>";
}

using gdtf_test::archive;

// Replaces any file already there. The temporary stream is closed at the end of the statement, so
// the bytes are on disk before the next stat() or load. Binary mode keeps archive bytes untouched.
void put(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Keeps the library's order, so comparing the result checks the order of loading as well as the
// set of files.
std::vector<std::string> names(const GdtfLibrary& library) {
  std::vector<std::string> out;
  for (const auto& p : library.profiles) out.push_back(p.name);
  return out;
}

TEST(GdtfFolder, WhereItIs) {
  // The variable names the folder itself; nothing is appended to it.
  testing::EnvVar gdtf("VELTRIX_GDTF_DIR", "/srv/gdtf");
  EXPECT_EQ(default_dir(), fs::path("/srv/gdtf"));
  // An empty value counts as unset, so the folder falls back to the XDG data directory, this time
  // with Veltrix/gdtf appended.
  testing::EnvVar empty("VELTRIX_GDTF_DIR", "");
  testing::EnvVar data("XDG_DATA_HOME", "/data");
  EXPECT_EQ(default_dir(), fs::path("/data/Veltrix/gdtf"));
  EXPECT_EQ(file_name("/a/b/Fixture.gdtf"), "Fixture.gdtf");
  // The byte 0xFF cannot occur in UTF-8. It is replaced by U+FFFD, the bytes EF BF BD, so the name
  // can be shown and written as JSON.
  EXPECT_EQ(file_name(std::string("/a/x\xFF.gdtf")), "x\xEF\xBF\xBD.gdtf");
}

TEST(GdtfFolder, CandidatesOrderIgnoredAndProblems) {
  testing::TempDir dir;
  // Each profile is named after its file, so names() shows which files were read. The extension
  // matches in either case, and "._x.gdtf" is read although it starts with a dot.
  for (const char* name : {"b.gdtf", "a.gdtf", "C.gdtf", "Fixture.GDTF", "._x.gdtf"})
    put(dir.path() / name, archive(doc(name)));
  put(dir.path() / "bad.gdtf", "just text\n");
  put(dir.path() / "notes.txt", "n");
  put(dir.path() / ".DS_Store", "d");
  // A bare ".gdtf" holds a valid archive, yet it must appear neither as a profile nor among the
  // ignored files. The same goes for .DS_Store and the subfolder.
  put(dir.path() / ".gdtf", archive(doc("hidden")));
  fs::create_directories(dir.path() / "sub");

  const GdtfLibrary library = GdtfLibrary::load_dir_within(dir.path(), kEn, false, kReadBudget);
  EXPECT_EQ(library.dir, dir.path().string());
  // Files are ordered by byte value, not alphabetically regardless of case: the dot (0x2E) comes
  // before capitals (from 0x41), and those before small letters (from 0x61).
  EXPECT_EQ(names(library),
            (std::vector<std::string>{"._x.gdtf", "C.gdtf", "Fixture.GDTF", "a.gdtf", "b.gdtf"}));
  EXPECT_EQ(library.ignored, std::vector<std::string>{"notes.txt"});
  // An unreadable file becomes one problem of its own and does not stop the other files from
  // loading.
  ASSERT_EQ(library.problems.size(), 1u);
  EXPECT_EQ(library.problems[0].id(), "gdtf-file-unreadable");
  EXPECT_TRUE(library.problems[0].text().starts_with(
      "bad.gdtf could not be read as a GDTF: not a readable GDTF container: "))
      << library.problems[0].text();

  // A folder that does not exist is an ordinary empty library, with no problem reported; only its
  // path is kept. A path that exists but is not a folder, as in the next check, is a problem.
  const GdtfLibrary missing = GdtfLibrary::load_dir_within(dir.path() / "none", kEn, false, kReadBudget);
  EXPECT_EQ(missing.dir, (dir.path() / "none").string());
  EXPECT_TRUE(missing.problems.empty());
  EXPECT_TRUE(missing.profiles.empty());

  const GdtfLibrary not_a_folder =
      GdtfLibrary::load_dir_within(dir.path() / "notes.txt", kEn, false, kReadBudget);
  ASSERT_EQ(not_a_folder.problems.size(), 1u);
  EXPECT_EQ(not_a_folder.problems[0].text(),
            "The GDTF folder " + (dir.path() / "notes.txt").string() + " could not be read: Not a directory");
}

TEST(GdtfFolder, UnchangedFilesComeFromTheCache) {
  testing::TempDir dir;
  const fs::path one = dir.path() / "one.gdtf";
  const fs::path two = dir.path() / "two.gdtf";
  put(one, archive(doc("One")));
  put(two, archive(doc("Two")));
  const GdtfLibrary first = GdtfLibrary::load_dir_within(dir.path(), kEn, false, kReadBudget);
  EXPECT_EQ(names(first), (std::vector<std::string>{"One", "Two"}));

  // Same size and time, other content (not even an archive): served from the cache.
  struct stat st {};
  ::stat(one.c_str(), &st);
  // The filler has the old size but is no archive, so a load that really read it would report a
  // problem and lose "One".
  put(one, std::string(static_cast<std::size_t>(st.st_size), 'x'));
  // put() has changed the modification time, so both times are set back to those taken before the
  // write. Index 0 is the access time and index 1 the modification time.
  const timespec times[2] = {st.st_atim, st.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, one.c_str(), times, 0), 0);
  // Compares the whole library, so the cached profile must also be equal in every field and no
  // problem may appear.
  EXPECT_EQ(GdtfLibrary::load_dir_within(dir.path(), kEn, false, kReadBudget), first);

  // A newer time, even by a nanosecond: read again.
  const timespec later[2] = {st.st_atim, {st.st_mtim.tv_sec, (st.st_mtim.tv_nsec + 1) % 1000000000}};
  put(one, archive(doc("Uno")));
  // The nanoseconds are taken modulo 1000000000 because utimensat() refuses larger values;
  // 999999999 becomes 0, which still differs from the cached time.
  ASSERT_EQ(::utimensat(AT_FDCWD, one.c_str(), later, 0), 0);
  EXPECT_EQ(names(GdtfLibrary::load_dir_within(dir.path(), kEn, false, kReadBudget)),
            (std::vector<std::string>{"Uno", "Two"}));

  // Loading another folder drops the cache of this one: a file changed
  // behind its unchanged size and time is read afresh.
  ::stat(two.c_str(), &st);
  // The same trick on the second file: old size and old times, but content that is no archive.
  put(two, std::string(static_cast<std::size_t>(st.st_size), 'x'));
  const timespec same[2] = {st.st_atim, st.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, two.c_str(), same, 0), 0);
  // Even an empty folder is enough to displace the cached one.
  testing::TempDir other;
  (void)GdtfLibrary::load_dir_within(other.path(), kEn, false, kReadBudget);
  const GdtfLibrary fresh = GdtfLibrary::load_dir_within(dir.path(), kEn, false, kReadBudget);
  // "Two" is gone and has become the one problem, which shows that the file was read and not
  // served from the cache.
  EXPECT_EQ(names(fresh), std::vector<std::string>{"Uno"});
  EXPECT_EQ(fresh.problems.size(), 1u);
}

TEST(GdtfFolder, ReadBudget) {
  testing::TempDir dir;
  const std::string bytes = archive(doc("Small"));
  // Five files more than the 10,000 that are read. All share the same bytes, so only the number of
  // files matters here.
  for (int i = 0; i < 10005; ++i) {
    char name[32];
    // The zero padding makes name order equal to number order.
    std::snprintf(name, sizeof name, "f%05d.gdtf", i);
    put(dir.path() / name, bytes);
  }
  const GdtfLibrary library = GdtfLibrary::load_dir_within(dir.path(), kEn, false, kReadBudget);
  EXPECT_EQ(library.profiles.size(), 10000u);
  // One problem covers the whole folder, with the number of files skipped, not one problem for
  // each of them.
  ASSERT_EQ(library.problems.size(), 1u);
  EXPECT_EQ(library.problems[0].id(), "gdtf-folder-too-large");
  EXPECT_EQ(library.problems[0].text(),
            "The GDTF folder " + dir.path().string() +
                " holds more than this bench will read, so 5 files were not read after the first 10,000. "
                "Keep the files for the fixtures this bench repairs and move the rest out of the folder.");

  // The byte and entry budgets, and one skipped file.
  const std::uint64_t cost = read_description(dir.path() / "f00000.gdtf").cost;
  struct Case {
    ReadBudget budget;
    std::size_t kept;
  };
  // A budget is files, bytes and entries, in that order. In the first case the bytes of exactly
  // three files still fit, so the limit is inclusive and the fourth file is left out. In the
  // second, bytes are plentiful and the 7 entries stop the fourth.
  const Case cases[] = {{{10000, cost * 3, 250000}, 3}, {{10000, 1u << 30, 7}, 3}};
  testing::TempDir few;
  for (int i = 0; i < 4; ++i) put(few.path() / ("f" + std::to_string(i) + ".gdtf"), bytes);
  for (const Case& c : cases) {
    const GdtfLibrary cut = GdtfLibrary::load_dir_within(few.path(), kEn, false, c.budget);
    EXPECT_EQ(cut.profiles.size(), c.kept);
    ASSERT_EQ(cut.problems.size(), 1u);
    // One skipped file takes the singular "1 file was". Only this part is compared because the
    // text also holds the temporary path.
    EXPECT_NE(cut.problems[0].text().find("so 1 file was not read after the first 3."), std::string::npos)
        << cut.problems[0].text();
  }
}

TEST(GdtfSamples, WellFormedReadBackAndKeptForTheSimulator) {
  testing::TempDir dir;
  const auto samples = sample_documents();
  ASSERT_EQ(samples.size(), 2u);
  EXPECT_EQ(samples[0].first, "sim-mac-aura.gdtf");
  EXPECT_EQ(samples[1].first, "sim-dimmer-4ch.gdtf");
  const bool have_xmllint = testing::command_output("xmllint --version 2>&1").value_or("").find("xmllint") !=
                            std::string::npos;
  for (const auto& [name, text] : samples) {
    put(dir.path() / name, archive(text));
    if (!have_xmllint) continue;
    // The copy ends in .xml, so the loads below do not take it for a GDTF, and their profile
    // counts hold with or without xmllint.
    put(dir.path() / (name + ".xml"), text);
    // With --noout, xmllint prints nothing for a well-formed document; its complaints go to
    // stderr, which is merged in here.
    EXPECT_EQ(testing::command_output("xmllint --noout " + (dir.path() / (name + ".xml")).string() + " 2>&1"), "")
        << name;
  }
  if (!have_xmllint) std::cerr << "xmllint is absent: the samples' well-formedness is not checked\n";

  // An unrelated file whose id merely begins with 7FF is a real profile.
  put(dir.path() / "real.gdtf", archive(doc("Real", "FixtureTypeID=\"7ff3c1a2-1111-4222-8333-944455556666\"")));
  const GdtfLibrary bench = GdtfLibrary::load_dir_within(dir.path(), kEn, false, kReadBudget);
  // With the simulator flag off, the samples are set aside by file name instead of becoming
  // profiles, and that is no problem to report.
  EXPECT_EQ(names(bench), std::vector<std::string>{"Real"});
  EXPECT_EQ(bench.not_for_this_bench, (std::vector<std::string>{"sim-dimmer-4ch.gdtf", "sim-mac-aura.gdtf"}));

  // The same folder with the flag on: nothing is set aside, so the samples join the real file.
  const GdtfLibrary sim = GdtfLibrary::load_dir_within(dir.path(), kEn, true, kReadBudget);
  EXPECT_TRUE(sim.not_for_this_bench.empty());
  ASSERT_EQ(sim.profiles.size(), 3u);
  const auto footprints = [](const GdtfProfile& p) {
    std::vector<std::optional<std::uint16_t>> out;
    for (const auto& m : p.modes) out.push_back(m.footprint);
    return out;
  };
  // Indexes follow file name order: real.gdtf, sim-dimmer-4ch.gdtf, sim-mac-aura.gdtf.
  const GdtfProfile& dimmer = sim.profiles[1];
  const GdtfProfile& aura = sim.profiles[2];
  EXPECT_EQ(footprints(aura), (std::vector<std::optional<std::uint16_t>>{14, 25, 30}));
  EXPECT_EQ(footprints(dimmer), (std::vector<std::optional<std::uint16_t>>{4}));
  EXPECT_EQ(aura.long_name, "Veltrix Simulated MAC Aura");
  EXPECT_EQ(aura.rdm->versions.at(0).personalities.at(2).mode, "Extended");
  EXPECT_FALSE(aura.rdm->placeholder_firmware);

  // Looks up by manufacturer and model id together. "Real" has no RDM block and so can never be
  // found this way. Model id 0 finds nothing, even for a manufacturer that is present.
  const auto found = sim.describing(0x7FF1, 0x0042);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->name, "Sim Dimmer 4ch");
  EXPECT_TRUE(sim.describing(0x4D50, 0x0110).size() == 1);
  EXPECT_TRUE(sim.describing(0x4D50, 0).empty());
}

TEST(GdtfLibraryJson, ListsAlwaysWrittenOptionalsLeftOut) {
  GdtfLibrary library;
  // The four lists are written even when empty, whereas an empty dir is left out.
  EXPECT_EQ(json::write(library), R"({"profiles":[],"problems":[],"not_for_this_bench":[],"ignored":[]})");
  library.dir = "/g";
  // Filled by position, so the order of the struct's members matters: a member added in the middle
  // would shift these values.
  library.profiles.push_back(GdtfProfile{"/g/x.gdtf", "X", std::nullopt, "M", std::nullopt, std::nullopt, {}, std::nullopt});
  // The arguments are written in key order, so "error" precedes "file" in the JSON although it is
  // added second.
  library.problems.emplace_back(text::Message("gdtf-file-unreadable").arg("file", "y.gdtf").arg("error", "bad"), kEn);
  const std::string text = json::write(library);
  EXPECT_EQ(text,
            R"({"dir":"/g","profiles":[{"file":"/g/x.gdtf","name":"X","manufacturer":"M","modes":[]}],)"
            R"("problems":[{"id":"gdtf-file-unreadable","args":{"error":"bad","file":"y.gdtf"},)"
            R"("text":"y.gdtf could not be read as a GDTF: bad"}],"not_for_this_bench":[],"ignored":[]})");
  // Reading back must give an equal library, with the left-out optionals still empty.
  EXPECT_EQ(json::read<GdtfLibrary>(text).value(), library);
}

TEST(RealGdtfFiles, LoadAsAFolder) {
  const fs::path folder = fs::path(VELTRIX_SHARED_DATA_DIR) / "gdtf-samples";
  // The sample folder may be missing from a checkout, which skips the test and does not fail it.
  if (!fs::is_directory(folder)) GTEST_SKIP() << folder << " is absent";
  const GdtfLibrary library = GdtfLibrary::load_dir_within(folder, kEn, false, kReadBudget);
  // at(0) is reached only when the expectation fails, that is, when there is at least one problem,
  // so it cannot throw on an empty list.
  EXPECT_TRUE(library.problems.empty()) << library.problems.at(0).text();
  // Fatal, because the checks below index the first and the last of the nine profiles.
  ASSERT_EQ(library.profiles.size(), 9u);
  EXPECT_EQ(library.ignored, std::vector<std::string>{"README.md"});
  const GdtfProfile& tube = library.profiles[0];
  EXPECT_EQ(tube.name, "AlpineTubeRGB");
  ASSERT_EQ(tube.modes.size(), 3u);
  EXPECT_EQ(tube.modes[2].name, "RGB Full Extra");
  EXPECT_EQ(library.profiles[8].name, "TyrolPAR");
  EXPECT_EQ(library.profiles[8].modes.size(), 2u);
}

}  // namespace library_test
}  // namespace veltrix::knowledge::gdtf
