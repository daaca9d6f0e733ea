#pragma once
// A GDTF file reference as a match's list shows it: identified by its file.

#include <string>

#include "veltrix/knowledge/gdtf/match.hpp"

namespace veltrix::client {

// The GDTF file the match came from.
inline const std::string& id(const knowledge::gdtf::GdtfRef& ref) {
  return ref.file;
}

}  // namespace veltrix::client
