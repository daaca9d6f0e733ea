// PidCaptureBanner: the capture's headline and detail and its three answers.

#include "veltrix/ui/library/pid_capture_banner.hpp"

#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "library/banner_strip.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/ui/library/capture_texts.hpp"
#include "veltrix/ui/toolbox/elided_label.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"

namespace veltrix::ui {

PidCaptureBanner::PidCaptureBanner(appmodel::LibraryModel& library, const appmodel::Readings& readings,
                                   QWidget* parent)
    : QWidget(parent), library_(library), readings_(readings) {
  setObjectName(QStringLiteral("pidCaptureBanner"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* strip = new QWidget(this);
  strip->setObjectName(QStringLiteral("pidCaptureStrip"));
  column->addWidget(strip);
  column->addWidget(divider(this));
  BannerRow* row = banner_strip(strip, palette_role(QPalette::Highlight), 0.08, QStringLiteral("text.badge.plus"),
                                palette_role(QPalette::Highlight));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  headline_ = plain_label(QString(), ScaledFont{TextStyle::Body}, strip, false, true);
  headline_->setObjectName(QStringLiteral("pidCaptureHeadline"));
  // Two lines at the most, ending in "…" with the whole in its tooltip: at
  // a large text in a low window the banner stands whole, buttons and all.
  auto* detail = new ElidedLabel(strip);
  detail->set_lines(2);
  detail->setTextFormat(Qt::PlainText);
  scale_font(detail, ScaledFont{TextStyle::Caption});
  use_secondary_text(detail);
  detail_ = detail;
  detail_->setObjectName(QStringLiteral("pidCaptureDetail"));
  texts->addWidget(headline_);
  texts->addWidget(detail_);
  row->set_text(texts, headline_);
  auto* export_ = new QPushButton(tr("Export…"), strip);
  export_->setObjectName(QStringLiteral("pidCaptureExport"));
  export_->setToolTip(tr("Save the capture as a manufacturer-pids/ file (the unit's UID is left out)"));
  auto* propose = new QPushButton(tr("Propose…"), strip);
  propose->setObjectName(QStringLiteral("pidCapturePropose"));
  propose->setToolTip(tr("Open a prefilled pull request on the public PID library carrying the capture"));
  auto* dismiss = new QPushButton(tr("Dismiss"), strip);
  dismiss->setObjectName(QStringLiteral("pidCaptureDismiss"));
  dismiss->setFlat(true);
  use_secondary_text(dismiss, QPalette::ButtonText);
  // The strip's own style sheet keeps the window's font from its buttons:
  // they take the body text at the window's scale themselves.
  for (QPushButton* button : {export_, propose, dismiss}) {
    scale_font(button, ScaledFont{TextStyle::Body});
    row->add_button(button);
  }
  connect(export_, &QPushButton::clicked, this,
          [this] { library_.export_pids(uid_); });
  connect(propose, &QPushButton::clicked, this,
          [this] { library_.propose_pids(uid_); });
  connect(dismiss, &QPushButton::clicked, this,
          [this] { library_.dismiss_pid_offer(uid_); });

  for (auto signal : {&appmodel::LibraryModel::pid_exports_changed,
                      &appmodel::LibraryModel::answered_pid_offers_changed})
    connect(&library_, signal, this, &PidCaptureBanner::refresh);
  // Of the readings only whether its unit is read counts: every unit's read
  // of a line comes here, and the offer itself follows the library.
  connect(&readings_, &appmodel::Readings::snapshots_changed, this, [this] {
    if (unit_read() != read_) refresh();
  });
  refresh();
}

void PidCaptureBanner::set_uid(const std::string& uid) {
  // The same unit again (its pane follows each change of the line's units) shows the same offer.
  if (uid == uid_) return;
  uid_ = uid;
  refresh();
}

bool PidCaptureBanner::unit_read() const { return !uid_.empty() && readings_.snapshots().contains(uid_); }

void PidCaptureBanner::refresh() {
  read_ = unit_read();
  const auto offer = read_ ? library_.pid_offer(uid_) : std::nullopt;
  setVisible(offer.has_value());
  if (!offer) return;
  headline_->setText(pid_capture_headline(*offer));
  detail_->setText(pid_capture_detail(*offer));
}

}  // namespace veltrix::ui
