/*
 * Builds the closing dialog for a monitored line: a totals sentence, the fixtures silent at the
 * end, a table with a row per fixture, and the events. The dialog owns the summary and the table's
 * model reads it in place. Events become rows in batches: the constructor adds the first, then
 * add_events() queues itself until settled() is true. Names come from the shared line state, or
 * are the bare uid where there is none.
 */
#include "veltrix/ui/monitor/line_summary_view.hpp"

#include <QtCore/QAbstractTableModel>
#include <QtCore/QMetaObject>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

#include "veltrix/appmodel/states/line_monitor_state.hpp"
#include "veltrix/client/format/format.hpp"
#include "veltrix/ui/monitor/event_list.hpp"
#include "veltrix/ui/monitor/line_monitor_body.hpp"
#include "veltrix/ui/monitor/monitor_cells.hpp"
#include "veltrix/ui/toolbox/close_keys.hpp"
#include "veltrix/ui/toolbox/fault_line.hpp"
#include "veltrix/ui/toolbox/fixed_table.hpp"
#include "veltrix/ui/toolbox/locale_lists.hpp"
#include "veltrix/ui/toolbox/severity_dot.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"
#include "veltrix/ui/toolbox/window_fit.hpp"

namespace veltrix::ui {

using tasks::monitor::LineSummary;
using tasks::monitor::SessionSummary;

// Each count is used twice: inflected() gets it with the singular and plural wording, then it
// fills the %1 of the phrase that comes back. The outer arg() takes its three texts in one call,
// so a percent sign inside one is not read as a place marker for the next. 90500 ms goes to the
// formatter as 90.5.
QString line_totals_line(const LineSummary& summary) {
  const auto rounds = static_cast<long long>(summary.polls);
  const auto fixtures = static_cast<long long>(summary.fixtures.size());
  return LineSummaryView::tr("%1 over %2 s · %3")
      .arg(inflected(rounds, LineSummaryView::tr("%1 round"), LineSummaryView::tr("%1 rounds")).arg(rounds),
           QString::fromStdString(
               client::Format::number(static_cast<double>(summary.duration_ms) / 1000.0, current_locale_tag())),
           inflected(fixtures, LineSummaryView::tr("%1 fixture"), LineSummaryView::tr("%1 fixtures")).arg(fixtures));
}

namespace {

// Holds a reference to the summary, not a copy, so the object passed in must outlive each use of
// the model. It announces no changes: the rows are taken to be fixed once a view has them.
class UnitSummaryModel final : public QAbstractTableModel {
 public:
  UnitSummaryModel(const LineSummary& summary, std::function<QString(const std::string&)> name, QObject* parent)
      : QAbstractTableModel(parent), summary_(summary), name_(std::move(name)) {}

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(summary_.fixtures.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 5; }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal) return {};
    static const char* const heads[] = {"", "Fixture", "Polls", "Unanswered", "Events"};
    if (role == Qt::DisplayRole && section >= 0 && section < 5) return LineSummaryView::tr(heads[section]);
    if (role == Qt::AccessibleTextRole && section == 0) return LineSummaryView::tr("Status");
    return {};
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const SessionSummary& unit = summary_.fixtures[static_cast<std::size_t>(index.row())];
    // This column has no display text: the severity goes out as an int under its own role, and as
    // words for assistive tools.
    if (index.column() == 0) {
      if (role == SeverityCellRole) return static_cast<int>(unit.worst);
      if (role == Qt::AccessibleTextRole) return spoken(unit.worst);
      return {};
    }
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
      case 1:
        return name_(unit.uid.to_string());
      case 2:
        return QVariant::fromValue(unit.polls);
      case 3:
        return QVariant::fromValue(unit.silent_polls);
      case 4:
        return QVariant::fromValue(unit.events.size());
      default:
        return {};
    }
  }

 private:
  const LineSummary& summary_;
  std::function<QString(const std::string&)> name_;
};

}  // namespace

