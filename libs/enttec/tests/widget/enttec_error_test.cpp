/*
 * Fixes the wording of each error and the rules that choose one from an errno value or a firmware
 * version. The expected texts are compared whole, so a change of wording has to be made here as
 * well. Opening a port and using an open one are mapped by different functions, opening and
 * from_io, and are tested apart because the same errno can lead to different errors.
 */
#include "veltrix/enttec/widget/enttec_error.hpp"

#include <gtest/gtest.h>

#include <cerrno>

namespace veltrix::enttec::widget {
namespace enttec_error_test {

using namespace std::chrono_literals;
using E = EnttecError;

TEST(EnttecError, Sentences) {
  struct Case {
    EnttecError error;
    std::string text;
    std::string debug;
  };
  // The Io row expects the system's own text and number for EIO, so it holds where EIO is 5. The
  // two timeout rows show that durations go through the compact form: 1500ms reads 1.5s.
  const Case cases[] = {
      {E::PortBusy{"/dev/ttyUSB0"},
       "/dev/ttyUSB0 is in use by another program; quit it and connect again",
       "PortBusy { port: \"/dev/ttyUSB0\" }"},
      {E::PortMissing{"/dev/ttyUSB0"}, "/dev/ttyUSB0 is not there; check the widget is plugged in",
       "PortMissing { port: \"/dev/ttyUSB0\" }"},
      {E::PortDenied{"/dev/ttyUSB0"}, "not allowed to open /dev/ttyUSB0",
       "PortDenied { port: \"/dev/ttyUSB0\" }"},
      {E::PortGone{}, "the widget was disconnected", "PortGone"},
      {E::Serial{"No such device"}, "serial port: No such device", "Serial(\"No such device\")"},
      {E::Io{EIO}, "I/O: Input/output error", "Io(\"Input/output error\" (os error 5))"},
      {E::PayloadTooLong{601}, "payload is 601 bytes, maximum is 600", "PayloadTooLong(601)"},
      {E::Timeout{3, 500ms}, "widget did not answer label 3 within 500ms",
       "Timeout { label: 3, timeout: 500ms }"},
      {E::Timeout{11, 1500ms}, "widget did not answer label 11 within 1.5s",
       "Timeout { label: 11, timeout: 1.5s }"},
      {E::BadReply{10}, "widget sent a malformed reply to label 10", "BadReply { label: 10 }"},
      {E::NotRdmFirmware{1, 44, "DMX-only"},
       "widget firmware 1.44 is the DMX-only build; RDM needs the \"DMX/RDM\" firmware (major "
       "version 2), flashable with Enttec's EMU tool",
       "NotRdmFirmware { major: 1, minor: 44, kind: \"DMX-only\" }"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.debug);
    EXPECT_EQ(c.error.message(), c.text);
    EXPECT_EQ(c.error.debug(), c.debug);
  }
}

TEST(EnttecError, CompactDurations) {
  // The largest unit that gives at least 1 is used, and trailing zeros are dropped: 1250us is
  // 1.25ms, while 1s + 1ns needs all nine decimals. Zero falls through to nanoseconds.
  const std::pair<Duration, const char*> cases[] = {
      {500ms, "500ms"}, {50ms, "50ms"},     {1500ms, "1.5s"},
      {2s, "2s"},       {1250us, "1.25ms"}, {250us, "250µs"},
      {7ns, "7ns"},     {0ns, "0ns"},       {1s + 1ns, "1.000000001s"},
  };
  for (const auto& [d, text] : cases) EXPECT_EQ(compact_duration(d), text);
}

TEST(EnttecError, OpeningFailures) {
  struct Case {
    int errnum;
    bool listed;
    EnttecError error;
  };
  const std::string port = "/dev/ttyUSB0";
  // The listed flag matters for EBUSY: a listed port is in use, an unlisted one is missing. ENOENT
  // and ENXIO mean missing even for a listed port, and an errno without a rule of its own, such as
  // ENOTTY, becomes Serial with the system's text.
  const Case cases[] = {
      {EBUSY, true, E::PortBusy{port}},
      {EBUSY, false, E::PortMissing{port}},
      {EWOULDBLOCK, true, E::PortBusy{port}},
      {ENOENT, true, E::PortMissing{port}},
      {ENODEV, false, E::PortMissing{port}},
      {ENXIO, true, E::PortMissing{port}},
      {EACCES, true, E::PortDenied{port}},
      {EPERM, true, E::PortDenied{port}},
      {ENOTTY, true, E::Serial{"Inappropriate ioctl for device"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.errnum);
    EXPECT_EQ(EnttecError::opening(port, c.errnum, c.listed), c.error);
  }
}

TEST(EnttecError, DisconnectionErrorsAreGone) {
  for (int errnum : {EPIPE, ENXIO, ENODEV}) EXPECT_EQ(EnttecError::from_io(errnum), E::PortGone{});
  // EIO stays an I/O error here because the number alone does not prove a disconnection;
  // Widget::port_error settles that by asking the listing.
  for (int errnum : {EIO, EBADF, ETIMEDOUT}) EXPECT_EQ(EnttecError::from_io(errnum), E::Io{errnum});
}

TEST(EnttecError, FirmwareBuilds) {
  struct Case {
    std::uint16_t firmware;
    std::optional<EnttecError> problem;
  };
  // The high byte decides: major 2 passes whatever the minor, 1 and 3 have names of their own, and
  // others, 0 included, are unrecognized. 0x0144 splits into major 1 and minor 0x44, which is 68
  // in decimal.
  const Case cases[] = {
      {0x022C, std::nullopt},
      {0x0200, std::nullopt},
      {0x0144, E::NotRdmFirmware{1, 0x44, "DMX-only"}},
      {0x0301, E::NotRdmFirmware{3, 1, "RDM sniffer"}},
      {0x0402, E::NotRdmFirmware{4, 2, "unrecognized"}},
      {0x0007, E::NotRdmFirmware{0, 7, "unrecognized"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.firmware);
    frame::WidgetParameters p;
    p.firmware = c.firmware;
    EXPECT_EQ(EnttecError::firmware_problem(p), c.problem);
  }
}

}  // namespace enttec_error_test
}  // namespace veltrix::enttec::widget
