/*
 * Picks the channels of a walk plan that count as walked and gives channels their number as id.
 */
#include "veltrix/client/tasks/channel_walk.hpp"

#include <algorithm>
#include <iterator>

namespace veltrix::client {

std::vector<tasks::walk::WalkChannel> walked(const tasks::walk::WalkPlan& plan) {
  std::vector<tasks::walk::WalkChannel> out;
  // Keeps the plan's order and copies the channels, so the result outlives the plan. The lambda
  // calls the overload for a single channel.
  std::copy_if(plan.channels.begin(), plan.channels.end(), std::back_inserter(out),
               [](const auto& channel) { return walked(channel); });
  return out;
}

bool walked(const tasks::walk::WalkChannel& channel) { return channel.walked(); }

std::int64_t id(const tasks::walk::WalkChannel& channel) { return channel.channel; }
std::int64_t id(const tasks::walk::WalkedChannel& channel) { return channel.channel; }

}  // namespace veltrix::client
