#pragma once
// AddressLegend: under the address strip, one row per unit with a footprint
// (a swatch in its cells' colour, its slot range, its title and, when it
// shares slots, "shares a slot" or "same slots, same model and mode"), each
// row a flat button that selects the unit; then one line naming the units
// not on the strip. Built from the same units and test as the strip, the
// patches as the watch model reads them. Told the units again (a unit read,
// a finding changed), it changes in place: only the rows whose unit, range,
// title, colour or note changed are made again, the others stay as they
// are, laid out once. Of a crowded line's rows only the first have widgets,
// and more a slice at a time as they come into sight (want_more; the room
// of the others, further(), kept below them; the line of the units not on
// the strip comes after them all, and shows once they are made): a column
// of a thousand rows is not laid out at every unit read. The room draws
// the rows not made yet as their widgets will show them, each as high as a
// made row, and a click on one selects its unit: a row scrolled into sight
// stands there at once, and the room is as high as the rows that take it
// over.
// A row's look (its texts) is worked out only when the row is made or
// painted, and kept until its unit, spans, shared slots or reading change
// (the readings name each unit whose snapshot changed): a refresh compares
// each unit with the one it was told before, and works out the looks of the
// rows that changed and show. every_look() works them all out anew, as the
// rows would be drawn. Of the rows made, only those in sight of the
// scroll area it is in, and a screen more each way, are shown: the others
// stand hidden in their places, so a row moved or a new width moves and
// lays out only the rows in sight (a column of a thousand shown rows was
// walked at every paint and laid out whole at every width). GUI thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class QLabel;
class QVBoxLayout;

#include "veltrix/appmodel/states/fixture.hpp"
#include "veltrix/ui/rig/address_strip.hpp"

namespace veltrix::appmodel {
class Readings;
class WatchModel;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class EvenColumn;

class AddressLegend final : public QWidget {
  Q_OBJECT

 public:
  // `select` is given the UID of the unit whose row is clicked. `readings`
  // are those the watch model reads the patches from.
  AddressLegend(const appmodel::WatchModel& watch, const appmodel::Readings& readings,
                std::vector<appmodel::Fixture> units, const OnPurpose& on_purpose,
                std::function<void(const std::string&)> select, QWidget* parent = nullptr);
  ~AddressLegend() override;

  // The units as they are now, under the same test as the strip's.
  void set_units(const std::vector<appmodel::Fixture>& units, const OnPurpose& on_purpose);
  // The same given each unit's spans as the watch model reads them and their
  // claims table, made once for the strip and the legend.
  void set_units(const std::vector<appmodel::Fixture>& units, const std::vector<UnitSpans>& spans, const Claims& table,
                 const OnPurpose& on_purpose);

  // The rows made at first, and how many more each want_more() asks.
  static constexpr std::size_t kFirstRows = 60, kMoreRows = 60;
  // A slice more of the rows is made at the next set_units (the room of
  // those not made yet came into sight).
  void want_more();
  // The room of the rows not made yet, below those made; hidden while every row is made.
  QWidget* further() const;
  // How many rows have their widgets.
  std::size_t rows_made() const { return rows_.size(); }

  // What one row shows; a row is made again only when this changes.
  struct Look {
    std::string uid;
    QString range;
    QString title;
    QString note;  // the range's tool tip
    bool clash = false;
    bool alike = false;
    bool odd = false;  // at an odd position: the lighter swatch
    friend bool operator==(const Look&, const Look&) = default;
  };

  // Every row's look worked out anew from the units as they are now, in
  // the order the rows stand (what the rows made and drawn show).
  static std::vector<Look> every_look(const appmodel::WatchModel& watch, const std::vector<appmodel::Fixture>& units,
                                      const std::vector<UnitSpans>& spans, const Claims& table,
                                      const OnPurpose& on_purpose);
  // How many rows there are (on the strip), made or not.
  std::size_t rows_on_strip() const { return on_strip_.size(); }
  // The look kept for row `row`; none while it was neither made nor painted
  // since its unit last changed.
  std::optional<Look> look_kept(std::size_t row) const;
  // How many looks were worked out so far.
  std::size_t looks_worked_out() const { return worked_out_; }

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Room;
  // One unit as the legend was last told it: what its row's look is made
  // of, and its title and look once worked out.
  struct Entry;
  // Takes in the units told, each kept entry compared with its unit.
  void take_in(const std::vector<appmodel::Fixture>& units, const std::vector<UnitSpans>& spans,
               const std::vector<Shares>& shared);
  // Makes the rows to show that have no widgets, keeping every made one that shows alike.
  void lay_rows();
  // The look of row `row`, worked out now when none is kept.
  const Look& look_of(std::size_t row);
  QWidget* make_row(const Look& look);
  // The style sheet of a made row: its button's look, its range's and note's
  // colours in the legend's palette.
  QString row_sheet(const Look& look) const;
  // Gives a made row its sheet anew where the colours changed.
  void colour_texts(QWidget* row, const Look& look) const;
  // The room's height for the rows not made yet and the line under them.
  void size_room();
  // The line of the units not on the strip, made again only when they changed.
  const QString& rest();
  // The swatch's colour for the row.
  QColor shade(const Look& look) const;
  // Shows the made rows in sight (and a screen more each way), hides the others.
  void show_rows_in_sight();
  // Follows the scroll area it is in: its scrolling, its size and the moves
  // of the widgets between it and the legend.
  void follow_area();

  const appmodel::WatchModel& watch_;
  std::function<void(const std::string&)> select_;
  QVBoxLayout* column_ = nullptr;
  // The made rows' widget and its layout (above the room of those not made yet).
  QWidget* rows_box_ = nullptr;
  EvenColumn* rows_column_ = nullptr;
  // Every unit told, in turn; those on the strip (the rows) and those not, in turn.
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<Entry*> on_strip_, off_strip_;
  // The entries of each UID told.
  std::unordered_multimap<std::string, Entry*> by_uid_;
  // The units whose snapshot changed since they were last told.
  std::unordered_set<std::string> read_since_;
  std::uint64_t serials_ = 0;
  std::size_t worked_out_ = 0;
  // The widgets of the first rows, in turn, the look each shows, the shade
  // it was given and the entry (serial, version) it was made from.
  std::vector<QWidget*> rows_;
  std::vector<Look> shown_;
  std::vector<bool> rows_odd_;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> made_from_;
  std::size_t wanted_ = kFirstRows;
  Room* further_ = nullptr;
  // How far one row starts below the one above it, as the made rows stand.
  int pitch_ = 0;
  QLabel* off_line_ = nullptr;
  QString rest_;  // the line of the units not on the strip, as last made
  std::vector<std::pair<std::uint64_t, std::uint64_t>> rest_from_;  // the entries it was made from
  bool rest_made_ = false;
  // The viewport of the scroll area it is in (none: every made row shows),
  // and the widgets watched for moves, from the rows' box up to it.
  QPointer<QWidget> viewport_;
  std::vector<QPointer<QWidget>> followed_;
};

}  // namespace veltrix::ui
