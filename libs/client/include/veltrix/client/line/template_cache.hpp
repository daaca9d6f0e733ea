#pragma once
// TemplateCache: the settings templates a line client has read, keyed by
// where each came from (a unit's UID text, or a file path), so saving or
// applying one hands the engine the very record it gave. Touched only on the
// line's executor, so it takes no lock. Entries are replaced by a newer read
// under the same key and never removed.

#include <map>
#include <string>
#include <string_view>

#include "veltrix/tasks/template/settings_template.hpp"

namespace veltrix::client {

class TemplateCache {
 public:
  void keep(std::string key, tasks::template_::SettingsTemplate read);
  // The template kept under `key`; ClientError "no template read from {key}"
  // when none is, before anything reaches the engine.
  const tasks::template_::SettingsTemplate& kept(std::string_view key) const;

 private:
  std::map<std::string, tasks::template_::SettingsTemplate, std::less<>> templates_;
};

}  // namespace veltrix::client
