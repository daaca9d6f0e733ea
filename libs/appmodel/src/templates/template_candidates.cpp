// The other units of the line as the match-other-units sheet offers them:
// each with why the template cannot be applied to it (another universe, no
// report yet, other firmware, another model), chosen exactly when it fits.

#include <QtCore/QCoreApplication>

#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/client/line/manufacturer_id.hpp"

namespace veltrix::appmodel {

namespace {

bool same_maker(const std::string& uid, std::uint16_t maker) {
  std::optional<std::int32_t> id = client::manufacturer_id(uid);
  return id && *id == maker;
}

QString text(const char* english) {
  return QCoreApplication::translate("AppModel", english);
}

// Why `unit` cannot take `of`; none when it can.
std::optional<std::string> unfit(const Fixture& unit, std::optional<std::uint16_t> reference,
                                 const tasks::template_::SettingsTemplate& of) {
  if (unit.universe && unit.universe != reference)
    return text("On universe %1").arg(*unit.universe).toStdString();
  if (!unit.identity) return text("No report yet").toStdString();
  const rdm::DeviceIdentity& id = *unit.identity;
  if (id.uid != of.source && same_maker(id.uid.to_string(), of.manufacturer_id) &&
      id.info.model_id == of.model_id && id.info.software_version_id == of.software_version_id)
    return std::nullopt;
  // The unit the template was read from reads as other firmware too.
  if (same_maker(unit.uid, of.manufacturer_id) && id.info.model_id == of.model_id) {
    const bool labelled = id.software_version_label && !id.software_version_label->shown.empty();
    return text("Other firmware (%1)")
        .arg(labelled ? QString::fromStdString(id.software_version_label->shown)
                      : QStringLiteral("?"))
        .toStdString();
  }
  return text("Other model").toStdString();
}

}  // namespace

std::vector<TemplateCandidate> RepairModel::candidates(
    const tasks::template_::SettingsTemplate& of, const std::string& reference) const {
  std::optional<std::uint16_t> universe;
  for (const Fixture& unit : facts_.fixtures())
    if (unit.uid == reference) {
      universe = unit.universe;
      break;
    }
  std::vector<TemplateCandidate> offered;
  for (const Fixture& unit : facts_.fixtures()) {
    if (unit.uid == reference) continue;
    TemplateCandidate candidate{unit.uid, unit.title(), unit.subtitle(), unfit(unit, universe, of),
                                false};
    candidate.chosen = !candidate.unfit;
    offered.push_back(std::move(candidate));
  }
  return offered;
}

void RepairModel::choose_template_unit(const std::string& uid, bool chosen) {
  if (!template_sheet_) return;
  std::optional<TemplateState> sheet = template_sheet_;
  for (TemplateCandidate& candidate : sheet->candidates)
    if (candidate.uid == uid) {
      candidate.chosen = chosen;
      set_template_sheet(sheet);
      return;
    }
}

void RepairModel::note_fixtures_changed() {
  const std::optional<TemplateState>& open = template_sheet();
  if (!open || !open->template_ || open->running) return;
  std::vector<TemplateCandidate> now = candidates(*open->template_, open->uid);
  // A unit keeps the technician's choice while it still fits; one that
  // came to fit (its identity read after the sheet opened) is chosen.
  for (TemplateCandidate& candidate : now)
    for (const TemplateCandidate& before : open->candidates)
      if (before.uid == candidate.uid && !before.unfit && !candidate.unfit) candidate.chosen = before.chosen;
  if (now == open->candidates) return;
  TemplateState sheet = *open;
  sheet.candidates = std::move(now);
  set_template_sheet(sheet);
}

std::vector<std::string> TemplateState::chosen() const {
  std::vector<std::string> uids;
  for (const TemplateCandidate& candidate : candidates)
    if (candidate.chosen) uids.push_back(candidate.uid);
  return uids;
}

}  // namespace veltrix::appmodel
