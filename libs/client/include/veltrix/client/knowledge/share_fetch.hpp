#pragma once
// What the GDTF Share sheet says of a download: whether the file's own RDM
// block describes the unit, and whether the file was kept in the GDTF folder.

#include "veltrix/knowledge/share/fetch.hpp"

namespace veltrix::client {

// Only a confirmed file describes the unit; a mismatch, a file without an
// RDM block, a placeholder model and an unchecked file do not.
bool describes_the_unit(const knowledge::share::Confirmation& confirmation);

// The download was placed in the folder (an empty path included).
bool kept(const knowledge::share::Fetched& fetched);

}  // namespace veltrix::client
