// AboutPanel: the name, version, build and credits.

#include "veltrix/ui/shell/about_panel.hpp"

#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "veltrix/ui/toolbox/close_keys.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/window_fit.hpp"

namespace veltrix::ui {

// Line breaks are plain newlines because show() puts this in a label set to Qt::PlainText, where
// markup would appear as typed.
QString about_credits(const QString& core_version, const QString& report_address) {
  return QObject::tr("DMX/RDM fixture diagnostics for the repair bench.") + QLatin1Char('\n') +
         QObject::tr("Core %1").arg(core_version) + QStringLiteral("\n\n") +
         QObject::tr("Problems and security reports: %1").arg(report_address) + QStringLiteral("\n\n") +
         QObject::tr("Art-Net™ Designed by and Copyright Artistic Licence Holdings Ltd");
}

QString about_version(const appmodel::AppVersion& version) {
  return QObject::tr("Version %1").arg(QString::fromStdString(appmodel::version_description(version)));
}

AboutPanel::AboutPanel(QString core_version, QString report_address, appmodel::AppVersion version,
                       QWidget* parent_window)
    : core_version_(std::move(core_version)),
      report_address_(std::move(report_address)),
      version_(std::move(version)),
      window_(parent_window) {}

// Keeps to one panel: while it is open, a second call renews the credits and brings it forward
// instead of building another.
void AboutPanel::show() {
  const QString credits = about_credits(core_version_, report_address_);
  if (dialog_) {
    // Found by the object name given below; if the two names differ, the open panel keeps its old
    // credits without any error.
    if (auto* text = dialog_->findChild<QLabel*>(QStringLiteral("aboutCredits"))) text->setText(credits);
    dialog_->raise();
    dialog_->activateWindow();
    return;
  }
  auto* panel = new QDialog(window_, Qt::Window);
  panel->setObjectName(QStringLiteral("about"));
  // Closing deletes the panel, so the test of `dialog_` above relies on that pointer reading null
  // once the panel is gone.
  panel->setAttribute(Qt::WA_DeleteOnClose);
  panel->setWindowTitle(tr("About Veltrix"));
  auto* column = new QVBoxLayout(panel);
  // The panel is held at its layout's size hint, so it follows its labels when their fonts change
  // and cannot be resized by hand.
  column->setSizeConstraint(QLayout::SetFixedSize);
  const auto label = [panel, column](const QString& text, const char* name, ScaledFont font) {
    auto* line = new QLabel(text, panel);
    line->setObjectName(QString::fromLatin1(name));
    line->setAlignment(Qt::AlignCenter);
    line->setTextFormat(Qt::PlainText);
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    scale_font(line, font);
    column->addWidget(line);
    return line;
  };
  label(QStringLiteral("Veltrix"), "aboutName", ScaledFont{TextStyle::Title2, QFont::Bold});
  label(about_version(version_), "aboutVersion", ScaledFont{TextStyle::Callout});
  label(credits, "aboutCredits", ScaledFont{TextStyle::Footnote});
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, panel);
  // The symbol a desktop gives OK as much larger as its word.
  scale_icon(buttons->button(QDialogButtonBox::Ok), 16);
  // accept() ends the dialog, and with WA_DeleteOnClose set that deletes it too.
  QObject::connect(buttons, &QDialogButtonBox::accepted, panel, &QDialog::accept);
  column->addWidget(buttons);
  add_close_keys(panel, EscapeCloses::No);  // Escape is the dialog's own
  keep_on_screen(panel, nullptr, FitSize::Content);
  dialog_ = panel;
  panel->show();
}

}  // namespace veltrix::ui
