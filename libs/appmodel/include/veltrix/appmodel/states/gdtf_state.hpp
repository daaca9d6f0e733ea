#pragma once
// GdtfState: a unit's GDTF match sheet: the unit and its title as the sheet
// opened, the line's GDTF folder, the folder's files and the unit's match,
// each filled in as it is read. The model holds it as an optional field,
// present while the sheet is open.

#include <cstdint>
#include <optional>
#include <string>

#include "veltrix/knowledge/gdtf/library.hpp"
#include "veltrix/knowledge/gdtf/match.hpp"

namespace veltrix::appmodel {

struct GdtfState {
  // Which opening of the sheet this is (sheet_opening.hpp): what it reads
  // goes only to the opening that asked.
  std::uint64_t opening = 0;
  std::string uid;
  std::string title;
  std::optional<std::string> dir;               // none until read
  knowledge::gdtf::GdtfLibrary library;       // empty until read
  std::optional<knowledge::gdtf::GdtfMatch> match;  // none until read, or no match
  friend bool operator==(const GdtfState&, const GdtfState&) = default;
};

}  // namespace veltrix::appmodel
