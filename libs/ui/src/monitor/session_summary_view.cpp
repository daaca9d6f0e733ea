/*
 * Builds the dialog that sums up a monitoring session: poll counts, a table of sensor ranges,
 * round-trip times, events, status still active and a section for each load. SummaryView moves the
 * summary into its own member first, and the free functions and the table model then read from
 * that member. The constructor fills the other widgets once. The table instead asks
 * SensorStatsModel for its cells, which writes texts and trends on first use, and the trends are
 * drawn again when the monitor's history changes.
 */
#include "veltrix/ui/monitor/session_summary_view.hpp"

#include <QtCore/QAbstractTableModel>
#include <QtCore/QLocale>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <array>
#include <optional>

#include "veltrix/appmodel/states/monitor_state.hpp"
#include "veltrix/client/format/format.hpp"
#include "veltrix/client/records/sensor_reading.hpp"
#include "veltrix/client/records/status_entry.hpp"
#include "veltrix/client/tasks/sensor_key.hpp"
#include "veltrix/ui/monitor/event_list.hpp"
#include "veltrix/ui/monitor/monitor_cells.hpp"
#include "veltrix/ui/toolbox/close_keys.hpp"
#include "veltrix/ui/toolbox/fixed_table.hpp"
#include "veltrix/ui/toolbox/locale_lists.hpp"
#include "veltrix/ui/toolbox/severity_dot.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"
#include "veltrix/ui/toolbox/window_fit.hpp"
#include "veltrix/ui/toolbox/wrapped_label.hpp"

