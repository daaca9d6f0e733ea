#pragma once
// The list identities of the assistant connection views and the help window:
// an assistant's status by its assistant (the kinds and their ids, in the
// order the views list them, are the engine's `assistants::kAssistants` and
// `assistants::id`), a help topic and a help search hit by their page id.

#include <string>

#include "veltrix/assistants/assistant.hpp"
#include "veltrix/assistants/status.hpp"
#include "veltrix/help/search/hit.hpp"
#include "veltrix/help/topic_info.hpp"

namespace veltrix::client {

assistants::Assistant id(const assistants::Status& status);
const std::string& id(const help::TopicInfo& topic);
const std::string& id(const help::search::Hit& hit);

}  // namespace veltrix::client
