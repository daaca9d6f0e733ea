// The path box, the left-out list and the middle-shortened path.

#include "veltrix/ui/backup/backup_path_list.hpp"

#include <algorithm>

#include <QtCore/QEvent>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

#include "veltrix/ui/backup/backup_texts.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/tinted_ground.hpp"

namespace veltrix::ui {

// Builds the widgets that show file paths: a scrolling box of rows, a titled block that lists
// skipped entries with their reasons in such a box, and a label that shortens a path in the
// middle. The block turns its entries into PathRow values and hands them to the box. The box
// measures its rows once, after they are all added, and fixes its height from that. The label
// keeps the full path apart from the shown text and shortens it afresh whenever its path, width or
// font changes.
QScrollArea* backup_path_list(const std::vector<PathRow>& rows, QWidget* parent) {
  auto* box = new QScrollArea(parent);
  box->setObjectName(QStringLiteral("backupPathList"));
  box->setFrameShape(QFrame::NoFrame);
  box->setWidgetResizable(true);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The look's mid shade under the rows (the viewport paints under them).
  tint_ground(box->viewport(), {palette_role(QPalette::Mid), 0.4, 0.4});
  auto* inner = new QWidget(box);
  inner->setObjectName(QStringLiteral("backupPathRows"));
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(8, 8, 8, 8);
  column->setSpacing(3);
  for (const PathRow& row : rows) {
    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    QLabel* path = plain_label(row.path, ScaledFont{TextStyle::Callout, std::nullopt, true}, inner);
    path->setObjectName(QStringLiteral("backupPath"));
    path->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    lines->addWidget(path);
    if (!row.note.isEmpty()) {
      QLabel* note = plain_label(row.note, ScaledFont{TextStyle::Caption}, inner, true);
      note->setObjectName(QStringLiteral("backupPathNote"));
      lines->addWidget(note);
    }
    column->addLayout(lines);
  }
  // Takes up spare height, so a few short rows stay together at the top.
  column->addStretch(1);
  box->setWidget(inner);
  // Must follow setWidget(), which turns this property on for the widget it takes.
  inner->setAutoFillBackground(false);  // the box's ground shows through (the area fills its widget)
  // As tall as the rows, up to the cap; a horizontal bar, when the paths need one, adds its own height.
  const int rows_height = inner->sizeHint().height();
  // Rows that ask for more than 520 pixels in width are counted as needing the horizontal bar. For
  // example, rows 60 high with a bar 14 high give a box of 74, or the cap if that is lower.
  const bool wide = inner->sizeHint().width() > 520;
  const int bar = wide ? box->horizontalScrollBar()->sizeHint().height() : 0;
  box->setFixedHeight(std::min(rows_height + bar, kPathListMostHeight));
  return box;
}

QWidget* backup_left_out(const QString& title, const std::vector<stores::backup::Skipped>& skipped,
                         QWidget* parent) {
  auto* part = new QWidget(parent);
  part->setObjectName(QStringLiteral("backupLeftOut"));
  auto* column = new QVBoxLayout(part);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  QLabel* heading = plain_label(title, ScaledFont{TextStyle::Subheadline, QFont::DemiBold}, part);
  heading->setObjectName(QStringLiteral("backupLeftOutTitle"));
  column->addWidget(heading);
  std::vector<PathRow> rows;
  for (const auto& entry : skipped) rows.push_back({QString::fromStdString(entry.path), backup_why(entry.reason)});
  column->addWidget(backup_path_list(rows, part));
  return part;
}

ElidedPathLabel::ElidedPathLabel(const QString& path, QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  set_path(path);
}

// path_ is stored first because elide() and sizeHint() both read it. The tooltip becomes the path
// as given, so a caller that wants another tooltip has to set it after this call.
void ElidedPathLabel::set_path(const QString& path) {
  path_ = path;
  setToolTip(path);
  elide();
  updateGeometry();
}

// Lets a layout squeeze the label down to the width of four ellipses: 32 pixels if one is 8 wide.
QSize ElidedPathLabel::minimumSizeHint() const {
  const QFontMetrics metrics(font());
  return {metrics.horizontalAdvance(QStringLiteral("…")) * 4, metrics.height()};
}

// Measures the full path, not the shown text. Measured from the shortened text, the label would
// never ask for the room to show the whole path again.
QSize ElidedPathLabel::sizeHint() const {
  const QFontMetrics metrics(font());
  return {metrics.horizontalAdvance(path_), metrics.height()};
}

void ElidedPathLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  elide();
}

void ElidedPathLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) elide();
}

void ElidedPathLabel::elide() {
  // The width is kept at 1 or more, as a label can still be zero wide before it is laid out.
  const QString shown = QFontMetrics(font()).elidedText(path_, Qt::ElideMiddle, std::max(width(), 1));
  if (shown != text()) QLabel::setText(shown);
}

}  // namespace veltrix::ui
