// PlanGrid: the toggles, the column titles and the rows of the plan grid.

#include "veltrix/ui/plan/plan_grid.hpp"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <algorithm>
#include <cmath>
#include <functional>

#include "veltrix/appmodel/output/output_facts.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/ui/plan/plan_grid_row.hpp"
#include "veltrix/ui/plan/plan_grid_rules.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"

namespace veltrix::ui {

namespace {

// The columns in their order: each one's width at text size 1, and whether
// it gives way, down to its widest text, where the grid's room is short.
constexpr struct {
  int points;
  bool gives_way;
} kColumns[kGridColumns] = {{kGridNumberWidth, false},
                            {kGridUnitWidth, true},
                            {kGridNowWidth, true},
                            {kGridAddressWidth, false},
                            {kGridModeWidth, true}};

// A width given beside the 13-pixel body, beside the text at `scale` in the font in use.
int scaled(int points, double scale) { return side_for_text(points, scale); }

// The column titles, over the rows' columns of the same widths.
QWidget* grid_header(QWidget* parent, std::vector<QLabel*>& titles) {
  auto* header = new QWidget(parent);
  header->setObjectName(QStringLiteral("gridHeader"));
  auto* line = new QHBoxLayout(header);
  line->setContentsMargins(kGridRowMargin, 0, kGridRowMargin, 0);
  line->setSpacing(kGridSpacing);
  const struct {
    const char* title;
    Qt::Alignment align;
  } columns[kGridColumns] = {{QT_TR_NOOP("#"), Qt::AlignRight},
                             {QT_TR_NOOP("Unit"), Qt::AlignLeft},
                             {QT_TR_NOOP("Now"), Qt::AlignLeft},
                             {QT_TR_NOOP("Address"), Qt::AlignLeft},
                             {QT_TR_NOOP("Mode"), Qt::AlignLeft}};
  for (int column = 0; column < kGridColumns; ++column) {
    auto* title = new QLabel(PlanGrid::tr(columns[column].title), header);
    title->setAlignment(columns[column].align | Qt::AlignVCenter);
    scale_font(title, ScaledFont{TextStyle::Caption, QFont::DemiBold});
    use_secondary_text(title);
    title->setFixedWidth(kColumns[column].points);
    line->addWidget(title);
    titles.push_back(title);
  }
  line->addStretch(1);
  return header;
}

// The rows' scroll area, with the column titles in a band over its rows:
// the titles are as wide as the rows and move sideways with them, so each
// stays over its column however far the grid scrolls and at any text size.
class GridScroll final : public QScrollArea {
 public:
  // `resized` is called as the rows' room changes width.
  GridScroll(QWidget* parent, std::vector<QLabel*>& titles, std::function<void()> resized)
      : QScrollArea(parent), resized_(std::move(resized)) {
    band_ = new QWidget(this);
    band_->setObjectName(QStringLiteral("gridHeaderBand"));
    header_ = grid_header(band_, titles);
    header_->installEventFilter(this);
    viewport()->installEventFilter(this);
  }

  // As tall as the titles and the rows under them (up to the toolkit's
  // most for a box that scrolls), so that the window gives the rows no
  // more than they fill.
  QSize sizeHint() const override {
    QSize hint = QScrollArea::sizeHint();
    if (widget())
      hint.setHeight(header_->sizeHint().height() +
                     std::min(widget()->sizeHint().height(), 24 * fontMetrics().height()) +
                     (horizontalScrollBar()->isVisible() ? horizontalScrollBar()->sizeHint().height() : 0));
    return hint;
  }

  // The band's height from the titles' own, and the titles placed.
  void place_header() {
    const int height = header_->sizeHint().height();
    if (viewportMargins().top() != height) setViewportMargins(0, height, 0, 0);
    const QRect seen = viewport()->geometry();
    band_->setGeometry(seen.x(), seen.y() - height, seen.width(), height);
    const int width = std::max(seen.width(), widget() ? widget()->width() : 0);
    header_->setGeometry(-horizontalScrollBar()->value(), 0, std::max(width, header_->minimumSizeHint().width()),
                         height);
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QScrollArea::resizeEvent(event);
    place_header();
  }
  void scrollContentsBy(int dx, int dy) override {
    QScrollArea::scrollContentsBy(dx, dy);
    place_header();
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The rows widen or the titles take another text size.
    if ((watched == widget() && event->type() == QEvent::Resize) ||
        (watched == header_ && event->type() == QEvent::LayoutRequest))
      place_header();
    if (watched == viewport() && event->type() == QEvent::Resize &&
        static_cast<QResizeEvent*>(event)->oldSize().width() != viewport()->width())
      resized_();
    return QScrollArea::eventFilter(watched, event);
  }

