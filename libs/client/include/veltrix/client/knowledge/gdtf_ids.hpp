#pragma once
// How the GDTF sheets tell the files and modes of a library apart in their
// lists: a file by its path and fixture type name, a mode by its name.

#include <string>

#include "veltrix/knowledge/gdtf/profile.hpp"

namespace veltrix::client {

// `file`, ":", `name`, nothing escaped: a colon inside either can make two
// profiles share one id.
std::string id(const knowledge::gdtf::GdtfProfile& profile);

// The mode's name; two modes of one name share it.
const std::string& id(const knowledge::gdtf::GdtfMode& mode);

}  // namespace veltrix::client
