// LinePlanWindow: the plan's steps, its maps and its lifecycle.

#include "veltrix/ui/plan/line_plan_window.hpp"
#include "veltrix/ui/toolbox/locale_lists.hpp"

#include <QtCore/QTimer>
#include <algorithm>
#include <QtGui/QAccessible>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStackedWidget>

#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/output/output_facts.hpp"
#include "veltrix/appmodel/plan/line_plan_actions.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/client/changes/line_plan.hpp"
#include "veltrix/ui/plan/channel_map.hpp"
#include "veltrix/ui/plan/line_plan_texts.hpp"
#include "veltrix/ui/plan/map_unit.hpp"
#include "veltrix/ui/plan/plan_grid.hpp"
#include "veltrix/ui/plan/plan_lines.hpp"
#include "veltrix/ui/toolbox/edit_sheet.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"
#include "veltrix/ui/toolbox/sheet_placement.hpp"
#include "veltrix/ui/toolbox/window_fit.hpp"

namespace veltrix::ui {

namespace {

using Phase = appmodel::LinePlanState::Phase;

// Takes a line plan through reading, editing, confirming, sending and results, with two channel
// maps above a stack of step pages. The plan lives in the PlanModel: buttons and keys call the
// model, its signals lead back to refresh, and refresh picks the page by phase and fills it. Rows
// of the lists are rebuilt only when the plan differs from the copy in listed_. Sizing runs beside
// this: fit_maps takes limits from the screen, place_maps chooses pitch and direction, and the two
// hold functions then fix heights. A plan that goes away closes the window, and closing the window
// closes the plan unless it is being sent.
enum Step { kReading, kEditing, kConfirming, kApplying, kDone };

// The window's column. The window's scroll area sizes it by the window and
// its least height, never by the height its wrapped texts take at its width:
// the steps' stack answers that with its tallest step's, shown or not, and
// a low window would scroll for a step it does not show.
class WindowColumn final : public QVBoxLayout {
 public:
  using QVBoxLayout::QVBoxLayout;
  bool hasHeightForWidth() const override { return false; }
};

// A step's page, as tall at a width as its parts while it shows and of no
// height while another step shows: the steps' stack answers a width with
// its tallest page's height, which the column would keep from the maps.
class StepPage final : public QWidget {
 public:
  using QWidget::QWidget;
  // Asks isHidden and not isVisible: the stack hides its other pages explicitly, while the current
  // page must answer even before the window itself is on screen.
  int heightForWidth(int width) const override { return isHidden() ? -1 : QWidget::heightForWidth(width); }
};

QLabel* text_label(const QString& name, QWidget* parent, TextStyle style = TextStyle::Callout, bool secondary = true) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  // Plain text, so that angle brackets in a unit's label or a model's sentence are shown and not
  // read as markup.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  scale_font(label, ScaledFont{style});
  if (secondary) use_secondary_text(label);
  return label;
}

QPushButton* plan_button(const QString& text, const QString& name, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  // Return is answered by phase in keyPressEvent, so no button here may claim it as a default.
  b->setAutoDefault(false);
  return b;
}

// A symbol before a wrapping text, both in one colour.
QWidget* symbol_line(const QString& symbol, const PaletteColour& colour, QLabel* text, QWidget* parent) {
  auto* line = new QWidget(parent);
  auto* row = new QHBoxLayout(line);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  row->addWidget(new SymbolImage(symbol, colour, 14, line), 0, Qt::AlignTop);
  set_text_colour(text, colour);
  // The layout makes the text a child of this line. That is why refresh_editing and
  // refresh_confirming show or hide the parent of problem_ and blocked_: the symbol has to go
  // along with the words.
  row->addWidget(text, 1);
  return line;
}

QWidget* result_line(const appmodel::LinePlanState& plan, const tasks::edit::plan::RowResult& row,
                     QWidget* parent) {
  return dot_line(client::took(row) ? Severity::Ok : Severity::Warning,
                  row_prefix(plan, row.uid.to_string()) + QString::fromStdString(row.sentence.text()), parent);
}

std::vector<QWidget*> result_lines(const appmodel::LinePlanState& plan,
                                   const std::vector<tasks::edit::plan::RowResult>& rows, QWidget* parent) {
  std::vector<QWidget*> lines;
  // The widgets are made as children of parent at once, so parent must be the list that will take
  // them.
  for (const auto& row : rows) lines.push_back(result_line(plan, row, parent));
  return lines;
}

std::vector<QWidget*> stack_lines(const appmodel::LinePlanState& plan, QWidget* parent) {
  std::vector<QWidget*> lines;
  if (plan.checked)
    for (const auto& stack : plan.checked->stacks)
      lines.push_back(stack_line(stack_row_numbers(stack, plan), QString::fromStdString(stack.sentence.text()), parent));
  return lines;
}

// The plan as its lists show it: without the pointer and the selection.
appmodel::LinePlanState listed(appmodel::LinePlanState plan) {
  // The plan came by value, so clearing these fields leaves the model's own untouched. When just
  // the hover moves, two such copies compare equal and the rows are not rebuilt; held and
  // addresses are left out of the comparison in the same way.
  plan.hovered.reset();
  plan.selected.reset();
  plan.held.reset();
  plan.addresses.clear();
  return plan;
}

}  // namespace

