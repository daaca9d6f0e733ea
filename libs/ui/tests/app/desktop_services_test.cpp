// The Linux platform services against stand-ins of the desktop on buses of
// the test's own: reveal through a file manager and its fallback, the sleep
// inhibitor against dbusmock's logind, and a PDF read back by pdftotext.

#include "veltrix/ui/app/desktop_services.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusContext>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusUnixFileDescriptor>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMessageBox>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "app/private_bus.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::ui {
namespace desktop_services_test {

using veltrix::testing::wait_until;

QString local(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// Services whose buses are connections that never connected.
DesktopServices without_buses() {
  return DesktopServices(QDBusConnection(QStringLiteral("none-session")), QDBusConnection(QStringLiteral("none-system")));
}

// A file manager on the private bus: records each ShowItems, answers it or
// fails it.
class FileManagerStandIn final : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

 public:
  bool fail = false;
  std::vector<std::pair<QStringList, QString>> calls;

 public Q_SLOTS:
  void ShowItems(const QStringList& uris, const QString& startup_id) {
    calls.emplace_back(uris, startup_id);
    if (fail) sendErrorReply(QDBusError::Failed, QStringLiteral("no window today"));
  }
  // Answered after every earlier call: once its answer is in, theirs are too.
  void Settle() {}
};

// Records the addresses the desktop was asked to open, instead of opening them.
class OpenedUrls final : public QObject {
  Q_OBJECT

 public:
  OpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
  ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
  QList<QUrl> urls;

 public Q_SLOTS:
  void open(const QUrl& url) { urls.push_back(url); }
};

// Waits until the file manager's answers to everything `client` sent so far have been handled.
void settle(QDBusConnection client) {
  QDBusPendingCallWatcher done(client.asyncCall(QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("Settle"))));
  ASSERT_TRUE(wait_until([&] { return done.isFinished(); }));
  QCoreApplication::processEvents();
}

TEST(DesktopServicesReveal, FileManagerShowsTheItemElseTheFolderOpens) {
  struct Row {
    const char* name;
    const char* uri_tail;  // the item's URI after the folder's
    bool service, fails;
    bool folder_opened;
  };
  const Row rows[] = {
      {"sheet.pdf", "sheet.pdf", true, false, false},
      {"Repair sheet #1.pdf", "Repair%20sheet%20%231.pdf", true, false, false},
      {"L\xC3\xBC" "fter 100%.pdf", "L%C3%BCfter%20100%25.pdf", true, false, false},
      {"sheet.pdf", "sheet.pdf", true, true, true},     // the file manager answers an error
      {"sheet.pdf", nullptr, false, false, true},       // nobody owns the name
  };
  testing::TempDir dir;
  const QString folder_uri = QString::fromLatin1(QUrl::fromLocalFile(local(dir.path())).toEncoded());
  int round = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ++round;
    testing::PrivateBus bus;
    FileManagerStandIn file_manager;
    file_manager.fail = row.fails;
    QDBusConnection manager = bus.connect(QStringLiteral("file-manager-%1").arg(round));
    if (row.service) {
      ASSERT_TRUE(manager.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &file_manager,
                                         QDBusConnection::ExportAllSlots));
      ASSERT_TRUE(manager.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    }
    QDBusConnection client = bus.connect(QStringLiteral("reveal-client-%1").arg(round));
    OpenedUrls opened;
    DesktopServices services(client, QDBusConnection(QStringLiteral("none-system")));
    services.reveal_in_file_manager(local(dir.path() / row.name));
    if (row.service) {
      ASSERT_TRUE(wait_until([&] { return !file_manager.calls.empty(); }));
      settle(client);
      ASSERT_EQ(file_manager.calls.size(), 1u);
      ASSERT_EQ(file_manager.calls[0].first.size(), 1);
      EXPECT_EQ(file_manager.calls[0].first.front().toStdString(), (folder_uri + "/" + row.uri_tail).toStdString());
      EXPECT_EQ(file_manager.calls[0].second, QString());
    }
    if (row.folder_opened) {
      ASSERT_TRUE(wait_until([&] { return !opened.urls.empty(); }));
      EXPECT_EQ(opened.urls, QList<QUrl>{QUrl::fromLocalFile(local(dir.path()))});
    } else {
      EXPECT_TRUE(opened.urls.isEmpty()) << opened.urls.front().toString().toStdString();
    }
  }
}

