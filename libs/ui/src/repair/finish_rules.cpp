// Finish rules: the counter, recorded and rating lines.

#include "veltrix/ui/repair/finish_rules.hpp"

#include <QtCore/QCoreApplication>

#include "veltrix/client/tasks/counter_reset.hpp"
#include "veltrix/ui/toolbox/locale_lists.hpp"

namespace veltrix::ui {
namespace {

// Words the lines of the finish result: a counter's reset, the sensors recorded and the rating the
// bench is left with. The functions depend only on their arguments, and their phrases are
// translated under the context "FinishSheet".
QString finish_rules_text(const char* source) {
  return QCoreApplication::translate("FinishSheet", source);
}

}  // namespace

// Gives the title and new value, and the old value only if it is known: a counter going from 1200
// to 0 ends in ": 0 (was 1200)".
QString counter_reset_line(const findings::finish::CounterReset& reset) {
  QString line = QString::fromStdString(client::title(reset)) + QStringLiteral(": ") + QString::number(reset.after);
  if (reset.before) line += finish_rules_text(" (was %1)").arg(*reset.before);
  return line;
}

QString recorded_line(const findings::finish::Recorded& recorded) {
  const unsigned root = recorded.root_sensors;
  const unsigned modules = recorded.sub_devices;
  const QString sensors =
      inflected(root, finish_rules_text("%1 sensor"), finish_rules_text("%1 sensors")).arg(root);
  const QString on =
      inflected(modules, finish_rules_text("%1 module"), finish_rules_text("%1 modules"))
          .arg(modules);
  // A count of zero is left out of the sentence. With 3 root sensors and 2 modules it reads "3
  // sensors recorded, and every sensor on 2 modules"; with no root sensors, "Sensors recorded on 2
  // modules".
  if (root != 0 && modules != 0)
    return finish_rules_text("%1 recorded, and every sensor on %2").arg(sensors, on);
  if (root != 0) return finish_rules_text("%1 recorded").arg(sensors);
  if (modules != 0) return finish_rules_text("Sensors recorded on %1").arg(on);
  return finish_rules_text("No sensors to record");
}

QString rating_line(findings::assess::Severity rollup) {
  using findings::assess::Severity;
  switch (rollup) {
    case Severity::Ok:
      return finish_rules_text("Leaves the bench rated OK.");
    case Severity::Warning:
      return finish_rules_text("Leaves the bench rated WARNING.");
    case Severity::Error:
      // Error and any unknown value share the return below, so an unexpected rating is never
      // reported as a better one.
      break;
  }
  return finish_rules_text("Leaves the bench rated ERROR.");
}

}  // namespace veltrix::ui
