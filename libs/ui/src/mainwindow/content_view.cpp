// ContentView: columns, toolbar, sheets, alerts and window requests.

#include "veltrix/ui/mainwindow/content_view.hpp"

#include <algorithm>
#include <cmath>

#include <QtCore/QTimer>
#include <QtGui/QShowEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/appmodel/backup/backup_model.hpp"
#include "veltrix/appmodel/change/change_model.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/recovery/recovery_model.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/appmodel/rig/rig_model.hpp"
#include "veltrix/appmodel/wirelog/wire_log_model.hpp"
#include "veltrix/ui/assistant/assistant_nudge_banner.hpp"
#include "veltrix/ui/backup/backup_sheet.hpp"
#include "veltrix/ui/change/config_edit_sheet.hpp"
#include "veltrix/ui/change/label_sheet.hpp"
#include "veltrix/ui/connect/connect_view.hpp"
#include "veltrix/ui/help/help_router.hpp"
#include "veltrix/ui/library/behaviour_sheet.hpp"
#include "veltrix/ui/library/gdtf_library_sheet.hpp"
#include "veltrix/ui/library/gdtf_sheet.hpp"
#include "veltrix/ui/library/pid_library_sheet.hpp"
#include "veltrix/ui/library/profile_sheet.hpp"
#include "veltrix/ui/library/share_sheet.hpp"
#include "veltrix/ui/library/standards_sheet.hpp"
#include "veltrix/ui/mainwindow/detail_rules.hpp"
#include "veltrix/ui/mainwindow/fixture_row_delegate.hpp"
#include "veltrix/ui/mainwindow/fixture_row_rules.hpp"
#include "veltrix/ui/mainwindow/main_alerts.hpp"
#include "veltrix/ui/mainwindow/sidebar_rules.hpp"
#include "veltrix/ui/mainwindow/sidebar_view.hpp"
#include "veltrix/ui/mainwindow/unit_pane.hpp"
#include "veltrix/ui/monitor/load_test_sheet.hpp"
#include "veltrix/ui/output/channel_walk_sheet.hpp"
#include "veltrix/ui/output/dmx_sheet.hpp"
#include "veltrix/ui/output/sweep_sheet.hpp"
#include "veltrix/ui/recovery/recovery_sheet.hpp"
#include "veltrix/ui/repair/finish_sheet.hpp"
#include "veltrix/ui/repair/repair_sheet_view.hpp"
#include "veltrix/ui/repair/template_sheet.hpp"
#include "veltrix/ui/rig/universe_report_view.hpp"
#include "veltrix/ui/shell/command_menus.hpp"
#include "veltrix/ui/shell/refresh_later.hpp"
#include "veltrix/ui/shell/sheet_presenter.hpp"
#include "veltrix/ui/shell/window_table.hpp"
#include "veltrix/ui/shell/turn_budget.hpp"
#include "veltrix/ui/toolbox/empty_state.hpp"
#include "veltrix/ui/toolbox/page_stack.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/sheet_frame.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"

