// The program's version, given by the build (the project's version).

#include "veltrix/state/applog/install.hpp"

#ifndef VELTRIX_PROGRAM_VERSION
#error "the build gives VELTRIX_PROGRAM_VERSION, the project's version"
#endif

namespace veltrix::state::applog {

std::string_view program_version() { return VELTRIX_PROGRAM_VERSION; }

}  // namespace veltrix::state::applog
