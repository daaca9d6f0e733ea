// The filed standards sheet: the standards listed with the captures folder
// they live in, one forgotten after the sheet asked, and their folder shown
// in the file manager.

#include "line_answer.hpp"
#include "veltrix/appmodel/app_model.hpp"

namespace veltrix::appmodel {

namespace {

// The sheet as it was opened with `id`, still open.
std::function<bool(const AppModel&)> standards_open(QUuid id) {
  return [id](const AppModel& model) { return model.standards() && model.standards()->id == id; };
}

template <class Change>
void change_standards(AppModel& model, Change change) {
  StandardsState sheet = *model.standards();
  change(sheet);
  model.set_standards(sheet);
}

}  // namespace

void AppModel::show_standards() {
  if (!client()) return;
  StandardsState sheet;
  sheet.id = QUuid::createUuid();
  set_standards(sheet);
  auto open = standards_open(sheet.id);
  run([this]() -> QCoro::Task<> { return reload_standards(); },
      [this, open] {
        if (open(*this)) set_standards(std::nullopt);
      });
}

QCoro::Task<> AppModel::reload_standards() {
  LineClientPtr line = client();
  if (!line || !standards()) co_return;
  Guard held = guard();
  auto open = standards_open(standards()->id);
  auto reading_dir = answer_of(line->captures_dir());
  std::optional<std::string> dir = co_await reading_dir;
  if (!held.holds(open)) co_return;
  change_standards(*this, [&](StandardsState& sheet) { sheet.dir = dir; });
  auto listing = answer_of(line->saved_templates());
  auto filed = co_await listing;  // a failure leaves the list and `loading` as they were
  if (!held.holds(open)) co_return;
  change_standards(*this, [&](StandardsState& sheet) {
    sheet.filed = std::move(filed);
    sheet.loading = false;
  });
}

void AppModel::delete_standard(const std::string& path) {
  if (!client()) return;
  // The question goes before the file does.
  if (standards()) change_standards(*this, [](StandardsState& sheet) { sheet.deleting.reset(); });
  run([this, path]() -> QCoro::Task<> {
    LineClientPtr line = client();
    if (!line) co_return;
    Guard held = guard();
    auto deleting = answer_of(line->delete_template(path));
    co_await deleting;
    if (!held.holds()) co_return;
    auto reloading = reload_standards();
    co_await reloading;
  });
}

void AppModel::reveal_standards_folder() {
  if (!standards()) return;
  std::optional<std::string> folder = standards()->folder();
  if (!folder) return;
  services_.platform->reveal_in_file_manager(QString::fromStdString(*folder));
}

}  // namespace veltrix::appmodel
