#include "veltrix/ui/monitor/monitor_view.hpp"

#include <QtCore/QTimer>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "veltrix/appmodel/agent/agent_model.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/output/output_facts.hpp"
#include "veltrix/appmodel/states/line_monitor_state.hpp"
#include "veltrix/appmodel/states/monitor_state.hpp"
#include "veltrix/ui/monitor/event_list.hpp"
#include "veltrix/ui/monitor/line_monitor_body.hpp"
#include "veltrix/ui/monitor/line_summary_view.hpp"
#include "veltrix/ui/monitor/live_sensors.hpp"
#include "veltrix/ui/monitor/load_banner.hpp"
#include "veltrix/ui/monitor/load_report_section.hpp"
#include "veltrix/ui/monitor/session_summary_view.hpp"
#include "veltrix/ui/shell/refresh_later.hpp"
#include "veltrix/ui/toolbox/close_keys.hpp"
#include "veltrix/ui/toolbox/elided_label.hpp"
#include "veltrix/ui/toolbox/empty_state.hpp"
#include "veltrix/ui/toolbox/flow_row.hpp"
#include "veltrix/ui/toolbox/page_stack.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"
#include "veltrix/ui/toolbox/window_fit.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {

using appmodel::LineMonitorState;
using appmodel::MonitorState;

namespace {

// Its symbol in `tint` of the look in use, followed as the desktop changes it.
QPushButton* run_button(const QString& text, const QString& symbol, PaletteColour tint, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  follow_symbol_icon(button, symbol, std::move(tint));
  button->setProperty("symbol", symbol);
  scale_icon(button, 16);  // as much larger as its word
  button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  return button;
}

QProgressBar* small_spinner(QWidget* parent) {
  auto* spinner = new QProgressBar(parent);
  spinner->setRange(0, 0);
  spinner->setTextVisible(false);
  spinner->setFixedSize(40, 8);
  return spinner;
}

constexpr int kScopeWidth = 200;
constexpr int kEveryWidth = 130;

}  // namespace

