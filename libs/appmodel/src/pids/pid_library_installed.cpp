// The installed parameter library's version, for the settings window.

#include "veltrix/appmodel/library/library_model.hpp"

namespace veltrix::appmodel {

std::optional<std::string> LibraryModel::pid_library_installed() const {
  const std::optional<client::PidLibrary> library = pid_library();
  if (!library) return std::nullopt;
  const auto version = library->installed();
  if (!version) return std::nullopt;
  return version->to_string();
}

}  // namespace veltrix::appmodel
