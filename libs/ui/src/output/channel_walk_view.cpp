// ChannelWalkView: header, landing, walk and summary of the open walk.

#include "veltrix/ui/output/channel_walk_view.hpp"

#include <QtCore/QSignalBlocker>
#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtGui/QShortcut>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/appmodel/states/channel_walk_state.hpp"
#include "veltrix/tasks/walk/walk_record.hpp"
#include "veltrix/ui/output/flow_levels.hpp"
#include "veltrix/ui/output/walk_texts.hpp"
#include "veltrix/ui/toolbox/body_scroll.hpp"
#include "veltrix/ui/toolbox/clear_layout.hpp"
#include "veltrix/ui/toolbox/edit_sheet.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/sheet_formats.hpp"
#include "veltrix/ui/toolbox/small_wait.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/tab_moves_on.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/sheet_placement.hpp"
#include "veltrix/ui/toolbox/window_fit.hpp"

namespace veltrix::ui {
namespace {

using tasks::walk::Verdict;

// Sets the list's widest size, which follows the text scale; half of it, 130, is the least width
// at any scale.
constexpr int kListWidth = 260;
constexpr int kListHeight = 340;
constexpr int kNumberWidth = 28;  // points, times the text scale
// A summary grid taller than this scrolls inside it; a shorter one gets just its own height.
constexpr int kMostSummaryHeight = 320;

QString walk_text(const std::string& text) {
  return QString::fromStdString(text);
}

// Auto-default is turned off because a dialog would otherwise move its default to whichever button
// has the focus. Return then goes to the button make_default() chose.
QPushButton* button(const QString& title, const char* name, QWidget* parent) {
  auto* b = new QPushButton(title, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  return b;
}

// The verdict of a channel's mark; none without a mark.
std::optional<Verdict> verdict_of(const appmodel::ChannelWalkState& walk, std::uint16_t channel) {
  // A channel without a mark is an ordinary case, so it comes back as nullopt rather than as some
  // verdict; verdict_look() takes that optional as it is.
  auto mark = walk.marks.find(channel);
  if (mark == walk.marks.end()) return std::nullopt;
  return mark->second.verdict;
}

// The list and the panel, scrolling between the heading and the footer only
// where the screen is lower than they stand: their least height is all of
// them where the screen has room for it beside the sheet's other parts (so
// the sheet opens and grows to hold them, as it did before it scrolled),
// else the room there is.
class WalkScroll final : public BodyScroll {
 public:
  explicit WalkScroll(QWidget* parent) : BodyScroll(QStringLiteral("walkScroll"), parent) {}
  // The scroll bar's width is added on top of the content's, so the content need not give up width
  // when the bar appears. Before a widget is held there is nothing to measure, and the base class
  // answers.
  QSize sizeHint() const override {
    if (!widget()) return QScrollArea::sizeHint();
    return widget()->sizeHint() + QSize(verticalScrollBar()->sizeHint().width(), 0);
  }
  // The least height depends on the screen, on the window's frame and on which sibling parts are
  // shown. The width is left at 0, so this widget never forces the sheet wider.
  QSize minimumSizeHint() const override {
    if (!widget()) return QScrollArea::minimumSizeHint();
    constexpr int kLeast = 80;
    // A title bar's height where the window manager has framed nothing yet.
    constexpr int kUnframedTitle = 32;
    const int whole = widget()->sizeHint().height();
    const QWidget* sheet = window();
    const QRect room = screen_room(sheet);
    const QLayout* column = parentWidget() ? parentWidget()->layout() : nullptr;
    // Without a screen area or the two layouts the neighbours cannot be measured, so the content's
    // whole height is asked for.
    if (room.isEmpty() || !column || !sheet->layout()) return {0, whole};
    // What stands beside it: the view's other parts shown, their spacing, the sheet's margins.
    const QMargins margins = sheet->layout()->contentsMargins();
    int others = margins.top() + margins.bottom();
    for (int at = 0; at < column->count(); ++at) {
      const QLayoutItem* item = column->itemAt(at);
      // Leaves out this widget itself and hidden parts, which take no height. Each remaining part
      // counts with one spacing, and a negative spacing, which a layout may report when none is
      // set, counts as 0.
      if (item->widget() == this || item->isEmpty()) continue;
      others += item->sizeHint().height() + std::max(0, column->spacing());
    }
    const QMargins frame = window_frame_margins(sheet);
    const int framed = frame.top() + frame.bottom() > 0 ? frame.top() + frame.bottom() : kUnframedTitle;
    // With 600 of room, 32 of frame and 150 of other parts, 418 is left: content 300 tall asks for
    // 300, content 500 tall asks for 418 and scrolls. The lower bound is at most 80 and the upper
    // at least 80, so clamp() gets its bounds in order even when the room left is negative.
    // Content of 60 asks for 60.
    return {0, std::clamp(whole, std::min(kLeast, whole), std::max(kLeast, room.height() - framed - others))};
  }
};

// The note editor keeps every key that types text, Space above all, from
// the window's shortcuts: Space moves to the next level only outside it.
class NoteEdit final : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;

 protected:
  // Qt sends ShortcutOverride to the focused widget before it matches shortcuts. Accepting it
  // turns the key into an ordinary key press, so P in the note types a letter and does not press
  // Pass.
  bool event(QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride) {
      const auto* key = static_cast<QKeyEvent*>(event);
      // Shift and the keypad flag still count as typing, so Shift+P and a keypad digit stay in the
      // note. A key held with Ctrl or Alt goes on to the editor's own handling.
      const Qt::KeyboardModifiers typed = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
      // A space counts as printable here; Tab, Return and Escape do not, and keep their usual
      // ways.
      if (typed == Qt::NoModifier && !key->text().isEmpty() && key->text().at(0).isPrint()) {
        event->accept();
        return true;
      }
    }
    return QPlainTextEdit::event(event);
  }
};

}  // namespace