MonitorView::MonitorView(const appmodel::CoreFacts& facts, appmodel::MonitorModel& monitor,
                         const appmodel::OutputFacts& output, const appmodel::AgentModel& agent,
                         const appmodel::ModelServices& services, std::function<void(const QString&)> open_help,
                         QWidget* parent)
    : QWidget(parent),
      facts_(facts),
      monitor_(monitor),
      output_(output),
      agent_(agent),
      open_help_(std::move(open_help)) {
  // A poll sets several of the model's fields in turn: the pane follows them
  // once they have all landed.
  refresh_later_ = new RefreshLater(this, [this] { refresh(); });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  // The controls carry on onto a further line where the pane is too narrow
  // for them at the text size, so none is cut; the status fills its line.
  auto* controls = new QWidget(this);
  controls->setObjectName(QStringLiteral("monitorControls"));
  auto* bar = new FlowRow(controls);
  bar->setContentsMargins(10, 10, 10, 10);
  auto* scopes = new QWidget(controls);
  scopes->setAccessibleName(tr("Watch"));
  scopes->setToolTip(tr("This fixture polls its sensors closely; the whole line polls every fixture for who stops answering"));
  auto* scope_row = new QHBoxLayout(scopes);
  scope_row->setContentsMargins(0, 0, 0, 0);
  scope_row->setSpacing(0);
  auto* group = new QButtonGroup(scopes);
  this_fixture_ = new QToolButton(scopes);
  whole_line_ = new QToolButton(scopes);
  this_fixture_->setObjectName(QStringLiteral("scopeFixture"));
  whole_line_->setObjectName(QStringLiteral("scopeLine"));
  this_fixture_->setText(scope_title(MonitorScope::Fixture));
  whole_line_->setText(scope_title(MonitorScope::Line));
  for (QToolButton* segment : {this_fixture_, whole_line_}) {
    segment->setCheckable(true);
    segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    group->addButton(segment);
    scope_row->addWidget(segment);
  }
  this_fixture_->setChecked(true);
  connect(this_fixture_, &QToolButton::clicked, this, [this] { set_scope(MonitorScope::Fixture); });
  connect(whole_line_, &QToolButton::clicked, this, [this] { set_scope(MonitorScope::Line); });
  bar->add(scopes);

  auto* every = new QWidget(controls);
  auto* every_row = new QHBoxLayout(every);
  every_row->setContentsMargins(0, 0, 0, 0);
  every_row->setSpacing(8);
  auto* every_label = new QLabel(tr("Every"), every);
  every_ = new QComboBox(every);
  every_->setAccessibleName(tr("Every"));
  for (int seconds : {1, 2, 5, 15}) every_->addItem(tr("%1 s").arg(seconds), seconds);
  every_->setCurrentIndex(1);
  every_label->setBuddy(every_);
  connect(every_, &QComboBox::activated, this,
          [this](int index) { interval_ = std::chrono::seconds(every_->itemData(index).toInt()); });
  every_row->addWidget(every_label);
  every_row->addWidget(every_);
  bar->add(every);
  // The picker 200 wide and the interval 130 beside the 13-pixel body, as
  // much wider as the text (its size and the desktop's font).
  follow_text_scale(controls, [scopes, this](double scale) {
    scopes->setFixedWidth(side_for_text(kScopeWidth, scale));
    every_->setFixedWidth(side_for_text(kEveryWidth, scale));
  });

  sensors_too_ = new QCheckBox(tr("Sensors too"), controls);
  sensors_too_->setToolTip(
      tr("Also read every fixture's sensors on each round — slower, so a brief drop-out may be missed"));
  connect(sensors_too_, &QCheckBox::toggled, this, [this](bool on) { line_sensors_ = on; });
  bar->add(sensors_too_);

  auto* runs = new QWidget(controls);
  auto* run_row = new QHBoxLayout(runs);
  run_row->setContentsMargins(0, 0, 0, 0);
  run_row->setSpacing(8);
  const PaletteColour text = palette_role(QPalette::ButtonText);
  stop_ = run_button(tr("Stop"), QStringLiteral("stop.fill"), PaletteColour(system_red), runs);
  start_ = run_button(tr("Start"), QStringLiteral("play.fill"), text, runs);
  load_ = run_button(tr("Put Under Load…"), QStringLiteral("bolt.fill"), text, runs);
  load_->setObjectName(QStringLiteral("loadButton"));
  connect(stop_, &QPushButton::clicked, this, [this] { monitor_.stop_monitor(); });
  connect(start_, &QPushButton::clicked, this, [this] {
    if (scope_ == MonitorScope::Line)
      monitor_.start_line_monitor(interval_, line_sensors_);
    else
      monitor_.start_monitor(interval_);
  });
  connect(load_, &QPushButton::clicked, this, [this] {
    if (auto s = state(); s && s->load())
      monitor_.stop_load();
    else
      monitor_.load_test();
  });
  run_row->addWidget(start_);
  run_row->addWidget(stop_);
  run_row->addWidget(load_);
  bar->add(runs);

  agent_note_ = new QLabel(controls);
  use_secondary_text(agent_note_);
  bar->add(agent_note_);

  auto* status = new QWidget(controls);
  status->setObjectName(QStringLiteral("monitorStatus"));
  auto* status_row = new QHBoxLayout(status);
  status_row->setContentsMargins(0, 0, 0, 0);
  status_row->setSpacing(8);
  // Cut short with an ellipsis where its line has no room for all of it
  // (its whole text stays its text and its tooltip).
  status_ = new ElidedLabel(status);
  scale_font(status_, ScaledFont{TextStyle::Body, std::nullopt, false, true});
  status_->setTextFormat(Qt::PlainText);
  use_secondary_text(status_);
  status_row->addWidget(status_, 1);
  spinner_ = small_spinner(status);
  status_row->addWidget(spinner_);
  summary_ = new QPushButton(tr("Summary…"), status);
  connect(summary_, &QPushButton::clicked, this, [this] {
    const auto line = monitor_.line_monitor();
    if (line && line->summary() && monitor_content(true, scope_, state() != nullptr) == MonitorContent::LineBody)
      show_line_summary();
    else
      show_summary();
  });
  status_row->addWidget(summary_);
  auto* help = new QToolButton(status);
  help->setAutoRaise(true);
  follow_symbol_icon(help, QStringLiteral("questionmark.circle"), text);
  help->setProperty("symbol", QStringLiteral("questionmark.circle"));
  scale_icon(help, 16);
  help->setToolTip(tr("Help"));
  connect(help, &QToolButton::clicked, this, [this] {
    if (open_help_) open_help_(scope_ == MonitorScope::Line ? QStringLiteral("monitor-line") : QStringLiteral("monitor"));
  });
  status_row->addWidget(help);
  bar->add(status, true);
  layout->addWidget(controls);
  layout->addWidget(divider(this));

  // The body asks for the room of the page it shows, and where the pane has
  // less than that page's columns need (two columns side by side at their
  // least widths, the sensors' table and its chart), it scrolls instead of
  // holding the window's divider: the fixture list keeps its width.
  auto* room = room_ = new QScrollArea(this);
  room->setObjectName(QStringLiteral("monitorRoom"));
  room->setWidgetResizable(true);
  room->setFrameShape(QFrame::NoFrame);
  body_ = new PageStack(room);
  line_body_ = new LineMonitorBody(body_);
  unit_view_ = new QWidget(body_);
  auto* unit_layout = new QVBoxLayout(unit_view_);
  unit_layout->setContentsMargins(0, 0, 0, 0);
  unit_layout->setSpacing(0);
  banner_ = new LoadBanner(facts_, monitor_, services, unit_view_);
  connect(banner_, &LoadBanner::show_report, this, &MonitorView::show_load_report);
  unit_layout->addWidget(banner_);
  auto* split = columns_ = new QSplitter(Qt::Horizontal, unit_view_);
  sensors_ = new LiveSensors(split);
  sensors_->setMinimumWidth(380);
  connect(sensors_, &LiveSensors::chosen_changed, this, [this](std::optional<std::int64_t> chosen) { chosen_ = chosen; });
  events_ = new EventsColumn(split);
  events_->setObjectName(QStringLiteral("eventsColumn"));
  events_->setMinimumWidth(320);
  split->addWidget(sensors_);
  split->addWidget(events_);
  split->setChildrenCollapsible(false);
  unit_layout->addWidget(split, 1);
  empty_ = new EmptyState(QStringLiteral("waveform.path.ecg"), tr("Not monitoring"), QString(), body_);
  body_->addWidget(line_body_);
  body_->addWidget(unit_view_);
  body_->addWidget(empty_);
  room->setWidget(body_);
  layout->addWidget(room, 1);
  room->viewport()->installEventFilter(this);
  columns_->installEventFilter(this);  // the sensors' width asked again
  connect(line_body_, &LineMonitorBody::least_width_changed, this, &MonitorView::arrange_line_body);

  for (auto signal :
       {&appmodel::MonitorModel::monitor_changed, &appmodel::MonitorModel::line_monitor_changed})
    connect(&monitor_, signal, this, [this] {
      follow_records();
      refresh_later_->ask();
    });
  connect(&facts_, &appmodel::CoreFacts::busy_changed, refresh_later_, &RefreshLater::ask);
  for (auto signal :
       {&appmodel::OutputFacts::can_send_dmx_changed, &appmodel::OutputFacts::dmx_held_changed})
    connect(&output_, signal, refresh_later_, &RefreshLater::ask);
  connect(&agent_, &appmodel::AgentModel::agent_monitor_uids_changed, refresh_later_,
          &RefreshLater::ask);
  follow_records();
  refresh_later_->now();
}

