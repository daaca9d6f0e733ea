#pragma once
// Twin row text: the two lines of a unit listed on this universe and on
// another: its manufacturer's name (the UID when the table has none), and
// the UID, followed by " · also on universe N" when the first universe it
// was listed on is known. Shared by the rig sidebar and the universe report.

#include <cstdint>
#include <optional>
#include <string>

#include <QtCore/QString>

namespace veltrix::appmodel {
class CoreFacts;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

struct TwinRowText {
  QString name;
  QString detail;
};

TwinRowText twin_row_text(const std::string& uid, std::optional<std::uint16_t> first);
// The universe of the first unit of the core's list with that UID; none when there is none.
std::optional<std::uint16_t> first_universe(const appmodel::CoreFacts& facts, const std::string& uid);

}  // namespace veltrix::ui
