// Opening a widget for RDM work against a fake widget on a pseudo-terminal.
#include "veltrix/enttec/widget/open_rdm_widget.hpp"

#include <gtest/gtest.h>

#include "veltrix/testing/fake_widget.hpp"

namespace veltrix::enttec::widget {
namespace open_rdm_widget_test {

using namespace std::chrono_literals;
using testing::FakeWidget;
using testing::frame_of;
using testing::Reply;
using testing::Request;

// Reports the one given port as present. Without it a refused second open would be taken for a
// missing port instead of a busy one. The path is captured by copy, so the listing may outlive the
// argument.
Listing listed(const std::string& path) {
  return [path] {
    PortInfo port;
    port.name = path;
    return Result<std::vector<PortInfo>, EnttecError>(std::vector<PortInfo>{port});
  };
}

TEST(OpenRdmWidget, ChecksFirmwareAndTakesTheSerialAsSourceUid) {
  struct Case {
    Bytes parameters;
    Bytes serial;
    std::string want;  // the source UID, or the error's sentence
  };
  // The first four serial bytes are read little-endian, so 78 56 34 12 becomes 12345678, and the
  // two bytes after them are ignored. Three bytes are too few and give BadReply for label 10, as
  // four parameter bytes do for label 3.
  const Case cases[] = {
      {{0x2C, 0x02, 9, 1, 40}, {0x01, 0, 0, 0}, "454E:00000001"},
      {{0x2C, 0x02, 9, 1, 40, 7, 7}, {0x78, 0x56, 0x34, 0x12, 0xAA, 0xBB}, "454E:12345678"},
      {{0x2C, 0x02, 9, 1}, {}, EnttecError(EnttecError::BadReply{3}).message()},
      {{0x05, 0x01, 9, 1, 40}, {}, EnttecError(EnttecError::NotRdmFirmware{1, 5, "DMX-only"}).message()},
      {{0x00, 0x03, 9, 1, 40}, {}, EnttecError(EnttecError::NotRdmFirmware{3, 0, "RDM sniffer"}).message()},
      {{0x01, 0x04, 9, 1, 40}, {}, EnttecError(EnttecError::NotRdmFirmware{4, 1, "unrecognized"}).message()},
      {{0x2C, 0x02, 9, 1, 40}, {1, 2, 3}, EnttecError(EnttecError::BadReply{10}).message()},
  };
  for (const auto& c : cases) {
    FakeWidget fake([&](const Request& r, std::size_t) -> std::vector<Reply> {
      if (r.label == 3) return {{0ms, frame_of(3, c.parameters)}};
      if (r.label == 10) return {{0ms, frame_of(10, c.serial)}};
      return {};
    });
    ASSERT_TRUE(fake.ok());
    {
      // The inner scope destroys the widget, and with it the claim on the port, before the
      // reopening below.
      auto opened = open_rdm_widget(fake.path(), listed(fake.path()));
      EXPECT_EQ(opened ? opened->source.to_string() : opened.error().message(), c.want);
    }
    // Whatever the outcome, the port is free again once the result is gone.
    auto again = Widget::open(fake.path(), listed(fake.path()));
    EXPECT_TRUE(again) << again.error().message();
  }
}

TEST(OpenRdmWidget, SecondOpenOfTheSamePortIsBusyAndSendsNothing) {
  FakeWidget fake([](const Request& r, std::size_t) -> std::vector<Reply> {
    if (r.label == 3) return {{0ms, frame_of(3, {0x2C, 0x02, 9, 1, 40})}};
    if (r.label == 10) return {{0ms, frame_of(10, {1, 0, 0, 0})}};
    return {};
  });
  ASSERT_TRUE(fake.ok());
  auto first = open_rdm_widget(fake.path(), listed(fake.path()));
  ASSERT_TRUE(first) << first.error().message();
  // The lock belongs to the open descriptor, not to the process, so a second open is refused even
  // from the same program.
  auto second = open_rdm_widget(fake.path(), listed(fake.path()));
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error(), EnttecError(EnttecError::PortBusy{fake.path()}));
  // The refusal comes before a query is written, so the count stays at one label 3 and one label
  // 10.
  EXPECT_EQ(fake.requests(2).size(), 2u);  // only the first open's two queries
}

TEST(OpenRdmWidget, SilentWidgetTimesOut) {
  FakeWidget fake([](const Request&, std::size_t) { return std::vector<Reply>{}; });
  ASSERT_TRUE(fake.ok());
  auto opened = open_rdm_widget(fake.path(), listed(fake.path()));
  ASSERT_FALSE(opened);
  // The error names label 3, the first query: opening stops there and does not go on to ask for
  // the serial.
  EXPECT_EQ(opened.error(), EnttecError(EnttecError::Timeout{3, Widget::kQueryTimeout}));
}

}  // namespace open_rdm_widget_test
}  // namespace veltrix::enttec::widget
