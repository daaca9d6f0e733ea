#include "veltrix/ui/shell/single_instance.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtCore/QVariantMap>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusContext>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusReply>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <system_error>
#include <utility>

namespace veltrix::ui {

namespace {

namespace fs = std::filesystem;

constexpr const char* kAppId = "org.veltrix.Veltrix";
constexpr const char* kApplicationInterface = "org.freedesktop.Application";
// How long a second start waits for the holder's answer.
constexpr int kAnswerMs = 5000;
// How often a second start looks again at a holder that has not answered or is ending.
constexpr int kLookAgainMs = 50;
// How long a test may hold a quit at most (VELTRIX_QUIT_HELD_WHILE).
constexpr int kHeldAtMostMs = 120000;
const QByteArray kShow = QByteArrayLiteral("show\n");
const QByteArray kShown = QByteArrayLiteral("shown\n");
constexpr const char* kRunning = "running";
constexpr const char* kEnding = "ending";
// The most of the lock file read: the process, the state and a socket's path.
constexpr qint64 kLockTextMost = 512;

QString object_path(const QString& name) {
  return QLatin1Char('/') + QString(name).replace(QLatin1Char('.'), QLatin1Char('/'));
}

// The folder as what it is: absolute, links resolved as far as the folder
// exists, no "." or "..", no trailing slash.
fs::path resolved(const fs::path& folder) {
  std::error_code ec;
  fs::path whole = fs::absolute(folder, ec);
  if (ec) whole = folder;
  fs::path named = fs::weakly_canonical(whole, ec);
  if (ec) named = whole.lexically_normal();
  if (!named.has_filename() && named.has_relative_path()) named = named.parent_path();
  return named;
}

// The part of the name that tells settings folders apart: empty for the home's own.
QString folder_mark(const fs::path& settings_folder) {
  const fs::path folder = resolved(settings_folder);
  const fs::path own = resolved(fs::path(QDir::homePath().toStdString()) / ".config" / "Veltrix");
  if (folder == own) return {};
  const QByteArray digest =
      QCryptographicHash::hash(QByteArray::fromStdString(folder.string()), QCryptographicHash::Sha256);
  return QString::fromLatin1(digest.toHex().left(12));
}

void say(const QString& text) { std::fprintf(stderr, "veltrix: %s\n", qPrintable(text)); }

QString error_text(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// What the lock file says of its holder: its process, whether it is
// ending, and where it listens (none in a file a copy of before wrote: it
// listened beside the lock).
struct Holder {
  QString pid;
  bool ending = false;
  QString socket_path;
};

// A process that is there (one of another user's counts: it is there).
bool alive(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

// "ending" is believed only of a process that is there: the mark a copy
// that has ended left is read by a start that finds the lock just taken
// by a new copy that has not yet written its own.
Holder read_holder(const QString& lock_path) {
  QFile file(lock_path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QByteArray line = file.read(kLockTextMost);
  if (const auto end = line.indexOf('\n'); end >= 0) line.truncate(end);
  // "<process> <state>[ <socket>]": the socket's path is the rest of the line, spaces and all.
  const auto first_space = line.indexOf(' ');
  const auto second_space = first_space < 0 ? -1 : line.indexOf(' ', first_space + 1);
  Holder holder;
  holder.pid = QString::fromLatin1(line.left(first_space < 0 ? line.size() : first_space)).trimmed();
  const QByteArray state =
      first_space < 0 ? QByteArray() : line.mid(first_space + 1, second_space < 0 ? -1 : second_space - first_space - 1);
  if (second_space >= 0) holder.socket_path = QFile::decodeName(line.mid(second_space + 1));
  bool number = false;
  const auto pid = static_cast<pid_t>(holder.pid.toLongLong(&number));
  holder.ending = state.trimmed() == kEnding && number && alive(pid);
  return holder;
}

// Whether a local socket's path fits an address (sun_path, with room for
// the ending zero and the one an abstract name leads with).
bool fits(const QString& socket_path) {
  return static_cast<std::size_t>(QFile::encodeName(socket_path).size()) + 2 <= sizeof(sockaddr_un::sun_path);
}

// Whether the other end of a connected local socket is this user's process.
bool same_user(qintptr descriptor) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return descriptor >= 0 &&
         ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
         peer.uid == ::geteuid();
}

// Where a copy listens whose runtime folder is too long for a socket's
// address beside its lock: a folder of this user's own in the temporary
// folder (TMPDIR's, or /tmp when that is too long too), the socket named
// after the lock it answers for. The lock file says where, so a second start
// finds it whatever its own temporary folder.
QString short_socket_path(const QString& lock_path) {
  const QByteArray digest = QCryptographicHash::hash(QFile::encodeName(lock_path), QCryptographicHash::Sha256);
  const QString name = QStringLiteral("veltrix-%1/%2.sock")
                           .arg(static_cast<qulonglong>(::geteuid()))
                           .arg(QString::fromLatin1(digest.toHex().left(16)));
  for (const QString& temporary : {QDir::tempPath(), QStringLiteral("/tmp")})
    if (const QString path = QDir(temporary).filePath(name); fits(path)) return path;
  return {};
}

// Makes `folder` this user's own and private to it: made (mode 0700) when it
// is not there; one that is must be a folder, not a link, and this user's,
// and is made private when it was not. Empty when so, else why not.
QString made_private(const QString& folder) {
  const QByteArray path = QFile::encodeName(folder);
  if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return error_text(errno);
  struct stat seen {};
  if (::lstat(path.constData(), &seen) != 0) return error_text(errno);
  if (!S_ISDIR(seen.st_mode)) return QStringLiteral("not a folder");
  if (seen.st_uid != ::geteuid()) return QStringLiteral("another user's folder");
  if ((seen.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0) return error_text(errno);
  return {};
}

// The lock just taken is this copy's, so the copy that held it before has
// ended: a socket it left where the lock file says (a copy killed does not
// tidy) goes, when it lies elsewhere than this copy's own (its temporary
// folder was another; this copy's own goes as it listens). Only a socket of
// this user's is removed, whatever the file says.
void remove_left_socket(const QString& lock_path, const QString& own_socket_path) {
  const QString left = read_holder(lock_path).socket_path;
  if (left.isEmpty() || left == own_socket_path) return;
  const QByteArray path = QFile::encodeName(left);
  struct stat seen {};
  if (::lstat(path.constData(), &seen) != 0 || !S_ISSOCK(seen.st_mode) || seen.st_uid != ::geteuid()) return;
  (void)::unlink(path.constData());
}

// Asks the holder's socket to show its window; true once it said it did.
bool ask_on_socket(const QString& socket_path, int within_ms) {
  if (within_ms <= 0) return false;
  QElapsedTimer waited;
  waited.start();
  QLocalSocket socket;
  socket.connectToServer(socket_path);
  if (!socket.waitForConnected(within_ms)) return false;
  if (!same_user(socket.socketDescriptor())) return false;  // not a copy of ours, whatever it would say
  socket.write(kShow);
  socket.flush();
  QByteArray answer;
  while (!answer.contains('\n') && waited.elapsed() < within_ms &&
         socket.waitForReadyRead(static_cast<int>(within_ms - waited.elapsed())))
    answer += socket.readAll();
  return answer == kShown;
}

}  // namespace

// org.freedesktop.Application on the bus: Activate shows the window, unless
// this copy has begun to quit (an error then: the asking start runs once
// this one has ended).
class ApplicationAdaptor final : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

 public:
  explicit ApplicationAdaptor(SingleInstance* instance) : QObject(instance), instance_(instance) {}

 public Q_SLOTS:
  void Activate(const QVariantMap& platform_data) {
    Q_UNUSED(platform_data);
    if (instance_->ending_) {
      sendErrorReply(QDBusError::Failed, QStringLiteral("Veltrix is ending"));
      return;
    }
    instance_->asked_to_show();
  }

 private:
  SingleInstance* instance_;
};

struct SingleInstance::Places {
  QString name;         // on the session bus
  QString lock_path;    // empty without a runtime folder
  QString socket_path;  // where this copy listens once first: beside the lock when that fits, else short_socket_path
  QString apart;        // the folder of a socket not beside the lock, made private to this user
};

QString SingleInstance::name_for(const std::filesystem::path& settings_folder) {
  const QString mark = folder_mark(settings_folder);
  return mark.isEmpty() ? QString::fromLatin1(kAppId) : QString::fromLatin1(kAppId) + QStringLiteral(".s") + mark;
}

SingleInstance::SingleInstance(const std::filesystem::path& settings_folder, QObject* parent) : QObject(parent) {
  const QString mark = folder_mark(settings_folder);
  Places places;
  places.name = name_for(settings_folder);
  if (const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation); !folder.isEmpty()) {
    const QString stem = mark.isEmpty() ? QStringLiteral("veltrix") : QStringLiteral("veltrix-") + mark;
    places.lock_path = QDir(folder).filePath(stem + QStringLiteral(".lock"));
    places.socket_path = QDir(folder).filePath(stem + QStringLiteral(".sock"));
    if (!fits(places.socket_path)) {
      places.socket_path = short_socket_path(places.lock_path);
      places.apart = QFileInfo(places.socket_path).path();
    }
  }
  if (!places.lock_path.isEmpty() && claim_lock(places)) return;
  claim_bus_alone(places.name);
}

SingleInstance::~SingleInstance() {
  if (server_) server_->close();
  if (lock_fd_ >= 0) ::close(lock_fd_);  // the lock goes with it
}

void SingleInstance::asked_to_show() {
  say(QStringLiteral("a second start was handed over to this one; its window is raised"));
  Q_EMIT show_asked();
}

bool SingleInstance::claim_lock(const Places& places) {
  const int fd = ::open(QFile::encodeName(places.lock_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    say(QStringLiteral("cannot make sure this is the only copy: %1: %2").arg(places.lock_path, error_text(errno)));
    return false;
  }
  lock_fd_ = fd;
  socket_path_ = places.socket_path;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    remove_left_socket(places.lock_path, places.socket_path);
    mark(kRunning);  // at once: what the file said was of the copy before
    become_first(places);
    return true;
  }
  const int error = errno;
  if (error != EWOULDBLOCK) {
    say(QStringLiteral("cannot make sure this is the only copy: %1: %2").arg(places.lock_path, error_text(error)));
    ::close(std::exchange(lock_fd_, -1));
    return false;
  }
  wait_on_holder(places);
  return true;
}

void SingleInstance::become_first(const Places& places) {
  // The name on the bus too, for the desktop's way of asking: one held by
  // another copy (one whose runtime folder lies elsewhere) means that one
  // runs. A name a copy killed a moment ago held is let go by the bus once
  // it has seen it gone.
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (bus.isConnected() && bus.interface() != nullptr) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
      const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> registered = bus.interface()->registerService(
          places.name, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
      if (!registered.isValid()) break;  // a bus that does not answer: the lock alone
      if (registered.value() == QDBusConnectionInterface::ServiceRegistered) {
        auto* adaptor = new ApplicationAdaptor(this);
        if (bus.registerObject(object_path(places.name), adaptor, QDBusConnection::ExportAllSlots))
          bus_name_ = places.name;
        else
          say(QStringLiteral("a second start cannot be handed over to this one on the session bus (%1 is not offered "
                             "there)")
                  .arg(object_path(places.name)));
        break;
      }
      const auto left = static_cast<int>(kAnswerMs - waited.elapsed());
      if (ask_on_bus(places.name, left)) {
        role_ = Role::HandedOver;
        ::close(std::exchange(lock_fd_, -1));
        say(QStringLiteral("Veltrix is already running (%1 on the session bus); its window was raised, and this "
                           "start ends")
                .arg(places.name));
        return;
      }
      if (waited.elapsed() >= kAnswerMs) {
        role_ = Role::Unanswered;
        ::close(std::exchange(lock_fd_, -1));
        say(QStringLiteral("Veltrix is already running (%1 on the session bus) but did not answer; this start ends")
                .arg(places.name));
        return;
      }
      QThread::msleep(kLookAgainMs);
    }
  }
  role_ = Role::First;
  listen(places);
}

void SingleInstance::wait_on_holder(const Places& places) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  const bool with_bus = bus.isConnected() && bus.interface() != nullptr;
  QElapsedTimer waited;
  waited.start();
  qint64 limit = kAnswerMs;
  bool waiting_for_end = false;
  Holder holder;
  for (;;) {
    if (::flock(lock_fd_, LOCK_EX | LOCK_NB) == 0) {  // the holder has ended
      remove_left_socket(places.lock_path, places.socket_path);
      mark(kRunning);
      if (waiting_for_end) say(QStringLiteral("the copy that was ending has ended; this start runs"));
      become_first(places);
      return;
    }
    holder = read_holder(places.lock_path);
    if (holder.ending) {
      if (!waiting_for_end) {
        waiting_for_end = true;
        limit = waited.elapsed() + std::chrono::milliseconds(kEndingLimit).count();
        say(QStringLiteral("Veltrix on these settings is ending (process %1); this start waits up to %2 s for it to "
                           "end, then runs")
                .arg(holder.pid)
                .arg(kEndingLimit.count()));
      }
    } else {
      const auto left = static_cast<int>(std::min<qint64>(limit - waited.elapsed(), kAnswerMs));
      if (with_bus && ask_on_bus(places.name, left)) {
        role_ = Role::HandedOver;
        say(QStringLiteral("Veltrix is already running (%1 on the session bus); its window was raised, and this "
                           "start ends")
                .arg(places.name));
        break;
      }
      // Where the holder says it listens; a file that says nothing yet (or a
      // copy of before's) is asked where this one would listen.
      const QString socket_path = holder.socket_path.isEmpty() ? places.socket_path : holder.socket_path;
      if (ask_on_socket(socket_path, static_cast<int>(std::min<qint64>(limit - waited.elapsed(), kAnswerMs)))) {
        role_ = Role::HandedOver;
        say(QStringLiteral("Veltrix is already running (it holds %1); its window was raised, and this start ends")
                .arg(places.lock_path));
        break;
      }
    }
    if (waited.elapsed() >= limit) {
      role_ = Role::Unanswered;
      if (holder.ending)
        say(QStringLiteral("Veltrix on these settings (process %1) was ending but did not end within %2 s; this start "
                           "ends")
                .arg(holder.pid)
                .arg(kEndingLimit.count()));
      else
        say(QStringLiteral("Veltrix is already running (it holds %1) but did not answer at %2; this start ends")
                .arg(places.lock_path, holder.socket_path.isEmpty() ? places.socket_path : holder.socket_path));
      break;
    }
    QThread::msleep(kLookAgainMs);
  }
  ::close(std::exchange(lock_fd_, -1));
}

