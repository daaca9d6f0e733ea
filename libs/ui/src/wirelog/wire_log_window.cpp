// The wire-log window: one page of the model's wire log.

#include "veltrix/ui/wirelog/wire_log_window.hpp"

#include <unicode/datefmt.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QCloseEvent>
#include <QtGui/QFontMetrics>
#include <QtGui/QHelpEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>

#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/wirelog/wire_log_model.hpp"
#include "veltrix/client/format/icu_locale.hpp"
#include "veltrix/client/tasks/wire_view.hpp"
#include "veltrix/ui/report/header_texts.hpp"
#include "veltrix/ui/toolbox/text_columns.hpp"
#include "veltrix/ui/toolbox/flow_row.hpp"
#include "veltrix/ui/toolbox/link_button.hpp"
#include "veltrix/ui/toolbox/locale_lists.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/sheet_formats.hpp"
#include "veltrix/ui/toolbox/sheet_placement.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/tinted_ground.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"
#include "veltrix/ui/toolbox/window_fit.hpp"
#include "veltrix/ui/wirelog/wire_log_texts.hpp"
#include "veltrix/ui/wirelog/wire_rows.hpp"
#include "veltrix/ui/wirelog/wire_rows_model.hpp"

namespace veltrix::ui {
namespace {

// Builds the window's widgets once and then sets them from the model's state. Signals of the model
// and the core facts lead to refresh(), which reads the state afresh and passes it to the header,
// page and button steps. User actions go the other way: they call the model, and the widgets
// follow when it signals a change. While the window is shown a timer asks the model for new
// exchanges. selecting_ marks selection changes made by the code, last_number_ tells whether the
// newest row moved, and had_log_ keeps closing the window and closing the log from setting each
// other off.
constexpr int kWireIdealWidth = 980;

using LogSource = appmodel::WireLogState::Source;
using state::wire::WireView;

QPushButton* wire_log_button(const QString& text, const QString& name, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  // Keeps Enter from pressing one of these as the default button should they stand in a dialog.
  b->setAutoDefault(false);
  return b;
}

QLabel* wire_log_caption(const QString& name, QWidget* parent, bool wraps = false) {
  QLabel* label = plain_label(QString(), ScaledFont{TextStyle::Caption}, parent, true, wraps);
  label->setObjectName(name);
  return label;
}

// Without a colour the text goes back to the application's palette, not the widget's own, which
// may still hold the severity colour of an earlier call.
void paint_text(QWidget* widget, std::optional<SeverityColour> colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour ? severity_colour(*colour)
                                                : QGuiApplication::palette().color(QPalette::WindowText));
  widget->setPalette(palette);
}

// A count of the tally, in `colour` (when given) while it is above zero.
void show_count(QLabel* label, const QString& text, std::uint64_t count, std::optional<SeverityColour> colour) {
  label->setText(text.arg(count));
  // A count that falls from 3 to 0 loses its colour again.
  paint_text(label, count > 0 ? colour : std::nullopt);
}

// The moment in the locale's standard time with no date ("2:05:09 PM").
QString standard_time(std::chrono::system_clock::time_point at) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
  std::unique_ptr<icu::DateFormat> format(
      icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, client::icu_locale(current_locale_tag())));
  // ICU may give no format; the time then shows as plain seconds since the epoch, 125000 ms as
  // "125".
  if (!format) return QString::number(ms / 1000);
  icu::UnicodeString text;
  // ICU's UDate is itself milliseconds since the epoch, so the number needs no scaling.
  format->format(static_cast<UDate>(ms), text);
  std::string out;
  return QString::fromStdString(text.toUTF8String(out));
}

// A labelled hex dump: the label in a 72-point column, the bytes selectable.
QWidget* bytes_row(const QString& label, QLabel*& bytes, const QString& name, QWidget* parent) {
  // The row is returned so that it can be hidden as a whole, while `bytes` hands the caller the
  // label that takes the dump.
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  QLabel* title = plain_label(label, ScaledFont{TextStyle::Caption, QFont::Medium}, row);
  // The same fixed width in both rows makes the two dumps start at the same column, however long
  // their labels are.
  fix_scaled_width(title, 72);
  layout->addWidget(title, 0, Qt::AlignTop);
  bytes = plain_label(QString(), ScaledFont{TextStyle::Caption, std::nullopt, true}, row, false, true);
  bytes->setObjectName(name);
  bytes->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  layout->addWidget(bytes, 1);
  return row;
}

}  // namespace

