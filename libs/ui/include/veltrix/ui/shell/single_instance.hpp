#pragma once
// SingleInstance: the program runs once per user's settings. The first start
// claims the program's name; a second start hands over to it (the first one's
// window is raised) and ends, as GNOME and KDE programs do. Two copies on one
// settings file would each keep a view of it of their own.
//
// With a session bus the name is the bus's unique name of the program
// (org.veltrix.Veltrix, org.freedesktop.Application's Activate asks the
// holder to show itself); without one (a bus that is not there or does not
// answer) a lock file in the runtime folder is held for the process's life,
// and a local socket beside it carries the request. A settings folder other
// than the home's own (XDG_CONFIG_HOME elsewhere, a test's folder) gets a
// name of its own, so programs on separate settings never meet.
//
//   SingleInstance instance(settings_folder);
//   if (instance.role() == SingleInstance::Role::HandedOver) return 0;   // said on stderr
//   if (instance.role() == SingleInstance::Role::Unanswered) return 1;
//   connect(&instance, &SingleInstance::show_asked, &window, [&] { raise(window); });

#include <QtCore/QObject>
#include <QtCore/QString>
#include <filesystem>
#include <memory>

class QLocalServer;

namespace veltrix::ui {

class SingleInstance final : public QObject {
  Q_OBJECT

 public:
  enum class Role {
    First,       // this process holds the name: it runs
    HandedOver,  // another copy holds it and was asked to show itself: end now (status 0)
    Unanswered,  // another copy holds it and did not answer: end now (status 1)
    Unclaimed,   // neither the bus nor the lock could be had: run
  };

  // Claims the name for the settings in `settings_folder` or hands over to
  // its holder; what happened is said on stderr unless this one is first.
  explicit SingleInstance(const std::filesystem::path& settings_folder, QObject* parent = nullptr);
  ~SingleInstance() override;

  Role role() const { return role_; }
  // The bus name (or the lock file's stem) for these settings.
  static QString name_for(const std::filesystem::path& settings_folder);

 Q_SIGNALS:
  // A second start asked this one to show its window.
  void show_asked();

 private:
  friend class ApplicationAdaptor;
  bool claim_bus(const QString& name);
  bool claim_lock(const QString& name);
  void asked_to_show();

  Role role_ = Role::Unclaimed;
  int lock_fd_ = -1;
  QLocalServer* server_ = nullptr;
};

}  // namespace veltrix::ui