// The models are held by reference and must outlive the window. The pages are built before any
// signal is connected, since refresh reaches into all of them. had_plan_ starts from the model, so
// a window opened on an existing plan closes when that plan goes.
LinePlanWindow::LinePlanWindow(const appmodel::CoreFacts& facts, appmodel::PlanModel& plan,
                               const appmodel::OutputFacts& output, appmodel::MonitorModel& monitor, QWidget* parent)
    : QWidget(parent),
      facts_(facts),
      plan_(plan),
      output_(output),
      monitor_(monitor),
      had_plan_(plan.line_plan().has_value()) {
  setObjectName(QStringLiteral("line-plan"));
  // The plan takes at least 980 × 760 inside its margins; a smaller window
  // scrolls it, but on a screen too low for 760 the grid's rows give up
  // their height first, as far as the steps' parts allow (hold_content_height).
  QWidget* content = scrolling_content(this);
  content_ = content;
  // 980 for the plan and the 20 of margin on either side; a narrower window scrolls sideways.
  content->setMinimumWidth(980 + 40);
  content->installEventFilter(this);
  auto* root = new WindowColumn(content);
  root->setContentsMargins(20, 20, 20, 20);
  root->setSpacing(12);

  header_ = text_label(QStringLiteral("planHeader"), this);
  root->addWidget(header_);

  maps_ = new QWidget(this);
  maps_->setObjectName(QStringLiteral("planMaps"));
  maps_row_ = new QBoxLayout(QBoxLayout::LeftToRight, maps_);
  maps_row_->setContentsMargins(0, 0, 0, 0);
  current_ = new ChannelMap(plan_, output_, &undo_, maps_);
  current_->setObjectName(QStringLiteral("currentMap"));
  proposed_ = new ChannelMap(plan_, output_, &undo_, maps_);
  proposed_->setObjectName(QStringLiteral("proposedMap"));
  maps_row_->addWidget(current_, 0, Qt::AlignTop | Qt::AlignLeft);
  maps_row_->addWidget(proposed_, 0, Qt::AlignTop | Qt::AlignLeft);
  maps_row_->addStretch(1);
  // The maps at the text size, side by side or one above the other, scroll
  // down within a third of the screen's height where they are lower, so
  // that the grid and the step's buttons keep theirs.
  maps_scroll_ = new QScrollArea(this);
  maps_scroll_->setObjectName(QStringLiteral("mapsScroll"));
  maps_scroll_->setFrameShape(QFrame::NoFrame);
  maps_scroll_->setFocusPolicy(Qt::NoFocus);
  maps_scroll_->setWidgetResizable(true);
  maps_scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  maps_scroll_->setWidget(maps_);
  root->addWidget(maps_scroll_);

  steps_ = new QStackedWidget(this);
  steps_->setObjectName(QStringLiteral("planSteps"));
  // The pages must be added in the order of Step, because refresh uses those values as the stack's
  // indexes.
  steps_->addWidget(build_reading());
  steps_->addWidget(build_editing());
  steps_->addWidget(build_confirming());
  steps_->addWidget(build_applying());
  steps_->addWidget(build_done());
  root->addWidget(steps_, 1);
  // The steps ask for the room of the one they show, not the largest's.
  const auto ask_for_shown = [this](int shown) {
    for (int step = 0; step < steps_->count(); ++step) {
      // Ignored takes a hidden page's size hint out of the stack's reckoning; the page being shown
      // gets Preferred back.
      const QSizePolicy::Policy policy = step == shown ? QSizePolicy::Preferred : QSizePolicy::Ignored;
      steps_->widget(step)->setSizePolicy(policy, policy);
    }
  };
  connect(steps_, &QStackedWidget::currentChanged, this, ask_for_shown);
  // The stack does not signal the page that is already current, so the first one is set by hand.
  ask_for_shown(steps_->currentIndex());

  auto* undo = undo_stack_.createUndoAction(this, tr("Undo"));
  undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  undo->setShortcutContext(Qt::WindowShortcut);
  // An action's shortcut works only once the action belongs to a widget. With the window context
  // it then answers wherever the focus is in this window.
  addAction(undo);
  auto* redo = undo_stack_.createRedoAction(this, tr("Redo"));
  redo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
  redo->setShortcutContext(Qt::WindowShortcut);
  addAction(redo);

  // Qt has no announcement call: what the model says of a move goes out as an
  // alert of a label no one sees.
  auto* spoken = new QLabel(this);
  spoken->setObjectName(QStringLiteral("planAnnouncement"));
  spoken->hide();
  connect(&plan_, &appmodel::PlanModel::announce, spoken,
          [spoken](const QString& text) {
            // Text and name are set before the event goes out, since assistive tools read them
            // from the label when the alert reaches them.
            spoken->setText(text);
            spoken->setAccessibleName(text);
            QAccessibleEvent alert(spoken, QAccessible::Alert);
            QAccessible::updateAccessibility(&alert);
          });

  // At a larger text size the window widens for the grid's columns at their
  // full widths, as far as its screen has room (the window's fit holds it
  // there); it never narrows for a smaller one.
  follow_text_scale(this, [this](double) {
    const auto* scroll = findChild<QScrollArea*>(QStringLiteral("windowScroll"), Qt::FindDirectChildrenOnly);
    const int bar = scroll ? scroll->verticalScrollBar()->sizeHint().width() : 0;
    // The grid's columns, the 40 of margins and the window's vertical scroll bar: columns of 1100
    // and a bar of 15 ask for 1155. This uses grid_, so build_editing must have run first.
    const int wanted = grid_->wanted_width() + 40 + bar;
    if (width() < wanted) resize(wanted, height());
    fit_maps();
    // The maps grow or shrink with the text: side by side only where the
    // window still holds both, once every map has its new size.
    QMetaObject::invokeMethod(this, &LinePlanWindow::place_maps, Qt::QueuedConnection);
  });

  // The one signal that goes to plan_changed, because it can mean the plan has gone and the window
  // must close. The signals below lead to refresh alone.
  connect(&plan_, &appmodel::PlanModel::line_plan_changed, this,
          &LinePlanWindow::plan_changed);
  connect(&facts_, &appmodel::CoreFacts::busy_changed, this, &LinePlanWindow::refresh);
  connect(&plan_, &appmodel::PlanModel::line_put_back_changed, this,
          &LinePlanWindow::refresh);
  // These change no plan, but refresh is where line_plan_blocked is asked again, and with it
  // whether the send button is on and what reason stands beside it.
  for (auto signal :
       {&appmodel::OutputFacts::dmx_held_changed, &appmodel::OutputFacts::channel_walk_open_changed,
        &appmodel::OutputFacts::sweep_open_changed})
    connect(&output_, signal, this, &LinePlanWindow::refresh);
  for (auto signal :
       {&appmodel::MonitorModel::monitor_changed, &appmodel::MonitorModel::line_monitor_changed})
    connect(&monitor_, signal, this, &LinePlanWindow::refresh);
  refresh();
}

