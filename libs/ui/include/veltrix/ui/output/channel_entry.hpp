#pragma once
// ChannelEntry: the DMX sheet's choice of one channel for a unit that
// reported no slot table: "Channel", an integer field with a stepper beside
// it, the slot the channel lands on ("DMX 104") and the note on the right.
// The field takes any number as typed (a box limited to 1–16 would refuse
// the "0" of "40") and brings it into 1–last when it is committed with
// Return or by leaving it; what it cannot read as a number puts the shown
// channel back. Numbers are read and written in the user's locale, without
// group separators. The stepper runs from 1 to last. Both only ask, through
// `channel_chosen`; the entry shows what `set_state` gives it. GUI thread.

#include <QtWidgets/QWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace veltrix::ui {

class ChannelEntry final : public QWidget {
  Q_OBJECT

 public:
  explicit ChannelEntry(QWidget* parent = nullptr);

  // The channel shown, the highest one allowed, the landing text and the note.
  void set_state(int channel, int last, const std::optional<QString>& landing, const QString& note);

  // A typed text as a channel within 1–last; none when it is not a number.
  static std::optional<int> read_channel(const QString& typed, int last);

  QLineEdit* field() const { return field_; }
  QToolButton* step_up() const { return up_; }
  QToolButton* step_down() const { return down_; }
  QLabel* landing() const { return landing_; }
  QLabel* note() const { return note_; }

 Q_SIGNALS:
  void channel_chosen(int channel);

 private:
  void commit();

  QLineEdit* field_;
  QToolButton* up_;
  QToolButton* down_;
  QLabel* landing_;
  QLabel* note_;
  int channel_ = 1;
  int last_ = 512;
};

}  // namespace veltrix::ui
