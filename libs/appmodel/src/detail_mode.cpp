/*
 * Gives "Monitor" for that mode and "Report" for any other.
 */
#include "veltrix/appmodel/states/detail_mode.hpp"

namespace veltrix::appmodel {

std::string_view raw_value(DetailMode mode) {
  return mode == DetailMode::Monitor ? "Monitor" : "Report";
}

}  // namespace veltrix::appmodel
