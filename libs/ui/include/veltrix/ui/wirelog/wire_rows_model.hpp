#pragma once
// WireRowsModel: the wire-log window's table over one page of exchanges
// (at most a thousand rows, oldest first), six columns: "#", "Time",
// "Took", "Sent", "To", "Came back". Rows are known by their exchange's
// number, which never changes. Cell texts are the wire-log rows' wording;
// "#" and "Took" are secondary, "Came back" takes the answer's colour and
// "To" the monospaced caption. GUI thread.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <QtCore/QAbstractTableModel>

#include "veltrix/state/wire/view.hpp"

namespace veltrix::ui {

// The six columns' widths at text scale `scale` for a table `room` wide,
// where `texts` are the least each shows its head and every cell whole in
// and `heads` the least each shows its head whole in: "#" 40, "Time" 72 and
// "Took" 64; "Sent" at least 180 (ideally 230), "To" at least 90 (ideally
// 210), "Came back" at least 200 (ideally 260); all times the scale, and
// never less than their texts. With room for the ideals each takes its
// ideal (the table gives "Came back" what is left); with less, they share
// the room as share_widths has it (each giving up part of what it has over
// its least); with less than every column whole, each gives up what it has
// over its texts, and then "Sent", "To" and "Came back" are cut ("…", whole
// in the cell's tooltip), down to their least times the scale (their texts
// where narrower, never below their heads). With less room still (a large
// text on a small screen) they give way further, one after another, each
// down to its head: "To" first, then "Sent", then "Came back", the number
// and the times keeping their texts whole; only short of that does the
// table scroll sideways.
std::array<int, 6> wire_column_widths(double scale, int room, const std::array<int, 6>& texts = {},
                                      const std::array<int, 6>& heads = {});

class WireRowsModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { Number, Time, Took, Sent, To, CameBack, ColumnCount };

  explicit WireRowsModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  // Replaces the page (a model reset: the view's selection goes with it).
  void set_rows(std::vector<state::wire::WireRow> rows);
  const std::vector<state::wire::WireRow>& rows() const { return rows_; }
  // The text scale the cells' fonts are given at (their view's).
  void set_text_scale(double scale);
  // The table row of the exchange numbered `number`; none when it is not on this page.
  std::optional<int> row_of(std::uint64_t number) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  std::vector<state::wire::WireRow> rows_;
  double scale_ = 1.0;
};

}  // namespace veltrix::ui
