// Taking description.xml out of archives built to be hostile (made by
// hostile_archives.py with Python's zipfile) and out of real GDTF files.
#include "veltrix/knowledge/gdtf/archive.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "veltrix/knowledge/gdtf/description.hpp"
#include "veltrix/testing/command_output.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::knowledge::gdtf {
namespace archive_test {
namespace fs = std::filesystem;

// Shares one folder of generated archives among its tests. The folder and the success flag are
// static because they are set once per suite, before any test object exists.
class Hostile : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new testing::TempDir();
    // "made" is echoed only if the script exits with success, so the ending of the output tells
    // whether the archives exist. A command that gives no output at all counts as failure through
    // the empty default.
    const fs::path script = fs::path(VELTRIX_SOURCE_DIR) / "libs/knowledge/tests/gdtf/hostile_archives.py";
    made_ = testing::command_output("python3 " + script.string() + " " + folder_->path().string() +
                                    " 2>&1 && echo made")
                .value_or("")
                .ends_with("made\n");
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  void SetUp() override {
    // Skips each test instead of failing it, since a machine without a working python3 says
    // nothing about the archive code.
    if (!made_) GTEST_SKIP() << "python3 could not write the test archives";
  }
  static fs::path at(const std::string& name) { return folder_->path() / name; }

  static inline testing::TempDir* folder_ = nullptr;
  static inline bool made_ = false;
};

// Runs each archive through reading and parsing, and compares the type name or the refusal with
// the expected start.
TEST_F(Hostile, EachArchiveReadsOrIsRefusedWithItsSentence) {
  struct Case {
    const char* file;
    const char* name_or_error;  // the fixture type read, or the start of the refusal
  };
  const Case cases[] = {
      {"nested.gdtf", "Nested"},  // Data/DESCRIPTION.XML
      {"two.gdtf", "First"},      // the first in directory order
      {"many.gdtf", "it holds 10001 files, more than a GDTF ever does, so it was not read"},
      {"bigdir.gdtf", "its zip directory is larger than a GDTF's ever is, so it was not read"},
      {"declared.gdtf", "description.xml inflates past 16 MiB, so it was not read"},
      {"bomb.gdtf", "description.xml inflates past 16 MiB, so it was not read"},
      {"lying.gdtf", "description.xml inflates past 16 MiB, so it was not read"},
      {"nodesc.gdtf", "no description.xml in the archive"},
      {"encrypted.gdtf", "not a readable GDTF container: "},
      {"latin1.gdtf", "description.xml is not valid UTF-8"},
      {"truncated.gdtf", "not a readable GDTF container: "},
      {"text.gdtf", "not a readable GDTF container: "},
      {"absent.gdtf", "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    DescriptionRead read = read_description(at(c.file));
    std::string got;
    if (read.text) {
      auto profile = parse_description(*read.text, at(c.file).string());
      // Parsing can refuse a text that was read without trouble, so both kinds of error end up in
      // got and are compared alike.
      got = profile ? profile->name : profile.error().message();
    } else {
      got = read.text.error().message();
    }
    // A prefix is enough because some refusals end in details that the table leaves out.
    EXPECT_TRUE(got.starts_with(c.name_or_error)) << got;
    // One file costs at most 4 MiB of raw reading plus 16 MiB inflated.
    EXPECT_LE(read.cost, (4u << 20) + (16u << 20));
  }
}

// Checks what a read is charged, whether it succeeds or is refused.
TEST_F(Hostile, CostsAndTheMeter) {
  const DescriptionRead bomb = read_description(at("bomb.gdtf"));
  EXPECT_GE(bomb.cost, kDescriptionLimit);  // charged 16 MiB
  // A file that cannot be opened costs nothing.
  EXPECT_EQ(read_description(at("absent.gdtf")).cost, 0u);
  const DescriptionRead small = read_description(at("nested.gdtf"));
  ASSERT_TRUE(small.text);

  // The same archive in memory reads alike; the meter counts its raw reads.
  std::ifstream in(at("nested.gdtf"), std::ios::binary);
  // Reads the raw bytes through stream buffer iterators, which skip no white space.
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  ReadMeter meter;
  const auto text = open_description(bytes, meter);
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, *small.text);
  EXPECT_EQ(meter.inflated, text->size());
  EXPECT_GT(meter.read, 0u);
  // The cost of a file is the sum of both meter counts, so the path and memory variants must agree
  // on it.
  EXPECT_EQ(small.cost, meter.inflated + meter.read);

  ReadMeter big;
  std::ifstream big_in(at("bigdir.gdtf"), std::ios::binary);
  const std::vector<std::uint8_t> big_bytes{std::istreambuf_iterator<char>(big_in), {}};
  EXPECT_EQ(open_description(big_bytes, big).error().kind(), GdtfError::Kind::DirectoryTooLarge);
  // Reading stops exactly at the directory limit, and the refusal comes before anything is
  // inflated.
  EXPECT_EQ(big.read, kDirectoryReadLimit);
  EXPECT_EQ(big.inflated, 0u);
}

// Guards against limits so tight that ordinary files are refused.
TEST(RealGdtfFiles, ReadWithinTheLimits) {
  const fs::path folder = fs::path(VELTRIX_SHARED_DATA_DIR) / "gdtf-samples";
  if (!fs::is_directory(folder)) GTEST_SKIP() << folder << " is absent";
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".gdtf") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++files;
    const DescriptionRead read = read_description(entry.path());
    // Stops the test at the first unreadable file, as the text is dereferenced below.
    ASSERT_TRUE(read.text) << read.text.error().message();
    const auto profile = parse_description(*read.text, entry.path().string());
    ASSERT_TRUE(profile) << profile.error().message();
    EXPECT_EQ(profile->manufacturer, "BlenderDMX");
    EXPECT_FALSE(profile->name.empty());
    EXPECT_FALSE(profile->modes.empty());
  }
  // Without the count, a folder with no matching files would pass, since the loop would check
  // nothing. Adding or removing a sample means changing this number.
  EXPECT_EQ(files, 9);
}

}  // namespace archive_test
}  // namespace veltrix::knowledge::gdtf
