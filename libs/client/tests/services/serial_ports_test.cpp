// The machine's serial ports as the engine lists them: each port's identity
// is its name, and the sole widget is the one likely widget when there is
// exactly one.
#include "veltrix/client/services/serial_ports.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "veltrix/client/line/client_error.hpp"

namespace veltrix::client {
namespace serial_ports_test {

TEST(SerialPorts, IdentityIsTheNameAndTheSoleWidgetIsTheOnlyLikelyOne) {
  std::vector<SerialPortInfo> ports;
  try {
    ports = available_ports();
  } catch (const ClientError& e) {
    GTEST_SKIP() << "this machine cannot list its serial ports: " << e.message();
  }
  for (const auto& port : ports) {
    EXPECT_EQ(&id(port), &port.name);
    EXPECT_FALSE(port.display_name.empty()) << port.name;
  }
  const auto likely =
      std::count_if(ports.begin(), ports.end(), [](const auto& p) { return p.likely_widget; });
  const auto only = sole_widget();
  EXPECT_EQ(only.has_value(), likely == 1);
  if (only) {
    EXPECT_TRUE(only->likely_widget);
  }
}

TEST(SerialPorts, RecordsDifferingOnlyInASerialNumberAreNotEqual) {
  SerialPortInfo a{"/dev/ttyUSB0", true, "DMX USB PRO", std::nullopt, "DMX USB PRO"};
  SerialPortInfo b = a;
  b.serial = "EN1";
  EXPECT_NE(a, b);
  EXPECT_EQ(id(a), id(b));
}

}  // namespace serial_ports_test
}  // namespace veltrix::client
