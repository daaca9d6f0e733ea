// Part files a kill leaves in folders the technician chose (a backup into a
// folder of their own, a PDF on the desktop, a problem report): each writer
// makes its part as every writer does, in a process killed with the part in
// place; the next start's sweep of the listed folders removes them all,
// and nothing else: a live process's part, a file merely named like one and
// the listing of another host stay.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "veltrix/state/atomic/atomic.hpp"
#include "veltrix/state/running/marker.hpp"
#include "veltrix/state/running/part_folders.hpp"
#include "veltrix/state/running/stale_parts.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::state::running {
namespace part_folders_test {

namespace fs = std::filesystem;

std::vector<fs::path> parts_in(const fs::path& folder) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().extension() == ".part") found.push_back(entry.path());
  return found;
}

// A process that lists its part folders in `running`, makes a part for
// `target` as a writer does, writes into it and is killed there.
void killed_while_writing(const fs::path& running, const fs::path& target, bool private_file) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ready[0]);
    list_part_folders(running);
    auto part = atomic::create_part(target, private_file);
    if (!part) ::_exit(1);
    const std::string bytes(4096, 'x');
    (void)part->file.write_all(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    (void)!::write(ready[1], "r", 1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the writer never made its part";
  ::close(ready[0]);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
}

TEST(PartFolders, PartsKilledInChosenFoldersAreGoneAfterTheNextStartsSweep) {
  testing::TempDir home;
  const fs::path running = home.path() / "data/running";
  struct Writer {
    std::string name;
    fs::path target;
    bool private_file;
    std::size_t parts_then;  // what the folder holds named as a part, after the kill
  };
  const std::vector<Writer> writers = {
      {"backup into a chosen folder", home.path() / "stick/backups/veltrix-backup-2026-01-02.zip", true, 1},
      {"the repair sheet's PDF", home.path() / "Desktop/repair sheet 7FF1-00000042.pdf", false, 2},
      {"a problem report", home.path() / "reports/veltrix-problem-report.zip", true, 2},
  };
  for (const Writer& writer : writers) fs::create_directories(writer.target.parent_path());
  // What stays: this (live) process's part, a file only named like a part.
  auto live = atomic::create_part(writers[1].target, false);
  ASSERT_TRUE(live);
  std::ofstream(writers[2].target.parent_path() / ".veltrix-notes.part") << "mine";

  for (const Writer& writer : writers) {
    SCOPED_TRACE(writer.name);
    killed_while_writing(running, writer.target, writer.private_file);
    ASSERT_EQ(parts_in(writer.target.parent_path()).size(), writer.parts_then);
  }
  // The start's sweep of the bench's own folders alone finds none of them.
  EXPECT_TRUE(remove_stale_parts(running).empty());

  const std::vector<fs::path> removed = sweep_listed_folders(running);
  EXPECT_EQ(removed.size(), writers.size());
  for (const Writer& writer : writers) {
    SCOPED_TRACE(writer.name);
    for (const fs::path& left : parts_in(writer.target.parent_path()))
      EXPECT_TRUE(left == live->path || left.filename() == ".veltrix-notes.part") << "left: " << left;
  }
  EXPECT_TRUE(fs::exists(live->path));
  // The listings of the gone processes went with their parts.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(running, ec))
    EXPECT_NE(entry.path().extension(), ".parts") << entry.path();
  fs::remove(live->path);
}

TEST(PartFolders, AListingIsKeptWhileItsProcessLivesAndReadOnlyForThisHost) {
  testing::TempDir home;
  const fs::path running = home.path() / "running";
  const fs::path chosen = home.path() / "chosen";
  fs::create_directories(running);
  fs::create_directories(chosen);
  // A gone process's part in `chosen`, listed by live processes (this one
  // and another of this host), by another host's process of the same pid,
  // and by a gone one whose last entry a kill cut short.
  const pid_t gone = [] {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
  }();
  const pid_t live = ::fork();
  if (live == 0)
    for (;;) ::pause();
  const std::string host = slug(hostname().value_or("localhost"));
  const fs::path part = chosen / (".veltrix-" + std::to_string(gone) + "-3.part");
  std::ofstream(part) << "half";
  const std::string entry = chosen.native() + std::string(1, '\0');
  const fs::path live_listing = running / (host + "-" + std::to_string(live) + ".parts");
  std::ofstream(part_folders_listing(running), std::ios::binary) << entry;
  std::ofstream(live_listing, std::ios::binary) << entry;
  std::ofstream(running / ("another.host-" + std::to_string(gone) + ".parts"), std::ios::binary) << entry;
  EXPECT_TRUE(sweep_listed_folders(running).empty());
  EXPECT_TRUE(fs::exists(part));
  EXPECT_TRUE(fs::exists(part_folders_listing(running)));
  EXPECT_TRUE(fs::exists(live_listing)) << "a live process's listing was taken";
  EXPECT_TRUE(fs::exists(running / ("another.host-" + std::to_string(gone) + ".parts")));
  ::kill(live, SIGKILL);
  ::waitpid(live, nullptr, 0);
  fs::remove(live_listing);

  const fs::path cut = running / (host + "-" + std::to_string(gone) + ".parts");
  std::ofstream(cut, std::ios::binary) << entry << (home.path() / "elsewhere").native();
  EXPECT_EQ(sweep_listed_folders(running), std::vector<fs::path>{part});
  EXPECT_FALSE(fs::exists(cut));
  fs::remove(part_folders_listing(running));
  fs::remove(running / ("another.host-" + std::to_string(gone) + ".parts"));
}

}  // namespace part_folders_test
}  // namespace veltrix::state::running
