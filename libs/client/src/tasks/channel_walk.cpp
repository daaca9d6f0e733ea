#include "veltrix/client/tasks/channel_walk.hpp"

#include <algorithm>
#include <iterator>

namespace veltrix::client {

std::vector<diagnostics::walk::WalkChannel> walked(const diagnostics::walk::WalkPlan& plan) {
  std::vector<diagnostics::walk::WalkChannel> out;
  std::copy_if(plan.channels.begin(), plan.channels.end(), std::back_inserter(out),
               [](const auto& channel) { return walked(channel); });
  return out;
}

bool walked(const diagnostics::walk::WalkChannel& channel) { return channel.walked(); }

std::int64_t id(const diagnostics::walk::WalkChannel& channel) { return channel.channel; }
std::int64_t id(const diagnostics::walk::WalkedChannel& channel) { return channel.channel; }

}  // namespace veltrix::client
