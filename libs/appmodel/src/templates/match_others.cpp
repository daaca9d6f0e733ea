// Opening the match-other-units sheet on a reference unit: its own settings
// read as the template, the other units offered against it, and the
// standards filed for its model and firmware; then switching between the
// unit's own settings and a filed standard.

#include <algorithm>

#include "answer_while.hpp"
#include "line_answer.hpp"
#include "line_of.hpp"
#include "template_line.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/appmodel/sheet_opening.hpp"
#include "veltrix/client/line/manufacturer_id.hpp"
#include "veltrix/client/line/repair_line.hpp"

namespace veltrix::appmodel {

using tasks::template_::SavedTemplate;
using tasks::template_::SettingsTemplate;

namespace {

// The standards filed for the unit as it was listed: same manufacturer,
// model and software version; none for a unit without an identity.
std::vector<SavedTemplate> filed_for(const std::optional<rdm::DeviceIdentity>& unit,
                                     const std::vector<SavedTemplate>& filed) {
  std::vector<SavedTemplate> fitting;
  if (!unit) return fitting;
  std::optional<std::int32_t> maker = client::manufacturer_id(unit->uid.to_string());
  for (const SavedTemplate& standard : filed)
    if (maker && *maker == standard.template_.manufacturer_id &&
        unit->info.model_id == standard.template_.model_id &&
        unit->info.software_version_id == standard.template_.software_version_id)
      fitting.push_back(standard);
  return fitting;
}

}  // namespace

void RepairModel::match_others(const std::string& uid) {
  std::optional<std::string> unit =
      uid.empty() ? facts_.selected_uid() : std::optional<std::string>(uid);
  if (!unit) return;
  auto row = std::find_if(facts_.fixtures().begin(), facts_.fixtures().end(),
                          [&](const Fixture& f) { return f.uid == *unit; });
  if (row == facts_.fixtures().end()) return;
  LineOf<client::RepairLine> line = actions_.client_for(*unit);
  if (!line) return;
  const Fixture listed = *row;
  set_template_client(line);
  set_standards(std::nullopt);
  TemplateState sheet;
  sheet.opening = next_sheet_opening();
  sheet.uid = *unit;
  sheet.title = listed.title();
  sheet.running = true;
  set_template_sheet(sheet);
  auto open = template_open_for(*this, sheet.opening);

  actions_.run(
      [this, line, listed, open]() -> QCoro::Task<> {
        ModelGuard held = actions_.guard();
        auto reading = answer_while(held, line->read_template(listed.uid), open);
        std::optional<SettingsTemplate> read = co_await reading;
        if (!read) co_return;
        change_template_sheet(*this, &RepairModel::set_template_sheet, [&](TemplateState& sheet) {
          sheet.template_ = *read;
          sheet.unit_template = *read;
          sheet.candidates = candidates(*read, listed.uid);
        });
        // A list of standards that cannot be read offers none, and says nothing.
        auto listing = heard_while(held, line->saved_templates(), open);
        std::optional<Heard<std::vector<SavedTemplate>>> filed = co_await listing;
        if (!filed) co_return;
        change_template_sheet(*this, &RepairModel::set_template_sheet, [&](TemplateState& sheet) {
          sheet.filed = filed_for(listed.identity, filed->answer.value_or(std::vector<SavedTemplate>{}));
          sheet.running = false;
        });
      },
      [this, open] {
        if (open()) set_template_sheet(std::nullopt);
      });
}

void RepairModel::use_template(const std::string& key) {
  LineOf<client::RepairLine> line = template_line(*this, actions_);
  if (!line || !template_sheet() || template_sheet()->running) return;
  const TemplateSource source = key.empty() ? TemplateSource::unit() : TemplateSource::saved(key);
  if (source == template_sheet()->source) return;
  change_template_sheet(*this, &RepairModel::set_template_sheet, [](TemplateState& sheet) {
    sheet.running = true;
    sheet.just_filed = std::nullopt;
  });
  auto open = template_open_for(*this, template_sheet()->opening);

  actions_.run(
      [this, line, source, open]() -> QCoro::Task<> {
        ModelGuard held = actions_.guard();
        std::optional<SettingsTemplate> chosen;
        if (source.is_saved()) {
          auto loading = answer_while(held, line->load_template(*source.path), open);
          std::optional<SettingsTemplate> loaded = co_await loading;
          if (!loaded) co_return;
          chosen = std::move(loaded);
        } else {
          // The unit's own settings as read when the sheet opened: the engine is not asked again.
          chosen = template_sheet()->unit_template ? template_sheet()->unit_template
                                                   : template_sheet()->template_;
        }
        change_template_sheet(*this, &RepairModel::set_template_sheet, [&](TemplateState& sheet) {
          if (chosen) {
            sheet.source = source;
            sheet.template_ = chosen;
            sheet.candidates = candidates(*chosen, sheet.uid);
          }
          sheet.running = false;
        });
      },
      [this, open] {
        if (open()) change_template_sheet(*this, &RepairModel::set_template_sheet,
                                          [](TemplateState& s) { s.running = false; });
      });
}

}  // namespace veltrix::appmodel
