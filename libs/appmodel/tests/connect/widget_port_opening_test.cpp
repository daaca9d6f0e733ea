// A widget port connected again while its opening for the connection
// replaced is still in flight, on the engine's own sessions with the widget
// played by a fake on a pty. The first opening is held once its session
// has the port (the tty taken), its answer withheld until the test lets it
// go: at that moment the engine's own open of the port finds it busy, and
// the model asks nothing of the port until the held opening has answered,
// been let go and closed. Then the port opens without a word of it being
// in use.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <atomic>
#include <chrono>

#include "held_gate.hpp"
#include "model_fixture.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/line_client_factory.hpp"
#include "veltrix/appmodel/release_limit.hpp"
#include "veltrix/session/enttec_transport.hpp"
#include "veltrix/session/error.hpp"
#include "veltrix/session/session.hpp"
#include "veltrix/testing/fake_widget.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/settle.hpp"

namespace veltrix::appmodel {
namespace widget_port_opening_test {

using namespace std::chrono_literals;
namespace fake = enttec::widget::testing;
using testing::wait_until;

// A DMX USB Pro on firmware 2.9: parameters and serial number answered,
// RDM requests met with silence.
fake::FakeWidget::Script usb_pro() {
  return [](const fake::Request& r, std::size_t) -> std::vector<fake::Reply> {
    if (r.label == 3) return {{0ms, fake::frame_of(3, {0x09, 0x02, 0x09, 0x01, 0x28})}};
    if (r.label == 10) return {{0ms, fake::frame_of(10, {0x78, 0x56, 0x34, 0x12})}};
    return {};
  };
}

// The first opening's answer is withheld, once its session is open, at a HeldGate.

// The engine's sessions; the first opening held at `hold` once it has the
// port, on a pool thread (an opening finished before its continuation is
// attached would otherwise run it here, on the window's thread). Each
// opening asked is counted.
class HeldFirstOpening final : public SessionLineClientFactory {
 public:
  QFuture<LineClientPtr> open(const std::string& port) override {
    QFuture<LineClientPtr> opening = SessionLineClientFactory::open(port);
    if (asked.fetch_add(1) > 0) return opening;
    return opening.then(QtFuture::Launch::Async, [hold = hold](LineClientPtr line) {
      hold->hold();
      return line;
    });
  }

  std::atomic<int> asked{0};
  std::shared_ptr<HeldGate> hold = std::make_shared<HeldGate>();
};

// The engine's own open of `path`: the failure's message id, none once opened.
std::optional<std::string> engine_open_fails(const std::string& path) {
  try {
    session::OpenOptions options;
    options.listing = [path] {
      enttec::PortInfo port;
      port.name = path;
      return Result<std::vector<enttec::PortInfo>, enttec::widget::EnttecError>(
          std::vector<enttec::PortInfo>{port});
    };
    std::shared_ptr<session::Session> opened = session::Session::open(path, options);
    return std::nullopt;
  } catch (const session::Error& e) {
    return e.id();
  }
}

TEST(WidgetPortOpening, ANewConnectionOpensThePortOnlyOnceItsReplacedOpeningHasClosedIt) {
  fake::FakeWidget widget(usb_pro());
  ASSERT_TRUE(widget.ok());
  ModelServicesForTest test;
  auto factory = std::make_shared<HeldFirstOpening>();
  test.clients = factory;
  auto model = std::make_unique<AppModel>(test.services());

  model->connect_model().connect_path(widget.path());
  ASSERT_TRUE(factory->hold->reached()) << "the first opening never opened the port";
  // The moment between: the port taken, the opening not answered yet.
  EXPECT_EQ(engine_open_fails(widget.path()), "widget-port-busy");

  model->connect_model().connect_path(widget.path());
  ASSERT_TRUE(testing::settled());
  EXPECT_EQ(factory->asked.load(), 1) << "the port was opened again while its first opening was in flight";
  EXPECT_EQ(model->connect_model().connect_error(), std::nullopt);
  EXPECT_EQ(model->connection().kind, Connection::Kind::Connecting);

  factory->hold->let_go();
  // The held opening answers, is let go unadopted and closes the port;
  // only then is it opened again.
  EXPECT_TRUE(wait_until([&] { return factory->asked.load() == 2; }, release_limit()))
      << "the port was never opened again";
  EXPECT_TRUE(wait_until([&] { return model->client() != nullptr || model->connect_model().connect_error(); }));
  EXPECT_EQ(model->connect_model().connect_error(), std::nullopt) << "the second opening failed";
  EXPECT_TRUE(model->client()) << "the second opening was not adopted";
  EXPECT_FALSE(factory->hold->went_by_itself());

  // Let go, the port is free again.
  model->connect_model().disconnect();
  EXPECT_TRUE(wait_until([&] { return !engine_open_fails(widget.path()); }, release_limit()))
      << "the port stays taken once let go";
}

}  // namespace widget_port_opening_test
}  // namespace veltrix::appmodel
