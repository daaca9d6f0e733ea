#pragma once
// RepairSheetDocument: the repair sheet the shop hands its customer, drawn
// from one RepairSheet record: a styled text document, built with a text
// cursor, that says what the unit is, when it came in and went back, what
// the customer complained of, what was found, done and checked, and how the
// unit leaves. The same text shows on screen (the repair sheet window), is
// printed, and is written as a PDF file; both go through QPrinter at high
// resolution with 36-point margins, no header or footer, the text width
// fitted to the page and the printer as the document's paint device, so the
// sheet's points are printer points. Colours are fixed paper colours: the
// sheet stays black on white in dark mode. GUI thread.
//
//   QTextDocument document;
//   RepairSheetDocument::build(document, sheet, RepairSheetDocument::Medium::Screen);
//   if (!RepairSheetDocument::write_pdf(sheet, path)) report(path);

#include <QtCore/QString>

#include "veltrix/tasks/repair_sheet/repair_sheet.hpp"

class QPrinter;
class QTextDocument;

namespace veltrix::ui {

class RepairSheetDocument {
 public:
  // Where the sheet is laid out: on paper a sheet point is a point of the
  // device the document is laid out for; on screen it is one pixel of the
  // views, so the page looks as the printed page does.
  enum class Medium { Paper, Screen };

  // Empties `document` and writes the whole sheet into it, for the paint
  // device its layout has (set it first). Fonts carry their sizes in
  // points; spacings and tab stops are lengths of the document's layout
  // (point_length(medium) each sheet point), and so are indents unless the
  // layout is for a device of its own, whose points they are then measured in.
  static void build(QTextDocument& document, const tasks::repair_sheet::RepairSheet& sheet,
                    Medium medium = Medium::Paper);
  // The layout length of one sheet point on the medium.
  static double point_length(Medium medium);

  // The page setup of every repair-sheet print: 36-point margins on the
  // printer's own paper, the job title "Repair sheet".
  static void set_up(QPrinter& printer);
  // Lays the sheet out on the printer's pages and prints them; false when
  // the painter cannot begin on the printer or printing fails.
  static bool print(const tasks::repair_sheet::RepairSheet& sheet, QPrinter& printer);
  // Why a print on `printer` failed, as far as the print system says: the
  // file it was to write, or the printer that refused or reported an error.
  static QString print_failure(const QPrinter& printer);
  // Writes the sheet as a PDF file at `path` without any panel: first to a
  // draft beside it, which replaces `path` only once it is complete. False,
  // with `path` untouched and no draft left, when the folder cannot take the
  // draft or printing fails.
  static bool write_pdf(const tasks::repair_sheet::RepairSheet& sheet, const QString& path);
};

}  // namespace veltrix::ui
