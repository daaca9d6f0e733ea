/*
 * Checks the rules that turn a raw list of ports into what a user picks from: which ports look
 * like a widget, which duplicates are dropped and what name is shown. Most tests feed invented
 * ports through arrange_listing, so they do not depend on attached hardware; the last one asks the
 * real system. The lookup that decides whether a port is still present is tested here too, since
 * it works on the same listings.
 */
#include "veltrix/enttec/port_listing.hpp"

#include <gtest/gtest.h>

#include "veltrix/enttec/widget/listed.hpp"

namespace veltrix::enttec {
namespace port_listing_test {

// The product id is the same for all ports built here, so vendor and product text make the
// difference. likely_widget starts false, so a true result has to come from arrange_listing.
PortInfo usb(std::string name, std::uint16_t vid, std::optional<std::string> product,
             std::optional<std::string> serial = std::nullopt) {
  return PortInfo{std::move(name), std::move(product), std::move(serial), vid, 0x6001, false};
}
// A port with no USB details, as for a built-in serial line.
PortInfo plain(std::string name) {
  PortInfo port;
  port.name = std::move(name);
  return port;
}

// Keeps the order, so comparing the result checks the order of the ports as well as which ones
// remain.
std::vector<std::string> names(const std::vector<PortInfo>& ports) {
  std::vector<std::string> out;
  for (const auto& p : ports) out.push_back(p.name);
  return out;
}

TEST(PortListing, LikelyWidgets) {
  struct Case {
    const char* name;
    PortInfo port;
    bool likely;
  };
  // Either the vendor id 0x0403 or a product text containing "enttec" in any case is enough. The
  // misspelt row shows that the text match is not approximate.
  const Case cases[] = {
      {"FTDI vendor, any product", usb("/dev/ttyUSB0", 0x0403, "FT232R USB UART"), true},
      {"FTDI vendor, no product", usb("/dev/ttyUSB0", 0x0403, std::nullopt), true},
      {"other vendor named ENTTEC", usb("/dev/ttyACM0", 0x1234, "ENTTEC DMX USB PRO"), true},
      {"enttec in mixed case", usb("/dev/ttyACM0", 0x1234, "My eNtTeC box"), true},
      {"misspelt Entec", usb("/dev/ttyACM0", 0x1234, "Entec DMX"), false},
      {"other vendor, other product", usb("/dev/ttyACM0", 0x2341, "Arduino Uno"), false},
      {"not on USB", plain("/dev/ttyS0"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto ports = arrange_listing({c.port});
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_EQ(ports[0].likely_widget, c.likely);
  }
}

TEST(PortListing, SoleWidgetOnlyWhenThereIsExactlyOne) {
  auto ftdi = usb("/dev/ttyUSB0", 0x0403, "FT232R USB UART");
  auto named = usb("/dev/ttyACM0", 0x1234, "ENTTEC DMX USB PRO");
  auto other = plain("/dev/ttyS0");

  auto both = arrange_listing({other, ftdi, named});
  // Two candidates give no answer rather than the first one.
  EXPECT_FALSE(sole_widget(both));

  auto one = arrange_listing({other, named});
  auto sole = sole_widget(one);
  ASSERT_TRUE(sole);
  EXPECT_EQ(sole->name, "/dev/ttyACM0");

  EXPECT_FALSE(sole_widget(arrange_listing({other})));
}

TEST(PortListing, DropsDialInTwins) {
  struct Case {
    const char* name;
    std::vector<std::string> enumerated;
    std::vector<std::string> kept;
  };
  // A tty. name goes only when the cu. name with the same ending is also present, wherever it
  // stands in the list. EN1 and EN2 differ, so both stay, and a tty. name on its own stays because
  // dropping it would lose the device.
  const Case cases[] = {
      {"twin dropped",
       {"/dev/cu.usbserial-EN1", "/dev/tty.usbserial-EN1", "/dev/cu.Bluetooth"},
       {"/dev/cu.usbserial-EN1", "/dev/cu.Bluetooth"}},
      {"twin listed first is dropped too",
       {"/dev/tty.usbserial-EN1", "/dev/cu.usbserial-EN1"},
       {"/dev/cu.usbserial-EN1"}},
      {"no call-out device", {"/dev/tty.usbserial-EN1"}, {"/dev/tty.usbserial-EN1"}},
      {"another name kept",
       {"/dev/cu.usbserial-EN1", "/dev/tty.usbserial-EN2"},
       {"/dev/cu.usbserial-EN1", "/dev/tty.usbserial-EN2"}},
      {"Linux names never dropped",
       {"/dev/ttyUSB0", "/dev/ttyS0", "/dev/ttyACM0"},
       {"/dev/ttyUSB0", "/dev/ttyS0", "/dev/ttyACM0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<PortInfo> enumerated;
    for (const auto& n : c.enumerated) enumerated.push_back(plain(n));
    EXPECT_EQ(names(arrange_listing(enumerated)), c.kept);
  }
}

TEST(PortListing, DisplayNames) {
  struct Case {
    const char* name;
    PortInfo port;
    std::string shown;
  };
  // The serial is added in brackets unless the product text already holds it. Text is trimmed
  // first, so a product of three spaces counts as absent and the port name is used, cut to what
  // follows cu. or tty. where it has such a prefix.
  const Case cases[] = {
      {"product and serial", usb("/dev/ttyUSB0", 0x0403, "DMX USB PRO", "EN123456"),
       "DMX USB PRO (EN123456)"},
      {"product holds the serial", usb("/dev/ttyUSB0", 0x0403, "DMX USB PRO EN123456", "EN123456"),
       "DMX USB PRO EN123456"},
      {"trimmed", usb("/dev/ttyUSB0", 0x0403, "  DMX USB PRO \t", " EN1 "), "DMX USB PRO (EN1)"},
      {"no product, call-out name", plain("/dev/cu.usbserial-EN1"), "usbserial-EN1"},
      {"no product, dial-in name", plain("/dev/tty.usbserial-EN1"), "usbserial-EN1"},
      {"Linux name kept whole", plain("/dev/ttyUSB0"), "/dev/ttyUSB0"},
      {"blank product counts as none", usb("/dev/cu.usbserial-EN1", 0x0403, "   ", "EN1"),
       "usbserial-EN1"},
      {"blank serial left out", usb("/dev/ttyUSB0", 0x0403, "DMX USB PRO", "  "), "DMX USB PRO"},
      {"serial without product", usb("/dev/ttyUSB0", 0x0403, std::nullopt, "EN9"),
       "/dev/ttyUSB0 (EN9)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.port.display_name(), c.shown);
  }
}

TEST(PortListing, ListedByExactName) {
  Listing two = [] {
    return Result<std::vector<PortInfo>, EnttecError>(
        std::vector<PortInfo>{plain("/dev/ttyUSB0"), plain("/dev/ttyUSB1")});
  };
  EXPECT_TRUE(widget::listed("/dev/ttyUSB1", two));
  // A prefix of a listed name is not a match.
  EXPECT_FALSE(widget::listed("/dev/ttyUSB", two));
  EXPECT_FALSE(widget::listed("/dev/ttyUSB2", two));

  // A listing that fails never declares a port gone.
  Listing failing = [] {
    return Result<std::vector<PortInfo>, EnttecError>(EnttecError::Serial{"no sysfs"});
  };
  // The same name was absent from the working listing above; here the failure alone makes it count
  // as present, so an enumeration error cannot pass for a disconnection.
  EXPECT_TRUE(widget::listed("/dev/ttyUSB2", failing));
}

TEST(PortListing, SystemListingWorks) {
  // Whatever this machine has, listing succeeds and applies the rules.
  auto ports = list_ports();
  ASSERT_TRUE(ports) << ports.error().message();
  for (const auto& p : *ports) {
    SCOPED_TRACE(p.name);
    EXPECT_FALSE(p.name.empty());
    // With neither a vendor id nor a product text there is nothing to recognise a widget by. On a
    // machine without ports the loop body does not run.
    if (!p.vid && !p.product) {
      EXPECT_FALSE(p.likely_widget);
    }
  }
}

}  // namespace port_listing_test
}  // namespace veltrix::enttec
