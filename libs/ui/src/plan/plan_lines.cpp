// The lines of the line plan window's lists.

#include "veltrix/ui/plan/plan_lines.hpp"


#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollBar>

#include "veltrix/ui/plan/line_plan_texts.hpp"
#include "veltrix/ui/toolbox/severity_dot.hpp"
#include "veltrix/ui/toolbox/sheet_formats.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"

namespace veltrix::ui {

namespace {

// Builds the lines of a plan's lists as widgets and the scroll area that holds them. Lines with a
// mark go through callout for the text and marked_line for the layout; change_line sets out a row
// number, a name and the before and after texts. Finished lines are handed to LineList::set_lines,
// which replaces the ones shown before. A height cap is applied only in there, so it has to be set
// before the lines it should govern.
QString plan_lines_tr(const char* text) {
  return QCoreApplication::translate("LinePlanWindow", text);
}

// Plain text is the default, so markup characters in a name or message show as typed. A caller
// that asks for rich text must escape what it puts in.
QLabel* callout(const QString& text, QWidget* parent, Qt::TextFormat format = Qt::PlainText) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(format);
  label->setWordWrap(true);
  scale_font(label, ScaledFont{TextStyle::Callout});
  return label;
}

QWidget* marked_line(QWidget* mark, QLabel* text, QWidget* line) {
  auto* row = new QHBoxLayout(line);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  // Top alignment keeps the mark beside the first line when the text wraps.
  row->addWidget(mark, 0, Qt::AlignTop);
  row->addWidget(text, 1);
  return line;
}

}  // namespace

QWidget* dot_line(Severity severity, const QString& text, QWidget* parent) {
  auto* line = new QWidget(parent);
  line->setObjectName(QStringLiteral("dotLine"));
  auto* label = callout(text, line);
  label->setObjectName(QStringLiteral("lineText"));
  return marked_line(new SeverityDot(severity, line), label, line);
}

QWidget* stack_line(const std::vector<std::int64_t>& rows, const QString& text, QWidget* parent) {
  auto* line = new QWidget(parent);
  line->setObjectName(QStringLiteral("stackLine"));
  auto* symbol = new SymbolImage(QStringLiteral("square.stack.3d.up.fill"), PaletteColour(secondary_text), 12, line);
  symbol->setAccessibleName({});
  // Both values go into one arg call, so a percent marker inside the text is not taken for a place
  // to fill. Without rows the text stands alone, with no number before it.
  auto* label =
      callout(rows.empty() ? text : plan_lines_tr("%1. %2").arg(stack_rows(rows), text), line);
  label->setObjectName(QStringLiteral("lineText"));
  return marked_line(symbol, label, line);
}

// Compares the start address only: a mode change that alters the slot count at the same address
// gives an empty string here and is told by mode_change.
QString address_change(const tasks::edit::plan::Setting& from, const tasks::edit::plan::Setting& to) {
  if (from.address == to.address) return {};
  return plan_lines_tr("Address %1  →  <b>%2</b>").arg(slot_range(from), slot_range(to));
}

QString mode_change(const tasks::edit::plan::LineUnit& unit, const tasks::edit::plan::Setting& from,
                    const tasks::edit::plan::Setting& to) {
  if (from.personality == to.personality) return {};
  // The description ends up in a rich text label between bold tags, so its own markup characters
  // are escaped first.
  const auto describe = [&](std::int64_t personality) {
    return QString::fromStdString(appmodel::LinePlanState::describe(unit, personality)).toHtmlEscaped();
  };
  return plan_lines_tr("Mode %1  →  <b>%2</b>")
      .arg(describe(from.personality), describe(to.personality));
}

