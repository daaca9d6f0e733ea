// SavedTemplate's JSON: {"path", "name", "template"}.

#include "veltrix/tasks/template/saved_template.hpp"

#include "veltrix/json/record.hpp"
#include "veltrix/stores/captures/path_text.hpp"

namespace veltrix::tasks::template_ {

const json::Codec& json_codec(const SavedTemplate*) {
  static const auto record =
      json::Record<SavedTemplate>("SavedTemplate",
                                  "A settings template stored in the captures store.")
          .field("path", &SavedTemplate::path, stores::captures::path_text(), "The file's path.")
          .field("name", &SavedTemplate::name, "The file name without \".json\".")
          .field("template", &SavedTemplate::template_, "The template.");
  return record;
}

}  // namespace veltrix::tasks::template_
