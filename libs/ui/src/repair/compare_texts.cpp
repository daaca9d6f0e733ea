// The compare window's words.

#include "veltrix/ui/repair/compare_texts.hpp"

#include <QtCore/QCoreApplication>

#include "veltrix/ui/toolbox/locale_lists.hpp"
#include "veltrix/ui/toolbox/view_time.hpp"

namespace veltrix::ui {
namespace {

using findings::assess::Severity;

// Words the compare window's visit labels and its summary sentence from snapshot times, ratings
// and change counts. The functions are stateless, and the sentences are translated under the
// context "CompareSheet".
QString compare_texts_tr(const char* text) {
  return QCoreApplication::translate("CompareSheet", text);
}

// The rating words are fixed and do not pass through translation. Error shares the final return
// with any unknown value, so an unexpected rating reads as ERROR.
QString rollup_word(Severity severity) {
  switch (severity) {
    case Severity::Ok:
      return QStringLiteral("OK");
    case Severity::Warning:
      return QStringLiteral("WARNING");
    case Severity::Error:
      break;
  }
  return QStringLiteral("ERROR");
}

}  // namespace

QString compare_visit_label(const findings::compare::SnapshotRef& visit) {
  return date_and_time_ms(visit.taken_at_unix_ms) + QString::fromUtf8(" · ") + rollup_word(visit.rollup);
}

QString compare_summary(const findings::compare::Comparison& comparison) {
  const QString before = date_and_time_ms(comparison.before.taken_at_unix_ms);
  const QString after = date_and_time_ms(comparison.after.taken_at_unix_ms);
  // Milliseconds become seconds for short_duration: 90000 gives 90.
  const QString elapsed = short_duration(static_cast<double>(comparison.elapsed_ms / 1000));
  const auto changes = static_cast<long long>(comparison.changes.size());
  const QString count =
      inflected(changes, compare_texts_tr("%1 change"), compare_texts_tr("%1 changes"))
          .arg(changes);
  // Each case is a whole sentence, so a translator can reorder its parts.
  const QString form =
      comparison.same_unit
          ? compare_texts_tr("%1 → %2, %3 apart: %4.")
          : compare_texts_tr("%1 → %2, %3 apart: %4, between two different units.");
  // One call with all four texts fills the places in a single pass, so a percent sign inside a
  // text is not taken for a placeholder.
  return form.arg(before, after, elapsed, count);
}

}  // namespace veltrix::ui
