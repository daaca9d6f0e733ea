#pragma once
// PrivateBus: a D-Bus message bus of a test's own, a `dbus-daemon` started
// on a socket in a temporary folder with no services to activate and every
// name allowed, ended with the test. Tests put stand-ins of desktop services
// on it (in this process, or `python3-dbusmock` in another) and hand its
// connections to the code under test instead of the session or system bus.
//
//   PrivateBus bus;
//   QDBusConnection connection = bus.connect("services");

#include <memory>

#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtDBus/QDBusConnection>

namespace veltrix::testing {

class PrivateBus {
 public:
  // Starts the daemon and waits for its address; std::runtime_error when it does not start.
  PrivateBus();
  ~PrivateBus();
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  const QString& address() const { return address_; }
  // A new connection to the bus under the connection name `name` (unique per test program).
  QDBusConnection connect(const QString& name);
  // Starts `python3 -m dbusmock` with `arguments`, its system and session
  // bus both this one, and waits until `service` is on the bus;
  // std::runtime_error when there is no Python with dbusmock or the service never came.
  void start_mock(const QString& service, const QStringList& arguments);

 private:
  QTemporaryDir dir_;
  QProcess daemon_;
  QString address_;
  std::unique_ptr<QProcess> mock_;
  QStringList connection_names_;
};

}  // namespace veltrix::testing
