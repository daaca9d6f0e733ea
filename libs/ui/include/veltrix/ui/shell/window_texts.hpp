#pragma once
// window_texts: every text a window shows the technician, as plain lines in
// the order its widgets stand: its title, labels, buttons, fields, group and
// tab titles, the choices of its lists and the cells of its tables and trees
// (what each row displays and its tooltip). Hidden widgets are left out. For
// reading a window without a desktop, beside its picture. GUI thread.
//
//   for (const QString& line : window_texts(window)) out << line << '\n';

#include <QtCore/QStringList>

class QWidget;

namespace veltrix::ui {

QStringList window_texts(const QWidget& window);

}  // namespace veltrix::ui
