// The Linux platform services: a PDF read back by pdftotext, and what
// happens without a bus to ask.

#include <cstdio>

#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtDBus/QDBusConnection>

#include "veltrix/testing/temp_dir.hpp"
#include "veltrix/ui/shell/desktop_services.hpp"

namespace veltrix::ui {
namespace {

// Services whose buses are connections that never connected.
DesktopServices without_buses() {
  return DesktopServices(QDBusConnection(QStringLiteral("none-session")), QDBusConnection(QStringLiteral("none-system")));
}

TEST(DesktopServices, PdfCarriesTheDocumentsText) {
  testing::TempDir dir;
  const QString path = QString::fromStdString((dir.path() / "sheet.pdf").string());
  auto services = without_buses();
  ASSERT_TRUE(services.write_pdf(QStringLiteral("<h1>Repair sheet</h1><p>Unit 4D50:0A1B2C3D &amp; friends</p>"), path));
  QProcess reader;
  reader.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
  ASSERT_TRUE(reader.waitForFinished(20000));
  const QString text = QString::fromUtf8(reader.readAllStandardOutput());
  EXPECT_TRUE(text.contains(QStringLiteral("Repair sheet"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Unit 4D50:0A1B2C3D & friends"))) << text.toStdString();
}

TEST(DesktopServices, PdfIntoAMissingFolderFails) {
  testing::TempDir dir;
  auto services = without_buses();
  EXPECT_FALSE(services.write_pdf(QStringLiteral("<p>x</p>"),
                                  QString::fromStdString((dir.path() / "no" / "such" / "x.pdf").string())));
}

TEST(DesktopServices, NoBusNoFileManagerAndNoInhibitor) {
  auto services = without_buses();
  EXPECT_FALSE(services.reveal_by_file_manager(QStringLiteral("/tmp/x.pdf")));
  EXPECT_EQ(services.inhibit_sleep(QStringLiteral("A load test runs")), std::nullopt);
  services.end_sleep_inhibit(7);  // an unknown cookie is ignored
}

}  // namespace
}  // namespace veltrix::ui
