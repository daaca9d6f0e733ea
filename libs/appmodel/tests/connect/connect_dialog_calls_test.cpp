// What the connect dialog asks before a line is chosen: the port listing
// goes to the model's factory, the poll reaches the simulated rig through
// the engine, a typed universe outside Art-Net's run is refused with the
// sentence naming it instead of reading a neighbouring universe, and the
// library's host follows the address the check uses.

#include "veltrix/appmodel/connect/connect_dialog_calls.hpp"

#include <gtest/gtest.h>

#include "fake_line_factory.hpp"
#include "model_fixture.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/client/services/pid_library.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel {
namespace connect_dialog_calls_test {

using testing::result_of;
using testing::wait_until;

struct DialogCallsBench {
  ModelServicesForTest test;
  std::shared_ptr<FakeLineFactory> factory = std::make_shared<FakeLineFactory>();
  std::unique_ptr<AppModel> model;
  DialogCallsBench() {
    test.clients = factory;
    model = std::make_unique<AppModel>(test.services());
  }
  ~DialogCallsBench() {
    for (auto& rig : factory->rigs) rig.fail(client::ClientError("the test is over"));
    wait_until([&] { return !model->busy(); });
  }
};

TEST(ConnectDialogCalls, ThePortsAreTheFactorysListing) {
  DialogCallsBench bench;
  const session::PortInfo widget{"/dev/ttyUSB0", true, "DMX USB PRO", "EN123", "DMX USB PRO (EN123)"};
  auto listing = list_ports(bench.model->connect_model());
  ASSERT_EQ(bench.factory->listings.size(), 1u);
  bench.factory->listings[0].complete({widget});
  EXPECT_EQ(result_of(listing), std::vector<session::PortInfo>{widget});
}

TEST(ConnectDialogCalls, AUniverseOutsideArtNetsRunIsRefusedNamingIt) {
  struct Case {
    std::vector<std::int64_t> typed;
    std::string error;
  };
  for (const Case& c : std::vector<Case>{{{5, -1}, "-1 is not a universe: Art-Net's run 0 to 32767"},
                                         {{65536}, "65536 is not a universe: Art-Net's run 0 to 32767"}}) {
    SCOPED_TRACE(c.error);
    DialogCallsBench bench;
    TestAccess::set_show_connect(bench.model->connect_model(), true);
    bench.model->connect_model().connect_rig_as_typed(std::string("2.0.0.10"), c.typed);
    EXPECT_TRUE(bench.factory->rigs_asked.empty()) << "nothing is opened";
    EXPECT_EQ(bench.model->connect_model().connect_error(), c.error);
    EXPECT_TRUE(bench.model->connect_model().show_connect());
    EXPECT_FALSE(bench.model->error_message()) << "the dialog says it, not the banner";
  }
}

TEST(ConnectDialogCalls, UniversesInRunReachTheRigAsTyped) {
  DialogCallsBench bench;
  bench.model->connect_model().connect_rig_as_typed(std::nullopt, {7, 0, 32767});
  ASSERT_EQ(bench.factory->rigs_asked.size(), 1u);
  EXPECT_FALSE(bench.factory->rigs_asked[0].address);
  EXPECT_EQ(bench.factory->rigs_asked[0].universes, (std::vector<std::uint16_t>{7, 0, 32767}));
  EXPECT_FALSE(bench.factory->rigs_asked[0].simulated);
  EXPECT_EQ(bench.model->connection().label(), "Connecting…");
}

TEST(ConnectDialogCalls, ThePollAsksTheSimulatedRigThroughTheEngine) {
  const auto rows = result_of(poll_artnet(std::nullopt, true));
  ASSERT_FALSE(rows.empty());
  for (const auto& row : rows) EXPECT_FALSE(row.place.empty());
  EXPECT_THROW(result_of(poll_artnet(std::string("not an address"), false)), client::ClientError);
}

TEST(ConnectDialogCalls, TheLibraryHostIsTheOneTheCheckContacts) {
  qputenv("VELTRIX_PID_LIBRARY_URL", "https://tables.example.org/pids/manifest.json");
  const std::string host = pid_library_host();
  qunsetenv("VELTRIX_PID_LIBRARY_URL");
  // Without a user folder the default address is the one named.
  if (client::PidLibrary::for_application()) {
    EXPECT_EQ(host, "tables.example.org");
  }
  EXPECT_FALSE(pid_library_host().empty());
}

}  // namespace connect_dialog_calls_test
}  // namespace veltrix::appmodel
