// ModelHelpSource: each question handed to the core's help pass-through.

#include "veltrix/ui/help/model_help_source.hpp"

#include "veltrix/appmodel/core_facts.hpp"

namespace veltrix::ui {

// Answers the help window's and the search menu's questions by handing each to facts_ with its
// arguments unchanged, and keeps no answer, so a repeated question is asked again.
std::vector<help::TopicInfo> ModelHelpSource::topics(bool show_all) const {
  return facts_.help_topics(show_all);
}

std::vector<help::search::Hit> ModelHelpSource::search(const std::string& query, bool show_all) const {
  return facts_.help_search(query, show_all);
}

std::optional<std::string> ModelHelpSource::page(const std::string& id, bool show_all) const {
  return facts_.help_page(id, show_all);
}

}  // namespace veltrix::ui
