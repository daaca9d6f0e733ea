// SidebarView: the fixture list, its panel and the bars pinned below it.

#include "veltrix/ui/mainwindow/sidebar_view.hpp"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <utility>

#include "veltrix/appmodel/agent/agent_model.hpp"
#include "veltrix/appmodel/backup/backup_model.hpp"
#include "veltrix/appmodel/change/change_model.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/appmodel/rig/rig_model.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/ui/mainwindow/fixture_list_model.hpp"
#include "veltrix/ui/mainwindow/fixture_row_delegate.hpp"
#include "veltrix/ui/mainwindow/fixture_tree_view.hpp"
#include "veltrix/ui/mainwindow/fixture_row_rules.hpp"
#include "veltrix/ui/mainwindow/sidebar_rules.hpp"
#include "veltrix/ui/mainwindow/toolbar_rules.hpp"
#include "veltrix/ui/mainwindow/rig_filter_bar.hpp"
#include "veltrix/ui/mainwindow/rig_row_delegate.hpp"
#include "veltrix/ui/mainwindow/rig_sidebar.hpp"
#include "veltrix/ui/shell/refresh_later.hpp"
#include "veltrix/ui/toolbox/elided_label.hpp"
#include "veltrix/ui/toolbox/empty_state.hpp"
#include "veltrix/ui/toolbox/kept_label.hpp"
#include "veltrix/ui/toolbox/severity_dot.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/steady_on_activation.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/text_scale_style.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"

namespace veltrix::ui {
namespace {

// The discovery's progress, in the longest form that fits the label's width.
class ProgressLabel final : public QLabel {
 public:
  using QLabel::QLabel;
  void set_progress(std::optional<appmodel::DiscoverProgress> progress) {
    progress_ = std::move(progress);
    fit();
  }
  // Measured from the full form through a test that accepts anything, not from the text in place,
  // so falling back to the counts alone does not change the hint. Without progress the plain
  // label's hint stands.
  QSize sizeHint() const override {
    if (!progress_) return QLabel::sizeHint();
    const QString full = discovery_progress_text(*progress_, [](const QString&) { return true; });
    return {fontMetrics().horizontalAdvance(full) + 2, QLabel::sizeHint().height()};
  }
  // A minimum width of 0 lets the column narrow past the text; fit() then picks the shorter form.
  QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    fit();
  }