bool SingleInstance::claim_bus_alone(const QString& name) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || bus.interface() == nullptr) return false;
  const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> registered = bus.interface()->registerService(
      name, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
  if (!registered.isValid()) return false;  // a bus that does not answer: nothing decides
  if (registered.value() == QDBusConnectionInterface::ServiceRegistered) {
    auto* adaptor = new ApplicationAdaptor(this);
    if (bus.registerObject(object_path(name), adaptor, QDBusConnection::ExportAllSlots))
      bus_name_ = name;
    else
      say(QStringLiteral("a second start cannot be handed over to this one (%1 is not offered on the session bus)")
              .arg(object_path(name)));
    role_ = Role::First;
    return true;
  }
  if (ask_on_bus(name, kAnswerMs)) {
    role_ = Role::HandedOver;
    say(QStringLiteral("Veltrix is already running (%1 on the session bus); its window was raised, and this start "
                       "ends")
            .arg(name));
  } else {
    role_ = Role::Unanswered;
    say(QStringLiteral("Veltrix is already running (%1 on the session bus) but did not answer; this start ends")
            .arg(name));
  }
  return true;
}

bool SingleInstance::ask_on_bus(const QString& name, int within_ms) {
  if (within_ms <= 0) return false;
  QDBusMessage call = QDBusMessage::createMethodCall(name, object_path(name), QString::fromLatin1(kApplicationInterface),
                                                     QStringLiteral("Activate"));
  call << QVariantMap{};
  call.setAutoStartService(false);  // a copy the bus would start is not one that runs
  const QDBusMessage answer = QDBusConnection::sessionBus().call(call, QDBus::Block, within_ms);
  return answer.type() == QDBusMessage::ReplyMessage;
}

