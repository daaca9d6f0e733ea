// Sessions opened on a USB DMX widget, the widget played by a fake on a pty.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>

#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/session/enttec_transport.hpp"
#include "veltrix/session/error.hpp"
#include "veltrix/session/session.hpp"
#include "veltrix/enttec/widget/listed.hpp"
#include "veltrix/testing/fake_widget.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::session {
namespace widget_line_test {

using namespace std::chrono_literals;
using enttec::PortInfo;
using enttec::widget::EnttecError;
using enttec::widget::testing::FakeWidget;
using enttec::widget::testing::frame_of;
using enttec::widget::testing::Reply;
using enttec::widget::testing::Request;
using Bytes = std::vector<std::uint8_t>;

PortInfo port_named(const std::string& name, std::optional<std::string> product = std::nullopt,
                    std::optional<std::string> serial = std::nullopt) {
  PortInfo port;
  port.name = name;
  port.product = std::move(product);
  port.serial = std::move(serial);
  // Having a product name is what marks a port as a likely widget here, so a port given by name
  // alone sorts behind those with one.
  port.likely_widget = port.product.has_value();
  return port;
}

// A pty is never in the system's listing: the test lists it while plugged.
struct Plugged {
  // Shared, so that listings already handed to a session see the change when a test clears the
  // flag.
  std::shared_ptr<std::atomic<bool>> on = std::make_shared<std::atomic<bool>>(true);
  enttec::Listing listing(const std::string& path) const {
    // Captures its own copies of the pointer and the path, so it can outlive this object. The flag
    // is read at each call, not when the listing is made.
    return [on = on, path] {
      std::vector<PortInfo> ports;
      if (*on) ports.push_back(port_named(path));
      // Unplugged is a successful listing without ports. A listing that fails is a different case,
      // tested with the ports below.
      return Result<std::vector<PortInfo>, EnttecError>(std::move(ports));
    };
  }
  OpenOptions options(const std::string& path, rdm::Duration wait = 500ms) const {
    OpenOptions options;
    // The wait becomes the timeout of the queries made while opening, which the silent widget test
    // reads back from the error.
    options.query_timeout = wait;
    options.listing = listing(path);
    return options;
  }
};

// A DMX USB Pro: firmware `major`.9, the given serial-number reply, silence
// to RDM requests unless `rdm_reply` is set.
FakeWidget::Script usb_pro(std::uint8_t major, Bytes serial = {0x78, 0x56, 0x34, 0x12}) {
  return [major, serial](const Request& r, std::size_t) -> std::vector<Reply> {
    // The version is sent low byte first, minor before major: {0x09, 2} reads as 2.9.
    if (r.label == 3) return {{0ms, frame_of(3, {0x09, major, 0x09, 0x01, 0x28})}};
    if (r.label == 10) return {{0ms, frame_of(10, serial)}};
    // No reply at all, so an RDM request to this widget runs into its timeout.
    return {};
  };
}

Error open_fails(FakeWidget& fake, const Plugged& plugged, rdm::Duration wait = 500ms) {
  try {
    (void)Session::open(fake.path(), plugged.options(fake.path(), wait));
  } catch (const Error& e) {
    return e;
  }
  // ADD_FAILURE and not FAIL, since FAIL returns without a value and cannot be used in a function
  // that returns one.
  ADD_FAILURE() << "opened";
  return Error::failed("opened");
}

TEST(WidgetOpen, TheSerialNumberNamesTheController) {
  FakeWidget fake(usb_pro(2));
  ASSERT_TRUE(fake.ok());
  Plugged plugged;
  auto line = Session::open(fake.path(), plugged.options(fake.path()));
  // The serial reply is low byte first: 78 56 34 12 gives 12345678, the device half of the UID.
  EXPECT_EQ(line->controller_uid().to_string(), "454E:12345678");
  EXPECT_TRUE(line->can_send_dmx());
  EXPECT_FALSE(line->port_address());
  EXPECT_FALSE(line->wire_log()->tape().header().simulated);
  EXPECT_NO_THROW(line->check_widget());

  // A second open of the same port is busy; the first stays open.
  const Error busy = open_fails(fake, plugged);
  EXPECT_EQ(busy.id(), "widget-port-busy");
  EXPECT_EQ(busy.args_json(), R"({"port":")" + fake.path() + R"("})");

  *plugged.on = false;
  // Just the listing changes, the pty itself stays connected. So check_widget goes by whether the
  // port is still listed.
  try {
    line->check_widget();
    FAIL() << "passed";
  } catch (const Error& e) {
    EXPECT_EQ(e.id(), "widget-gone");
  }
}

TEST(WidgetOpen, RefusalsAreStructuredAndCloseThePort) {
  struct Case {
    std::uint8_t major;
    Bytes serial;
    std::string id;
    std::string args_json;
  };
  // The first three fail on the firmware, where major 2 is the one these tests open. The last has
  // firmware 2.9 and gets as far as the serial number, whose reply is one byte short of four.
  const std::vector<Case> cases = {
      {1, {1, 2, 3, 4}, "widget-firmware", R"({"major":1,"minor":9})"},
      {3, {1, 2, 3, 4}, "widget-firmware", R"({"major":3,"minor":9})"},
      {7, {1, 2, 3, 4}, "widget-firmware", R"({"major":7,"minor":9})"},
      {2, {1, 2, 3}, "widget-other", R"({"detail":"widget sent a malformed reply to label 10"})"},
  };
  for (const auto& c : cases) {
    // Cast to int because a std::uint8_t would be printed as a character.
    SCOPED_TRACE(int(c.major));
    // A new fake for each case, so a port left open by one could not affect the next.
    FakeWidget fake(usb_pro(c.major, c.serial));
    ASSERT_TRUE(fake.ok());
    Plugged plugged;
    const Error e = open_fails(fake, plugged);
    EXPECT_EQ(e.id(), c.id);
    EXPECT_EQ(e.args_json(), c.args_json);
    // Refused, the port is free again.
    auto widget = enttec::widget::Widget::open(fake.path(), plugged.listing(fake.path()));
    EXPECT_TRUE(widget) << widget.error().message();
  }
}

TEST(WidgetOpen, SilenceIsWidgetSilentForTheWaitGiven) {
  // Label 3 is the first query of an open, so that is the one named in the error when nothing
  // answers.
  FakeWidget fake([](const Request&, std::size_t) { return std::vector<Reply>{}; });
  ASSERT_TRUE(fake.ok());
  Plugged plugged;
  // A wait other than the default of 500 ms, so the 60 in the error can only have come from the
  // options.
  const Error e = open_fails(fake, plugged, 60ms);
  EXPECT_EQ(e.id(), "widget-silent");
  EXPECT_EQ(e.args_json(), R"({"label":3,"ms":60})");
}

TEST(WidgetLine, UnpluggedMidRequestIsWidgetGone) {
  FakeWidget fake(usb_pro(2));
  ASSERT_TRUE(fake.ok());
  Plugged plugged;
  auto line = Session::open(fake.path(), plugged.options(fake.path()));
  // A locale other than English, or the check of the English text at the end would prove nothing.
  line->set_locale("de");
  *plugged.on = false;
  // The listing was cleared first, so by the time the lost connection is noticed the port is
  // already missing from it.
  fake.unplug();
  auto held = line->core().hold_controller();
  // Errors come back as a value at this level. to_error turns it into the session's Error with an
  // id and arguments.
  auto read = held->get_sub(rdm::Uid{0x7FF0, 2}, 0, rdm::pid::kDeviceInfo, {});
  ASSERT_FALSE(read);
  const Error e = to_error(read.error());
  EXPECT_EQ(e.id(), "widget-gone");
  EXPECT_EQ(e.args_json(), "{}");
  // Rendered in English whatever the session's locale.
  EXPECT_EQ(e.text().rfind("The widget was disconnected", 0), 0u);
}

TEST(WidgetLine, HeldDmxGoesOutAgainAfterEveryRdmRequest) {
  FakeWidget fake(usb_pro(2));
  ASSERT_TRUE(fake.ok());
  Plugged plugged;
  auto line = Session::open(fake.path(), plugged.options(fake.path()));
  // Opening sends queries of its own. They are counted here, and the requests below are indexed
  // from this number on.
  const std::size_t opened = fake.requests(2).size();

  Bytes levels(24, 0);
  levels[0] = 255;
  levels[5] = 10;
  // A DMX packet begins with the start code, 0 for levels, so the 24 levels make 25 bytes.
  Bytes packet{0};
  packet.insert(packet.end(), levels.begin(), levels.end());
  {
    auto held = line->core().hold_controller();
    // Sending also makes the frame the held one, the frame that is put back on the wire after RDM
    // traffic.
    ASSERT_TRUE(held->transport().send_dmx(rdm::DmxFrame::from_levels(levels)));
    ASSERT_TRUE(held->transport().held_dmx());
    EXPECT_EQ(*held->transport().held_dmx(), rdm::DmxFrame::from_levels(levels));
    (void)held->get_sub(rdm::Uid{0x7FF0, 2}, 0, rdm::pid::kDeviceInfo, {});
  }
  // Three requests follow the opening: the frame (label 6), the RDM request (label 7) and the
  // frame again. An RDM request interrupts the DMX output, so without the third the level would
  // not come back.
  auto seen = fake.requests(opened + 3);
  ASSERT_EQ(seen.size(), opened + 3);
  EXPECT_EQ(seen[opened], (Request{6, packet}));
  EXPECT_EQ(seen[opened + 1].label, 7);
  EXPECT_EQ(seen[opened + 2], (Request{6, packet}));

  // Stopping sends nothing; later requests go out alone.
  {
    auto held = line->core().hold_controller();
    held->transport().stop_dmx();
    EXPECT_FALSE(held->transport().held_dmx());
    (void)held->get_sub(rdm::Uid{0x7FF0, 2}, 0, rdm::pid::kDeviceInfo, {});
  }
  seen = fake.requests(opened + 4);
  // Gives an unwanted repeat of the frame time to arrive. Without the pause the count could be
  // read too early and pass by luck.
  std::this_thread::sleep_for(50ms);
  seen = fake.requests(opened + 4);
  // One more than before, the RDM request alone. A frame sent on stopping or after the request
  // would make it larger.
  ASSERT_EQ(seen.size(), opened + 4);
  EXPECT_EQ(seen.back().label, 7);
}

TEST(WidgetLine, APatientRequestWaitsItsPatienceAndTellsALateAnswer) {
  const Bytes reply_bytes = {0x00, 0xCC, 0x01};
  FakeWidget fake([&](const Request& r, std::size_t) -> std::vector<Reply> {
    // The answer takes 400 ms, longer than the ordinary wait of 250 ms and well within the
    // patience of 2 s asked for below.
    if (r.label == 7) return {{400ms, frame_of(5, reply_bytes)}};
    return {};
  });
  ASSERT_TRUE(fake.ok());
  Plugged plugged;
  // Opened without a Session, whose opening queries this fake would leave unanswered.
  auto widget = enttec::widget::Widget::open(fake.path(), plugged.listing(fake.path()));
  ASSERT_TRUE(widget);
  EnttecTransport transport(std::move(*widget));
  const Bytes request = {0xCC, 0x01, 0x18};
  auto quick = transport.send_request(request);
  // No answer in time is not an error: the call succeeds and holds an empty value.
  ASSERT_TRUE(quick);
  EXPECT_FALSE(*quick);  // 250 ms, before the answer
  // 250 ms of waiting and 300 ms here make 550 ms, so the answer to the first request, due at 400
  // ms, is in before the second goes out and cannot pass for its answer.
  std::this_thread::sleep_for(300ms);
  auto patient = transport.send_request_patiently(request, 2s);
  ASSERT_TRUE(patient) << patient.error().message();
  // Late means answered, but after the ordinary wait: 400 ms against 250 ms.
  EXPECT_EQ(patient->outcome, rdm::PatientReply::Outcome::Late);
}

TEST(ListPorts, LikelyWidgetsComeFirstInTheListingsOrder) {
  auto listing = [](std::vector<PortInfo> ports) -> enttec::Listing {
    return [ports] { return Result<std::vector<PortInfo>, EnttecError>(ports); };
  };
  // Likely and unlikely ports alternate, so the result shows both rules: those with a product come
  // first, and within each group the listing's order is kept.
  const std::vector<PortInfo> ports = {
      port_named("/dev/ttyS0"),
      port_named("/dev/ttyUSB0", "DMX USB PRO", "EN123"),
      port_named("/dev/ttyACM0"),
      port_named("/dev/ttyUSB1", "DMX USB PRO EN999", "EN999"),
  };
  const auto listed = list_ports(listing(ports));
  std::vector<std::pair<std::string, std::string>> got;
  for (const auto& p : listed) got.emplace_back(p.name, p.display_name);
  // The display name is the product with the serial in brackets, unless the product already
  // contains the serial, as with EN999. A port without a product shows its path.
  EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{{"/dev/ttyUSB0", "DMX USB PRO (EN123)"},
                                                                    {"/dev/ttyUSB1", "DMX USB PRO EN999"},
                                                                    {"/dev/ttyS0", "/dev/ttyS0"},
                                                                    {"/dev/ttyACM0", "/dev/ttyACM0"}}));
  // Two likely widgets leave the choice open, so none is returned. The first three ports contain
  // just one, and that is the answer.
  EXPECT_FALSE(sole_widget_port(listing(ports)));
  auto one = std::vector<PortInfo>(ports.begin(), ports.begin() + 3);
  ASSERT_TRUE(sole_widget_port(listing(one)));
  EXPECT_EQ(sole_widget_port(listing(one))->name, "/dev/ttyUSB0");

  // A listing that fails is thrown as an Error and not passed off as an empty list.
  try {
    (void)list_ports([] { return Result<std::vector<PortInfo>, EnttecError>(EnttecError::Serial{"no ports"}); });
    FAIL() << "listed";
  } catch (const Error& e) {
    EXPECT_EQ(e.id(), "widget-other");
  }
}