 private:
  // discovery_progress_text tries the long form against this width and falls back to the counts
  // alone, which are set even if they do not fit. It runs from set_progress and from resizeEvent,
  // so text and width stay in step.
  void fit() {
    if (!progress_) return setText({});
    setText(discovery_progress_text(
        *progress_, [this](const QString& text) { return fontMetrics().horizontalAdvance(text) <= width(); }));
  }
  std::optional<appmodel::DiscoverProgress> progress_;
};

// Builds the footer's small labels. The plain text format keeps Qt from reading a text that looks
// like markup as rich text; secondary is switched off for the labels that carry a bar's main
// words.
QLabel* caption_label(const QString& name, QWidget* parent, bool secondary = true,
                      bool digits = false, std::optional<QFont::Weight> weight = std::nullopt) {
  auto* label = new KeptLabel(parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  scale_font(label, ScaledFont{TextStyle::Caption, weight, false, digits});
  if (secondary) use_secondary_text(label);
  return label;
}

QPushButton* small_button(const QString& title, const QString& name, const QString& help, QWidget* parent) {
  auto* button = new QPushButton(title, parent);
  button->setObjectName(name);
  button->setToolTip(help);
  scale_font(button, ScaledFont{TextStyle::Caption});
  button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // A small control: no wider than its word.
  make_compact(button);
  return button;
}

// A bar of the footer: its content, then a divider.
QWidget* bar(const QString& name, QWidget* parent, QHBoxLayout*& row) {
  // The holder owns both the row and its divider, so hiding the returned widget takes the line
  // below it away too. The caller gets the inner row back through the reference and fills it.
  auto* holder = new QWidget(parent);
  holder->setObjectName(name);
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  row = new QHBoxLayout;
  row->setContentsMargins(8, 8, 8, 8);
  row->setSpacing(8);
  column->addLayout(row);
  column->addWidget(divider(holder));
  return holder;
}

}  // namespace

// Builds the column from top to bottom (filter bar, list, footer), then connects the models, then
// fills the rows and the panel once. That order matters: the slots reach into widgets and into
// rows_later_ and panel_later_, so these must stand before anything can call them. The widgets
// have parents in the column, and Qt deletes them with it.
SidebarView::SidebarView(Models models, QWidget* parent) : QWidget(parent), models_(models) {
  setObjectName(QStringLiteral("sidebar"));
  setMinimumWidth(220);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  rig_bar_ = new RigFilterBar(this);
  column->addWidget(rig_bar_);
  auto* stack = new QWidget(this);
  auto* grid = new QGridLayout(stack);
  grid->setContentsMargins(0, 0, 0, 0);
  list_ = new FixtureTreeView(stack);
  list_->setObjectName(QStringLiteral("fixtureList"));
  // The list starts flat, without arrows or indent; rebuild_rows turns both on while a rig is
  // connected and off again after it.
  list_->setHeaderHidden(true);
  list_->setRootIsDecorated(false);
  list_->setItemsExpandable(false);
  list_->setIndentation(0);
  list_->setUniformRowHeights(false);
  // selection_changed and follow_selection read one selected row at most, which this mode
  // guarantees.
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setFrameShape(QFrame::NoFrame);
  keep_through_activation(list_);
  // The rows come first because the fixture delegate draws from their row_sources(), and the rig
  // delegate is handed the fixture delegate to pass rows on to.
  rows_ = new FixtureListModel({models_.facts, models_.readings, models_.output, models_.watch,
                                models_.knowledge, models_.agent, models_.monitor, models_.change},
                               models_.reading, this);
  delegate_ = new FixtureRowDelegate(rows_->row_sources(), this);
  rig_delegate_ = new RigRowDelegate(models_.facts, models_.readings, models_.watch,
                                     models_.monitor, delegate_, this);
  // The model must be set before the selection signals are connected further down: setModel gives
  // the view a new selection model, and a connection to the earlier one would hear nothing.
  list_->setModel(rows_);
  // A rig's own rows draw themselves; every other row goes to the fixture rows' delegate.
  list_->setItemDelegate(rig_delegate_);
  grid->addWidget(list_, 0, 0);
  empty_ = new EmptyState(QStringLiteral("lightbulb.slash"), tr("No fixtures found"),
                          tr("Check the DMX line and rediscover."), stack);
  empty_->setObjectName(QStringLiteral("noFixtures"));
  // Shares the list's grid cell, so the message appears over the list instead of pushing it aside.
  grid->addWidget(empty_, 0, 0);
  column->addWidget(stack, 1);

  auto* footer = new QFrame(this);
  footer->setObjectName(QStringLiteral("sidebarFooter"));
  footer->setAutoFillBackground(true);
  footer->setBackgroundRole(QPalette::Button);
  auto* bars = new QVBoxLayout(footer);
  bars->setContentsMargins(0, 0, 0, 0);
  bars->setSpacing(0);
  bars->addWidget(divider(footer));

  // bar() points this at the new bar's row each time, so the lines that follow a call fill the bar
  // made last.
  QHBoxLayout* row = nullptr;
  // The bars' marks in the look in use.
  const PaletteColour caution = [](const QPalette& p) { return severity_colour(SeverityColour::CautionMark, p); };
  walk_bar_ = bar(QStringLiteral("walkBar"), footer, row);
  row->addWidget(new SymbolImage(QStringLiteral("light.beacon.max.fill"),
                                 caution, 14, walk_bar_));
  auto* walk_texts = new QVBoxLayout;
  walk_texts->setSpacing(1);
  QLabel* walk_title =
      caption_label(QStringLiteral("walkTitle"), walk_bar_, false, false, QFont::DemiBold);
  walk_title->setText(tr("Identifying each in turn"));
  walk_detail_ = caption_label(QStringLiteral("walkDetail"), walk_bar_);
  walk_texts->addWidget(walk_title);
  walk_texts->addWidget(walk_detail_);
  row->addLayout(walk_texts);
  row->addStretch(1);
  QPushButton* stop_walk = small_button(tr("Stop"), QStringLiteral("stopWalk"), {}, walk_bar_);
  connect(stop_walk, &QPushButton::clicked, this, [this] { models_.output.stop_walk(); });
  row->addWidget(stop_walk);
  bars->addWidget(walk_bar_);

  unlabelled_bar_ = bar(QStringLiteral("unlabelledBar"), footer, row);
  row->addWidget(new SymbolImage(QStringLiteral("light.beacon.max.fill"),
                                 caution, 14, unlabelled_bar_));
  auto* unlabelled_texts = new QVBoxLayout;
  unlabelled_texts->setSpacing(1);
  unlabelled_text_ = caption_label(QStringLiteral("unlabelledCount"), unlabelled_bar_, false, false,
                                   QFont::DemiBold);
  QLabel* unlabelled_hint = caption_label(QStringLiteral("unlabelledHint"), unlabelled_bar_);
  unlabelled_hint->setText(tr("Set Label… on a unit puts it out"));
  unlabelled_texts->addWidget(unlabelled_text_);
  unlabelled_texts->addWidget(unlabelled_hint);
  row->addLayout(unlabelled_texts);
  row->addStretch(1);
  bars->addWidget(unlabelled_bar_);

  assistant_banner_ = bar(QStringLiteral("assistantBanner"), footer, row);
  row->addWidget(new SymbolImage(QStringLiteral("sparkles"), caution, 14, assistant_banner_));
  QLabel* driving = caption_label(QStringLiteral("assistantDriving"), assistant_banner_, false);
  driving->setText(tr("An assistant is driving a fixture"));
  row->addWidget(driving);
  row->addStretch(1);
  QPushButton* stop_agent = small_button(
      tr("Stop"), QStringLiteral("stopAgentDrive"),
      tr("End the assistant's load test: output comes down now, what it read so far is kept, and the assistant is "
         "told you stopped it"),
      assistant_banner_);
  connect(stop_agent, &QPushButton::clicked, this, [this] { models_.agent.stop_agent_drive(); });
  row->addWidget(stop_agent);
  bars->addWidget(assistant_banner_);

  auto* status = new QHBoxLayout;
  status->setContentsMargins(8, 8, 8, 8);
  status->setSpacing(6);
  status_dot_ = new QLabel(footer);
  status_dot_->setObjectName(QStringLiteral("statusDot"));
  // As much larger as the status text beside it (8 beside the body at scale 1).
  follow_text_scale(status_dot_, [this](double scale) {
    // The dot's side follows the text scale. Before the first refresh there is no valid colour, so
    // just the size is set; after it the pixmap is drawn again at the new side in the colour and
    // ratio refresh() kept.
    const int side = side_for_text(8, scale);
    status_dot_->setFixedSize(side, side);
    if (status_dot_colour_.isValid()) status_dot_->setPixmap(dot_pixmap(status_dot_colour_, side, status_dot_ratio_));
  });
  status->addWidget(status_dot_);
  // One line, ending in an ellipsis where the column cannot hold it (its
  // tooltip says it whole).
  status_label_ = new ElidedLabel(footer);
  status_label_->setObjectName(QStringLiteral("statusLabel"));
  status_label_->setTextFormat(Qt::PlainText);
  scale_font(status_label_, ScaledFont{TextStyle::Caption});
  use_secondary_text(status_label_);
  // A long status must not widen the column: the label's width comes from the stretch, with 40
  // pixels as its floor.
  status_label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  status_label_->setMinimumWidth(40);
  status->addWidget(status_label_, 1);
  backup_status_ = caption_label(QStringLiteral("backupStatus"), footer);
  status->addWidget(backup_status_);
  // A finished backup's line: borderless, one line, pressing it reveals the
  // archive or opens the Backups tab.
  backup_result_ = new QToolButton(footer);
  backup_result_->setObjectName(QStringLiteral("backupResult"));
  backup_result_->setAutoRaise(true);
  backup_result_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  scale_font(backup_result_, ScaledFont{TextStyle::Caption});
  use_secondary_text(backup_result_);
  backup_result_->hide();
  connect(backup_result_, &QToolButton::clicked, this, &SidebarView::press_backup_line);
  status->addWidget(backup_result_);
  spinner_ = new QProgressBar(footer);
  spinner_->setObjectName(QStringLiteral("busySpinner"));
  // An empty range makes Qt draw a busy bar with no percentage.
  spinner_->setRange(0, 0);
  spinner_->setTextVisible(false);
  spinner_->setFixedSize(36, 8);
  status->addWidget(spinner_);
  bars->addLayout(status);
  // What the line is busy with, under the status: the discovery's progress
  // and its Stop, the rig sheet's count, the reading Stop.
  work_row_ = new QWidget(footer);
  work_row_->setObjectName(QStringLiteral("workRow"));
  // The layout belongs to work_row_, and adding a widget to it makes work_row_ the parent,
  // whatever parent it was built with. Hiding work_row_ thus hides everything in it.
  auto* work = new QHBoxLayout(work_row_);
  work->setContentsMargins(8, 0, 8, 8);
  work->setSpacing(6);
  discovery_progress_ = new ProgressLabel(footer);
  discovery_progress_->setObjectName(QStringLiteral("discoveryProgress"));
  discovery_progress_->setTextFormat(Qt::PlainText);
  scale_font(discovery_progress_, ScaledFont{TextStyle::Caption, std::nullopt, false, true});
  discovery_progress_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  work->addWidget(discovery_progress_, 2);
  stop_discovery_ = small_button(
      tr("Stop"), QStringLiteral("stopDiscovery"),
      tr("Stop searching the line: the units found so far stay listed, and the rest of the line is said as not "
         "searched"),
      footer);
  work->addWidget(stop_discovery_);
  sheet_read_ = caption_label(QStringLiteral("sheetRead"), footer, true, true);
  work->addWidget(sheet_read_);
  stop_reading_ = small_button(tr("Stop"), QStringLiteral("stopReading"), {}, footer);
  work->addWidget(stop_reading_);
  work->addStretch(0);
  bars->addWidget(work_row_);
  column->addWidget(footer);

  connect(stop_discovery_, &QPushButton::clicked, this,
          [this] { models_.reading.stop_discovery(); });
  connect(stop_reading_, &QPushButton::clicked, this, [this] {
    // The same button ends a whole scan or the reads under way; scanning() is asked at the press,
    // not when the help was set, so the choice suits the state at that moment.
    if (models_.readings.scanning())
      models_.reading.stop_scan();
    else
      models_.reading.cancel_reads();
  });
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &SidebarView::selection_changed);
  connect(list_, &QTreeView::customContextMenuRequested, this, &SidebarView::show_menu);
  connect(list_, &QTreeView::expanded, this, [this](const QModelIndex& index) { expansion_changed(index, true); });
  connect(list_, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
    expansion_changed(index, false);
    // A closed group of findings lets its rows go.
    rows_->close_group(index);
  });
  // A group of a long line's findings opens and closes as it is activated
  // (Return, or a double click); its rows are laid out as it opens.
  connect(list_, &QTreeView::activated, this, [this](const QModelIndex& index) {
    // Activation arrives for rows of other kinds too, and all but groups of findings are let go
    // here.
    if (index.data(FixtureListModel::KindRole).toInt() != static_cast<int>(ListRowKind::FindingGroup)) return;
    if (list_->isExpanded(index)) {
      list_->collapse(index);
    } else {
      // fetchMore makes the rows before the group opens; collapsing lets them go again through
      // close_group.
      rows_->fetchMore(index);
      list_->expand(index);
    }
  });
  // The rows follow the model once per turn, after every change of that turn
  // has landed: a read sets several fields in turn.
  rows_later_ = new RefreshLater(this, [this] { rebuild_rows(); });
  // The panel round the list (status, bars, work row) follows the model once
  // per turn too: a read or a discovery says several of its changes in turn.
  panel_later_ = new RefreshLater(this, [this] { refresh(); });
  connect(rig_bar_, &RigFilterBar::filter_changed, this, [this] {
    // A new filter can change any group, so every row is marked as changed, and now() rebuilds
    // them without waiting for a later turn.
    rows_->set_rig_filter(rig_bar_->filter());
    rows_changed_ |= FixtureListModel::EverythingChanged;
    rows_later_->now();
  });
  // What the rows heard changed this turn: a read changes its unit's rows alone.
  auto rows_change = [this](unsigned change) {
    // Returns a slot that adds its flag to those gathered this turn and asks for a rebuild. change
    // is captured by value because the slot outlives the call; several signals in one turn join
    // their bits, and one rebuild sees them together.
    return [this, change] {
      rows_changed_ |= change;
      rows_later_->ask();
    };
  };
  const auto everything = rows_change(FixtureListModel::EverythingChanged);

  using F = appmodel::CoreFacts;
  for (auto signal : {&F::rig_connection_changed, &F::across_changed, &F::rig_notices_changed})
    connect(&models_.facts, signal, this, everything);
  // A rig's read changes its universe's line: that universe's rows alone.
  connect(&models_.facts, &F::universes_changed, this, rows_change(FixtureListModel::UniversesChanged));
  // A read gives its unit's identity to the list of units: its row alone.
  connect(&models_.facts, &F::fixtures_changed, this, rows_change(FixtureListModel::FixturesChanged));
  // The units that could not be listed and the roster's findings have sections of their own.
  for (auto signal : {&appmodel::ReadingModel::unresolved_changed, &appmodel::ReadingModel::roster_changed})
    connect(&models_.reading, signal, this, rows_change(FixtureListModel::SectionsChanged));
  // A unit row's look (its lines and marks, and so its height) follows these
  // too: the rows tell which of them changed.
  connect(&models_.watch, &appmodel::WatchModel::line_findings_changed, this,
          rows_change(FixtureListModel::LineFindingsChanged));
  connect(&models_.readings, &appmodel::Readings::snapshots_changed, this,
          rows_change(FixtureListModel::ReadingsChanged));
  connect(&models_.readings, &appmodel::Readings::left_alone_changed, this, everything);
  // Opening or closing groups needs no new rows, so this goes straight to apply_expansion.
  connect(&models_.facts, &F::expanded_universes_changed, this, &SidebarView::apply_expansion);
  connect(&models_.output_facts, &appmodel::OutputFacts::identifying_changed, this, everything);
  connect(&models_.watch, &appmodel::WatchModel::silent_since_changed, this, everything);
  connect(&models_.knowledge, &appmodel::KnowledgeModel::quirks_changed, this,
          rows_change(FixtureListModel::QuirksChanged));
  connect(&models_.agent, &appmodel::AgentModel::agent_monitor_uids_changed, this, everything);
  connect(&models_.monitor, &appmodel::MonitorModel::line_monitor_changed, this, everything);
  for (auto signal : {&F::connection_changed, &F::busy_changed, &F::universes_changed,
                      &F::rig_connection_changed, &F::fixtures_changed})
    connect(&models_.facts, signal, panel_later_, &RefreshLater::ask);
  connect(&models_.output, &appmodel::OutputModel::walk_changed, panel_later_, &RefreshLater::ask);
  for (auto signal : {&appmodel::OutputFacts::unlabelled_lit_changed, &appmodel::OutputFacts::identifying_changed})
    connect(&models_.output_facts, signal, panel_later_, &RefreshLater::ask);
  connect(&models_.agent, &appmodel::AgentModel::agent_driving_changed, panel_later_,
          &RefreshLater::ask);
  for (auto signal :
       {&appmodel::ReadingModel::discovering_changed, &appmodel::ReadingModel::searched_at_changed,
        &appmodel::ReadingModel::unresolved_changed})
    connect(&models_.reading, signal, panel_later_, &RefreshLater::ask);
  for (auto signal : {&appmodel::Readings::scanning_changed, &appmodel::Readings::reading_changed})
    connect(&models_.readings, signal, panel_later_, &RefreshLater::ask);
  connect(&models_.rig, &appmodel::RigModel::sheet_read_changed, panel_later_, &RefreshLater::ask);
  connect(&models_.connect, &appmodel::ConnectModel::reconnected_at_changed, panel_later_,
          &RefreshLater::ask);
  for (auto signal : {&appmodel::BackupModel::scheduled_backup_running_changed,
                      &appmodel::BackupModel::backup_from_menu_changed,
                      &appmodel::BackupModel::backup_last_result_changed})
    connect(&models_.backup, signal, panel_later_, &RefreshLater::ask);
  // A selection made elsewhere is followed at once, without a rebuild of the rows.
  for (auto signal :
       {&F::selected_uid_changed, &F::shows_line_changed, &F::selected_universe_changed})
    connect(&models_.facts, signal, this, &SidebarView::follow_selection);
  rows_changed_ |= FixtureListModel::EverythingChanged;
  rows_later_->now();
  refresh();
}

