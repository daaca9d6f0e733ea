/*
 * Pairs a running hold on the drives with a stop test, true once the shared flag or the drives say
 * stop; refused when none begins.
 */
#include "veltrix/mcp/http/routes.hpp"

namespace veltrix::mcp::http {

Result<Holding, std::string> Routes::holding() const {
  auto running = drives->begin();
  if (!running) return err(std::string(kStopping));
  auto flag = std::make_shared<std::atomic<bool>>(false);
  line::Stop stop = [flag, drives = drives] {
    return flag->load(std::memory_order_acquire) || drives->stopping();
  };
  return Holding{std::move(*running), std::move(stop), std::move(flag)};
}

}  // namespace veltrix::mcp::http
