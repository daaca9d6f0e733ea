#pragma once
// The translation resources compiled into the library.

#include <string_view>

namespace veltrix::text::resources {

// The English resource, "en.ftl".
std::string_view en_ftl();

}  // namespace veltrix::text::resources