// Brings the list up to date with the flags gathered since the last run. It updates the rows, sets
// the pace for the next run, asks again for rows left to make, and then settles expansion and
// selection, both of which need the new rows in place. applying_selection_ is held meanwhile,
// because Qt reports selection changes as rows go and come, and those are not the user's choice.
void SidebarView::rebuild_rows() {
  // Re-sorting on a new reading keeps the selection where it was.
  const bool guard = applying_selection_;
  applying_selection_ = true;
  // The flags are cleared before update() runs, so a change noted during the update stays for the
  // next run.
  rows_->update(std::exchange(rows_changed_, 0u));
  // A crowded line's groups of findings each change with every unit read:
  // the rows follow a run of them at the slower pace.
  rows_later_->set_pace(rows_->line_grouped() && grouped_pace_ ? grouped_pace_.get() : pace_);
  // The findings' rows an update left to make follow a turn later.
  if (rows_->line_rows_behind()) {
    // The flag was cleared above; without raising it again the next run would not know the
    // findings' rows are still behind.
    rows_changed_ |= FixtureListModel::LineFindingsChanged;
    rows_later_->ask();
  }
  // So do the rows of units listed that an update left to make.
  if (rows_->unit_rows_behind()) {
    rows_changed_ |= FixtureListModel::FixturesChanged;
    rows_later_->ask();
  }
  const bool rig = models_.facts.rig_connected();
  if (!rig) across_open_.reset();  // the next rig's findings open as they first stand
  list_->setItemsExpandable(rig);
  list_->setRootIsDecorated(rig);
  list_->set_indent(rig ? 12 : 0);
  if (rig) {
    // A universe header holds its line's state in its look, so a header
    // whose line changed says so for itself like a unit row does.
    apply_expansion();
  } else {
    // Only a section that is new opens: opening them all again lays every row out anew.
    for (int section = 0; section < rows_->rowCount(); ++section)
      if (const QModelIndex at = rows_->index(section, 0); !list_->isExpanded(at)) list_->expand(at);
  }
  // Put back before follow_selection, which sets and clears the guard for itself.
  applying_selection_ = guard;
  follow_selection();
}

