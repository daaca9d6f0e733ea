// RepairSheetDocument: the sheet's paragraphs, its pages and its PDF file.

#include "veltrix/ui/repair/repair_sheet_document.hpp"

#include <unicode/datefmt.h>
#include <unicode/numfmt.h>

#include <memory>
#include <optional>

#include <QtCore/QCoreApplication>
#include <QtCore/QRegularExpression>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QTextBlockFormat>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtPrintSupport/QPrinter>

#include "veltrix/client/format/icu_locale.hpp"
#include "veltrix/ui/shell/pdf_file.hpp"
#include "veltrix/ui/toolbox/locale_lists.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/sheet_formats.hpp"

// The resolution Qt's text layout takes its lengths in (margins, indents,
// tab stops) and scales to the device it lays out for.
Q_GUI_EXPORT int qt_defaultDpiY();

namespace veltrix::ui {
namespace {

namespace rs = tasks::repair_sheet;
using findings::symptom::Evidence;
using text::Sentence;

// Turns a repair sheet into paragraphs of a QTextDocument and draws that document on paper or into
// a PDF. build is the one route to the text: it creates a SheetWriter and hands it to the section
// functions in reading order, so the screen and the printer show the same words and differ only in
// units. SheetWriter holds the cursor and the scale factors, and the sections reach the document
// only through its paragraph, heading and bullet. For paper the order is fixed: set_up gives the
// printer its margins, then print ties the layout to the printer, builds, sets the page size and
// paints page by page.
constexpr double kMargin = 36;  // points, every side of the page
// In points. The same length serves as the left margin, the negative first-line indent and the tab
// stop of a bullet, which is what lines up its text.
constexpr double kBulletIndent = 14;
constexpr double kBulletRaise = 1.5;  // points the bullet's dot sits above the baseline

// Free functions have no tr() of their own, so the translation context is spelled out. It has to
// match the context in the QT_TRANSLATE_NOOP labels further down, or those lookups would find no
// translation.
QString repair_sheet_document_tr(const char* text) {
  return QCoreApplication::translate("RepairSheetDocument", text);
}

QString text_of(const std::string& text) { return QString::fromStdString(text); }
QString text_of(const Sentence& sentence) { return QString::fromStdString(sentence.text()); }

const QRegularExpression& line_breaks() {
  // The two-character \r\n comes first in the pattern so that it counts as one break; otherwise
  // "a\r\nb" would give two.
  static const QRegularExpression breaks(QStringLiteral("\\r\\n|[\\n\\x{0B}\\f\\r\\x{85}\\x{2028}\\x{2029}]"));
  return breaks;
}

// Separator_Space takes in the no-break space and other Unicode spaces, but no line breaks, so
// trimming stops at a break.
bool is_blank(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }

// The text without the spaces and tabs at either end.
QString trimmed_blanks(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && is_blank(text[begin])) ++begin;
  while (end > begin && is_blank(text[end - 1])) --end;
  return text.mid(begin, end - begin);
}

// Treats a text of blanks like an absent one, so callers need a single test: both nullopt and "  "
// give nullopt, while " A1 " gives "A1".
std::optional<QString> filled(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  QString kept = trimmed_blanks(text_of(*text));
  if (kept.isEmpty()) return std::nullopt;
  return kept;
}

// Both sides hold UTF-16, so the units are copied as they are. The length is passed because ICU's
// buffer need not end in a null, and the copy lets the result outlive the ICU string.
QString icu_text(const icu::UnicodeString& text) {
  return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// A moment in the current locale and the local time zone.
QString moment(std::uint64_t unix_ms, icu::DateFormat::EStyle date, icu::DateFormat::EStyle time) {
  // Passing kNone as the time style chooses the date-only format; any other style prints date and
  // time. ICU hands over ownership of the format, which the unique_ptr takes.
  std::unique_ptr<icu::DateFormat> format(
      time == icu::DateFormat::kNone
          ? icu::DateFormat::createDateInstance(date, client::icu_locale(current_locale_tag()))
          : icu::DateFormat::createDateTimeInstance(date, time, client::icu_locale(current_locale_tag())));
  // Without a formatter the moment is still printed, as whole seconds since the epoch: 1500 ms
  // gives "1".
  if (!format) return QString::number(unix_ms / 1000);
  icu::UnicodeString out;
  format->format(static_cast<UDate>(unix_ms), out);
  return icu_text(out);
}

// An integer in the current locale's default format, with its grouping.
QString count(std::uint32_t value) {
  // ICU reports failure through this status, which must start out as U_ZERO_ERROR. On failure the
  // plain digits are used, so 12345 prints without grouping instead of vanishing.
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> format(
      icu::NumberFormat::createInstance(client::icu_locale(current_locale_tag()), status));
  if (U_FAILURE(status) || !format) return QString::number(value);
  icu::UnicodeString out;
  format->format(static_cast<int64_t>(value), out);
  return icu_text(out);
}

// Short facts on one line, joined by a middle dot.
QString joined(const QStringList& facts) { return facts.join(QStringLiteral(" \u00B7 ")); }

// The sheet under construction: paragraphs appended at a cursor, each its
// text with one font, one colour and its spacings before and after.
class SheetWriter {
 public:
  // The document's paint device must be set before this runs on paper, since indent_point reads it
  // here once. On a 96 dpi screen font_scale_ is 72 / 96 = 0.75, so a 10.5 point font is set as
  // 7.875 points and comes out 10.5 pixels high.
  SheetWriter(QTextDocument& document, RepairSheetDocument::Medium medium)
      : cursor_(&document),
        point_(RepairSheetDocument::point_length(medium)),
        indent_point_(indent_point(document, medium)),
        // A screen point is a pixel; font sizes stay in points.
        font_scale_(medium == RepairSheetDocument::Medium::Screen ? 72.0 / qt_defaultDpiY() : 1.0) {}

  // Starts from the application's font, so the sheet keeps its family; only size and weight are
  // replaced.
  QFont font(double points, QFont::Weight weight = QFont::Normal) const {
    QFont font = QGuiApplication::font();
    font.setPointSizeF(points * font_scale_);
    font.setWeight(weight);
    return font;
  }
  QFont body() const { return font(10.5); }
  QFont small() const { return font(9.5); }
  static QColor ink() { return Qt::black; }
  static QColor muted() { return QColor::fromRgbF(0.38f, 0.38f, 0.38f); }

  // The character format goes to the block as well as to the text. That gives an empty paragraph
  // the height of its font, which build relies on for its small gaps.
  void paragraph(const QString& text, const QFont& font, const QColor& colour, double before, double after) {
    const QTextCharFormat chars = characters(font, colour);
    begin(spacing(before, after), chars);
    cursor_.insertText(one_paragraph(text), chars);
  }

  void heading(const QString& title) { paragraph(title, font(13, QFont::DemiBold), ink(), 14, 5); }

  // A bullet and a tab in the dot's mark colour (grey without one), raised
  // a little, then the text; wrapped lines start under its first character.
  void bullet(const QString& text, std::optional<findings::assess::Severity> dot) {
    // The margin moves the whole paragraph in by 14 points and the negative indent brings the
    // first line back out by the same amount, so the dot hangs at the edge. The tab stop then
    // carries the words to the margin. Margin and indent use indent_point_ while the tab uses
    // point_, because Qt scales the tab itself.
    QTextBlockFormat block = spacing(0, 3);
    block.setLeftMargin(kBulletIndent * indent_point_);
    block.setTextIndent(-kBulletIndent * indent_point_);
    block.setTabPositions({QTextOption::Tab(kBulletIndent * point_, QTextOption::LeftTab)});
    const QTextCharFormat words = characters(body(), ink());
    begin(block, words);
    // The 8 is also the divisor in the baseline offset below: 1.5 / 8 * 100 raises the dot by
    // 18.75 percent of its size. Change both together to keep the raise at 1.5 points.
    QTextCharFormat mark = characters(font(8), dot ? paper_mark(*dot) : muted());
    // Qt raises by a share of the font's size, in percent.
    mark.setBaselineOffset(kBulletRaise / 8 * 100);
    // Only the dot and its tab carry the mark format; the words are inserted separately so that
    // they stay black and on the baseline.
    cursor_.insertText(QStringLiteral("\u25CF\t"), mark);
    cursor_.insertText(one_paragraph(text), words);
  }

 private:
  static QTextCharFormat characters(const QFont& font, const QColor& colour) {
    QTextCharFormat chars;
    chars.setFont(font);
    chars.setForeground(colour);
    return chars;
  }
  // Takes points and returns a block format in layout units; it sets no indents, which bullet adds
  // to the result.
  QTextBlockFormat spacing(double before, double after) const {
    QTextBlockFormat block;
    block.setTopMargin(before * point_);
    block.setBottomMargin(after * point_);
    return block;
  }
  // The first paragraph takes the document's own first block.
  void begin(const QTextBlockFormat& block, const QTextCharFormat& chars) {
    // A new document already has one empty block. Inserting another for the first paragraph would
    // leave a blank line at the top of the sheet.
    if (first_) {
      cursor_.setBlockFormat(block);
      cursor_.setBlockCharFormat(chars);
      first_ = false;
      return;
    }
    cursor_.insertBlock(block, chars);
  }
  // Line breaks inside a text break its line, not its paragraph.
  static QString one_paragraph(QString text) { return text.replace(line_breaks(), QString(QChar::LineSeparator)); }

  // Qt's layout scales vertical spacings and tab stops to the device it lays
  // out for, but takes left margins and first-line indents in the device's
  // own units: on paper they are measured in the device's points.
  static double indent_point(const QTextDocument& document, RepairSheetDocument::Medium medium) {
    // A printer at 1200 dpi gives 1200 / 72, about 16.7 units a point, so the 14 point bullet
    // indent becomes about 233 units. With no device set, the layout's own length of a point is
    // used.
    const QPaintDevice* device = document.documentLayout()->paintDevice();
    if (medium == RepairSheetDocument::Medium::Screen || !device) return RepairSheetDocument::point_length(medium);
    return device->logicalDpiX() / 72.0;
  }

  // Stays at the end of the text, because the writer only inserts and never moves it.
  QTextCursor cursor_;
  // Layout units in one point, for vertical spacings and tab stops.
  double point_;
  // Units in one point for left margins and first-line indents; differs from point_ only on paper.
  double indent_point_;
  double font_scale_;
  // True until begin has used the document's own block, so one writer serves one freshly cleared
  // document.
  bool first_ = true;
};

// Names the module only when the evidence carries a sub-device. The sentence is filled in last, so
// a "%1" inside its own text is not taken for a placeholder.
QString line(const Evidence& evidence) {
  if (!evidence.sub_device) return text_of(evidence.sentence);
  return repair_sheet_document_tr("Module %1: %2")
      .arg(*evidence.sub_device)
      .arg(text_of(evidence.sentence));
}

// Gives the tail that follows line() in a bullet: a dash and the sentence, plus the last report's
// time if the symptom has cleared. Empty when nothing was seen, so it can be appended without a
// test.
QString seen(const Evidence& evidence) {
  if (!evidence.seen) return {};
  QString part = QStringLiteral(" \u2014 ") + text_of(evidence.seen->sentence);
  if (evidence.seen->cleared)
    part +=
        QStringLiteral(" ") + repair_sheet_document_tr("Last reported %1.")
                                  .arg(moment(evidence.seen->last_unix_ms, icu::DateFormat::kMedium,
                                              icu::DateFormat::kShort));
  return part;
}

// Joins whichever of manufacturer and model are filled and falls back to "Unit" when neither is. A
// label follows in quotation marks, whichever of the two came first.
QString headline(const rs::SheetUnit& unit) {
  QStringList names;
  for (const auto& name : {unit.manufacturer, unit.model})
    if (auto kept = filled(name)) names << *kept;
  QString out = names.isEmpty() ? repair_sheet_document_tr("Unit") : names.join(u' ');
  if (auto label = filled(unit.label)) out += QStringLiteral(" \u2014 \u201C") + *label + QStringLiteral("\u201D");
  return out;
}

// Facts that are absent are left out, but the UID is added without a condition, so the line is
// never empty. The note about a blank serial appears only when there is no serial to print.
QString facts(const rs::RepairSheet& sheet) {
  const rs::SheetUnit& unit = sheet.unit;
  QStringList facts;
  if (unit.serial)
    facts << repair_sheet_document_tr("serial %1").arg(text_of(*unit.serial));
  else if (unit.serial_blank)
    facts << repair_sheet_document_tr("no serial stored in the unit");
  facts << repair_sheet_document_tr("UID %1").arg(QString::fromStdString(sheet.uid.to_string()));
  if (auto firmware = filled(unit.firmware))
    facts << repair_sheet_document_tr("firmware %1").arg(*firmware);
  if (unit.dmx_address)
    facts << repair_sheet_document_tr("DMX address %1").arg(address3(*unit.dmx_address));
  if (unit.personality)
    facts << repair_sheet_document_tr("mode %1").arg(text_of(*unit.personality));
  return joined(facts);
}

QString dates(const rs::RepairSheet& sheet) {
  const auto day = [](std::uint64_t ms) { return moment(ms, icu::DateFormat::kLong, icu::DateFormat::kNone); };
  // The times are compared in milliseconds, not by day. Equal times for opening and closing give
  // the single "Checked" date; two readings on one day still print as received and returned.
  const std::uint64_t closed = sheet.closed.taken_at_unix_ms;
  if (sheet.opened && sheet.opened->taken_at_unix_ms != closed)
    return repair_sheet_document_tr("Received %1 · returned %2")
        .arg(day(sheet.opened->taken_at_unix_ms), day(closed));
  return repair_sheet_document_tr("Checked %1").arg(day(closed));
}

// Splits the free text at any kind of line break and drops the lines that hold only blanks:
// "Shop\r\n\r\n  Tel 1 " gives "Shop" and "Tel 1".
QStringList shop_lines(const std::string& shop) {
  QStringList lines;
  for (const QString& piece : text_of(shop).split(line_breaks(), Qt::SkipEmptyParts))
    if (QString kept = trimmed_blanks(piece); !kept.isEmpty()) lines << kept;
  return lines;
}


// Writes each symptom as a small title, its evidence, and then what could not be explained. The
// caller leaves the section out when there is no complaint, since the heading is written
// unconditionally.
void came_in_for(SheetWriter& w, const std::vector<findings::symptom::SymptomReading>& complaint) {
  w.heading(repair_sheet_document_tr("Came in for"));
  for (const auto& reading : complaint) {
    w.paragraph(text_of(reading.name), w.font(11, QFont::DemiBold), SheetWriter::ink(), 0, 3);
    for (const Evidence& evidence : reading.evidence) w.bullet(line(evidence) + seen(evidence), evidence.severity);
    if (reading.unexplained) w.bullet(text_of(*reading.unexplained), std::nullopt);
    // Of the untied evidence, only entries with something seen are printed; the others are passed
    // over silently.
    if (reading.untied)
      for (const Evidence& evidence : *reading.untied)
        if (evidence.seen) w.bullet(line(evidence) + seen(evidence), evidence.severity);
  }
}

void what_we_found(SheetWriter& w, const rs::RepairSheet& sheet) {
  w.heading(repair_sheet_document_tr("What we found"));
  if (sheet.found_none) w.paragraph(text_of(*sheet.found_none), w.body(), SheetWriter::ink(), 0, 2);
  for (const Evidence& evidence : sheet.found) w.bullet(line(evidence), evidence.severity);
  // Returns early, so anything added to this section for every sheet has to go above this line.
  if (sheet.not_covered.empty()) return;
  w.paragraph(repair_sheet_document_tr("Not covered by what the unit reports:"), w.body(),
              SheetWriter::ink(), 4, 3);
  for (const Sentence& sentence : sheet.not_covered) w.bullet(text_of(sentence), std::nullopt);
}

void what_was_done(SheetWriter& w, const rs::RepairSheet& sheet) {
  w.heading(repair_sheet_document_tr("What was done"));
  // trimmed() takes line breaks off both ends of a typed note as well as spaces; breaks inside it
  // stay and wrap within the same bullet.
  for (const auto& note : sheet.notes) w.bullet(text_of(note.text).trimmed(), std::nullopt);
  // The placeholder needs both lists empty, so a note alone is enough to suppress it.
  if (sheet.notes.empty() && sheet.done.empty())
    w.paragraph(repair_sheet_document_tr("Nothing was recorded."), w.body(), SheetWriter::ink(), 0,
                2);
  for (const Sentence& sentence : sheet.done) w.bullet(text_of(sentence), std::nullopt);
}

// Three independent sections, each with its heading inside the test, so an empty list leaves no
// heading without content.
void checks(SheetWriter& w, const rs::RepairSheet& sheet) {
  if (!sheet.checked.empty()) {
    w.heading(repair_sheet_document_tr("Checked by eye"));
    for (const Sentence& sentence : sheet.checked) w.bullet(text_of(sentence), std::nullopt);
  }
  if (!sheet.under_load.empty()) {
    w.heading(repair_sheet_document_tr("Under load"));
    for (const rs::SheetLoad& load : sheet.under_load) {
      w.paragraph(text_of(load.summary), w.font(11, QFont::DemiBold), SheetWriter::ink(), 0, 3);
      for (const Sentence& sentence : load.lines) w.bullet(text_of(sentence), std::nullopt);
      for (const Evidence& fault : load.faults) w.bullet(line(fault), fault.severity);
    }
  }
  if (!sheet.swept.empty()) {
    w.heading(repair_sheet_document_tr("Across its DMX modes"));
    for (const rs::SheetSweep& sweep : sheet.swept) {
      w.paragraph(text_of(sweep.summary), w.font(11, QFont::DemiBold), SheetWriter::ink(), 0, 3);
      // A difference with a line of evidence takes that line's text and severity colour; one
      // without gets its sentence and a grey dot.
      for (const auto& difference : sweep.differences) {
        if (!difference.line)
          w.bullet(text_of(difference.sentence), std::nullopt);
        else
          w.bullet(text_of(difference.sentence) + QStringLiteral(": ") + line(*difference.line),
                   difference.line->severity);
      }
    }
  }
}

// With no default case, a compiler that warns about unhandled enumerators can point here when a
// severity is added. A value outside the three gives an empty verdict.
QString verdict(findings::assess::Severity rollup) {
  switch (rollup) {
    case findings::assess::Severity::Ok:
      return repair_sheet_document_tr("No faults reported.");
    case findings::assess::Severity::Warning:
      return repair_sheet_document_tr("Leaves with warnings.");
    case findings::assess::Severity::Error:
      return repair_sheet_document_tr("Leaves with faults.");
  }
  return {};
}

void how_it_leaves(SheetWriter& w, const rs::Leaving& leaving) {
  w.heading(repair_sheet_document_tr("How it leaves"));
  // Ok is written in the plain text colour; only warnings and faults take a colour from the
  // palette.
  const QColor colour =
      leaving.rollup == findings::assess::Severity::Ok ? SheetWriter::ink() : paper_text(leaving.rollup);
  w.paragraph(verdict(leaving.rollup), w.font(11, QFont::DemiBold), colour, 0, 4);
  // The pairs hold references into leaving, so nothing is copied and the table must not outlive
  // it. The labels are only marked for translation here and are looked up in the loop below.
  const std::pair<const char*, const std::optional<std::uint32_t>&> counters[] = {
      {QT_TRANSLATE_NOOP("RepairSheetDocument", "Device hours"), leaving.device_hours},
      {QT_TRANSLATE_NOOP("RepairSheetDocument", "Lamp hours"), leaving.lamp_hours},
      {QT_TRANSLATE_NOOP("RepairSheetDocument", "Lamp strikes"), leaving.lamp_strikes},
      {QT_TRANSLATE_NOOP("RepairSheetDocument", "Power cycles"), leaving.power_cycles},
  };
  QStringList shown;
  // The test is for presence, not for a value above zero, so a counter of 0 is printed while an
  // absent one is skipped.
  for (const auto& [label, value] : counters)
    if (value) shown << repair_sheet_document_tr(label) + QStringLiteral(" ") + count(*value);
  if (!shown.isEmpty()) w.paragraph(joined(shown), w.body(), SheetWriter::ink(), 0, 4);
  if (leaving.lifetime)
    for (const Sentence& sentence : *leaving.lifetime)
      w.paragraph(text_of(sentence), w.small(), SheetWriter::muted(), 0, 3);
  // The list of outstanding faults closes the section, and its lead-in is skipped with it.
  if (leaving.outstanding.empty()) return;
  w.paragraph(repair_sheet_document_tr("Still reported:"), w.body(), SheetWriter::ink(), 0, 3);
  for (const Evidence& evidence : leaving.outstanding) w.bullet(line(evidence), evidence.severity);
}

}  // namespace

// Replaces whatever the document held, so it can be called again on the same one. For Paper, set
// the layout's paint device first, because the writer measures indents by it. The document margin
// is left to the caller: print sets none, the view sets its own.
void RepairSheetDocument::build(QTextDocument& document, const rs::RepairSheet& sheet, Medium medium) {
  document.clear();
  SheetWriter w(document, medium);
  document.setDefaultFont(w.body());
  const QColor ink = SheetWriter::ink();
  const QColor muted = SheetWriter::muted();
  if (sheet.shop) {
    const QStringList lines = shop_lines(*sheet.shop);
    // The first line that is not blank is set large, as the sheet's letterhead; the rest follow
    // small and grey.
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (i == 0)
        w.paragraph(lines[i], w.font(14, QFont::DemiBold), ink, 0, 1);
      else
        w.paragraph(lines[i], w.font(10), muted, 0, 1);
    }
    // An empty paragraph used as a gap: a 6 point line with 2 points below it.
    w.paragraph({}, w.font(6), ink, 0, 2);
  }
  w.paragraph(repair_sheet_document_tr("Repair Sheet"), w.font(20, QFont::Bold), ink, 0, 8);
  w.paragraph(headline(sheet.unit), w.font(14, QFont::DemiBold), ink, 0, 3);
  w.paragraph(facts(sheet), w.small(), muted, 0, 1);
  w.paragraph(dates(sheet), w.small(), muted, 0, 2);
  if (!sheet.complaint.empty()) came_in_for(w, sheet.complaint);
  what_we_found(w, sheet);
  what_was_done(w, sheet);
  checks(w, sheet);
  how_it_leaves(w, sheet.leaving);
  // The gap belongs to the remarks, so a sheet without any runs straight on to the closing date
  // line.
  if (!sheet.remarks.empty()) {
    w.paragraph({}, w.font(6), ink, 0, 2);
    for (const Sentence& remark : sheet.remarks) w.paragraph(text_of(remark), w.small(), muted, 0, 3);
  }
  w.paragraph(
      repair_sheet_document_tr("Written %1")
          .arg(moment(sheet.written_at_unix_ms, icu::DateFormat::kLong, icu::DateFormat::kShort)),
      w.font(8), muted, 16, 2);
}

