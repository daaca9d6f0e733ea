// SettingsWindow: three tabs bound to the model's settings tab.

#include "veltrix/ui/shell/settings_window.hpp"

#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/window_fit.hpp"

namespace veltrix::ui {
namespace {

QWidget* not_here_yet(const QString& what) {
  auto* label = new QLabel(what);
  label->setAlignment(Qt::AlignCenter);
  label->setMinimumSize(520, 160);
  return label;
}

}  // namespace

SettingsWindow::SettingsWindow(GeneralSettingsView::Models models, appmodel::AppUpdater* updater,
                               Tabs tabs, QWidget* parent)
    : QWidget(parent, Qt::Window), facts_(models.facts), actions_(models.actions) {
  setObjectName(QStringLiteral("settings"));
  setWindowTitle(tr("Settings"));
  // As large as its tabs, within the screen: what the screen cannot hold scrolls.
  auto* layout = new QVBoxLayout(scrolling_content(this));
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("settingsTabs"));
  // The tabs keep the size their pages ask for: a window the screen holds smaller scrolls them.
  tabs_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // The tabs' symbols as much larger as their titles.
  follow_text_scale(tabs_, [this](double scale) {
    const int side = static_cast<int>(std::lround(16 * text_ratio(scale)));
    tabs_->setIconSize(QSize(side, side));
  });
  layout->addWidget(tabs_);
  layout->addStretch(1);
  const QColor ink = palette().color(QPalette::WindowText);
  general_ = new GeneralSettingsView(models, updater, tabs.open_help, tabs_);
  tabs_->addTab(general_, symbol_icon(QStringLiteral("gearshape"), ink), tr("General"));
  tabs_->addTab(tabs.backups ? tabs.backups() : not_here_yet(tr("Backup settings come with the backup schedule.")),
                symbol_icon(QStringLiteral("externaldrive.badge.timemachine"), ink), tr("Backups"));
  tabs_->addTab(tabs.assistant ? tabs.assistant()
                               : not_here_yet(tr("Assistant settings come with the assistant connections.")),
                symbol_icon(QStringLiteral("sparkles"), ink), tr("AI Assistant"));

  follow_model();
  connect(&facts_, &appmodel::CoreFacts::settings_tab_changed, this, &SettingsWindow::follow_model);
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    if (following_ || index < 0) return;
    actions_.pick_settings_tab(static_cast<appmodel::SettingsTab>(index));
  });
}

void SettingsWindow::follow_model() {
  following_ = true;
  tabs_->setCurrentIndex(static_cast<int>(facts_.settings_tab()));
  following_ = false;
}

}  // namespace veltrix::ui
