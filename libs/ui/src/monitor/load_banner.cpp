/*
 * Shows one of two faces or hides: a countdown with a stop button while a load runs on the current
 * unit, and the outcome once it has ended. All of it is worked out afresh in refresh(), which is
 * called on signals from the monitor model, the core facts and the current state, on a font
 * change, and after each one-second wait. While a load runs, refresh() and tick() set each other
 * off in turn, which keeps the countdown moving without a repeating timer. The button handlers
 * only pass requests on and leave the display alone.
 */
#include "veltrix/ui/monitor/load_banner.hpp"

#include <QtCore/QFutureWatcher>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/states/monitor_state.hpp"
#include "veltrix/ui/monitor/monitor_rules.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/tinted_ground.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"
#include "veltrix/ui/toolbox/wrapped_label.hpp"

namespace veltrix::ui {

LoadBanner::LoadBanner(const appmodel::CoreFacts& facts, appmodel::MonitorModel& monitor,
                       const appmodel::ModelServices& services, QWidget* parent)
    : QFrame(parent), facts_(facts), monitor_(monitor), services_(services) {
  setObjectName(QStringLiteral("loadBanner"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 10, 10, 10);
  row->setSpacing(10);
  // As tall as a line of the headline beside it, in the font in use.
  icon_ = new SymbolImage(QStringLiteral("bolt.fill"), severity_mark(SeverityColour::CautionMark), 18, this);
  icon_->setObjectName(QStringLiteral("loadMark"));
  icon_->setAccessibleName(QString());
  icon_->follow_line_of(ScaledFont{TextStyle::Body, QFont::DemiBold});
  row->addWidget(icon_);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  headline_ = new QLabel(this);
  headline_->setTextFormat(Qt::PlainText);
  scale_font(headline_, ScaledFont{TextStyle::Body, QFont::DemiBold, false, true});
  detail_ = new WrappedLabel(this);
  detail_->setTextFormat(Qt::PlainText);
  detail_->setWordWrap(true);
  scale_font(detail_, ScaledFont{TextStyle::Callout});
  use_secondary_text(detail_);
  texts->addWidget(headline_);
  texts->addWidget(detail_);
  row->addLayout(texts, 1);
  end_load_ = new QPushButton(tr("End Load"), this);
  before_after_ = new QPushButton(tr("Before and After…"), this);
  dismiss_ = new QToolButton(this);
  dismiss_->setAutoRaise(true);
  dismiss_->setAccessibleName(tr("Dismiss"));
  dismiss_->setToolTip(tr("Dismiss"));
  follow_symbol_icon(dismiss_, QStringLiteral("xmark"), PaletteColour(secondary_text));
  show_keyboard_focus(dismiss_);  // an auto-raised button shows no focus of its own
  row->addWidget(end_load_);
  row->addWidget(before_after_);
  row->addWidget(dismiss_);
  connect(end_load_, &QPushButton::clicked, this, [this] { monitor_.stop_load(); });
  // The result is looked up at the click, not captured here, so the report is the one the model
  // holds at that moment; with none there, nothing is emitted.
  connect(before_after_, &QPushButton::clicked, this, [this] {
    if (monitor_.load_result())
      Q_EMIT show_report(*monitor_.load_result());
  });
  connect(dismiss_, &QToolButton::clicked, this,
          [this] { monitor_.dismiss_load_result(); });
  connect(&monitor_, &appmodel::MonitorModel::load_result_changed, this,
          &LoadBanner::refresh);
  connect(&facts_, &appmodel::CoreFacts::busy_changed, this, &LoadBanner::refresh);
  // Hidden explicitly, so that showing the parent does not bring up an empty strip; refresh()
  // decides from here on.
  hide();
}

void LoadBanner::set_state(std::shared_ptr<appmodel::MonitorState> state) {
  // Without this a state left behind would go on refreshing the banner.
  if (state_) disconnect(state_.get(), nullptr, this, nullptr);
  state_ = std::move(state);
  if (state_) connect(state_.get(), &appmodel::MonitorState::load_changed, this, &LoadBanner::refresh);
  refresh();
}

void LoadBanner::tick() {
  // At most one wait is pending. Each refresh of a running load calls tick(), and without the flag
  // every signal would start another chain of waits.
  if (ticking_ || !state_ || !state_->load()) return;
  ticking_ = true;
  auto* wait = new QFutureWatcher<void>(this);
  // Connected before setFuture(), so a future that is already finished is not missed. The watcher
  // is a child of the banner and goes with it; deleteLater() is used because this runs inside the
  // watcher's own signal.
  connect(wait, &QFutureWatcher<void>::finished, this, [this, wait] {
    wait->deleteLater();
    ticking_ = false;
    refresh();
  });
  wait->setFuture(services_.clock->after(std::chrono::seconds(1)));
}

void LoadBanner::refresh() {
  const bool running = state_ && state_->load();
  const auto& result = monitor_.load_result();
  // A running load takes precedence over a result, and a result counts only for the unit now being
  // watched. One from another unit stays in the model but is not shown here.
  const bool ended = !running && state_ && result && result->uid.to_string() == state_->uid();
  setVisible(running || ended);
  if (!running && !ended) return;
  end_load_->setVisible(running);
  before_after_->setVisible(ended);
  dismiss_->setVisible(ended);
  if (running) {
    const auto& hold = *state_->load();
    const auto now_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            services_.clock->now().time_since_epoch())
                            .count();
    // Seconds left, with fractions: an end at 90500 ms seen at 60000 ms gives 30.5. Once the end
    // has passed the value is negative, and it goes to load_countdown_text() like that.
    const double left = (static_cast<double>(hold.ends_ms) - static_cast<double>(now_ms)) / 1000.0;
    headline_->setText(load_countdown_text(hold.level, left));
    detail_->setText(tr("Watch the fixture: it should be fully lit. The bench cannot see color or where it points."));
    detail_->setMaximumHeight(QWIDGETSIZE_MAX);
    if (icon_->symbol() != QStringLiteral("bolt.fill"))
      icon_->set_symbol(QStringLiteral("bolt.fill"), severity_mark(SeverityColour::CautionMark));
    // The grounds in the look in use, followed as the desktop changes it.
    if (ground_ != Shown::Running) {
      // Remembered because this branch runs about once a second; the ground is tinted only when
      // the face changes.
      ground_ = Shown::Running;
      tint_ground(this, {PaletteColour(system_orange), 0.12});
    }
    end_load_->setEnabled(!facts_.busy());
    tick();
  } else {
    headline_->setText(result->output_ended
                           ? tr("Output ended")
                           : tr("Output could not be ended — unplug the widget or power the fixture down"));
    detail_->setText(QString::fromStdString(result->summary.text()));
    // Caps the summary at two lines plus 2 pixels: a line spacing of 17 gives 36. The running
    // branch lifts the cap again.
    detail_->setMaximumHeight(detail_->fontMetrics().lineSpacing() * 2 + 2);
    const QString mark =
        result->output_ended ? QStringLiteral("checkmark.circle") : QStringLiteral("exclamationmark.octagon.fill");
    // Comparing the symbol alone is enough, since each of the three symbols used here goes with
    // one colour.
    if (icon_->symbol() != mark)
      icon_->set_symbol(mark, result->output_ended ? PaletteColour(secondary_text)
                                                   : severity_mark(SeverityColour::FaultMark));
    if (ground_ != Shown::Ended) {
      ground_ = Shown::Ended;
      tint_ground(this, {palette_role(QPalette::Mid), 0.25});
    }
  }
}

void LoadBanner::changeEvent(QEvent* event) {
  QFrame::changeEvent(event);
  // Two lines of the engine's summary in the font in use.
  if (event->type() == QEvent::FontChange) refresh();
}

}  // namespace veltrix::ui
