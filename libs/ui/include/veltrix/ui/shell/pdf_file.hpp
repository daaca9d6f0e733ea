#pragma once
// PdfFile: a PDF file written through QPrinter so that nothing half-done
// ever stands at its path: the printer writes a draft beside the file (a
// new hidden file in the same folder), and the draft replaces the file in
// one rename only once printing reports success and the draft ends as a
// whole PDF does. A folder that takes no new file, a failed print or a
// draft cut short (a full disk) leave the path as it was and no draft
// behind. GUI thread.
//
//   bool written = write_pdf_file(path, [&](QPrinter& printer) { return document.print_on(printer); });

#include <functional>

#include <QtCore/QString>

class QPrinter;

namespace veltrix::ui {

// `print` gets a high-resolution printer whose output is the draft and
// answers whether printing succeeded.
bool write_pdf_file(const QString& path, const std::function<bool(QPrinter& printer)>& print);

}  // namespace veltrix::ui
