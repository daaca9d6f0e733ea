/*
 * Lists the properties set in a mute reply as short texts in a fixed order, the binding UID last;
 * with none set the result is nullopt, not an empty list.
 */
#include "veltrix/client/records/mute_reply.hpp"

namespace veltrix::client {

std::optional<std::vector<std::string>> flags(const rdm::MuteReply& reply) {
  std::vector<std::string> out;
  if (reply.boot_loader) out.emplace_back("boot-loader");
  if (reply.proxied) out.emplace_back("proxied");
  if (reply.managed_proxy) out.emplace_back("managed proxy");
  if (reply.sub_devices) out.emplace_back("sub-devices");
  if (reply.binding_uid) out.push_back("port of " + reply.binding_uid->to_string());
  if (out.empty()) return std::nullopt;
  return out;
}

}  // namespace veltrix::client
