#pragma once
// SheetPresenter: shows the model's sheets, one at a time, each as a
// window-modal dialog over its host. Every sheet is a row: the identity of
// the state that asks for it (none: not asked for), how to build its dialog,
// and how closing it writes the state back. Rows are kept in table order;
// when several states ask at once the first row's sheet shows, the next when
// it closes. Any close of the dialog (its buttons, Escape, the window's close)
// writes the state back; the model clearing the state closes the dialog
// without a write-back; a state of another identity builds the dialog anew.
// Each sheet is a dialog of its host (a title and a close button, no
// minimise or maximise), titled by what it is: its heading, the unit it is
// about, then the program ("Repair Sheet — AURA-07 — Veltrix"), so the
// taskbar and Alt+Tab tell the sheets apart.
// Call refresh() whenever a state a row reads changes. GUI thread.
//
//   presenter.add({"labelSheet", [&] { return id_of(model.label_edit()); },
//                  [&](QWidget* host) { return new LabelSheet(model, host); },
//                  [&] { model.set_label_edit(std::nullopt); }});

#include <functional>
#include <optional>
#include <vector>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QDialog>

namespace veltrix::ui {

class SheetPresenter final : public QObject {
  Q_OBJECT

 public:
  struct Sheet {
    QString id;  // the dialog's object name
    std::function<std::optional<QString>()> identity;
    std::function<QDialog*(QWidget* host)> make;
    std::function<void()> write_back;
  };

  explicit SheetPresenter(QWidget* host);

  void add(Sheet sheet);
  // The list title of the unit a sheet's identity names ("" when none).
  void set_unit_title(std::function<QString(const QString& uid)> unit_title) { unit_title_ = std::move(unit_title); }
  // Closes a sheet whose state went away or changed identity, then shows the
  // first sheet asked for when none is up. Safe to call at any time.
  void refresh();

  // The sheet up now, null when none.
  QDialog* current() const { return current_; }
  QString current_id() const;

 Q_SIGNALS:
  // A sheet came up or went away.
  void current_changed();

 private:
  void closed(std::size_t row, QDialog* dialog);
  void retitle();
  void refresh_later();

  QWidget* host_;
  std::vector<Sheet> sheets_;
  QPointer<QDialog> current_;
  std::size_t current_row_ = 0;
  std::optional<QString> current_identity_;
  bool closing_for_model_ = false;
  bool refresh_pending_ = false;
  QString own_title_;  // the dialog's title before the presenter's
  std::function<QString(const QString&)> unit_title_;
};

// "{what} — {unit} — Veltrix": the unit left out when none is given or
// `what` already names it, `what` left out when empty.
QString sheet_window_title(const QString& what, const QString& unit);

}  // namespace veltrix::ui
