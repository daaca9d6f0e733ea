// The filed standards sheet: the standards listed with the captures folder
// they live in, one forgotten after the sheet asked, and their folder shown
// in the file manager.

#include "answer_while.hpp"
#include "line_answer.hpp"
#include "line_of.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/client/line/repair_line.hpp"

namespace veltrix::appmodel {

namespace {

// The sheet as it was opened with `id`, still open.
std::function<bool()> standards_open(const RepairModel& repair, QUuid id) {
  return [&repair, id] { return repair.standards() && repair.standards()->id == id; };
}

// The open sheet with `change` made to it, written through the model's `write`.
template <class Change>
void change_standards(RepairModel& repair,
                      void (RepairModel::*write)(const std::optional<StandardsState>&),
                      Change change) {
  StandardsState sheet = *repair.standards();
  change(sheet);
  (repair.*write)(sheet);
}

}  // namespace

void RepairModel::show_standards() {
  if (!actions_.client()) return;
  StandardsState sheet;
  sheet.id = QUuid::createUuid();
  set_standards(sheet);
  auto open = standards_open(*this, sheet.id);
  actions_.run([this]() -> QCoro::Task<> { return reload_standards(); },
               [this, open] {
                 if (open()) set_standards(std::nullopt);
               });
}

QCoro::Task<> RepairModel::reload_standards() {
  LineOf<client::RepairLine> line = actions_.client();
  if (!line || !standards()) co_return;
  ModelGuard held = actions_.guard();
  auto open = standards_open(*this, standards()->id);
  auto reading_dir = answer_while(held, line->captures_dir(), open);
  std::optional<std::optional<std::string>> dir = co_await reading_dir;
  if (!dir) co_return;
  change_standards(*this, &RepairModel::set_standards,
                   [&](StandardsState& sheet) { sheet.dir = *dir; });
  auto listing = answer_while(held, line->saved_templates(), open);
  auto filed = co_await listing;  // a failure leaves the list and `loading` as they were
  if (!filed) co_return;
  change_standards(*this, &RepairModel::set_standards, [&](StandardsState& sheet) {
    sheet.filed = std::move(*filed);
    sheet.loading = false;
  });
}

void RepairModel::ask_delete_standard(const tasks::template_::SavedTemplate& standard) {
  if (!standards()) return;
  change_standards(*this, &RepairModel::set_standards,
                   [&](StandardsState& sheet) { sheet.deleting = standard; });
}

void RepairModel::cancel_delete_standard() {
  if (!standards()) return;
  change_standards(*this, &RepairModel::set_standards,
                   [](StandardsState& sheet) { sheet.deleting.reset(); });
}

void RepairModel::delete_standard(const std::string& path) {
  if (!actions_.client()) return;
  // The question goes before the file does.
  if (standards())
    change_standards(*this, &RepairModel::set_standards,
                     [](StandardsState& sheet) { sheet.deleting.reset(); });
  actions_.run([this, path]() -> QCoro::Task<> {
    LineOf<client::RepairLine> line = actions_.client();
    if (!line) co_return;
    ModelGuard held = actions_.guard();
    auto deleting = answer_while(held, line->delete_template(path));
    std::optional<bool> deleted = co_await deleting;
    if (!deleted) co_return;
    auto reloading = reload_standards();
    co_await reloading;
  });
}

void RepairModel::reveal_standards_folder() {
  if (!standards()) return;
  std::optional<std::string> folder = standards()->folder();
  if (!folder) return;
  actions_.services().platform->reveal_in_file_manager(QString::fromStdString(*folder));
}

}  // namespace veltrix::appmodel
