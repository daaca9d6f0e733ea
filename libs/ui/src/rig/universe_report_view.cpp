// UniverseReportView: header, findings, unresolved, twins, patch and the listed note.

#include "veltrix/ui/rig/universe_report_view.hpp"

#include <QtCore/QEvent>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <map>
#include <memory>
#include <utility>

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
#include "veltrix/ui/rig/findings_room.hpp"
#include "veltrix/ui/rig/kept_patch.hpp"
#include "veltrix/ui/rig/report_parts.hpp"
#include "veltrix/ui/rig/twin_row_text.hpp"
#include "veltrix/ui/shell/refresh_later.hpp"
#include "veltrix/ui/toolbox/edit_sheet.hpp"
#include "veltrix/ui/toolbox/kept_ends.hpp"
#include "veltrix/ui/toolbox/severity_dot.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"
#include "veltrix/ui/toolbox/wrapped_button.hpp"
#include "veltrix/ui/toolbox/wrapped_label.hpp"

namespace veltrix::ui {
namespace {

const ScaledFont kTitleFont{TextStyle::Title2, QFont::DemiBold};
// The page's column at most, beside the 13-pixel body at scale 1.
constexpr int kPageMeasure = 760;
constexpr int kPageMargin = 20;

// A wrapping one keeps its height for its text: the column is laid out again at every unit read.
QLabel* text_label(const QString& text, const QString& name, QWidget* parent, bool wrap = true) {
  auto* label = wrap ? new WrappedLabel(text, parent) : new QLabel(text, parent);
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
  later_ = new RefreshLater(this, [this] {
    // A report its window keeps out of sight (another unit's pane shows
    // in its place) is laid out when it shows again, not on every change
    // of a line at work.
    if (window()->isVisible() && !isVisible()) {
      stale_ = true;
      return;
    }
    rebuild();
  });
  using F = appmodel::CoreFacts;
  // Many changes come at once; the report is laid out once after them.
  const auto rebuild_soon = [this] { this->rebuild_soon(); };
  for (auto signal :
       {&F::universes_changed, &F::fixtures_changed, &F::connection_changed, &F::busy_changed})
    connect(&models_.facts, signal, this, rebuild_soon);
  for (auto signal : {&appmodel::ReadingModel::roster_changed, &appmodel::ReadingModel::unresolved_changed})
    connect(&models_.reading, signal, this, rebuild_soon);
  connect(&models_.watch, &appmodel::WatchModel::line_findings_changed, this, rebuild_soon);
  for (auto signal : {&appmodel::Readings::snapshots_changed, &appmodel::Readings::left_alone_changed})
    connect(&models_.readings, signal, this, rebuild_soon);
  // The kept patch hears which units changed; a list set anew is worked out whole.
  connect(&models_.readings, &appmodel::Readings::snapshot_changed, this,
          [this](const std::string& uid) { patch_.unit_changed(uid); });
  connect(&models_.facts, &F::fixtures_changed, this, [this] { patch_.all_changed(); });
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
  // The line's rows further down are made as they come into sight.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { more_rows_if_seen(); });
  connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
    if (scroll_kept_) verticalScrollBar()->setValue(*std::exchange(scroll_kept_, std::nullopt));
  });
  rebuild();
}

void UniverseReportView::rebuild_soon() { later_->ask(); }

void UniverseReportView::set_pace(RefreshPace* pace) { later_->set_pace(pace); }

void UniverseReportView::more_rows_if_seen() {
  if (!rest_ || !legend_ || !isVisible()) return;
  const auto seen = [this](const QWidget* room) {
    return !room->isHidden() && QRect(room->mapTo(viewport(), QPoint(0, 0)), room->size()).intersects(viewport()->rect());
  };
  // One batch a turn: the rows come in slices, never all at once.
  bool more = false;
  if (seen(rest_)) {
    if (rows_wanted_ <= finding_rows_.size()) rows_wanted_ = finding_rows_.size() + kMoreRows;
    more = true;
  }
  if (seen(legend_->further())) {
    legend_->want_more();
    more = true;
  }
  if (more) rebuild_soon();
}

bool UniverseReportView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == rest_ && event->type() == QEvent::Resize) {
    // The room grown or shrunk by the heights it worked out since (from its
    // top down), its top above what shows and its end in sight or above:
    // what shows of it and below it stays where it was.
    const int grown = rest_->take_settled_change();
    const int top = rest_->mapTo(viewport(), QPoint(0, 0)).y();
    const int old_bottom = top + static_cast<QResizeEvent*>(event)->oldSize().height();
    if (grown != 0 && top < 0 && old_bottom <= viewport()->height()) {
      const int to = verticalScrollBar()->value() + grown;
      verticalScrollBar()->setValue(to);
      if (verticalScrollBar()->value() != to) scroll_kept_ = to;
    }
  }
  if ((watched == rest_ || (legend_ && watched == legend_->further())) &&
      (event->type() == QEvent::Move || event->type() == QEvent::Resize))
    more_rows_if_seen();
  return QScrollArea::eventFilter(watched, event);
}

