#pragma once
// ModelHelpSource: the help window's and the Help menu search's source on the
// engine's help, through the core facts' help pass-throughs. GUI thread.

#include "veltrix/ui/help/help_source.hpp"

namespace veltrix::appmodel {
class CoreFacts;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class ModelHelpSource final : public HelpSource {
 public:
  explicit ModelHelpSource(const appmodel::CoreFacts& facts) : facts_(facts) {}
  std::vector<help::TopicInfo> topics(bool show_all) const override;
  std::vector<help::search::Hit> search(const std::string& query, bool show_all) const override;
  std::optional<std::string> page(const std::string& id, bool show_all) const override;

 private:
  const appmodel::CoreFacts& facts_;
};

}  // namespace veltrix::ui
