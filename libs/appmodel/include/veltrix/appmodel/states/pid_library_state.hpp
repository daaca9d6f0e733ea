#pragma once
// PidLibraryState: the parameter library sheet: this opening's identity, the
// installed tables and model files once listed, the entry the sheet shows
// opened, and when the library was last checked. The model holds it as an
// optional field, present while the sheet is open. The listing is held as a
// handle: made once off the GUI thread, it is shared by every copy of the
// state and compared by identity (a listing anew is a new handle).

#include <QtCore/QUuid>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "veltrix/knowledge/library/inventory.hpp"

namespace veltrix::appmodel {

struct PidLibraryState {
  QUuid id;
  std::shared_ptr<const knowledge::library::Inventory> inventory;  // none until listed
  std::optional<std::string> expanded;                       // set by the sheet
  std::optional<std::chrono::system_clock::time_point> checked_at;
  friend bool operator==(const PidLibraryState&, const PidLibraryState&) = default;
};

}  // namespace veltrix::appmodel
