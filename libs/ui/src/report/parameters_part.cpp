// The parameters disclosure: heading row and table.

#include "veltrix/ui/report/parameters_part.hpp"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

#include "report_table.hpp"
#include "report_text.hpp"
#include "user_locale.hpp"
#include "veltrix/ui/report/metadata_button.hpp"
#include "veltrix/ui/report/parameter_cells.hpp"
#include "veltrix/ui/report/report_parts.hpp"
#include "veltrix/ui/toolbox/disclosure_button.hpp"
#include "veltrix/ui/toolbox/elided_label.hpp"
#include "veltrix/ui/toolbox/flow_row.hpp"
#include "veltrix/ui/toolbox/fixed_table.hpp"
#include "veltrix/ui/toolbox/link_button.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {
namespace {

using report_text::tr;

// The value cell: the words, two spaces, the hex in the monospaced font
// (secondary after words, primary alone).
QWidget* value_widget(const ValueCell& value, QWidget* parent) {
  auto* cell = new QWidget(parent);
  cell->setObjectName(QStringLiteral("valueCell"));
  auto* row = new QHBoxLayout(cell);
  row->setContentsMargins(4, 0, 4, 0);
  // No spacing here: the gap between words and hex is the two spaces appended to the words below.
  row->setSpacing(0);
  // The column shares the report's width: the words and hex end in an
  // ellipsis where it is narrower than they are, the whole value in the tooltip.
  auto add = [&](const QString& text, ScaledFont font, bool secondary, const char* name) {
    auto* label = new ElidedLabel(cell);
    label->setObjectName(QString::fromLatin1(name));
    // Plain text, so that a value holding markup characters is shown as it is and not read as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    scale_font(label, font);
    if (secondary) use_secondary_text(label);
    row->addWidget(label, 0, Qt::AlignVCenter);
  };
  const ScaledFont mono{TextStyle::Body, std::nullopt, true};
  // With words, the hex follows them in the secondary colour. Without words the hex stands alone
  // in the primary colour, and with neither the cell holds no label.
  if (value.words) {
    add(*value.words + QStringLiteral("  "), ScaledFont{TextStyle::Body}, false, "valueWords");
    if (!value.hex.isEmpty()) add(value.hex, mono, true, "valueHex");
  } else if (!value.hex.isEmpty()) {
    add(value.hex, mono, false, "valueHex");
  }
  // The stretch takes the spare width, which keeps the labels together at the leading edge.
  row->addStretch(1);
  // Trimming drops the two spaces left at the end when there are words but no hex: "On" with an
  // empty hex gives "On  ", then "On".
  cell->setToolTip((value.words ? *value.words + QStringLiteral("  ") + value.hex : value.hex).trimmed());
  return cell;
}

}  // namespace

// Builds the widgets once, without data; set_inputs fills them. The table starts hidden, and the
// widgets inside its rows are made when the disclosure is opened, so a closed section does not pay
// for them.
ParametersPart::ParametersPart(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("parameters"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);

  // The heading's parts side by side, the buttons at the end, and on a
  // further line where the report is narrower than all of them.
  auto* heading = new FlowRow(nullptr, 12, 4);
  column->addLayout(heading);
  // Its title on further lines where the report is narrower than it.
  disclosure_ = new DisclosureButton(this);
  disclosure_->setObjectName(QStringLiteral("parametersDisclosure"));
  scale_font(disclosure_, ScaledFont{TextStyle::Headline});
  undescribed_ =
      plain_label(QString(), ScaledFont{TextStyle::Caption, std::nullopt, true}, this, true);
  undescribed_->setObjectName(QStringLiteral("undescribedPids"));
  undescribed_->setToolTip(
      tr("Listed by the fixture but not described, and in no PID table — a "
         "manual is the only source for these names"));
  export_ = link_button(QString(), this);
  export_->setObjectName(QStringLiteral("exportPids"));
  export_->setToolTip(
      tr("Save what the fixture said about its private PIDs as a manufacturer-pids/ file"));
  propose_ = link_button(tr("Propose…"), this);
  propose_->setObjectName(QStringLiteral("proposePids"));
  propose_->setToolTip(
      tr("Open a prefilled pull request on the public PID library carrying the capture"));
  // The callback is looked up at the click, so set_inputs can replace it without connecting again.
  // An empty one is skipped, since calling an empty std::function throws.
  connect(export_, &QPushButton::clicked, this, [this] {
    if (on_export_) on_export_();
  });
  connect(propose_, &QPushButton::clicked, this, [this] {
    if (on_propose_) on_propose_();
  });
  heading->add(disclosure_);
  heading->add(undescribed_);
  heading->add(new QWidget(this), true);  // what the line leaves free, before the buttons
  heading->add(export_);
  heading->add(propose_);

  table_ = new QTableView(this);
  table_->setTabKeyNavigation(false);  // Tab goes on to the next control
  table_->setObjectName(QStringLiteral("parameterRows"));
  // The table is the model's parent, so the model is deleted along with it.
  rows_ = new ParametersTableModel(table_);
  table_->setModel(rows_);
  set_up_report_table(table_);
  QHeaderView* header = table_->horizontalHeader();
  header->setMinimumSectionSize(10);
  // Stretch is set for every section first and the three fixed columns after it; the other way
  // round, this call would undo them. The model must already be attached, because a section can
  // only be addressed once it exists.
  header->setSectionResizeMode(QHeaderView::Stretch);
  for (int fixed :
       {ParametersTableModel::Pid, ParametersTableModel::NamedBy, ParametersTableModel::Metadata})
    header->setSectionResizeMode(fixed, QHeaderView::Fixed);
  table_->hide();
  column->addWidget(table_);
  // The callback uses rows_ and table_, so it is registered after both have been created.
  follow_text_scale(this, [this](double scale) { fit_columns(scale); });

  // The cells are made before the table becomes visible. Closing only hides the table, so its
  // cells are still there when it opens again.
  connect(disclosure_, &QToolButton::toggled, this, [this](bool open) {
    if (open) make_cells();
    table_->setVisible(open);
  });
}

