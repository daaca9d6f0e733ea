// UniverseReportView: header, findings, unresolved, twins, patch and the listed note.

#include "veltrix/ui/rig/universe_report_view.hpp"

#include <QtCore/QTimer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/output/output_facts.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/client/format/temperature_unit.hpp"
#include "veltrix/client/records/line_finding.hpp"
#include "veltrix/ui/rig/address_legend.hpp"
#include "veltrix/ui/rig/address_strip.hpp"
#include "veltrix/ui/rig/report_parts.hpp"
#include "veltrix/ui/rig/twin_row_text.hpp"
#include "veltrix/ui/toolbox/severity_dot.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"

namespace veltrix::ui {
namespace {

QLabel* text_label(const QString& text, const QString& name, QWidget* parent, bool wrap = true) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(wrap);
  return label;
}

}  // namespace

QString report_title(const std::optional<appmodel::UniverseLine>& line) {
  return line ? UniverseReportView::tr("Universe %1").arg(line->universe) : UniverseReportView::tr("Line");
}

QString report_window_subtitle(const appmodel::CoreFacts& facts, const std::optional<appmodel::UniverseLine>& line) {
  if (!line) return facts.connection().label();
  return QString::fromStdString(line->node.value_or(line->port_address));
}

bool shared_on_purpose(const std::vector<appmodel::Fixture>& units, const std::vector<int>& positions,
                       const findings::line::LineFindingRows& findings) {
  std::vector<rdm::Uid> uids;
  for (int position : positions)
    if (position >= 0 && position < static_cast<int>(units.size()))
      if (auto uid = rdm::Uid::parse(units[static_cast<std::size_t>(position)].uid)) uids.push_back(*uid);
  return client::shared_on_purpose(uids, findings);
}

UniverseReportView::UniverseReportView(Models models, std::function<void(const QString&)> open_help,
                                       QWidget* parent)
    : QScrollArea(parent), models_(models), open_help_(std::move(open_help)) {
  setObjectName(QStringLiteral("universeReport"));
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  using F = appmodel::CoreFacts;
  // Many changes come at once; the report is laid out once after them.
  const auto rebuild_soon = [this] {
    if (rebuild_pending_) return;
    rebuild_pending_ = true;
    QTimer::singleShot(0, this, [this] {
      rebuild_pending_ = false;
      // A report its window keeps out of sight (another unit's pane shows
      // in its place) is laid out when it shows again, not on every change
      // of a line at work.
      if (window()->isVisible() && !isVisible()) {
        stale_ = true;
        return;
      }
      rebuild();
    });
  };
  for (auto signal :
       {&F::universes_changed, &F::fixtures_changed, &F::connection_changed, &F::busy_changed})
    connect(&models_.facts, signal, this, rebuild_soon);
  for (auto signal : {&appmodel::ReadingModel::roster_changed, &appmodel::ReadingModel::unresolved_changed})
    connect(&models_.reading, signal, this, rebuild_soon);
  connect(&models_.watch, &appmodel::WatchModel::line_findings_changed, this, rebuild_soon);
  for (auto signal : {&appmodel::Readings::snapshots_changed, &appmodel::Readings::left_alone_changed})
    connect(&models_.readings, signal, this, rebuild_soon);
  for (auto signal :
       {&appmodel::PlanModel::line_plan_changed, &appmodel::PlanModel::line_put_back_changed})
    connect(&models_.plan, signal, this, rebuild_soon);
  for (auto signal :
       {&appmodel::MonitorModel::line_monitor_changed, &appmodel::MonitorModel::monitor_changed})
    connect(&models_.monitor, signal, this, rebuild_soon);
  for (auto signal :
       {&appmodel::OutputFacts::sweep_open_changed, &appmodel::OutputFacts::channel_walk_open_changed,
        &appmodel::OutputFacts::dmx_held_changed})
    connect(&models_.output_facts, signal, this, rebuild_soon);
  rebuild();
}

void UniverseReportView::showEvent(QShowEvent* event) {
  QScrollArea::showEvent(event);
  if (stale_) rebuild();
}

void UniverseReportView::set_line(std::optional<std::uint16_t> universe) {
  universe_ = universe;
  rebuild();
}

