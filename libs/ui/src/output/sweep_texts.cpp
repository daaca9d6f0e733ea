// The mode sweep sheet's texts.

#include "veltrix/ui/output/sweep_texts.hpp"

#include <QtCore/QCoreApplication>
#include <algorithm>

namespace veltrix::ui {
namespace {

using tasks::sweep::ColumnOutcome;
using tasks::sweep::SweepCheck;
using tasks::sweep::SweepColumn;

// Turns a sweep's progress, columns and differences into the words the sweep sheet shows. Nothing
// is stored: each function works from its arguments alone, so the sheet can call them on any
// refresh. The cell functions return a text with its tone, an optional severity dot and an
// optional spoken text, and leave making widgets to the caller. Fixed wording is looked up under
// the one translation context SweepSheet, while sentences that come with the record are only
// converted.
QString sweep_texts_tr(const char* text) {
  return QCoreApplication::translate("SweepSheet", text);
}

QString sweep_text(const std::string& text) {
  return QString::fromStdString(text);
}

// The cell of a check that has no result in the column.
SweepCell no_result(const SweepColumn& column) {
  // A check that was tried and failed is told apart from one that has no result for another
  // reason. Only the dash needs a spoken text, as the words speak for themselves.
  if (column.check_failed)
    return {sweep_texts_tr("Did not run"), CellTone::Secondary, std::nullopt, {}};
  return {QStringLiteral("—"), CellTone::Secondary, std::nullopt, sweep_texts_tr("Not checked")};
}

}  // namespace

QString sweep_progress_line(const std::optional<tasks::sweep::SweepProgress>& progress) {
  if (!progress) return sweep_texts_tr("Reading the unit…");
  // index counts from 0, so index 0 of 3 modes reads "1 of 3".
  const auto position = static_cast<qulonglong>(progress->index + 1);
  const auto count = static_cast<qulonglong>(progress->of);
  // Both times are needed for the longer line; if either is missing, only the position is shown.
  if (!progress->elapsed_s || !progress->total_s)
    return sweep_texts_tr("Personality %1 (%2 of %3)")
        .arg(progress->personality)
        .arg(position)
        .arg(count);
  // Whole seconds, the fraction dropped (a negative one reads as 0).
  const auto whole = [](double seconds) { return static_cast<qlonglong>(std::max(seconds, 0.0)); };
  // With 7.9 s gone of 30.0 s this ends in "7 s of 30 s".
  return sweep_texts_tr("Personality %1 (%2 of %3): driven, %4 s of %5 s")
      .arg(progress->personality)
      .arg(position)
      .arg(count)
      .arg(whole(*progress->elapsed_s))
      .arg(whole(*progress->total_s));
}

QString past_the_end_warning(int address, const std::vector<std::uint8_t>& modes) {
  // The empty string tells the sheet to hide the whole warning line.
  if (modes.empty()) return {};
  QStringList numbers;
  for (std::uint8_t mode : modes) numbers << QString::number(mode);
  // The pronoun goes in as it is.
  const QString pronoun = modes.size() == 1 ? QStringLiteral("it") : QStringLiteral("them");
  // For address 500 and modes 3 and 5 this reads "At address 500, 3, 5 would run past 512, so the
  // sweep skips them and sends nothing."
  return sweep_texts_tr(
             "At address %1, %2 would run past 512, so the sweep skips %3 and sends nothing.")
      .arg(address)
      .arg(numbers.join(QStringLiteral(", ")), pronoun);
}

QString sweep_caveat(SweepCheck check) {
  switch (check) {
    case SweepCheck::Snapshot:
      return sweep_texts_tr(
          "A console patched to this unit sees the wrong mode while the sweep runs.");
    case SweepCheck::Load:
      return sweep_texts_tr(
          "The unit goes bright and hot in each mode, and each starts warmer than the last. A "
          "console "
          "patched to it sees the wrong mode while the sweep runs.");
    case SweepCheck::Walk:
      return sweep_texts_tr(
          "Each mode's channels are walked as Walk Channels… walks them, with Next Mode after "
          "each. A "
          "console patched to this unit sees the wrong mode until the last one.");
  }
  // Reached only by a value outside the cases above; the sheet then shows an empty caveat.
  return {};
}

SweepCell channels_cell(const SweepColumn& column) {
  // A missing footprint is not the same as zero: a reported 0 is shown as the number 0, a missing
  // one as a dash.
  if (!column.footprint)
    return {QStringLiteral("—"), CellTone::Plain, std::nullopt, sweep_texts_tr("Not reported")};
  return {QString::number(*column.footprint), CellTone::Plain, std::nullopt, {}};
}

std::optional<QString> device_info_note(const SweepColumn& column) {
  if (!column.device_info_footprint) return std::nullopt;
  return sweep_texts_tr("DEVICE_INFO says %1").arg(*column.device_info_footprint);
}

QString device_info_help() {
  return sweep_texts_tr(
      "This mode's personality describes one footprint and DEVICE_INFO reports another; its "
      "channels are "
      "placed by the smaller");
}

// Only a checked mode gets a dot. Two lines read "2 above OK", and the dot takes the rollup's
// severity, or Ok when there is no rollup.
SweepCell report_cell(const SweepColumn& column) {
  switch (column.outcome) {
    case ColumnOutcome::Checked: {
      const QString text =
          column.lines.empty()
              ? sweep_texts_tr("OK")
              : sweep_texts_tr("%1 above OK").arg(static_cast<qulonglong>(column.lines.size()));
      return {text, CellTone::Plain, column.rollup.value_or(Severity::Ok), {}};
    }
    case ColumnOutcome::Skipped:
      return {sweep_texts_tr("Skipped"), CellTone::Secondary, std::nullopt, {}};
    case ColumnOutcome::Failed:
      return {sweep_texts_tr("Failed"), CellTone::Fault, std::nullopt, {}};
    case ColumnOutcome::NotReached:
      return {sweep_texts_tr("Not reached"), CellTone::Secondary, std::nullopt, {}};
  }
  return {};
}

SweepCell load_cell(const SweepColumn& column) {
  if (!column.load) return no_result(column);
  // The list can hold movements that are not flagged as moved, so its length is not the answer:
  // five entries with two flagged give "2 moved".
  const auto moved = std::count_if(column.load->movements.begin(), column.load->movements.end(),
                                   [](const auto& movement) { return movement.moved; });
  if (moved == 0) return {sweep_texts_tr("Nothing moved"), CellTone::Plain, std::nullopt, {}};
  return {sweep_texts_tr("%1 moved").arg(static_cast<qlonglong>(moved)),
          CellTone::Plain,
          std::nullopt,
          {}};
}

SweepCell walk_cell(const SweepColumn& column) {
  if (!column.walk) return no_result(column);
  using tasks::walk::Verdict;
  // Counts one verdict at a time. A channel with neither of the two verdicts asked for below would
  // appear in neither number.
  const auto counted = [&](Verdict verdict) {
    return static_cast<qlonglong>(std::count_if(column.walk->channels.begin(), column.walk->channels.end(),
                                                [verdict](const auto& c) { return c.verdict == verdict; }));
  };
  const qlonglong passed = counted(Verdict::Pass);
  const qlonglong failed = counted(Verdict::Fail);
  return {sweep_texts_tr("%1 passed, %2 failed").arg(passed).arg(failed),
          CellTone::Plain,
          failed > 0 ? Severity::Warning : Severity::Ok,
          {}};
}

DifferenceLine difference_line(const tasks::sweep::SweepDifference& difference) {
  // Escaped because the result is shown as rich text, where "<" or "&" in a sentence would be read
  // as markup.
  const QString said = sweep_text(difference.sentence.text()).toHtmlEscaped();
  // Without a report line there is no severity to take over, so the difference counts as a
  // warning.
  if (!difference.line) return {Severity::Warning, said};
  // Both texts go in with a single arg call. In two calls, a "%2" inside the first text would be
  // taken for the second place.
  return {difference.line->severity,
          sweep_texts_tr("<b>%1:</b> %2")
              .arg(said, sweep_text(difference.line->sentence.text()).toHtmlEscaped())};
}

// Any difference is listed, whatever the number of checked modes. Saying that nothing differs
// takes at least two checked modes, since one alone has nothing to be compared with.
DiffersShown differs_shown(const tasks::sweep::SweepRecord& record) {
  if (!record.differences.empty()) return DiffersShown::List;
  const auto checked = std::count_if(record.columns.begin(), record.columns.end(),
                                     [](const SweepColumn& c) { return c.outcome == ColumnOutcome::Checked; });
  return checked >= 2 ? DiffersShown::Nothing : DiffersShown::Neither;
}

QString nothing_differs() {
  return sweep_texts_tr("Nothing differs between the modes checked.");
}

// Gives at most one remark per column, in column order. A failed check comes first and hides the
// outcome's own sentence; a checked column without a failed check adds nothing.
QStringList column_remarks(const tasks::sweep::SweepRecord& record) {
  QStringList remarks;
  for (const SweepColumn& column : record.columns) {
    if (column.check_failed)
      remarks << sweep_text(column.check_failed->text());
    else if (column.outcome != ColumnOutcome::Checked)
      remarks << sweep_text(column.sentence.text());
  }
  return remarks;
}

}  // namespace veltrix::ui
