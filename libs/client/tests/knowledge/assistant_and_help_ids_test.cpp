/*
 * Checks the ids by which views tell assistants, their statuses, help topics and search hits
 * apart. An assistant's id must lead back to the same assistant, while a status is identified by
 * the assistant it belongs to.
 */
#include "veltrix/client/knowledge/assistant_and_help_ids.hpp"

#include <gtest/gtest.h>

namespace veltrix::client {
namespace assistant_and_help_ids_test {

// The views list the assistants in this order and name each by its id.
TEST(AssistantAndHelpIds, AssistantKindsInOrderWithIds) {
  const std::string_view ids[] = {"claude-desktop", "cursor", "vscode", "claude-code", "other"};
  ASSERT_EQ(assistants::kAssistants.size(), std::size(ids));
  for (std::size_t i = 0; i < std::size(ids); ++i) {
    EXPECT_EQ(assistants::id(assistants::kAssistants[i]), ids[i]);
    EXPECT_EQ(assistants::from_id(ids[i]), assistants::kAssistants[i]);
    assistants::Status status;
    status.assistant = assistants::kAssistants[i];
    EXPECT_EQ(id(status), assistants::kAssistants[i]);
  }
  // Ids match exactly: an underscore for the hyphen or a capital letter finds no assistant.
  EXPECT_FALSE(assistants::from_id("claude_desktop"));
  EXPECT_FALSE(assistants::from_id("Cursor"));
}

TEST(AssistantAndHelpIds, HelpPagesByTheirId) {
  // The id is the topic's first field, not its title, and a search hit carries the same kind of
  // id.
  const help::TopicInfo topic{"wire-log", "Wire log", false, "needs a widget"};
  EXPECT_EQ(id(topic), "wire-log");
  help::search::Hit hit;
  hit.id = "identify";
  EXPECT_EQ(id(hit), "identify");
}

}  // namespace assistant_and_help_ids_test
}  // namespace veltrix::client
