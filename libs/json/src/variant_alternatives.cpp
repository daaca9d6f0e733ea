/*
 * Looks up a variant alternative by its exact name and words the refusal for a name that matches
 * none.
 */
#include "veltrix/json/variant_alternatives.hpp"

namespace veltrix::json {

// The first match wins. On a miss the result is null and index is left unwritten, so test the
// pointer before using index. The pointer refers into alternatives_ and lasts only as long as that
// element.
const VariantAlternatives::Alternative* VariantAlternatives::by_name(std::string_view name,
                                                                     std::size_t& index) const {
  for (std::size_t i = 0; i < alternatives_.size(); ++i) {
    if (alternatives_[i].name == name) {
      index = i;
      return &alternatives_[i];
    }
  }
  return nullptr;
}

std::string VariantAlternatives::unknown(std::string_view name) const {
  std::string out = "unknown variant `" + std::string(name) + "`, expected ";
  const auto quoted = [](const std::string& n) { return "`" + n + "`"; };
  const auto& all = alternatives_;
  if (all.size() == 1) return out + quoted(all[0].name);
  if (all.size() == 2) return out + quoted(all[0].name) + " or " + quoted(all[1].name);
  out += "one of ";
  for (std::size_t i = 0; i < all.size(); ++i) out += (i ? ", " : "") + quoted(all[i].name);
  return out;
}

}  // namespace veltrix::json
