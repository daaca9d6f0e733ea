#pragma once
// What the filed standards sheet writes of a standard and of the units on
// the line: the fixture's name (or its ids), where and when it was read, the
// firmware of a unit of the same model on other firmware, and which unit of
// the line the "On the line" cell names. A unit is matched by the
// manufacturer code of its UID and the model and software version ids of
// its identity, never by a name. Pure.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <QtCore/QString>

#include "veltrix/appmodel/states/fixture.hpp"
#include "veltrix/tasks/template/settings_template.hpp"

namespace veltrix::ui {

// The manufacturer and model names joined by a space, the empty and absent
// ones dropped; with neither, "0x%04X:0x%04X" of their ids.
QString standard_fixture(const tasks::template_::SettingsTemplate& standard);
// "{label, else source UID} · read {abbreviated date}".
QString standard_read_from(const tasks::template_::SettingsTemplate& standard);
// The software version label, else "0x%08X" of its id.
QString standard_firmware(const tasks::template_::SettingsTemplate& standard);
// "On the line on {label, else 0x%08X}"; empty firmware without an identity.
QString other_firmware(const appmodel::Fixture& unit);

// The "On the line" cell: the first unit of the model on the same firmware,
// else the first of the model on other firmware, else none.
struct OnTheLine {
  enum class Kind { None, SameFirmware, OtherFirmware };
  Kind kind = Kind::None;
  std::size_t unit = 0;  // its index in the fixtures
  friend bool operator==(const OnTheLine&, const OnTheLine&) = default;
};
OnTheLine on_the_line(const tasks::template_::SettingsTemplate& standard,
                      const std::vector<appmodel::Fixture>& fixtures);

}  // namespace veltrix::ui