TEST(ListPorts, APortIsNamedByItsLinkInSerialByIdWhichTheWidgetCheckAccepts) {
  testing::TempDir dir;
  const auto device = dir.path() / "ttyUSB7";
  const auto other = dir.path() / "ttyS0";
  // Plain files play the devices. They have to exist, since the link is followed to a real path.
  std::ofstream(device).put('\n');
  std::ofstream(other).put('\n');
  const auto by_id = dir.path() / "by-id";
  std::filesystem::create_directory(by_id);
  const auto link = by_id / "usb-ENTTEC_DMX_USB_PRO_EN123-if00-port0";
  std::filesystem::create_symlink(device, link);
  const std::vector<PortInfo> ports = {port_named(other.string()),
                                       port_named(device.string(), "DMX USB PRO", "EN123")};
  // The ports are captured by value, so the listing goes on naming the device after its file has
  // been removed.
  const enttec::Listing listing = [ports] { return Result<std::vector<PortInfo>, EnttecError>(ports); };

  // The folder of links is passed in, which keeps the test off the links of the machine it runs
  // on.
  const auto listed = list_ports(listing, by_id);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].name, link.string()) << "the widget by its stable link";
  EXPECT_EQ(listed[0].display_name, "DMX USB PRO (EN123)");
  EXPECT_EQ(listed[1].name, other.string()) << "no link: the device path";
  EXPECT_EQ(sole_widget_port(listing, by_id)->name, link.string());
  EXPECT_EQ(list_ports(listing, dir.path() / "none")[0].name, device.string())
      << "no by-id folder: device paths";

  // The listing has the device path and not the link, so the link must be resolved before the two
  // are compared.
  EXPECT_TRUE(enttec::widget::listed(link.string(), listing)) << "the link is the listed device";
  // The listing still names the device, so the refusal comes from the link that no longer
  // resolves.
  std::filesystem::remove(device);
  EXPECT_FALSE(enttec::widget::listed(link.string(), listing)) << "unplugged: the link leads nowhere";
}

}  // namespace widget_line_test
}  // namespace veltrix::session
