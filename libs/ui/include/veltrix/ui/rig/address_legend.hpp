#pragma once
// AddressLegend: under the address strip, one row per unit with a footprint
// (a swatch in its cells' colour, its slot range, its title and, when it
// shares slots, "shares a slot" or "same slots, same model and mode"), each
// row a flat button that selects the unit; then one line naming the units
// not on the strip. Built from the same units and test as the strip. GUI thread.

#include <vector>

#include <QtWidgets/QWidget>

#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/ui/rig/address_strip.hpp"

namespace veltrix::ui {

class AddressLegend final : public QWidget {
  Q_OBJECT

 public:
  AddressLegend(appmodel::AppModel& model, std::vector<appmodel::Fixture> units, const OnPurpose& on_purpose,
                QWidget* parent = nullptr);
};

}  // namespace veltrix::ui