namespace veltrix::ui {

using tasks::monitor::SensorStats;
using tasks::monitor::SessionSummary;

// Returns no rows at all without a session-wide figure, even if the dark or load figures are set,
// and the caller then leaves the grid out. Otherwise the session comes first, then dark, then the
// loads in the summary's order.
std::vector<RoundTripRow> round_trip_rows(const SessionSummary& summary) {
  std::vector<RoundTripRow> rows;
  if (!summary.round_trip) return rows;
  rows.push_back({SummaryView::tr("Whole session"), *summary.round_trip});
  if (summary.round_trip_dark) rows.push_back({SummaryView::tr("Dark"), *summary.round_trip_dark});
  for (const auto& load : summary.loads) {
    if (!load.round_trip) continue;
    // Seconds from session start to load start: a load at 65,000 ms in a session begun at 5,000 ms
    // gives 60.0. A load stamped at or before the session's start counts as 0, so the label never
    // gets a negative time.
    const double since = load.started_ms > summary.started_ms
                             ? static_cast<double>(load.started_ms - summary.started_ms) / 1000.0
                             : 0.0;
    rows.push_back({SummaryView::tr("Under load %1").arg(QString::fromStdString(client::Format::elapsed(since))),
                    *load.round_trip});
  }
  return rows;
}

// Writes the line under the title, with the duration as seconds in the current locale: 90,500 ms
// is formatted from 90.5. If either late or missed polls is above zero, both counts appear, one of
// them possibly as 0.
QString summary_counts_line(const SessionSummary& summary) {
  const QString seconds = QString::fromStdString(
      client::Format::number(static_cast<double>(summary.duration_ms) / 1000.0, current_locale_tag()));
  const QString uid = QString::fromStdString(summary.uid.to_string());
  const auto polls = static_cast<long long>(summary.polls);
  const QString counted = inflected(polls, SummaryView::tr("%1 poll"), SummaryView::tr("%1 polls")).arg(polls);
  if (summary.late_polls + summary.missed_polls == 0) {
    return SummaryView::tr("%1 over %2 s · %3 unanswered · %4")
        .arg(counted)
        .arg(seconds)
        .arg(summary.silent_polls)
        .arg(uid);
  }
  // Chained arg() calls fill the lowest marker left in the text so far, inserted text included.
  // The uid therefore goes last, where nothing after it could fill a marker inside it; keep the
  // calls in marker order.
  return SummaryView::tr("%1 over %2 s · %3 unanswered · %4 late · %5 asked twice · %6")
      .arg(counted)
      .arg(seconds)
      .arg(summary.silent_polls)
      .arg(summary.late_polls)
      .arg(summary.missed_polls)
      .arg(uid);
}

// Both texts go into a single arg() call, which replaces the markers in one pass, so a "%2" within
// the entry's name stays as it is.
QString active_status_text(const findings::snapshot::StatusEntry& entry,
                           client::TemperatureUnit temperature) {
  return QStringLiteral("%1: %2").arg(QString::fromStdString(client::display_name(entry)),
                                      QString::fromStdString(temperature.text(entry.message, entry.text)));
}

namespace {

// The sensors' ranges over the session, one row per sensor in the
// summary's order, with the trend while the session's record is held. Its
// texts are written once for the locale in use (again where it changes)
// and its trends drawn once from the record (again when its samples
// change): a sheet's painting and measuring asks for each cell many times.
class SensorStatsModel final : public QAbstractTableModel {
 public:
  SensorStatsModel(const SessionSummary& summary, std::shared_ptr<appmodel::MonitorState> monitor,
                   client::TemperatureUnit temperature, QObject* parent)
      : QAbstractTableModel(parent), summary_(summary), monitor_(std::move(monitor)), temperature_(temperature) {
    if (monitor_) {
      // Clearing the cache makes its size differ from the sensor count, which is what trends()
      // takes as the sign to rebuild. The model is the connection's context object, so the
      // connection ends with it.
      QObject::connect(monitor_.get(), &appmodel::MonitorState::history_changed, this, [this] {
        trends_.clear();
        // Only the trend column is announced, as the ranges come from the finished summary. With
        // no rows there is no valid index to name, hence the check.
        if (rowCount() > 0) Q_EMIT dataChanged(index(0, 6), index(rowCount() - 1, 6), {SparklineCellRole});
      });
    }
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(summary_.sensors.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 7; }

  // Heads are translated on each request and not stored. Column 0 has an empty entry in the list,
  // so its meaning is given through the accessible text.
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal) return {};
    static const char* const heads[] = {"", "Sensor", "Min", "Avg", "Max", "Last", "Trend"};
    if (role == Qt::DisplayRole && section >= 0 && section < 7)
      return SummaryView::tr(heads[section]);
    if (role == Qt::AccessibleTextRole && section == 0) return SummaryView::tr("Status");
    return {};
  }

  // Column 0 carries the severity as a number to paint and as words to speak, columns 1 to 5 the
  // cached texts, and column 6 the sparkline input. The row check at the top is what allows the
  // unchecked indexing below; any other pair of role and column gets an empty variant.
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    const SensorStats& stats = summary_.sensors[row];
    if (role == SeverityCellRole && index.column() == 0) return static_cast<int>(stats.worst);
    if (role == Qt::AccessibleTextRole && index.column() == 0) return spoken(stats.worst);
    if (role == SparklineCellRole && index.column() == 6) return trends()[row];
    // The cached array starts at the name, so the column is shifted by one: column 1 reads entry 0
    // and column 5, the last reading, reads entry 4.
    if (role == Qt::DisplayRole && index.column() >= 1 && index.column() <= 5)
      return texts()[row][static_cast<std::size_t>(index.column() - 1)];
    if (role == Qt::TextAlignmentRole && index.column() >= 2 && index.column() <= 5)
      return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
  }

 private:
  // Name, min, avg, max and last of each sensor.
  using Texts = std::array<QString, 5>;