// pace is kept as a bare pointer, so it must outlive this view or be replaced first. The grouped
// pace is built upon it: a null pace leaves no grouped pace either, and rows_later_ then gets null
// as well. Otherwise the rows take the slower pace while the line's findings stand in groups; the
// panel keeps the plain one.
void SidebarView::set_pace(RefreshPace* pace) {
  pace_ = pace;
  grouped_pace_ = pace ? std::make_unique<SpacedPace>(*pace, kGroupedFrames) : nullptr;
  rows_later_->set_pace(rows_->line_grouped() && grouped_pace_ ? grouped_pace_.get() : pace_);
  panel_later_->set_pace(pace);
}

// Runs what is waiting without the wait, rows before panel; with nothing pending it does nothing.
void SidebarView::flush_rows() {
  if (rows_later_->pending()) rows_later_->now();
  if (panel_later_->pending()) panel_later_->now();
}

// Opens and closes the top-level groups to match the model and the filter: a universe by
// expanded(), the findings across universes by the user's last choice or else their number, and
// any other section open. Without a rig it leaves the list alone, as rebuild_rows opens the
// sections then.
void SidebarView::apply_expansion() {
  if (!models_.facts.rig_connected()) return;
  // The guard keeps opening a group on the filter's behalf from writing it to the model.
  applying_expansion_ = true;
  for (int row = 0; row < rows_->rowCount(); ++row) {
    const QModelIndex group = rows_->index(row, 0);
    const bool universe = group.data(FixtureListModel::KindRole).toInt() == static_cast<int>(RigRowKind::UniverseHeader);
    bool open = true;
    if (universe)
      open = expanded(rows_->rig_filter(), models_.facts.expanded_universes(),
                      static_cast<std::uint16_t>(group.data(UniverseRole).toInt()));
    else if (group.data(AcrossRole).toBool())
      open = across_open_.value_or(rows_->rowCount(group) <= kAcrossOpen);
    list_->setExpanded(group, open);
  }
  applying_expansion_ = false;
}

