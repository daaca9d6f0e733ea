// UnitPane: the mode switch and the body that follows the unit's state.

#include "veltrix/ui/mainwindow/unit_pane.hpp"

#include <QtCore/QTimer>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

#include "veltrix/appmodel/change/change_model.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/ui/library/pid_capture_banner.hpp"
#include "veltrix/ui/library/pid_library_banners.hpp"
#include "veltrix/ui/monitor/monitor_view.hpp"
#include "veltrix/ui/output/dmx_hold_banner.hpp"
#include "veltrix/ui/report/report_view.hpp"
#include "veltrix/ui/shell/refresh_later.hpp"
#include "veltrix/ui/shell/turn_budget.hpp"
#include "veltrix/ui/toolbox/banner_row.hpp"
#include "veltrix/ui/toolbox/banner_stack.hpp"
#include "veltrix/ui/toolbox/empty_state.hpp"
#include "veltrix/ui/toolbox/kept_label.hpp"
#include "veltrix/ui/toolbox/page_stack.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"
#include "veltrix/ui/toolbox/view_time.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/unseen_page.hpp"
#include "veltrix/ui/toolbox/wrapped_label.hpp"

namespace veltrix::ui {
namespace {

}  // namespace

UnitPane::UnitPane(Models models, std::function<void(const QString&)> open_help, QWidget* parent)
    : QWidget(parent), models_(models) {
  setObjectName(QStringLiteral("unitPane"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  // The mode row: a two-segment switch, centred, at most 260 wide beside the body, with the
  // report's help link at its trailing end.
  auto* mode_row = new QHBoxLayout;
  mode_row->setContentsMargins(8, 8, 12, 8);
  auto* segments = new QWidget(this);
  segments->setObjectName(QStringLiteral("modeSwitch"));
  segments->setAccessibleName(tr("Mode"));
  auto* segment_row = new QHBoxLayout(segments);
  segment_row->setContentsMargins(0, 0, 0, 0);
  segment_row->setSpacing(0);
  auto* group = new QButtonGroup(segments);
  group->setExclusive(true);
  report_mode_ = new QToolButton(segments);
  report_mode_->setObjectName(QStringLiteral("modeReport"));
  report_mode_->setText(QStringLiteral("Report"));
  monitor_mode_ = new QToolButton(segments);
  monitor_mode_->setObjectName(QStringLiteral("modeMonitor"));
  monitor_mode_->setText(QStringLiteral("Monitor"));
  for (QToolButton* segment : {report_mode_, monitor_mode_}) {
    segment->setCheckable(true);
    segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    group->addButton(segment);
    segment_row->addWidget(segment);
  }
  // 260 and each half at least 90 beside the 13-pixel body, as much wider as the text.
  follow_text_scale(segments, [this, segments](double scale) {
    segments->setMaximumWidth(side_for_text(260, scale));
    for (QToolButton* segment : {report_mode_, monitor_mode_}) segment->setMinimumWidth(side_for_text(90, scale));
  });
  connect(report_mode_, &QToolButton::clicked, this,
          [this] { models_.actions.show_detail(appmodel::DetailMode::Report); });
  connect(monitor_mode_, &QToolButton::clicked, this,
          [this] { models_.actions.show_detail(appmodel::DetailMode::Monitor); });
  report_help_ = new QToolButton(this);
  report_help_->setObjectName(QStringLiteral("reportHelp"));
  report_help_->setIcon(symbol_icon(QStringLiteral("questionmark.circle"), palette().color(QPalette::WindowText)));
  report_help_->setProperty("symbol", QStringLiteral("questionmark.circle"));
  scale_icon(report_help_, 16);
  report_help_->setAutoRaise(true);
  report_help_->setToolTip(tr("Help"));
  connect(report_help_, &QToolButton::clicked, this, [open_help] { open_help(QStringLiteral("report")); });
  // The help link sits at the trailing end; a spacer of its size keeps the switch centred.
  auto* balance = new QWidget(this);
  follow_text_scale(balance, [this, balance](double) { balance->setFixedSize(report_help_->sizeHint()); });
  mode_row->addWidget(balance);
  mode_row->addStretch(1);
  mode_row->addWidget(segments, 2);
  mode_row->addStretch(1);
  mode_row->addWidget(report_help_);
  column->addLayout(mode_row);
  column->addWidget(divider(this));
  // The parameter library banners, then the held-DMX banner, above the body.
  // (The unit's capture offer is the report's own: inside its body, below
  // the left-alone banner.)
  // Stacked banners keep their wrapped lines whole; a short pane takes its
  // room from the report, which scrolls, and past half the pane they scroll
  // themselves.
  auto* banners = new BannerStack(this);
  library_banners_ = new PidLibraryBanners(models_.facts, models_.library, open_help, banners);
  banners->add(library_banners_);
  hold_banner_ = new DmxHoldBanner(models_.facts, models_.output, banners);
  banners->add(hold_banner_);
  column->addWidget(banners);

  bodies_ = new PageStack(this);
  bodies_->setObjectName(QStringLiteral("unitBody"));
  column->addWidget(bodies_, 1);

  monitor_ = new MonitorView(models_.facts, models_.monitor, models_.output_facts, models_.agent,
                             models_.actions.services(), open_help, bodies_);
  monitor_->setObjectName(QStringLiteral("monitorBody"));
  bodies_->addWidget(monitor_);

  left_alone_ = new EmptyState(
      QStringLiteral("hand.raised"), tr("Left alone"),
      tr("The bench sends this unit nothing you don't ask for by hand. Read it once, or choose it to have the bench "
         "talk to it again."),
      bodies_);
  left_alone_->setObjectName(QStringLiteral("leftAloneState"));
  read_once_ = left_alone_->add_button(tr("Read Once"), QStringLiteral("readOnce"));
  QPushButton* choose = left_alone_->add_button(tr("Choose"), QStringLiteral("chooseUnit"));
  connect(read_once_, &QPushButton::clicked, this, [this] { models_.reading.take_snapshot(); });
  connect(choose, &QPushButton::clicked, this,
          [this] { models_.reading.set_chosen({uid_}, true); });
  bodies_->addWidget(left_alone_);

  report_ = new QWidget(bodies_);
  report_->setObjectName(QStringLiteral("reportBody"));
  auto* report_column = new QVBoxLayout(report_);
  report_column->setContentsMargins(0, 0, 0, 0);
  report_column->setSpacing(0);
  // The left-alone banner and its divider come and go together.
  auto* report_banners = new BannerStack(report_);
  report_banners->setObjectName(QStringLiteral("reportBannerStack"));
  left_alone_banner_ = new QWidget(report_banners);
  left_alone_banner_->setObjectName(QStringLiteral("leftAloneBanner"));
  auto* banner_column = new QVBoxLayout(left_alone_banner_);
  banner_column->setContentsMargins(0, 0, 0, 0);
  banner_column->setSpacing(0);
  auto* banner = new QWidget(left_alone_banner_);
  banner->setAutoFillBackground(true);
  banner->setBackgroundRole(QPalette::AlternateBase);
  banner_column->addWidget(banner);
  banner_column->addWidget(divider(left_alone_banner_));
  auto* banner_row = new BannerRow(banner, 8);
  banner_row->setContentsMargins(12, 6, 12, 6);
  banner_row->set_mark(new SymbolImage(QStringLiteral("hand.raised"), PaletteColour(secondary_text), 14, banner));
  left_alone_text_ = new WrappedLabel(banner);
  left_alone_text_->setObjectName(QStringLiteral("leftAloneText"));
  left_alone_text_->setTextFormat(Qt::PlainText);
  scale_font(left_alone_text_, ScaledFont{TextStyle::Callout});
  use_secondary_text(left_alone_text_);
  left_alone_text_->setWordWrap(true);  // where the pane is narrow it wraps, its buttons under it
  banner_row->set_text(left_alone_text_, left_alone_text_);
  read_again_ = new QPushButton(tr("Read Again"), banner);
  read_again_->setObjectName(QStringLiteral("readAgain"));
  QPushButton* banner_choose = new QPushButton(tr("Choose"), banner);
  banner_choose->setObjectName(QStringLiteral("bannerChoose"));
  banner_row->add_button(read_again_);
  banner_row->add_button(banner_choose);
  connect(read_again_, &QPushButton::clicked, this, [this] { models_.reading.take_snapshot(); });
  connect(banner_choose, &QPushButton::clicked, this,
          [this] { models_.reading.set_chosen({uid_}, true); });
  report_banners->add(left_alone_banner_);
  // A reading the captures store could not take: the unit's history lacks it.
  not_filed_banner_ = new QWidget(report_banners);
  not_filed_banner_->setObjectName(QStringLiteral("notFiledBanner"));
  auto* not_filed_column = new QVBoxLayout(not_filed_banner_);
  not_filed_column->setContentsMargins(0, 0, 0, 0);
  not_filed_column->setSpacing(0);
  auto* not_filed = new QWidget(not_filed_banner_);
  not_filed->setAutoFillBackground(true);
  not_filed->setBackgroundRole(QPalette::AlternateBase);
  not_filed_column->addWidget(not_filed);
  not_filed_column->addWidget(divider(not_filed_banner_));
  auto* not_filed_row = new BannerRow(not_filed, 8);
  not_filed_row->setContentsMargins(12, 6, 12, 6);
  not_filed_row->set_mark(
      new SymbolImage(QStringLiteral("exclamationmark.triangle"), PaletteColour(secondary_text), 14, not_filed));
  not_filed_text_ = new WrappedLabel(not_filed);
  not_filed_text_->setObjectName(QStringLiteral("notFiledText"));
  not_filed_text_->setTextFormat(Qt::PlainText);
  scale_font(not_filed_text_, ScaledFont{TextStyle::Callout});
  not_filed_text_->setWordWrap(true);
  not_filed_row->set_text(not_filed_text_, not_filed_text_);
  capture_banner_ = new PidCaptureBanner(models_.library, models_.readings, report_banners);
  report_banners->add(capture_banner_);
  report_banners->add(not_filed_banner_);
  report_column->addWidget(report_banners);
  report_view_ = new ReportView(open_help, report_);
  // Another unit's report opens top first and fills in over the next turns.
  report_view_->set_draws_in_steps(true);
  report_column->addWidget(report_view_, 1);
  bodies_->addWidget(report_);

  no_report_ = new EmptyState(QStringLiteral("doc.text.magnifyingglass"), tr("No report"),
                              tr("The report for this fixture was not taken."), bodies_);
  no_report_->setObjectName(QStringLiteral("noReportState"));
  take_snapshot_ = no_report_->add_button(tr("Take Snapshot"), QStringLiteral("takeSnapshot"));
  connect(take_snapshot_, &QPushButton::clicked, this, [this] { models_.reading.take_snapshot(); });
  bodies_->addWidget(no_report_);

  auto* reading = new QWidget(bodies_);
  reading->setObjectName(QStringLiteral("readingState"));
  auto* reading_column = new QVBoxLayout(reading);
  reading_column->setSpacing(12);
  reading_column->addStretch(1);
  auto* progress = new QProgressBar(reading);
  progress->setRange(0, 0);
  progress->setTextVisible(false);
  progress->setFixedWidth(160);
  reading_text_ = new KeptLabel(reading);
  reading_text_->setObjectName(QStringLiteral("readingText"));
  reading_text_->setTextFormat(Qt::PlainText);
  progress->setAccessibleName(QString());
  QPushButton* stop = new QPushButton(tr("Stop"), reading);
  stop->setObjectName(QStringLiteral("stopReport"));
  stop->setToolTip(tr("Stop taking the report: a unit that is slow to answer can hold the line for minutes"));
  connect(stop, &QPushButton::clicked, this, [this] {
    if (models_.readings.scanning())
      models_.reading.stop_scan();
    else
      models_.reading.cancel_reads();
  });
  reading_column->addWidget(progress, 0, Qt::AlignHCenter);
  reading_column->addWidget(reading_text_, 0, Qt::AlignHCenter);
  reading_column->addWidget(stop, 0, Qt::AlignHCenter);
  reading_column->addStretch(1);
  bodies_->addWidget(reading);

  // A timer of the event loop's, not a queued call: its turns come after
  // the paint of the turn that drew the report. In them the report is laid
  // out unseen, then painted unseen, then shown; the turn it comes into
  // sight in only shows it and paints it, and is spent: the answers and the
  // paced views waiting take their turns after that paint. A pane out of
  // sight (a universe's report shown) paints nothing and spends nothing.
  bring_report_ = new QTimer(this);
  bring_report_->setSingleShot(true);
  bring_report_->setInterval(0);
  connect(bring_report_, &QTimer::timeout, this, &UnitPane::bring_report);

  // A read sets several of these in turn: the pane follows them once they have all landed.
  refresh_later_ = new RefreshLater(this, [this] { refresh(); });
  using F = appmodel::CoreFacts;
  for (auto signal : {&F::mode_changed, &F::busy_changed})
    connect(&models_.facts, signal, refresh_later_, &RefreshLater::ask);
  for (auto signal :
       {&appmodel::Readings::left_alone_changed, &appmodel::Readings::snapshots_changed,
        &appmodel::Readings::not_read_changed, &appmodel::Readings::settling_changed,
        &appmodel::Readings::not_filed_changed})
    connect(&models_.readings, signal, refresh_later_, &RefreshLater::ask);
  connect(&models_.library, &appmodel::LibraryModel::pid_exports_changed, refresh_later_,
          &RefreshLater::ask);
  for (auto signal :
       {&appmodel::KnowledgeModel::gdtf_matches_changed, &appmodel::KnowledgeModel::quirks_changed,
        &appmodel::KnowledgeModel::complaint_readings_changed,
        &appmodel::KnowledgeModel::symptom_options_changed,
        &appmodel::KnowledgeModel::complaints_changed})
    connect(&models_.knowledge, signal, refresh_later_, &RefreshLater::ask);
  connect(&models_.output_facts, &appmodel::OutputFacts::identifying_changed, refresh_later_,
          &RefreshLater::ask);
}

ReportInputs UnitPane::report_inputs(const appmodel::Snapshot& snapshot) {
  ReportInputs in;
  in.snapshot = snapshot;
  const std::string uid = uid_;
  auto entry = [&uid](const auto& by_uid) {
    const auto found = by_uid.find(uid);
    return found == by_uid.end() ? std::nullopt : std::optional(found->second);
  };
  in.pid_export = entry(models_.library.pid_exports());
  in.on_export_pids = [this, uid] { models_.library.export_pids(uid); };
  in.on_propose_pids = [this, uid] { models_.library.propose_pids(uid); };
  in.on_contribute_profile = [this, uid] { models_.library.contribute_profile(uid); };
  in.is_identifying = models_.output.identifying().contains(uid);
  in.on_toggle_identify = [this, uid] { models_.output.toggle_identify(uid); };
  in.gdtf_match = entry(models_.knowledge.gdtf_matches());
  in.temperature = models_.facts.temperature_unit();
  in.on_show_gdtf = [this, uid] { models_.library.show_gdtf(uid); };
  if (models_.change.can_edit_config(uid))
    in.on_edit_config = [this, uid] { models_.change.edit_config(uid); };
  in.quirks = entry(models_.knowledge.quirks()).value_or(knowledge::quirks::QuirkReport{});
  in.complaint = entry(models_.knowledge.complaint_readings())
                     .value_or(std::vector<findings::symptom::SymptomReading>{});
  in.symptom_options = models_.knowledge.symptom_options();
  in.symptoms =
      entry(models_.knowledge.complaints()).value_or(std::vector<findings::symptom::Symptom>{});
  in.on_toggle_symptom = [this, uid](findings::symptom::Symptom symptom) {
    models_.knowledge.toggle_symptom(symptom, uid);
  };
  in.on_clear_complaint = [this, uid] { models_.knowledge.set_complaint({}, uid); };
  in.platform = models_.actions.services().platform;
  return in;
}

void UnitPane::bring_report() {
  // A window quitting keeps what it shows.
  if (body_ != UnitBody::Report || models_.facts.quitting()) return;
  // A step due in a turn that has had its share already waits for a later
  // one, a few turns at most.
  if (TurnBudget::spent() && put_off_ < kMostPutOff) {
    ++put_off_;
    bring_report_->start();
    return;
  }
  put_off_ = 0;
  // A pane out of sight (a universe's report shown) lays out and paints
  // nothing: the report is brought at once, and shows with the pane.
  if (!bodies_->isVisible()) readying_ = Readying::Show;
  const QRect place = bodies_->currentWidget() ? bodies_->currentWidget()->geometry() : bodies_->contentsRect();
  switch (readying_) {
    case Readying::LayOut: {
      // Round after round until one resizes nothing, as many as the turn's
      // share holds; the header told its room after each.
      bool settled = false;
      do {
        settled = lay_out_unseen(report_, place);
        if (report_view_->tell_header_room_unseen()) settled = false;
      } while (!settled && ++layout_rounds_ < kMostLayoutRounds && !TurnBudget::spent());
      if (settled || layout_rounds_ >= kMostLayoutRounds) {
        readying_ = Readying::Paint;
        painted_to_ = 0;
      }
      bring_report_->start();
      return;
    }
    case Readying::Paint: {
      // A band at a time, as many as the turn's share holds: the first
      // paint of a page loads the glyphs and pictures it draws, more than
      // one turn's share on a busy core.
      const int band = std::max(1, report_->height() / kPaintBands);
      do {
        paint_unseen(report_, QRect(0, painted_to_, report_->width(), band));
        painted_to_ += band;
      } while (painted_to_ < report_->height() && !TurnBudget::spent());
      if (painted_to_ >= report_->height()) readying_ = Readying::Show;
      bring_report_->start();
      return;
    }
    case Readying::Show:
      bodies_->setCurrentWidget(report_);
      if (report_->isVisible()) TurnBudget::spend_rest();
      return;
  }
}

void UnitPane::set_pace(RefreshPace* pace) { refresh_later_->set_pace(pace); }

void UnitPane::flush() {
  if (refresh_later_->pending()) refresh_later_->now();
  if (bring_report_->isActive()) {
    bring_report_->stop();
    bodies_->setCurrentWidget(report_);
  }
}

bool UnitPane::report_in_sight() const { return bodies_->currentWidget() == report_; }

void UnitPane::set_uid(const std::string& uid) {
  // The unit shown again follows the model with the rest of this turn's changes.
  const bool again = uid == uid_ && shown_once_;
  shown_once_ = true;
  uid_ = uid;
  monitor_->set_uid(uid);
  capture_banner_->set_uid(uid);
  if (again) {
    refresh_later_->ask();
  } else {
    refresh_later_->now();
    // Another unit's report opens at its top, not at the last one's place.
    report_view_->verticalScrollBar()->setValue(0);
    report_view_->horizontalScrollBar()->setValue(0);
  }
}

void UnitPane::refresh() {
  const bool report_mode = models_.facts.mode() == appmodel::DetailMode::Report;
  report_mode_->setChecked(report_mode);
  monitor_mode_->setChecked(!report_mode);
  report_help_->setVisible(report_mode);
  const auto found = models_.readings.snapshots().find(uid_);
  const appmodel::Snapshot snapshot =
      found != models_.readings.snapshots().end() ? found->second : nullptr;
  const bool left_alone = models_.readings.left_alone().contains(uid_);
  body_ = unit_body(models_.facts.mode(), left_alone, snapshot != nullptr,
                    models_.readings.not_read().contains(uid_));
  // A read whose records are still landing draws its report once they are
  // all in: until then the pane keeps this unit's report as it was, or, with
  // none of it shown yet, the read in progress.
  bool keep_report = false;
  if (body_ == UnitBody::Report && models_.readings.settling().contains(uid_)) {
    const auto& shown = report_view_->inputs();
    keep_report = (bodies_->currentWidget() == report_ || bring_report_->isActive()) && shown && shown->snapshot &&
                  shown->snapshot->uid == snapshot->uid;
    if (!keep_report) body_ = UnitBody::Reading;
  }
  const bool busy = models_.facts.busy();
  read_once_->setEnabled(!busy);
  take_snapshot_->setEnabled(!busy);
  read_again_->setEnabled(!busy);
  if (body_ != UnitBody::Report) bring_report_->stop();
  switch (body_) {
    case UnitBody::Monitor:
      bodies_->setCurrentWidget(monitor_);
      break;
    case UnitBody::LeftAloneUnread:
      bodies_->setCurrentWidget(left_alone_);
      break;
    case UnitBody::Report: {
      if (keep_report) break;
      left_alone_banner_->setVisible(left_alone);
      // The time whole on one line ("3:10 AM" had wrapped between its parts).
      const QString time = time_of_day_ms(snapshot->taken_at_unix_ms).replace(QLatin1Char(' '), QChar::Nbsp);
      left_alone_text_->setText(tr("Left alone · this report is from %1, when it was last read").arg(time));
      const auto why = models_.readings.not_filed().find(uid_);
      not_filed_banner_->setVisible(why != models_.readings.not_filed().end());
      if (why != models_.readings.not_filed().end())
        not_filed_text_->setText(tr("This reading was not filed, so the unit's history and repair sheet lack it: %1")
                                     .arg(QString::fromStdString(why->second)));
      report_view_->set_inputs(report_inputs(snapshot));
      // Coming from another body, the report is drawn out of sight in this
      // turn, laid out and painted unseen in the next ones and comes into
      // sight after them: the pane keeps what it showed until then.
      if (bodies_->currentWidget() == report_) {
        bring_report_->stop();
      } else if (!bring_report_->isActive()) {
        readying_ = Readying::LayOut;
        put_off_ = 0;
        layout_rounds_ = 0;
        bring_report_->start();
      }
      break;
    }
    case UnitBody::NoReport:
      bodies_->setCurrentWidget(no_report_);
      break;
    case UnitBody::Reading:
      reading_text_->setText(reading_text(uid_));
      bodies_->setCurrentIndex(bodies_->count() - 1);
      break;
  }
}

}  // namespace veltrix::ui