bool MonitorView::columns_stacked() const { return columns_->orientation() == Qt::Vertical; }

bool MonitorView::eventFilter(QObject* watched, QEvent* event) {
  // The room's width, or the sensors' least width (the text's size, the rows), changed.
  if ((watched == room_->viewport() && event->type() == QEvent::Resize) ||
      (watched == columns_ && event->type() == QEvent::LayoutRequest))
    arrange_columns();
  return QWidget::eventFilter(watched, event);
}

void MonitorView::arrange_line_body() {
  // The whole line's units and events as the unit's columns are, by their
  // table's least width, while the pane shows them.
  if (body_->currentWidget() == line_body_)
    line_body_->set_stacked(room_->viewport()->width() < line_body_->beside_width());
}

void MonitorView::arrange_columns() {
  arrange_line_body();
  const int sensors = std::max(sensors_->minimumWidth(), sensors_->whole_width());
  const int beside = sensors + columns_->handleWidth() + events_->minimumWidth();
  const Qt::Orientation wanted = room_->viewport()->width() >= beside ? Qt::Horizontal : Qt::Vertical;
  if (wanted == columns_->orientation()) return;
  columns_->setOrientation(wanted);
  // Side by side the sensors take the room their columns ask for, the events the rest.
  if (wanted == Qt::Horizontal)
    columns_->setSizes({sensors_->sizeHint().width(), room_->viewport()->width() - sensors_->sizeHint().width()});
}

std::shared_ptr<MonitorState> MonitorView::state() const {
  auto monitor = monitor_.monitor();
  return monitor && monitor->uid() == uid_ ? monitor : nullptr;
}

