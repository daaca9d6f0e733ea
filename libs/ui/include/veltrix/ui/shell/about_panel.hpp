#pragma once
// AboutPanel: the "About Veltrix" window: the name, the version and build
// (each "?" when the build set none), and the credits: what Veltrix is for,
// the engine's version, where problem and security reports go, and the
// Art-Net trademark notice. Showing it again brings the open one forward
// with fresh credits. GUI thread.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QDialog>

#include "veltrix/appmodel/update/app_version.hpp"

namespace veltrix::ui {

// The credits, lines joined by line feeds: "DMX/RDM fixture diagnostics for
// the repair bench.", "Core {core}", a blank line, "Problems and security
// reports: {address}", a blank line, the trademark notice.
QString about_credits(const QString& core_version, const QString& report_address);
// "Version 1.4.0 (212)".
QString about_version(const appmodel::AppVersion& version);

class AboutPanel final : public QObject {
  Q_OBJECT

 public:
  // The panel opens over `parent_window`; the object itself is the caller's
  // to keep. `core_version` and `report_address` are the engine's, fixed for
  // the program's life.
  AboutPanel(QString core_version, QString report_address, appmodel::AppVersion version, QWidget* parent_window);
  void show();
  // The panel on show, or null.
  QDialog* dialog() const { return dialog_; }

 private:
  QString core_version_;
  QString report_address_;
  appmodel::AppVersion version_;
  QPointer<QWidget> window_;
  QPointer<QDialog> dialog_;
};

}  // namespace veltrix::ui
