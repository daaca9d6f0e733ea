#pragma once
// A part file for a file the views write themselves (the repair sheet's
// PDF): made new beside its target under a name that names this process
// (".veltrix-{pid}-{n}.part", as every stored file's part is named), so that
// one a kill left is known for one; the parts gone processes left in that
// folder are removed first. Any thread.
//
//   const auto draft = appmodel::new_part_beside(target);   // then written, renamed over target

#include <filesystem>
#include <optional>

namespace veltrix::appmodel {

// The new, empty part's path (mode 0666 less the umask), or none when the
// folder takes no new file.
std::optional<std::filesystem::path> new_part_beside(const std::filesystem::path& target);

}  // namespace veltrix::appmodel
