#pragma once
// LicensesView: the "licenses" window's content: the licence notices of the
// libraries the program is built from (Licenses.txt, which the build writes
// beside the program and installs to share/veltrix/), read once when the view
// is made, as strict UTF-8. They show in a read-only monospaced text with a
// find bar (Ctrl+F); a missing, unreadable or not UTF-8 file shows a
// placeholder instead. The text follows the text scale without being
// replaced, so a selection stays. GUI thread.

#include <optional>

#include <QtCore/QString>
#include <QtWidgets/QWidget>

class QLineEdit;
class QPlainTextEdit;

namespace veltrix::ui {

class EmptyState;

// The notices file: Licenses.txt beside the program, else
// ../share/veltrix/Licenses.txt from the program's folder; none when neither is there.
std::optional<QString> notices_path();
// The whole file as UTF-8; none when it cannot be read or is not valid UTF-8.
std::optional<QString> read_notices(const QString& path);
// The notices' font size at a text scale: 11 × scale, rounded half away from zero.
int notices_font_size(double scale);

class LicensesView final : public QWidget {
  Q_OBJECT

 public:
  // `path`: the notices file; none: there is none in this build.
  explicit LicensesView(const std::optional<QString>& path, QWidget* parent = nullptr);

  // The notices' text view, or null when the placeholder shows.
  QPlainTextEdit* text() const { return text_; }
  EmptyState* placeholder() const { return placeholder_; }
  QWidget* find_bar() const { return find_bar_; }
  QLineEdit* find_field() const { return find_field_; }
  // Opens the find bar, as Ctrl+F does.
  void show_find();
  // Selects the next (or previous) place of the find field's text, going
  // round at the end; false when the text is not in the notices.
  bool find_next(bool backwards = false);

 private:
  QPlainTextEdit* text_ = nullptr;
  EmptyState* placeholder_ = nullptr;
  QWidget* find_bar_ = nullptr;
  QLineEdit* find_field_ = nullptr;
};

}  // namespace veltrix::ui
