#pragma once
// GdtfLibraryState: the GDTF library sheet: this opening's identity, the
// line's GDTF folder and its files as read, the unit whose match sheet comes
// back when the library closes, and whether the first reading still runs.
// The model holds it as an optional field, present while the sheet is open.

#include <QtCore/QUuid>
#include <optional>
#include <string>

#include "veltrix/knowledge/gdtf/library.hpp"

namespace veltrix::appmodel {

struct GdtfLibraryState {
  QUuid id;
  std::optional<std::string> dir;          // none until read
  knowledge::gdtf::GdtfLibrary library;  // empty until read
  std::optional<std::string> returning_to;
  bool loading = true;
  friend bool operator==(const GdtfLibraryState&, const GdtfLibraryState&) = default;
};

}  // namespace veltrix::appmodel
