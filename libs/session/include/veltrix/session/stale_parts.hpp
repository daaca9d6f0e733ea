#pragma once
// The part files that bench processes cut off between writing a document and
// placing it left behind (state::running::remove_stale_parts: that exact name,
// gone processes only), removed at start-up from every folder the bench
// writes by atomic replace: the data folder and each folder directly in it,
// the captures store (its unit folders too), the running-task markers, the
// application log, the GDTF library and what the caller adds (the settings'
// folder). Each removal is logged, naming the file.
//
//   session::remove_stale_parts({settings.path().parent_path()});

#include <filesystem>
#include <vector>

namespace veltrix::session {

// The paths removed.
std::vector<std::filesystem::path> remove_stale_parts(const std::vector<std::filesystem::path>& also);

}  // namespace veltrix::session
