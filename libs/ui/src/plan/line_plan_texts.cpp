// The line plan window's texts.

#include "veltrix/ui/plan/line_plan_texts.hpp"

#include <algorithm>

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>

#include "veltrix/client/changes/line_plan.hpp"
#include "veltrix/ui/toolbox/sheet_formats.hpp"

namespace veltrix::ui {

namespace {

// Words the line plan window from the plan's state: title, header, footer, row lists, slot ranges
// and the sending line. The functions read a LinePlanState and keep nothing, so they can be asked
// again on every refresh. change_count and plan_ok answer for the checked plan and count an
// unchecked one as having no changes and not being ok; the footer and the progress figures build
// on them.
QString line_plan_texts_tr(const char* text) {
  return QCoreApplication::translate("LinePlanWindow", text);
}
QString number(std::int64_t n) { return QString::number(static_cast<qlonglong>(n)); }

}  // namespace

QString plan_title(const std::optional<appmodel::LinePlanState>& plan) {
  if (!plan) return line_plan_texts_tr("Addresses and Modes");
  const QString base = plan->putting_back ? line_plan_texts_tr("Put Them Back")
                                          : line_plan_texts_tr("Addresses and Modes");
  if (!plan->universe) return base;
  return line_plan_texts_tr("%1 — Universe %2").arg(base, number(*plan->universe));
}

QString plan_header(const appmodel::LinePlanState& plan) {
  const QString line = plan.universe ? line_plan_texts_tr("Universe %1").arg(number(*plan.universe))
                                     : line_plan_texts_tr("This line");
  const auto chosen = static_cast<std::int64_t>(plan.units.size());
  if (plan.left_alone < 1)
    return line_plan_texts_tr("%1 · units chosen: %2").arg(line, number(chosen));
  return line_plan_texts_tr(
             "%1 · units chosen: %2 · left alone: %3, not read and not checked against the plan")
      .arg(line, number(chosen), number(plan.left_alone));
}

std::size_t change_count(const appmodel::LinePlanState& plan) {
  return plan.checked ? client::changes(*plan.checked).size() : 0;
}

bool plan_ok(const appmodel::LinePlanState& plan) { return plan.checked && client::ok(*plan.checked); }

QString editing_footer(const appmodel::LinePlanState& plan) {
  const std::size_t n = change_count(plan);
  // Tested before plan_ok, so a plan with no changes says so even while it is unchecked or has
  // faults.
  if (n == 0) return line_plan_texts_tr("No changes yet");
  return (plan_ok(plan)
              ? line_plan_texts_tr("Units changing: %1. Nothing has been sent.")
              : line_plan_texts_tr("Units changing: %1. Fix what is marked before continuing."))
      .arg(static_cast<qulonglong>(n));
}

// Joins neighbouring rows into runs: 7, 2, 3, 1 is sorted to 1, 2, 3, 7 and written "Rows 1–3, 7".
// The list is taken by value, so sorting leaves the caller's order alone. Rows are expected once
// each, as a repeated one would open a run of its own.
QString stack_rows(std::vector<std::int64_t> rows) {
  std::sort(rows.begin(), rows.end());
  std::vector<std::pair<std::int64_t, std::int64_t>> runs;
  for (std::int64_t row : rows) {
    if (!runs.empty() && row == runs.back().second + 1)
      runs.back().second = row;
    else
      runs.emplace_back(row, row);
  }
  QStringList written;
  for (const auto& [start, end] : runs)
    written << (start == end ? number(start) : QStringLiteral("%1–%2").arg(number(start), number(end)));
  const QString joined = written.join(QStringLiteral(", "));
  // Counts rows and not runs: 1–3 is a single run but still reads "Rows".
  return rows.size() == 1 ? line_plan_texts_tr("Row %1").arg(joined)
                          : line_plan_texts_tr("Rows %1").arg(joined);
}

std::vector<std::int64_t> stack_row_numbers(const tasks::edit::plan::PlanStack& stack,
                                            const appmodel::LinePlanState& plan) {
  std::vector<std::int64_t> rows;
  // A unit the plan has no row for is left out, so the result can be shorter than the stack.
  for (const rdm::Uid& uid : stack.uids)
    if (auto row = plan.row_of(uid.to_string())) rows.push_back(*row);
  return rows;
}

// The last slot is address + footprint - 1: address 101 with footprint 16 gives 101–116. With the
// footprint unknown or 0 there is no end to work out, and the address stands alone.
QString slot_range(const tasks::edit::plan::Setting& setting) {
  if (!setting.footprint || *setting.footprint <= 0) return address3(setting.address);
  return QStringLiteral("%1–%2").arg(address3(setting.address), address3(setting.address + *setting.footprint - 1));
}

// The trailing space belongs to the prefix, so callers can put it before any text and get no stray
// space when the unit has no row.
QString row_prefix(const appmodel::LinePlanState& plan, const std::string& uid) {
  const auto row = plan.row_of(uid);
  return row ? line_plan_texts_tr("%1. ").arg(number(*row)) : QString();
}

// The total is held at 1 or more, because a QProgressBar with the range 0 to 0 turns into a busy
// indicator. Before sending has begun, the change count stands in for the total.
std::pair<std::int64_t, std::int64_t> send_progress(const appmodel::LinePlanState& plan) {
  if (!plan.progress) return {0, std::max<std::int64_t>(1, static_cast<std::int64_t>(change_count(plan)))};
  return {static_cast<std::int64_t>(plan.progress->rows.size()),
          std::max<std::int64_t>(1, static_cast<std::int64_t>(plan.progress->of))};
}

std::optional<QString> sending_line(const appmodel::LinePlanState& plan) {
  if (!plan.progress || !plan.progress->sending) return std::nullopt;
  const std::string uid = plan.progress->sending->to_string();
  const auto* unit = plan.unit(uid);
  const QString name = QString::fromStdString(unit && unit->label ? *unit->label : uid);
  const auto [done, total] = send_progress(plan);
  // The finished rows number done, so the unit in hand is the next one: 3 results of 8 read
  // "Sending 4 of 8". A unit without a label goes by its UID.
  return line_plan_texts_tr("Sending %1 of %2: %3%4")
      .arg(number(done + 1), number(total), row_prefix(plan, uid), name);
}

}  // namespace veltrix::ui