// The facts and the model are QObjects held by reference, so both must outlive the window.
// had_log_ starts from the model's present state: a window opened without a log is then not taken
// for one whose log has just gone.
WireLogWindow::WireLogWindow(const appmodel::CoreFacts& facts, appmodel::WireLogModel& wire_log,
                             const appmodel::ModelServices& services,
                             std::function<void(const QString&)> open_help, QWidget* parent)
    : QWidget(parent),
      core_(facts),
      wire_log_(wire_log),
      services_(services),
      open_help_(std::move(open_help)),
      had_log_(wire_log.wire_log().has_value()) {
  setObjectName(QStringLiteral("wire-log"));
  setMinimumSize(860, 560);
  // Ideally 980 wide at the text size, within the screen, so that the
  // table's columns keep their room as the text grows.
  follow_text_scale(this, [this](double scale) {
    // The room less the window manager's borders, its own or, before it is
    // framed, those of the window that opened it.
    const QMargins frame = window_frame_margins(this);
    // An empty room means that no screen is known; the ideal width then stands in as the limit.
    const QRect on = screen_room(this);
    const int room = !on.isEmpty() ? on.width() - frame.left() - frame.right() : kWireIdealWidth;
    // At a ratio of 1.5 the window wants 1470; a room of 1280 holds it to 1280.
    const int wanted = std::min(static_cast<int>(std::lround(kWireIdealWidth * text_ratio(scale))), room);
    // The minimum width wins over a narrower room, and the height stays as it is.
    if (wanted != width()) resize(std::max(wanted, minimumWidth()), height());
  });
  // What a window held to a small screen cannot show scrolls.
  QWidget* content = scrolling_content(this);
  // Held at its own minimum, the content scrolls in a smaller window instead of being squeezed.
  content->setMinimumSize(860, 560);
  auto* root = new QVBoxLayout(content);
  root->setContentsMargins(20, 20, 20, 20);
  root->setSpacing(12);
  root->addWidget(build_header());
  // While the first page is read: a busy bar across the width, room above and below.
  loading_ = new QWidget(this);
  loading_->setObjectName(QStringLiteral("wireLoading"));
  auto* loading = new QVBoxLayout(loading_);
  loading->setContentsMargins(0, 32, 0, 32);
  auto* busy = new QProgressBar(loading_);
  // A range from 0 to 0 makes Qt show a bar without a percentage, as the reading reports no
  // progress.
  busy->setRange(0, 0);
  busy->setTextVisible(false);
  loading->addWidget(busy);
  root->addWidget(loading_);
  // Shares the layout with the busy bar; refresh_page() shows one of the two at a time. The
  // stretch gives the page the spare height.
  root->addWidget(build_page(), 1);
  root->addWidget(build_buttons());

  // Set up but not started here: showEvent() starts the timer, so a window not yet shown asks for
  // nothing.
  follow_timer_.setInterval(1000);
  connect(&follow_timer_, &QTimer::timeout, this, &WireLogWindow::follow_tick);
  // Goes through log_changed(), not straight to refresh(), because this signal may also mean that
  // the log is gone and the window has to close.
  connect(&wire_log_, &appmodel::WireLogModel::wire_log_changed, this,
          &WireLogWindow::log_changed);
  connect(&wire_log_, &appmodel::WireLogModel::ended_wire_log_changed, this,
          &WireLogWindow::refresh);
  for (auto signal :
       {&appmodel::CoreFacts::connection_changed, &appmodel::CoreFacts::universes_changed})
    connect(&core_, signal, this, &WireLogWindow::refresh);
  // Comes last, as it sets widgets that all three build methods must have made.
  refresh();
}