namespace veltrix::ui {
namespace {

// A sheet state's identity: its unit when it names one, else one fixed text.
template <class T>
std::optional<QString> identity_of(const std::optional<T>& state) {
  if (!state) return std::nullopt;
  if constexpr (requires { state->uid; }) {
    // A state may carry a uid that is itself optional. Open without a unit, it is named "open"
    // like the states that have no uid at all, so it still counts as up. For states that name a
    // unit, a change of unit changes the identity, while other changes in the state leave it as it
    // was.
    if constexpr (std::is_same_v<std::decay_t<decltype(state->uid)>, std::optional<std::string>>)
      return state->uid ? QString::fromStdString(*state->uid) : QStringLiteral("open");
    else
      return QString::fromStdString(state->uid);
  } else {
    return QStringLiteral("open");
  }
}

// For sheets the model shows by a plain flag. False gives no identity, which stands for a sheet
// that is not up.
std::optional<QString> identity_of(bool shown) {
  return shown ? std::optional<QString>(QStringLiteral("open")) : std::nullopt;
}

}  // namespace

// Builds the window in an order that later steps rely on: the columns, the toolbar, the sheet
// presenter, the alerts that take the presenter by reference, then the menus and the connections
// to the model. The first refresh of toolbar and detail comes near the end, when each widget they
// write to exists. The model is kept by reference and must outlive the window.
ContentView::ContentView(appmodel::AppModel& model, QuitHandshake& quit, Services services,
                         QWidget* parent)
    : MainWindow(model.facts(), model.actions(), model.connect_model(), quit, parent),
      model_(model),
      services_(std::move(services)) {
  // The status lines live under the fixture list.
  setStatusBar(nullptr);
  splitter_ = new QSplitter(Qt::Horizontal, this);
  splitter_->setObjectName(QStringLiteral("columns"));
  splitter_->setChildrenCollapsible(false);
  sidebar_ = new SidebarView(SidebarView::Models::of(model_), splitter_);
  sidebar_->set_open_settings([this] { open_settings(); });
  splitter_->addWidget(sidebar_);
  connect(sidebar_->delegate(), &FixtureRowDelegate::help_requested, this, &ContentView::open_help);

  // The detail column: the assistant nudge (while it is offered) over what is shown.
  auto* detail_column = new QWidget(splitter_);
  auto* detail_stack = new QVBoxLayout(detail_column);
  detail_stack->setContentsMargins(0, 0, 0, 0);
  detail_stack->setSpacing(0);
  detail_stack->addWidget(new AssistantNudgeBanner(
      model_.facts(), model_.actions(), [this] { open_settings(); }, detail_column));
  detail_ = new PageStack(detail_column);
  detail_stack->addWidget(detail_, 1);
  detail_->setObjectName(QStringLiteral("detail"));
  // Made without words; refresh_detail gives it a title and description that fit the connection
  // whenever it is the page shown.
  placeholder_ = new EmptyState(QStringLiteral("cable.connector"), {}, {}, detail_);
  placeholder_->setObjectName(QStringLiteral("detailPlaceholder"));
  detail_->addWidget(placeholder_);
  // A rig universe's report, or the whole line's.
  line_report_ = new UniverseReportView(
      UniverseReportView::Models::of(model_),
      [this](const QString& address) { open_help(address); }, detail_);
  detail_->addWidget(line_report_);
  unit_pane_ = new UnitPane(
      UnitPane::Models::of(model_), [this](const QString& address) { open_help(address); },
      detail_);
  detail_->addWidget(unit_pane_);
  if (services_.pace) {
    sidebar_->set_pace(services_.pace);
    unit_pane_->set_pace(services_.pace);
    line_report_->set_pace(services_.pace);
  }
  splitter_->addWidget(detail_column);
  // With stretch 0 for the list and 1 for the detail, width gained by enlarging the window goes to
  // the detail and the list keeps its size.
  splitter_->setStretchFactor(0, 0);
  splitter_->setStretchFactor(1, 1);
  setCentralWidget(splitter_);
  // The fixture list ideally 260 wide at the text size, so that names and
  // the status line keep their room as the text grows, yet never more than
  // two fifths of the window while that is over 260: the detail keeps the most.
  // The window's width until the columns are shown and laid out: before,
  // they stand at a child's first 100 pixels, and a desktop's large font
  // known from the start had held the list at 260 (two fifths of 100 at
  // least), its names cut beside a detail of a thousand.
  follow_text_scale(sidebar_, [this](double scale) {
    // The total is taken from the first source that has one: the splitter once it is visible and
    // laid out, then the window, then the default width of the first entry in the window table.
    // This way a scale that arrives before any layout still has a usable width to divide.
    const int total = splitter_->isVisible() && splitter_->width() > 0 ? splitter_->width()
                      : width() > 0                                     ? width()
                                                                        : window_table().front().default_size.width();
    const int side = sidebar_width(scale, total);
    // The detail is asked for at least 1, so that a list width equal to or above the total passes
    // no zero or negative size to the splitter.
    splitter_->setSizes({side, std::max(1, total - side)});
  });

  toolbar_ = addToolBar(tr("Toolbar"));
  toolbar_->setObjectName(QStringLiteral("toolbar"));
  toolbar_->setMovable(false);
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // Its symbols beside their words, as much larger as the words are.
  follow_text_scale(toolbar_, [this](double scale) {
    // At a text ratio of 1 the icons are 18 wide and at 1.5 they are 27. Rounding keeps a product
    // such as 20.7 from being cut down to 20.
    const int side = static_cast<int>(std::lround(18 * text_ratio(scale)));
    toolbar_->setIconSize(QSize(side, side));
  });

  sheets_ = new SheetPresenter(this);
  // Gives the presenter the title of the first fixture with this uid. The list is read at each
  // call, so a renamed unit shows its present title, and a uid that is not in the list gives an
  // empty string.
  sheets_->set_unit_title([this](const QString& uid) {
    for (const appmodel::Fixture& unit : model_.fixtures())
      if (QString::fromStdString(unit.uid) == uid) return QString::fromStdString(unit.title());
    return QString();
  });
  build_sheets();
  alerts_ = new MainAlerts(
      this, model_.facts(), model_.actions(), model_.wire_log_model(), *sheets_,
      {[this](const QString& address) { open_help(address); }, services_.report_address});
  // The error alert comes over a sheet that is up; the next sheet waits for it.
  connect(sheets_, &SheetPresenter::current_changed, alerts_, &MainAlerts::refresh);

  menus_ = new CommandMenus(
      MenuModels::of(model_), services_.updater, menuBar(), file_menu(), view_menu(),
      {services_.open_window, services_.open_settings, services_.show_about}, this);
  if (services_.pace) menus_->set_pace(services_.pace);

  // Models ask for a window by changing a counter, and the window id given here says which one to
  // open. A counter makes two requests in a row two separate changes, where a flag that is already
  // set would show no second one.
  watch_counter(model_.plan_model(), &appmodel::PlanModel::line_plan_window_request_changed,
                &appmodel::PlanModel::line_plan_window_request, QStringLiteral("line-plan"));
  watch_counter(model_.rig_model(), &appmodel::RigModel::rig_window_request_changed,
                &appmodel::RigModel::rig_window_request, QStringLiteral("rig-sheet"));
  watch_counter(model_.wire_log_model(), &appmodel::WireLogModel::wire_log_window_request_changed,
                &appmodel::WireLogModel::wire_log_window_request, QStringLiteral("wire-log"));
  watch_counter(model_.repair_model(), &appmodel::RepairModel::compare_window_request_changed,
                &appmodel::RepairModel::compare_window_request, QStringLiteral("compare"));

  using M = appmodel::AppModel;
  // The toolbar follows the model once per turn, after all of the turn's
  // changes (a read sets busy and the selection in turn).
  toolbar_later_ = new RefreshLater(this, [this] { refresh_toolbar(); });
  for (auto signal : {&M::connection_changed, &M::busy_changed, &M::selected_uid_changed})
    connect(&model_, signal, toolbar_later_, &RefreshLater::ask);
  // Whether the selected unit is identifying is one of the facts the toolbar is built from, and it
  // changes apart from the connection, busy and selection signals above.
  connect(&model_.output_facts(), &appmodel::OutputFacts::identifying_changed, toolbar_later_,
          &RefreshLater::ask);
  // Unlike the toolbar, the detail is refreshed directly by each signal, so one turn of the event
  // loop may run refresh_detail several times. That is why it compares before it sets the report's
  // universe or announces a subtitle.
  for (auto signal : {&M::selected_universe_changed, &M::shows_line_changed,
                      &M::rig_connection_changed, &M::fixtures_changed, &M::selected_uid_changed,
                      &M::connection_changed, &M::universes_changed})
    connect(&model_, signal, this, &ContentView::refresh_detail);
  connect(&model_.readings(), &appmodel::Readings::snapshots_changed, this,
          &ContentView::refresh_detail);
  icons_ahead_ = new QTimer(this);
  // An interval of 0 fires the timer each time the event loop comes round. One icon is drawn per
  // firing, taken from the back of the list, so input and painting get their turn between two
  // icons. The timer stops itself once the list is empty, and the icon that symbol_icon returns is
  // not kept here.
  icons_ahead_->setInterval(0);
  connect(icons_ahead_, &QTimer::timeout, this, [this] {
    if (!icons_to_draw_.empty()) {
      const auto [symbol, colour] = icons_to_draw_.back();
      icons_to_draw_.pop_back();
      symbol_icon(symbol, colour);
    }
    if (icons_to_draw_.empty()) icons_ahead_->stop();
  });
  refresh_toolbar();
  refresh_detail();
  // The model's long runs of answers keep to the window's turns.
  model_.set_turn_spent([] { return TurnBudget::spent(); });
}

// After the base class has handled the event, the first showing queues the toolbar's icons for
// drawing ahead. The flag is set before the work starts, so hiding and showing the window again
// queues nothing more. The colours are those of the palette at that first showing; an icon in any
// later colour is drawn when refresh_toolbar asks for it.
void ContentView::showEvent(QShowEvent* event) {
  MainWindow::showEvent(event);
  if (icons_drawn_ahead_) return;
  icons_drawn_ahead_ = true;
  // Each item of a connected toolbar, with a unit chosen, identifying or not,
  // in the colour refresh_toolbar gives it.
  const QColor text = palette().color(QPalette::ButtonText);
  const QColor orange = system_orange(palette());
  // The two passes differ only in whether the unit is identifying. An item that looks the same in
  // both is queued once, because symbol and colour are compared as a pair; a symbol that turns
  // orange in one of them is queued in both colours.
  for (const bool lit : {false, true}) {
    ToolbarFacts facts{appmodel::Connection::connected(std::string()), false, true, lit};
    for (const ToolbarItem& item : toolbar_items(facts)) {
      const std::pair<QString, QColor> icon{item.symbol, item.orange ? orange : text};
      if (std::find(icons_to_draw_.begin(), icons_to_draw_.end(), icon) == icons_to_draw_.end())
        icons_to_draw_.push_back(icon);
    }
  }
  icons_ahead_->start();
}

// Brings the sidebar's rows, the unit pane and the menus up to date in one call. The toolbar is
// not part of it: a refresh it has pending still comes through toolbar_later_.
void ContentView::flush_views() {
  sidebar_->flush_rows();
  unit_pane_->flush();
  menus_->refresh();
}

ContentView::~ContentView() = default;

// The address is handed to the shared router before the window is opened, so a help window that
// comes up finds its request waiting. The request is recorded even when the services hold no way
// to open a window.
void ContentView::open_help(const QString& address) {
  HelpRouter::shared().set_request(address);
  if (services_.open_window) services_.open_window(QStringLiteral("help"));
}

// Connects a model's change signal to the opening of a window. Signal and getter are both passed
// as member pointers, which lets one body serve models of different classes. The feature is
// captured by reference; as it is also the sender, it is alive whenever the lambda runs because of
// its signal.
template <class Feature>
void ContentView::watch_counter(Feature& feature, void (Feature::*changed)(),
                                int (Feature::*read)() const, const QString& window) {
  // The value found now opens nothing; every later change opens the window.
  auto last = std::make_shared<int>((feature.*read)());
  // The last value sits behind a shared pointer because the lambda's own captures are const, and
  // it must live on after this method returns. The window as context object ends the connection
  // when the window goes.
  connect(&feature, changed, this, [this, &feature, read, window, last] {
    const int now = (feature.*read)();
    // The signal alone is not taken as a request. With 3 as the value found at the start, a signal
    // that still reads 3 opens nothing, 4 opens the window, and a jump from 4 to 6 opens it once.
    if (now == *last) return;
    *last = now;
    if (services_.open_window) services_.open_window(window);
  });
}

// Registers each sheet with the presenter as a name, a function that reads its identity from the
// model, a maker for the dialog and a function that tells the model it was closed. The model's
// state thus decides what is up, and no sheet is opened from here. The signals that can change one
// of those identities are then connected to the presenter's refresh. A new sheet needs both
// halves: without its signal it would appear only when some other change causes a refresh.
void ContentView::build_sheets() {
  // Capturing this reference by reference ties the lambdas to the model object itself, not to the
  // local name, so they stay valid after this method has returned.
  auto& m = model_;
  // In table order.
  // The connect dialog is made afresh at each presentation.
  sheets_->add({QStringLiteral("connectSheet"),
                [&m] { return identity_of(m.connect_model().show_connect()); },
                [this](QWidget* host) -> QDialog* {
                  return new ConnectView(model_.facts(), model_.connect_model(), model_.library_model(),
                                         [this](const QString& address) { open_help(address); }, host);
                },
                [&m] { m.connect_model().close_connect_dialog(); }});
  // Any close of the interrupted-work sheet is the model's close.
  sheets_->add({QStringLiteral("recoverySheet"),
                [&m] { return identity_of(m.recovery_model().show_recovery()); },
                [&m](QWidget* host) -> QDialog* { return new RecoverySheet(m.facts(), m.recovery_model(), host); },
                [&m] { m.recovery_model().close_recovery(); }});
  sheets_->add({QStringLiteral("profileSheet"),
                [&m] { return identity_of(m.library_model().profile_offer()); },
                [&m](QWidget* host) -> QDialog* { return new ProfileSheet(m.library_model(), host); },
                [&m] { m.library_model().close_profile_offer(); }});
  sheets_->add({QStringLiteral("labelSheet"),
                [&m] { return identity_of(m.change_model().label_edit()); },
                [&m](QWidget* host) -> QDialog* { return new LabelSheet(m.change_model(), host); },
                [&m] { m.change_model().close_label_edit(); }});
  sheets_->add({QStringLiteral("configEditSheet"),
                [&m] { return identity_of(m.change_model().config_edit()); },
                [&m](QWidget* host) -> QDialog* {
                  return new ConfigEditSheet(m.change_model(), m.readings(), host);
                },
                [&m] { m.change_model().close_config_edit(); }});
  sheets_->add({QStringLiteral("finishSheet"),
                [&m] { return identity_of(m.repair_model().finish()); },
                [&m](QWidget* host) -> QDialog* {
                  // The clock is dereferenced at the moment the sheet is made, so the services
                  // must hold one by then.
                  return new FinishSheet(m.repair_model(), *m.services().clock, host);
                },
                [&m] { m.repair_model().close_finish(); }});
  // Sheets that offer help capture the window, to reach open_help; the others need the model
  // alone.
  sheets_->add({QStringLiteral("repairSheet"),
                [&m] { return identity_of(m.repair_model().repair_sheet()); },
                [this](QWidget* host) -> QDialog* {
                  return new RepairSheetView(
                      model_.repair_model(), [this](const QString& address) { open_help(address); }, host);
                },
                [&m] { m.repair_model().close_repair_sheet(); }});
  sheets_->add({QStringLiteral("templateSheet"),
                [&m] { return identity_of(m.repair_model().template_sheet()); },
                [&m](QWidget* host) -> QDialog* { return new TemplateSheet(m.repair_model(), host); },
                [&m] { m.repair_model().close_template_sheet(); }});
  // The close function is the same model call that the sheet's Done button makes, so leaving by
  // the button and closing the dialog end in the same state.
  sheets_->add({QStringLiteral("standardsSheet"),
                [&m] { return identity_of(m.repair_model().standards()); },
                [&m](QWidget* host) -> QDialog* { return new StandardsSheet(m.facts(), m.repair_model(), host); },
                [&m] { m.repair_model().close_standards(); }});
  sheets_->add({QStringLiteral("dmxSheet"), [&m] { return identity_of(m.output_model().dmx()); },
                [this](QWidget* host) -> QDialog* {
                  return new DmxSheet(model_.output_model(), [this](const QString& address) { open_help(address); }, host);
                },
                [&m] { m.output_model().close_dmx_sheet(); }});
  // The channel walk waits while a mode sweep is up: the sweep shows it in its own place.
  sheets_->add({QStringLiteral("channelWalkSheet"),
                [&m] {
                  return m.output_model().sweep() ? std::nullopt
                                                  : identity_of(m.output_model().channel_walk());
                },
                [this](QWidget* host) -> QDialog* {
                  return new ChannelWalkSheet(model_.output_model(), model_.repair_model(),
                                              [this](const QString& address) { open_help(address); }, host);
                },
                [&m] { m.output_model().dismiss_channel_walk_sheet(); }});
  sheets_->add({QStringLiteral("sweepSheet"),
                [&m] { return identity_of(m.output_model().sweep()); },
                [this](QWidget* host) -> QDialog* {
                  return new SweepSheet(model_.facts(), model_.output_model(), model_.repair_model(),
                                        [this](const QString& address) { open_help(address); }, host);
                },
                [&m] { m.output_model().dismiss_sweep_sheet(); }});
  // The load test of the monitored unit, a fresh form at every showing.
  sheets_->add({QStringLiteral("loadTestSheet"),
                [&m] { return identity_of(m.monitor_model().show_load_test()); },
                [this](QWidget* host) -> QDialog* {
                  return new LoadTestSheet(model_.facts(), model_.monitor_model(),
                                           [this](const QString& address) { open_help(address); }, host);
                },
                [&m] { m.monitor_model().close_load_test(); }});
  sheets_->add({QStringLiteral("gdtfSheet"), [&m] { return identity_of(m.library_model().gdtf()); },
                [this](QWidget* host) -> QDialog* {
                  return new GdtfSheet(
                      model_.library_model(), [this](const QString& address) { open_help(address); }, host);
                },
                [&m] { m.library_model().close_gdtf(); }});
  // Closing the library sheet any way brings back the match sheet it came from.
  sheets_->add({QStringLiteral("gdtfLibrarySheet"),
                [&m] { return identity_of(m.library_model().gdtf_library()); },
                [this](QWidget* host) -> QDialog* {
                  return new GdtfLibrarySheet(model_.facts(), model_.library_model(), model_.services().platform,
                                              model_.share_site(),
                                              [this](const QString& address) { open_help(address); }, host);
                },
                [&m] { m.library_model().close_gdtf_library(); }});
  sheets_->add({QStringLiteral("shareSheet"),
                [&m] { return identity_of(m.library_model().share()); },
                [this](QWidget* host) -> QDialog* {
                  return new ShareSheet(model_.library_model(), model_.services().platform, model_.share_site(),
                                        [this](const QString& address) { open_help(address); }, host);
                },
                [&m] { m.library_model().close_share(); }});
  sheets_->add({QStringLiteral("pidLibrarySheet"),
                [&m] { return identity_of(m.library_model().pid_library_sheet()); },
                [this](QWidget* host) -> QDialog* {
                  return new PidLibrarySheet(model_.facts(), model_.library_model(), model_.services(),
                                             [this](const QString& address) { open_help(address); }, host);
                },
                [&m] { m.library_model().close_pid_library_sheet(); }});
  sheets_->add({QStringLiteral("behaviourSheet"),
                [&m] { return identity_of(m.library_model().behaviour()); },
                [this](QWidget* host) -> QDialog* {
                  return new BehaviourSheet(model_.library_model(), model_.wire_log_model(), model_.services(),
                                            [this](const QString& address) { open_help(address); }, host);
                },
                [&m] { m.library_model().close_behaviour(); }});
  // Keyed by the backup state's own identity: each backup or restore gets a sheet of its own.
  sheets_->add({QStringLiteral("backupSheet"),
                [&m]() -> std::optional<QString> {
                  if (!m.backup_model().backup()) return std::nullopt;
                  // The id is read only after the check above has found a backup. Taking the id
                  // rather than a unit's uid means that a second backup of the same unit counts as
                  // a new sheet.
                  return m.backup_model().backup()->id.toString();
                },
                [this](QWidget* host) -> QDialog* {
                  return new BackupSheet(model_.backup_model(), model_.services(),
                                         [this](const QString& address) { open_help(address); }, host);
                },
                [&m] { m.backup_model().dismiss_backup_sheet(); }});

  connect(&model_.connect_model(), &appmodel::ConnectModel::show_connect_changed, sheets_,
          &SheetPresenter::refresh);
  connect(&model_.recovery_model(), &appmodel::RecoveryModel::show_recovery_changed, sheets_,
          &SheetPresenter::refresh);
  // The signals in one braced list must share a type, hence one loop for each model class.
  for (auto signal :
       {&appmodel::LibraryModel::profile_offer_changed, &appmodel::LibraryModel::gdtf_changed,
        &appmodel::LibraryModel::gdtf_library_changed, &appmodel::LibraryModel::share_changed,
        &appmodel::LibraryModel::pid_library_sheet_changed,
        &appmodel::LibraryModel::behaviour_changed})
    connect(&model_.library_model(), signal, sheets_, &SheetPresenter::refresh);
  for (auto signal :
       {&appmodel::ChangeModel::label_edit_changed, &appmodel::ChangeModel::config_edit_changed})
    connect(&model_.change_model(), signal, sheets_, &SheetPresenter::refresh);
  for (auto signal :
       {&appmodel::RepairModel::finish_changed, &appmodel::RepairModel::repair_sheet_changed,
        &appmodel::RepairModel::template_sheet_changed, &appmodel::RepairModel::standards_changed})
    connect(&model_.repair_model(), signal, sheets_, &SheetPresenter::refresh);
  // sweep_changed serves two entries. The channel walk gives no identity while a sweep is up, so
  // the end of the sweep must also cause a refresh for a waiting walk to get its sheet.
  for (auto signal :
       {&appmodel::OutputModel::dmx_changed, &appmodel::OutputModel::channel_walk_changed,
        &appmodel::OutputModel::sweep_changed})
    connect(&model_.output_model(), signal, sheets_, &SheetPresenter::refresh);
  connect(&model_.backup_model(), &appmodel::BackupModel::backup_changed, sheets_,
          &SheetPresenter::refresh);
  connect(&model_.monitor_model(), &appmodel::MonitorModel::show_load_test_changed, sheets_,
          &SheetPresenter::refresh);
}

// Works out how each command should look from the present facts, compares that with what was last
// applied, and touches only the buttons that differ. If just the Identify item changes, the other
// four slots compare equal and are passed over. The actions themselves are created on the first
// call and kept from then on.
void ContentView::refresh_toolbar() {
  ++toolbar_refreshes_;
  const auto& selected = model_.selected_uid();
  // The set of identifying units is asked only when a unit is selected; the order of the && keeps
  // an empty selection from being dereferenced.
  const ToolbarFacts facts{model_.connection(), model_.busy(), selected.has_value(),
                           selected && model_.output_model().identifying().contains(*selected)};
  if (toolbar_actions_.empty()) {
    // One action per command, made once; each showing decides which stand.
    static const char* const names[] = {"toolbarConnect", "toolbarRediscover", "toolbarSnapshot", "toolbarIdentify",
                                        "toolbarDisconnect"};
    for (int i = 0; i < 5; ++i) {
      // The loop index is action slot, command value and place in names all at once, so the values
      // of ToolbarCommand must run from 0 to 4 in the order of that list. The items are sorted
      // into slots by the same value further down. A new command needs its name, its place and the
      // loop's limit changed together.
      const auto command = static_cast<ToolbarCommand>(i);
      QAction* action = toolbar_->addAction(QString());
      // Hidden from the start, because a command that does not stand on the first pass has an
      // empty slot both in now and in toolbar_shown_. The two compare equal, the loop moves on,
      // and nothing else would hide the action.
      action->setVisible(false);
      connect(action, &QAction::triggered, this, [this, command] { run_toolbar(command); });
      if (auto* button = toolbar_->widgetForAction(action)) button->setObjectName(QString::fromLatin1(names[i]));
      toolbar_actions_.push_back(action);
    }
  }
  // Each button is given only what changed for it: setting an action's icon
  // or a button's palette again repaints the button, and a hide and show in
  // one turn lays the whole toolbar out again.
  const QColor text = palette().color(QPalette::ButtonText);
  const QColor orange = system_orange(palette());
  // One slot per command, empty unless toolbar_items returns an item for it. An empty slot means
  // the command does not stand with these facts.
  std::vector<std::optional<ShownToolbarItem>> now(toolbar_actions_.size());
  for (const ToolbarItem& item : toolbar_items(facts))
    now[static_cast<std::size_t>(item.command)] = ShownToolbarItem{item, item.orange ? orange : text};
  // On the first pass this adds empty slots, which read as "nothing applied yet"; on later passes
  // the size already fits and the records are kept.
  toolbar_shown_.resize(toolbar_actions_.size());
  for (std::size_t i = 0; i < toolbar_actions_.size(); ++i) {
    QAction* action = toolbar_actions_[i];
    // Two optionals are equal when both are empty or when both hold equal items, so this one test
    // covers commands that stay hidden as well as those that stay as they are.
    if (now[i] == toolbar_shown_[i]) continue;
    if (!now[i]) {
      action->setVisible(false);
      // Forgetting the record makes the action count as new when it returns, so its icon and
      // palette are then set afresh.
      toolbar_shown_[i].reset();
      continue;
    }
    const ToolbarItem& item = now[i]->item;
    const QColor& colour = now[i]->colour;
    action->setText(item.title);
    // A change of title or enabled state alone does not come in here, so a button that is merely
    // disabled keeps the icon it has.
    if (!toolbar_shown_[i] || toolbar_shown_[i]->item.symbol != item.symbol || toolbar_shown_[i]->colour != colour)
      action->setIcon(symbol_icon(item.symbol, colour));
    action->setProperty("symbol", item.symbol);
    action->setToolTip(item.tooltip.isEmpty() ? item.title : item.tooltip);
    action->setEnabled(item.enabled);
    action->setVisible(true);
    if (auto* button = toolbar_->widgetForAction(action)) {
      button->setProperty("symbol", item.symbol);
      if (!toolbar_shown_[i] || toolbar_shown_[i]->colour != colour) {
        // Starts from the toolbar's palette rather than the button's own, so a button that is no
        // longer orange gets the normal text colour back instead of keeping the old one.
        QPalette p = toolbar_->palette();
        if (item.orange) p.setColor(QPalette::ButtonText, colour);
        button->setPalette(p);
      }
    }
    // Recorded last, since the tests above still need the previous look to compare with.
    toolbar_shown_[i] = now[i];
  }
}

// Passes each command to the model that carries it out and changes no widget. The buttons follow
// later, when the model's signals reach refresh_toolbar.
void ContentView::run_toolbar(ToolbarCommand command) {
  switch (command) {
    case ToolbarCommand::Connect:
      model_.connect_model().open_connect_dialog();
      break;
    case ToolbarCommand::Rediscover:
      model_.reading_model().rediscover();
      break;
    case ToolbarCommand::Snapshot:
      model_.reading_model().take_snapshot();
      break;
    case ToolbarCommand::Identify:
      model_.output_model().toggle_identify(model_.selected_uid());
      break;
    case ToolbarCommand::Disconnect:
      model_.connect_model().disconnect();
      break;
  }
}

// Chooses what the detail column shows and sets the window's title and subtitle to match. It takes
// nothing from the signal that called it and reads the model afresh, so the connected signals can
// share it and their order does not matter. A selected uid that has no row leaves unit null, and
// detail_content is told so.
void ContentView::refresh_detail() {
  const auto& uid = model_.selected_uid();
  const appmodel::Fixture* unit = nullptr;
  if (uid)
    // The last row of the unit (a unit twice on a rig shows its last), found
    // from the end.
    for (auto row = model_.fixtures().rbegin(); row != model_.fixtures().rend(); ++row)
      if (row->uid == *uid) {
        // Points into the model's own list, which is sound only while that list stays unchanged;
        // the pointer is not kept beyond this call.
        unit = &*row;
        break;
      }
  // The UnitPane case below uses unit without a check, so detail_content must answer UnitPane only
  // when its last argument is true.
  const DetailContent content = detail_content(model_.selected_universe().has_value(), model_.shows_line(),
                                               model_.rig_connection() != nullptr, unit != nullptr);
  // The main window's title from the window table stands unless a case below replaces it; the
  // placeholder case leaves it as it is.
  QString title = QString::fromUtf8(window_table().front().title);
  QString subtitle;
  switch (content) {
    case DetailContent::UniverseReport:
    case DetailContent::LineReport: {
      // Both reports share one view, and an empty universe stands for the whole line. With
      // universe 3 selected the view is set to 3; moving to the line report sets it to empty, and
      // a repeated signal with the same choice does not set it again.
      const auto universe =
          content == DetailContent::UniverseReport ? model_.selected_universe() : std::optional<std::uint16_t>();
      if (line_report_->universe() != universe) line_report_->set_line(universe);
      detail_->setCurrentWidget(line_report_);
      // Stays empty for the whole line, and also when the selected universe is not in the model's
      // list. Title and subtitle are made from this optional, so report_title and
      // report_window_subtitle both have to accept an empty one.
      std::optional<appmodel::UniverseLine> line;
      if (universe)
        for (const auto& each : model_.universes())
          if (each.universe == *universe) line = each;
      title = report_title(line);
      subtitle = report_window_subtitle(model_.facts(), line);
      break;
    }
    case DetailContent::UnitPane:
      unit_pane_->set_uid(unit->uid);
      detail_->setCurrentWidget(unit_pane_);
      title = QString::fromStdString(unit->title());
      subtitle = QString::fromStdString(unit->uid);
      break;
    case DetailContent::Placeholder: {
      const Placeholder words = detail_placeholder(model_.connection());
      placeholder_->set_texts(words.title, words.description);
      detail_->setCurrentWidget(placeholder_);
      break;
    }
  }
  if (title.isEmpty()) title = QStringLiteral("Veltrix");
  setWindowTitle(title);
  // Listeners hear of real changes only, however often the detail is refreshed. The new text is
  // stored before the signal goes out, so a handler that reads it back gets the present one.
  if (subtitle != subtitle_) {
    subtitle_ = subtitle;
    Q_EMIT subtitle_changed();
  }
}

}  // namespace veltrix::ui