std::optional<appmodel::UniverseLine> UniverseReportView::line() const {
  if (!universe_) return std::nullopt;
  for (const auto& line : models_.facts.universes())
    if (line.universe == *universe_) return line;
  return std::nullopt;
}

void UniverseReportView::rebuild() {
  stale_ = false;
  const auto line = this->line();
  const std::optional<std::uint16_t> universe = line ? std::optional(line->universe) : std::nullopt;
  const std::vector<appmodel::Fixture> units = models_.actions.fixtures_on_universe(universe);
  std::size_t reported = 0;
  for (const auto& unit : units)
    if (models_.readings.snapshots().contains(unit.uid)) ++reported;
  const auto& roster = line ? line->roster : models_.reading.roster();
  const auto& findings = line ? line->line_findings : models_.watch.line_findings();
  const auto& unresolved = line ? line->unresolved : models_.reading.unresolved();
  const auto rollup = !line         ? models_.watch.line_rollup()
                      : line->error ? std::optional(findings::assess::Severity::Error)
                                    : models_.watch.rollup(*line);

  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("reportPage"));
  auto* outer = new QHBoxLayout(page);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* content = new QWidget(page);
  content->setMaximumWidth(760);
  outer->addWidget(content, 1, Qt::AlignTop);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(18);

  // Header: dot, title over where the line comes from.
  auto* title_row = new QHBoxLayout;
  title_row->setSpacing(8);
  if (rollup) {
    auto* dot = new SeverityDot(*rollup, content);
    dot->setObjectName(QStringLiteral("reportDot"));
    title_row->addWidget(dot, 0, Qt::AlignTop);
    dot->setFixedSize(SeverityDot::kSide, SeverityDot::kSide + 8);
  }
  auto* titles = new QVBoxLayout;
  titles->setSpacing(2);
  QLabel* title = text_label(report_title(line), QStringLiteral("reportTitle"), content, false);
  scale_font(title, ScaledFont{TextStyle::Title2, QFont::DemiBold});
  titles->addWidget(title);
  const QString subtitle =
      line ? tr("%1 · Port-Address %2")
                 .arg(line->node ? QString::fromStdString(*line->node) : QStringLiteral("—"),
                      QString::fromStdString(line->port_address))
           : models_.facts.connection().label();
  QLabel* where = text_label(subtitle, QStringLiteral("reportSubtitle"), content, false);
  where->setTextInteractionFlags(Qt::TextSelectableByMouse);
  use_secondary_text(where);
  titles->addWidget(where);
  title_row->addLayout(titles, 1);
  column->addLayout(title_row);
  if (line && line->error) {
    auto* error = new QWidget(content);
    error->setObjectName(QStringLiteral("reportError"));
    auto* error_row = new QHBoxLayout(error);
    error_row->setContentsMargins(0, 0, 0, 0);
    error_row->setSpacing(6);
    const QColor fault = severity_colour(SeverityColour::Fault, palette());
    error_row->addWidget(new SymbolImage(QStringLiteral("exclamationmark.octagon.fill"), fault, 14, error), 0,
                         Qt::AlignTop);
    QLabel* words = text_label(QString::fromStdString(*line->error), QStringLiteral("reportErrorText"), error);
    QPalette p = words->palette();
    p.setColor(QPalette::WindowText, fault);
    words->setPalette(p);
    error_row->addWidget(words, 1);
    column->addWidget(error);
  }
  QLabel* counts =
      text_label(tr("Units listed: %1 · with a report: %2").arg(units.size()).arg(reported),
                 QStringLiteral("reportCounts"), content);
  use_secondary_text(counts);
  column->addWidget(counts);

  // What is wrong between units, or why it cannot be said yet.
  const bool roster_findings = roster && !roster->findings.empty();
  if (roster_findings || !findings.empty()) {
    auto* section = new UniverseSection(tr("Line"), content);
    section->setObjectName(QStringLiteral("lineSection"));
    if (roster)
      for (const auto& finding : roster->findings) section->add(new UniverseFindingRow(finding, open_help_, section));
    for (const auto& finding : findings) section->add(new UniverseFindingRow(finding.finding, open_help_, section));
    column->addWidget(section);
  } else if (units.size() >= 2 && reported < 2) {
    QLabel* hint = text_label(
        line ? tr("What is wrong between units needs two reports. Scan All Fixtures reads every unit chosen on the "
                  "rig — right-click a universe to choose its units.")
             : tr("What is wrong between units needs two reports. Scan All Fixtures reads every unit chosen on the "
                  "line."),
        QStringLiteral("twoReportsHint"), content);
    scale_font(hint, ScaledFont{TextStyle::Callout});
    use_secondary_text(hint);
    column->addWidget(hint);
  }

  if (!unresolved.empty()) {
    auto* section = new UniverseSection(tr("Could not be listed"), content);
    section->setObjectName(QStringLiteral("unresolvedSection"));
    for (const auto& uid : unresolved) {
      auto* item = new QWidget(section);
      auto* stack = new QVBoxLayout(item);
      stack->setContentsMargins(0, 0, 0, 0);
      stack->setSpacing(2);
      QString label = QString::fromStdString(uid.uid.to_string());
      if (uid.through) label += QStringLiteral(" – ") + QString::fromStdString(uid.through->to_string());
      QLabel* name = text_label(label, QStringLiteral("unresolvedUid"), item, false);
      scale_font(name, ScaledFont{TextStyle::Caption, std::nullopt, true});
      stack->addWidget(name);
      stack->addWidget(new UniverseFindingRow(uid.finding, open_help_, item));
      section->add(item);
    }
    column->addWidget(section);
  }

  if (line && !line->twins.empty()) {
    auto* section = new UniverseSection(tr("Also listed on another universe"), content);
    section->setObjectName(QStringLiteral("twinsSection"));
    for (const auto& uid : line->twins)
      section->add(new TwinRow(uid, first_universe(models_.facts, uid), section));
    column->addWidget(section);
  }

  // Patch: the strip and its legend over the same units, then the plan's buttons.
  auto* patch = new UniverseSection(tr("Patch"), content);
  patch->setObjectName(QStringLiteral("patchSection"));
  std::vector<UnitSpans> spans;
  for (const auto& unit : units) spans.push_back(models_.watch.patch(unit));
  const OnPurpose on_purpose = [units, findings](const std::vector<int>& positions) {
    return shared_on_purpose(units, positions, findings);
  };
  patch->add(new AddressStrip(std::move(spans), on_purpose, patch));
  patch->add(new AddressLegend(
      models_.watch, units, on_purpose,
      [this](const std::string& uid) { models_.actions.select(uid); }, patch));
  auto* plan = new QWidget(patch);
  auto* plan_row = new QHBoxLayout(plan);
  plan_row->setContentsMargins(0, 0, 0, 0);
  auto* change = new QPushButton(tr("Change Addresses and Modes…"), plan);
  change->setObjectName(QStringLiteral("changeAddresses"));
  change->setToolTip(tr("Every chosen unit's address and mode in one grid, checked as a whole before anything is sent"));
  plan_row->addWidget(change);
  auto* put_back = new QPushButton(tr("Put Them Back…"), plan);
  put_back->setObjectName(QStringLiteral("putThemBack"));
  put_back->setToolTip(tr("Every unit a plan on this connection changed, as it was before the first"));
  put_back->setVisible(models_.plan.line_put_back().contains(universe.value_or(0)));
  plan_row->addWidget(put_back);
  plan_row->addStretch(1);
  change->setEnabled(models_.plan.can_show_line_plan(universe));
  put_back->setEnabled(models_.plan.can_plan_line(universe));
  connect(change, &QPushButton::clicked, this,
          [this, universe] { models_.plan.show_line_plan(universe); });
  connect(put_back, &QPushButton::clicked, this,
          [this, universe] { models_.plan.put_line_back(universe); });
  patch->add(plan);
  column->addWidget(patch);

  if (line) {
    const std::string listed =
        models_.facts.temperature_unit().text(text::Message("line-listed"), "line-listed");
    QLabel* note = text_label(QString::fromStdString(listed), QStringLiteral("listedNote"), content);
    scale_font(note, ScaledFont{TextStyle::Caption});
    use_secondary_text(note);
    column->addWidget(note);
  }
  column->addStretch(1);

  const int scrolled = verticalScrollBar()->value();
  QWidget* old = takeWidget();
  setWidget(page);
  if (old) old->deleteLater();
  verticalScrollBar()->setValue(scrolled);
}

}  // namespace veltrix::ui
