#pragma once
// AddressLegend: under the address strip, one row per unit with a footprint
// (a swatch in its cells' colour, its slot range, its title and, when it
// shares slots, "shares a slot" or "same slots, same model and mode"), each
// row a flat button that selects the unit; then one line naming the units
// not on the strip. Built from the same units and test as the strip, the
// patches as the watch model reads them. GUI thread.

#include <functional>
#include <string>
#include <vector>

#include <QtWidgets/QWidget>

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
};

}  // namespace veltrix::ui
