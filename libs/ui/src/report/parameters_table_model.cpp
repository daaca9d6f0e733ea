// The parameters table's rows.

#include "veltrix/ui/report/parameters_table_model.hpp"

#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>

#include "veltrix/client/records/param_info.hpp"
#include "veltrix/ui/report/parameter_cells.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/text_size.hpp"

namespace veltrix::ui {
namespace {

// The value as one string for assistive technology, which cannot put it together from the separate
// labels of the cell.
QString value_spoken(const ValueCell& value) {
  return value.words ? *value.words + QStringLiteral("  ") + value.hex : value.hex;
}

}  // namespace

ParametersTableModel::ParametersTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// Replaces all rows in one reset. Views forget their indexes and the widgets set on them, so
// whoever placed such widgets has to place them again.
void ParametersTableModel::set_parameters(
    std::vector<findings::snapshot::ParamInfo> parameters) {
  beginResetModel();
  parameters_ = std::move(parameters);
  endResetModel();
}

void ParametersTableModel::set_text_scale(double scale) {
  // The same scale again changes no font, so the views are not told to repaint.
  if (scale == scale_) return;
  scale_ = scale;
  // Without rows there is no valid index to report: the last row would be -1. Naming only the font
  // role tells views that the texts themselves are unchanged.
  if (!parameters_.empty())
    Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::FontRole});
}

int ParametersTableModel::rowCount(const QModelIndex& parent) const {
  // The table is flat: a valid parent is a cell, and cells have no children.
  return parent.isValid() ? 0 : static_cast<int>(parameters_.size());
}

int ParametersTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant ParametersTableModel::data(const QModelIndex& index, int role) const {
  // An index beyond the last row gets an empty answer instead of reading past the end of the
  // vector.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const auto& param = parameters_[static_cast<std::size_t>(index.row())];
  // Read at each request and not stored, so the colours follow a change of the application's
  // palette.
  const QPalette palette = QGuiApplication::palette();
  switch (index.column()) {
    case Pid:
      if (role == Qt::DisplayRole) return QString::fromStdString(client::pid_hex(param));
      if (role == Qt::FontRole) return ScaledFont{TextStyle::Body, std::nullopt, true}.font(scale_);
      break;
    case NamedBy: {
      // The ui:: is needed: inside this class plain NamedBy is the column's enumerator, not the
      // struct.
      const ui::NamedBy by = named_by(param);
      if (role == Qt::DisplayRole) return by.text;
      if (role == Qt::AccessibleTextRole) return by.spoken;
      if (role == Qt::FontRole) return ScaledFont{TextStyle::Caption}.font(scale_);
      // An accented source takes the palette's highlight colour, any other the secondary one.
      if (role == Qt::ForegroundRole)
        return by.accent ? palette.color(QPalette::Highlight) : secondary_text(palette);
      break;
    }
    case Name:
      // The column shares the report's width: a name cut short reads whole in its tooltip.
      if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return parameter_name(param);
      break;
    case Type:
      if (role == Qt::DisplayRole) return type_text(param);
      if (role == Qt::ForegroundRole) return secondary_text(palette);
      break;
    case Value:
      // No display text here: a widget set by ParametersPart draws the value, and text painted by
      // the view would lie under it. The Metadata column works the same way.
      if (role == Qt::AccessibleTextRole) return value_spoken(value_cell(param));
      break;
    case Metadata:
      if (role == Qt::AccessibleTextRole) return metadata_form(param).title;
      break;
    default:
      break;
  }
  return {};
}

QVariant ParametersTableModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::DisplayRole) {
    switch (section) {
      case Pid:
        return tr("PID");
      case Name:
        return tr("Name");
      case Type:
        return tr("Type");
      case Value:
        return tr("Value");
      case Metadata:
        return tr("Metadata");
      default:
        // The NamedBy column ends up here and has an empty heading; its name is given below for
        // the accessible role alone.
        return QString();
    }
  }
  if (role == Qt::AccessibleTextRole && section == NamedBy) return tr("Named by");
  return {};
}

}  // namespace veltrix::ui
