/*
 * Renders an error as its sentence, with line and column added when it has a position.
 */
#include "veltrix/json/error.hpp"

namespace veltrix::json {

std::string Error::message() const {
  if (!position_) return sentence_;
  return sentence_ + " at line " + std::to_string(position_->line) + " column " +
         std::to_string(position_->column);
}

}  // namespace veltrix::json
