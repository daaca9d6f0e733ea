// What a line plan says of a block of units: its name and rows for screen
// readers and the channel map, where the plan puts it, and its mode labels.

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>
#include <algorithm>

#include "personality_label.hpp"
#include "veltrix/appmodel/states/line_plan_state.hpp"

namespace veltrix::appmodel {

namespace {

QString spoken_plan_tr(const char* text) {
  return QCoreApplication::translate("LinePlan", text);
}

QString number(std::int64_t n) {
  return QString::number(static_cast<qlonglong>(n));
}

}  // namespace

// The name is the first unit's label, or its uid when it has no label or is not in the plan.
std::string LinePlanState::spoken_name(const std::vector<std::string>& uids) const {
  if (uids.empty()) return {};
  const LineUnit* first = unit(uids.front());
  const QString name = QString::fromStdString(first && first->label ? *first->label : uids.front());
  std::vector<std::int64_t> rows;
  for (const std::string& uid : uids)
    if (auto row = row_of(uid)) rows.push_back(*row);
  // Uids the plan does not list add no row, so a block with one known row or none is spoken as a
  // single unit, by its first uid.
  if (rows.size() < 2)
    return spoken_plan_tr("row %1, %2")
        .arg(number(row_of(uids.front()).value_or(0)), name)
        .toStdString();
  const auto [low, high] = std::minmax_element(rows.begin(), rows.end());
  const auto count = static_cast<std::int64_t>(rows.size());
  QString part;
  // Rows 3, 4 and 5 give 5 - 3 + 1 = 3, the count, and read as a range; rows 3 and 5 give 3
  // against 2 and are listed.
  if (*high - *low + 1 == count) {
    part = spoken_plan_tr("rows %1 to %2").arg(number(*low), number(*high));
  } else {
    QStringList listed;
    for (std::int64_t row : rows) listed << number(row);
    part = spoken_plan_tr("rows %1").arg(listed.join(QStringLiteral(", ")));
  }
  // One arg call fills all three markers at once, so a percent sign in a label is not taken for a
  // marker.
  return spoken_plan_tr("%1, a stack of %2, %3").arg(part, number(count), name).toStdString();
}

// The first unit's check speaks for the block's slots and refusals, while overlaps are gathered
// for every uid given. Without a check there is nothing to say and the text is empty.
std::string LinePlanState::spoken_place(const std::vector<std::string>& uids) const {
  if (uids.empty()) return {};
  QStringList parts;
  const UnitCheck* first = check_of(uids.front());
  if (first && first->to && first->to->footprint && *first->to->footprint > 0) {
    const std::int64_t start = first->to->address;
    // The end slot is included: start 10 with footprint 4 reads 10 to 13.
    parts
        << spoken_plan_tr("%1 to %2").arg(number(start), number(start + *first->to->footprint - 1));
  }
  if (checked) {
    auto listed = [&](const rdm::Uid& uid) {
      return std::find(uids.begin(), uids.end(), uid.to_string()) != uids.end();
    };
    for (const auto& overlap : checked->overlaps) {
      const bool has_a = listed(overlap.a);
      // Only pairs with exactly one unit in the block count; overlaps within it, or wholly between
      // others, are passed over.
      if (has_a == listed(overlap.b)) continue;
      const std::int64_t other = row_of((has_a ? overlap.b : overlap.a).to_string()).value_or(0);
      const QString text =
          overlap.stacked ? spoken_plan_tr("stacked with row %1").arg(number(other))
                          : spoken_plan_tr("overlaps row %1 on %2 to %3")
                                .arg(number(other), number(overlap.first), number(overlap.last));
      // Several units of a stack can meet the same row on the same slots, which is said once.
      if (!parts.contains(text)) parts << text;
    }
  }
  if (first)
    for (const auto& refusal : first->refusals) parts << QString::fromStdString(refusal.text());
  return parts.join(QStringLiteral(", ")).toStdString();
}

std::string LinePlanState::describe(const LineUnit& unit, std::int64_t personality) {
  return personality_label(unit.personalities, personality);
}

}  // namespace veltrix::appmodel
