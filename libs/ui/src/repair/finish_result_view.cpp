// FinishResultView: the counters, the recording, the files, the problems and the rating.

#include "veltrix/ui/repair/finish_result_view.hpp"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include "veltrix/ui/repair/finish_rules.hpp"
#include "veltrix/ui/toolbox/edit_sheet.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/severity_dot.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"

namespace veltrix::ui {

// Lists what finishing a repair did, in a fixed order: counters reset, sensors recorded, report
// saved, note filed, problems met and last the bench's rating. A step that did not happen adds no
// line, so a report with nothing in it still ends with the rating. The view is built once from the
// report and does not follow later changes; the finish sheet makes a new one for a new result.
FinishResultView::FinishResultView(const findings::finish::FinishReport& report, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("finishResult"));
  QVBoxLayout* column = stack_in(this, 6);
  const ScaledFont callout{TextStyle::Callout};
  for (const auto& reset : report.reset)
    column->addWidget(symbol_line(QStringLiteral("arrow.counterclockwise"), counter_reset_line(reset), callout,
                                  std::nullopt, this, QStringLiteral("counterReset")));
  if (report.recorded)
    column->addWidget(symbol_line(QStringLiteral("thermometer.medium"), recorded_line(*report.recorded), callout,
                                  std::nullopt, this, QStringLiteral("sensorsRecorded")));
  if (report.saved)
    column->addWidget(symbol_line(QStringLiteral("doc.text"), tr("Closing report saved"), callout, std::nullopt, this,
                                  QStringLiteral("reportSaved")));
  if (report.note)
    column->addWidget(symbol_line(QStringLiteral("note.text"), tr("Note filed against it"), callout, std::nullopt,
                                  this, QStringLiteral("noteFiled")));
  // One colour, taken from the palette at construction, marks the problem lines; the steps above
  // pass none.
  const QColor caution = severity_colour(SeverityColour::Caution, palette());
  // Problems come in addition to the completed steps, so a finish that succeeded in part shows
  // both.
  for (const auto& problem : report.problems)
    column->addWidget(symbol_line(QStringLiteral("exclamationmark.triangle"), QString::fromStdString(problem.text()),
                                  callout, caution, this, QStringLiteral("finishProblem")));
  column->addSpacing(4);
  auto* rating = new QHBoxLayout;
  rating->setSpacing(6);
  // The dot and the sentence take the same rollup, so colour and words cannot disagree.
  rating->addWidget(new SeverityDot(report.snapshot.rollup, this), 0, Qt::AlignVCenter);
  // Wrapped: at a large text size the rating takes a second line rather than
  // widening the sheet past its edge.
  QLabel* words = plain_label(rating_line(report.snapshot.rollup), callout, this, false, true);
  words->setObjectName(QStringLiteral("finishRating"));
  // The stretch gives the words all the width beside the dot, which is the room they wrap in.
  rating->addWidget(words, 1, Qt::AlignVCenter);
  column->addLayout(rating);
}

}  // namespace veltrix::ui
