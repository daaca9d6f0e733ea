// PlanGridRow: one unit's row of the plan grid.

#include "veltrix/ui/plan/plan_grid_row.hpp"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <algorithm>
#include <cmath>

#include "veltrix/appmodel/output/output_facts.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/ui/plan/plan_grid_rules.hpp"
#include "veltrix/ui/toolbox/elided_label.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"

namespace veltrix::ui {

namespace {

// Ends in "…", whole in its tooltip, where the grid's room cuts its column.
QLabel* secondary_label(const QString& text, const QString& name, QWidget* parent) {
  auto* label = new ElidedLabel(text, parent);
  label->setObjectName(name);
  // Labels can come from the plan's data; as plain text, a name with angle brackets shows as it is
  // and isn't read as markup.
  label->setTextFormat(Qt::PlainText);
  use_secondary_text(label);
  return label;
}

}  // namespace

// Builds the widgets once from `unit`; the values that change are filled in by refresh. name_
// falls back on uid_, so uid_ must stay declared before name_ in the class, as members are
// initialised in that order.
PlanGridRow::PlanGridRow(const appmodel::CoreFacts& facts, appmodel::PlanModel& plan, const appmodel::OutputFacts& output,
                         appmodel::PlanUndoSink* undo, std::int64_t row, const tasks::edit::plan::LineUnit& unit,
                         QWidget* parent)
    : QWidget(parent),
      facts_(facts),
      plan_(plan),
      output_(output),
      undo_(undo),
      uid_(unit.uid.to_string()),
      name_(QString::fromStdString(unit.label ? *unit.label : uid_)),
      row_(row) {
  setObjectName(QStringLiteral("planRow"));
  setAttribute(Qt::WA_Hover);
  auto* line = new QHBoxLayout(this);
  line->setContentsMargins(kGridRowMargin, 3, kGridRowMargin, 3);
  line->setSpacing(kGridSpacing);

  auto* number = secondary_label(QString::number(row), QStringLiteral("rowNumber"), this);
  number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  scale_font(number, ScaledFont{TextStyle::Body, std::nullopt, false, true});
  line->addWidget(number);

  auto* names = new QWidget(this);
  auto* names_column = new QVBoxLayout(names);
  names_column->setContentsMargins(0, 0, 0, 0);
  names_column->setSpacing(0);
  auto* name = new ElidedLabel(name_, names);
  name->setObjectName(QStringLiteral("unitName"));
  name->setTextFormat(Qt::PlainText);
  names_column->addWidget(name);
  // Without a label the name above is already the uid, and a second line would only repeat it.
  if (unit.label) {
    auto* uid = secondary_label(QString::fromStdString(uid_), QStringLiteral("unitUid"), names);
    scale_font(uid, ScaledFont{TextStyle::Caption, std::nullopt, true});
    names_column->addWidget(uid);
  }
  line->addWidget(names);

  now_ = secondary_label({}, QStringLiteral("now"), this);
  scale_font(now_, ScaledFont{TextStyle::Callout, std::nullopt, false, true});
  line->addWidget(now_);

  address_ = new QLineEdit(this);
  address_->setObjectName(QStringLiteral("address"));
  address_->setAccessibleName(tr("Address for row %1, %2").arg(row).arg(name_));
  scale_font(address_, ScaledFont{TextStyle::Body, std::nullopt, false, true});
  // textEdited comes from the user's typing and not from setText, so refresh can write the field
  // without sending the text back to the plan as an edit.
  connect(address_, &QLineEdit::textEdited, this, &PlanGridRow::address_edited);
  line->addWidget(address_);
  // Field and dash sit side by side in the layout and refresh shows one of them. A hidden widget
  // takes no room there, so the columns after it stay in line.
  no_address_ = secondary_label(QStringLiteral("—"), QStringLiteral("noAddress"), this);
  no_address_->setAccessibleName(tr("No DMX footprint"));
  no_address_->setToolTip(tr("This unit takes no DMX address"));
  line->addWidget(no_address_);

  QWidget* mode = nullptr;
  if (!unit.personalities.empty()) {
    mode_ = new QComboBox(this);
    mode_->setObjectName(QStringLiteral("mode"));
    mode_->setAccessibleName(tr("Mode for row %1, %2").arg(row).arg(name_));
    // Each item carries its mode number as data, because its place in the list need not equal that
    // number. refresh and mode_chosen go by the data.
    for (const auto& choice : unit.personalities)
      mode_->addItem(QString::fromStdString(appmodel::LinePlanState::describe(unit, choice.number)),
                     static_cast<int>(choice.number));
    // activated comes only from the user's choice, so refresh can set the current item without
    // choosing a mode again.
    connect(mode_, &QComboBox::activated, this, &PlanGridRow::mode_chosen);
    mode = mode_;
  } else {
    mode = secondary_label(
        unit.personality == 0 ? QStringLiteral("—")
                              : QString::fromStdString(appmodel::LinePlanState::describe(unit, unit.personality)),
        QStringLiteral("modeText"), this);
  }
  line->addWidget(mode);
  // The order is that of the grid's columns: natural_width and set_column_widths find cells by
  // position, and both take 3 as the address.
  cells_ = {number, names, now_, address_, mode};
  // The grid gives the columns their widths; until then, the widths at text size 1.
  set_column_widths({kGridNumberWidth, kGridUnitWidth, kGridNowWidth, kGridAddressWidth, kGridModeWidth});

  mark_ = new SymbolImage({}, std::nullopt, 14, this);
  mark_->setObjectName(QStringLiteral("changeMark"));
  mark_->setFixedWidth(kGridMarkWidth);
  mark_->setAlignment(Qt::AlignCenter);
  line->addWidget(mark_);

  identify_ = new QToolButton(this);
  identify_->setObjectName(QStringLiteral("identify"));
  identify_->setAutoRaise(true);
  // The mark and the identify symbol as much larger as the row's text.
  follow_text_scale(this, [this](double scale) {
    mark_->set_side(side_for_text(14, scale));
    mark_->setFixedWidth(grid_mark_width(text_ratio(scale)));
    const int side = side_for_text(16, scale);
    identify_->setIconSize(QSize(side, side));
    identify_->setFixedWidth(grid_identify_width(text_ratio(scale)));
  });
  // The button keeps no state of its own. Its lit look follows output_.identifying() at the next
  // refresh, which PlanGrid runs when identifying changes.
  connect(identify_, &QToolButton::clicked, this, [this] { plan_.identify_plan_unit(uid_); });
  line->addWidget(identify_);
  line->addStretch(1);
}

int PlanGridRow::natural_width(int column) const {
  // The address column's "—" stands in the field's place.
  const QWidget* cell = column == 3 && no_address_->isVisibleTo(this) ? no_address_ : cells_.at(column);
  return cell->sizeHint().width();
}

void PlanGridRow::set_column_widths(const std::vector<int>& widths) {
  // A list shorter than the columns sets just the first ones, and extra widths are ignored.
  for (int column = 0; column < kGridColumns && column < static_cast<int>(widths.size()); ++column)
    cells_.at(column)->setFixedWidth(widths[column]);
  // The dash is not among cells_, so it needs the address width separately to keep the later
  // columns in place.
  if (widths.size() > 3) no_address_->setFixedWidth(widths[3]);
}

// The plan must hold this unit, as plan.unit(uid_) is used without a test. PlanGrid::refresh sees
// to that by rebuilding the rows when the plan's units differ, before it calls this.
void PlanGridRow::refresh(const appmodel::LinePlanState& plan) {
  const auto* check = plan.check_of(uid_);
  now_->setText(now_text(check, *plan.unit(uid_)));

  const bool no_address = takes_no_address(check);
  address_->setVisible(!no_address);
  no_address_->setVisible(no_address);
  // What the user typed is shown back exactly, even half finished; the unit's own address stands
  // in only where nothing was typed.
  const auto typed = plan.addresses.find(uid_);
  const QString text = typed != plan.addresses.end() ? QString::fromStdString(typed->second)
                                                      : QString::number(plan.unit(uid_)->address);
  // setText puts the cursor at the end, so writing equal text would make it jump while the user
  // edits the middle of an address.
  if (address_->text() != text) address_->setText(text);

  if (mode_) {
    const auto planned = plan.modes.find(uid_);
    const int number = planned != plan.modes.end() ? static_cast<int>(planned->second) : plan.unit(uid_)->personality;
    const int index = mode_->findData(number);
    // findData gives -1 for a number not in the list, and the box then keeps its present choice.
    if (index >= 0 && mode_->currentIndex() != index) mode_->setCurrentIndex(index);
    // Whole in its tooltip where a narrow column cuts it.
    mode_->setToolTip(mode_->currentText());
  }

  const GridMarks marks = grid_marks(plan, uid_);
  const QStringList& said = marks.mark == GridMark::Problems ? marks.problems : marks.stacked;
  // The notes are compared too, since the problems can change while the mark stays the same.
  if (marks.mark != shown_mark_ || said != shown_notes_) {
    shown_mark_ = marks.mark;
    shown_notes_ = said;
    // Each in the colour of the look in use, followed as the desktop changes it.
    switch (marks.mark) {
      case GridMark::Problems:
      case GridMark::Stacked: {
        const bool problems = marks.mark == GridMark::Problems;
        mark_->set_symbol(problems ? QStringLiteral("exclamationmark.triangle.fill")
                                   : QStringLiteral("square.stack.3d.up.fill"),
                          problems ? severity_mark(SeverityColour::FaultMark) : PaletteColour(secondary_text));
        mark_->setToolTip(said.join(QLatin1Char('\n')));
        mark_->setAccessibleName(said.join(QLatin1Char(' ')));
        break;
      }
      case GridMark::Changes:
        mark_->set_symbol(QStringLiteral("arrow.right.circle.fill"), palette_role(QPalette::Highlight));
        mark_->setToolTip(tr("Changes"));
        mark_->setAccessibleName(tr("Changes"));
        break;
      case GridMark::None:
        mark_->set_symbol({}, std::nullopt);
        mark_->setToolTip({});
        mark_->setAccessibleName({});
        break;
    }
  }

  const bool lit = output_.identifying().contains(uid_);
  if (lit != shown_lit_) {
    shown_lit_ = lit;
    follow_symbol_icon(identify_, lit ? QStringLiteral("light.beacon.max.fill") : QStringLiteral("light.beacon.max"),
                       lit ? severity_mark(SeverityColour::CautionMark) : PaletteColour(secondary_text));
    identify_->setToolTip(lit ? tr("Stop this unit identifying")
                              : tr("Make this unit identify itself, to find it on the truss"));
    identify_->setAccessibleName(lit ? tr("Stop Identify, row %1, %2").arg(row_).arg(name_)
                                     : tr("Identify row %1, %2").arg(row_).arg(name_));
  }
  // Stands outside the test above because busy can change while the lit state does not.
  identify_->setEnabled(!facts_.busy());

  const bool hovered = plan.hovered == uid_;
  bool marked = false;
  // While a block is held, its units are the marked ones and the selection is not shown. With none
  // held, the selected unit is.
  if (plan.held)
    marked = std::find(plan.held->uids.begin(), plan.held->uids.end(), uid_) != plan.held->uids.end();
  else
    marked = plan.selected == uid_;
  // These two flags are all that paintEvent goes by, so a repaint is asked for only when one of
  // them changes.
  if (hovered != hovered_ || marked != marked_) {
    hovered_ = hovered;
    marked_ = marked;
    update();
  }
}

void PlanGridRow::paintEvent(QPaintEvent*) {
  if (!hovered_ && !marked_) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor accent = palette().color(QPalette::Highlight);
  QPainterPath shape;
  // A pen 2 wide reaches 1 to either side of its path, so the inset of 1 keeps the whole stroke
  // inside the row.
  shape.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
  if (hovered_) {
    QColor fill = accent;
    fill.setAlphaF(0.15f);
    painter.fillPath(shape, fill);
  }
  if (marked_) painter.strokePath(shape, QPen(accent, 2));
}

void PlanGridRow::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  // hovered_ is not set here: the plan holds the hover, and the row is tinted once refresh reads
  // it back.
  plan_.hover_plan_unit(uid_);
}

void PlanGridRow::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  // If the plan's hover has already passed to another unit, clearing it here would wipe out that
  // newer one.
  if (!plan_.line_plan() || plan_.line_plan()->hovered != uid_) return;
  plan_.hover_plan_unit(std::nullopt);
}


// Runs at each change the user makes and passes the text on unparsed, so the plan also receives
// empty and partial addresses.
void PlanGridRow::address_edited(const QString& text) {
  plan_.type_plan_address(uid_, text.toStdString());
}

void PlanGridRow::mode_chosen(int index) {
  if (!plan_.line_plan() || index < 0) return;
  // Passes on the mode number stored with the item, not its place in the list.
  plan_.choose_plan_mode(uid_, mode_->itemData(index).toInt(), undo_);
}

}  // namespace veltrix::ui