// Records a group the user opened or closed. The section across universes is remembered in this
// view alone, in across_open_, until the rig goes; a universe is written to the model through
// expand_universe. Changes made by apply_expansion and rows of other kinds are passed over.
void SidebarView::expansion_changed(const QModelIndex& index, bool open) {
  if (!applying_expansion_ && index.data(AcrossRole).toBool()) {
    across_open_ = open;
    return;
  }
  if (applying_expansion_ || index.data(FixtureListModel::KindRole).toInt() !=
                                 static_cast<int>(RigRowKind::UniverseHeader))
    return;
  const auto universe = static_cast<std::uint16_t>(index.data(UniverseRole).toInt());
  if (models_.facts.expanded_universes().contains(universe) == open) return;
  // Writing can make the model announce the change, which leads back through apply_expansion to
  // this function; the guard stops that echo.
  applying_expansion_ = true;
  models_.actions.expand_universe(universe, open);
  applying_expansion_ = false;
  // A group closed while filtering stays open on screen.
  if (!open && rows_->rig_filter().filtering()) QTimer::singleShot(0, this, &SidebarView::apply_expansion);
}

// Both actions capture the number by value, so they act on the universe the menu was built for.
// true chooses the units there and false leaves them alone. The caller shows the menu and sees to
// its deletion.
QMenu* SidebarView::universe_menu(std::uint16_t universe, QWidget* parent) {
  auto* menu = new QMenu(parent);
  menu->setObjectName(QStringLiteral("universeMenu"));
  QAction* choose = menu->addAction(tr("Choose Every Unit on Universe %1").arg(universe));
  choose->setObjectName(QStringLiteral("chooseUniverse"));
  connect(choose, &QAction::triggered, this,
          [this, universe] { models_.reading.set_chosen_universe(universe, true); });
  QAction* leave = menu->addAction(tr("Leave Every Unit on Universe %1 Alone").arg(universe));
  leave->setObjectName(QStringLiteral("leaveUniverseAlone"));
  connect(leave, &QAction::triggered, this,
          [this, universe] { models_.reading.set_chosen_universe(universe, false); });
  return menu;
}