MonitorContent MonitorView::content() const {
  return monitor_content(monitor_.line_monitor() != nullptr, scope_,
                         state() != nullptr);
}

void MonitorView::set_uid(const std::string& uid) {
  if (uid == uid_) return;
  uid_ = uid;
  follow_records();
  refresh_later_->now();
}

void MonitorView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_once_) return;
  shown_once_ = true;
  // A pane opened on a running session takes its interval and, for a line,
  // its scope and sensors.
  if (auto s = state()) interval_ = std::chrono::duration_cast<std::chrono::seconds>(s->interval());
  if (auto line = monitor_.line_monitor()) {
    interval_ = std::chrono::duration_cast<std::chrono::seconds>(line->interval());
    line_sensors_ = line->sensors;
    set_scope(MonitorScope::Line);
  }
  refresh_later_->now();
}

// Keeps the pane tied to the records the model holds now, and reacts to
// their changes (never to the values found when tied).
void MonitorView::follow_records() {
  auto unit = state();
  if (unit != watched_) {
    if (watched_) disconnect(watched_.get(), nullptr, this, nullptr);
    watched_ = unit;
    unit_summary_ = unit ? unit->summary() : std::nullopt;
    if (unit) {
      for (auto signal : {&MonitorState::polls_changed, &MonitorState::load_changed, &MonitorState::ended_changed,
                          &MonitorState::events_changed})
        connect(unit.get(), signal, this, [this] { refresh_later_->ask(); });
      connect(unit.get(), &MonitorState::running_changed, this, [this] { refresh_later_->ask(); });
      connect(unit.get(), &MonitorState::interval_changed, this, [this] {
        if (watched_) interval_ = std::chrono::duration_cast<std::chrono::seconds>(watched_->interval());
        refresh_later_->ask();
      });
      connect(unit.get(), &MonitorState::summary_changed, this, [this] {
        if (!watched_ || watched_->summary() == unit_summary_) return;
        unit_summary_ = watched_->summary();
        if (unit_summary_) show_summary();
        else if (summary_sheet_) summary_sheet_->close();
        refresh_later_->ask();
      });
    }
    banner_->set_state(unit);
    sensors_->set_state(unit);
  }
  auto line = monitor_.line_monitor();
  if (line != watched_line_) {
    if (watched_line_) disconnect(watched_line_.get(), nullptr, this, nullptr);
    watched_line_ = line;
    line_summary_ = line ? line->summary() : std::nullopt;
    const bool was_running = line_running_;
    line_running_ = line && line->running();
    // A line session started from anywhere turns the pane to the line.
    if (line_running_ && !was_running && line) {
      line_sensors_ = line->sensors;
      set_scope(MonitorScope::Line);
    }
    if (line) {
      connect(line.get(), &LineMonitorState::running_changed, this, [this] {
        const bool running = watched_line_ && watched_line_->running();
        if (running && !line_running_) set_scope(MonitorScope::Line);
        line_running_ = running;
        refresh_later_->ask();
      });
      connect(line.get(), &LineMonitorState::polls_changed, this, [this] { refresh_later_->ask(); });
      connect(line.get(), &LineMonitorState::interval_changed, this, [this] {
        if (watched_line_) interval_ = std::chrono::duration_cast<std::chrono::seconds>(watched_line_->interval());
        refresh_later_->ask();
      });
      connect(line.get(), &LineMonitorState::summary_changed, this, [this] {
        if (!watched_line_ || watched_line_->summary() == line_summary_) return;
        line_summary_ = watched_line_->summary();
        if (line_summary_) show_line_summary();
        else if (summary_sheet_) summary_sheet_->close();
        refresh_later_->ask();
      });
    }
    line_body_->set_line(line);
  }
}

void MonitorView::set_scope(MonitorScope scope) {
  scope_ = scope;
  refresh_later_->now();
}