QWidget* LinePlanWindow::build_reading() {
  auto* page = new StepPage(this);
  page->setObjectName(QStringLiteral("readingStep"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  auto* centre = new QWidget(page);
  centre->setMinimumHeight(200);
  auto* row = new QHBoxLayout(centre);
  row->setSpacing(8);
  row->addStretch(1);
  auto* spinner = new QProgressBar(centre);
  // Equal ends make the bar a busy indicator, as there is no count to show while the modes are
  // read.
  spinner->setRange(0, 0);
  spinner->setTextVisible(false);
  spinner->setFixedWidth(60);
  row->addWidget(spinner);
  auto* words = text_label(QStringLiteral("readingText"), centre, TextStyle::Body);
  // Between two stretches a wrapping label could be squeezed into a narrow column; unwrapped, it
  // keeps to one line.
  words->setWordWrap(false);
  words->setText(tr("Reading each unit's modes…"));
  row->addWidget(words);
  row->addStretch(1);
  column->addWidget(centre);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* cancel = plan_button(tr("Cancel"), QStringLiteral("readingCancel"), page);
  connect(cancel, &QPushButton::clicked, this, &LinePlanWindow::close_plan);
  buttons->addWidget(cancel);
  column->addLayout(buttons);
  column->addStretch(1);
  return page;
}

// Puts the grid, the one part here that stretches, above the problem line, the list of faults and
// the footer. The texts and rows stay empty until refresh_editing fills them, and it hides the
// problem line and the list when they have nothing to say.
QWidget* LinePlanWindow::build_editing() {
  auto* page = new StepPage(this);
  page->setObjectName(QStringLiteral("editingStep"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  grid_ = new PlanGrid(facts_, plan_, output_, &undo_, page);
  column->addWidget(grid_, 1);

  problem_ = text_label(QStringLiteral("planProblem"), page, TextStyle::Callout, false);
  auto* problem_line = symbol_line(QStringLiteral("exclamationmark.octagon.fill"),
                                   severity_mark(SeverityColour::Fault), problem_, page);
  problem_line->setObjectName(QStringLiteral("planProblemLine"));
  column->addWidget(problem_line);
  problems_ = new LineList(QStringLiteral("planProblems"), page);
  problems_->set_height_cap(90);
  column->addWidget(problems_);

  auto* footer = new QHBoxLayout;
  footer_ = text_label(QStringLiteral("editingFooter"), page);
  footer->addWidget(footer_, 1);
  auto* cancel = plan_button(tr("Cancel"), QStringLiteral("editingCancel"), page);
  connect(cancel, &QPushButton::clicked, this, &LinePlanWindow::close_plan);
  footer->addWidget(cancel);
  continue_ = plan_button(tr("Continue…"), QStringLiteral("continue"), page);
  connect(continue_, &QPushButton::clicked, this, &LinePlanWindow::continue_to_confirm);
  footer->addWidget(continue_);
  column->addLayout(footer);
  return page;
}

QWidget* LinePlanWindow::build_confirming() {
  auto* page = new StepPage(this);
  page->setObjectName(QStringLiteral("confirmStep"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  headline_ = text_label(QStringLiteral("confirmHeadline"), page, TextStyle::Headline, false);
  column->addWidget(headline_);
  changes_ = new LineList(QStringLiteral("changeList"), page);
  changes_->setMinimumHeight(80);
  column->addWidget(changes_, 1);

  // Builds a heading and a list in one holder, so that both show or hide with a single call. The
  // list comes back through the reference, which sets stacks_ or overlaps_. The holder joins the
  // column at once, so the order of the calls is the order on the page.
  const auto block = [&](const QString& name, const QString& text, LineList*& list) {
    auto* holder = new QWidget(page);
    holder->setObjectName(name);
    auto* lines = new QVBoxLayout(holder);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    auto* words = text_label(name + QStringLiteral("Text"), holder, TextStyle::Callout, false);
    words->setText(text);
    lines->addWidget(words);
    list = new LineList(name + QStringLiteral("List"), holder);
    list->set_height_cap(96);
    lines->addWidget(list);
    column->addWidget(holder);
    return holder;
  };
  stacks_block_ = block(QStringLiteral("confirmStacks"),
                        tr("These units will be stacked, on exactly the same channels in the same mode, so the "
                           "console drives them as one:"),
                        stacks_);
  overlaps_block_ = block(QStringLiteral("confirmOverlaps"),
                          tr("These units were on the same channels before the first plan, and putting them back "
                             "puts them there again:"),
                          overlaps_);

  blocked_ = text_label(QStringLiteral("planBlocked"), page, TextStyle::Body, false);
  auto* blocked_line = symbol_line(QStringLiteral("exclamationmark.triangle.fill"),
                                   severity_mark(SeverityColour::Caution), blocked_, page);
  blocked_line->setObjectName(QStringLiteral("planBlockedLine"));
  column->addWidget(blocked_line);

  auto* explanation = text_label(QStringLiteral("confirmExplanation"), page, TextStyle::Caption);
  explanation->setText(tr("Each unit is read again just before it is sent, changed a mode first and then an address, "
                          "and read back. The first that does not take stops the plan, and the units after it are "
                          "left as they are. Whatever is patched for the old values stops driving these units as it "
                          "did."));
  column->addWidget(explanation);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  back_ = plan_button(tr("Back"), QStringLiteral("confirmBack"), page);
  // The plan may be gone by the time of the click, so it is looked up again. When putting back,
  // this button closes the plan instead of returning to the editing step, and refresh_confirming
  // labels it Cancel to match.
  connect(back_, &QPushButton::clicked, this, [this] {
    if (!plan_.line_plan()) return;
    if (plan_.line_plan()->putting_back) return close_plan();
    plan_.back_to_plan_editing();
  });
  buttons->addWidget(back_);
  send_ = plan_button(tr("Change Units"), QStringLiteral("send"), page);
  connect(send_, &QPushButton::clicked, this, [this] { plan_.apply_line_plan(); });
  buttons->addWidget(send_);
  column->addLayout(buttons);
  return page;
}

QWidget* LinePlanWindow::build_applying() {
  auto* page = new StepPage(this);
  page->setObjectName(QStringLiteral("applyingStep"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  auto* bar_block = new QVBoxLayout;
  bar_block->setSpacing(6);
  progress_ = new QProgressBar(page);
  progress_->setObjectName(QStringLiteral("sendProgress"));
  progress_->setTextVisible(false);
  bar_block->addWidget(progress_);
  sending_ = text_label(QStringLiteral("sendingLine"), page);
  bar_block->addWidget(sending_);
  column->addLayout(bar_block);
  progress_rows_ = new LineList(QStringLiteral("progressResults"), page);
  progress_rows_->setMinimumHeight(60);
  column->addWidget(progress_rows_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* stop = plan_button(tr("Stop"), QStringLiteral("stop"), page);
  stop->setToolTip(tr("Send nothing after the unit being sent to now"));
  // Nothing on the page changes here; the window follows when the model reports the plan changed.
  connect(stop, &QPushButton::clicked, this, [this] { appmodel::stop_line_plan(plan_); });
  buttons->addWidget(stop);
  column->addLayout(buttons);
  return page;
}

QWidget* LinePlanWindow::build_done() {
  auto* page = new StepPage(this);
  page->setObjectName(QStringLiteral("doneStep"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  // An empty holder with a layout. refresh_done puts a new summary line in it, because the line's
  // dot depends on how the plan came out.
  applied_line_ = new QWidget(page);
  applied_line_->setObjectName(QStringLiteral("appliedSummary"));
  auto* summary = new QVBoxLayout(applied_line_);
  summary->setContentsMargins(0, 0, 0, 0);
  column->addWidget(applied_line_);
  results_ = new LineList(QStringLiteral("appliedResults"), page);
  results_->setMinimumHeight(60);
  column->addWidget(results_, 1);
  unfinished_ = text_label(QStringLiteral("planUnfinished"), page, TextStyle::Body);
  unfinished_->setText(tr("The plan did not finish. The right-hand map is empty until the line is read again."));
  column->addWidget(unfinished_);
  auto* buttons = new QHBoxLayout;
  done_busy_ = new QProgressBar(page);
  done_busy_->setObjectName(QStringLiteral("doneBusy"));
  done_busy_->setRange(0, 0);
  done_busy_->setTextVisible(false);
  done_busy_->setFixedWidth(60);
  buttons->addWidget(done_busy_);
  buttons->addStretch(1);
  put_back_ = plan_button(tr("Put Them Back…"), QStringLiteral("putBack"), page);
  put_back_->setToolTip(tr("Every unit a plan on this connection changed, as it was before the first"));
  // Asks for the put-back of the line this plan was for, passing its universe on as it is, set or
  // not. Like Back, it does nothing if the plan has gone.
  connect(put_back_, &QPushButton::clicked, this, [this] {
    if (plan_.line_plan())
      plan_.put_line_back(plan_.line_plan()->universe);
  });
  buttons->addWidget(put_back_);
  done_ = plan_button(tr("Done"), QStringLiteral("done"), page);
  connect(done_, &QPushButton::clicked, this, &LinePlanWindow::close_plan);
  buttons->addWidget(done_);
  column->addLayout(buttons);
  column->addStretch(0);
  return page;
}

// The layout's direction is the one record of the choice that place_maps made.
bool LinePlanWindow::maps_side_by_side() const { return maps_row_->direction() == QBoxLayout::LeftToRight; }

void LinePlanWindow::fit_maps() {
  const QRect room = screen_room(this);
  // With no screen room to measure, the earlier limits stay as they were.
  if (room.isEmpty()) return;
  const QMargins frame = window_frame_margins(this);
  const auto* scroll = findChild<QScrollArea*>(QStringLiteral("windowScroll"), Qt::FindDirectChildrenOnly);
  const int bar = scroll ? scroll->verticalScrollBar()->sizeHint().width() : 0;
  // Each map at the text size within the window's width beside the maps'
  // own scroll bar, one above the other where two do not stand side by
  // side (place_maps).
  one_map_width_ = room.width() - frame.left() - frame.right() - 40 - 2 * bar;
  // A third of what the screen leaves inside the window's frame: 1080 high with a title bar of 30
  // gives 350. Both limits must be set before place_maps, which reads the width and, through
  // hold_maps_height, this height.
  maps_room_ = (room.height() - frame.top() - frame.bottom()) / 3;
  place_maps();
}

// Reckons the height the maps could take without pushing the step out of sight. The result can be
// negative in a low window; hold_maps_height clamps it.
int LinePlanWindow::room_for_maps() const {
  // The window's height less its insets, the header and what the step's
  // page asks for at the window's width.
  const auto* scroll = findChild<QScrollArea*>(QStringLiteral("windowScroll"), Qt::FindDirectChildrenOnly);
  if (!scroll) return 0;
  const int across = content_->width() - 40;
  const auto asks = [across](const QWidget* part) {
    // A wrapping text needs more height the narrower it is, so such a part is asked at the real
    // width and the others by their size hint.
    return part->hasHeightForWidth() ? part->heightForWidth(across) : part->sizeHint().height();
  };
  // 40 is the column's top and bottom margins and 12 the gap between maps and steps. A viewport of
  // 900 leaves 848; a header of 20 with its own gap takes 32, and a step of 400 leaves 416.
  int room = scroll->viewport()->height() - 40 - 12;
  if (!header_->isHidden()) room -= asks(header_) + 12;
  if (!steps_->isHidden()) room -= std::max(asks(steps_), steps_->minimumSizeHint().height());
  return room;
}

void LinePlanWindow::hold_maps_height() {
  // As tall as the maps where the step leaves them the room, never lower
  // than a third of the screen's height (or the maps' own, if less): the
  // step takes what is left, its buttons at the window's foot.
  const int tall = std::max(maps_->sizeHint().height(), maps_->minimumSizeHint().height());
  // maps_room_ is 0 until fit_maps has measured a screen, and then the maps keep their full
  // height. Taking the smaller value also keeps least at or below tall, which std::clamp requires.
  const int least = maps_room_ > 0 ? std::min(tall, maps_room_) : tall;
  // With maps 700 tall and a third of the screen at 350, a room of 416 gives 416, a room of 200
  // gives 350, and a room of 900 gives 700 with no scroll bar.
  const int given = std::clamp(room_for_maps(), least, tall);
  maps_scroll_->setVerticalScrollBarPolicy(tall <= given ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  // Setting a height asks for a new layout, which comes back here through eventFilter; stopping
  // when nothing has changed ends that circle.
  if (maps_scroll_->minimumHeight() == given && maps_scroll_->maximumHeight() == given) return;
  // The box takes its new height at once, the step below it only as the
  // column lays out again: at once too, or the step would stand under it.
  maps_scroll_->setFixedHeight(given);
  if (QLayout* column = content_->layout()) {
    column->invalidate();
    column->activate();
  }
}

void LinePlanWindow::place_maps() {
  // The window's width less its insets, whether the maps show yet or not.
  const int across = width() - 40;
  const int bar = maps_scroll_->verticalScrollBar()->sizeHint().width();
  // The larger of the two maps in either direction, since their titles can differ in width and
  // both must fit.
  const auto whole = [this](int pitch) {
    return current_->size_at(pitch).expandedTo(proposed_->size_at(pitch));
  };
  // Either map can answer this, as both follow the text scale of the same window.
  const int text_pitch = current_->pitch_within(one_map_width_);
  const QSize at_text = whole(text_pitch);
  // Two maps, the gap of 24 and the scroll bar: maps 600 wide with a bar of 15 need 1239, so a
  // window 1300 wide, with 1260 inside its margins, holds them side by side.
  bool side = across >= 2 * at_text.width() + 24 + bar;
  int most = one_map_width_;
  // Where one above the other they would not both stand in the room the
  // step leaves, side by side drawn smaller, down to 7/10 of the text's
  // pitch: the map being edited in sight, not scrolled below the other.
  if (!side && 2 * at_text.height() + 12 > room_for_maps()) {
    // Half of what the gap and the scroll bar leave: 1160 across with a bar of 15 gives 1121 / 2 =
    // 560 for a map.
    const int half = (across - 24 - bar) / 2;
    const int smaller = current_->pitch_within(half);
    // The ratio is tested in whole numbers: with a text pitch of 30, 21 passes (210 against 210)
    // and 20 does not. The width is measured again because pitch_within stops at its lowest pitch
    // even when too wide, and a long title can be wider than the cells.
    if (smaller * 10 >= text_pitch * 7 && 2 * whole(smaller).width() + 24 + bar <= across) {
      side = true;
      most = half;
    }
  }
  // Both maps get the same limit, so they come out at the same pitch and can be compared cell by
  // cell.
  current_->set_most_width(most);
  proposed_->set_most_width(most);
  maps_row_->setDirection(side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  maps_row_->setSpacing(side ? 24 : 12);
  // Comes last, because the pitch and the direction just set decide how tall the maps are.
  hold_maps_height();
}

void LinePlanWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The maps go first: hold_content_height reads the column's least height, and the height fixed
  // for the maps is part of it.
  place_maps();
  hold_content_height();
}

bool LinePlanWindow::eventFilter(QObject* watched, QEvent* event) {
  // The steps' parts may ask for more (another step, another text size).
  if (watched == content_ && event->type() == QEvent::LayoutRequest) {
    // Same order as in resizeEvent. The event is not consumed here, so the content still handles
    // its own layout request.
    hold_maps_height();
    hold_content_height();
  }
  return QWidget::eventFilter(watched, event);
}

void LinePlanWindow::hold_content_height() {
  const auto* scroll = findChild<QScrollArea*>(QStringLiteral("windowScroll"), Qt::FindDirectChildrenOnly);
  if (!scroll || !content_->layout()) return;
  const int least = content_->layout()->totalMinimumSize().height();
  const int shown = scroll->viewport()->height();
  // Fills the window up to 760 plus the margins, but stays at or above what the parts need. With a
  // least of 650, a viewport of 700 gives 700 and one of 1000 gives 800; with a least of 900 the
  // content is 900 and a lower window scrolls.
  const int height = std::max(least, std::min(760 + 40, shown));
  // Set only on a real change, since a new minimum brings another layout request and eventFilter
  // would lead straight back here.
  if (content_->minimumHeight() != height) content_->setMinimumHeight(height);
}

void LinePlanWindow::plan_changed() {
  const bool has = plan_.line_plan().has_value();
  // had_plan_ tells a plan that has gone from one that has not come yet; only the first closes the
  // window. It is cleared before close, so a further signal does not close it twice.
  if (had_plan_ && !has) {
    had_plan_ = false;
    close();
    return;
  }
  had_plan_ = has;
  refresh();
}

// Brings the whole window in line with the model and can be called at any time, in any phase.
// Parts that follow the busy state or the pointer are set on every call; the lists compare with
// listed_ first.
void LinePlanWindow::refresh() {
  setWindowTitle(plan_title(plan_.line_plan()));
  const auto& held = plan_.line_plan();
  maps_scroll_->setVisible(held && held->phase != Phase::Reading);
  steps_->setVisible(held.has_value());
  header_->setVisible(held.has_value());
  // Without a plan the parts are hidden just above, so their old contents can stay.
  if (!held) return;
  const appmodel::LinePlanState& plan = *held;
  header_->setText(plan_header(plan));
  refresh_maps(plan);
  switch (plan.phase) {
    case Phase::Reading:
      steps_->setCurrentIndex(kReading);
      break;
    case Phase::Editing:
      steps_->setCurrentIndex(kEditing);
      refresh_editing(plan);
      break;
    case Phase::Confirming:
      steps_->setCurrentIndex(kConfirming);
      refresh_confirming(plan);
      break;
    case Phase::Applying:
      steps_->setCurrentIndex(kApplying);
      refresh_applying(plan);
      break;
    case Phase::Done:
      steps_->setCurrentIndex(kDone);
      refresh_done(plan);
      break;
  }
  // Must come after the switch. The functions called there compare listed_ with the new plan;
  // stored earlier, the two would be equal and the lists would keep their old rows.
  listed_ = listed(plan);
}

void LinePlanWindow::refresh_maps(const appmodel::LinePlanState& plan) {
  const bool editing = plan.phase == Phase::Editing;
  // The last argument keeps this map from being edited, whatever the phase; changes are made on
  // the proposed one.
  current_->show_units(tr("Current"), map_units(plan.checked, plan, MapSide::Current), plan.hovered, plan.selected,
                       false);
  // Values read back take the place of the proposal as soon as there are any. A plan that ended
  // without a result shows an empty map, as the text on the done page says.
  if (plan.read_back)
    proposed_->show_units(tr("Read back"), read_back_units(*plan.read_back, plan.checked, plan), plan.hovered,
                          plan.selected, editing);
  else if (plan.phase == Phase::Done && !plan.applied)
    proposed_->show_units(tr("Proposed"), {}, plan.hovered, plan.selected, false);
  else
    proposed_->show_units(tr("Proposed"), map_units(plan.checked, plan, MapSide::Proposed), plan.hovered,
                          plan.selected, editing);
}

void LinePlanWindow::refresh_editing(const appmodel::LinePlanState& plan) {
  problem_->parentWidget()->setVisible(plan.problem.has_value());
  problem_->setText(QString::fromStdString(plan.problem.value_or("")));
  footer_->setText(editing_footer(plan));
  // Both tests are needed: an ok plan may change nothing, and a plan with changes may still have
  // faults.
  continue_->setEnabled(change_count(plan) > 0 && plan_ok(plan));
  // Hovering a cell refreshes the window too. Without this return, the rows would be made anew at
  // every move of the pointer.
  if (listed_ == listed(plan)) return;
  std::vector<QWidget*> lines;
  if (plan.checked) {
    // Refusals and clashes, which stop the plan, come before the stacks, which do not carry the
    // error mark.
    for (const auto& check : plan.checked->units)
      for (const auto& refusal : check.refusals)
        lines.push_back(dot_line(Severity::Error,
                                 row_prefix(plan, check.uid.to_string()) + QString::fromStdString(refusal.text()),
                                 problems_));
    for (const auto& clash : client::clashes(*plan.checked))
      lines.push_back(dot_line(Severity::Error,
                               row_prefix(plan, clash.a.to_string()) + QString::fromStdString(clash.sentence.text()),
                               problems_));
    for (QWidget* line : stack_lines(plan, problems_)) lines.push_back(line);
  }
  problems_->setVisible(!lines.empty());
  problems_->set_lines(lines);
}

void LinePlanWindow::refresh_confirming(const appmodel::LinePlanState& plan) {
  const std::size_t n = change_count(plan);
  // The same number in two types: inflected picks the wording by one of them and arg prints the
  // other. One change gives "Change 1 unit?", three give "Change 3 units?".
  const auto count = static_cast<qulonglong>(n);
  const auto one = static_cast<long long>(n);
  headline_->setText(plan.putting_back
                         ? inflected(one, tr("Put %1 unit back as it was before the first plan?"),
                                     tr("Put %1 units back as they were before the first plan?"))
                               .arg(count)
                         : inflected(one, tr("Change %1 unit?"), tr("Change %1 units?")).arg(count));
  back_->setText(plan.putting_back ? tr("Cancel") : tr("Back"));
  send_->setText(plan.putting_back ? tr("Put Them Back")
                                   : inflected(one, tr("Change %1 Unit"), tr("Change %1 Units")).arg(count));
  const auto blocked = plan_.line_plan_blocked();
  // The plan must be ok, must change something, and must not be held up by the model. Return in
  // keyPressEvent goes by this state as well.
  send_->setEnabled(plan_ok(plan) && n > 0 && !blocked);
  // While the core is busy the reason is kept out of sight, but the button above still stays off
  // for as long as there is one.
  blocked_->parentWidget()->setVisible(blocked && !facts_.busy());
  blocked_->setText(QString::fromStdString(blocked.value_or("")));
  // At most one of the two blocks shows: stacks for a plan going forward, overlaps for one being
  // put back.
  stacks_block_->setVisible(plan.checked && !plan.putting_back && !plan.checked->stacks.empty());
  overlaps_block_->setVisible(plan.checked && plan.putting_back && !plan.checked->overlaps.empty());
  // Everything above runs on each refresh, because the busy state and the reason for blocking are
  // not part of the plan and can change while it stays the same.
  if (listed_ == listed(plan)) return;
  std::vector<QWidget*> lines;
  if (plan.checked)
    for (const auto& change : client::changes(*plan.checked)) {
      const auto* unit = plan.unit(change.uid.to_string());
      // change_line needs the unit and both settings, so a change that lacks one of them gets no
      // row.
      if (unit && change.from && change.to)
        lines.push_back(change_line(plan, *unit, *change.from, *change.to, changes_));
    }
  changes_->set_lines(lines);
  stacks_->set_lines(stack_lines(plan, stacks_));
  std::vector<QWidget*> overlaps;
  if (plan.checked)
    for (const auto& overlap : plan.checked->overlaps)
      overlaps.push_back(dot_line(Severity::Warning, QString::fromStdString(overlap.sentence.text()), overlaps_));
  overlaps_->set_lines(overlaps);
}

void LinePlanWindow::refresh_applying(const appmodel::LinePlanState& plan) {
  const auto [done, total] = send_progress(plan);
  progress_->setRange(0, static_cast<int>(total));
  // Held to the total, because QProgressBar ignores a value outside its range and the bar would
  // stay where it was.
  progress_->setValue(static_cast<int>(std::min(done, total)));
  const auto sending = sending_line(plan);
  sending_->setVisible(sending.has_value());
  sending_->setText(sending.value_or(QString()));
  // The bar and the sending line are already up to date by now; the result rows follow only when
  // the plan itself has changed.
  if (listed_ == listed(plan)) return;
  progress_rows_->set_lines(plan.progress ? result_lines(plan, plan.progress->rows, progress_rows_)
                                          : std::vector<QWidget*>{});
}

void LinePlanWindow::refresh_done(const appmodel::LinePlanState& plan) {
  const bool busy = facts_.busy();
  done_busy_->setVisible(busy);
  // A line without a universe is looked up under 0.
  put_back_->setVisible(plan_.line_put_back().contains(plan.universe.value_or(0)));
  put_back_->setEnabled(!busy);
  // Done is off while the core is busy, and as keyPressEvent tests the same state, Return does not
  // close the plan then either.
  done_->setEnabled(!busy);
  unfinished_->setVisible(!plan.applied);
  results_->setVisible(plan.applied.has_value());
  applied_line_->setVisible(plan.applied.has_value());
  if (listed_ == listed(plan)) return;
  auto* summary = applied_line_->layout();
  // takeAt hands the item over to the caller, so it is deleted here. The item does not own its
  // widget, which is removed separately, and by deleteLater, so that events still on their way to
  // it find it alive.
  while (QLayoutItem* item = summary->takeAt(0)) {
    if (item->widget()) item->widget()->deleteLater();
    delete item;
  }
  if (plan.applied) {
    summary->addWidget(dot_line(
        plan.applied->outcome == tasks::edit::plan::PlanOutcome::All ? Severity::Ok : Severity::Warning,
        QString::fromStdString(plan.applied->sentence.text()), applied_line_));
    results_->set_lines(result_lines(plan, plan.applied->rows, results_));
  } else {
    // Clears any rows left from an earlier plan shown in this window.
    results_->set_lines({});
  }
}

// Closes the plan and not the window. Once the model reports that the plan is gone, plan_changed
// closes the window, so Cancel, Done and Escape all take the same way out.
void LinePlanWindow::close_plan() {
  plan_.close_line_plan();
}

void LinePlanWindow::continue_to_confirm() {
  // The button's state carries refresh_editing's verdict on the plan, so a call from the keyboard
  // is held to the same test as a click.
  if (!plan_.line_plan() || !continue_->isEnabled()) return;
  // The selection is dropped first, so no unit is still marked on the maps in the confirming step.
  plan_.select_plan_unit(std::nullopt, false);
  plan_.review_line_plan();
}

// Return and Escape act by phase, and only when no child has taken the key before. Where a button
// stands for the action, it is clicked, so its handler and its enabled state count for the
// keyboard too.
void LinePlanWindow::keyPressEvent(QKeyEvent* event) {
  const auto& plan = plan_.line_plan();
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const bool escape = event->key() == Qt::Key_Escape;
  // The Enter key on the number pad carries the keypad modifier, so that one is let through; any
  // other modifier leaves the key to QWidget.
  if (!plan || (!enter && !escape) || event->modifiers() & ~Qt::KeypadModifier) return QWidget::keyPressEvent(event);
  QPushButton* target = nullptr;
  switch (plan->phase) {
    case Phase::Reading:
      if (escape) close_plan();
      return event->accept();
    case Phase::Editing:
      // With a unit selected the key is left unaccepted, so Escape does not throw the plan away in
      // the middle of work on that unit.
      if (plan->selected) return event->ignore();
      if (escape) close_plan();
      else if (continue_->isEnabled()) continue_to_confirm();
      return event->accept();
    case Phase::Confirming:
      // Escape takes the same button as Back, which closes the plan when units are being put back.
      target = escape ? back_ : send_;
      break;
    case Phase::Applying:
      // Neither key does anything while units are being sent; stopping takes the Stop button.
      return event->ignore();
    case Phase::Done:
      // Escape finds no target here and is swallowed, so the results go away only by Return or a
      // button.
      if (enter) target = done_;
      break;
  }
  if (target && target->isEnabled()) target->click();
  event->accept();
}

void LinePlanWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  fit_maps();
  // fit_maps returns early when there is no screen room to measure, and the maps must still be
  // placed.
  place_maps();
  if (!plan_.line_plan())
    QTimer::singleShot(0, this, [this] {
      if (!plan_.line_plan()) close();
    });
}

void LinePlanWindow::closeEvent(QCloseEvent* event) {
  // The moves' undo steps act on the model: they go with the window.
  undo_stack_.clear();
  // A plan that is being sent goes on without its window; in any other phase it is closed along
  // with it.
  if (plan_.line_plan() &&
      plan_.line_plan()->phase != Phase::Applying) {
    // Cleared first, because closing the plan can lead to plan_changed, which would otherwise call
    // close again from inside this event.
    had_plan_ = false;
    close_plan();
  }
  QWidget::closeEvent(event);
}

}  // namespace veltrix::ui