void UniverseReportView::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  more_rows_if_seen();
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

QWidget* UniverseReportView::make_header(const HeaderLook& look, QWidget* parent) {
  auto* header = new QWidget(parent);
  header->setObjectName(QStringLiteral("reportHeader"));
  auto* stack = new QVBoxLayout(header);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(18);
  // Dot, title over where the line comes from.
  auto* title_row = new QHBoxLayout;
  title_row->setSpacing(8);
  if (look.rollup) {
    auto* dot = new SeverityDot(*look.rollup, header);
    dot->setObjectName(QStringLiteral("reportDot"));
    title_row->addWidget(dot, 0, Qt::AlignTop);
    // As wide as the title's x-height, centred on it, at every text size.
    follow_text_scale(dot, [dot](double scale) {
      const QFontMetrics title_line(kTitleFont.font(scale));
      const int side = std::max(SeverityDot::kSide, title_line.xHeight());
      dot->set_box(QSize(side, std::max(side, 2 * title_line.ascent() - title_line.xHeight())));
    });
  }
  auto* titles = new QVBoxLayout;
  titles->setSpacing(2);
  QLabel* title = text_label(look.title, QStringLiteral("reportTitle"), header, false);
  scale_font(title, kTitleFont);
  titles->addWidget(title);
  // Wraps between words at a large text; the Port-Address stays with its value.
  QLabel* where = text_label(look.subtitle, QStringLiteral("reportSubtitle"), header);
  where->setTextInteractionFlags(Qt::TextSelectableByMouse);
  use_secondary_text(where);
  titles->addWidget(where);
  title_row->addLayout(titles, 1);
  stack->addLayout(title_row);
  if (look.error) {
    auto* error = new QWidget(header);
    error->setObjectName(QStringLiteral("reportError"));
    auto* error_row = new QHBoxLayout(error);
    error_row->setContentsMargins(0, 0, 0, 0);
    error_row->setSpacing(6);
    // In the fault colour of the look in use, followed as the desktop changes it.
    const PaletteColour fault = severity_mark(SeverityColour::Fault);
    error_row->addWidget(new SymbolImage(QStringLiteral("exclamationmark.octagon.fill"), fault, 14, error), 0,
                         Qt::AlignTop);
    QLabel* words = text_label(QString::fromStdString(*look.error), QStringLiteral("reportErrorText"), error);
    set_text_colour(words, fault);
    error_row->addWidget(words, 1);
    stack->addWidget(error);
  }
  return header;
}