 private:
  QWidget* band_;
  QWidget* header_;
  std::function<void()> resized_;
};

}  // namespace

PlanGrid::PlanGrid(const appmodel::CoreFacts& facts, appmodel::PlanModel& plan, const appmodel::OutputFacts& output,
                   appmodel::PlanUndoSink* undo, QWidget* parent)
    : QWidget(parent), facts_(facts), plan_(plan), output_(output), undo_(undo) {
  setObjectName(QStringLiteral("planGrid"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);

  auto* toggles = new QHBoxLayout;
  changes_only_ = new QCheckBox(tr("Changes only"), this);
  changes_only_->setObjectName(QStringLiteral("changesOnly"));
  connect(changes_only_, &QCheckBox::toggled, this,
          [this](bool on) { plan_.show_plan_changes_only(on); });
  toggles->addWidget(changes_only_);
  reflow_ = new QCheckBox(tr("Move the units after a mode change"), this);
  reflow_->setObjectName(QStringLiteral("reflow"));
  reflow_->setToolTip(tr("A mode with fewer or more channels moves every unit placed after it by the difference, "
                         "keeping the gaps between them"));
  connect(reflow_, &QCheckBox::toggled, this, [this](bool on) { plan_.reflow_plan_modes(on); });
  toggles->addWidget(reflow_);
  toggles->addStretch(1);
  column->addLayout(toggles);

  auto* scroll = new GridScroll(this, titles_, [this] { fit_columns(); });
  scroll_ = scroll;
  scroll_->setObjectName(QStringLiteral("planRows"));
  scroll_->setWidgetResizable(true);
  scroll_->setMinimumHeight(120);
  scroll_->setFrameShape(QFrame::NoFrame);
  body_ = new QWidget(scroll_);
  body_rows_ = new QVBoxLayout(body_);
  body_rows_->setContentsMargins(0, 0, 0, 0);
  body_rows_->setSpacing(0);
  body_rows_->addStretch(1);
  scroll_->setWidget(body_);
  scroll->place_header();
  column->addWidget(scroll_, 1);

  empty_ = new QLabel(tr("No unit changes yet."), scroll_);
  empty_->setObjectName(QStringLiteral("noChanges"));
  use_secondary_text(empty_);
  empty_->hide();

  // Texts of another size ask for other widths: once every text has its new font.
  follow_text_scale(this, [this](double) {
    QMetaObject::invokeMethod(this, &PlanGrid::fit_columns, Qt::QueuedConnection);
  });

  connect(&plan_, &appmodel::PlanModel::line_plan_changed, this, &PlanGrid::refresh);
  connect(&output_, &appmodel::OutputFacts::identifying_changed, this,
          &PlanGrid::refresh);
  connect(&facts_, &appmodel::CoreFacts::busy_changed, this, &PlanGrid::refresh);
  refresh();
}

PlanGridRow* PlanGrid::row(const std::string& uid) const {
  for (PlanGridRow* row : rows_)
    if (row->uid() == uid) return row;
  return nullptr;
}

void PlanGrid::refresh() {
  const auto& plan = plan_.line_plan();
  std::vector<GridRow> wanted;
  if (plan) wanted = grid_rows(*plan);
  std::vector<std::string> uids;
  for (const GridRow& row : wanted) uids.push_back(row.unit->uid.to_string());
  if (uids != shown_) {
    // The row that asked for this may be one that goes: hide it now, delete it later.
    for (PlanGridRow* row : rows_) {
      body_rows_->removeWidget(row);
      row->hide();
      row->deleteLater();
    }
    rows_.clear();
    for (const GridRow& row : wanted) {
      auto* widget = new PlanGridRow(facts_, plan_, output_, undo_, row.row, *row.unit, body_);
      body_rows_->insertWidget(body_rows_->count() - 1, widget);
      rows_.push_back(widget);
    }
    shown_ = std::move(uids);
    scroll_->updateGeometry();
  }
  changes_only_->setEnabled(plan.has_value());
  reflow_->setEnabled(plan.has_value());
  if (!plan) {
    empty_->hide();
    seen_plan_ = false;
    selected_.reset();
    return;
  }
  const QSignalBlocker quiet_changes(changes_only_);
  const QSignalBlocker quiet_reflow(reflow_);
  changes_only_->setChecked(plan->changes_only);
  reflow_->setChecked(plan->reflow);
  for (PlanGridRow* row : rows_) row->refresh(*plan);
  fit_columns();
  empty_->setVisible(rows_.empty());
  place_empty_note();

  // A unit the map selects scrolls into view; not when the grid first shows.
  if (seen_plan_ && plan->selected && plan->selected != selected_)
    if (PlanGridRow* shown = row(*plan->selected)) scroll_->ensureWidgetVisible(shown, 0, 0);
  selected_ = plan->selected;
  seen_plan_ = true;
}

int PlanGrid::wanted_width() const {
  const double scale = text_scale_of(this);
  int width = grid_beside(text_ratio(scale)) + scroll_->verticalScrollBar()->sizeHint().width();
  for (const auto& column : kColumns) width += scaled(column.points, scale);
  return width;
}

void PlanGrid::fit_columns() {
  if (!scroll_) return;  // still being built
  const double scale = text_scale_of(this);
  std::vector<GridColumn> columns;
  // Short of every text whole (a large text on a small screen), the columns
  // that give way are cut, down to their titles: their texts end in "…" and
  // show whole in their tooltips.
  std::vector<int> cuts;
  for (int column = 0; column < kGridColumns; ++column) {
    const int wanted = scaled(kColumns[column].points, scale);
    int least = wanted;
    int cut = wanted;
    if (kColumns[column].gives_way) {
      least = titles_[column]->sizeHint().width();
      cut = least;
      for (const PlanGridRow* row : rows_) least = std::max(least, row->natural_width(column));
    }
    columns.push_back({wanted, least});
    cuts.push_back(cut);
  }
  const std::vector<int> widths =
      share_widths(columns, scroll_->viewport()->width() - grid_beside(text_ratio(scale)), cuts);
  for (int column = 0; column < kGridColumns; ++column) titles_[column]->setFixedWidth(widths[column]);
  for (PlanGridRow* row : rows_) row->set_column_widths(widths);
}

void PlanGrid::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place_empty_note();
}

void PlanGrid::place_empty_note() {
  empty_->adjustSize();
  empty_->move((scroll_->width() - empty_->width()) / 2, (scroll_->height() - empty_->height()) / 2);
  empty_->raise();
}

}  // namespace veltrix::ui