TEST(DesktopServicesReveal, WithoutASessionBusTheFolderOpensAtOnce) {
  OpenedUrls opened;
  auto services = without_buses();
  services.reveal_in_file_manager(QStringLiteral("/var/tmp/readings/unit.json"));
  EXPECT_EQ(opened.urls, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/var/tmp/readings"))});
  for (QWidget* window : QApplication::topLevelWidgets())
    EXPECT_FALSE(window->isVisible() && window->objectName() == QStringLiteral("revealFallback"))
        << "a folder that opened needs no word";
}

// Where nothing opens a folder (no file manager on the bus, and the desktop
// opens no address: the offscreen platform opens none), the technician is
// told where the file is instead of nothing at all.
TEST(DesktopServicesReveal, WhereNothingOpensTheFolderItSaysWhereTheFileIs) {
  auto services = without_buses();
  services.reveal_in_file_manager(QStringLiteral("/var/tmp/readings/unit.json"));
  QMessageBox* where = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->objectName() == QStringLiteral("revealFallback")) where = qobject_cast<QMessageBox*>(window);
  ASSERT_NE(where, nullptr) << "nothing was said";
  EXPECT_TRUE(where->isVisible());
  EXPECT_TRUE(where->informativeText().contains(QStringLiteral("/var/tmp/readings")))
      << where->informativeText().toStdString();
  // Shown at a larger text size (the window root gives it the scale as it
  // shows), its OK's symbol is as much larger as the text.
  where->hide();
  where->setProperty("textScale", 2.0);
  where->show();
  EXPECT_EQ(where->button(QMessageBox::Ok)->iconSize().height(), 32);
  delete where;  // gone now, not at a later turn of the loop another test runs
}

struct Inhibitor {
  QString what, who, why, mode;
  bool operator==(const Inhibitor&) const = default;
};

// What the logind stand-in holds now.
std::vector<Inhibitor> inhibitors(QDBusConnection bus) {
  const QDBusMessage answer = bus.call(QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
      QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("ListInhibitors")));
  EXPECT_EQ(answer.type(), QDBusMessage::ReplyMessage) << answer.errorMessage().toStdString();
  std::vector<Inhibitor> held;
  if (answer.arguments().isEmpty()) return held;
  const QDBusArgument list = answer.arguments().front().value<QDBusArgument>();
  list.beginArray();
  while (!list.atEnd()) {
    Inhibitor one;
    uint uid = 0, pid = 0;
    list.beginStructure();
    list >> one.what >> one.who >> one.why >> one.mode >> uid >> pid;
    list.endStructure();
    held.push_back(one);
  }
  list.endArray();
  return held;
}

TEST(DesktopServicesInhibit, LogindHoldsEachInhibitUntilItEnds) {
  testing::PrivateBus system;
  system.start_mock(QStringLiteral("org.freedesktop.login1"), {QStringLiteral("--template"), QStringLiteral("logind")});
  QDBusConnection observer = system.connect(QStringLiteral("logind-observer"));
  const Inhibitor load{"sleep:idle", "Veltrix", "A load test runs", "block"};
  const Inhibitor firmware{"sleep:idle", "Veltrix", "Firmware is being written", "block"};
  {
    DesktopServices services(QDBusConnection(QStringLiteral("none-session")),
                             system.connect(QStringLiteral("inhibiting-client")));
    const std::optional<quint32> first = services.inhibit_sleep(load.why);
    const std::optional<quint32> second = services.inhibit_sleep(firmware.why);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(wait_until([&] { return inhibitors(observer).size() == 2; }));
    EXPECT_EQ(inhibitors(observer), (std::vector<Inhibitor>{load, firmware}));

    services.end_sleep_inhibit(*first);
    EXPECT_TRUE(wait_until([&] { return inhibitors(observer).size() == 1; }));
    EXPECT_EQ(inhibitors(observer), std::vector<Inhibitor>{firmware});
    services.end_sleep_inhibit(*first);  // ended twice: nothing more happens
    services.end_sleep_inhibit(999);     // never given
    EXPECT_EQ(inhibitors(observer), std::vector<Inhibitor>{firmware});
  }
  // The services going away end what they still held.
  EXPECT_TRUE(wait_until([&] { return inhibitors(observer).empty(); }));
}