// Shows the model's selection in the list. It returns early when the view already agrees, whether
// on one row or on none, which spares needless signals. An id with no row, such as a unit the
// filter hides, clears the selection in the view and leaves the model's choice as it was.
void SidebarView::follow_selection() {
  const auto id = models_.facts.sidebar_selection();
  const QModelIndex at = rows_->find(id ? QString::fromStdString(*id) : QString());
  const QModelIndexList now = list_->selectionModel()->selectedIndexes();
  if ((at.isValid() && now.size() == 1 && now.front() == at) || (!at.isValid() && now.isEmpty())) return;
  // Held while the view is changed, or selection_changed would send the model its own answer.
  applying_selection_ = true;
  // The current row follows the selection: the arrow keys go on from the
  // chosen unit, not from the top of the list.
  if (at.isValid())
    list_->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
  else
    list_->selectionModel()->clearSelection();
  applying_selection_ = false;
}

// Tells the model what the user picked. The id is the row's IdRole: a unit's uid, or for a header
// on universe 3 the text "universe:3". An empty selection goes out as no id.
void SidebarView::selection_changed() {
  if (applying_selection_) return;
  const QModelIndexList now = list_->selectionModel()->selectedIndexes();
  std::optional<std::string> id;
  if (!now.isEmpty()) id = now.front().data(FixtureListModel::IdRole).toString().toStdString();
  // The guard keeps the model's answer from coming back as a new choice.
  applying_selection_ = true;
  models_.actions.select_sidebar(id);
  applying_selection_ = false;
}

