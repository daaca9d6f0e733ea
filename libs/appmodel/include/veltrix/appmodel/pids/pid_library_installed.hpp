#pragma once
// The installed parameter library's version as the settings window shows
// it, asked of the engine through the model's library settings. The library
// model answers it (`LibraryModel::pid_library_installed`); this form asks
// the core's library model.

#include <optional>
#include <string>


namespace veltrix::appmodel {

class AppModel;

// "YYYYMMDD.N"; none without library settings, without a version-stamped
// library, or when the engine fails. One engine call; GUI thread.
std::optional<std::string> pid_library_installed(const AppModel& model);

}  // namespace veltrix::appmodel
