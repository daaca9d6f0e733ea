// PdfFile: the draft beside the file, checked whole, renamed over it.

#include "veltrix/ui/shell/pdf_file.hpp"

#include <filesystem>
#include <system_error>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtPrintSupport/QPrinter>

#include "veltrix/appmodel/part_file.hpp"

namespace veltrix::ui {
namespace {

// The draft beside `target`, made new (never an existing file) with the
// permissions any new file gets, under a part name that names this process
// (".veltrix-{pid}-{n}.part"), so that a draft a kill left is known for one:
// those of gone processes in the folder are removed first. Removed again
// unless it replaced the target.
class Draft {
 public:
  explicit Draft(const QFileInfo& target) {
    const auto part = appmodel::new_part_beside(QFile::encodeName(target.absoluteFilePath()).toStdString());
    if (!part) return;  // the folder takes no new file
    path_ = QFile::decodeName(part->c_str());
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
