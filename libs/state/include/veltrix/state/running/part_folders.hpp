#pragma once
// The folders a process writes part files in, listed beside the running-task
// markers so that the next start finds the parts a kill left wherever they
// lie (a backup into a folder the technician chose, a PDF on the desktop, a
// problem report), not only in the bench's own folders. The listing is
// "{host slug}-{pid}.parts": each folder's absolute path followed by a NUL,
// appended as a folder is first written in, before its first part exists.
// A start takes the listings of this host's gone processes: in each folder
// listed it removes the parts of gone processes by the rule of
// remove_stale_parts (that exact name, gone processes only), then the
// listing. A live process's listing is left alone.
//
//   state::running::list_part_folders(*state::running::default_dir());   // once, at start
//   for (const auto& removed : state::running::sweep_listed_folders(*state::running::default_dir())) ...

#include <filesystem>
#include <vector>

namespace veltrix::state::running {

// From now on every folder this process makes a part in is listed in
// `running_folder` (made when missing). Once per process; later calls change nothing.
void list_part_folders(const std::filesystem::path& running_folder);

// The listing this process writes (or would write) in `running_folder`.
std::filesystem::path part_folders_listing(const std::filesystem::path& running_folder);

// The parts removed from the folders that gone processes of this host
// listed in `running_folder`; their listings are removed after.
std::vector<std::filesystem::path> sweep_listed_folders(const std::filesystem::path& running_folder);

}  // namespace veltrix::state::running
