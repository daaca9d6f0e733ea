// The rig client over the simulated Art-Net node: universes as typed, one
// snapshot cache for every line, discovery of every universe, and the rows
// the connection dialog lists.

#include "veltrix/client/services/rig_client.hpp"

#include <gtest/gtest.h>

#include "veltrix/testing/qt/qt_wait.hpp"

namespace veltrix::client {
namespace rig_client_test {

TEST(RigUniverses, HandedOverAsTypedOrRefusedWithTheNumber) {
  // Order and duplicates are kept as typed.
  EXPECT_EQ(rig_universes({3, 0, 3}), (std::vector<std::uint16_t>{3, 0, 3}));
  EXPECT_EQ(rig_universes({}), std::vector<std::uint16_t>{});
  EXPECT_EQ(rig_universes({65535}), std::vector<std::uint16_t>{65535});  // the engine's to refuse
  // These numbers do not fit 16 bits and must be caught before narrowing, which would turn 65536
  // into the valid universe 0 and 70000 into 4464. In the last case the sentence names the number
  // at fault and not the first one in the list.
  for (const auto& [asked, sentence] :
       std::vector<std::pair<std::vector<std::int64_t>, std::string>>{
           {{-1, 3}, "-1 is not a universe: Art-Net's run 0 to 32767"},
           {{70000}, "70000 is not a universe: Art-Net's run 0 to 32767"},
           {{1, 65536}, "65536 is not a universe: Art-Net's run 0 to 32767"}}) {
    try {
      RigClient::simulated(asked);
      ADD_FAILURE() << sentence;
    } catch (const ClientError& e) {
      EXPECT_EQ(e.message(), sentence);
    }
  }
  try {
    // 40000 fits 16 bits, so rig_universes lets it through and the refusal comes later, on
    // opening. The sentence is the same either way.
    RigClient::simulated({40000});
    ADD_FAILURE() << "universe 40000 opened";
  } catch (const ClientError& e) {
    EXPECT_EQ(e.message(), "40000 is not a universe: Art-Net's run 0 to 32767");
  }
}

TEST(RigClient, EveryLineSharesOneSnapshotCache) {
  auto rig = RigClient::simulated({1, 2});
  ASSERT_EQ(rig->lines().size(), 2u);
  EXPECT_EQ(rig->lines()[0]->universe(), rdm::PortAddress::from_value(1));
  EXPECT_EQ(rig->lines()[1]->universe(), rdm::PortAddress::from_value(2));
  // The lines must hand out the rig's own cache and not one with equal contents, because the
  // snapshot taken further down on one line is looked up through the other.
  for (const auto& line : rig->lines()) EXPECT_EQ(line->snapshots(), rig->snapshots());

  const session::RigDiscovery found = rig->discover(false);
  ASSERT_EQ(found.universes.size(), 2u);
  EXPECT_EQ(found.universes[0].universe, 1);
  EXPECT_EQ(found.universes[1].universe, 2);
  for (const auto& u : found.universes) {
    EXPECT_EQ(u.error, std::nullopt);
    EXPECT_TRUE(u.node.has_value());
  }
  // The first uid is taken below, which needs a list that is not empty.
  ASSERT_FALSE(found.universes[0].uids.empty());

  const rdm::Uid unit = found.universes[0].uids.front();
  // The snapshot is waited for before the lookup, as it is in the cache only once the job has
  // finished.
  const auto taken = testing::result_of(rig->lines()[0]->snapshot(unit.to_string()));
  EXPECT_EQ(rig->lines()[1]->snapshots()->find(unit),
            taken);  // read on universe 1, found through universe 2

  EXPECT_NO_THROW(rig->notices());
  rig->release_line();
}

TEST(RigClient, UniversesTheSimulatedNodeOffers) {
  const auto rows = RigClient::universes(std::nullopt, true);
  // With no rows the loop would check nothing and still pass.
  ASSERT_FALSE(rows.empty());
  for (const auto& row : rows) {
    // The id is universe, node and port, written as universe@node#port.
    EXPECT_EQ(universe_id(row),
              std::to_string(row.universe) + "@" + row.node + "#" + std::to_string(row.port));
    EXPECT_NE(row.place.find(" port "), std::string::npos);
  }
  // Here a real node is asked for, and an address that cannot be read is refused by the call
  // itself.
  EXPECT_THROW(RigClient::universes("not an address", false), ClientError);
}

TEST(ArtNetUniverse, IdentityAndRdmOff) {
  // The absent value before the last text is the row's RDM state, which has three cases: unknown,
  // on and off.
  session::UniverseRow row{3, "0:0:3",      "10.0.0.7:6454",         "Dock",
                           1, std::nullopt, "Dock port 1 (10.0.0.7)"};
  EXPECT_EQ(universe_id(row), "3@10.0.0.7:6454#1");
  EXPECT_FALSE(rdm_off(row));  // not said is not off
  row.rdm = true;
  EXPECT_FALSE(rdm_off(row));
  row.rdm = false;
  EXPECT_TRUE(rdm_off(row));

  // Each copy differs from the row in one field while universe, name and place stay equal, so port
  // and node must each be part of the identity.
  session::UniverseRow other_port = row, other_node = row;
  other_port.port = 2;
  other_node.node = "10.0.0.8:6454";
  EXPECT_NE(universe_id(other_port), universe_id(row));
  EXPECT_NE(universe_id(other_node), universe_id(row));
}

}  // namespace rig_client_test
}  // namespace veltrix::client
