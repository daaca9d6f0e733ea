#pragma once
// TemplateState: the match-other-units sheet: a known-good reference unit,
// the settings template in use (the unit's own or a filed standard), the
// other units offered with why any cannot take it, the standards filed for
// the unit's model and firmware, and the report of the last try or apply.
// The model holds it as an optional field, present while the sheet is open;
// `running` is set while one of its engine steps runs, and no other starts.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/appmodel/states/template_candidate.hpp"
#include "veltrix/appmodel/states/template_source.hpp"
#include "veltrix/tasks/template/saved_template.hpp"
#include "veltrix/tasks/template/apply_report.hpp"
#include "veltrix/tasks/template/settings_template.hpp"

namespace veltrix::appmodel {

struct TemplateState {
  // Which opening of the sheet this is (sheet_opening.hpp): every step's
  // answer goes only to the opening that asked.
  std::uint64_t opening = 0;
  std::string uid;    // the reference unit
  std::string title;  // its sidebar title
  std::optional<tasks::template_::SettingsTemplate> template_;  // none until read
  std::vector<TemplateCandidate> candidates;  // the other units, in sidebar order
  bool running = false;
  std::optional<tasks::template_::ApplyReport> result;  // the last try or apply
  TemplateSource source;
  // the reference unit's own template, kept for switching back to it
  std::optional<tasks::template_::SettingsTemplate> unit_template;
  std::vector<tasks::template_::SavedTemplate> filed;  // standards on offer
  std::optional<std::string> just_filed;  // the name of the standard filed from this sheet

  // The UIDs of the candidates chosen, in list order.
  std::vector<std::string> chosen() const;

  friend bool operator==(const TemplateState&, const TemplateState&) = default;
};

}  // namespace veltrix::appmodel
