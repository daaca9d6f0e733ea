#pragma once
// GeneralSettingsView: the settings window's General tab, 520 wide and as
// tall as its content: the temperature unit ("temperatureUnit"), the shop's
// line on repair sheets ("repairSheetShop"), the app's update checks with its
// version and "Check Now", the PID library check ("checkPidLibraryUpdates")
// with the installed version and when it was last checked, and "Show PID
// Library…", and above them what the settings store has to say (a file that
// did not read, changes that will not be kept; hidden while there is
// nothing). Every control writes its setting at once; the installed version
// is asked of the engine again each time the tab shows. GUI thread.

#include <functional>

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include "veltrix/appmodel/models_fwd.hpp"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace veltrix::appmodel {
class AppUpdater;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class GeneralSettingsView final : public QWidget {
  Q_OBJECT

 public:
  // What the tab reads and writes: the temperature unit through the core,
  // the locale through the connection, the shop's line through repair and
  // the PID library's check through the library.
  struct Models {
    const appmodel::CoreFacts& facts;
    appmodel::CoreActions& actions;
    appmodel::ConnectModel& connect;
    appmodel::LibraryModel& library;
    appmodel::RepairModel& repair;

    // The same, handed out by the core (any type with the core's accessors).
    template <class Core>
    static Models of(Core& core) {
      return {core.facts(), core.actions(), core.connect_model(), core.library_model(),
              core.repair_model()};
    }
  };

  // `updater` may be null (updates unavailable); `open_help` shows a topic address.
  GeneralSettingsView(Models models, appmodel::AppUpdater* updater,
                      std::function<void(const QString&)> open_help, QWidget* parent = nullptr);

  // Reads the installed version and the last check again.
  void refresh();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* section(const QString& title, const QString& topic);
  void refresh_updates();
  void refresh_problem();

  Models models_;
  QPointer<appmodel::AppUpdater> updater_;
  std::function<void(const QString&)> open_help_;
  QLabel* settings_problem_;
  QComboBox* temperature_;
  QPlainTextEdit* shop_;
  QCheckBox* automatic_;
  QLabel* automatic_caption_;
  QLabel* feed_;
  QPushButton* check_now_;
  QLabel* installed_;
  QLabel* checked_;
};

}  // namespace veltrix::ui
