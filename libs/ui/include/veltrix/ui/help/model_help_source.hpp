#pragma once
// ModelHelpSource: the help window's and the Help menu search's source on the
// engine's help, through the model's pass-throughs. GUI thread.

#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/ui/help/help_source.hpp"

namespace veltrix::ui {

class ModelHelpSource final : public HelpSource {
 public:
  explicit ModelHelpSource(const appmodel::AppModel& model) : model_(model) {}
  std::vector<help::TopicInfo> topics(bool show_all) const override { return model_.help_topics(show_all); }
  std::vector<help::search::Hit> search(const std::string& query, bool show_all) const override {
    return model_.help_search(query, show_all);
  }
  std::optional<std::string> page(const std::string& id, bool show_all) const override {
    return model_.help_page(id, show_all);
  }

 private:
  const appmodel::AppModel& model_;
};

}  // namespace veltrix::ui
