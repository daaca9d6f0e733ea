// LoadReportSection: the time line, the sensors' table, what appeared.

#include "veltrix/ui/monitor/load_report_section.hpp"

#include <QtCore/QAbstractTableModel>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

#include "veltrix/client/tasks/sensor_key.hpp"
#include "veltrix/ui/monitor/load_texts.hpp"
#include "veltrix/ui/monitor/monitor_cells.hpp"
#include "veltrix/ui/monitor/session_summary_view.hpp"
#include "veltrix/ui/toolbox/edit_sheet.hpp"
#include "veltrix/ui/toolbox/locale_lists.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/severity_dot.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"

namespace veltrix::ui {
namespace {

using tasks::load::SensorMovement;

// One row per sensor in the report's order: its dot, name, before, after, change.
class MovementsModel final : public QAbstractTableModel {
 public:
  // Keeps a reference to the movements, not a copy. The vector must outlive the model's use and
  // stay unchanged, because the model sends no signal when rows come or go.
  MovementsModel(const std::vector<SensorMovement>& movements, client::TemperatureUnit temperature, QObject* parent)
      : QAbstractTableModel(parent), movements_(movements), temperature_(temperature) {}

  int rowCount(const QModelIndex& parent = {}) const override {
    // A valid parent is a cell, and cells in a flat table have no children, hence 0 here and in
    // columnCount().
    return parent.isValid() ? 0 : static_cast<int>(movements_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 5; }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal) return {};
    // The five titles, the 5 in columnCount() and the cases in data() describe the same columns
    // and must change together. Column 0 has an empty title, so its name is given to assistive
    // technology through the role below.
    static const char* const heads[] = {"", "Sensor", "Before", "After", "Change"};
    if (role == Qt::DisplayRole && section >= 0 && section < 5)
      return QCoreApplication::translate("LoadReportSection", heads[section]);
    if (role == Qt::AccessibleTextRole && section == 0) return QCoreApplication::translate("LoadReportSection", "Status");
    return {};
  }

  QVariant data(const QModelIndex& index, int role) const override {
    // An index past the last row gives an empty value instead of reading beyond the vector.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const SensorMovement& m = movements_[static_cast<std::size_t>(index.row())];
    const std::string locale = current_locale_tag();
    // Column 0 has no display text, as it falls to the default case below. Its severity goes out
    // as a number under a role of its own, and in words for assistive technology.
    if (role == SeverityCellRole && index.column() == 0) return static_cast<int>(m.severity_after);
    if (role == Qt::AccessibleTextRole && index.column() == 0) return spoken(m.severity_after);
    // Only an unmoved sensor gets its own spoken text for the change; for a moved one this role
    // stays empty. The same cells are set in the secondary colour further down.
    if (role == Qt::AccessibleTextRole && index.column() == 4 && !m.moved) return load_no_change_spoken();
    if (role == Qt::DisplayRole) {
      switch (index.column()) {
        case 1:
          return QString::fromStdString(client::sensor_display_name(m.sub_device, m.name));
        case 2:
          return load_before(m, temperature_, locale);
        case 3:
          return load_after(m, temperature_, locale);
        case 4:
          return load_change(m, temperature_, locale);
        default:
          return {};
      }
    }
    if (role == Qt::ForegroundRole && index.column() == 4 && !m.moved)
      return secondary_text(QPalette());
    // Before, after and change line up on the right, so that their equal-width digits stand under
    // each other.
    if (role == Qt::TextAlignmentRole && index.column() >= 2) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
  }

 private:
  const std::vector<SensorMovement>& movements_;
  client::TemperatureUnit temperature_;
};

}  // namespace

