#pragma once
// The façade's writer of result records.

#include <string>

#include "veltrix/json/json.hpp"
#include "veltrix/session/error.hpp"

namespace veltrix::session::json {

// A result record as compact JSON, its fields in declaration order; a record
// the writer cannot write (a path that is not UTF-8) is the JSON error's Failed.
template <class T>
std::string written(const T& record) {
  if (auto checked = ::veltrix::json::to_value_checked(record); !checked) throw to_error(checked.error());
  return ::veltrix::json::write(record);
}

}  // namespace veltrix::session::json
