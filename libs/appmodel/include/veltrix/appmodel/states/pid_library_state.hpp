#pragma once
// PidLibraryState: the parameter library sheet: this opening's identity, the
// installed tables and model files once listed, the entry the sheet shows
// opened, and when the library was last checked. The model holds it as an
// optional field, present while the sheet is open.

#include <QtCore/QUuid>
#include <chrono>
#include <optional>
#include <string>

#include "veltrix/knowledge/library/inventory.hpp"

namespace veltrix::appmodel {

struct PidLibraryState {
  QUuid id;
  std::optional<knowledge::library::Inventory> inventory;  // none until listed
  std::optional<std::string> expanded;                       // set by the sheet
  std::optional<std::chrono::system_clock::time_point> checked_at;
  friend bool operator==(const PidLibraryState&, const PidLibraryState&) = default;
};

}  // namespace veltrix::appmodel