// A logind on the test's bus in this very process: it can answer only once
// the event loop runs, so a caller that waited for its answer would wait in vain.
class LogindStandIn final : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

 public:
  int asked = 0;
  int read_end = -1;  // the other end of the last descriptor handed out
  ~LogindStandIn() override {
    if (read_end >= 0) ::close(read_end);
  }

 public Q_SLOTS:
  QDBusUnixFileDescriptor Inhibit(const QString&, const QString&, const QString&, const QString&) {
    ++asked;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return {};
    if (read_end >= 0) ::close(read_end);
    read_end = ends[0];
    QDBusUnixFileDescriptor given(ends[1]);  // a duplicate: ours closes here
    ::close(ends[1]);
    return given;
  }
};

// Whether every copy of the descriptor whose other end is `read_end` is closed.
bool let_go(int read_end) {
  pollfd watched{read_end, POLLIN, 0};
  return ::poll(&watched, 1, 0) == 1 && (watched.revents & POLLHUP);
}

TEST(DesktopServicesInhibit, AskingDoesNotWaitForLogindsAnswer) {
  testing::PrivateBus system;
  LogindStandIn logind;
  QDBusConnection served = system.connect(QStringLiteral("logind-stand-in"));
  ASSERT_TRUE(served.registerObject(QStringLiteral("/org/freedesktop/login1"), &logind, QDBusConnection::ExportAllSlots));
  ASSERT_TRUE(served.registerService(QStringLiteral("org.freedesktop.login1")));
  DesktopServices services(QDBusConnection(QStringLiteral("none-session")),
                           system.connect(QStringLiteral("not-waiting-client")));

  // Back before logind has even been asked: the monitor starts at once.
  const std::optional<quint32> held = services.inhibit_sleep(QStringLiteral("A load test runs"));
  ASSERT_TRUE(held);
  EXPECT_EQ(logind.asked, 0);
  ASSERT_TRUE(wait_until([&] { return logind.asked == 1; }));
  const int first = logind.read_end;
  QCoreApplication::processEvents();
  EXPECT_FALSE(let_go(first)) << "the answer's descriptor is kept while the inhibit holds";
  services.end_sleep_inhibit(*held);
  EXPECT_TRUE(wait_until([&] { return let_go(first); }));

  // Ended before logind answered: its late descriptor is not kept.
  const std::optional<quint32> brief = services.inhibit_sleep(QStringLiteral("A load test runs"));
  ASSERT_TRUE(brief);
  services.end_sleep_inhibit(*brief);
  ASSERT_TRUE(wait_until([&] { return logind.asked == 2; }));
  EXPECT_TRUE(wait_until([&] { return let_go(logind.read_end); }));
}

TEST(DesktopServicesInhibit, NothingHeldWithoutLogindAndNoneWithoutASystemBus) {
  testing::PrivateBus bus;  // a bus with nobody on it
  DesktopServices without_logind(QDBusConnection(QStringLiteral("none-session")),
                                 bus.connect(QStringLiteral("no-logind-client")));
  // Asked without waiting: the refusal comes later and holds nothing.
  const std::optional<quint32> asked = without_logind.inhibit_sleep(QStringLiteral("A load test runs"));
  ASSERT_TRUE(asked);
  QCoreApplication::processEvents();
  without_logind.end_sleep_inhibit(*asked);  // nothing held: nothing to end

  testing::TempDir dir;
  const QDBusConnection missing = QDBusConnection::connectToBus(
      QStringLiteral("unix:path=") + local(dir.path() / "no-bus-here"), QStringLiteral("missing-system-bus"));
  ASSERT_FALSE(missing.isConnected());
  DesktopServices without_bus(QDBusConnection(QStringLiteral("none-session")), missing);
  EXPECT_EQ(without_bus.inhibit_sleep(QStringLiteral("A load test runs")), std::nullopt);
  without_bus.end_sleep_inhibit(1);  // an unknown cookie is ignored
  QDBusConnection::disconnectFromBus(QStringLiteral("missing-system-bus"));
}

// The text pdftotext reads from the PDF at `path`.
QString pdf_text(const QString& path) {
  QProcess reader;
  reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
  EXPECT_TRUE(reader.waitForFinished(20000));
  return QString::fromUtf8(reader.readAllStandardOutput());
}

