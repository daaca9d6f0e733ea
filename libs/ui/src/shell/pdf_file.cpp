// PdfFile: the draft beside the file, checked whole, renamed over it.

#include "veltrix/ui/shell/pdf_file.hpp"

#include <filesystem>
#include <system_error>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>
#include <QtPrintSupport/QPrinter>

namespace veltrix::ui {
namespace {

// The draft beside `target`, made new (never an existing file) with the
// permissions any new file gets; removed again unless it replaced the target.
class Draft {
 public:
  explicit Draft(const QFileInfo& target) {
    for (int attempt = 0; attempt < 8 && path_.isEmpty(); ++attempt) {
      const QString name = QStringLiteral("%1/.%2.%3.pdf")
                               .arg(target.absolutePath(), target.fileName())
                               .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
      QFile file(name);
      if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        path_ = name;
      else if (!QFileInfo::exists(name))
        return;  // the folder takes no new file; a name taken already is tried again
    }
  }
  Draft(const Draft&) = delete;
  Draft& operator=(const Draft&) = delete;
  ~Draft() {
    if (!path_.isEmpty()) QFile::remove(path_);
  }

  const QString& path() const { return path_; }

  // Moves the draft over `target` in one step; false when it could not.
  bool replace(const QString& target) {
    std::error_code failed;
    std::filesystem::rename(QFile::encodeName(path_).toStdString(), QFile::encodeName(target).toStdString(), failed);
    if (failed) return false;
    path_.clear();
    return true;
  }

 private:
  QString path_;
};

// Whether the file ends as a whole PDF does, with its end-of-file marker:
// the printer reports success even when the disk took only part of it.
bool ends_whole(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() < 32) return false;
  file.seek(file.size() - 32);
  return file.read(32).trimmed().endsWith("%%EOF");
}

}  // namespace

bool write_pdf_file(const QString& path, const std::function<bool(QPrinter& printer)>& print) {
  const QFileInfo target(path);
  Draft draft(target);
  if (draft.path().isEmpty()) return false;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(draft.path());
  if (!print(printer) || !ends_whole(draft.path())) return false;
  return draft.replace(target.absoluteFilePath());
}

}  // namespace veltrix::ui