// Brings the fonts, the table's height, the header's height and the three fixed columns to one
// text scale. It runs when the scale changes and after new rows have been set.
void ParametersPart::fit_columns(double scale) {
  rows_->set_text_scale(scale);
  fix_scaled_table_height(table_);
  table_->horizontalHeader()->setFixedHeight(fixed_header_height(scale) - 2 * table_->frameWidth());
  // Widths are given for the normal text size and rounded to whole pixels: 61 at a ratio of 1.25
  // is 76.25, so 76.
  auto width = [scale](int points) { return static_cast<int>(std::lround(points * text_ratio(scale))); };
  table_->setColumnWidth(ParametersTableModel::Pid, width(kPidWidth));
  table_->setColumnWidth(ParametersTableModel::NamedBy, width(kNamedByWidth));
  table_->setColumnWidth(ParametersTableModel::Metadata, width(kMetadataWidth));
}

// Takes over new inputs and redraws only if something shown here differs. The snapshot must not be
// null. Both callbacks are stored before the early return, so a click reaches the newest ones even
// when nothing is redrawn.
void ParametersPart::set_inputs(const ReportInputs& inputs) {
  const auto& s = *inputs.snapshot;
  on_export_ = inputs.on_export_pids;
  on_propose_ = inputs.on_propose_pids;
  // The same parameters, export and buttons in the same locale: nothing to draw again.
  const std::string locale = user_locale_tag();
  // Callbacks cannot be compared with each other, so only their presence is, which is what the
  // buttons depend on. The same snapshot pointer settles the matter quickly; otherwise the
  // parameters and the kind of list are compared, the two things the heading and rows are made
  // from. On the first call shown_ is empty and the drawing goes ahead.
  if (shown_ && locale == locale_ && inputs.pid_export == pid_export_ &&
      bool(on_export_) == with_export_ && bool(on_propose_) == with_propose_ &&
      (shown_ == inputs.snapshot || (shown_->parameters == s.parameters &&
                                     shown_->parameter_list == s.parameter_list)))
    return;
  shown_ = inputs.snapshot;
  locale_ = locale;
  pid_export_ = inputs.pid_export;
  with_export_ = bool(on_export_);
  with_propose_ = bool(on_propose_);
  ++rebuilds_;
  disclosure_->setText(parameters_heading(s));
  const auto undescribed = inputs.pid_export ? undescribed_text(*inputs.pid_export) : std::nullopt;
  undescribed_->setVisible(undescribed.has_value());
  undescribed_->setText(undescribed.value_or(QString()));
  const ExportButtons buttons =
      export_buttons(inputs.pid_export, bool(on_export_), bool(on_propose_));
  export_->setVisible(buttons.export_title.has_value());
  export_->setText(buttons.export_title.value_or(QString()));
  propose_->setVisible(buttons.propose);

  // The model reset makes the view drop the widgets set on its rows, so they are marked as due
  // again.
  rows_->set_parameters(s.parameters);
  cells_due_ = true;
  // An open table needs its cells now; a closed one gets them from the toggled handler.
  if (expanded()) make_cells();
  fit_columns(text_scale_of(this));
}

// Fills the two columns that are drawn by widgets; the others are painted from the model's data.
// The flag makes repeated calls cheap: only set_inputs raises it, so opening and closing the table
// does not create the cells again.
void ParametersPart::make_cells() {
  if (!cells_due_) return;
  cells_due_ = false;
  for (int r = 0; r < rows_->rowCount(); ++r) {
    const auto& param = rows_->parameters()[static_cast<std::size_t>(r)];
    // The view takes ownership of the widget it is given, so nothing here deletes the cells.
    table_->setIndexWidget(rows_->index(r, ParametersTableModel::Value),
                           value_widget(value_cell(param), table_));
    table_->setIndexWidget(rows_->index(r, ParametersTableModel::Metadata),
                           new MetadataButton(param, table_));
  }
}

}  // namespace veltrix::ui
