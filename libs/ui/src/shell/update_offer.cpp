// UpdateOffer: the words of a check's outcome and the dialog that says them.

#include "veltrix/ui/shell/update_offer.hpp"

#include <QtCore/QUrl>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QPushButton>

#include "veltrix/ui/toolbox/close_keys.hpp"

namespace veltrix::ui {

std::optional<UpdateMessage> update_message(appmodel::AppUpdater::Outcome outcome, bool manual,
                                            const std::optional<session::AppRelease>& release,
                                            const std::string& failure, const appmodel::AppVersion& current) {
  using Outcome = appmodel::AppUpdater::Outcome;
  const QString ours = QString::fromStdString(appmodel::version_description(current));
  switch (outcome) {
    case Outcome::Newer: {
      if (!release) return std::nullopt;
      const QString theirs =
          QString::fromStdString(appmodel::version_description({release->version, release->build}));
      return UpdateMessage{
          QObject::tr("Veltrix %1 is available").arg(QString::fromStdString(release->version)),
          QObject::tr("This is Veltrix %1; %2 is out. Veltrix doesn't install it: get it from its download page, "
                      "or from your system's package manager when it came from there.")
              .arg(ours, theirs),
          QString::fromStdString(release->page)};
    }
    case Outcome::Current:
      if (!manual) return std::nullopt;
      return UpdateMessage{QObject::tr("Veltrix is up to date"),
                           QObject::tr("Veltrix %1 is the newest version.").arg(ours), std::nullopt};
    case Outcome::Failed:
      if (!manual) return std::nullopt;
      return UpdateMessage{QObject::tr("Couldn't check for updates"), QString::fromStdString(failure), std::nullopt};
  }
  return std::nullopt;
}

UpdateOffer::UpdateOffer(appmodel::AppUpdater& updater, appmodel::PlatformServices& platform, QWidget* parent_window)
    : QObject(parent_window), updater_(updater), platform_(platform), window_(parent_window) {
  connect(&updater_, &appmodel::AppUpdater::checked, this, &UpdateOffer::show);
}

void UpdateOffer::show(appmodel::AppUpdater::Outcome outcome, bool manual) {
  const auto message =
      update_message(outcome, manual, updater_.last_release(), updater_.last_failure(), updater_.current());
  if (!message) return;
  if (dialog_) dialog_->close();
  auto* box = new QMessageBox(window_);
  box->setObjectName(QStringLiteral("updateOffer"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  box->setIcon(QMessageBox::Information);
  box->setWindowTitle(message->title);
  box->setText(message->title);
  box->setInformativeText(message->text);
  box->setTextFormat(Qt::PlainText);
  if (message->page) {
    QPushButton* open = box->addButton(tr("Open Download Page"), QMessageBox::AcceptRole);
    open->setObjectName(QStringLiteral("openDownloadPage"));
    box->addButton(tr("Not Now"), QMessageBox::RejectRole);
    const QUrl page(*message->page);
    connect(open, &QPushButton::clicked, this, [this, page] { platform_.open_url(page); });
  } else {
    // A button of words alone, as the alerts' OK: the style's standard one
    // carries a symbol that stays at its size beside a larger text.
    box->addButton(tr("OK"), QMessageBox::AcceptRole);
  }
  add_close_keys(box, EscapeCloses::No);  // Escape is the box's own; its buttons get their access keys
  // Wide enough for its title in the window's frame: the title in bold of
  // the box's font, with room for the frame's symbol and buttons beside it,
  // each about a line high. Qt's own guess takes 50 px for them in the
  // small font of a subwindow's title and leaves a short box's title cut.
  if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
    QFont bold = box->font();
    bold.setBold(true);
    const QFontMetrics title(bold);
    const int wide = title.horizontalAdvance(message->title) + 6 * title.height();
    grid->addItem(new QSpacerItem(wide, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
  }
  dialog_ = box;
  box->show();
}

}  // namespace veltrix::ui
