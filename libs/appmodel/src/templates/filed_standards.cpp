// The filed standards sheet: the standards listed with the captures folder
// they live in, one forgotten after the sheet asked, and their folder shown
// in the file manager.

#include "line_answer.hpp"
#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/client/line/line_client.hpp"

namespace veltrix::appmodel {

namespace {

// The sheet as it was opened with `id`, still open.
std::function<bool(const AppModel&)> standards_open(QUuid id) {
  return [id](const AppModel& model) {
    return model.repair_model().standards() && model.repair_model().standards()->id == id;
  };
}

template <class Change>
void change_standards(AppModel& model, Change change) {
  StandardsState sheet = *model.repair_model().standards();
  change(sheet);
  model.repair_model().set_standards(sheet);
}

}  // namespace

void RepairModel::show_standards() {
  if (!model_.client()) return;
  StandardsState sheet;
  sheet.id = QUuid::createUuid();
  set_standards(sheet);
  auto open = standards_open(sheet.id);
  model_.run([this]() -> QCoro::Task<> { return reload_standards(); },
             [this, open] {
               if (open(model_)) set_standards(std::nullopt);
             });
}

QCoro::Task<> RepairModel::reload_standards() {
  LineClientPtr line = model_.client();
  if (!line || !standards()) co_return;
  AppModel::Guard held = model_.guard();
  auto open = standards_open(standards()->id);
  auto reading_dir = answer_of(line->captures_dir());
  std::optional<std::string> dir = co_await reading_dir;
  if (!held.holds(open)) co_return;
  change_standards(model_, [&](StandardsState& sheet) { sheet.dir = dir; });
  auto listing = answer_of(line->saved_templates());
  auto filed = co_await listing;  // a failure leaves the list and `loading` as they were
  if (!held.holds(open)) co_return;
  change_standards(model_, [&](StandardsState& sheet) {
    sheet.filed = std::move(filed);
    sheet.loading = false;
  });
}

void RepairModel::delete_standard(const std::string& path) {
  if (!model_.client()) return;
  // The question goes before the file does.
  if (standards()) change_standards(model_, [](StandardsState& sheet) { sheet.deleting.reset(); });
  model_.run([this, path]() -> QCoro::Task<> {
    LineClientPtr line = model_.client();
    if (!line) co_return;
    AppModel::Guard held = model_.guard();
    auto deleting = answer_of(line->delete_template(path));
    co_await deleting;
    if (!held.holds()) co_return;
    auto reloading = reload_standards();
    co_await reloading;
  });
}

void RepairModel::reveal_standards_folder() {
  if (!standards()) return;
  std::optional<std::string> folder = standards()->folder();
  if (!folder) return;
  model_.services().platform->reveal_in_file_manager(QString::fromStdString(*folder));
}

}  // namespace veltrix::appmodel
