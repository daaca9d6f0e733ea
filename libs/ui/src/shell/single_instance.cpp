#include "veltrix/ui/shell/single_instance.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QThread>
#include <QtCore/QVariantMap>
#include <QtDBus/QDBusAbstractAdaptor>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusReply>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>
#include <cerrno>
#include <cstring>
#include <cstdio>

namespace veltrix::ui {

namespace {

constexpr const char* kAppId = "org.veltrix.Veltrix";
constexpr const char* kApplicationInterface = "org.freedesktop.Application";
// How long a second start waits for the first one's answer.
constexpr int kAnswerMs = 5000;
const QByteArray kShow = QByteArrayLiteral("show\n");
const QByteArray kShown = QByteArrayLiteral("shown\n");

QString object_path(const QString& name) {
  return QLatin1Char('/') + QString(name).replace(QLatin1Char('.'), QLatin1Char('/'));
}

// The part of the name that tells settings folders apart: empty for the home's own.
QString folder_mark(const std::filesystem::path& settings_folder) {
  const std::filesystem::path folder = std::filesystem::absolute(settings_folder).lexically_normal();
  const std::filesystem::path own =
      (std::filesystem::path(QDir::homePath().toStdString()) / ".config" / "Veltrix").lexically_normal();
  if (folder == own) return {};
  const QByteArray digest =
      QCryptographicHash::hash(QByteArray::fromStdString(folder.string()), QCryptographicHash::Sha256);
  return QString::fromLatin1(digest.toHex().left(12));
}

void say(const QString& text) { std::fprintf(stderr, "veltrix: %s\n", qPrintable(text)); }

}  // namespace

// org.freedesktop.Application on the bus: Activate shows the window.
class ApplicationAdaptor final : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

 public:
  explicit ApplicationAdaptor(SingleInstance* instance) : QDBusAbstractAdaptor(instance), instance_(instance) {}

 public Q_SLOTS:
  void Activate(const QVariantMap& platform_data) {
    Q_UNUSED(platform_data);
    instance_->asked_to_show();
  }

 private:
  SingleInstance* instance_;
};

QString SingleInstance::name_for(const std::filesystem::path& settings_folder) {
  const QString mark = folder_mark(settings_folder);
  return mark.isEmpty() ? QString::fromLatin1(kAppId) : QString::fromLatin1(kAppId) + QStringLiteral(".s") + mark;
}

SingleInstance::SingleInstance(const std::filesystem::path& settings_folder, QObject* parent) : QObject(parent) {
  const QString name = name_for(settings_folder);
  if (claim_bus(name)) return;
  const QString mark = folder_mark(settings_folder);
  claim_lock(mark.isEmpty() ? QStringLiteral("veltrix") : QStringLiteral("veltrix-") + mark);
}

SingleInstance::~SingleInstance() {
  if (server_) server_->close();
  if (lock_fd_ >= 0) ::close(lock_fd_);  // the lock goes with it
}

void SingleInstance::asked_to_show() {
  say(QStringLiteral("a second start was handed over to this one; its window is raised"));
  Q_EMIT show_asked();
}

bool SingleInstance::claim_bus(const QString& name) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || bus.interface() == nullptr) return false;
  const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> registered = bus.interface()->registerService(
      name, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
  if (!registered.isValid()) return false;  // a bus that does not answer: the lock decides
  if (registered.value() == QDBusConnectionInterface::ServiceRegistered) {
    new ApplicationAdaptor(this);
    if (!bus.registerObject(object_path(name), this, QDBusConnection::ExportAdaptors))
      say(QStringLiteral("a second start cannot be handed over to this one (%1 is not offered on the session bus)")
              .arg(object_path(name)));
    role_ = Role::First;
    return true;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(name, object_path(name), QString::fromLatin1(kApplicationInterface),
                                                     QStringLiteral("Activate"));
  call << QVariantMap{};
  const QDBusMessage answer = bus.call(call, QDBus::Block, kAnswerMs);
  if (answer.type() == QDBusMessage::ReplyMessage) {
    role_ = Role::HandedOver;
    say(QStringLiteral("Veltrix is already running (%1 on the session bus); its window was raised, and this start "
                       "ends")
            .arg(name));
  } else {
    role_ = Role::Unanswered;
    say(QStringLiteral("Veltrix is already running (%1 on the session bus) but did not answer (%2); this start ends")
            .arg(name, answer.errorMessage()));
  }
  return true;
}

bool SingleInstance::claim_lock(const QString& stem) {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) return false;
  const QString lock_path = QDir(folder).filePath(stem + QStringLiteral(".lock"));
  const QString socket_path = QDir(folder).filePath(stem + QStringLiteral(".sock"));
  const int fd = ::open(QFile::encodeName(lock_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    say(QStringLiteral("cannot make sure this is the only copy: %1: %2").arg(lock_path, QString::fromLocal8Bit(std::strerror(errno))));
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    lock_fd_ = fd;
    role_ = Role::First;
    // The lock is ours: a socket left by a copy that ended without tidying goes.
    QLocalServer::removeServer(socket_path);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(socket_path)) {
      say(QStringLiteral("a second start cannot be handed over to this one (%1: %2)")
              .arg(socket_path, server_->errorString()));
      return true;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
      while (QLocalSocket* asking = server_->nextPendingConnection()) {
        connect(asking, &QLocalSocket::disconnected, asking, &QObject::deleteLater);
        connect(asking, &QLocalSocket::readyRead, asking, [this, asking] {
          if (!asking->readAll().contains('\n')) return;
          asking->write(kShown);
          asking->disconnectFromServer();
          asked_to_show();
        });
      }
    });
    return true;
  }
  const int error = errno;
  ::close(fd);
  if (error != EWOULDBLOCK) {
    say(QStringLiteral("cannot make sure this is the only copy: %1: %2").arg(lock_path, QString::fromLocal8Bit(std::strerror(error))));
    return false;
  }
  // The holder listens right after it took the lock: it may not have yet.
  QElapsedTimer waited;
  waited.start();
  QLocalSocket socket;
  QByteArray answer;
  while (waited.elapsed() < kAnswerMs) {
    socket.connectToServer(socket_path);
    if (socket.waitForConnected(kAnswerMs)) {
      socket.write(kShow);
      socket.flush();
      while (!answer.contains('\n') && waited.elapsed() < kAnswerMs && socket.waitForReadyRead(kAnswerMs))
        answer += socket.readAll();
      break;
    }
    QThread::msleep(100);
  }
  if (answer == kShown) {
    role_ = Role::HandedOver;
    say(QStringLiteral("Veltrix is already running (it holds %1); its window was raised, and this start ends")
            .arg(lock_path));
  } else {
    role_ = Role::Unanswered;
    say(QStringLiteral("Veltrix is already running (it holds %1) but did not answer at %2; this start ends")
            .arg(lock_path, socket_path));
  }
  return true;
}

}  // namespace veltrix::ui

#include "single_instance.moc"
