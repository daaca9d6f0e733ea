#pragma once
// CommandMenus: the menu bar's commands, placed as Linux programs have them:
// into the main window's File menu (the backup items and Settings… before
// Quit) and beside its View menu (Fixture before it; Help after it, ending
// with the updates and About) it puts one action per command, and after
// every change of a value the menus read it applies `menu_state`: titles,
// which of two items stands, enabling. File and Fixture shortcuts act in the
// main window only (a sheet window keeps its own Ctrl+S); those of Settings…,
// Quit, View and Help act in every window. Paced (set_pace, the program's
// windows), a run of changes is applied at most once per the pace's
// spacing; a menu opening or a command given applies what is waiting first.
// GUI thread.

#include <array>
#include <functional>
#include <vector>

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include "veltrix/ui/help/model_help_source.hpp"
#include "veltrix/ui/shell/menu_state.hpp"

class QAction;
class QMenu;
class QMenuBar;

namespace veltrix::appmodel {
class AppUpdater;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class HelpMenuSearch;
class RefreshLater;
class RefreshPace;
class UpdateOffer;

class CommandMenus final : public QObject {
  Q_OBJECT

 public:
  struct Actions {
    std::function<void(const QString& id)> open_window;  // "help", "licenses"
    std::function<void()> open_settings;
    std::function<void()> show_about;
  };

  // `file_menu` holds the Quit action, which stays last; `view_menu` is the
  // text-size menu. `updater` may be null: updates are then unavailable.
  CommandMenus(MenuModels models, appmodel::AppUpdater* updater, QMenuBar* bar, QMenu* file_menu,
               QMenu* view_menu, Actions actions, QObject* parent = nullptr);
  ~CommandMenus() override;

  QAction* action(MenuCommand command) const { return actions_[static_cast<std::size_t>(command)]; }
  QMenu* file_menu() const { return file_; }
  QMenu* fixture_menu() const { return fixture_; }
  // The Fixture menu's submenus, in order: the commands of one kind each.
  const std::vector<QMenu*>& fixture_submenus() const { return submenus_; }
  QMenu* help_menu() const { return help_; }
  HelpMenuSearch* help_search() const { return search_; }
  // Applies the current state now (also done after every change, or paced).
  void refresh();
  // Applies the changes at most once per `pace`'s spacing from now on.
  void set_pace(RefreshPace* pace);

 private:
  QAction* add(QMenu* menu, MenuCommand command, const char* name, QAction* before = nullptr);
  void trigger(MenuCommand command);
  void watch_loops();
  // A value the menus read changed: applied now, or paced.
  void changed();
  void apply();

  MenuModels models_;
  QPointer<appmodel::AppUpdater> updater_;
  Actions do_;
  std::array<QAction*, kMenuCommandCount> actions_{};
  QAction* recovery_divider_ = nullptr;
  QMenu* file_ = nullptr;
  QMenu* fixture_ = nullptr;
  QMenu* help_ = nullptr;
  std::vector<QMenu*> submenus_;  // the Fixture menu's, in order
  ModelHelpSource help_source_;
  HelpMenuSearch* search_ = nullptr;
  UpdateOffer* offer_ = nullptr;
  std::vector<QMetaObject::Connection> loop_watches_;
  RefreshLater* later_ = nullptr;  // once paced
};

}  // namespace veltrix::ui
