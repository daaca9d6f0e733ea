#pragma once
// UpdateOffer: what the technician is told after an update check. A newer
// release is offered with its download page (opened by the platform; Veltrix
// never installs it); a check the technician asked for also says when
// Veltrix is up to date or why the check failed; a daily check that finds
// nothing new says nothing. The words are `update_message`, pure; the dialog
// is non-modal. GUI thread.

#include <optional>
#include <string>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QMessageBox>

#include "veltrix/appmodel/platform_services.hpp"
#include "veltrix/appmodel/update/app_updater.hpp"


namespace veltrix::ui {

struct UpdateMessage {
  QString title;
  QString text;
  std::optional<QString> page;  // offered with "Open Download Page"
  friend bool operator==(const UpdateMessage&, const UpdateMessage&) = default;
};

// None when nothing is to be said (a daily check that found no newer release).
std::optional<UpdateMessage> update_message(appmodel::AppUpdater::Outcome outcome, bool manual,
                                            const std::optional<session::AppRelease>& release,
                                            const std::string& failure, const appmodel::AppVersion& current);

class UpdateOffer final : public QObject {
  Q_OBJECT

 public:
  UpdateOffer(appmodel::AppUpdater& updater, appmodel::PlatformServices& platform, QWidget* parent_window);
  // The dialog on show, or null.
  QMessageBox* dialog() const { return dialog_; }

 private:
  void show(appmodel::AppUpdater::Outcome outcome, bool manual);

  appmodel::AppUpdater& updater_;
  appmodel::PlatformServices& platform_;
  QPointer<QWidget> window_;
  QPointer<QMessageBox> dialog_;
};

}  // namespace veltrix::ui
