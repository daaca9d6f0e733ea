// A parameter description made readable.

#include "veltrix/ui/report/metadata_summary.hpp"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include "veltrix/ui/report/parameter_cells.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"

namespace veltrix::ui {
namespace {

// Lays out a parameter description as a column of labels: name, notes, one group for each field,
// then a warning about bytes left undescribed. The wording comes ready from summary_lines, and
// this code only decides placement and style, leaving out each optional line that is absent. The
// helper here makes a label's text selectable by mouse and returns the same label, so it can wrap
// a call inside addWidget.
QLabel* selectable(QLabel* label) {
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

MetadataSummary::MetadataSummary(const findings::snapshot::ParamMetadata& metadata,
                                 QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("metadataSummary"));
  const MetadataSummaryLines lines = summary_lines(metadata);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  if (lines.name)
    column->addWidget(plain_label(*lines.name, ScaledFont{TextStyle::Headline}, this));
  if (lines.notes)
    column->addWidget(
        selectable(plain_label(*lines.notes, ScaledFont{TextStyle::Body}, this, false, true)));
  const ScaledFont caption{TextStyle::Caption};
  for (const SummaryField& field : lines.fields) {
    auto* group = new QWidget(this);
    group->setObjectName(QStringLiteral("metadataField"));
    auto* group_lines = new QVBoxLayout(group);
    group_lines->setContentsMargins(0, 0, 0, 0);
    group_lines->setSpacing(2);
    // Title, value and kind share one line; the labels and notes go beneath it in the same group,
    // with closer spacing than between groups.
    auto* first = new QHBoxLayout;
    first->setSpacing(6);
    first->addWidget(plain_label(field.title, ScaledFont{TextStyle::Body}, group));
    if (field.value)
      first->addWidget(selectable(
          plain_label(*field.value, ScaledFont{TextStyle::Body, std::nullopt, true}, group)));
    first->addWidget(plain_label(field.kind, caption, group, true));
    // The stretch takes the spare width, so the three texts stay together at the leading edge.
    first->addStretch(1);
    group_lines->addLayout(first);
    if (field.labels)
      group_lines->addWidget(plain_label(*field.labels, caption, group, true, true));
    if (field.notes) group_lines->addWidget(plain_label(*field.notes, caption, group, true, true));
    column->addWidget(group);
  }
  if (lines.leftover) {
    QLabel* leftover = plain_label(*lines.leftover, caption, this);
    leftover->setObjectName(QStringLiteral("metadataLeftover"));
    // The palette is copied and only its text colour replaced, so the label's other colours stay
    // as they were.
    QPalette palette = leftover->palette();
    palette.setColor(QPalette::WindowText, severity_colour(SeverityColour::Caution, palette));
    leftover->setPalette(palette);
    column->addWidget(leftover);
  }
}

}  // namespace veltrix::ui