void MonitorView::refresh() {
  ++refreshes_;
  const auto unit = state();
  const auto line = monitor_.line_monitor();
  const auto& agent = agent_.agent_monitor_uids();
  const bool agent_watches = std::find(agent.begin(), agent.end(), uid_) != agent.end();
  const client::TemperatureUnit temperature = facts_.temperature_unit();

  BarInputs in;
  in.unit_state = unit != nullptr;
  in.unit_running = unit && unit->running();
  in.unit_loaded = unit && unit->load().has_value();
  in.line_running = line && line->running();
  in.scope = scope_;
  in.agent_watches = agent_watches;
  in.busy = facts_.busy();
  in.can_send_dmx = output_.can_send_dmx();
  in.dmx_held = output_.dmx_held();
  const BarState bar = bar_state(in);

  this_fixture_->setChecked(scope_ == MonitorScope::Fixture);
  whole_line_->setChecked(scope_ == MonitorScope::Line);
  for (QWidget* picker : std::initializer_list<QWidget*>{this_fixture_, whole_line_, every_, sensors_too_})
    picker->setEnabled(bar.pickers_enabled);
  const int index = every_->findData(static_cast<int>(interval_.count()));
  if (index >= 0) every_->setCurrentIndex(index);
  // Which controls show, set once the rest of the bar is known (below).
  std::vector<std::pair<QWidget*, bool>> shown{{sensors_too_, scope_ == MonitorScope::Line}};
  sensors_too_->setChecked(line_sensors_);
  shown.emplace_back(start_, bar.start);
  start_->setEnabled(bar.start_enabled);
  start_->setToolTip(bar.start_tooltip);
  shown.emplace_back(stop_, bar.stop);
  shown.emplace_back(load_, bar.load != LoadButton::None);
  load_->setEnabled(bar.load_enabled);
  load_->setToolTip(bar.load_tooltip);
  // A button given an icon lays its bar out again, even the icon it has:
  // the icon changes only with the button's action or its colour.
  const bool ends_load = bar.load == LoadButton::EndLoad;
  // (Its colour follows the look by itself.)
  if (load_icon_ != ends_load) {
    load_icon_ = ends_load;
    load_->setText(ends_load ? tr("End Load") : tr("Put Under Load…"));
    const QString symbol = ends_load ? QStringLiteral("bolt.slash.fill") : QStringLiteral("bolt.fill");
    load_->setProperty("symbol", symbol);
    follow_symbol_icon(load_, symbol, ends_load ? PaletteColour(system_orange) : palette_role(QPalette::ButtonText));
  }
  shown.emplace_back(agent_note_, agent_watches);
  agent_note_->setText(agent.size() < 2 ? tr("An assistant is watching this fixture")
                                        : tr("An assistant is watching the whole line"));

  const MonitorContent content = monitor_content(line != nullptr, scope_, unit != nullptr);
  bool spinning = false;
  bool summary = false;
  QString status;
  if (content == MonitorContent::LineBody) {
    status = line_status_text(line->polls(), static_cast<int>(line->uids.size()), line->universe, line->started_at);
    spinning = line->running();
    summary = line->summary().has_value();
  } else if (unit) {
    status = unit_status_text(unit->polls(), unit->baseline() ? unit->baseline()->taken_at_unix_ms : 0);
    spinning = unit->running();
    summary = unit->summary().has_value();
  }
  status_->setText(status);
  status_->setToolTip(status);
  shown.emplace_back(spinner_, spinning);
  shown.emplace_back(summary_, summary);
  // The bar's changes land together: a widget shown lays its window out
  // there and then, and with Stop still beside Start for that moment the bar
  // would wrap onto a further line, moving the whole body down and back and
  // drawing it all twice. A row tells the bar its new width only once its
  // own layout ran, so the rows holding them go first, innermost first, and
  // the pane last, reading each of them as it now is.
  layout()->setEnabled(false);
  std::vector<QWidget*> holders;
  for (const auto& [widget, visible] : shown) {
    widget->setVisible(visible);
    for (QWidget* holder = widget->parentWidget(); holder && holder != this; holder = holder->parentWidget())
      if (std::find(holders.begin(), holders.end(), holder) == holders.end()) holders.push_back(holder);
  }
  auto depth = [this](QWidget* widget) {
    int steps = 0;
    for (; widget && widget != this; widget = widget->parentWidget()) ++steps;
    return steps;
  };
  std::stable_sort(holders.begin(), holders.end(), [&](QWidget* a, QWidget* b) { return depth(a) > depth(b); });
  for (QWidget* holder : holders)
    if (holder->layout()) holder->layout()->activate();
  layout()->setEnabled(true);
  if (isVisible()) layout()->activate();

  switch (content) {
    case MonitorContent::LineBody:
      line_body_->set_temperature(temperature);
      body_->setCurrentWidget(line_body_);
      arrange_line_body();
      break;
    case MonitorContent::UnitView: {
      sensors_->set_temperature(temperature);
      sensors_->set_chosen(chosen_);
      std::vector<EventRowData> rows;
      const double since = unit->baseline() ? static_cast<double>(unit->baseline()->taken_at_unix_ms) / 1000.0 : 0;
      for (const auto& event : unit->events()) rows.push_back(event_row(event, since, temperature));
      events_->set_rows(std::move(rows), unit->event_count());
      body_->setCurrentWidget(unit_view_);
      break;
    }
    case MonitorContent::Empty:
      if (agent_watches) {
        empty_->set_texts(tr("An assistant is watching"),
                          agent.size() < 2 ? tr("An assistant asked to watch this fixture over time. Start a session "
                                                "to take it over and follow the polls here.")
                                           : tr("An assistant asked to watch the whole line over time. Start a "
                                                "session to take it over and follow the polls here."));
      } else {
        empty_->set_texts(tr("Not monitoring"),
                          scope_ == MonitorScope::Line
                              ? tr("Start a session to poll every fixture on the line and flag the one that stops "
                                   "answering.")
                              : tr("Start a session to poll sensors and status messages and flag changes over time."));
      }
      body_->setCurrentWidget(empty_);
      break;
  }
}