  const std::vector<Texts>& texts() const {
    const QLocale now;
    // Only the sensor count and the locale are compared, so the cache relies on the summary's
    // values staying fixed. The first call rebuilds because the cache is still empty while sensors
    // exist.
    if (texts_.size() != summary_.sensors.size() || now != texts_locale_) {
      texts_locale_ = now;
      const std::string locale = current_locale_tag();
      texts_.clear();
      texts_.reserve(summary_.sensors.size());
      for (const SensorStats& stats : summary_.sensors) {
        auto number = [&](double value) {
          return QString::fromStdString(client::Format::number(value, stats.unit, temperature_, locale));
        };
        const std::string last = client::Format::reading(stats.last, stats.unit, temperature_, locale);
        texts_.push_back({QString::fromStdString(client::display_name(stats)), number(stats.min),
                          number(stats.avg), number(stats.max), QString::fromStdString(last)});
      }
    }
    return texts_;
  }

  // Each sensor's trend (an empty variant: none), read in place by the cells.
  const std::vector<QVariant>& trends() const {
    if (trends_.size() == summary_.sensors.size()) return trends_;
    // Filled to full size before the early return, so that having no monitor or baseline is cached
    // as well. The lookup is then not repeated until history_changed clears the list.
    trends_.assign(summary_.sensors.size(), QVariant());
    if (!monitor_ || !monitor_->baseline()) return trends_;
    const auto sensors = appmodel::MonitorState::sensors(*monitor_->baseline());
    for (std::size_t row = 0; row < summary_.sensors.size(); ++row) {
      const SensorStats& stats = summary_.sensors[row];
      for (const auto& sensor : sensors) {
        // Number and sub-device must both match, since the number is compared only within its
        // sub-device. The first match is used; a sensor absent from the baseline keeps its empty
        // variant.
        if (sensor.sub_device != stats.sub_device || sensor.reading.number != stats.number) continue;
        trends_[row] = QVariant::fromValue(
            SparklineInputs{monitor_->trend_of(stats.sub_device, stats.number, sensor.reading.value),
                            client::normal_band(sensor.reading), stats.unit, stats.worst, temperature_});
        break;
      }
    }
    return trends_;
  }

  // A reference, not a copy: the dialog passes its own member, which must stay in place as long as
  // the view asks for cells.
  const SessionSummary& summary_;
  // May be null, in which case no trends are drawn. Otherwise this share keeps the monitor alive
  // as long as the model.
  std::shared_ptr<appmodel::MonitorState> monitor_;
  client::TemperatureUnit temperature_;
  // The caches are mutable because they are filled from data(), which is const.
  mutable std::vector<Texts> texts_;
  mutable QLocale texts_locale_;
  mutable std::vector<QVariant> trends_;
};

QLabel* headline(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  scale_font(label, ScaledFont{TextStyle::Headline});
  return label;
}

}  // namespace

