#pragma once
// The body of the report's "Device details": the grid of the unit's optional
// facts (four columns 24 apart, rows 4 apart; a spanning cell never widens
// it) and a row per web address it reported. An address `fixture_link`
// accepts is a link that hands exactly the checked address to `open_url`;
// any other text is plain and selectable. GUI thread.

#include <QtCore/QUrl>
#include <QtWidgets/QVBoxLayout>
#include <functional>

#include "veltrix/findings/snapshot/device_extras.hpp"

namespace veltrix::ui {

using OpenUrl = std::function<void(const QUrl&)>;

void fill_device_details(QVBoxLayout* content, const findings::snapshot::DeviceExtras& extras,
                         const OpenUrl& open_url);

}  // namespace veltrix::ui
