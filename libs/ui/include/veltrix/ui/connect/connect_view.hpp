#pragma once
// ConnectView: the connect dialog, where the technician picks what the bench
// talks to: a USB DMX widget on a serial port (likely widgets marked), the
// universes Art-Net nodes offer (polled in the background; ports with RDM
// off unticked; more universes typed by hand), or a simulator. A fixed
// 520-wide sheet, made afresh at each presentation; only the user defaults
// "connectKind", "artnetAddress" and "checkPidLibraryUpdates" outlive it.
// It hands the choice to the model, which closes it; whenever it goes away
// it clears the model's connect error. A poll still running when it goes
// finishes and its answer is dropped. GUI thread.

#include <QtCore/QFuture>
#include <QtCore/QPointer>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/connect/connect_dialog_calls.hpp"
#include "veltrix/enttec/port_info.hpp"
#include "veltrix/ui/connect/connect_rules.hpp"

namespace veltrix::appmodel {
class ConnectModel;
class LibraryModel;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class EmptyState;

class ConnectView final : public QDialog {
  Q_OBJECT

 public:
  // Where the ports and the node ports come from: the model's calls, or a test's.
  struct Sources {
    std::function<QFuture<std::vector<session::PortInfo>>()> ports;
    std::function<QFuture<std::vector<session::UniverseRow>>(const std::optional<std::string>& address, bool simulated)>
        poll;
    static Sources of(appmodel::ConnectModel& connect);
  };

  // `open_help` shows a help topic address; `library` keeps whether
  // connecting checks for a newer parameter library; `facts` gives the
  // temperature unit failures are told in.
  ConnectView(const appmodel::CoreFacts& facts, appmodel::ConnectModel& connect, appmodel::LibraryModel& library,
              std::function<void(const QString&)> open_help, QWidget* parent = nullptr);
  ConnectView(const appmodel::CoreFacts& facts, appmodel::ConnectModel& connect, appmodel::LibraryModel& library,
              Sources sources, std::function<void(const QString&)> open_help, QWidget* parent = nullptr);

  ConnectKind kind() const { return kind_; }
  // Shows another kind, as the picker does.
  void set_kind(ConnectKind kind);
  // Lists the serial ports again ("Refresh").
  void load();
  // Asks the nodes at the address in the field which universes they serve;
  // nothing while a poll runs.
  void poll();
  // "Connect".
  void connect_chosen();

  const std::vector<session::PortInfo>& ports() const { return ports_; }
  const std::optional<std::string>& selected_port() const { return selected_port_; }
  bool shows_other_ports() const { return show_other_ports_; }
  const std::vector<session::UniverseRow>& found() const { return found_; }
  const std::set<std::int64_t>& chosen() const { return chosen_; }
  bool polling() const { return polling_; }
  // A port listing is under way.
  bool loading() const { return loading_ > 0; }
  bool polled() const { return polled_; }
  // Ticks or unticks every row of universe `universe`.
  void set_chosen(std::int64_t universe, bool ticked);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void appear();
  void ports_listed(QFuture<std::vector<session::PortInfo>> listing);
  void poll_answered(QFuture<std::vector<session::UniverseRow>> answer);
  void fill_ports();
  void fill_universes();
  void refresh();
  // Where the technician acts first: the address field for Art-Net, the
  // port list once it lists a port, else Use Simulator.
  QWidget* keyboard_home() const;
  // Puts the keyboard there when it is still where the dialog last put it,
  // nowhere, or on a control now hidden or off; `moved` puts it there anyway.
  void place_keyboard(bool moved = false);
  std::string error_text(const std::exception_ptr& failure) const;

  const appmodel::CoreFacts& facts_;
  appmodel::ConnectModel& connect_model_;
  appmodel::LibraryModel& library_;
  Sources sources_;
  std::function<void(const QString&)> open_help_;
  const bool simulated_poll_;
  bool appeared_ = false;

  ConnectKind kind_ = ConnectKind::Widget;
  std::vector<session::PortInfo> ports_;
  std::optional<std::string> selected_port_;
  std::optional<std::string> load_error_;
  bool show_other_ports_ = false;
  std::vector<session::UniverseRow> found_;
  std::set<std::int64_t> chosen_;
  bool polling_ = false;
  bool polled_ = false;
  std::optional<std::string> poll_error_;
  bool filling_ = false;
  int loading_ = 0;
  QPointer<QWidget> placed_;  // where the dialog last put the keyboard

  QToolButton* help_;
  QButtonGroup* kinds_;
  QLabel* explanation_;
  QWidget* error_box_;
  QLabel* error_text_;
  QStackedWidget* part_;
  QTreeWidget* port_list_;
  EmptyState* no_ports_;
  QLineEdit* address_;
  QListWidget* universe_list_;
  QWidget* asking_;
  EmptyState* no_nodes_;
  QLineEdit* others_;
  QCheckBox* check_library_;
  QPushButton* refresh_;
  QPushButton* simulator_;
  QPushButton* look_;
  QPushButton* simulated_rig_;
  QPushButton* cancel_;
  QPushButton* connect_;
};

}  // namespace veltrix::ui
