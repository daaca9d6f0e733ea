#pragma once
// OpenedPorts: the serial ports this run of the program has opened: those it
// connected and adopted (never emptied while it runs) and the one a
// connection attempt is opening now. Kept by the core for its life, written
// by the connect model (`ConnectModel::reopened_ports`, `opening_port`) and
// read by the interrupted-work sheet, which tells by them whether the port
// of a held output is open again. GUI thread only.

#include <optional>
#include <set>
#include <string>

namespace veltrix::appmodel {

struct OpenedPorts {
  std::set<std::string> reopened;
  std::optional<std::string> opening;
};

}  // namespace veltrix::appmodel
