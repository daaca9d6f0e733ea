/*
 * Gives the list identities of assistants, help topics and search hits; the string ids are
 * references into their arguments.
 */
#include "veltrix/client/knowledge/assistant_and_help_ids.hpp"

namespace veltrix::client {

assistants::Assistant id(const assistants::Status& status) {
  return status.assistant;
}

const std::string& id(const help::TopicInfo& topic) {
  return topic.id;
}

const std::string& id(const help::search::Hit& hit) {
  return hit.id;
}

}  // namespace veltrix::client