// Qt scales paper lengths from its default resolution to the device, so at 96 dpi a point is 96 /
// 72, about 1.33 units. On screen one point is taken as one pixel.
double RepairSheetDocument::point_length(Medium medium) {
  return medium == Medium::Screen ? 1.0 : qt_defaultDpiY() / 72.0;
}

// Must run before print, which takes the text area from the printer's page rectangle. With full
// page off, that rectangle and the painter's origin lie inside the margins, so the document needs
// no margin of its own.
void RepairSheetDocument::set_up(QPrinter& printer) {
  printer.setFullPage(false);
  printer.setPageMargins(QMarginsF(kMargin, kMargin, kMargin, kMargin), QPageLayout::Point);
  printer.setDocName(repair_sheet_document_tr("Repair sheet"));
}

bool RepairSheetDocument::print(const rs::RepairSheet& sheet, QPrinter& printer) {
  QTextDocument document;
  // Has to come before build: the writer reads this device's resolution, and the layout measures
  // its fonts and lengths for it.
  document.documentLayout()->setPaintDevice(&printer);
  build(document, sheet, Medium::Paper);
  // The printer's margins already frame the page; a document margin would be added to them.
  document.setDocumentMargin(0);
  // The text width is the page's less its margins, in the printer's own units.
  const QRectF page = printer.pageRect(QPrinter::DevicePixel);
  // A page size with a real height makes the layout break into pages, and pageCount below depends
  // on it.
  document.setPageSize(page.size());
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  for (int i = 0; i < document.pageCount(); ++i) {
    // The painter opens on the first page, so a new one is asked for only from the second on. A
    // refusal ends the job and reports failure.
    if (i > 0 && !printer.newPage()) {
      painter.end();
      return false;
    }
    // The document is one tall strip of pages. With pages 1000 units high, the third covers 2000
    // to 3000, and the translation moves it up by 2000 to the paper's origin.
    const QRectF shown(0, i * page.height(), page.width(), page.height());
    // Without save and restore the translations would add up from page to page.
    painter.save();
    painter.translate(0, -shown.top());
    document.drawContents(&painter, shown);
    painter.restore();
  }
  // Finishing the job can fail too, so both the end of painting and the printer's final state
  // decide the result.
  return painter.end() && printer.printerState() != QPrinter::Error;
}

// Call it with the printer that has just failed, since the wording comes from its current state.
// An output file name takes precedence over a printer error, because the user then asked for a
// file.
QString RepairSheetDocument::print_failure(const QPrinter& printer) {
  if (!printer.outputFileName().isEmpty())
    return repair_sheet_document_tr("%1 could not be written").arg(printer.outputFileName());
  if (printer.printerState() == QPrinter::Error)
    return repair_sheet_document_tr("the printer %1 reported an error").arg(printer.printerName());
  return repair_sheet_document_tr("the printer %1 did not take the job").arg(printer.printerName());
}

// The callback holds the sheet by reference, so the sheet must stay alive until write_pdf_file has
// run it. It prepares the printer before printing, the order print depends on.
bool RepairSheetDocument::write_pdf(const rs::RepairSheet& sheet, const QString& path) {
  return write_pdf_file(path, [&sheet](QPrinter& printer) {
    set_up(printer);
    return print(sheet, printer);
  });
}

}  // namespace veltrix::ui
