#pragma once
// What the application decides about a model file captured from a unit:
// whether to offer it for publishing and the name its save panel proposes.

#include <string>

#include "veltrix/knowledge/profile/profile_export.hpp"

namespace veltrix::client {

// Nothing stops publishing it; warnings and read problems do not count.
bool is_proposable(const knowledge::profile::ProfileExport& capture);

// The last non-empty "/"-separated piece of the suggested path, unchanged;
// "model.json" when there is none, or when it is "." or "..", which would
// name a folder rather than a file.
std::string suggested_file_name(const knowledge::profile::ProfileExport& capture);

}  // namespace veltrix::client