// Lays the dialog out from top to bottom. The arguments are moved into the members, so the body
// has to read summary_ and monitor_; the parameters are left moved-from.
SummaryView::SummaryView(SessionSummary summary, std::shared_ptr<appmodel::MonitorState> monitor,
                         client::TemperatureUnit temperature, QWidget* parent, LoadSection load_section)
    : QDialog(parent), summary_(std::move(summary)), monitor_(std::move(monitor)) {
  setWindowTitle(tr("Session summary"));
  const double scale = text_scale_of(parent);
  // 760 wide at the text size, as tall as what it holds: both within the screen.
  WindowFit* fit = keep_on_screen(this, nullptr, FitSize::Content);
  setFixedWidth(fit->width_within(static_cast<int>(760 * text_ratio(scale))));
  add_close_keys(this, EscapeCloses::No);  // Escape is the dialog's own
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 20, 20, 20);
  layout->setSpacing(12);

  auto* header = new QHBoxLayout;
  auto* title = new QLabel(tr("Session summary"), this);
  scale_font(title, ScaledFont{TextStyle::Title2, QFont::DemiBold});
  header->addWidget(title);
  header->addStretch();
  header->addWidget(new SeverityBadge(summary_.worst, this));
  layout->addLayout(header);

  // As tall as what it holds up to 620 at the text size, less where the screen is lower.
  auto* scroll = new ContentScroll(this);
  // At a text ratio of 1.25 the limit is 775.
  scroll->setMaximumHeight(static_cast<int>(620 * text_ratio(scale)));
  // With the bar always present, the width left for the content does not depend on its height, so
  // wrapped text does not reflow when the content grows past the limit.
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* content = new QWidget(scroll);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 12, 0);
  column->setSpacing(12);

  auto* counts = new QLabel(summary_counts_line(summary_), content);
  // Stops QLabel from guessing the format and reading text in the line as markup.
  counts->setTextFormat(Qt::PlainText);
  use_secondary_text(counts);
  column->addWidget(counts);

  auto* sensors = new QTableView(content);
  sensors->setTabKeyNavigation(false);  // Tab goes on to the next control
  sensors->setModel(new SensorStatsModel(summary_, monitor_, temperature, sensors));
  // Every cell in the body font at the window's scale, its digits of equal width.
  scale_font(sensors, ScaledFont{TextStyle::Body, std::nullopt, false, true});
  make_monitor_table(sensors);
  QHeaderView* heads = sensors->horizontalHeader();
  heads->resizeSection(0, severity_dot_column(sensors->font()));
  // Each column its width at the text size, wider where its head or a cell
  // asks for more (a desktop's font larger than the one those widths were
  // chosen for); the trend takes the rest.
  const int widths[] = {170, 60, 60, 60, 90};
  // sizeHintForColumn() is public in QAbstractItemView but protected in QTableView, so the call
  // has to go through the base type.
  const QAbstractItemView* cells = sensors;
  // Column 2 at a ratio of 1.5 gets 90, or more if its head or widest measured cell needs it.
  // Column 0 was sized above and column 6 stretches.
  for (int c = 1; c <= 5; ++c)
    heads->resizeSection(c, std::max({static_cast<int>(widths[c - 1] * text_ratio(scale)), cells->sizeHintForColumn(c),
                                      heads->sectionSizeHint(c)}));
  heads->setStretchLastSection(true);
  column->addWidget(sensors);

  if (auto rows = round_trip_rows(summary_); !rows.empty()) column->addWidget(new RoundTripGrid(rows, content));

  column->addWidget(headline(tr("Events"), content));
  if (summary_.events.empty()) {
    auto* none = new QLabel(tr("No changes during the session."), content);
    use_secondary_text(none);
    column->addWidget(none);
  } else {
    auto* model = new EventListModel(content);
    std::vector<EventRowData> rows;
    const double since = static_cast<double>(summary_.started_ms) / 1000.0;
    for (const auto& event : summary_.events) rows.push_back(event_row(event, since, temperature));
    // The rows must be in the model before the list's height is set, because that height is worked
    // out from rowCount().
    model->set_rows(std::move(rows));
    QListView* list = make_event_list(model, content);
    list->setFixedHeight(summary_events_height(model->rowCount()));
    column->addWidget(list);
  }

  if (!summary_.active_status.empty()) {
    column->addWidget(headline(tr("Still active"), content));
    for (const auto& entry : summary_.active_status) {
      auto* row = new QHBoxLayout;
      row->addWidget(new SeverityDot(entry.severity, content));
      auto* text = new WrappedLabel(active_status_text(entry, temperature), content);
      text->setTextFormat(Qt::PlainText);
      // The stretch gives the text all the width the dot leaves over.
      row->addWidget(text, 1);
      column->addLayout(row);
    }
  }

  for (const auto& load : summary_.loads) {
    column->addWidget(divider(content));
    // The caller supplies the builder for a load's section and may leave it empty, so it is tested
    // before the call.
    if (load_section) column->addWidget(load_section(load, summary_.started_ms, content));
  }
  column->addStretch();
  scroll->hold(content);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  layout->addWidget(scroll);

  add_close_row(this, layout);
}

}  // namespace veltrix::ui
