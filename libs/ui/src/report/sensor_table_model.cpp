// The sensor table's rows.

#include "veltrix/ui/report/sensor_table_model.hpp"

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QPixmap>
#include <QtGui/QPixmapCache>

#include "veltrix/client/records/sensor_reading.hpp"
#include "veltrix/ui/toolbox/severity_dot.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"

namespace veltrix::ui {
namespace {

// The severity's dot: a 9-pixel circle in its mark colour, drawn once per
// colour and kept in the application's pixmap cache.
QPixmap sensor_severity_dot(Severity severity) {
  // The key holds the colour as eight hex digits, alpha first, so severities with the same mark
  // colour share one pixmap: opaque red gives "veltrix-sensor-dot-ffff0000".
  const QColor colour = severity_colour(mark_colour(severity));
  const QString key = QStringLiteral("veltrix-sensor-dot-%1").arg(colour.rgba(), 8, 16, QLatin1Char('0'));
  QPixmap pixmap;
  if (QPixmapCache::find(key, &pixmap)) return pixmap;
  pixmap = dot_pixmap(colour, 9);
  // The cache may refuse or later evict the pixmap. The local copy is returned either way, and a
  // later miss draws it again.
  QPixmapCache::insert(key, pixmap);
  return pixmap;
}

}  // namespace

SensorTableModel::SensorTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// Returns whether the table changed, so telling it the same readings and locale again costs no
// reset and the views keep their selection. `set_` lets the first call through even with no
// readings, which would otherwise equal the model's initial empty list.
bool SensorTableModel::set_readings(std::vector<findings::snapshot::SensorReading> readings,
                                    SensorLocale where) {
  if (set_ && readings == readings_ && where == where_) return false;
  // The readings and their cells are replaced inside one reset: a view that asked in between would
  // find the two lists at different lengths.
  beginResetModel();
  set_ = true;
  readings_ = std::move(readings);
  // Set before the cells are made, since cell() writes its values in `where_`.
  where_ = std::move(where);
  cells_.clear();
  cells_.reserve(readings_.size());
  for (const auto& reading : readings_) {
    std::array<CellText, ColumnCount>& row = cells_.emplace_back();
    // Every text is worked out once here, and data() only looks it up. A change to the readings or
    // the locale must therefore come through this method to be seen.
    for (int column = 0; column < ColumnCount; ++column) row[column] = cell(reading, column);
  }
  endResetModel();
  return true;
}

int SensorTableModel::rowCount(const QModelIndex& parent) const {
  // The table is flat: a valid parent is a cell, and cells have no children.
  return parent.isValid() ? 0 : static_cast<int>(readings_.size());
}

int SensorTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

CellText SensorTableModel::cell(const findings::snapshot::SensorReading& reading,
                                int column) const {
  switch (column) {
    case Status:
      // The status has no display text, since its dot stands there. The severity's word goes in
      // the second field.
      return {QString(), spoken(reading.severity)};
    case Sensor:
      return {QString::fromStdString(reading.name)};
    case Value:
      return value_cell(reading, where_);
    case Normal:
      return band_cell(reading, client::normal_ends(reading), where_);
    case Range:
      return band_cell(reading, client::range_ends(reading), where_);
    case Seen:
      return seen_cell(reading, where_);
    case Type:
      return {QString::fromStdString(reading.kind)};
    default:
      return {};
  }
}

QVariant SensorTableModel::data(const QModelIndex& index, int role) const {
  // Turns away invalid indexes, those of another model, those out of range and those with a
  // parent, so the unchecked lookups below stay within both lists.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const auto& reading = readings_[static_cast<std::size_t>(index.row())];
  const CellText& text = cells_[static_cast<std::size_t>(index.row())][index.column()];
  switch (role) {
    case Qt::DisplayRole:
      return text.text;
    case Qt::AccessibleTextRole:
      return text.spoken();
    case Qt::ToolTipRole:
      // Only the status needs a tooltip here: its dot shows no words.
      return index.column() == Status ? QVariant(text.spoken()) : QVariant();
    case Qt::DecorationRole:
      return index.column() == Status ? QVariant(sensor_severity_dot(reading.severity)) : QVariant();
    case Qt::ForegroundRole:
      // An empty QVariant leaves the text in the view's own colour.
      return text.secondary ? QVariant(secondary_text(QGuiApplication::palette())) : QVariant();
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::Alignment(Qt::AlignLeading | Qt::AlignVCenter));
    default:
      return {};
  }
}

QVariant SensorTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Rows get no heads: the base class would number them from 1.
  if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) return {};
  // Looked up by column number, so the order must match the column enum. The strings are only
  // marked here and are translated at each call, in the language then installed.
  static const char* const titles[ColumnCount] = {
      QT_TRANSLATE_NOOP("Report", "Status"), QT_TRANSLATE_NOOP("Report", "Sensor"),
      QT_TRANSLATE_NOOP("Report", "Value"),  QT_TRANSLATE_NOOP("Report", "Normal"),
      QT_TRANSLATE_NOOP("Report", "Range"),  QT_TRANSLATE_NOOP("Report", "Seen"),
      QT_TRANSLATE_NOOP("Report", "Type")};
  // The status column's head is blank on screen, and its title goes to the accessible text alone.
  if (role == Qt::DisplayRole)
    return section == Status ? QString() : QCoreApplication::translate("Report", titles[section]);
  if (role == Qt::AccessibleTextRole) return QCoreApplication::translate("Report", titles[section]);
  // A head cut to its column reads whole in its tooltip.
  if (role == Qt::ToolTipRole && section != Status) return QCoreApplication::translate("Report", titles[section]);
  return {};
}

}  // namespace veltrix::ui
