#pragma once
// LineMonitorBody: what a whole-line watch shows, running or stopped: on the
// left the units table (status, name, address, whether it answers now, its
// events and, when sensors are read, its worst sensor with a sparkline), a
// warning per unit that could not be read at the start and "Not answering:
// A, B, and C"; on the right the line's events, named by unit and timed from
// the session's start. It follows the record's changes, once in the turn
// after a round's changes, and calls nothing.

#include <QtWidgets/QWidget>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "veltrix/client/format/temperature_unit.hpp"

class QLabel;
class QScrollArea;
class QSplitter;
class QTableView;
class QVBoxLayout;

namespace veltrix::appmodel {
class LineMonitorState;
}

namespace veltrix::ui {

class EventsColumn;
class FaultLine;
class RefreshLater;

// "Not answering: " and the names as a list in the user's language.
QString not_answering_text(const QStringList& names);
// Five columns, six when the session reads sensors.
constexpr int line_unit_columns(bool sensors) { return sensors ? 6 : 5; }

class LineMonitorBody final : public QWidget {
  Q_OBJECT

 public:
  explicit LineMonitorBody(QWidget* parent = nullptr);
  void set_line(std::shared_ptr<appmodel::LineMonitorState> line);
  void set_temperature(client::TemperatureUnit temperature);

  QTableView* units() const { return units_; }
  // How many times the units' table took a session anew (a reset), since it
  // was made; the same session's changes take none.
  int table_resets() const;
  EventsColumn* events() const { return events_; }
  FaultLine* not_answering() const { return not_answering_; }
  QStringList failed_texts() const;
  // The width the two columns need side by side: the units' table with
  // every column at its least, the divider, the events at their least.
  int beside_width() const;
  // Stacked, the units stand whole above the line's events (a pane too
  // narrow for both side by side), as the one-unit monitor's columns do.
  void set_stacked(bool stacked);
  bool stacked() const;

 Q_SIGNALS:
  // The table's least width changed (the text's size, the columns shown).
  void least_width_changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void give_the_units_their_room();
  // The table's columns for the units' column's width: where it is short
  // of every column's least, the names, addresses and counts down to their
  // texts, then the worst sensor and the names down to their heads, and
  // last the worst sensor down to its sparkline.
  void fit_table();
  void refresh();
  // The "Now" column's width: its widest cell's, or its head's.
  int state_column_width() const;

  std::shared_ptr<appmodel::LineMonitorState> line_;
  client::TemperatureUnit temperature_;
  QTableView* units_;
  QVBoxLayout* failed_;
  FaultLine* not_answering_;
  EventsColumn* events_;
  QSplitter* split_;
  QScrollArea* units_column_;
  // The table at every column's least, and what the names and the worst
  // sensor may give way to where the column is narrower.
  int least_width_ = 0;
  int least_fixture_ = 0, fixture_names_ = 0, fixture_head_ = 0;
  int fixture_letter_ = 0;  // the names and their head cut to a first letter and "…"
  int least_address_ = 0, address_floor_ = 0, least_events_ = 0, events_floor_ = 0;
  int least_sensor_ = 0, sensor_floor_ = 0;
  int address_cells_ = 0, events_cells_ = 0;  // the cells alone, their heads cut
  int least_state_ = 0, state_floor_ = 0;     // "Now" whole, and its symbol alone
  std::array<int, 6> head_hints_{};           // each head's width whole
  // The width last given to the stretched last column (its floor under the
  // stretch), and in how many columns: the header stretches it again at once,
  // so its own size says nothing of what it was given.
  int last_given_ = -1, last_given_count_ = 0;
  // The table's width with the worst sensor at its ideal: the events column
  // gives up its spare room to it before the units' column scrolls.
  int ideal_width_ = 0;
  int balanced_want_ = -1, balanced_total_ = -1;  // what the split was last balanced for
  std::vector<QMetaObject::Connection> connections_;
  RefreshLater* refresh_later_;
};

}  // namespace veltrix::ui
