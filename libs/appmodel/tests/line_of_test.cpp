// A line's client as one interface of it: each interface is the client's
// own part (they sit at different places in it), calls land on that client,
// and the client it was made from comes back where one is stored or
// compared; none for none, and the rig's lines keep their universes.

#include "line_of.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "veltrix/testing/qt/fake_line_client.hpp"

namespace veltrix::appmodel {
namespace line_of_test {

TEST(LineOf, EachInterfaceIsTheClientsOwnAndLeadsBackToIt) {
  auto fake = std::make_shared<testing::FakeLineClient>();
  const LineClientPtr client = fake;

  const LineOf<client::OutputLine> output = client;
  const LineOf<client::ReadingLine> reading(output);
  const LineOf<client::LineConnection> connection(reading);
  const LineOf<client::AgentLine> agent(connection);
  EXPECT_EQ(&*output, static_cast<client::OutputLine*>(fake.get()));
  EXPECT_EQ(&*reading, static_cast<client::ReadingLine*>(fake.get()));
  EXPECT_EQ(&*connection, static_cast<client::LineConnection*>(fake.get()));
  EXPECT_EQ(&*agent, static_cast<client::AgentLine*>(fake.get()));

  output->cancel_sweep();
  reading->stop_discovery();
  agent->cancel_agent_drive();
  EXPECT_EQ(fake->calls.list(),
            (std::vector<std::string>{"cancel_sweep", "stop_discovery", "cancel_agent_drive"}));
  EXPECT_EQ(connection->snapshots(), fake->snapshots());

  // What the model stores and compares is the client itself, whichever
  // interface it was reached through.
  const LineClientPtr& stored = reading;
  EXPECT_EQ(stored, client);
  EXPECT_EQ(agent.client(), client);
  EXPECT_TRUE(output == client);
  EXPECT_TRUE(client == reading);
  EXPECT_FALSE(output == LineClientPtr(std::make_shared<testing::FakeLineClient>()));
}

TEST(LineOf, NoClientIsNoInterfaceAndTheRigsLinesKeepTheirUniverses) {
  const LineOf<client::WatchLine> unset;
  const LineOf<client::WatchLine> none = LineClientPtr();
  EXPECT_FALSE(unset);
  EXPECT_FALSE(none);
  EXPECT_EQ(none.client(), nullptr);
  EXPECT_TRUE(none == unset);

  auto first = std::make_shared<testing::FakeLineClient>();
  auto third = std::make_shared<testing::FakeLineClient>();
  const ClientsByUniverse rig{{3, third}, {1, first}, {2, nullptr}};
  const auto lines = lines_of<client::ReadingLine>(rig);
  ASSERT_EQ(lines.size(), 3U);
  EXPECT_EQ(lines.at(1).client(), LineClientPtr(first));
  EXPECT_FALSE(lines.at(2));
  EXPECT_EQ(&*lines.at(3), static_cast<client::ReadingLine*>(third.get()));
}

}  // namespace line_of_test
}  // namespace veltrix::appmodel
