// DmxSlotModel: the slot table's rows and their texts.

#include "veltrix/ui/output/dmx_slot_model.hpp"

#include <algorithm>

#include "veltrix/ui/output/dmx_rules.hpp"

namespace veltrix::ui {
namespace {

// Holds the table's rows and answers a view's questions about them, role by role. set_rows() is
// the one place that changes them: it compares channels in order, replaces the rows under a reset
// when the list differs, and otherwise updates in place. Nothing is edited through the model, so a
// new level shows only once a caller hands in rows that carry it.
bool same_channels(const std::vector<appmodel::DmxRow>& a, const std::vector<appmodel::DmxRow>& b) {
  return std::equal(
      a.begin(), a.end(), b.begin(), b.end(),
      [](const appmodel::DmxRow& x, const appmodel::DmxRow& y) { return x.channel == y.channel; });
}

}  // namespace

DmxSlotModel::DmxSlotModel(QObject* parent) : QAbstractTableModel(parent) {}

void DmxSlotModel::set_rows(const std::vector<appmodel::DmxRow>& rows) {
  // A reset makes a view drop its current cell, so it is kept for a changed channel list; while
  // only levels or texts change, the keyboard stays where it was. Past this test both lists have
  // the same size, which the indexing below relies on.
  if (!same_channels(rows_, rows)) {
    beginResetModel();
    rows_ = rows;
    endResetModel();
    return;
  }
  // Runs of changed rows, each reported once.
  int first = -1;
  // Runs one step past the last row so that a run reaching the end is reported too. With rows 1, 2
  // and 4 of 5 changed, i = 3 reports 1 to 2 and i = 5 reports 4 alone.
  for (int i = 0; i <= static_cast<int>(rows.size()); ++i) {
    const bool changed = i < static_cast<int>(rows.size()) &&
                         !(rows_[static_cast<std::size_t>(i)] == rows[static_cast<std::size_t>(i)]);
    if (changed) {
      // Stored before the signal goes out, since a view may read the row back while handling it.
      rows_[static_cast<std::size_t>(i)] = rows[static_cast<std::size_t>(i)];
      if (first < 0) first = i;
    } else if (first >= 0) {
      Q_EMIT dataChanged(index(first, 0), index(i - 1, ColumnCount - 1));
      first = -1;
    }
  }
}

int DmxSlotModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int DmxSlotModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant DmxSlotModel::data(const QModelIndex& index, int role) const {
  // Only the row is checked here; an unknown column falls to the defaults below.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const appmodel::DmxRow& r = row(index.row());
  const QString dash = QStringLiteral("—");
  switch (role) {
    case Qt::DisplayRole:
      switch (index.column()) {
        case Channel:
          return QString::number(r.channel);
        case Landing:
          return r.landing ? QString::number(*r.landing) : dash;
        case Name:
          return QString::fromStdString(r.label);
        case Level:
          return r.level ? QString::number(*r.level) : dash;
        case Meaning:
          return QString::fromStdString(r.meaning().value_or(std::string()));
        default:
          return {};
      }
    case Qt::ToolTipRole:
      switch (index.column()) {
        case Name:
          return label_mark_tooltip(r.label_source);
        case Level:
          if (!r.level)
            return tr(
                "The fixture reported no default for this slot, so nothing is sent for it until "
                "you set a "
                "level.");
          return {};
        case Reset:
          return differs_from_default(r) ? reset_help(r) : QString();
        case Meaning:
          return bands_tooltip(r);
        default:
          return {};
      }
    case Qt::AccessibleTextRole:
      switch (index.column()) {
        case Landing:
          return r.landing ? QString::number(*r.landing) : tr("None");
        case Level:
          return r.level ? QString::number(*r.level) : tr("No default");
        case Slider:
          // A slot without a level reads as 0, the value the table's keys also step from.
          return QString::number(r.level.value_or(0));
        case Reset:
          return differs_from_default(r) ? tr("Reset channel %1").arg(r.channel) : QString();
        default:
          // Other columns are read out as they are displayed.
          return data(index, Qt::DisplayRole);
      }
    case Qt::AccessibleDescriptionRole:
      if (index.column() == Reset && differs_from_default(r)) return reset_help(r);
      return {};
    case Qt::TextAlignmentRole:
      if (index.column() == Channel || index.column() == Landing)
        return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
      return static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter);
    default:
      return {};
  }
}

QVariant DmxSlotModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::DisplayRole) {
    switch (section) {
      case Channel:
        return tr("Ch");
      case Landing:
        return tr("DMX");
      case Name:
        return tr("Slot");
      // The title stands over the slider; the Level column's own header stays empty.
      case Slider:
        return tr("Level");
      default:
        return QString();
    }
  }
  if (role == Qt::TextAlignmentRole)
    return static_cast<int>(
        (section == Channel || section == Landing ? Qt::AlignRight : Qt::AlignLeft) |
        Qt::AlignVCenter);
  return {};
}

Qt::ItemFlags DmxSlotModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // Enabled is what lets a cell become the current one, which the table's keys need.
  return Qt::ItemIsEnabled;
}

}  // namespace veltrix::ui
