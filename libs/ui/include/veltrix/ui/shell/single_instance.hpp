#pragma once
// SingleInstance: the program runs once per settings folder. The first start
// holds a lock in the runtime folder for its life; a second start finds it
// held, hands over to the holder (its window is raised) and ends, as GNOME
// and KDE programs do. Two copies on one settings file would each keep a
// view of it of their own.
//
// The lock decides who runs, whatever the bus: a copy started with a
// session bus and one started without one (from a script, over ssh) meet at
// it. The holder listens on a local socket beside it (or, when the runtime
// folder's path leaves no room for a socket's address, 108 bytes, in a
// folder private to the user in the temporary folder) and, with a bus, also
// holds the program's name there (org.veltrix.Veltrix, whose
// org.freedesktop.Application Activate raises its window); a second start
// asks over the bus when it has one and the name is held, else over the
// socket. A copy whose runtime folder cannot hold the lock falls back to the
// bus's name alone.
//
// Settings folders are told apart by what they are, links resolved: a
// folder spelt through a link, with "..", with a trailing slash or as
// $HOME/.config/Veltrix names the one copy; one other than the home's own
// (XDG_CONFIG_HOME elsewhere, a test's folder) gets a name of its own.
//
// A copy that begins to quit (quit_begun) lets go of the name and stops
// answering on its socket before it releases the line, and marks the lock
// file as ending: a second start that finds it so waits for it to end (up
// to kEndingLimit, saying so) and then runs, rather than be handed over to
// a copy that is going. The lock file names its holder's process, says
// "running" or "ending" and then where its socket is ("<pid> running
// <path>"); a copy writes it as soon as it takes the lock, a second start
// asks at the socket it names (only a copy of this user's is believed), and
// "ending" is believed only of a process that is there (the word a copy
// that ended left behind is not its successor's). A copy killed leaves its
// socket: the next to take the lock removes it, where the file said,
// whatever its own temporary folder.
//
// VELTRIX_QUIT_HELD_WHILE=FILE holds that moment for a test: once it has
// let go the quitting copy goes on only when FILE is gone (said on stderr),
// taking its events meanwhile as a quit waiting for the line does.
//
//   SingleInstance instance(settings_folder);
//   if (instance.role() == SingleInstance::Role::HandedOver) return 0;   // said on stderr
//   if (instance.role() == SingleInstance::Role::Unanswered) return 1;   // why said on stderr
//   connect(&quit, &QuitHandshake::requested, &instance, &SingleInstance::quit_begun);
//   connect(&instance, &SingleInstance::show_asked, &window, [&] { raise(window); });

#include <QtCore/QObject>
#include <QtCore/QString>
#include <chrono>
#include <filesystem>

class QLocalServer;

namespace veltrix::ui {

class SingleInstance final : public QObject {
  Q_OBJECT

 public:
  enum class Role {
    First,       // this process holds the lock (or, without one, the name): it runs
    HandedOver,  // another copy holds it and was asked to show itself: end now (status 0)
    Unanswered,  // another copy holds it and neither answered nor ended in time: end now (status 1)
    Unclaimed,   // neither the lock nor the bus could be had: run
  };

  // How long a second start waits for a copy that is ending to end: past
  // the longest a quit takes (the line's release limit and the end's own
  // two seconds).
  static constexpr std::chrono::seconds kEndingLimit{10};

  // Claims the lock for the settings in `settings_folder` or hands over to
  // its holder; what happened is said on stderr unless this one is first.
  explicit SingleInstance(const std::filesystem::path& settings_folder, QObject* parent = nullptr);
  ~SingleInstance() override;

  Role role() const { return role_; }
  // The bus name (and, after its prefix, the lock file's stem) for these settings.
  static QString name_for(const std::filesystem::path& settings_folder);

 public Q_SLOTS:
  // The program has begun to quit: no hand-over is taken from now on (the
  // name let go, the socket closed, the lock marked ending); the lock itself
  // goes with the process. Once is enough; later calls do nothing.
  void quit_begun();

 Q_SIGNALS:
  // A second start asked this one to show its window.
  void show_asked();

 private:
  friend class ApplicationAdaptor;
  struct Places;
  bool claim_lock(const Places& places);
  void become_first(const Places& places);
  void wait_on_holder(const Places& places);
  bool claim_bus_alone(const QString& name);
  bool ask_on_bus(const QString& name, int within_ms);
  void listen(const Places& places);
  void mark(const char* state);
  void asked_to_show();

  Role role_ = Role::Unclaimed;
  int lock_fd_ = -1;
  QLocalServer* server_ = nullptr;
  QString bus_name_;    // the name held on the session bus, if any
  QString socket_path_;  // where this copy listens once first (said in the lock file)
  bool ending_ = false;
};

}  // namespace veltrix::ui
