#pragma once
// The load test's texts, each a pure function of what it is given: the
// channels the technician types at a level of their own ("9=0, 10=0"), the
// sentence saying what goes up, and the cells and lines of a finished run's
// report (when it ran, each sensor before and after and how far it moved in
// the chosen temperature unit). The load
// sheet and the report section only lay them out.
//
//   load_channels(" 9 = 0,10=+0")                   // {{9, 0}, {10, 0}}
//   load_channels("0=5")                            // none: no channel 0
//   load_preview(255, {{9, 0}}, false)              // "Every channel at 255, except 9 at 0."
//   load_change(movement, TemperatureUnit::Fahrenheit, "en-US")   // "+18"

#include <QtCore/QString>
#include <cstdint>
#include <optional>
#include <string>

#include "veltrix/client/format/temperature_unit.hpp"
#include "veltrix/appmodel/states/dmx_state.hpp"  // level pairs as the model hands them over
#include "veltrix/tasks/load/load_report.hpp"
#include "veltrix/tasks/load/sensor_movement.hpp"

namespace veltrix::ui {

// The (channel, value) pairs in the order typed, repeats kept; none when
// any piece is not CHANNEL=VALUE with a channel 1–512 and a value 0–255.
// Pieces are cut at "," and their parts at "=", empty ones dropped, each
// part trimmed of spaces and tabs; a number is an optional sign and digits.
// An empty text (or commas only) is the valid empty list.
std::optional<client::LevelPairs> load_channels(const QString& text);
// Why `load_channels` refuses the text, naming the first piece it cannot
// read ("“0=5”: the channel is a whole number from 1 to 512."); none when
// the text reads.
std::optional<QString> load_channels_refusal(const QString& text);

// "Every channel at {level}, except 9 at 0 and 10 at 0." with the typed
// pairs as an and-list; without pairs, "…, except as the note below says."
// when the plan rests or overrides channels, else "Every channel at {level}."
QString load_preview(std::int64_t level, const client::LevelPairs& pairs, bool plan_has_exceptions);

// "{start} – {end} at {level}": each end of the run as elapsed time since
// `since_ms` (taken as 0 before it).
QString load_time_line(const tasks::load::LoadReport& report, std::int64_t since_ms);

// A sensor's "Before" cell: the number only, converted for `temperature`.
QString load_before(const tasks::load::SensorMovement& movement, client::TemperatureUnit temperature,
                    const std::string& locale);
// Its "After" cell: the converted number, a space, the unit shown.
QString load_after(const tasks::load::SensorMovement& movement, client::TemperatureUnit temperature,
                   const std::string& locale);
// Its "Change" cell when it moved: after − before, both converted first,
// "+" in front of a rise; "—" when it did not move. `load_no_change_spoken`
// is what a screen reader says for the dash.
QString load_change(const tasks::load::SensorMovement& movement, client::TemperatureUnit temperature,
                    const std::string& locale);
QString load_no_change_spoken();

}  // namespace veltrix::ui