void SingleInstance::listen(const Places& places) {
  const QString& socket_path = places.socket_path;
  if (socket_path.isEmpty()) return;
  if (!places.apart.isEmpty()) {
    if (const QString why = made_private(places.apart); !why.isEmpty()) {
      say(QStringLiteral("a second start cannot be handed over to this one (%1: %2)").arg(places.apart, why));
      return;
    }
  }
  // The lock is ours: a socket left by a copy that ended without tidying goes.
  QLocalServer::removeServer(socket_path);
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(socket_path)) {
    say(QStringLiteral("a second start cannot be handed over to this one (%1: %2)")
            .arg(socket_path, server_->errorString()));
    return;
  }
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* asking = server_->nextPendingConnection()) {
      connect(asking, &QLocalSocket::disconnected, asking, &QObject::deleteLater);
      connect(asking, &QLocalSocket::readyRead, asking, [this, asking] {
        if (!asking->readAll().contains('\n')) return;
        if (!same_user(asking->socketDescriptor())) {  // not one of this user's starts
          asking->disconnectFromServer();
          return;
        }
        // Ending: no answer, so the asking start waits for this one to end.
        if (!ending_) asking->write(kShown);
        asking->disconnectFromServer();
        if (!ending_) asked_to_show();
      });
    }
  });
}