// Makes the header's widgets; those that depend on the log stay empty or unset until
// refresh_header() fills and shows them.
QWidget* WireLogWindow::build_header() {
  auto* header = new QWidget(this);
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(10);
  auto* symbol = new SymbolImage(QStringLiteral("cable.connector.horizontal"),
                                 palette_role(QPalette::Highlight), 16, header);
  symbol->follow_line_of(ScaledFont{TextStyle::Title2});
  row->addWidget(symbol, 0, Qt::AlignTop);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  heading_ = plain_label(QString(), ScaledFont{TextStyle::Headline}, header);
  heading_->setObjectName(QStringLiteral("wireHeading"));
  texts->addWidget(heading_);
  line_ = wire_log_caption(QStringLiteral("wireLine"), header);
  texts->addWidget(line_);
  // A long date in the locale's words and the controller's UID: wrapped
  // rather than cut where the window is narrow beside a large text.
  since_ = wire_log_caption(QStringLiteral("wireSince"), header, true);
  texts->addWidget(since_);

  ended_before_ = new QWidget(header);
  ended_before_->setObjectName(QStringLiteral("wireEndedBefore"));
  auto* before = new QHBoxLayout(ended_before_);
  before->setContentsMargins(0, 0, 0, 0);
  before->setSpacing(6);
  ended_before_text_ = wire_log_caption(QStringLiteral("wireEndedBeforeText"), ended_before_);
  before->addWidget(ended_before_text_);
  QPushButton* show_it = link_button(tr("Show It"), ended_before_);
  show_it->setObjectName(QStringLiteral("wireShowEnded"));
  // Only asks the model; the header changes through the refresh that follows its signal.
  connect(show_it, &QPushButton::clicked, this,
          [this] { wire_log_.show_ended_wire_log(); });
  before->addWidget(show_it);
  before->addStretch(1);
  texts->addWidget(ended_before_);
  ended_this_ = wire_log_caption(QStringLiteral("wireEndedThis"), header, true);
  paint_text(ended_this_, SeverityColour::Caution);
  texts->addWidget(ended_this_);
  row->addLayout(texts, 1);

  simulated_ = plain_label(tr("Simulated line"), ScaledFont{TextStyle::Caption, QFont::Medium}, header);
  simulated_->setObjectName(QStringLiteral("wireSimulated"));
  // A pill in a faint wash of the look's text, its room and its ends from
  // its own font: at every text size, in light and dark.
  tint_ground(simulated_, {palette_role(QPalette::WindowText), 0.12, 0.5, QMarginsF(0.4, 0.15, 0.4, 0.15)});
  row->addWidget(simulated_, 0, Qt::AlignTop);

  auto* help = new QPushButton(header);
  help->setObjectName(QStringLiteral("wireHelp"));
  help->setFlat(true);
  follow_symbol_icon(help, QStringLiteral("questionmark.circle"), palette_role(QPalette::WindowText));
  scale_icon(help, 16);  // as much larger as the text
  help->setProperty("symbol", QStringLiteral("questionmark.circle"));
  help->setToolTip(tr("Help"));
  connect(help, &QPushButton::clicked, this, [this] {
    // The callback may be empty, and calling an empty std::function throws.
    if (open_help_) open_help_(QStringLiteral("wire-log"));
  });
  row->addWidget(help, 0, Qt::AlignTop);
  return header;
}

