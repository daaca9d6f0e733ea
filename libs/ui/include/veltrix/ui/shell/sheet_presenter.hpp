#pragma once
// SheetPresenter: shows the model's sheets, one at a time, each as a
// window-modal dialog over its host. Every sheet is a row: the identity of
// the state that asks for it (none: not asked for), how to build its dialog,
// and how closing it writes the state back. Rows are kept in table order;
// when several states ask at once the first row's sheet shows, the next when
// it closes. Any close of the dialog (its buttons, Escape, the window's close)
// writes the state back; the model clearing the state closes the dialog
// without a write-back; a state of another identity builds the dialog anew.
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
  void refresh_later();

  QWidget* host_;
  std::vector<Sheet> sheets_;
  QPointer<QDialog> current_;
  std::size_t current_row_ = 0;
  std::optional<QString> current_identity_;
  bool closing_for_model_ = false;
  bool refresh_pending_ = false;
};

}  // namespace veltrix::ui