void MonitorView::show_summary() {
  auto unit = state();
  if (!unit || !unit->summary()) return;
  auto* sheet = new SummaryView(*unit->summary(), unit, facts_.temperature_unit(), this,
                                [temperature = facts_.temperature_unit()](const tasks::load::LoadReport& report,
                                                                          std::uint64_t since, QWidget* parent) {
                                  return new LoadReportSection(report, static_cast<std::int64_t>(since), temperature,
                                                               parent);
                                });
  open_summary_sheet(sheet);
}

void MonitorView::show_line_summary() {
  auto line = monitor_.line_monitor();
  if (!line || !line->summary()) return;
  open_summary_sheet(new LineSummaryView(*line->summary(), line, facts_.temperature_unit(), this));
}

namespace {

// Deletes a closed sheet once the sheet opened in its place has drawn, in a
// later turn than that first paint (the heavy part of its turn already), or
// when the new sheet goes without drawing.
class DeleteAfterFirstPaint final : public QObject {
 public:
  DeleteAfterFirstPaint(QWidget* opened, QWidget* closed) : QObject(opened), closed_(closed) {
    opened->installEventFilter(this);
  }
  ~DeleteAfterFirstPaint() override {
    if (closed_) closed_->deleteLater();
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      if (closed_) closed_->deleteLater();
      deleteLater();
    }
    return false;
  }

 private:
  QPointer<QWidget> closed_;
};

}  // namespace

void MonitorView::open_summary_sheet(QDialog* sheet) {
  // The sheet open is closed at once and deleted later.
  if (QWidget* closed = summary_sheet_) {
    closed->setAttribute(Qt::WA_DeleteOnClose, false);
    closed->close();
    new DeleteAfterFirstPaint(sheet, closed);
  }
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  summary_sheet_ = sheet;
  // Shown now, drawn in a later turn: its first paint (its tables) in the
  // turn that also built and showed it passed a frame now and then.
  sheet->setUpdatesEnabled(false);
  sheet->open();
  QTimer::singleShot(0, sheet, [sheet] { sheet->setUpdatesEnabled(true); });
}

// The run's report on its own sheet, its times counted from the open
// monitor's baseline reading, else from the run's own start.
void MonitorView::show_load_report(const tasks::load::LoadReport& report) {
  auto* sheet = new QDialog(this);
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  WindowFit* fit = keep_on_screen(sheet, nullptr, FitSize::Content);
  // 640 at text size 1.0, as much wider as the text (its table's columns
  // grow with it), within the screen's room.
  follow_text_scale(sheet, [sheet, fit](double scale) {
    sheet->setFixedWidth(fit->width_within(side_for_text(640, scale)));
  });
  add_close_keys(sheet, EscapeCloses::No);  // Escape is the dialog's own
  auto* layout = new QVBoxLayout(sheet);
  layout->setContentsMargins(20, 20, 20, 20);
  layout->setSpacing(12);
  const auto unit = state();
  const std::int64_t since = unit && unit->baseline() ? static_cast<std::int64_t>(unit->baseline()->taken_at_unix_ms)
                                                      : static_cast<std::int64_t>(report.started_ms);
  layout->addWidget(new LoadReportSection(report, since, facts_.temperature_unit(), sheet));
  add_close_row(sheet, layout);
  sheet->open();
}

}  // namespace veltrix::ui