// `summary` and `line` are moved from in the initialisers, so the body must read the members
// instead.
LineSummaryView::LineSummaryView(LineSummary summary, std::shared_ptr<appmodel::LineMonitorState> line,
                                 client::TemperatureUnit temperature, QWidget* parent)
    : QDialog(parent), summary_(std::move(summary)), line_(std::move(line)), temperature_(temperature) {
  setWindowTitle(tr("Line summary"));
  const double scale = text_scale_of(parent);
  WindowFit* fit = keep_on_screen(this, nullptr, FitSize::Content);
  setFixedWidth(fit->width_within(static_cast<int>(680 * text_ratio(scale))));
  add_close_keys(this, EscapeCloses::No);  // Escape is the dialog's own
  // The closure holds its own share of the line state, so the copy given to the model keeps that
  // state alive by itself.
  auto name = [line = line_](const std::string& uid) {
    return QString::fromStdString(line ? line->name(uid) : uid);
  };
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 20, 20, 20);
  layout->setSpacing(12);

  auto* header = new QHBoxLayout;
  auto* title = new QLabel(tr("Line summary"), this);
  scale_font(title, ScaledFont{TextStyle::Title2, QFont::DemiBold});
  header->addWidget(title);
  header->addStretch();
  header->addWidget(new SeverityBadge(summary_.worst, this));
  layout->addLayout(header);

  auto* totals = new QLabel(line_totals_line(summary_), this);
  use_secondary_text(totals);
  layout->addWidget(totals);

  if (!summary_.silent_now.empty()) {
    QStringList names;
    for (const auto& uid : summary_.silent_now) names << name(uid.to_string());
    auto* silent = new FaultLine(tr("Not answering at the end: %1").arg(locale_list(names)), this);
    layout->addWidget(silent);
  }

  auto* units = new QTableView(this);
  units->setTabKeyNavigation(false);  // Tab goes on to the next control
  units->setModel(new UnitSummaryModel(summary_, name, units));
  // Every cell in the body font at the window's scale, its digits of equal width.
  scale_font(units, ScaledFont{TextStyle::Body, std::nullopt, false, true});
  make_monitor_table(units);
  // Measured from the table's font, so it has to come after scale_font() above.
  units->horizontalHeader()->resizeSection(0, severity_dot_column(units->font()));
  units->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  for (int c : {2, 4}) units->horizontalHeader()->resizeSection(c, static_cast<int>(50 * text_ratio(scale)));
  units->horizontalHeader()->resizeSection(3, static_cast<int>(80 * text_ratio(scale)));
  // A line taller than the screen keeps to it: the table scrolls instead.
  if (const QRect on = screen_room(parent); !on.isEmpty()) {
    // With 900 pixels of screen the table may take 540: one of 700 is cut to 540, one of 500 stays
    // as it is. At 460 or less, room is 100 or below and the table keeps its height.
    const int room = on.height() - 360;
    if (units->height() > room && room > 100) {
      units->setFixedHeight(room);
      units->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
  }
  layout->addWidget(units);

  auto* events_title = new QLabel(tr("Events"), this);
  scale_font(events_title, ScaledFont{TextStyle::Headline});
  layout->addWidget(events_title);
  if (summary_.events.empty()) {
    auto* none = new QLabel(tr("No changes during the session."), this);
    use_secondary_text(none);
    layout->addWidget(none);
  } else {
    // The first batch goes in before the list view is made, so the view starts out with rows.
    events_ = new EventListModel(this);
    add_events();
    QListView* list = make_event_list(events_, this);
    list->setMinimumHeight(120);
    list->setMaximumHeight(240);
    layout->addWidget(list);
  }

  add_close_row(this, layout);
}

bool LineSummaryView::settled() const { return added_ == summary_.events.size(); }

// With a batch of 100, 250 events would arrive as 100, 100 and 50. added_ counts the events
// already made into rows and so marks where the next batch starts.
void LineSummaryView::add_events() {
  if (!events_ || settled()) return;
  const std::size_t end = std::min(summary_.events.size(), added_ + kEventsPerTurn);
  std::vector<EventRowData> rows;
  rows.reserve(end - added_);
  const double since = static_cast<double>(summary_.started_ms) / 1000.0;
  for (; added_ < end; ++added_) {
    const auto& event = summary_.events[added_];
    const std::string uid = event.uid.to_string();
    rows.push_back(line_event_row(event, QString::fromStdString(line_ ? line_->name(uid) : uid), since,
                                  temperature_));
  }
  events_->append_rows(std::move(rows));
  // Queued, so that input and painting get a turn between batches. With the dialog as context, Qt
  // drops the call if the dialog is destroyed first.
  if (!settled()) QMetaObject::invokeMethod(this, [this] { add_events(); }, Qt::QueuedConnection);
}

}  // namespace veltrix::ui
