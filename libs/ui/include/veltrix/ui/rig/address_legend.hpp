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
// over. GUI thread.

#include <functional>
#include <string>
#include <vector>

#include <QtWidgets/QWidget>

class QLabel;
class QVBoxLayout;

#include "veltrix/appmodel/states/fixture.hpp"
#include "veltrix/ui/rig/address_strip.hpp"

namespace veltrix::appmodel {
class WatchModel;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class AddressLegend final : public QWidget {
  Q_OBJECT

 public:
  // `select` is given the UID of the unit whose row is clicked.
  AddressLegend(const appmodel::WatchModel& watch, std::vector<appmodel::Fixture> units, const OnPurpose& on_purpose,
                std::function<void(const std::string&)> select, QWidget* parent = nullptr);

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

 protected:
  void changeEvent(QEvent* event) override;

 private:
  class Room;
  QWidget* make_row(const Look& look);
  // Gives a made row's range and note their colours in the legend's palette.
  void colour_texts(QWidget* row, const Look& look) const;
  // The room's height for the rows not made yet and the line under them.
  void size_room(const QString& rest);
  // The swatch's colour for the row.
  QColor shade(const Look& look) const;

  const appmodel::WatchModel& watch_;
  std::function<void(const std::string&)> select_;
  QVBoxLayout* column_ = nullptr;
  std::vector<Look> looks_;
  // The widgets of the first rows, in turn, and the shade each was given.
  std::vector<QWidget*> rows_;
  std::vector<bool> rows_odd_;
  std::size_t wanted_ = kFirstRows;
  Room* further_ = nullptr;
  // How far one row starts below the one above it, as the made rows stand.
  int pitch_ = 0;
  QLabel* off_strip_ = nullptr;
  QString rest_;  // the line of the units not on the strip
};

}  // namespace veltrix::ui
