// The wire-log window's table of one page.

#include "veltrix/ui/wirelog/wire_rows_model.hpp"

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <algorithm>
#include <cmath>

#include "veltrix/ui/toolbox/text_size.hpp"
#include "veltrix/ui/toolbox/column_share.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"
#include "veltrix/ui/wirelog/wire_rows.hpp"

namespace veltrix::ui {
namespace {

constexpr std::size_t Sent = WireRowsModel::Sent;

}  // namespace

std::array<int, 6> wire_column_widths(double scale, int room, const std::array<int, 6>& texts,
                                      const std::array<int, 6>& heads) {
  struct Range {
    int least, ideal;
  };
  constexpr Range kRanges[] = {{40, 40}, {72, 72}, {64, 64}, {180, 230}, {90, 210}, {200, 260}};
  const auto at_scale = [scale](int points) { return static_cast<int>(std::lround(points * text_ratio(scale))); };
  std::vector<SharedColumn> columns;
  std::vector<SharedColumn> to_texts;
  std::vector<int> cuts;
  int whole = 0;  // every column whole and at least its least
  for (std::size_t column = 0; column < texts.size(); ++column) {
    const bool may_cut = column >= Sent;
    const int part_least = at_scale(kRanges[column].least);
    const int kept = std::max(part_least, texts[column]);
    whole += kept;
    columns.push_back({std::max(at_scale(kRanges[column].ideal), kept), kept});
    to_texts.push_back({kept, texts[column]});
    // The number and the times stay whole; what was sent, to whom and what
    // came back may be cut, down to their least (or their texts, where
    // those are narrower) and their heads.
    cuts.push_back(may_cut ? std::max(heads[column], std::min(part_least, texts[column])) : texts[column]);
  }
  // Short of every column whole, each gives up what it has over its texts
  // before any text is cut, then those that may be cut are, down to their
  // least at the scale (their texts where narrower).
  int cut = 0;
  for (const int each : cuts) cut += each;
  std::array<int, 6> widths{};
  if (whole <= room || cut <= room) {
    const std::vector<int> shared = whole <= room ? share_widths(columns, room) : share_widths(to_texts, room, cuts);
    std::copy(shared.begin(), shared.end(), widths.begin());
    return widths;
  }
  // Short of that too (a large text on a small screen), they give way further
  // rather than the table scrolling sideways: to whom first, then what was
  // sent, then what came back, each down to its head; short of every head,
  // each its head (the table scrolls).
  std::copy(cuts.begin(), cuts.end(), widths.begin());
  int over = cut - room;
  for (const std::size_t column : {std::size_t{WireRowsModel::To}, Sent, std::size_t{WireRowsModel::CameBack}}) {
    const int floor = std::min(widths[column], heads[column]);
    const int given = std::min(over, widths[column] - floor);
    widths[column] -= given;
    over -= given;
  }
  return widths;
}

void WireRowsModel::set_rows(std::vector<state::wire::WireRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

void WireRowsModel::set_text_scale(double scale) {
  if (scale == scale_) return;
  scale_ = scale;
  if (!rows_.empty())
    Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1), {Qt::FontRole});
}

std::optional<int> WireRowsModel::row_of(std::uint64_t number) const {
  for (std::size_t row = 0; row < rows_.size(); ++row)
    if (rows_[row].number == number) return static_cast<int>(row);
  return std::nullopt;
}

int WireRowsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int WireRowsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant WireRowsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const auto& row = rows_[static_cast<std::size_t>(index.row())];
  const auto column = static_cast<Column>(index.column());
  switch (role) {
    case Qt::DisplayRole:
      switch (column) {
        case Number:
          return QString::number(row.number);
        case Time:
          return wire_seconds(row.at_us);
        case Took:
          return wire_millis(row.elapsed_us);
        case Sent:
          return wire_sent(row);
        case To:
          return wire_target(row);
        case CameBack:
          return wire_answer(row);
        case ColumnCount:
          break;
      }
      break;
    case Qt::ForegroundRole:
      if (column == Number || column == Took) return secondary_text(QGuiApplication::palette());
      if (column == CameBack)
        if (const auto colour = wire_answer_colour(row)) return severity_colour(*colour);
      break;
    case Qt::FontRole:
      if (column == To) return view_font(scale_, TextStyle::Caption, std::nullopt, true);
      if (column == Number || column == Time || column == Took)
        return view_font(scale_, TextStyle::Body, std::nullopt, false, true);
      break;
    case Qt::TextAlignmentRole:
      if (column == Number || column == Time || column == Took)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
      break;
    default:
      break;
  }
  return {};
}

QVariant WireRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* const titles[] = {"#", "Time", "Took", "Sent", "To", "Came back"};
  if (section < 0 || section >= ColumnCount) return {};
  return QCoreApplication::translate("WireLog", titles[section]);
}

}  // namespace veltrix::ui