QWidget* change_line(const appmodel::LinePlanState& plan, const tasks::edit::plan::LineUnit& unit,
                     const tasks::edit::plan::Setting& from, const tasks::edit::plan::Setting& to,
                     QWidget* parent) {
  const std::string uid = unit.uid.to_string();
  auto* line = new QWidget(parent);
  line->setObjectName(QStringLiteral("changeLine"));
  auto* row = new QHBoxLayout(line);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  // A unit without a row number gets an empty label of the same fixed width, so the names still
  // line up from line to line.
  const auto number = plan.row_of(uid);
  auto* row_label = callout(number ? plan_lines_tr("%1.").arg(*number) : QString(), line);
  row_label->setObjectName(QStringLiteral("changeRow"));
  row_label->setWordWrap(false);
  row_label->setAlignment(Qt::AlignRight | Qt::AlignTop);
  scale_font(row_label, ScaledFont{TextStyle::Callout, std::nullopt, false, true});
  fix_scaled_width(row_label, 28);
  row->addWidget(row_label, 0, Qt::AlignTop);

  auto* names = new QWidget(line);
  auto* name_column = new QVBoxLayout(names);
  name_column->setContentsMargins(0, 0, 0, 0);
  name_column->setSpacing(1);
  // A labelled unit shows its label with the uid below; an unlabelled one shows the uid as its
  // name, and the second line is left out.
  auto* name = callout(QString::fromStdString(unit.label ? *unit.label : uid), names);
  name->setObjectName(QStringLiteral("changeName"));
  name->setWordWrap(false);
  name_column->addWidget(name);
  if (unit.label) {
    auto* id = new QLabel(QString::fromStdString(uid), names);
    id->setObjectName(QStringLiteral("changeUid"));
    scale_font(id, ScaledFont{TextStyle::Caption, std::nullopt, true});
    use_secondary_text(id);
    name_column->addWidget(id);
  }
  // One fixed width for the names makes the change texts of all lines start at the same place.
  fix_scaled_width(names, 180);
  row->addWidget(names, 0, Qt::AlignTop);

  auto* changes = new QVBoxLayout;
  changes->setSpacing(2);
  // Address first, then mode. An empty text means that part stays the same, so a unit that changes
  // only its mode gets a single label.
  for (const QString& text : {address_change(from, to), mode_change(unit, from, to)}) {
    if (text.isEmpty()) continue;
    // Two spaces stand either side of the arrow: kept as written.
    auto* label = callout(QStringLiteral("<span style=\"white-space:pre\">%1</span>").arg(text), line, Qt::RichText);
    label->setObjectName(QStringLiteral("changeText"));
    scale_font(label, ScaledFont{TextStyle::Callout, std::nullopt, false, true});
    changes->addWidget(label);
  }
  row->addLayout(changes, 1);
  return line;
}

LineList::LineList(const QString& name, QWidget* parent) : QScrollArea(parent) {
  setObjectName(name);
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  body_ = new QWidget(this);
  lines_ = new QVBoxLayout(body_);
  lines_->setContentsMargins(0, 0, 0, 0);
  lines_->setSpacing(4);
  // This stretch pushes the lines to the top and stays the last item of the layout. set_lines,
  // count and line all rely on it being there.
  lines_->addStretch(1);
  setWidget(body_);
}

void LineList::set_lines(const std::vector<QWidget*>& lines) {
  // Stops at one item, which is the stretch. takeAt gives up the layout item but not its widget,
  // so each is disposed of separately.
  while (lines_->count() > 1) {
    QLayoutItem* item = lines_->takeAt(0);
    if (QWidget* widget = item->widget()) {
      // Deletion waits for the event loop, so the old line is hidden now or it would still be
      // drawn among the new ones.
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
  for (QWidget* line : lines) {
    line->setParent(body_);
    // Inserting before the last item keeps the order given: with two lines in place the count is
    // 3, and the next goes in at index 2, ahead of the stretch.
    lines_->insertWidget(lines_->count() - 1, line);
    // Qt hides a widget when it gets a new parent, so it has to be shown again.
    line->show();
  }
  if (cap_ > 0) {
    body_->adjustSize();
    setFixedHeight(std::min(cap_, body_->sizeHint().height()));
  }
}

int LineList::count() const { return lines_->count() - 1; }

// The index runs from 0 to count() - 1; at count() itself sits the stretch, which has no widget.
QWidget* LineList::line(int index) const { return lines_->itemAt(index)->widget(); }

void LineList::set_height_cap(int cap) { cap_ = cap; }

}  // namespace veltrix::ui
