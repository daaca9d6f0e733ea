// Filing the sheet's template as a standard: the engine stores it in the
// templates folder, the sheet then works from the filed copy (read back, so
// the line holds it under the file's path for later tries and applies) and
// offers every standard of the same model and firmware.

#include "answer_while.hpp"
#include "line_answer.hpp"
#include "line_of.hpp"
#include "template_line.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/client/line/repair_line.hpp"

namespace veltrix::appmodel {

using tasks::template_::SavedTemplate;
using tasks::template_::SettingsTemplate;

namespace {

bool same_model(const SettingsTemplate& a, const SettingsTemplate& b) {
  return a.manufacturer_id == b.manufacturer_id && a.model_id == b.model_id &&
         a.software_version_id == b.software_version_id;
}

}  // namespace

void RepairModel::file_template_as_standard() {
  std::optional<TemplateStep> step =
      begin_template_step(*this, actions_, &RepairModel::set_template_sheet);
  if (!step) return;
  auto open = step->open;

  actions_.run(
      [this, line = step->line, key = step->key, model = *step->began.template_,
       open]() -> QCoro::Task<> {
        ModelGuard held = actions_.guard();
        auto saving = answer_while(held, line->save_template(key), open);
        const std::optional<std::string> saved = co_await saving;
        if (!saved) co_return;
        const std::string& path = *saved;
        // The line keeps what it read by where it read it: reading the filed
        // copy back is what lets a later step name it by its path.
        auto reading = answer_while(held, line->load_template(path), open);
        std::optional<SettingsTemplate> filed_copy = co_await reading;
        if (!filed_copy) co_return;
        auto listing = answer_while(held, line->saved_templates(), open);
        std::optional<std::vector<SavedTemplate>> listed = co_await listing;
        if (!listed) co_return;
        change_template_sheet(*this, &RepairModel::set_template_sheet, [&](TemplateState& sheet) {
          sheet.filed.clear();
          sheet.just_filed = std::nullopt;
          for (const SavedTemplate& standard : *listed) {
            if (same_model(standard.template_, model)) sheet.filed.push_back(standard);
            if (standard.path == path) sheet.just_filed = standard.name;
          }
          sheet.source = TemplateSource::saved(path);
          sheet.template_ = *filed_copy;
          sheet.running = false;
        });
      },
      [this, open] {
        if (open()) change_template_sheet(*this, &RepairModel::set_template_sheet,
                                          [](TemplateState& s) { s.running = false; });
      });
}

}  // namespace veltrix::appmodel