void UniverseReportView::make_page() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("reportPage"));
  auto* outer = new QHBoxLayout(page);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* content = new QWidget(page);
  content->setObjectName(QStringLiteral("reportColumn"));
  outer->addWidget(content, 1, Qt::AlignTop);
  column_ = new QVBoxLayout(content);
  column_->setSpacing(18);
  // A readable measure, as much wider as the text, whether the text size or
  // the desktop's font made it larger: held at 760 pixels, at a large text it
  // cut the legend's names while the page stood empty on both sides.
  // Its margins as much wider too, up to twice their width: at 20 pixels
  // beside a large text, a long button stood near the page's edge.
  follow_text_scale(content, [column = column_, content](double scale) {
    content->setMaximumWidth(side_for_text(kPageMeasure, scale));
    const int margin = std::min(side_for_text(kPageMargin, scale), 2 * kPageMargin);
    column->setContentsMargins(margin, margin, margin, margin);
  });

  header_ = new QWidget(content);
  column_->addWidget(header_);
  counts_ = text_label(QString(), QStringLiteral("reportCounts"), content);
  use_secondary_text(counts_);
  column_->addWidget(counts_);

  // What is wrong between units, or why it cannot be said yet.
  line_section_ = new UniverseSection(tr("Line"), content);
  line_section_->setObjectName(QStringLiteral("lineSection"));
  line_section_->hide();
  // The rows not made yet: drawn in the room they will take, so that what is below stays where it will be.
  rest_ = new FindingsRoom(open_help_, UniverseSection::kSpacing, line_section_);
  rest_->hide();
  rest_->installEventFilter(this);
  line_section_->add(rest_);
  column_->addWidget(line_section_);
  hint_ = text_label(QString(), QStringLiteral("twoReportsHint"), content);
  scale_font(hint_, ScaledFont{TextStyle::Callout});
  use_secondary_text(hint_);
  hint_->hide();
  column_->addWidget(hint_);

  unresolved_ = new QWidget(content);
  unresolved_->hide();
  column_->addWidget(unresolved_);
  twins_ = new QWidget(content);
  twins_->hide();
  column_->addWidget(twins_);

  // Patch: the strip and its legend over the same units, then the plan's buttons.
  auto* patch = new UniverseSection(tr("Patch"), content);
  patch->setObjectName(QStringLiteral("patchSection"));
  strip_ = new AddressStrip({}, {}, patch);
  patch->add(strip_);
  legend_ = new AddressLegend(
      models_.watch, models_.readings, {}, {}, [this](const std::string& uid) { models_.actions.select(uid); },
      patch);
  patch->add(legend_);
  legend_->further()->installEventFilter(this);
  auto* plan = new QWidget(patch);
  auto* plan_row = new QHBoxLayout(plan);
  plan_row->setContentsMargins(0, 0, 0, 0);
  // On two lines where a narrow page cannot hold it on one.
  change_ = new WrappedButton(tr("Change Addresses and Modes…"), plan);
  change_->setObjectName(QStringLiteral("changeAddresses"));
  change_->setToolTip(tr("Every chosen unit's address and mode in one grid, checked as a whole before anything is sent"));
  plan_row->addWidget(change_);
  put_back_ = new WrappedButton(tr("Put Them Back…"), plan);
  put_back_->setObjectName(QStringLiteral("putThemBack"));
  put_back_->setToolTip(tr("Every unit a plan on this connection changed, as it was before the first"));
  plan_row->addWidget(put_back_);
  plan_row->addStretch(1);
  connect(change_, &QPushButton::clicked, this, [this] { models_.plan.show_line_plan(shown_universe_); });
  connect(put_back_, &QPushButton::clicked, this, [this] { models_.plan.put_line_back(shown_universe_); });
  patch->add(plan);
  column_->addWidget(patch);

  listed_ = text_label(QString(), QStringLiteral("listedNote"), content);
  scale_font(listed_, ScaledFont{TextStyle::Caption});
  use_secondary_text(listed_);
  listed_->hide();
  column_->addWidget(listed_);
  column_->addStretch(1);
  setWidget(page);
}

void UniverseReportView::show_findings(const std::vector<const findings::assess::Finding*>& shown) {
  // The rows alike at both ends stay; those between are made again.
  const std::size_t was = findings_shown_.size(), now = shown.size();
  const auto [head, tail] =
      kept_ends(was, now, [&](std::size_t a, std::size_t b) { return findings_shown_[a] == *shown[b]; });
  if (head == was && head == now) return;
  for (std::size_t at = head; at < was - tail; ++at) delete finding_rows_[at];
  std::vector<QWidget*> made;
  made.reserve(now - head - tail);
  for (std::size_t at = head; at < now - tail; ++at) {
    auto* row = new UniverseFindingRow(*shown[at], open_help_, line_section_);
    line_section_->insert(static_cast<int>(at), row);
    made.push_back(row);
  }
  finding_rows_.erase(finding_rows_.begin() + static_cast<std::ptrdiff_t>(head),
                      finding_rows_.begin() + static_cast<std::ptrdiff_t>(was - tail));
  finding_rows_.insert(finding_rows_.begin() + static_cast<std::ptrdiff_t>(head), made.begin(), made.end());
  findings_shown_.erase(findings_shown_.begin() + static_cast<std::ptrdiff_t>(head),
                        findings_shown_.begin() + static_cast<std::ptrdiff_t>(was - tail));
  std::vector<findings::assess::Finding> put;
  put.reserve(made.size());
  for (std::size_t at = head; at < now - tail; ++at) put.push_back(*shown[at]);
  findings_shown_.insert(findings_shown_.begin() + static_cast<std::ptrdiff_t>(head), put.begin(), put.end());
}