// Creates every part once, in the order of the column; later changes only fill, show or hide them.
// The first refresh() has to come last, because it uses widgets from both build_walk() and
// build_summary().
ChannelWalkView::ChannelWalkView(appmodel::OutputModel& output, appmodel::RepairModel& repair,
                                 std::function<void(const QString&)> open_help, QWidget* parent)
    : QWidget(parent), output_(output), repair_(repair), open_help_(std::move(open_help)) {
  setObjectName(QStringLiteral("channelWalk"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(12);

  // The header: the heading, a flexible space, the help link.
  auto* header = new QHBoxLayout;
  heading_ = plain_label({}, ScaledFont{TextStyle::Headline}, this);
  heading_->setObjectName(QStringLiteral("walkHeading"));
  header->addWidget(heading_, 0, Qt::AlignVCenter);
  header->addStretch(1);
  auto* help = new QToolButton(this);
  help->setObjectName(QStringLiteral("walkHelp"));
  help->setAutoRaise(true);
  follow_symbol_icon(help, QStringLiteral("questionmark.circle"), palette_role(QPalette::WindowText));
  scale_icon(help, 16);  // as much larger as the text
  help->setProperty("symbol", QStringLiteral("questionmark.circle"));
  help->setProperty("topic", QStringLiteral("channel-walk"));
  help->setToolTip(tr("Help"));
  help->setAccessibleName(tr("Help"));
  connect(help, &QToolButton::clicked, this, [this] {
    // The callback may be empty, and the help button then does nothing.
    if (open_help_) open_help_(QStringLiteral("channel-walk"));
  });
  header->addWidget(help, 0, Qt::AlignVCenter);
  column_->addLayout(header);

  sweep_line_ = symbol_line(QStringLiteral("square.stack.3d.down.right"), {}, ScaledFont{TextStyle::Callout},
                            PaletteColour(secondary_text), this, QStringLiteral("walkSweepText"));
  sweep_line_->setObjectName(QStringLiteral("walkSweepLine"));
  // The label is looked up by the name given to symbol_line() above, so the two names must stay
  // the same: refresh() writes to it without a null check. The held, unlit and unseen lines in
  // build_walk() work the same way.
  sweep_text_ = sweep_line_->findChild<QLabel*>(QStringLiteral("walkSweepText"));
  column_->addWidget(sweep_line_);

  // Landing: the plan is being read.
  landing_ = new QWidget(this);
  landing_->setObjectName(QStringLiteral("walkLanding"));
  landing_->setMinimumHeight(200);
  auto* landing = stack_in(landing_, 8);
  landing->addStretch(1);
  auto* reading = new QLabel(tr("Reading the fixture's channels…"), landing_);
  reading->setAlignment(Qt::AlignHCenter);
  landing->addWidget(reading);
  auto* reading_bar = new QProgressBar(landing_);
  // A range of 0 to 0 makes the bar a busy indicator, as there is no count of what has been read.
  reading_bar->setRange(0, 0);
  reading_bar->setTextVisible(false);
  landing->addWidget(reading_bar);
  landing->addStretch(1);
  column_->addWidget(landing_);

  build_walk();
  build_summary();

  // Both signals lead to the same full refresh: a sweep that starts, moves on or ends changes the
  // line under the heading and the footer's buttons even when the walk itself stays as it is.
  connect(&output_, &appmodel::OutputModel::channel_walk_changed, this,
          &ChannelWalkView::refresh);
  connect(&output_, &appmodel::OutputModel::sweep_changed, this,
          &ChannelWalkView::refresh);
  refresh();
}

// Builds the parts shown while a plan is walked: the notes, the scrolling row of list and panel,
// and the footer. The buttons only call the output model; what they show comes back through
// refresh(), so no handler here changes the display on its own.
void ChannelWalkView::build_walk() {
  notes_ = new QWidget(this);
  notes_->setObjectName(QStringLiteral("walkNotes"));
  stack_in(notes_, 6);
  column_->addWidget(notes_);

  // The list and the channel's panel scroll between the heading and the
  // footer where the screen is lower than they stand (a large text on a
  // small screen): Finish stays in view.
  auto* scroll = new WalkScroll(this);
  walk_row_ = scroll;
  auto* walk_content = new QWidget(scroll);
  walk_content->setObjectName(QStringLiteral("walkRow"));
  auto* row = new QHBoxLayout(walk_content);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(16);
  list_ = new QListWidget(walk_content);
  list_->setObjectName(QStringLiteral("walkChannels"));
  // As much wider as the window's text, so a channel's name stays whole,
  // and never more than two fifths of the row: the panel keeps the rest.
  list_->setFixedHeight(kListHeight);
  follow_text_scale(list_, [this](double scale) { list_->setMaximumWidth(side_for_text(kListWidth, scale)); });
  list_->setMinimumWidth(kListWidth / 2);
  list_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setAccessibleName(tr("Channels"));
  connect(list_, &QListWidget::itemSelectionChanged, this, &ChannelWalkView::list_picked);
  row->addWidget(list_, 2, Qt::AlignTop);

  panel_ = new QWidget(walk_content);
  panel_->setObjectName(QStringLiteral("walkPanel"));
  auto* panel = stack_in(panel_, 10);
  // The wait and the panel's body take turns: refresh_panel() shows the wait until the walk has a
  // view, then the body.
  panel_wait_ = small_wait(panel_);
  panel->addWidget(panel_wait_);
  panel_body_ = new QWidget(panel_);
  auto* body = stack_in(panel_body_, 10);
  const ScaledFont caption{TextStyle::Caption};
  position_ = plain_label({}, caption, panel_body_, true);
  position_->setObjectName(QStringLiteral("walkPosition"));
  body->addWidget(position_);
  name_ = plain_label({}, ScaledFont{TextStyle::Title2}, panel_body_, false, true);
  name_->setObjectName(QStringLiteral("walkChannelName"));
  body->addWidget(name_);
  landing_line_ = plain_label({}, ScaledFont{TextStyle::Caption, std::nullopt, true}, panel_body_, true);
  landing_line_->setObjectName(QStringLiteral("walkLandingLine"));
  body->addWidget(landing_line_);
  body->addWidget(plain_label(tr("Level"), caption, panel_body_, true));
  levels_ = new FlowLevels(panel_body_);
  connect(levels_, &FlowLevels::picked, this, [this](int index) {
    // A level is picked for the channel that is up, so without a view there is no channel to name
    // and the pick is dropped.
    const auto& walk = output_.channel_walk();
    if (walk && walk->view)
      output_.walk_show(walk->view->channel.channel,
                                      static_cast<std::uint32_t>(index));
  });
  body->addWidget(levels_);
  meaning_ = plain_label({}, ScaledFont{TextStyle::Callout}, panel_body_, false, true);
  meaning_->setObjectName(QStringLiteral("walkMeaning"));
  body->addWidget(meaning_);
  rest_ = plain_label({}, caption, panel_body_, true, true);
  rest_->setObjectName(QStringLiteral("walkRest"));
  body->addWidget(rest_);
  held_ = symbol_line(QStringLiteral("lightbulb.max"), {}, caption, std::nullopt, panel_body_,
                      QStringLiteral("walkHeldText"));
  held_text_ = held_->findChild<QLabel*>(QStringLiteral("walkHeldText"));
  body->addWidget(held_);
  const PaletteColour caution = severity_mark(SeverityColour::Caution);
  unlit_ = symbol_line(QStringLiteral("exclamationmark.triangle"), {}, caption, caution, panel_body_,
                       QStringLiteral("walkUnlitText"));
  unlit_text_ = unlit_->findChild<QLabel*>(QStringLiteral("walkUnlitText"));
  body->addWidget(unlit_);
  unseen_ = symbol_line(QStringLiteral("eye.trianglebadge.exclamationmark"), {}, caption, caution, panel_body_,
                        QStringLiteral("walkUnseenText"));
  unseen_text_ = unseen_->findChild<QLabel*>(QStringLiteral("walkUnseenText"));
  body->addWidget(unseen_);

  note_ = new NoteEdit(panel_body_);
  note_->setObjectName(QStringLiteral("walkNote"));
  note_->setPlaceholderText(tr("Note — what it did, in your words"));
  note_->setAccessibleName(tr("Note"));
  tab_moves_on(note_);
  // Captured by value below, so it can run again after build_walk() has returned. An empty note
  // gets two lines, a note of five gets three and scrolls; the frame and the document's margin are
  // counted at top and bottom, or the last line would be cut.
  const auto fit_note = [this] {
    // Two lines tall, growing to three as the note does.
    const int lines = std::clamp(static_cast<int>(note_->document()->lineCount()), 2, 3);
    const int line = QFontMetrics(note_->font()).lineSpacing();
    note_->setFixedHeight(lines * line + 2 * note_->frameWidth() + 2 * static_cast<int>(note_->document()->documentMargin()));
  };
  fit_note();
  // Each edit goes to the model as it is typed, so moving to another channel needs no separate
  // save step.
  connect(note_, &QPlainTextEdit::textChanged, this, [this, fit_note] {
    fit_note();
    write_note(note_->toPlainText());
  });
  body->addWidget(note_);

  auto* marks = new QHBoxLayout;
  // The four buttons below are also the targets of the single-key shortcuts, which click them.
  // Disabling a button in refresh_panel() therefore stops its key too.
  next_level_ = button(tr("Next Level"), "walkNextLevel", panel_body_);
  connect(next_level_, &QPushButton::clicked, this,
          [this] { output_.walk_next_level(); });
  marks->addWidget(next_level_);
  marks->addStretch(1);
  skip_ = button(tr("Skip"), "walkSkip", panel_body_);
  connect(skip_, &QPushButton::clicked, this, [this] { output_.walk_mark("skip"); });
  marks->addWidget(skip_);
  fail_ = button(tr("Fail"), "walkFail", panel_body_);
  connect(fail_, &QPushButton::clicked, this, [this] { output_.walk_mark("fail"); });
  marks->addWidget(fail_);
  pass_ = button(tr("Pass"), "walkPass", panel_body_);
  connect(pass_, &QPushButton::clicked, this, [this] { output_.walk_mark("pass"); });
  marks->addWidget(pass_);
  body->addLayout(marks);
  // The keys press their buttons at once, and only while those are shown and
  // enabled; the note keeps the keys that type.
  // Plain letters: Ctrl+S, Ctrl+F and Ctrl+P are Save, Find and Print on the
  // desktop (and Ctrl+S takes a snapshot here); in the note they type.
  const std::pair<QKeySequence, QPushButton*> keys[] = {{QKeySequence(Qt::Key_Space), next_level_},
                                                        {QKeySequence(Qt::Key_S), skip_},
                                                        {QKeySequence(Qt::Key_F), fail_},
                                                        {QKeySequence(Qt::Key_P), pass_}};
  for (const auto& [sequence, pressed] : keys) {
    // A shortcut parented to the view works while the focus is anywhere in the same window, so the
    // list or a button may have the focus when P is pressed.
    auto* shortcut = new QShortcut(sequence, this);
    // Without this, holding a key down would repeat its action, and a held P could mark several
    // channels in a row.
    shortcut->setAutoRepeat(false);
    // The pointer is copied into the lambda, because pressed refers to an entry of the local
    // array, which is gone once this function returns.
    connect(shortcut, &QShortcut::activated, pressed, [b = pressed] {
      if (b->isVisible() && b->isEnabled()) b->click();
    });
    pressed->setToolTip(sequence.toString(QKeySequence::NativeText));
  }
  panel->addWidget(panel_body_);
  panel->addStretch(1);
  row->addWidget(panel_, 3);
  scroll->hold(walk_content);
  // The row alone has a stretch in the column, so spare height goes to it and the header and
  // footer keep theirs.
  column_->addWidget(walk_row_, 1);

  footer_ = new QWidget(this);
  footer_->setObjectName(QStringLiteral("walkFooter"));
  auto* footer = new QHBoxLayout(footer_);
  footer->setContentsMargins(0, 0, 0, 0);
  footer_wait_ = small_wait(footer_);
  footer->addWidget(footer_wait_, 0, Qt::AlignVCenter);
  footer_text_ = plain_label({}, ScaledFont{TextStyle::Caption}, footer_, true, true);
  footer_text_->setObjectName(QStringLiteral("walkFooterText"));
  footer->addWidget(footer_text_, 1, Qt::AlignVCenter);
  // Finish and the two sweep buttons share the footer but are not shown together: refresh() shows
  // Finish without a sweep, and End Sweep with Next Mode during one.
  finish_ = button(tr("Finish"), "walkFinish", footer_);
  connect(finish_, &QPushButton::clicked, this,
          [this] { output_.finish_channel_walk(); });
  footer->addWidget(finish_, 0, Qt::AlignVCenter);
  end_sweep_ = button(tr("End Sweep"), "walkEndSweep", footer_);
  connect(end_sweep_, &QPushButton::clicked, this,
          [this] { output_.end_sweep_early(); });
  footer->addWidget(end_sweep_, 0, Qt::AlignVCenter);
  next_mode_ = button(tr("Next Mode"), "walkNextMode", footer_);
  connect(next_mode_, &QPushButton::clicked, this,
          [this] { output_.next_sweep_mode(); });
  footer->addWidget(next_mode_, 0, Qt::AlignVCenter);
  column_->addWidget(footer_);
}

// Builds the frame of the summary once. The grid and the problem lines stay empty until
// refresh_summary() gets a filed record.
void ChannelWalkView::build_summary() {
  summary_ = new QWidget(this);
  summary_->setObjectName(QStringLiteral("walkSummary"));
  auto* summary = stack_in(summary_, 10);
  summary_line_ = plain_label({}, ScaledFont{TextStyle::Title3}, summary_);
  summary_line_->setObjectName(QStringLiteral("walkSummaryLine"));
  summary->addWidget(summary_line_);
  summary_scroll_ = new QScrollArea(summary_);
  summary_scroll_->setObjectName(QStringLiteral("walkSummaryGrid"));
  // Lets the grid take the scroll area's width, so the notes in its last column wrap; the
  // horizontal bar is off and could not reveal what ran past the edge.
  summary_scroll_->setWidgetResizable(true);
  summary_scroll_->setFrameShape(QFrame::NoFrame);
  summary_scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  summary_scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  summary->addWidget(summary_scroll_);
  summary_problems_ = new QWidget(summary_);
  stack_in(summary_problems_, 6);
  summary->addWidget(summary_problems_);
  summary->addWidget(plain_label(
      tr("Output has ended. The walk is filed under this unit, and its repair sheet lists what failed."),
      ScaledFont{TextStyle::Caption}, summary_, true, true));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  repair_sheet_ = button(tr("Repair Sheet…"), "walkRepairSheet", summary_);
  connect(repair_sheet_, &QPushButton::clicked, this, [this] {
    const auto& walk = output_.channel_walk();
    if (!walk || !walk->record) return;
    // The uid is copied out before the walk is closed, because the record belongs to the walk that
    // close_channel_walk() ends. The repair sheet is asked for after that, from the copy.
    const std::string uid = walk->record->uid.to_string();
    output_.close_channel_walk();
    repair_.show_repair_sheet(uid);
  });
  buttons->addWidget(repair_sheet_);
  close_ = button(tr("Close"), "walkClose", summary_);
  connect(close_, &QPushButton::clicked, this,
          [this] { output_.close_channel_walk(); });
  buttons->addWidget(close_);
  summary->addLayout(buttons);
  column_->addWidget(summary_);
}

// Tests isHidden() rather than isVisible(), so the answer is also right before the window is on
// screen. Null means that no button is the default, as while the plan is being read.
QPushButton* ChannelWalkView::default_button() const {
  for (QPushButton* b : {finish_, next_mode_, close_})
    if (b->isDefault() && !b->isHidden()) return b;
  return nullptr;
}

// Finds the button the keyboard should start from: Next Level, else Pass, else the default. A
// channel with a single level has Next Level disabled, so Pass is the answer; on the summary the
// whole walk row is hidden, so it is Close. While a call runs these buttons are disabled and the
// result is null, which callers must allow for.
QPushButton* ChannelWalkView::keyboard_home() const {
  for (QPushButton* b : {next_level_, pass_, default_button()})
    if (b && b->isVisibleTo(window()) && b->isEnabled()) return b;
  return nullptr;
}

// The others are cleared before the chosen one is set, so at most one of the three is the default.
// Null leaves none. A button outside these three must not be passed, since a later call would not
// clear it.
void ChannelWalkView::make_default(QPushButton* chosen) {
  for (QPushButton* b : {finish_, next_mode_, close_})
    if (b != chosen) b->setDefault(false);
  if (chosen) chosen->setDefault(true);
}

// Text equal to the model's note is not written again, which ends the round trip from editor to
// model to refresh(). With no walk open the text is dropped.
void ChannelWalkView::write_note(const QString& text) {
  auto walk = output_.channel_walk();
  if (!walk) return;
  const std::string note = text.toStdString();
  if (walk->note == note) return;
  output_.write_walk_note(note);
}

// Turns a selection in the list into a request for that channel. It acts on the user's picks only,
// because refresh_list() blocks the list's signals while it changes the selection itself.
void ChannelWalkView::list_picked() {
  const auto& walk = output_.channel_walk();
  const QList<QListWidgetItem*> chosen = list_->selectedItems();
  if (!walk || chosen.isEmpty()) return;
  const auto channel = static_cast<std::uint16_t>(chosen.front()->data(Qt::UserRole).toInt());
  // The channel already up is not requested again, as that would put it back to its first level.
  if (walk->view && walk->view->channel.channel == channel) return;
  output_.walk_show(channel, 0);
  // Refused (a call in flight): the selection goes back to the channel up.
  refresh();
}

// Draws the whole view from the model's state, and is the one place that decides between landing,
// walk and summary. A record means the summary, even if a plan is there too; neither record nor
// plan means the landing; a plan alone means the walk. It can run at any time and as often as
// needed, since the costly parts compare with what they last showed.
void ChannelWalkView::refresh() {
  const auto& state = output_.channel_walk();
  if (!state) return;  // closing
  const appmodel::ChannelWalkState& walk = *state;
  const auto& sweep = output_.sweep();
  heading_->setText(tr("Walk Channels of %1").arg(walk_text(walk.title)));
  // Without a sweep the text stays empty, and an empty text hides the line along with its symbol.
  const QString swept = sweep ? ui::sweep_line(*sweep) : QString();
  sweep_text_->setText(swept);
  sweep_line_->setVisible(!swept.isEmpty());

  const bool filed = walk.record.has_value();
  const bool reading = !filed && !walk.plan;
  landing_->setVisible(reading);
  summary_->setVisible(filed);
  notes_->setVisible(!filed && !reading);
  walk_row_->setVisible(!filed && !reading);
  footer_->setVisible(!filed && !reading);

  // The summary needs only the record, and the landing below has nothing to fill. Both return
  // early, so the code after them can rely on walk.plan being set.
  if (filed) {
    refresh_summary(*walk.record);
    make_default(close_);
    return;
  }
  if (reading) {
    make_default(nullptr);
    return;
  }
  refresh_notes(walk.plan->notes);
  // Narrows the visibility set above: a plan without notes hides the empty row, which would
  // otherwise still take the column's spacing.
  notes_->setVisible(!walk.plan->notes.empty());
  refresh_list(walk);
  refresh_panel(walk);

  footer_wait_->setVisible(walk.running);
  footer_text_->setText(walk_footer_text(sweep.has_value(), walk.all_marked()));
  finish_->setVisible(!sweep);
  end_sweep_->setVisible(sweep.has_value());
  next_mode_->setVisible(sweep.has_value());
  if (sweep) next_mode_->setText(sweep_advance_title(*sweep));
  // While a call runs, the footer's buttons are disabled whether shown or not, so the set that
  // appears when a sweep starts or ends is in the right state.
  for (QPushButton* b : {finish_, end_sweep_, next_mode_}) b->setEnabled(!walk.running);
  // During a sweep Return moves to the next mode; otherwise it finishes the walk. This follows the
  // setVisible() calls, so the default is a button that is shown.
  make_default(sweep ? next_mode_ : finish_);
}

// The notes are compared as plain texts, and the labels are rebuilt only when these differ;
// refresh() runs on each change of the walk or the sweep, mostly with the same notes.
void ChannelWalkView::refresh_notes(const std::vector<text::Sentence>& notes) {
  std::vector<std::string> texts;
  for (const auto& note : notes) texts.push_back(note.text());
  if (texts == notes_shown_) return;
  notes_shown_ = texts;
  clear_layout(notes_->layout());
  for (const std::string& text : texts) {
    QWidget* line = symbol_line(QStringLiteral("info.circle"), walk_text(text), ScaledFont{TextStyle::Caption},
                                PaletteColour(secondary_text), notes_, QStringLiteral("walkPlanNote"));
    notes_->layout()->addWidget(line);
  }
}

// Works in two steps: the rows are rebuilt only when the set or order of walked channels changes,
// while the verdict marks and the selection are brought up to date each time. Entry i of listed_,
// entry i of list_marks_ and row i of the list belong to the same channel.
void ChannelWalkView::refresh_list(const appmodel::ChannelWalkState& walk) {
  std::vector<std::uint16_t> channels;
  // These pointers look into the plan's own channels, so they are good for this call only and are
  // not stored.
  std::vector<const tasks::walk::WalkChannel*> walked;
  for (const auto& channel : walk.plan->channels)
    if (channel.walked()) {
      channels.push_back(channel.channel);
      walked.push_back(&channel);
    }
  // Clearing and selecting below would emit itemSelectionChanged, and list_picked() would then
  // request a channel and call refresh() again from inside this one.
  const QSignalBlocker quiet(list_);
  if (channels != listed_) {
    listed_ = channels;
    list_->clear();
    // The marks are children of the rows just cleared, so their pointers have to be dropped
    // together with the rows.
    list_marks_.clear();
    for (const auto* channel : walked) {
      auto* item = new QListWidgetItem(list_);
      item->setData(Qt::UserRole, int{channel->channel});
      const QString name = channel_name(channel->name, channel->channel);
      // The row is drawn by a widget, so the item itself has no text to read out; channel 5 with
      // the name Dimmer is read as "5 Dimmer". The name is filled in last, so a percent sign in it
      // is not taken for a placeholder.
      item->setData(Qt::AccessibleTextRole, QStringLiteral("%1 %2").arg(channel->channel).arg(name));
      auto* row = new QWidget(list_);
      auto* line = new QHBoxLayout(row);
      line->setContentsMargins(4, 2, 4, 2);
      line->setSpacing(6);
      auto* mark = new SymbolImage(QStringLiteral("circle"), std::nullopt, 14, row);
      mark->setObjectName(QStringLiteral("walkVerdict"));
      // As tall as the channel's name beside it, at every text size.
      mark->follow_line_of(ScaledFont{TextStyle::Body});
      line->addWidget(mark, 0, Qt::AlignVCenter);
      list_marks_.push_back(mark);
      QLabel* number = plain_label(QString::number(channel->channel),
                                   ScaledFont{TextStyle::Body, std::nullopt, false, true}, row, true);
      number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      fix_scaled_width(number, kNumberWidth);
      line->addWidget(number, 0, Qt::AlignVCenter);
      QLabel* title = plain_label(name, ScaledFont{TextStyle::Body}, row, false, true);
      title->setObjectName(QStringLiteral("walkChannelTitle"));
      // Caps the name at two lines, so one very long name cannot make its row much taller than the
      // others.
      title->setMaximumHeight(2 * QFontMetrics(title->font()).lineSpacing());
      line->addWidget(title, 1, Qt::AlignVCenter);
      // As narrow as the row can be (the list makes each row as wide as
      // its pane): a long name wraps rather than scrolling the list sideways.
      const int narrow = row->minimumSizeHint().width();
      const int across = std::max(narrow, list_->viewport()->width());
      // The height is measured at the width the row will really get, while the hint's width stays
      // at the least. With a least width of 150 and a pane of 240, the hint is 150 wide and as
      // tall as the name wrapped within 240 needs.
      item->setSizeHint(QSize(narrow, row->hasHeightForWidth() ? std::max(row->sizeHint().height(), row->heightForWidth(across))
                                                              : row->sizeHint().height()));
      list_->setItemWidget(item, row);
    }
  }
  for (std::size_t i = 0; i < listed_.size(); ++i) {
    const std::optional<Verdict> verdict = verdict_of(walk, listed_[i]);
    const VerdictLook look = verdict_look(verdict, palette());
    // The colour is passed as a function of the palette, with the verdict captured by value, so it
    // can be worked out again for another palette after this call is over.
    list_marks_[i]->set_symbol(look.symbol,
                               PaletteColour([verdict](const QPalette& p) { return verdict_look(verdict, p).colour; }));
    list_marks_[i]->setAccessibleName(look.spoken);
    list_marks_[i]->setToolTip(look.spoken);
  }
  // With no view, or with a view on a channel that is not listed, nothing stays selected.
  list_->clearSelection();
  if (walk.view) {
    auto at = std::find(listed_.begin(), listed_.end(), walk.view->channel.channel);
    if (at != listed_.end()) list_->setCurrentRow(static_cast<int>(at - listed_.begin()));
  }
}

// Fills the panel from the walk's view. Until there is one, the wait is shown and the body keeps
// its old contents, hidden.
void ChannelWalkView::refresh_panel(const appmodel::ChannelWalkState& walk) {
  panel_wait_->setVisible(!walk.view);
  panel_body_->setVisible(walk.view.has_value());
  if (!walk.view) return;
  const tasks::walk::WalkView& view = *walk.view;
  const tasks::walk::WalkChannel& channel = view.channel;
  position_->setText(tr("Channel %1 of %2")
                         .arg(static_cast<qulonglong>(view.position))
                         .arg(static_cast<qulonglong>(view.count)));
  name_->setText(channel_name(channel.name, channel.channel));
  landing_line_->setText(landing_line(view));
  levels_->set_levels(channel.steps, view.step, view.shown);
  const QString meaning = level_meaning(view.level);
  meaning_->setText(meaning);
  meaning_->setVisible(!meaning.isEmpty());
  rest_->setText(rest_line(channel));
  // The text is set even when nothing is held with the channel; the line is then hidden, so the
  // half-filled sentence is not seen.
  held_text_->setText(tr("Held with %1, so there is light for it to act on.").arg(held_with(channel.with)));
  held_->setVisible(!channel.with.empty());
  unlit_text_->setText(channel.unlit ? walk_text(channel.unlit->text()) : QString());
  unlit_->setVisible(channel.unlit.has_value());
  // The warning belongs to one channel: with pass_warned at 3 it shows on channel 3, if the view
  // has an unseen text, and not on channel 4.
  const bool warned = walk.pass_warned == channel.channel && view.unseen;
  unseen_text_->setText(warned ? walk_text(view.unseen->text()) : QString());
  unseen_->setVisible(warned);

  const QString note = walk_text(walk.note);
  // The text is replaced only when it differs, because setPlainText() resets the cursor and the
  // undo history; otherwise each typed letter, coming back through the model, would disturb the
  // typing.
  if (note_->toPlainText() != note) {
    // Keeps the replaced text from going back to the model through textChanged as if the user had
    // typed it.
    const QSignalBlocker quiet(note_);
    note_->setPlainText(note);
    note_->moveCursor(QTextCursor::End);
  }
  pass_->setText(walk.pass_warned == channel.channel ? tr("Pass Anyway") : tr("Pass"));
  // A channel with fewer than two steps has no other level to go to.
  next_level_->setEnabled(!walk.running && channel.steps.size() >= 2);
  for (QPushButton* b : {skip_, fail_, pass_}) b->setEnabled(!walk.running);
}

// A record equal to the one shown is left alone, so a refresh of the open summary does not rebuild
// the grid or lose its scroll position.
void ChannelWalkView::refresh_summary(const tasks::walk::WalkRecord& record) {
  if (summary_shown_ == record) return;
  summary_shown_ = record;
  summary_line_->setText(walk_summary_line(record));

  // Made without a parent: setWidget() below takes ownership of it and deletes the grid it
  // replaces.
  auto* grid_host = new QWidget;
  auto* grid = new QGridLayout(grid_host);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(4);
  int row = 0;
  for (const auto& channel : record.channels) {
    const VerdictLook look = verdict_look(channel.verdict, palette());
    const std::optional<Verdict> verdict = channel.verdict;
    auto* mark = new SymbolImage(
        look.symbol, PaletteColour([verdict](const QPalette& p) { return verdict_look(verdict, p).colour; }), 14,
        grid_host);
    mark->setObjectName(QStringLiteral("walkSummaryVerdict"));
    mark->setAccessibleName(look.spoken);
    grid->addWidget(mark, row, 0, Qt::AlignVCenter);
    QLabel* number = plain_label(QString::number(channel.channel),
                                 ScaledFont{TextStyle::Body, std::nullopt, false, true}, grid_host, true);
    grid->addWidget(number, row, 1, Qt::AlignRight | Qt::AlignVCenter);
    QLabel* name = plain_label(channel_name(channel.name, channel.channel), ScaledFont{TextStyle::Body}, grid_host);
    name->setObjectName(QStringLiteral("walkSummaryName"));
    grid->addWidget(name, row, 2, Qt::AlignLeft | Qt::AlignVCenter);
    QLabel* note = plain_label(walk_summary_note(channel), ScaledFont{TextStyle::Body}, grid_host, true, true);
    note->setObjectName(QStringLiteral("walkSummaryNote"));
    grid->addWidget(note, row, 3, Qt::AlignVCenter);
    ++row;
  }
  grid->setColumnStretch(3, 1);
  // The empty row after the last channel takes the spare height, so the channels stay together at
  // the top; with three channels in rows 0 to 2, that is row 3.
  grid->setRowStretch(row, 1);
  summary_scroll_->setWidget(grid_host);  // the old grid goes with it
  // A grid 100 tall gives an area of 102, one 400 tall gives 320 and scrolls.
  const int wanted = grid_host->sizeHint().height() + 2;
  summary_scroll_->setFixedHeight(std::min(kMostSummaryHeight, wanted));

  // The problem lines are replaced along with the grid, so they come from the same record.
  clear_layout(summary_problems_->layout());
  for (const auto& problem : record.problems)
    summary_problems_->layout()->addWidget(symbol_line(QStringLiteral("exclamationmark.triangle"),
                                                       walk_text(problem.text()), ScaledFont{TextStyle::Body},
                                                       severity_mark(SeverityColour::Caution),
                                                       summary_problems_, QStringLiteral("walkProblem")));
  summary_problems_->setVisible(!record.problems.empty());
}

}  // namespace veltrix::ui
