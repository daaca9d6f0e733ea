/*
 * Builds the name part by part, adding the space only when text is already there, so a lone model
 * has no leading space.
 */
#include "records/name_parts.hpp"

namespace veltrix::client {

std::string joined_name(const std::string* brand, const std::string* model, std::string otherwise) {
  std::string name;
  for (const std::string* part : {brand, model}) {
    if (part == nullptr || part->empty()) continue;
    if (!name.empty()) name += ' ';
    name += *part;
  }
  return name.empty() ? otherwise : name;
}

}  // namespace veltrix::client
