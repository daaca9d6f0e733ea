/*
 * Maps an operating system and architecture name to their slot in row-major order, with a
 * catch-all slot for pairs not in the lists.
 */
#include "veltrix/help/raw_topic.hpp"

#include "veltrix/help/shortcode/view.hpp"

namespace veltrix::help {

std::size_t view_index(std::string_view os, std::string_view arch) {
  for (std::size_t o = 0; o < shortcode::kOsNames.size(); ++o) {
    for (std::size_t a = 0; a < shortcode::kArchNames.size(); ++a) {
      if (shortcode::kOsNames[o] == os && shortcode::kArchNames[a] == arch) {
        return o * shortcode::kArchNames.size() + a;
      }
    }
  }
  return kAllView;
}

}  // namespace veltrix::help