// page_ is set first because build_detail(), called at the end, makes its widgets as children of
// it.
QWidget* WireLogWindow::build_page() {
  page_ = new QWidget(this);
  auto* column = new QVBoxLayout(page_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);

  auto* tally = new QVBoxLayout;
  tally->setSpacing(4);
  // The counts, then the filter at the far end; where the window is too
  // narrow for both at the text size, the filter goes under the counts.
  auto* tally_row = new QWidget(page_);
  tally_row->setObjectName(QStringLiteral("wireTallyRow"));
  auto* tally_flow = new FlowRow(tally_row, 14, 4);
  auto* count_group = new QWidget(tally_row);
  auto* counts = new QHBoxLayout(count_group);
  counts->setContentsMargins(0, 0, 0, 0);
  counts->setSpacing(14);
  const ScaledFont callout{TextStyle::Callout, std::nullopt, false, true};
  exchanges_ = plain_label(QString(), callout, count_group);
  unanswered_ = plain_label(QString(), callout, count_group);
  late_ = plain_label(QString(), callout, count_group);
  errors_ = plain_label(QString(), callout, count_group);
  exchanges_->setObjectName(QStringLiteral("wireExchanges"));
  unanswered_->setObjectName(QStringLiteral("wireUnanswered"));
  late_->setObjectName(QStringLiteral("wireLate"));
  errors_->setObjectName(QStringLiteral("wireErrors"));
  for (QLabel* count : {exchanges_, unanswered_, late_, errors_}) counts->addWidget(count);
  counts->addStretch(1);
  tally_flow->add(count_group, true);
  notable_ = new QCheckBox(tr("Only what's worth a look"), tally_row);
  notable_->setObjectName(QStringLiteral("wireNotableOnly"));
  connect(notable_, &QCheckBox::toggled, this, [this](bool on) {
    // When the box already agrees with the model there is nothing to ask, so a toggle that only
    // mirrors the state starts no new reading.
    if (!wire_log_.wire_log() ||
        on == wire_log_.wire_log()->notable_only)
      return;
    // The offset of the old page means nothing among differently filtered rows, so the page is
    // chosen anew by the log's source.
    wire_log_.show_wire_log_page(
        wire_filter_offset(wire_log_.wire_log()->source), on);
  });
  tally_flow->add(notable_);
  tally->addWidget(tally_row);
  dropped_ = wire_log_caption(QStringLiteral("wireDropped"), page_, true);
  tally->addWidget(dropped_);
  column->addLayout(tally);

  pager_ = new QWidget(page_);
  pager_->setObjectName(QStringLiteral("wirePager"));
  auto* pager = new QHBoxLayout(pager_);
  pager->setContentsMargins(0, 0, 0, 0);
  pager->setSpacing(8);
  oldest_ = wire_log_button(tr("Oldest"), QStringLiteral("wireOldest"), pager_);
  older_ = wire_log_button(tr("Older"), QStringLiteral("wireOlder"), pager_);
  newer_ = wire_log_button(tr("Newer"), QStringLiteral("wireNewer"), pager_);
  newest_ = wire_log_button(tr("Newest"), QStringLiteral("wireNewest"), pager_);
  range_ = plain_label(QString(), ScaledFont{TextStyle::Caption, std::nullopt, false, true}, pager_, true);
  range_->setObjectName(QStringLiteral("wireRange"));
  pager->addWidget(oldest_);
  pager->addWidget(older_);
  pager->addStretch(1);
  pager->addWidget(range_);
  pager->addStretch(1);
  pager->addWidget(newer_);
  pager->addWidget(newest_);
  // Offset 0 is the oldest row; no offset at all, as the Newest button passes, asks for the newest
  // page.
  connect(oldest_, &QPushButton::clicked, this, [this] { ask_page(0); });
  connect(older_, &QPushButton::clicked, this, [this] {
    // The view is missing while the first page is being read, and there is then no offset to go
    // back from.
    if (wire_log_.wire_log() && wire_log_.wire_log()->view)
      ask_page(wire_older_offset(wire_log_.wire_log()->view->offset));
  });
  connect(newer_, &QPushButton::clicked, this, [this] {
    if (wire_log_.wire_log() && wire_log_.wire_log()->view)
      ask_page(wire_newer_offset(*wire_log_.wire_log()->view));
  });
  connect(newest_, &QPushButton::clicked, this, [this] { ask_page(std::nullopt); });
  column->addWidget(pager_);

  rows_ = new WireRowsModel(this);
  table_ = new QTableView(page_);
  table_->setTabKeyNavigation(false);  // Tab goes on to the next control
  table_->setObjectName(QStringLiteral("wireTable"));
  table_->setModel(rows_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  table_->setShowGrid(false);
  // A cut cell keeps both its beginning and its end; eventFilter() shows the whole text as a
  // tooltip.
  table_->setTextElideMode(Qt::ElideMiddle);
  table_->setWordWrap(false);
  table_->setMinimumHeight(240);
  table_->horizontalHeader()->setStretchLastSection(true);
  // The headers in the body text at the window's size (a header takes no
  // font from its table where the desktop gives headers one of their own).
  scale_font(table_->horizontalHeader(), ScaledFont{TextStyle::Body});
  // The order matters: the model takes the new scale before the columns are measured, and the
  // scrolling comes last, when rows and columns have their new sizes.
  follow_text_scale(table_, [this](double scale) {
    rows_->set_text_scale(scale);
    // Each row as tall as its fonts' lines (the body's and the monospaced
    // caption's at the window's size), not the desktop's default row.
    const int line = std::max(QFontMetrics(view_font(scale, TextStyle::Body, std::nullopt, false, true)).lineSpacing(),
                              QFontMetrics(view_font(scale, TextStyle::Caption, std::nullopt, true)).lineSpacing());
    // Lifts the header's own minimum, which could otherwise hold the rows taller than the height
    // set next.
    table_->verticalHeader()->setMinimumSectionSize(0);
    // The padding grows with the text: a line of 17 at ratio 1 gives 17 + 2 * 2 = 21, a line of 26
    // at ratio 1.5 gives 26 + 2 * 3 = 32.
    table_->verticalHeader()->setDefaultSectionSize(line + 2 * static_cast<int>(std::lround(2 * text_ratio(scale))));
    fit_columns();
    follow();
  });
  // Resize and tooltip events of an item view arrive at its viewport, so the filter sits there and
  // not on the table.
  table_->viewport()->installEventFilter(this);
  // Must come after setModel(), which gives the table a new selection model; a connection made
  // earlier would listen to the old one.
  connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &WireLogWindow::selection_picked);
  column->addWidget(table_, 1);
  column->addWidget(build_detail());
  return page_;
}