void UniverseReportView::rebuild() {
  stale_ = false;
  if (!column_) make_page();
  const auto line = this->line();
  const std::optional<std::uint16_t> universe = line ? std::optional(line->universe) : std::nullopt;
  shown_universe_ = universe;
  const std::vector<appmodel::Fixture>& units = models_.actions.units_on(universe);
  // Each unit's spans and report kept: only the units read since are worked out again.
  if (!patch_universe_ || *patch_universe_ != universe) patch_.all_changed();
  patch_universe_ = universe;
  const auto& snapshots = models_.readings.snapshots();
  patch_.take_in(units, [this, &snapshots](const appmodel::Fixture& unit) {
    return KeptPatch::UnitFacts{models_.watch.patch(unit), snapshots.contains(unit.uid)};
  });
  const std::size_t reported = patch_.reported();
  const auto& roster = line ? line->roster : models_.reading.roster();
  const auto& findings = line ? line->line_findings : models_.watch.line_findings();
  const auto& unresolved = line ? line->unresolved : models_.reading.unresolved();
  const auto rollup = !line         ? models_.watch.line_rollup()
                      : line->error ? std::optional(findings::assess::Severity::Error)
                                    : models_.watch.rollup(*line);
  QWidget* content = column_->parentWidget();

  HeaderLook look{rollup, report_title(line),
                  line ? tr("%1 · Port\u2011Address\u00a0%2")
                             .arg(line->node ? QString::fromStdString(*line->node) : QStringLiteral("—"),
                                  QString::fromStdString(line->port_address))
                       : models_.facts.connection().label(),
                  line ? line->error : std::nullopt};
  if (header_look_ != look) {
    QWidget* made = make_header(look, content);
    delete column_->replaceWidget(header_, made);
    delete header_;
    header_ = made;
    header_look_ = std::move(look);
  }
  const QString counts = tr("Units listed: %1 · with a report: %2").arg(units.size()).arg(reported);
  if (counts_->text() != counts) counts_->setText(counts);

  // What is wrong between units, or why it cannot be said yet.
  std::vector<const findings::assess::Finding*> shown;
  if (roster)
    for (const auto& finding : roster->findings) shown.push_back(&finding);
  for (const auto& finding : findings) shown.push_back(&finding.finding);
  // Only the rows in sight, and a slice more, are made; the rest as they come into sight.
  const std::size_t laid = std::min(shown.size(), rows_wanted_);
  show_findings({shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(laid)});
  rest_->set_findings({shown.begin() + static_cast<std::ptrdiff_t>(laid), shown.end()});
  rest_->setVisible(laid < shown.size());
  line_section_->setVisible(!shown.empty());
  const bool hinted = shown.empty() && units.size() >= 2 && reported < 2;
  if (hinted) {
    const QString hint =
        line ? tr("What is wrong between units needs two reports. Scan All Fixtures reads every unit chosen on the "
                  "rig — right-click a universe to choose its units.")
             : tr("What is wrong between units needs two reports. Scan All Fixtures reads every unit chosen on the "
                  "line.");
    if (hint_->text() != hint) hint_->setText(hint);
  }
  hint_->setVisible(hinted);

  if (unresolved_shown_ != unresolved) {
    QWidget* made = nullptr;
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
      made = section;
    } else {
      made = new QWidget(content);
      made->hide();
    }
    delete column_->replaceWidget(unresolved_, made);
    delete unresolved_;
    unresolved_ = made;
    unresolved_shown_ = unresolved;
  }

  const std::vector<std::string> twins = line ? line->twins : std::vector<std::string>{};
  if (twins_shown_ != twins) {
    QWidget* made = nullptr;
    if (!twins.empty()) {
      auto* section = new UniverseSection(tr("Also listed on another universe"), content);
      section->setObjectName(QStringLiteral("twinsSection"));
      for (const auto& uid : twins) section->add(new TwinRow(uid, first_universe(models_.facts, uid), section));
      made = section;
    } else {
      made = new QWidget(content);
      made->hide();
    }
    delete column_->replaceWidget(twins_, made);
    delete twins_;
    twins_ = made;
    twins_shown_ = twins;
  }

  // Patch: the strip and its legend over the same units, then the plan's buttons.
  const std::vector<UnitSpans>& spans = patch_.spans();
  // The strip and the legend ask the same sets of claimants: each is judged once a rebuild.
  auto judged = std::make_shared<std::map<std::vector<int>, bool>>();
  const OnPurpose on_purpose = [&units, &findings, judged](const std::vector<int>& positions) {
    auto found = judged->find(positions);
    if (found == judged->end()) found = judged->emplace(positions, shared_on_purpose(units, positions, findings)).first;
    return found->second;
  };
  const Claims& table = patch_.claims();
  strip_->set_claims(table, on_purpose);
  legend_->set_units(units, spans, table, on_purpose);
  put_back_->setVisible(models_.plan.line_put_back().contains(universe.value_or(0)));
  change_->setEnabled(models_.plan.can_show_line_plan(universe));
  put_back_->setEnabled(models_.plan.can_plan_line(universe));
  if (line) {
    const QString listed = QString::fromStdString(
        models_.facts.temperature_unit().text(text::Message("line-listed"), "line-listed"));
    if (listed_->text() != listed) listed_->setText(listed);
  }
  listed_->setVisible(line.has_value());
}

}  // namespace veltrix::ui
