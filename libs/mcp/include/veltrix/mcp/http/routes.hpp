#pragma once
// Routes: what the forwarded-line routes share (the server's line and its
// register of drives), and `holding`, by which a route call registers in the
// register and gets its stop predicate.

#include <atomic>
#include <memory>
#include <string>

#include "veltrix/core/result.hpp"
#include "veltrix/mcp/drives/drives.hpp"
#include "veltrix/mcp/line/line.hpp"

namespace veltrix::mcp::http {

// One route call's hold on the line.
struct Holding {
  drives::Running running;
  // True once `flag` is set (looked at first) or the register is stopping.
  line::Stop stop;
  // The call's own stop flag, raised by the route when its client goes.
  std::shared_ptr<std::atomic<bool>> flag;
};

struct Routes {
  line::SharedLine line;
  std::shared_ptr<drives::Drives> drives;

  static constexpr const char* kStopping =
      "the bench's assistant server is stopping, so nothing new is started on the line";

  // Registers a call; the stopping sentence once the register is closed.
  Result<Holding, std::string> holding() const;
};

}  // namespace veltrix::mcp::http