// Sets the footer, filter bar and empty state from the models as they stand. What shows is worked
// out anew on each run, so the order in which the signals came does not matter. It is run by
// panel_later_ and once at the end of the constructor.
void SidebarView::refresh() {
  ++refreshes_;
  const appmodel::Connection& connection = models_.facts.connection();
  rig_bar_->setVisible(models_.facts.rig_connected());
  empty_->setVisible(shows_empty_state(connection, models_.facts.fixtures().size(),
                                       models_.reading.unresolved().size(),
                                       models_.facts.universes().size(), models_.facts.busy()));

  walk_bar_->setVisible(models_.output.walk() && models_.output.walk()->running());
  // Where the walk stands shows once the walk keeps its place; until then it reads as starting.
  walk_detail_->setText(walk_bar_detail(false, 0, 0, 0));
  const std::size_t unlabelled =
      unlabelled_identifying(models_.output.unlabelled_lit(), models_.output.identifying());
  unlabelled_bar_->setVisible(unlabelled > 0);
  unlabelled_text_->setText(unlabelled_bar_text(unlabelled));
  assistant_banner_->setVisible(models_.agent.agent_driving());

  QColor dot;
  switch (status_dot(connection)) {
    case StatusDot::Pass:
      dot = severity_colour(SeverityColour::PassMark, palette());
      status_dot_->setProperty("dot", QStringLiteral("pass"));
      break;
    case StatusDot::Caution:
      dot = severity_colour(SeverityColour::CautionMark, palette());
      status_dot_->setProperty("dot", QStringLiteral("caution"));
      break;
    case StatusDot::Secondary:
      dot = secondary_text(palette());
      status_dot_->setProperty("dot", QStringLiteral("secondary"));
      break;
  }
  // The dot is drawn again only in another colour or at another pixel ratio.
  if (dot != status_dot_colour_ || devicePixelRatioF() != status_dot_ratio_) {
    // Kept for the text scale callback in the constructor, which draws the dot again at a new side
    // without running refresh().
    status_dot_colour_ = dot;
    status_dot_ratio_ = devicePixelRatioF();
    status_dot_->setPixmap(dot_pixmap(dot, status_dot_->width(), devicePixelRatioF()));
  }
  const QString status =
      status_text(connection, models_.connect.reconnected_at(), models_.reading.searched_at());
  status_label_->setText(status);
  status_label_->setToolTip(status);
  // Kept as a member because press_backup_line acts on it later; what a press does is thus what
  // the line on screen says.
  backup_line_ =
      backup_line(models_.backup.scheduled_backup_running(), models_.backup.backup_from_menu(),
                  models_.backup.backup_notice(), QDir::homePath());
  // One of two widgets shows the line: a plain label when there is nothing to press, the button
  // otherwise. With no line both are hidden.
  const bool pressable = backup_line_ && backup_line_->press != BackupLine::Press::Nothing;
  backup_status_->setVisible(backup_line_ && !pressable);
  backup_status_->setText(backup_line_ && !pressable ? backup_line_->text : QString());
  backup_result_->setVisible(pressable);
  if (pressable) {
    backup_result_->setText(backup_line_->text);
    backup_result_->setToolTip(backup_line_->tooltip);
    const bool trouble = backup_line_->press == BackupLine::Press::OpenBackups;
    const QColor mark = trouble ? severity_colour(SeverityColour::CautionMark, palette())
                                : secondary_text(palette());
    backup_result_->setIcon(symbol_icon(backup_line_->symbol, mark));
    backup_result_->setProperty("symbol", backup_line_->symbol);
  }

  const auto& discovering = models_.reading.discovering();
  // A discovery shows its own progress below, so the spinner gives way to it.
  spinner_->setVisible(shows_spinner(models_.facts.busy(), discovering.has_value()));
  discovery_progress_->setVisible(discovering.has_value());
  // The cast holds because the constructor puts a ProgressLabel here. With no discovery the empty
  // value clears its text.
  static_cast<ProgressLabel*>(discovery_progress_)->set_progress(discovering);
  stop_discovery_->setVisible(discovering.has_value());
  const auto& sheet = models_.rig.sheet_read();
  sheet_read_->setVisible(sheet.has_value());
  if (sheet) sheet_read_->setText(sheet_read_text(sheet->first, sheet->second));
  stop_reading_->setVisible(
      shows_read_stop(models_.readings.scanning(), models_.readings.reading().size()));
  stop_reading_->setToolTip(read_stop_help(sheet.has_value(), models_.readings.scanning()));
  // isHidden() reads the button's own flag, set just above. isVisible() would also depend on
  // work_row_: with the row hidden it answers false, and a read alone could never bring the row
  // back.
  work_row_->setVisible(discovering.has_value() || sheet.has_value() || !stop_reading_->isHidden());
}

