// The GDTF library and match sheets on the simulated line: the samples
// written into a folder chosen for this connection, read and matched; files
// added (the extension in any case, others ignored) and every unit matched
// again; a same-named file replaced, a file already in place left whole, a
// same-named folder refused and kept; the next connection back on the
// default folder.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "gdtf/sim_bench.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/library/library_model.hpp"

namespace veltrix::appmodel {
namespace gdtf_library_test {

namespace fs = std::filesystem;

// Whether the library lists the file, read or not.
bool mentions(const knowledge::gdtf::GdtfLibrary& library, const std::string& name) {
  auto named = [&](const std::string& path) { return fs::path(path).filename() == name; };
  return std::any_of(library.profiles.begin(), library.profiles.end(),
                     [&](const auto& p) { return named(p.file); }) ||
         std::any_of(library.ignored.begin(), library.ignored.end(), named) ||
         std::any_of(library.not_for_this_bench.begin(), library.not_for_this_bench.end(), named) ||
         std::any_of(library.problems.begin(), library.problems.end(),
                     [&](const auto& p) { return p.text().find(name) != std::string::npos; });
}

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(GdtfLibrary, SamplesAndAddedFilesAreReadAndMatched) {
  SimBench bench;
  AppModel& model = *bench.model;
  ASSERT_TRUE(bench.connect());
  ASSERT_TRUE(model.selected_uid());
  const std::string unit = *model.selected_uid();

  model.library_model().show_gdtf(std::nullopt);
  ASSERT_TRUE(model.library_model().gdtf());
  EXPECT_EQ(model.library_model().gdtf()->uid, unit);
  ASSERT_TRUE(bench.settled());
  ASSERT_TRUE(model.library_model().gdtf() && model.library_model().gdtf()->dir);
  const std::string default_dir = *model.library_model().gdtf()->dir;

  model.library_model().show_gdtf_library(unit);
  EXPECT_FALSE(model.library_model().gdtf()) << "the match sheet gives way to the library";
  ASSERT_TRUE(bench.settled());
  ASSERT_TRUE(model.library_model().gdtf_library());
  EXPECT_FALSE(model.library_model().gdtf_library()->loading);

  const fs::path folder = bench.test.dir.path() / "console";
  bench.platform->folder = QString::fromStdString(folder.string());
  model.library_model().choose_gdtf_folder();
  ASSERT_TRUE(bench.settled());
  EXPECT_EQ(model.library_model().gdtf_library()->dir, folder.string());
  ASSERT_EQ(bench.platform->choosers.size(), 1u);
  EXPECT_EQ(bench.platform->choosers[0].title, "Choose GDTF Folder");
  EXPECT_EQ(bench.platform->choosers[0].message,
            "The folder holding the .gdtf files the console uses. They are read, never changed.");

  // The file chooser, cancelled, says what it copies and changes nothing.
  model.library_model().choose_gdtf_files();
  ASSERT_TRUE(bench.settled());
  ASSERT_EQ(bench.platform->choosers.size(), 2u);
  EXPECT_EQ(bench.platform->choosers[1].title, "Add GDTF Files");
  EXPECT_EQ(
      bench.platform->choosers[1].message,
      "The .gdtf files to copy into the bench's folder. The originals are left where they are.");
  EXPECT_EQ(model.library_model().gdtf_library()->dir, folder.string());

  model.library_model().add_gdtf_samples();
  ASSERT_TRUE(bench.settled());
  EXPECT_FALSE(model.error_message());
  const auto samples = model.library_model().gdtf_library()->library.profiles;
  ASSERT_FALSE(samples.empty());
  ASSERT_TRUE(model.knowledge_model().gdtf_matches().contains(unit))
      << "every unit read is matched again";

  // Files from elsewhere: an upper-case extension, one named like a sample,
  // one that is no GDTF file, and one that already is in the folder.
  const fs::path sample = samples.front().file;
  const fs::path outside = bench.test.dir.path() / "usb";
  fs::create_directories(outside);
  fs::copy_file(sample, outside / "Extra.GDTF");
  fs::copy_file(sample, outside / sample.filename());
  std::ofstream(outside / "notes.txt") << "not a fixture";
  const std::string sample_bytes = contents(sample);
  model.library_model().add_gdtf_files({(outside / "Extra.GDTF").string(),
                                        (outside / "notes.txt").string(),
                                        (outside / sample.filename()).string(), sample.string()});
  ASSERT_TRUE(bench.settled());
  EXPECT_FALSE(model.error_message()) << *model.error_message();
  EXPECT_TRUE(fs::exists(folder / "Extra.GDTF"));
  EXPECT_FALSE(fs::exists(folder / "notes.txt"));
  EXPECT_EQ(contents(sample), sample_bytes) << "replaced by the same bytes, never emptied";
  for (const auto& entry : fs::directory_iterator(folder))
    EXPECT_EQ(entry.path().extension() == ".part", false) << entry.path();
  EXPECT_TRUE(mentions(model.library_model().gdtf_library()->library, "Extra.GDTF"))
      << "the folder was read again";

  model.library_model().add_gdtf_files({(outside / "notes.txt").string()});
  EXPECT_FALSE(model.busy()) << "nothing to copy starts nothing";

  // A folder of the same name is refused, never removed.
  fs::create_directories(folder / "Blocked.gdtf" / "inside");
  fs::copy_file(sample, outside / "Blocked.gdtf");
  model.library_model().add_gdtf_files({(outside / "Blocked.gdtf").string()});
  ASSERT_TRUE(bench.settled());
  ASSERT_TRUE(model.error_message());
  EXPECT_NE(model.error_message()->find((folder / "Blocked.gdtf").string()), std::string::npos)
      << *model.error_message();
  EXPECT_TRUE(fs::is_directory(folder / "Blocked.gdtf" / "inside"));

  model.library_model().close_gdtf_library();
  EXPECT_FALSE(model.library_model().gdtf_library());
  ASSERT_TRUE(model.library_model().gdtf()) << "the unit's match sheet comes back";
  ASSERT_TRUE(bench.settled());
  EXPECT_EQ(model.library_model().gdtf()->dir, folder.string());
  EXPECT_EQ(model.library_model().gdtf()->match, model.knowledge_model().gdtf_matches().at(unit));

  ASSERT_TRUE(bench.connect());
  model.library_model().show_gdtf_library(std::nullopt);
  ASSERT_TRUE(bench.settled());
  EXPECT_EQ(model.library_model().gdtf_library()->dir, default_dir)
      << "the chosen folder held one connection";
  model.library_model().close_gdtf_library();
  EXPECT_FALSE(model.library_model().gdtf()) << "opened with no unit, it reopens nothing";
}

}  // namespace gdtf_library_test
}  // namespace veltrix::appmodel
