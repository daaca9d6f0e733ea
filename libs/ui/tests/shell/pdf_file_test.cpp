// A PDF written through its draft: the draft's part name names this process,
// so that a draft a kill left is known for one, and the next PDF written
// into that folder removes the drafts of gone processes there, keeping a
// live process's and leaving no draft of its own.

#include "veltrix/ui/shell/pdf_file.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QtCore/QFile>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrinter>
#include <filesystem>
#include <fstream>
#include <string>

#include "veltrix/testing/gone_pid.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::ui {
namespace pdf_file_test {

namespace fs = std::filesystem;

TEST(PdfFile, TheNextPdfRemovesTheDraftsOfGoneProcessesAndLeavesNoneOfItsOwn) {
  testing::TempDir dir;
  const fs::path stale = dir.path() / (".veltrix-" + std::to_string(testing::gone_pid()) + "-2.part");
  const fs::path live = dir.path() / (".veltrix-" + std::to_string(::getppid()) + "-2.part");
  for (const fs::path& file : {stale, live}) std::ofstream(file) << "%PDF-1.4 cut";
  const fs::path sheet = dir.path() / "sheet.pdf";
  fs::path draft;
  const bool written = write_pdf_file(QFile::decodeName(sheet.c_str()), [&](QPrinter& printer) {
    draft = QFile::encodeName(printer.outputFileName()).toStdString();
    QPainter painter(&printer);
    painter.drawText(100, 100, QStringLiteral("Repair sheet"));
    return painter.end();
  });
  ASSERT_TRUE(written);
  EXPECT_EQ(draft.parent_path(), dir.path());
  EXPECT_TRUE(draft.filename().string().starts_with(".veltrix-" + std::to_string(::getpid()) + "-"))
      << draft.filename();
  EXPECT_EQ(draft.extension(), ".part");
  EXPECT_TRUE(fs::exists(sheet));
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(live));
  EXPECT_FALSE(fs::exists(draft));
}

}  // namespace pdf_file_test
}  // namespace veltrix::ui