// Builds the menu from facts taken when it is asked for; titles and enabled states do not follow
// later changes while it is open. Each action carries the item's command, and run_row_command does
// the work.
QMenu* SidebarView::row_menu(const std::string& uid, QWidget* parent) {
  auto* menu = new QMenu(parent);
  menu->setObjectName(QStringLiteral("fixtureMenu"));
  menu->setToolTipsVisible(true);  // a disabled item's tooltip says why
  const RowMenuFacts facts = fixture_menu_facts(rows_->row_sources(), uid);
  for (const RowMenuItem& item : fixture_menu(facts)) {
    QAction* action = menu->addAction(item.title);
    action->setObjectName(QStringLiteral("row%1").arg(static_cast<int>(item.command)));
    action->setEnabled(item.enabled);
    if (!item.tooltip.isEmpty()) action->setToolTip(item.tooltip);
    // uid is captured by value, as the caller's string may be gone when the action fires. choose
    // is the unit's left-alone state: true for a unit left alone, so pressing the item chooses it,
    // and false for a chosen one, so it is left alone.
    connect(action, &QAction::triggered, this, [this, uid, command = item.command, choose = facts.left_alone] {
      run_row_command(command, uid, choose);
    });
    if (item.divider_after) menu->addSeparator();
  }
  return menu;
}

// Acts on the line the last refresh() kept; without one the press is ignored.
void SidebarView::press_backup_line() {
  if (!backup_line_) return;
  switch (backup_line_->press) {
    case BackupLine::Press::Nothing:
      break;
    case BackupLine::Press::Reveal:
      models_.actions.services().platform->reveal_in_file_manager(backup_line_->path);
      break;
    // The tab is picked before the settings open, so they open on Backups; it is left untouched
    // when already picked. open_settings_ may be unset, and then just the tab changes.
    case BackupLine::Press::OpenBackups:
      if (models_.facts.settings_tab() != appmodel::SettingsTab::Backups)
        models_.actions.pick_settings_tab(appmodel::SettingsTab::Backups);
      if (open_settings_) open_settings_();
      break;
  }
}

// Maps a menu command to the model that carries it out. choose counts for ChooseOrLeaveAlone
// alone. With no default case, a compiler that checks switches can point out a new RowCommand left
// without one.
void SidebarView::run_row_command(RowCommand command, const std::string& uid, bool choose) {
  switch (command) {
    case RowCommand::ChooseOrLeaveAlone:
      models_.reading.set_chosen({uid}, choose);
      break;
    case RowCommand::Identify:
      models_.output.toggle_identify(uid);
      break;
    case RowCommand::SetLabel:
      models_.change.edit_label(uid);
      break;
    case RowCommand::ChangeAddress:
      models_.change.edit_config(uid);
      break;
    case RowCommand::SweepModes:
      models_.output.open_sweep(uid);
      break;
    case RowCommand::FinishRepair:
      models_.repair.finish_repair(uid);
      break;
    case RowCommand::RepairSheet:
      models_.repair.show_repair_sheet(uid);
      break;
    case RowCommand::SendDmx:
      models_.output.send_dmx(uid);
      break;
    case RowCommand::WalkChannels:
      models_.output.walk_channels(uid);
      break;
    case RowCommand::MatchOthers:
      models_.repair.match_others(uid);
      break;
    case RowCommand::ComparePrevious:
      models_.repair.compare_with_previous(uid);
      break;
  }
}

// Shows a menu for a universe header or a unit; other rows, such as notices and twins, and the
// empty space below get none. at is in the viewport's coordinates, which indexAt expects and
// mapToGlobal turns into a screen position.
void SidebarView::show_menu(const QPoint& at) {
  const QModelIndex index = list_->indexAt(at);
  if (index.isValid() &&
      index.data(FixtureListModel::KindRole).toInt() == static_cast<int>(RigRowKind::UniverseHeader)) {
    QMenu* menu = universe_menu(static_cast<std::uint16_t>(index.data(UniverseRole).toInt()), this);
    // popup() returns at once, so the menu cannot be deleted here. It deletes itself on closing;
    // without this each right-click would leave another menu owned by the sidebar.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(list_->viewport()->mapToGlobal(at));
    return;
  }
  if (!index.isValid() || index.data(FixtureListModel::KindRole).toInt() != static_cast<int>(ListRowKind::Fixture))
    return;
  QMenu* menu = row_menu(index.data(FixtureListModel::IdRole).toString().toStdString(), this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(list_->viewport()->mapToGlobal(at));
}

}  // namespace veltrix::ui