// The lock file names its holder, says whether it is ending and where it
// listens (a path too long for beside the lock is elsewhere). Written
// over and cut to length, so a reader sees one state or the other whole.
void SingleInstance::mark(const char* state) {
  if (lock_fd_ < 0) return;
  QByteArray text = QByteArray::number(static_cast<qint64>(::getpid())) + ' ' + state;
  if (!socket_path_.isEmpty()) text += ' ' + QFile::encodeName(socket_path_);
  text += '\n';
  if (::pwrite(lock_fd_, text.constData(), static_cast<size_t>(text.size()), 0) == text.size())
    (void)::ftruncate(lock_fd_, text.size());
}

void SingleInstance::quit_begun() {
  if (ending_) return;
  ending_ = true;
  if (role_ != Role::First) return;
  if (server_) server_->close();  // the socket's file goes with it
  if (!bus_name_.isEmpty()) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(object_path(bus_name_));
    // Not waited for: the bus takes it in order, before anything this
    // copy says later.
    QDBusMessage release = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReleaseName"));
    release << bus_name_;
    (void)bus.send(release);
    bus_name_.clear();
  }
  mark(kEnding);
  // A test's hold on this moment: the lock is held and marked ending,
  // nothing of the quit has run yet, and the events go on being taken as
  // they are while a quit waits for the line (a second start's asking
  // among them).
  const QString held = qEnvironmentVariable("VELTRIX_QUIT_HELD_WHILE");
  if (held.isEmpty() || !QFile::exists(held)) return;
  say(QStringLiteral("the quit is held while %1 is there (VELTRIX_QUIT_HELD_WHILE)").arg(held));
  QElapsedTimer waited;
  waited.start();
  QEventLoop holding;
  QTimer look;
  connect(&look, &QTimer::timeout, &holding, [&] {
    if (!QFile::exists(held) || waited.elapsed() >= kHeldAtMostMs) holding.quit();
  });
  look.start(20);
  holding.exec();
}

}  // namespace veltrix::ui

#include "single_instance.moc"
