#pragma once
// TemplateSheet: the sheet in which the technician takes one unit's
// writable settings, or the standard filed for its model and firmware, as a
// template, chooses the other units to bring to it, previews, applies, and
// files the template as the standard. Its states follow the model's
// template state: reading the unit's settings, the form, a preview's
// result (which applies to the same chosen units) and an apply's result.
// It keeps nothing of its own: it writes only the sheet state's closing and
// a candidate's choice (found by UID in the state of the moment); every
// other control calls the model. GUI thread.

#include <QtWidgets/QButtonGroup>
#include <string>
#include <vector>

#include "veltrix/appmodel/states/template_candidate.hpp"
#include "veltrix/appmodel/states/template_state.hpp"
#include "veltrix/tasks/template/saved_template.hpp"
#include "veltrix/ui/toolbox/edit_sheet.hpp"

namespace veltrix::appmodel {
class RepairModel;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class TemplateSheet final : public EditSheet {
  Q_OBJECT

 public:
  explicit TemplateSheet(appmodel::RepairModel& model, QWidget* parent = nullptr);

 private:
  void refresh();
  void refresh_sources(const appmodel::TemplateState& state);
  void refresh_settings(const appmodel::TemplateState& state);
  void refresh_candidates(const appmodel::TemplateState& state);
  void refresh_result(const appmodel::TemplateState& state);

  appmodel::RepairModel& model_;
  QLabel* subtitle_;
  QWidget* reading_;
  QWidget* form_;
  QWidget* sources_;
  QWidget* source_box_;
  QWidget* source_choices_ = nullptr;
  QButtonGroup* source_group_ = nullptr;
  std::optional<std::vector<tasks::template_::SavedTemplate>> shown_filed_;
  QWidget* settings_box_;
  QWidget* settings_ = nullptr;
  std::optional<tasks::template_::SettingsTemplate> shown_template_;
  QWidget* candidates_box_;
  QWidget* candidates_ = nullptr;
  std::optional<std::vector<appmodel::TemplateCandidate>> shown_candidates_;
  QWidget* just_filed_;
  QLabel* just_filed_text_;
  QWidget* result_box_;
  QWidget* result_ = nullptr;
  std::optional<std::pair<tasks::template_::ApplyReport, std::vector<appmodel::TemplateCandidate>>>
      shown_result_;
  QPushButton* file_;
  QPushButton* preview_;
  QPushButton* apply_;
  QPushButton* done_;
};

}  // namespace veltrix::ui
