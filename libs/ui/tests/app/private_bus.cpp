// PrivateBus: a dbus-daemon of the test's own, and dbusmock on it.

#include "app/private_bus.hpp"

#include <stdexcept>

#include <QtCore/QFile>
#include <QtCore/QProcessEnvironment>
#include <QtDBus/QDBusConnectionInterface>
#include <QtTest/QTest>

namespace veltrix::testing {
namespace private_bus {

// Runs a dbus-daemon on a socket in a temporary folder and, on request, a dbusmock process that
// talks to it. The constructor writes the daemon's config, starts it and reads the address it
// prints; every connection and the mock depend on that address. Connection names are recorded so
// that the destructor can close them, after ending the mock and before ending the daemon. This
// limit applies to each wait separately, so a whole start can take longer.
constexpr int kStartMs = 20000;

// A session-type bus listening in `folder`: no service activation, every
// name may be owned and every message sent.
QByteArray bus_config(const QString& folder) {
  // The path goes into XML, so it is escaped: a folder `/tmp/a&b` is written as `/tmp/a&amp;b`.
  return QStringLiteral(
             "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
             "<busconfig>\n"
             "  <type>session</type>\n"
             "  <listen>unix:dir=%1</listen>\n"
             "  <auth>EXTERNAL</auth>\n"
             "  <policy context=\"default\">\n"
             "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
             "    <allow eavesdrop=\"true\"/>\n"
             "    <allow own=\"*\"/>\n"
             "  </policy>\n"
             "</busconfig>\n")
      .arg(folder.toHtmlEscaped())
      .toUtf8();
}

// The first Python that has dbusmock: the one on PATH, else the system's own.
QString python_with_dbusmock() {
  for (const QString& candidate : {QStringLiteral("python3"), QStringLiteral("/usr/bin/python3")}) {
    QProcess probe;
    probe.start(candidate, {QStringLiteral("-c"), QStringLiteral("import dbusmock")});
    // A candidate that cannot be started also makes waitForFinished return false, so a missing
    // `python3` just moves on to the next one.
    if (probe.waitForFinished(kStartMs) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
      return candidate;
  }
  throw std::runtime_error("no python3 with dbusmock (python3-dbusmock)");
}

}  // namespace private_bus
using namespace private_bus;

PrivateBus::PrivateBus() {
  if (!dir_.isValid()) throw std::runtime_error("no temporary folder for the bus");
  const QString config = dir_.filePath(QStringLiteral("bus.conf"));
  QFile file(config);
  if (!file.open(QIODevice::WriteOnly) || file.write(bus_config(dir_.path())) < 0)
    throw std::runtime_error("cannot write " + config.toStdString());
  // Closing flushes the buffered text to disk; the daemon reads the file as soon as it starts.
  file.close();
  daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config,
                                                QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
  // A throw from here on skips the destructor, but daemon_ is already built and QProcess kills its
  // process when destroyed.
  if (!daemon_.waitForStarted(kStartMs)) throw std::runtime_error("dbus-daemon did not start");
  // One read may bring only part of the line, so this loops until a newline has arrived; a timeout
  // or the daemon's exit ends it with its error output.
  while (!daemon_.canReadLine())
    if (!daemon_.waitForReadyRead(kStartMs))
      throw std::runtime_error("dbus-daemon gave no address: " + daemon_.readAllStandardError().toStdString());
  address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
}

PrivateBus::~PrivateBus() {
  if (mock_) {
    mock_->terminate();
    if (!mock_->waitForFinished(kStartMs)) mock_->kill();
    mock_->waitForFinished(kStartMs);
  }
  // Qt keeps named connections in a process-wide table, so they last until removed by name.
  for (const QString& name : connection_names_) QDBusConnection::disconnectFromBus(name);
  daemon_.terminate();
  if (!daemon_.waitForFinished(kStartMs)) daemon_.kill();
  daemon_.waitForFinished(kStartMs);
}

QDBusConnection PrivateBus::connect(const QString& name) {
  connection_names_.push_back(name);
  return QDBusConnection::connectToBus(address_, name);
}

void PrivateBus::start_mock(const QString& service, const QStringList& arguments) {
  // One mock at a time: a second call destroys the earlier QProcess, which kills its process.
  mock_ = std::make_unique<QProcess>();
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address_);
  environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
  mock_->setProcessEnvironment(environment);
  mock_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  mock_->start(python_with_dbusmock(), QStringList{QStringLiteral("-m"), QStringLiteral("dbusmock")} + arguments);
  if (!mock_->waitForStarted(kStartMs)) throw std::runtime_error("dbusmock did not start");
  QDBusConnection watcher = connect(QStringLiteral("private-bus-watch-") + service);
  // Polls while events keep being processed, since a started process does not yet own its bus
  // name.
  if (!QTest::qWaitFor([&] { return watcher.interface()->isServiceRegistered(service).value(); }, kStartMs))
    throw std::runtime_error("dbusmock never put " + service.toStdString() + " on the bus");
}

}  // namespace veltrix::testing
