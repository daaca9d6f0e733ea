/*
 * Names a target's brand and model, with the 16-bit ids in hex where no name is known. Of several
 * brands the first is used.
 */
#include "veltrix/client/knowledge/share_target.hpp"

#include "veltrix/findings/manufacturer_pids/hex_u16.hpp"

namespace veltrix::client {

std::string brand(const knowledge::share::Target& target) {
  if (!target.brands.empty()) return target.brands.front();
  return findings::manufacturer_pids::hex_id_text(target.manufacturer_id, 16);
}

std::string model_name(const knowledge::share::Target& target) {
  if (target.model) return *target.model;
  return "model " + findings::manufacturer_pids::hex_id_text(target.model_id, 16);
}

}  // namespace veltrix::client
