#pragma once
// HelpSource: where the help window gets its topics, search hits and pages
// (the engine's help through the model's help pass-throughs; a fake in
// tests). Every failure is
// an empty answer. GUI thread.

#include <optional>
#include <string>
#include <vector>

#include "veltrix/help/search/hit.hpp"
#include "veltrix/help/topic_info.hpp"

namespace veltrix::ui {

class HelpSource {
 public:
  virtual ~HelpSource() = default;
  virtual std::vector<help::TopicInfo> topics(bool show_all) const = 0;
  virtual std::vector<help::search::Hit> search(const std::string& query, bool show_all) const = 0;
  virtual std::optional<std::string> page(const std::string& id, bool show_all) const = 0;
};

}  // namespace veltrix::ui
