/*
 * Sets the numeric locale for the whole process, so C number formatting and parsing use a decimal
 * point.
 */
#include "veltrix/client/format/c_numeric.hpp"

#include <clocale>

namespace veltrix::client {

void use_c_numeric() {
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace veltrix::client