// Stacks the prompt and the exchange's pane; refresh_detail() shows one or the other. The pane
// takes its height from the table above, which is why eventFilter() scrolls again after a resize.
QWidget* WireLogWindow::build_detail() {
  auto* holder = new QWidget(page_);
  auto* stack = new QVBoxLayout(holder);
  stack->setContentsMargins(0, 0, 0, 0);
  prompt_ = wire_log_caption(QStringLiteral("wirePrompt"), holder);
  prompt_->setText(tr("Select an exchange to see its bytes."));
  stack->addWidget(prompt_);

  detail_ = new QFrame(holder);
  detail_->setObjectName(QStringLiteral("wireDetail"));
  tint_ground(detail_, {palette_role(QPalette::WindowText), 0.06, 0.4});
  auto* pane = new QVBoxLayout(detail_);
  pane->setContentsMargins(10, 10, 10, 10);
  pane->setSpacing(6);
  facts_ = wire_log_caption(QStringLiteral("wireFacts"), detail_, true);
  pane->addWidget(facts_);
  // Keeps two pointers to one row: sent_row_ to hide it with its label, sent_bytes_, set by the
  // call, to fill it.
  sent_row_ = bytes_row(tr("Sent"), sent_bytes_, QStringLiteral("wireSentBytes"), detail_);
  pane->addWidget(sent_row_);
  reply_row_ = bytes_row(tr("Came back"), reply_bytes_, QStringLiteral("wireReplyBytes"), detail_);
  pane->addWidget(reply_row_);
  stack->addWidget(detail_);
  return holder;
}

// Makes the buttons and notes for every kind of log at once; refresh_buttons() then shows those
// that suit the present one.
QWidget* WireLogWindow::build_buttons() {
  auto* bar = new QWidget(this);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  QPushButton* open = wire_log_button(tr("Open Log…"), QStringLiteral("wireOpen"), bar);
  connect(open, &QPushButton::clicked, this,
          [this] { wire_log_.open_wire_log_file(); });
  row->addWidget(open);
  newer_note_ = wire_log_caption(QStringLiteral("wireNewerNote"), bar);
  newer_note_->setText(tr("Newest shows what has been added since."));
  row->addWidget(newer_note_);
  following_ = new QWidget(bar);
  following_->setObjectName(QStringLiteral("wireFollowing"));
  auto* following = new QHBoxLayout(following_);
  following->setContentsMargins(0, 0, 0, 0);
  following->setSpacing(4);
  // Where the symbol is not to be had, the words stand alone.
  if (const QString radio = QStringLiteral("dot.radiowaves.left.and.right"); has_symbol(radio))
    following->addWidget(new SymbolImage(radio, PaletteColour(secondary_text), 12, following_));
  QLabel* following_text = wire_log_caption(QString(), following_);
  following_text->setText(tr("Following the line"));
  following->addWidget(following_text);
  row->addWidget(following_);
  show_connection_ =
      wire_log_button(tr("Show This Connection"), QStringLiteral("wireShowConnection"), bar);
  connect(show_connection_, &QPushButton::clicked, this,
          [this] { wire_log_.show_wire_log(); });
  row->addWidget(show_connection_);
  // The desktop's file manager, whichever it is.
  reveal_ = wire_log_button(tr("Reveal in File Manager"), QStringLiteral("wireReveal"), bar);
  connect(reveal_, &QPushButton::clicked, this, [this] {
    // A log may have no path, and the model may hold no log by the time of the click; both are
    // checked before the path is read.
    if (wire_log_.wire_log() && wire_log_.wire_log()->path)
      services_.platform->reveal_in_file_manager(
          QString::fromStdString(*wire_log_.wire_log()->path));
  });
  row->addWidget(reveal_);
  row->addStretch(1);
  export_ = wire_log_button(tr("Export…"), QStringLiteral("wireExport"), bar);
  connect(export_, &QPushButton::clicked, this,
          [this] { wire_log_.export_wire_log(); });
  row->addWidget(export_);
  return bar;
}

// Shares the viewport's width among the columns from the widths of their texts and headings. It
// has to run again when the rows, the text scale or the viewport's width change, as each of these
// feeds the result.
void WireLogWindow::fit_columns() {
  std::array<int, 6> texts{};
  const std::vector<int> measured = column_text_widths(table_);
  // Copies no more than both sides hold: with 4 measured widths the last two stay 0, and with 8
  // the surplus is left out instead of running past the array.
  std::copy_n(measured.begin(), std::min(measured.size(), texts.size()), texts.begin());
  std::array<int, 6> heads{};
  for (int column = 0; column < static_cast<int>(heads.size()); ++column)
    heads[static_cast<std::size_t>(column)] = table_->horizontalHeader()->sectionSizeHint(column);
  const auto widths = wire_column_widths(text_scale_of(table_), table_->viewport()->width(), texts, heads);
  // Sets just the columns whose width differs, so a call that finds nothing changed does not touch
  // the table.
  for (int column = 0; column < WireRowsModel::ColumnCount; ++column)
    if (table_->columnWidth(column) != widths[static_cast<std::size_t>(column)])
      table_->setColumnWidth(column, widths[static_cast<std::size_t>(column)]);
}

