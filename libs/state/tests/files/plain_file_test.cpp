// Reading stored files: plain files only, under a cap, as UTF-8.

#include "veltrix/state/files/plain_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "veltrix/state/files/file_error.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::state::files {
namespace plain_file_test {

namespace fs = std::filesystem;

// ftruncate sets the length without writing the content out. A failed ASSERT here leaves just this
// helper; the calling test goes on.
void write_size(const fs::path& path, std::uint64_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);  // zero bytes: valid UTF-8
  ::close(fd);
}

TEST(ReadCapped, AtTheCapAndOneByteOver) {
  testing::TempDir dir;
  const fs::path at = dir.path() / "at.json";
  const fs::path over = dir.path() / "over.json";
  write_size(at, kDocumentCap);
  write_size(over, kDocumentCap + 1);
  // The cap is inclusive: a file of exactly that many bytes is read whole.
  const auto read = read_capped(at, kDocumentCap);
  ASSERT_TRUE(read) << read.error().message();
  EXPECT_EQ(read->size(), kDocumentCap);
  const auto refused = read_capped(over, kDocumentCap);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code(), kFileTooLarge);
  EXPECT_EQ(refused.error().message(), over.string() + " is over 16 MiB");
  const auto odd = read_capped(over, 1'500'000);
  ASSERT_FALSE(odd);
  // The message gives whole mebibytes, rounded down: 1,500,000 / 1,048,576 is about 1.43, so it
  // says 1.
  EXPECT_EQ(odd.error().message(), over.string() + " is over 1 MiB");
}

TEST(ReadCapped, OnlyPlainFilesAndUtf8) {
  testing::TempDir dir;
  const fs::path plain = dir.path() / "plain.json";
  { std::FILE* f = std::fopen(plain.c_str(), "w"); std::fputs("{\"a\": \"\xC3\xA9\"}\n", f); std::fclose(f); }
  EXPECT_EQ(*read_capped(plain, kDocumentCap), "{\"a\": \"\xC3\xA9\"}\n");

  const fs::path link = dir.path() / "link.json";
  fs::create_symlink(plain, link);
  // The link leads to the file just read successfully, so the refusal is due to the link itself,
  // not to what it points at.
  const auto through_link = read_capped(link, kDocumentCap);
  ASSERT_FALSE(through_link);
  EXPECT_EQ(through_link.error(), IoError::from_errno(ELOOP));

  const fs::path folder = dir.path() / "folder-snapshot.json";
  fs::create_directory(folder);
  const fs::path fifo = dir.path() / "fifo.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);  // no writer: a blocking open would hang
  // A folder and a FIFO both exist and have .json names; they must be refused by file type, with
  // an error that names the path.
  for (const fs::path& p : {folder, fifo}) {
    const auto r = read_capped(p, kDocumentCap);
    ASSERT_FALSE(r) << p;
    EXPECT_EQ(r.error().code(), kInvalidInput);
    EXPECT_EQ(r.error().message(), p.string() + " is not a plain file");
  }

  const fs::path latin1 = dir.path() / "latin1.json";
  { std::FILE* f = std::fopen(latin1.c_str(), "w"); std::fputs("\"caf\xE9\"", f); std::fclose(f); }
  // In UTF-8, E9 opens a three-byte sequence, but a quote follows it, so the text is invalid and
  // nothing is returned.
  const auto bad = read_capped(latin1, kDocumentCap);
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().code(), kInvalidData);

  // A missing file keeps its own not-found error, so callers can tell it from a refused one.
  EXPECT_TRUE(read_capped(dir.path() / "missing.json", kDocumentCap).error().not_found());
}

}  // namespace plain_file_test
}  // namespace veltrix::state::files