TEST(DesktopServicesPdf, PdfCarriesTheDocumentsText) {
  testing::TempDir dir;
  const QString path = local(dir.path() / "sheet.pdf");
  auto services = without_buses();
  ASSERT_TRUE(services.write_pdf(
      QStringLiteral("<h1>Repair sheet</h1><p>Unit 4D50:0A1B2C3D &amp; friends</p><p>L\u00fcfter 25 \u00b0C</p>"),
      path));
  const QString text = pdf_text(path);
  EXPECT_TRUE(text.contains(QStringLiteral("Repair sheet"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Unit 4D50:0A1B2C3D & friends"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("L\u00fcfter 25 \u00b0C"))) << text.toStdString();
}

TEST(DesktopServicesPdf, PdfIntoAMissingFolderFails) {
  testing::TempDir dir;
  auto services = without_buses();
  EXPECT_FALSE(services.write_pdf(QStringLiteral("<p>x</p>"), local(dir.path() / "no" / "such" / "x.pdf")));
}

// The panel that says what will be saved shows its message and hands back
// the file typed into it; cancelled, it hands back nothing.
TEST(DesktopServicesPanels, ExplainedSavePanelShowsItsMessage) {
  testing::TempDir dir;
  auto services = without_buses();
  const QString target = local(dir.path() / "pids.json");
  for (const bool accept : {true, false}) {
    QString shown;
    QTimer::singleShot(0, [&] {
      auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(panel, nullptr);
      if (auto* said = panel->findChild<QLabel*>(QStringLiteral("panelMessage")))
        shown = said->text();
      if (!accept) return panel->reject();
      panel->selectFile(target);
      static_cast<QDialog*>(panel)->accept();  // the panel's own accept, reached through QDialog's public one
    });
    const auto chosen = services.choose_save_file_explained(
        QStringLiteral("Export"), QStringLiteral("12 parameters of the Aura"), local(dir.path() / "x.json"),
        QStringLiteral("JSON (*.json)"));
    EXPECT_EQ(shown, QStringLiteral("12 parameters of the Aura"));
    EXPECT_EQ(chosen, accept ? std::optional<QString>(target) : std::nullopt);
  }
}

// The open panel and the folder chooser show their message and their
// button's prompt, and hand back what was chosen; cancelled, nothing.
TEST(DesktopServicesPanels, ExplainedOpenPanelsShowTheirMessageAndPrompt) {
  testing::TempDir dir;
  std::filesystem::create_directories(dir.path() / "backups");
  { std::ofstream(dir.path() / "bench.zip") << "zip"; }
  auto services = without_buses();
  const QString archive = local(dir.path() / "bench.zip");
  const QString folder = local(dir.path() / "backups");
  struct Case {
    const char* what;
    QString pick;
    std::function<QStringList()> choose;
  };
  const std::vector<Case> cases = {
      {"files", archive,
       [&] {
         return services.choose_open_files_explained(
             QStringLiteral("Restore"), QStringLiteral("Said under the fields"),
             QStringLiteral("Choose"), QStringLiteral("Zip (*.zip)"), false);
       }},
      {"folder", folder, [&] {
         const auto chosen = services.choose_folder_explained(
             QStringLiteral("Back Up"), QStringLiteral("Said under the fields"),
             QStringLiteral("Back Up Here"), local(dir.path()));
         return chosen ? QStringList{*chosen} : QStringList{};
       }}};
  for (const Case& each : cases)
    for (const bool accept : {true, false}) {
      SCOPED_TRACE(std::string(each.what) + (accept ? " accepted" : " cancelled"));
      QString shown;
      QString prompt;
      QTimer::singleShot(0, [&] {
        auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(panel, nullptr);
        if (auto* said = panel->findChild<QLabel*>(QStringLiteral("panelMessage")))
          shown = said->text();
        prompt = panel->labelText(QFileDialog::Accept);
        if (!accept) return panel->reject();
        if (panel->fileMode() == QFileDialog::Directory)
          panel->setDirectory(each.pick);
        else
          panel->selectFile(each.pick);
        static_cast<QDialog*>(panel)->accept();
      });
      const QStringList chosen = each.choose();
      EXPECT_EQ(shown, QStringLiteral("Said under the fields"));
      EXPECT_EQ(prompt,
                each.pick == folder ? QStringLiteral("Back Up Here") : QStringLiteral("Choose"));
      EXPECT_EQ(chosen, accept ? QStringList{each.pick} : QStringList{});
    }
}

}  // namespace desktop_services_test
}  // namespace veltrix::ui

#include "desktop_services_test.moc"
