#pragma once
// The part files that bench processes cut off between writing a document and
// placing it left behind (state::running::remove_stale_parts: that exact name,
// gone processes only), removed at start-up from every folder the bench
// writes by atomic replace: the data folder and each folder directly in it,
// the captures store (its unit folders too), the running-task markers, the
// application log, the GDTF library and what the caller adds (the settings'
// folder), and every folder a gone process listed as one it wrote parts in
// (state::running::part_folders.hpp: a backup into a chosen folder, a PDF,
// a problem report). Each removal is logged, naming the file.
//
//   session::list_part_folders();                                  // at start, before anything is written
//   session::remove_stale_parts({settings.path().parent_path()});

#include <filesystem>
#include <vector>

namespace veltrix::session {

// The paths removed.
std::vector<std::filesystem::path> remove_stale_parts(const std::vector<std::filesystem::path>& also);

// From now on every folder this process writes a part file in is listed
// beside its running-task marker, for the next start's sweep; nothing
// without a running-task folder.
void list_part_folders();

}  // namespace veltrix::session