// Watches the table's viewport. A resize is acted on but passed on, so the table still handles it;
// a tooltip request is answered here and goes no further.
bool WireLogWindow::eventFilter(QObject* watched, QEvent* event) {
  if (table_ && watched == table_->viewport() && event->type() == QEvent::Resize) {
    fit_columns();
    // A following view keeps its newest row in sight as the window settles
    // or is made smaller, and a chosen row stays in sight as the exchange's
    // detail opens under the table (the scroll position alone had left
    // either below).
    // Once the table has its scroll range for the new height.
    QMetaObject::invokeMethod(
        this,
        [this] {
          // A picked row comes before following. The number is looked up when the queued call
          // runs, since the rows may have changed after the resize.
          if (const auto picked = table_selection(); picked && rows_->row_of(*picked))
            table_->scrollTo(rows_->index(*rows_->row_of(*picked), 0));
          else
            follow();
        },
        Qt::QueuedConnection);
  }
  if (table_ && watched == table_->viewport() && event->type() == QEvent::ToolTip) {
    // A cell cut with "…" (a window too narrow for every column whole) shows whole in its tooltip.
    const auto* help = static_cast<QHelpEvent*>(event);
    // The event was sent to the viewport, so its position is already in the coordinates indexAt()
    // expects.
    const QModelIndex index = table_->indexAt(help->pos());
    const auto* view = static_cast<const QAbstractItemView*>(table_);
    // A text that needs 240 in a column of 180 gets a tooltip; one that fits gets none, and a
    // tooltip left from another cell is hidden.
    if (index.isValid() && view->sizeHintForIndex(index).width() > table_->columnWidth(index.column()))
      QToolTip::showText(help->globalPos(), index.data().toString(), table_->viewport(), table_->visualRect(index));
    else
      QToolTip::hideText();
    // Marks the request as handled, so the table does not put up a tooltip of its own.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// Touches no widget: the model is asked, and the window is set anew when it signals a change.
void WireLogWindow::follow_tick() {
  wire_log_.follow_wire_log();
}

// Closes the window when a log that was there has gone. Without a log before and after, it merely
// refreshes, so a window still waiting for its first log stays open.
void WireLogWindow::log_changed() {
  const bool has = wire_log_.wire_log().has_value();
  if (had_log_ && !has) {
    // Cleared before close(), so that a further signal during the closing does not close the
    // window a second time.
    had_log_ = false;
    close();
    return;
  }
  had_log_ = has;
  refresh();
}

void WireLogWindow::refresh() {
  const auto& held = wire_log_.wire_log();
  setWindowTitle(wire_log_title(held));
  // Without a log there is no state to show: both the busy bar and the page are hidden, and the
  // header and buttons are left as they were.
  if (!held) {
    loading_->hide();
    page_->hide();
    return;
  }
  const appmodel::WireLogState& state = *held;
  // Forgetting the last number must come before refresh_page(): if the old and the new log both
  // ended at exchange 40, the new one would otherwise count as unmoved and not be scrolled to its
  // newest row.
  if (state.id() != shown_id_) {
    // Another log: the follow timer starts over with it.
    shown_id_ = state.id();
    last_number_.reset();
    // Starting a running QTimer begins its interval again, so the new log gets a full second
    // before the first tick. A hidden window waits for showEvent().
    if (isVisible()) follow_timer_.start();
  }
  refresh_header(state);
  refresh_page(state);
  refresh_buttons(state);
}

void WireLogWindow::refresh_header(const appmodel::WireLogState& state) {
  heading_->setText(wire_log_heading(state.source));
  // The model may know no line for this universe, or the state may have no universe; the label is
  // then hidden.
  const auto line = wire_log_.wire_log_line(state.universe);
  line_->setVisible(line.has_value());
  if (line) line_->setText(wire_log_line_text(*line));
  // The start time and the controller's UID come from the view's header, so they wait for the
  // first page.
  since_->setVisible(state.view.has_value());
  if (state.view)
    since_->setText(tr("Since %1, sent as %2")
                        .arg(taken_text(state.view->header.started_at_unix_ms, current_locale_tag()),
                             QString::fromStdString(state.view->header.controller_uid.to_string())));
  const auto& ended = wire_log_.ended_wire_log();
  // An ended log can be kept beside a live one: the live connection then offers to show it, while
  // the ended log itself gets the notice in ended_this_. For a saved file both stay hidden.
  ended_before_->setVisible(ended && state.source == LogSource::Connection);
  ended_this_->setVisible(ended && state.source == LogSource::Ended);
  if (ended) {
    const QString at = standard_time(ended->ended_at);
    ended_before_text_->setText(
        tr("The connection before this one ended at %1, when the widget was unplugged.").arg(at));
    ended_this_->setText(tr("This connection ended at %1, when the widget was unplugged. Nothing more is added to "
                            "it; export it to keep it.")
                             .arg(at));
  }
  simulated_->setVisible(state.view && state.view->header.simulated);
}

// Sets the page from the view, or shows the busy bar while there is none. The table is changed
// only where rows or selection differ, so a refresh without news keeps the reader's scroll
// position.
void WireLogWindow::refresh_page(const appmodel::WireLogState& state) {
  loading_->setVisible(!state.view);
  page_->setVisible(state.view.has_value());
  if (!state.view) return;
  const WireView& view = *state.view;
  show_count(exchanges_, tr("Exchanges: %1"), view.tally.exchanges, std::nullopt);
  show_count(unanswered_, tr("Unanswered: %1"), view.tally.unanswered, SeverityColour::Fault);
  show_count(late_, tr("Late: %1"), view.tally.late, SeverityColour::Caution);
  show_count(errors_, tr("Interface errors: %1"), view.tally.errors, SeverityColour::Fault);
  {
    // The box takes over the model's value here; with its signals blocked, that does not pass for
    // a click by the user.
    const QSignalBlocker quiet(notable_);
    notable_->setChecked(state.notable_only);
  }
  dropped_->setVisible(view.dropped != 0);
  dropped_->setText(
      tr("The oldest %1 exchanges are no longer held; export sooner on a long session to keep them.").arg(view.dropped));

  pager_->setVisible(wire_pager_shown(view));
  // An offset of 0 means the page starts at the oldest row, so neither button has anywhere to go.
  oldest_->setEnabled(view.offset >= 1);
  older_->setEnabled(view.offset >= 1);
  newer_->setEnabled(client::has_newer(view));
  newest_->setEnabled(client::has_newer(view));
  range_->setText(wire_range_text(view, state.notable_only));

  // Compares the rows themselves, not just their number: an exchange whose contents changed also
  // brings the table up to date.
  if (rows_->rows() != view.rows) {
    // New rows and the selection made again can both change the table's selection; the flag has
    // selection_picked() ignore that, or the model would be told of a pick nobody made.
    selecting_ = true;
    rows_->set_rows(view.rows);
    fit_columns();  // the columns follow the page's texts
    // Comes after the rows are set, because the selection is an exchange's number that has to be
    // found among the new rows.
    select_in_table(state.selection);
    selecting_ = false;
    const std::optional<std::uint64_t> last =
        view.rows.empty() ? std::nullopt : std::optional(view.rows.back().number);
    // Scrolls just when the page ends at another exchange: from 120 to 125 it follows, while a
    // change within rows that still end at 120 leaves the view where the reader put it.
    if (last != last_number_) {
      last_number_ = last;
      follow();
    }
  } else if (table_selection() != state.selection) {
    // The rows are the same but the model's selection has moved, so the table catches up under the
    // same flag.
    selecting_ = true;
    select_in_table(state.selection);
    selecting_ = false;
  }
  // Runs even when the table did not change, as the pane has to match the state's selection on
  // every refresh.
  refresh_detail(state);
}

void WireLogWindow::refresh_detail(const appmodel::WireLogState& state) {
  // Points into the state's own rows, so it is good for this call only. It stays null without a
  // selection, and also when the selected exchange is not on this page.
  const state::wire::WireRow* chosen = nullptr;
  if (state.selection && state.view)
    for (const auto& row : state.view->rows)
      if (row.number == *state.selection) {
        chosen = &row;
        break;
      }
  prompt_->setVisible(chosen == nullptr);
  detail_->setVisible(chosen != nullptr);
  if (!chosen) return;
  facts_->setText(wire_facts(*chosen));
  // An exchange with nothing sent shows no empty "Sent" row.
  sent_row_->setVisible(!chosen->request.empty());
  sent_bytes_->setText(QString::fromStdString(client::spaced_hex(chosen->request)));
  // Depends on whether there is a reply, not on its length; without one the text is cleared too,
  // so no earlier exchange's bytes stay in the label.
  reply_row_->setVisible(chosen->reply.has_value());
  reply_bytes_->setText(chosen->reply ? QString::fromStdString(client::spaced_hex(*chosen->reply)) : QString());
}

void WireLogWindow::refresh_buttons(const appmodel::WireLogState& state) {
  const bool live = state.source == LogSource::Connection;
  // For a live log with a page, either this note or the following sign is shown: the note while
  // newer rows exist beyond the page, the sign on the newest page.
  newer_note_->setVisible(live && state.view && client::has_newer(*state.view));
  following_->setVisible(live && state.view && !client::has_newer(*state.view));
  // Offered from an ended log, and only while a connection is there to go to.
  show_connection_->setVisible(state.source == LogSource::Ended &&
                               core_.connection().kind == appmodel::Connection::Kind::Connected);
  // A saved log already is a file, so it can be revealed but not exported; the other sources are
  // the reverse.
  reveal_->setVisible(state.source == LogSource::File);
  export_->setVisible(state.source != LogSource::File);
  export_->setEnabled(state.view && !state.view->rows.empty());
}

// Selects the row of an exchange given by number. No number, or one not on this page, clears the
// selection. refresh_page() holds selecting_ around the call, since the change made here would
// otherwise reach selection_picked().
void WireLogWindow::select_in_table(std::optional<std::uint64_t> number) {
  const std::optional<int> row = number ? rows_->row_of(*number) : std::nullopt;
  if (!row) {
    table_->clearSelection();
    return;
  }
  table_->selectRow(*row);
  table_->scrollTo(rows_->index(*row, 0));
}

// Gives the exchange's number, not the row: the number still names the same exchange when the
// page's rows move. The table allows a single selection, so the first row is the whole answer.
std::optional<std::uint64_t> WireLogWindow::table_selection() const {
  const QModelIndexList picked = table_->selectionModel()->selectedRows();
  if (picked.isEmpty()) return std::nullopt;
  return rows_->rows()[static_cast<std::size_t>(picked.first().row())].number;
}

void WireLogWindow::selection_picked() {
  // Skips the changes refresh_page() makes itself, and a pick made after the log has gone.
  if (selecting_ || !wire_log_.wire_log()) return;
  const std::optional<std::uint64_t> number = table_selection();
  // A selection the model already has is not sent again, which keeps table and model from
  // answering each other in a circle.
  if (number == wire_log_.wire_log()->selection) return;
  wire_log_.select_wire_log_exchange(number);
  if (number) table_->scrollTo(rows_->index(*rows_->row_of(*number), 0));
}

// Keeps the newest row in sight. The current index moves without selecting (NoUpdate), as a
// selection would open the detail pane and end the following.
void WireLogWindow::follow() {
  const auto& state = wire_log_.wire_log();
  // Holds still for a saved file, for a page that is not the newest, and while an exchange is
  // selected, so that new rows do not pull the reader away from it.
  if (!state || !state->view || state->source == LogSource::File || client::has_newer(*state->view) ||
      state->selection || state->view->rows.empty())
    return;
  // The arrow keys go on from the newest row, the one in view.
  table_->selectionModel()->setCurrentIndex(rows_->index(rows_->rowCount() - 1, 0), QItemSelectionModel::NoUpdate);
  // Comes after the current index is set, so the table ends up at its bottom whatever scrolling
  // that step caused.
  table_->scrollToBottom();
}

// Turns the page and keeps the filter as it is; without a log it does nothing.
void WireLogWindow::ask_page(std::optional<std::uint64_t> offset) {
  if (wire_log_.wire_log())
    wire_log_.show_wire_log_page(offset,
                                               wire_log_.wire_log()->notable_only);
}

void WireLogWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  setWindowTitle(wire_log_title(wire_log_.wire_log()));
  if (!wire_log_.wire_log()) {
    // Closing waits until the show event is over. The log is looked up again then, as one may have
    // arrived in between, and with `this` as context the call is dropped if the window is
    // destroyed first.
    QTimer::singleShot(0, this, [this] {
      if (!wire_log_.wire_log()) close();
    });
    return;
  }
  // The counterpart of hideEvent(), which stops the timer: following starts again each time the
  // window is shown with a log.
  follow_timer_.start();
  // A selected exchange on this page is brought into view first; without one, the view goes to the
  // newest row where follow() allows it.
  if (const auto selection = wire_log_.wire_log()->selection;
      selection && rows_->row_of(*selection))
    table_->scrollTo(rows_->index(*rows_->row_of(*selection), 0));
  else
    follow();
}

// A hidden window needs no new rows, so the model is not asked for them until showEvent().
void WireLogWindow::hideEvent(QHideEvent* event) {
  follow_timer_.stop();
  QWidget::hideEvent(event);
}

void WireLogWindow::closeEvent(QCloseEvent* event) {
  follow_timer_.stop();
  // Cleared before the model closes its log: if the model signals that at once, log_changed()
  // would otherwise see a log just gone and call close() again from inside this event.
  had_log_ = false;
  // Skipped when the log's own end brought the window here, as there is nothing left to close.
  if (wire_log_.wire_log()) wire_log_.close_wire_log();
  QWidget::closeEvent(event);
}

}  // namespace veltrix::ui
