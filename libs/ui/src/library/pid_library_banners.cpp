// PidLibraryBanners: the update banner, else the stale banner.

#include "veltrix/ui/library/pid_library_banners.hpp"

#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "library/banner_strip.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/ui/library/library_banner_texts.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"
#include "veltrix/ui/toolbox/data_folder_text.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {
namespace {

// Shows at most one of two banners, an offered library update or a notice that the library is
// stale, and takes no room when neither applies. Both are built once in the constructor and
// afterwards only shown, hidden and refilled. Buttons change the model and never the widgets; the
// model's signals then lead back to refresh, which reads the whole state again.
QPushButton* quiet_button(const QString& title, const char* name, QWidget* parent) {
  auto* button = new QPushButton(title, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setFlat(true);
  use_secondary_text(button, QPalette::ButtonText);
  return button;
}

// The banner and its divider, shown and hidden together.
QWidget* with_divider(QWidget* parent, const char* name, QWidget** strip) {
  // The caller fills the strip handed back through the pointer but shows and hides the returned
  // holder, which is what takes the divider along. The names are paired: "pidUpdateBanner" holds
  // "pidUpdateBannerStrip".
  auto* holder = new QWidget(parent);
  holder->setObjectName(QString::fromLatin1(name));
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  *strip = new QWidget(holder);
  (*strip)->setObjectName(QString::fromLatin1(name) + QStringLiteral("Strip"));
  column->addWidget(*strip);
  column->addWidget(divider(holder));
  return holder;
}

}  // namespace

PidLibraryBanners::PidLibraryBanners(const appmodel::CoreFacts& facts, appmodel::LibraryModel& library,
                                     std::function<void(const QString&)> open_help, QWidget* parent)
    : QWidget(parent), facts_(facts), library_(library) {
  setObjectName(QStringLiteral("pidLibraryBanners"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  // One variable serves both banners in turn. The second with_divider call points it at the other
  // strip, so the update banner's widgets must be made before that.
  QWidget* strip = nullptr;
  update_banner_ = with_divider(this, "pidUpdateBanner", &strip);
  BannerRow* row = banner_strip(strip, palette_role(QPalette::Highlight), 0.08, QStringLiteral("arrow.down.circle"),
                                palette_role(QPalette::Highlight));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  headline_ = plain_label(QString(), ScaledFont{TextStyle::Body}, strip, false, true);
  headline_->setObjectName(QStringLiteral("pidUpdateHeadline"));
  detail_ = plain_label(QString(), ScaledFont{TextStyle::Caption}, strip, true, true);
  detail_->setObjectName(QStringLiteral("pidUpdateDetail"));
  texts->addWidget(headline_);
  texts->addWidget(detail_);
  row->set_text(texts, headline_);
  update_ = new QPushButton(tr("Update"), strip);
  update_->setObjectName(QStringLiteral("pidUpdateNow"));
  update_->setToolTip(tr("Download the changed tables and model files into your data folder (%1); "
                         "the app's own copy is untouched")
                          .arg(data_folder_text()));
  row->add_button(update_);
  QPushButton* later = quiet_button(tr("Later"), "pidUpdateLater", strip);
  row->add_button(later);
  QPushButton* skip = quiet_button(tr("Skip This Version"), "pidUpdateSkip", strip);
  row->add_button(skip);
  // The model is both the context and the captured pointer, so the handler needs nothing from this
  // widget and Qt drops the connection if the model goes first. The same holds for the other
  // buttons that call the model.
  connect(update_, &QPushButton::clicked, &library_,
          [m = &library_] { m->update_pid_library(); });
  connect(later, &QPushButton::clicked, &library_,
          [m = &library_] { m->dismiss_pid_library_offer(); });
  connect(skip, &QPushButton::clicked, &library_,
          [m = &library_] { m->skip_pid_library(); });
  column->addWidget(update_banner_);

  // From here strip and row mean the stale banner.
  stale_banner_ = with_divider(this, "pidStaleBanner", &strip);
  row = banner_strip(strip, PaletteColour(system_orange), 0.08, QStringLiteral("clock.badge.exclamationmark"),
                     severity_mark(SeverityColour::CautionMark));
  stale_text_ = plain_label(QString(), ScaledFont{TextStyle::Body}, strip, false, true);
  stale_text_->setObjectName(QStringLiteral("pidStaleText"));
  // There is no detail line in this banner, so the one label is passed both as the content and as
  // the headline.
  row->set_text(stale_text_, stale_text_);
  auto* help = new QToolButton(strip);
  help->setObjectName(QStringLiteral("pidStaleHelp"));
  help->setAutoRaise(true);
  follow_symbol_icon(help, QStringLiteral("questionmark.circle"), palette_role(QPalette::WindowText));
  scale_icon(help, 16);  // as much larger as the text
  help->setToolTip(tr("Help"));
  help->setAccessibleName(tr("Help"));
  // The callback is copied into the handler, so it outlives the constructor's argument. It may be
  // empty, and calling an empty std::function would throw.
  connect(help, &QToolButton::clicked, this, [open_help] {
    if (open_help) open_help(QStringLiteral("pid-library"));
  });
  row->add_button(help);
  QPushButton* stale_later = quiet_button(tr("Later"), "pidStaleLater", strip);
  row->add_button(stale_later);
  connect(stale_later, &QPushButton::clicked, &library_,
          [m = &library_] { m->hide_pid_library_stale(); });
  column->addWidget(stale_banner_);

  // The three signals have the same signature, which lets one loop connect them by member pointer.
  // A signal with other arguments needs a connect of its own, as busy_changed has below.
  for (auto signal : {&appmodel::LibraryModel::pid_library_offer_changed,
                      &appmodel::LibraryModel::pid_library_stale_changed,
                      &appmodel::LibraryModel::pid_library_stale_hidden_changed})
    connect(&library_, signal, this, &PidLibraryBanners::refresh);
  connect(&facts_, &appmodel::CoreFacts::busy_changed, this, &PidLibraryBanners::refresh);
  // Sets the first state, since the model may hold an offer from before these connections were
  // made.
  refresh();
}

// Takes nothing from the signal that called it, so the signals may come in any order or more than
// once with the same result.
void PidLibraryBanners::refresh() {
  const auto& offer = library_.pid_library_offer();
  const auto stale = library_.pid_library_stale_text();
  const LibraryBanner shown =
      library_banner(offer.has_value(), stale, library_.pid_library_stale_hidden());
  update_banner_->setVisible(shown == LibraryBanner::Update);
  stale_banner_->setVisible(shown == LibraryBanner::Stale);
  // Hiding the whole widget as well lets the layout around it close the gap.
  setVisible(shown != LibraryBanner::None);
  // Without an offer the old words stay in the labels, unseen, because library_banner picks Update
  // only when there is one.
  if (offer) {
    headline_->setText(update_headline(offer->update));
    detail_->setText(update_detail(offer->update));
  }
  // Being busy holds back only the download; Later and Skip This Version still answer the offer.
  update_->setEnabled(!facts_.busy());
  stale_text_->setText(stale ? QString::fromStdString(*stale) : QString());
}

}  // namespace veltrix::ui