// Builds the whole section once from a finished report; nothing here updates it later, so another
// report needs another section. The parameter is moved into report_ first, and the body must read
// report_, since the parameter no longer holds the data.
LoadReportSection::LoadReportSection(tasks::load::LoadReport report, std::int64_t since_ms,
                                     client::TemperatureUnit temperature, QWidget* parent)
    : QWidget(parent), report_(std::move(report)) {
  setObjectName(QStringLiteral("loadReportSection"));
  QVBoxLayout* column = stack_in(this, 8);

  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  head->addWidget(plain_label(tr("Under load"), ScaledFont{TextStyle::Headline}, this), 0, Qt::AlignBaseline);
  time_line_ = plain_label(load_time_line(report_, since_ms), ScaledFont{TextStyle::Body, std::nullopt, false, true},
                           this, true);
  time_line_->setObjectName(QStringLiteral("loadTimeLine"));
  head->addWidget(time_line_, 0, Qt::AlignBaseline);
  head->addStretch(1);
  column->addLayout(head);

  // The warning line is created only when the output did not end; otherwise not_ended_ is not
  // assigned here.
  if (!report_.output_ended) {
    not_ended_ = symbol_line(QStringLiteral("exclamationmark.octagon.fill"),
                             tr("Output could not be ended from here. Unplug the widget or power the fixture down."),
                             ScaledFont{TextStyle::Body}, severity_colour(SeverityColour::Fault, palette()), this,
                             QStringLiteral("loadNotEnded"));
    column->addWidget(not_ended_);
  }
  column->addWidget(plain_label(QString::fromStdString(report_.summary.text()), ScaledFont{TextStyle::Body}, this,
                                false, true));

  table_ = new QTableView(this);
  table_->setTabKeyNavigation(false);  // Tab goes on to the next control
  table_->setObjectName(QStringLiteral("loadMovements"));
  // The model refers to the vector inside report_, the section's own copy, and belongs to the
  // table.
  table_->setModel(new MovementsModel(report_.movements, temperature, table_));
  // Every cell in the body font at the window's scale, its digits of equal width.
  scale_font(table_, ScaledFont{TextStyle::Body, std::nullopt, false, true});
  make_monitor_table(table_);
  // 28 pixels a row plus 36 for the header and what surrounds the rows: five sensors give 176. The
  // 28 has to match the section size set on the next line, or rows would be cut off or leave a
  // gap.
  table_->setFixedHeight(28 * static_cast<int>(report_.movements.size()) + 36);
  table_->verticalHeader()->setDefaultSectionSize(28);
  const double scale = text_scale_of(parent);
  QHeaderView* header = table_->horizontalHeader();
  // The dot's column keeps its width, and the sensor name takes up the room the others leave.
  header->setSectionResizeMode(0, QHeaderView::Fixed);
  header->resizeSection(0, severity_dot_column(table_->font()));
  header->setSectionResizeMode(1, QHeaderView::Stretch);
  header->setMinimumSectionSize(14);
  header->resizeSection(1, static_cast<int>(160 * text_ratio(scale)));
  header->resizeSection(2, static_cast<int>(70 * text_ratio(scale)));
  header->resizeSection(3, static_cast<int>(90 * text_ratio(scale)));
  header->resizeSection(4, static_cast<int>(70 * text_ratio(scale)));
  // The sum of the text columns' widths set above, scaled once, plus 14 for the dot: at a ratio of
  // 1 this is 404, at 1.5 it is 599. Change a column's width and this sum has to follow.
  table_->setMinimumWidth(14 + static_cast<int>((160 + 70 + 90 + 70) * text_ratio(scale)));
  column->addWidget(table_);

  // The heading appears only if there is something to list under it.
  if (!report_.status_appeared.empty()) {
    column->addWidget(plain_label(tr("Appeared under output"), ScaledFont{TextStyle::Subheadline, QFont::DemiBold}, this));
    for (const auto& entry : report_.status_appeared) {
      auto* row = new QHBoxLayout;
      row->setSpacing(6);
      row->addWidget(new SeverityDot(entry.severity, this), 0, Qt::AlignVCenter);
      QLabel* text = plain_label(active_status_text(entry, temperature), ScaledFont{TextStyle::Body}, this, false, true);
      // status_lines() finds these labels by this name; a rename here must be made there too.
      text->setObjectName(QStringLiteral("loadStatus"));
      row->addWidget(text, 1);
      column->addLayout(row);
    }
  }
  // Walks pointers to the two lists, which avoids copying them. Problems come before notes, and
  // both kinds get the same object name, so closing_lines() returns them as one run.
  for (const auto* list : {&report_.problems, &report_.notes})
    for (const auto& sentence : *list) {
      QLabel* line = plain_label(QString::fromStdString(sentence.text()), ScaledFont{TextStyle::Callout}, this, true, true);
      line->setObjectName(QStringLiteral("loadClosing"));
      column->addWidget(line);
    }
}

// Reads the texts back from the labels rather than from report_, so the answer is what the section
// displays, in the order the labels were added. Without such labels the list is empty.
QStringList LoadReportSection::status_lines() const {
  QStringList out;
  for (const QLabel* label : findChildren<QLabel*>(QStringLiteral("loadStatus"))) out << label->text();
  return out;
}

QStringList LoadReportSection::closing_lines() const {
  QStringList out;
  for (const QLabel* label : findChildren<QLabel*>(QStringLiteral("loadClosing"))) out << label->text();
  return out;
}

}  // namespace veltrix::ui
