#pragma once
// SavedTemplate: one settings template stored in the captures store as the
// listing reports it: its file, its name and the template. A plain record;
// the folder's code (saving, reading, listing, deleting) is templates.hpp.

#include <filesystem>
#include <string>

#include "veltrix/tasks/template/settings_template.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::tasks::template_ {

// One stored template as listed.
struct SavedTemplate {
  std::filesystem::path path;
  std::string name;  // the file name without ".json"
  template_::SettingsTemplate template_;

  friend bool operator==(const SavedTemplate&, const SavedTemplate&) = default;
};

// JSON: {"path", "name", "template"}.
const json::Codec& json_codec(const SavedTemplate*);

}  // namespace veltrix::tasks::template_
