// The repair sheet as a document: its paragraphs read back from the text
// document with their fonts, colours and spacings, over tables of sheets;
// the bullets' geometry; the proposed file name; and the PDF file, read back
// with pdftotext, never claiming a write that failed.

#include <signal.h>
#include <sys/resource.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QtCore/QLocale>
#include <QtGui/QFontInfo>
#include <QtGui/QTextBlock>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QTextDocument>
#include <QtGui/QTextLayout>
#include <QtPrintSupport/QPrinter>

#include "veltrix/appmodel/repair/repair_sheet_file_name.hpp"
#include "veltrix/testing/command_output.hpp"
#include "veltrix/testing/temp_dir.hpp"
#include "veltrix/ui/repair/repair_sheet_document.hpp"

namespace veltrix::ui {
namespace repair_sheet_document_test {

namespace rs = tasks::repair_sheet;
using findings::assess::Severity;
using findings::symptom::Evidence;
using findings::symptom::Seen;
using text::Sentence;

// Milliseconds since the Unix epoch. The expected dates and times further down are worked out from
// this value, so changing it means changing them too.
constexpr std::uint64_t kClosed = 1'781'704'800'000;  // 2026-06-17 14:00 UTC
// 24 x 60 x 60 x 1000 milliseconds.
constexpr std::uint64_t kDay = 86'400'000;

// The third argument is the wording that the expected paragraphs repeat. The key "test" and the
// empty argument list never show up in them.
Sentence said(const std::string& text) { return Sentence("test", {}, text); }

// Each argument leaves its own trace in a printed bullet: the severity picks the dot's colour, a
// sub-device of 3 puts "Module 3: " before the text, and a sighting can add its sentence after a
// dash.
Evidence evidence(Severity severity, const std::string& text, std::optional<std::uint16_t> sub_device = std::nullopt,
                  std::optional<Seen> seen = std::nullopt) {
  Evidence e;
  e.severity = severity;
  e.sub_device = sub_device;
  e.sentence = said(text);
  e.seen = std::move(seen);
  return e;
}

// The parse result is dereferenced unchecked, which holds because the literal is a well-formed
// UID. The text is passed on untrimmed, so a test can put blanks and line ends around it and see
// what the document makes of them.
stores::captures::RepairNote note(const std::string& text) {
  return {*rdm::Uid::parse("7FF0:00000002"), std::nullopt, kClosed, text, std::nullopt};
}

// The flag decides how the sighting reads in the complaint section: with true the bullet also ends
// in "Last reported Jun 16, 2026, 2:00 PM.", with false it stops after "In 2 of 3 reports."
Seen seen_in(bool cleared) {
  Seen seen;
  seen.first_unix_ms = kClosed - 3 * kDay;
  seen.last_unix_ms = kClosed - kDay;  // 2026-06-16 14:00 UTC
  seen.reports = 2;
  seen.of = 3;
  seen.cleared = cleared;
  seen.sentence = said("In 2 of 3 reports.");
  return seen;
}

// The least a sheet needs here: a UID and two times. It is written one hour after the closing
// snapshot, so the footer must say 3:00 PM; a footer that took the closing time by mistake would
// say 2:00 PM.
rs::RepairSheet plain_sheet() {
  rs::RepairSheet sheet;
  sheet.uid = *rdm::Uid::parse("7FF0:00000002");
  sheet.written_at_unix_ms = kClosed + 3'600'000;
  sheet.closed.taken_at_unix_ms = kClosed;
  return sheet;
}

// English dates in UTC, whatever the machine's language and zone.
class RepairSheetDocumentTest : public ::testing::Test {
 protected:
  // Both defaults belong to the whole process, so they are set before each test and put back in
  // TearDown. Left in place, they would leak into other tests of the same binary.
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // ICU takes ownership of the zone it is given, so nothing here deletes it.
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("UTC"));
  }
  void TearDown() override {
    QLocale::setDefault(locale_);
    // release() hands the saved zone over to ICU for good. Passing get() instead would leave two
    // owners and a double delete.
    icu::TimeZone::adoptDefault(zone_.release());
  }

 private:
  // A default-constructed QLocale is the default locale of that moment. The fixture's members are
  // built before SetUp runs, so this still holds the one the test started with.
  QLocale locale_;
  // createDefault() returns a copy that the caller owns, taken before SetUp replaces the default
  // zone.
  std::unique_ptr<icu::TimeZone> zone_{icu::TimeZone::createDefault()};
};

// QColor::name() gives lower-case hex digits, while the expected strings are written in capitals.
QString colour_of(const QTextCharFormat& format) { return format.foreground().color().name().toUpper(); }

// One paragraph as "size weight colour before/after: text", its text's
// format from its last run (the block's own for an empty one); a bullet
// starts "dot COLOUR" with its dot's colour and drops the bullet and tab.
QString described(const QTextBlock& block) {
  // Margins are stored in the paper document's own units. Dividing them by the length of a point
  // turns them back into the sheet's points, so the tables can say 14/5 directly.
  const double point = RepairSheetDocument::point_length(RepairSheetDocument::Medium::Paper);
  QTextCharFormat text = block.charFormat();
  QTextCharFormat first = text;
  bool any = false;
  // The first run's format is kept for the dot's colour while the last run overwrites the text's
  // format. In a bullet these differ: the dot has its own size and colour, and the words after it
  // have theirs. An empty block has no runs and keeps the block's format for both.
  for (auto run = block.begin(); !run.atEnd(); ++run) {
    if (!any) first = run.fragment().charFormat();
    any = true;
    text = run.fragment().charFormat();
  }
  QString words = block.text();
  QString prefix;
  // The bullet and the tab are one UTF-16 unit each, so cutting two units leaves just the words.
  if (words.startsWith(QStringLiteral("\u25CF\t"))) {
    prefix = QStringLiteral("dot %1 ").arg(colour_of(first));
    words = words.mid(2);
  }
  const QTextBlockFormat spacing = block.blockFormat();
  // The words go in last on purpose. Each arg() replaces the lowest marker still in the string, so
  // a "%1" inside a paragraph's own text would be filled in by a later call if the words came
  // earlier. A finished line looks like "14 600 #000000 0/3: Unit".
  return prefix + QStringLiteral("%1 %2 %3 %4/%5: %6")
                      .arg(text.fontPointSize())
                      .arg(text.fontWeight())
                      .arg(colour_of(text))
                      .arg(spacing.topMargin() / point)
                      .arg(spacing.bottomMargin() / point)
                      .arg(words);
}

QStringList paragraphs(const rs::RepairSheet& sheet) {
  QTextDocument document;
  // The medium is left to its default, while described() divides by the paper's point length. The
  // two have to agree, or the margins in the expected strings would be off by a constant factor.
  RepairSheetDocument::build(document, sheet);
  QStringList out;
  // An empty paragraph is a block too and gives a line with nothing after the colon, which is how
  // the tests see the gaps.
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) out << described(block);
  return out;
}

// The paragraphs after the one that starts with `heading`'s description, up to the next heading.
QStringList section(const QStringList& all, const QString& heading) {
  // The format in front of the colon is what marks a heading: 13 points, weight 600, black, 14
  // points before and 5 after. A change of the heading style must be made here and in the check
  // below, or no section would be found.
  const QString opening = QStringLiteral("13 600 #000000 14/5: ") + heading;
  QStringList out;
  bool in = false;
  for (const QString& paragraph : all) {
    if (paragraph.startsWith(QStringLiteral("13 600 #000000 14/5: "))) {
      // The section ends at the next heading, so the later ones need not be read.
      if (in) break;
      in = paragraph == opening;
      continue;
    }
    // The last section runs to the end of the document and would otherwise pick up the footer, the
    // 8-point "Written ..." line.
    if (in && !paragraph.startsWith(QStringLiteral("8 400"))) out << paragraph;
  }
  // A heading that is missing and a heading with nothing under it both give an empty list, so a
  // caller that cares has to check the heading itself.
  return out;
}

TEST_F(RepairSheetDocumentTest, ShopLinesComeFirstThenTheirGap) {
  // The gap is an empty 6-point paragraph. It has no runs, so its size comes from the block's own
  // character format.
  const QString gap = QStringLiteral("6 400 #000000 0/2: ");
  const QString title = QStringLiteral("20 700 #000000 0/8: Repair Sheet");
  // An unset shop adds nothing before the title, but one that is set and blank still adds the gap.
  // The first line that is not blank is set large and black, the others small and grey. Lines are
  // trimmed and blank ones dropped, while spaces inside a line stay, as in "01234 567". The last
  // case breaks lines at a carriage return, a paragraph separator, a vertical tab, a next-line
  // character and a form feed.
  struct Case {
    std::optional<std::string> shop;
    QStringList opening;
  } cases[] = {
      {std::nullopt, {title}},
      {" \t\n \r\n \u2028 ", {gap, title}},
      {"  Lampworks\t\nUnit 4, Quay St\n\n\r\n  01234 567  ",
       {"14 600 #000000 0/1: Lampworks", "10 400 #616161 0/1: Unit 4, Quay St", "10 400 #616161 0/1: 01234 567", gap,
        title}},
      {"Bench 4\rLeeds\u2029\x0B" "Yorkshire\u0085LS1\fUK",
       {"14 600 #000000 0/1: Bench 4", "10 400 #616161 0/1: Leeds", "10 400 #616161 0/1: Yorkshire",
        "10 400 #616161 0/1: LS1", "10 400 #616161 0/1: UK", gap, title}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shop.value_or("(none)"));
    rs::RepairSheet sheet = plain_sheet();
    sheet.shop = c.shop;
    // Just the start of the document is compared, as long as the case's own list. The title closes
    // each list, so a shop line too many or too few moves it and fails the case.
    EXPECT_EQ(paragraphs(sheet).mid(0, c.opening.size()), c.opening);
  }
}

TEST_F(RepairSheetDocumentTest, HeadlineAndFactsLine) {
  // Builds a unit with just the fields a case names set, the others staying at their defaults, so
  // each row shows what its result depends on.
  const auto unit = [](auto change) {
    rs::SheetUnit u;
    change(u);
    return u;
  };
  // Blank parts of the name drop out, and "Unit" stands in when none is left. A serial that is set
  // wins over serial_blank, as the second case has both. The address is padded to three digits, 7
  // to 007. Firmware is trimmed, and left out when blank, but the mode's name is printed with its
  // spaces as stored.
  struct Case {
    rs::SheetUnit unit;
    QString headline;
    QString facts;
  } cases[] = {
      {{}, "Unit", "UID 7FF0:00000002"},
      {unit([](rs::SheetUnit& u) {
         u.manufacturer = " Acme\t";
         u.model = "Spot 2";
         u.label = "  truss 2 #4 ";
         u.serial = "SN-1";
         u.serial_blank = true;
       }),
       "Acme Spot 2 \u2014 \u201Ctruss 2 #4\u201D", "serial SN-1 \u00B7 UID 7FF0:00000002"},
      {unit([](rs::SheetUnit& u) {
         u.manufacturer = "  ";
         u.model = "";
         u.label = "   ";
         u.serial = "";
       }),
       "Unit", "serial  \u00B7 UID 7FF0:00000002"},
      {unit([](rs::SheetUnit& u) {
         u.model = "Wash";
         u.serial_blank = true;
         u.firmware = " 1.2.0 ";
         u.dmx_address = 7;
         u.personality = " 16ch ";
       }),
       "Wash",
       "no serial stored in the unit \u00B7 UID 7FF0:00000002 \u00B7 firmware 1.2.0 \u00B7 DMX address 007 \u00B7 mode "
       " 16ch "},
      {unit([](rs::SheetUnit& u) {
         u.firmware = " ";
         u.dmx_address = 512;
       }),
       "Unit", "UID 7FF0:00000002 \u00B7 DMX address 512"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.headline.toStdString() + " / " + c.facts.toStdString());
    rs::RepairSheet sheet = plain_sheet();
    sheet.unit = c.unit;
    const QStringList all = paragraphs(sheet);
    // Stops the test before the indexing below could run past the end of a short list.
    ASSERT_GE(all.size(), 3);
    // With no shop the title is paragraph 0, which puts the headline at 1 and the facts at 2.
    EXPECT_EQ(all[1], QStringLiteral("14 600 #000000 0/3: ") + c.headline);
    EXPECT_EQ(all[2], QStringLiteral("9.5 400 #616161 0/1: ") + c.facts);
  }
}

TEST_F(RepairSheetDocumentTest, DatesLineAndFooter) {
  // The middle case has an opening snapshot with the same time as the closing one. That counts as
  // a single check and reads like having none; a start 7 days earlier, June 10, gives the
  // "Received ... returned" pair.
  struct Case {
    std::optional<std::uint64_t> opened;
    QString line;
  } cases[] = {
      {std::nullopt, "Checked June 17, 2026"},
      {kClosed, "Checked June 17, 2026"},
      {kClosed - 7 * kDay, "Received June 10, 2026 \u00B7 returned June 17, 2026"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.toStdString());
    rs::RepairSheet sheet = plain_sheet();
    if (c.opened) sheet.opened = findings::compare::SnapshotRef{sheet.uid, *c.opened, std::nullopt, std::nullopt, Severity::Ok};
    const QStringList all = paragraphs(sheet);
    // The dates follow the title, the headline and the facts, hence index 3.
    EXPECT_EQ(all[3], QStringLiteral("9.5 400 #616161 0/2: ") + c.line);
    // The footer takes the writing time, one hour after closing. The character before PM is a
    // narrow no-break space, which looks like a plain space in a failure message but does not
    // compare equal to one.
    EXPECT_EQ(all.back(), QStringLiteral("8 400 #616161 16/2: Written June 17, 2026 at 3:00\u202FPM"));
  }
}

// Fills every section once, with texts that mostly recur so that the same evidence can be seen
// printed differently in different places. The whole list is compared at the end, so the order of
// the sections and their spacing are checked along with the words.
TEST_F(RepairSheetDocumentTest, EverySectionInOrderWithItsLines) {
  rs::RepairSheet sheet = plain_sheet();
  findings::symptom::SymptomReading reading;
  reading.name = said("Flickers");
  // Three severities for three dot colours, and three kinds of sighting: one that has cleared and
  // names its last time, one that has not, and none at all, which leaves off the dash as well.
  reading.evidence = {evidence(Severity::Error, "Lamp strikes fail.", 3, seen_in(true)),
                      evidence(Severity::Warning, "Fan runs slow.", std::nullopt, seen_in(false)),
                      evidence(Severity::Ok, "Power is steady.")};
  // A plain sentence has no severity, so its dot is the neutral grey.
  reading.unexplained = said("Nothing else explains it.");
  // The first of these has no sighting and does not appear among the expected paragraphs. The
  // second has one and is printed after the unexplained sentence with its module and its red dot.
  reading.untied = std::vector<Evidence>{evidence(Severity::Warning, "Gobo wheel slips."),
                                         evidence(Severity::Error, "Pan drifts.", 2, seen_in(false))};
  sheet.complaint = {reading};
  // The same evidence as in the complaint, sighting included. Here it is expected without the "In
  // 2 of 3 reports." part, so the sighting is printed under the complaint and not repeated in this
  // section.
  sheet.found = {evidence(Severity::Error, "Lamp strikes fail.", 3, seen_in(true))};
  sheet.not_covered = {said("Colour of the beam.")};
  // The blanks around the note are trimmed. The line end inside it becomes a line separator,
  // U+2028, which breaks the line within one paragraph; a second paragraph would need a dot or
  // margins of its own.
  sheet.notes.push_back(note(" \n Replaced the lamp.\nReseated the ribbon. \n"));
  sheet.done = {said("Lamp hours reset.")};
  sheet.checked = {said("Every channel walked.")};
  // The summary becomes a subheading, the lines get grey dots, and the faults are printed like
  // other evidence, with the module and the severity's colour.
  rs::SheetLoad load;
  load.summary = said("Full output for 10 minutes.");
  load.lines = {said("Head temperature rose 12 \u00B0C.")};
  load.faults = {evidence(Severity::Warning, "Fan runs slow.", 1)};
  sheet.under_load = {load};
  rs::SheetSweep sweep;
  sweep.summary = said("3 modes swept.");
  // A difference without evidence is a grey bullet with its sentence alone. One with evidence
  // joins the two after a colon and takes the evidence's colour: "Only in mode 3: Module 2: Tilt
  // fails." with a red dot.
  tasks::sweep::SweepDifference plain;
  plain.sentence = said("Mode 2 has no dimmer.");
  tasks::sweep::SweepDifference with_line;
  with_line.sentence = said("Only in mode 3");
  with_line.line = evidence(Severity::Error, "Tilt fails.", 2);
  sweep.differences = {plain, with_line};
  sheet.swept = {sweep};
  // The verdict's text uses a darker brown, #8F4700, than the dot of the same severity, #CC6600.
  sheet.leaving.rollup = Severity::Warning;
  // A counter that is set to zero is still printed, as "Lamp hours 0". The two counters left
  // unset, device hours and lamp strikes, are skipped.
  sheet.leaving.lamp_hours = 0;
  // Large enough for two group separators: 1,234,567.
  sheet.leaving.power_cycles = 1234567;
  sheet.leaving.lifetime = std::vector<Sentence>{said("Lamp hours were 1,200 before the reset.")};
  sheet.leaving.outstanding = {evidence(Severity::Warning, "Fan runs slow.")};
  sheet.remarks = {said("Thank you."), said("Call us any time.")};

  // Holds the size, weight and colour that body paragraphs share and stops before the margins,
  // since those vary from line to line.
  const QString body = QStringLiteral("10.5 400 #000000 ");
  const QStringList expected = {
      "20 700 #000000 0/8: Repair Sheet",
      "14 600 #000000 0/3: Unit",
      "9.5 400 #616161 0/1: UID 7FF0:00000002",
      "9.5 400 #616161 0/2: Checked June 17, 2026",
      "13 600 #000000 14/5: Came in for",
      "11 600 #000000 0/3: Flickers",
      "dot #D8352A " + body + "0/3: Module 3: Lamp strikes fail. \u2014 In 2 of 3 reports. Last reported Jun 16, 2026, "
                              "2:00\u202FPM.",
      "dot #CC6600 " + body + "0/3: Fan runs slow. \u2014 In 2 of 3 reports.",
      "dot #289040 " + body + "0/3: Power is steady.",
      "dot #616161 " + body + "0/3: Nothing else explains it.",
      "dot #D8352A " + body + "0/3: Module 2: Pan drifts. \u2014 In 2 of 3 reports.",
      "13 600 #000000 14/5: What we found",
      "dot #D8352A " + body + "0/3: Module 3: Lamp strikes fail.",
      body + "4/3: Not covered by what the unit reports:",
      "dot #616161 " + body + "0/3: Colour of the beam.",
      "13 600 #000000 14/5: What was done",
      "dot #616161 " + body + "0/3: Replaced the lamp.\u2028Reseated the ribbon.",
      "dot #616161 " + body + "0/3: Lamp hours reset.",
      "13 600 #000000 14/5: Checked by eye",
      "dot #616161 " + body + "0/3: Every channel walked.",
      "13 600 #000000 14/5: Under load",
      "11 600 #000000 0/3: Full output for 10 minutes.",
      "dot #616161 " + body + "0/3: Head temperature rose 12 \u00B0C.",
      "dot #CC6600 " + body + "0/3: Module 1: Fan runs slow.",
      "13 600 #000000 14/5: Across its DMX modes",
      "11 600 #000000 0/3: 3 modes swept.",
      "dot #616161 " + body + "0/3: Mode 2 has no dimmer.",
      "dot #D8352A " + body + "0/3: Only in mode 3: Module 2: Tilt fails.",
      "13 600 #000000 14/5: How it leaves",
      "11 600 #8F4700 0/4: Leaves with warnings.",
      body + "0/4: Lamp hours 0 \u00B7 Power cycles 1,234,567",
      "9.5 400 #616161 0/3: Lamp hours were 1,200 before the reset.",
      body + "0/3: Still reported:",
      "dot #CC6600 " + body + "0/3: Fan runs slow.",
      "6 400 #000000 0/2: ",
      "9.5 400 #616161 0/3: Thank you.",
      "9.5 400 #616161 0/3: Call us any time.",
      "8 400 #616161 16/2: Written June 17, 2026 at 3:00\u202FPM",
  };
  EXPECT_EQ(paragraphs(sheet), expected);
}

TEST_F(RepairSheetDocumentTest, ABareSheetKeepsItsThreeHeadingsAndSaysNothingWasRecorded) {
  const QStringList all = paragraphs(plain_sheet());
  // The part after the first ": " is the heading's text, since the format in front of it has no
  // colon followed by a space.
  QStringList headings;
  for (const QString& paragraph : all)
    if (paragraph.startsWith(QStringLiteral("13 600"))) headings << paragraph.section(QStringLiteral(": "), 1);
  EXPECT_EQ(headings, (QStringList{"What we found", "What was done", "How it leaves"}));
  // Nothing found and no sentence to say so: the heading stands alone. The check of the headings
  // above is what proves it is there, as section() would return the same empty list without it.
  EXPECT_EQ(section(all, QStringLiteral("What we found")), QStringList{});
  // This one is a plain paragraph without a dot, unlike the entries it stands in for.
  EXPECT_EQ(section(all, QStringLiteral("What was done")),
            QStringList{QStringLiteral("10.5 400 #000000 0/2: Nothing was recorded.")});

  rs::RepairSheet found_none = plain_sheet();
  // With this sentence set, the section that was empty above gets one plain paragraph.
  found_none.found_none = said("The unit reports nothing wrong.");
  EXPECT_EQ(section(paragraphs(found_none), QStringLiteral("What we found")),
            QStringList{QStringLiteral("10.5 400 #000000 0/2: The unit reports nothing wrong.")});
}

TEST_F(RepairSheetDocumentTest, WhatWasDoneAndHowItLeaves) {
  struct Done {
    std::vector<std::string> notes;
    std::vector<std::string> done;
    QStringList lines;
  } done_cases[] = {
      {{"  Replaced fan "}, {}, {"dot #616161 10.5 400 #000000 0/3: Replaced fan"}},
      {{}, {"Lamp hours reset."}, {"dot #616161 10.5 400 #000000 0/3: Lamp hours reset."}},
  };
  for (const Done& c : done_cases) {
    SCOPED_TRACE(c.lines.join(u'|').toStdString());
    rs::RepairSheet sheet = plain_sheet();
    for (const auto& text : c.notes) sheet.notes.push_back(note(text));
    for (const auto& text : c.done) sheet.done.push_back(said(text));
    EXPECT_EQ(section(paragraphs(sheet), QStringLiteral("What was done")), c.lines);
  }

  struct Leaving {
    Severity rollup;
    // Empty counters are left out, and with none set the whole line goes, as in the first case.
    // Those that are set come in a fixed order, device hours, lamp hours, strikes, cycles, joined
    // by middle dots.
    std::optional<std::uint32_t> device, lamp, strikes, cycles;
    QStringList lines;
  } leaving_cases[] = {
      {Severity::Ok, {}, {}, {}, {}, {"11 600 #000000 0/4: No faults reported."}},
      {Severity::Error, {}, 12345, {}, {}, {"11 600 #B0261B 0/4: Leaves with faults.", "10.5 400 #000000 0/4: Lamp hours 12,345"}},
      {Severity::Ok, 1, 2, 3, 4,
       {"11 600 #000000 0/4: No faults reported.",
        "10.5 400 #000000 0/4: Device hours 1 \u00B7 Lamp hours 2 \u00B7 Lamp strikes 3 \u00B7 Power cycles 4"}},
  };
  for (const Leaving& c : leaving_cases) {
    SCOPED_TRACE(c.lines.join(u'|').toStdString());
    rs::RepairSheet sheet = plain_sheet();
    sheet.leaving.rollup = c.rollup;
    sheet.leaving.device_hours = c.device;
    sheet.leaving.lamp_hours = c.lamp;
    sheet.leaving.lamp_strikes = c.strikes;
    sheet.leaving.power_cycles = c.cycles;
    EXPECT_EQ(section(paragraphs(sheet), QStringLiteral("How it leaves")), c.lines);
  }
}

TEST_F(RepairSheetDocumentTest, BulletsHangFourteenPointsWithARaisedDot) {
  // The hanging indent is made of three values that must agree: the margin moves the block 14
  // points in, the negative indent moves the first line back to 14 - 14 = 0 for the dot, and the
  // tab stop at 14 brings the words level with the wrapped lines.
  rs::RepairSheet sheet = plain_sheet();
  sheet.found = {evidence(Severity::Warning, "Fan runs slow.")};
  QTextDocument document;
  RepairSheetDocument::build(document, sheet);
  const double point = RepairSheetDocument::point_length(RepairSheetDocument::Medium::Paper);
  QTextBlock bullet = document.begin();
  while (bullet.isValid() && !bullet.text().startsWith(QChar(0x25CF))) bullet = bullet.next();
  // The search stops at an invalid block when there is no bullet, and the reads below need a real
  // one.
  ASSERT_TRUE(bullet.isValid());
  const QTextBlockFormat format = bullet.blockFormat();
  EXPECT_DOUBLE_EQ(format.leftMargin() / point, 14);
  EXPECT_DOUBLE_EQ(format.textIndent() / point, -14);
  ASSERT_EQ(format.tabPositions().size(), 1);
  EXPECT_DOUBLE_EQ(format.tabPositions()[0].position / point, 14);
  EXPECT_EQ(format.tabPositions()[0].type, QTextOption::LeftTab);
  const QTextCharFormat dot = bullet.begin().fragment().charFormat();
  // Dot and tab share one run, apart from the words. That is what lets the dot have its own size,
  // colour and height without touching the text.
  EXPECT_EQ(bullet.begin().fragment().text(), QStringLiteral("\u25CF\t"));
  // The size matters for the next check as well, because the offset is relative to it: 18.75
  // percent of 8 points is 1.5.
  EXPECT_EQ(dot.fontPointSize(), 8);
  // A share of the dot's 8 points, in percent: 1.5 points.
  EXPECT_DOUBLE_EQ(dot.baselineOffset() / 100 * 8, 1.5);

  // On screen a sheet point is a pixel of the views: 14 of them, and fonts that many pixels high.
  QTextDocument screen;
  RepairSheetDocument::build(screen, sheet, RepairSheetDocument::Medium::Screen);
  QTextBlock shown = screen.begin();
  while (shown.isValid() && !shown.text().startsWith(QChar(0x25CF))) shown = shown.next();
  ASSERT_TRUE(shown.isValid());
  // No division by a point length here, since one unit is one point on screen.
  EXPECT_DOUBLE_EQ(shown.blockFormat().leftMargin(), 14);
  // QFontInfo tells the size of the font really used, which may be rounded from the one asked for,
  // hence the half pixel of tolerance.
  EXPECT_NEAR(QFontInfo(shown.begin().fragment().charFormat().font()).pixelSize(), 8, 0.5);
}

// Wrapped lines of a bullet start 14 points in, under its text's first
// character, on screen and on a high-resolution printer's page alike.
TEST_F(RepairSheetDocumentTest, WrappedBulletLinesHangUnderTheirFirstCharacter) {
  rs::RepairSheet sheet = plain_sheet();
  std::string words;
  for (int i = 0; i < 30; ++i) words += "Lamp strikes fail again. ";
  sheet.found = {evidence(Severity::Error, words)};
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  // Must come before the table below, which reads the page's width from the printer.
  RepairSheetDocument::set_up(printer);
  struct Case {
    const char* medium_name;
    QPaintDevice* device;
    RepairSheetDocument::Medium medium;
    // In the device's own units, as is everything measured below. At 1200 dots per inch, for
    // example, a point would be 1200 / 72 = 16.67 units and the 14-point indent about 233.
    double width;
    double points;  // device units a point
  } cases[] = {
      {"screen", nullptr, RepairSheetDocument::Medium::Screen, 468, 1},
      {"paper", &printer, RepairSheetDocument::Medium::Paper, printer.pageRect(QPrinter::DevicePixel).width(),
       printer.logicalDpiX() / 72.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.medium_name);
    QTextDocument document;
    // The layout measures fonts at its paint device's resolution. Without the printer here, the
    // text would be measured at the screen's resolution against a width given in printer units.
    if (c.device) document.documentLayout()->setPaintDevice(c.device);
    RepairSheetDocument::build(document, sheet, c.medium);
    // Set after build(), so it replaces whatever margin the document has by then and the lines get
    // the full width.
    document.setDocumentMargin(0);
    document.setTextWidth(c.width);
    QTextBlock bullet = document.begin();
    while (bullet.isValid() && !bullet.text().startsWith(QChar(0x25CF))) bullet = bullet.next();
    ASSERT_TRUE(bullet.isValid());
    // Called for its effect, not its result: asking for the block's rectangle makes the document
    // lay the block out, and its lines can be read only after that.
    document.documentLayout()->blockBoundingRect(bullet);
    const QTextLayout* lines = bullet.layout();
    ASSERT_GE(lines->lineCount(), 2);
    EXPECT_NEAR(lines->lineAt(0).x(), 0, 0.5);
    // Position 2 is just after the dot and the tab, so this is where the first letter of the words
    // starts. The next line's start has to match it.
    EXPECT_NEAR(lines->lineAt(0).cursorToX(2), 14 * c.points, 0.5);
    EXPECT_NEAR(lines->lineAt(1).x(), 14 * c.points, 0.5);
  }
}

// A plain TEST without the fixture that sets UTC, so the day in the name must not depend on the
// machine's zone. The first two cases are one millisecond apart across midnight and give March 7
// and March 6. Each slash or colon becomes a dash of its own, "//::" giving four, and other
// characters such as the u-umlaut stay.
TEST(RepairSheetFileName, TitleWithoutSlashesOrColonsAndTheClosingDayInUtc) {
  struct Case {
    std::uint64_t closed;
    std::string title;
    std::string name;
  } cases[] = {
      {1'772'841'600'000, "A/B:C", "Repair sheet A-B-C 2026-03-07.pdf"},  // 7 March 2026, 00:00 UTC
      {1'772'841'599'999, "L\u00fcfter //::", "Repair sheet L\u00fcfter ---- 2026-03-06.pdf"},
      {0, "7FF0:00000002", "Repair sheet 7FF0-00000002 1970-01-01.pdf"},
  };
  for (const Case& c : cases) {
    rs::RepairSheet sheet = plain_sheet();
    sheet.closed.taken_at_unix_ms = c.closed;
    EXPECT_EQ(appmodel::repair_sheet_file_name(sheet, c.title), c.name);
  }
}

QString local(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, not an error.
std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A directory is listed in no particular order, so the names are sorted to make the result
// comparable.
std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The values that the PDF test looks for in the printed text. Some change on the way: the address
// 7 is searched for as "DMX address 007" and 12345 as "Lamp hours 12,345".
rs::RepairSheet printed_sheet() {
  rs::RepairSheet sheet = plain_sheet();
  sheet.shop = "Lampworks\n01234 567";
  sheet.unit.manufacturer = "Acme";
  sheet.unit.model = "Spot 2";
  sheet.unit.dmx_address = 7;
  sheet.notes.push_back(note("Replaced the fan behind the lamp house."));
  sheet.leaving.lamp_hours = 12345;
  return sheet;
}

TEST_F(RepairSheetDocumentTest, PdfCarriesTheSheetAndReplacesAnEarlierFile) {
  testing::TempDir dir;
  const auto path = dir.path() / "Repair sheet Acme Spot 2 2026-06-17.pdf";
  // The unnamed stream is closed at the end of this statement, so the old file is complete on disk
  // before write_pdf() starts.
  std::ofstream(path) << "an earlier run's file";
  ASSERT_TRUE(RepairSheetDocument::write_pdf(printed_sheet(), local(path)));
  // The folder is new for this test, so any second name in it would come from the write.
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{path.filename().string()}) << "no draft is left beside it";
  // The path has spaces and needs the quotes. If the command gives no output, the empty string
  // makes the searches below fail with a message instead of dereferencing nothing.
  const std::string text =
      testing::command_output("pdftotext -layout '" + path.string() + "' -").value_or("");
  for (const char* wanted : {"Lampworks", "Repair Sheet", "Acme Spot 2", "DMX address 007", "What was done",
                             "Replaced the fan behind the lamp house.", "Lamp hours 12,345"})
    EXPECT_NE(text.find(wanted), std::string::npos) << wanted << " in:\n" << text;
  EXPECT_EQ(text.find("an earlier run"), std::string::npos);
  const std::string info = testing::command_output("pdfinfo '" + path.string() + "'").value_or("");
  // The space before and the line end after make this match the end of a line, so a longer title
  // that merely begins with these words would not pass.
  EXPECT_NE(info.find(" Repair sheet\n"), std::string::npos) << "the job title:\n" << info;
}

// The writes that fail: a folder that is not there, and a disk that takes only
// part of the file (the printer itself reports success then). An earlier
// file at the path stays as it was and no draft is left.
TEST_F(RepairSheetDocumentTest, AFailedPdfWriteLeavesTheEarlierFileAndSaysSo) {
  testing::TempDir dir;
  // Two folder levels are missing, and the write must not create them, which the next check
  // confirms.
  EXPECT_FALSE(RepairSheetDocument::write_pdf(printed_sheet(), local(dir.path() / "no" / "such" / "sheet.pdf")));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "no"));

  const auto path = dir.path() / "sheet.pdf";
  std::ofstream(path) << "an earlier run's file";
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  // Going over the file size limit raises SIGXFSZ, which ends the process by default. Ignored, it
  // lets the write fail with an error instead, and that is the case wanted here.
  const auto signal_before = ::signal(SIGXFSZ, SIG_IGN);
  // A copy with just the soft limit changed. The hard limit stays as it was, because a process
  // without privileges could not raise it again afterwards.
  rlimit small = before;
  // In bytes. It has to be smaller than the finished PDF, or the write would go through and the
  // test would prove nothing.
  small.rlim_cur = 2000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked after the limit and the signal handler are back, because the
  // limit holds for the whole process and would also cut off test output that goes to a file.
  const bool written = RepairSheetDocument::write_pdf(printed_sheet(), local(path));
  ::setrlimit(RLIMIT_FSIZE, &before);
  ::signal(SIGXFSZ, signal_before);
  EXPECT_FALSE(written);
  // The old text is shorter than 64 characters, so a longer file would still fail the comparison,
  // while a PDF left here by mistake would not fill the log.
  EXPECT_EQ(contents(path).substr(0, 64), "an earlier run's file");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"sheet.pdf"});
}

// A print the print system refuses says why: here a print to a file in a
// folder that is not there.
TEST_F(RepairSheetDocumentTest, AFailedPrintSaysWhy) {
  testing::TempDir dir;
  const QString path = local(dir.path() / "no" / "such" / "sheet.pdf");
  QPrinter printer(QPrinter::HighResolution);
  RepairSheetDocument::set_up(printer);
  printer.setOutputFormat(QPrinter::PdfFormat);
  // The printer writes to this path instead of a queue, so the failure needs no print system on
  // the machine.
  printer.setOutputFileName(path);
  EXPECT_FALSE(RepairSheetDocument::print(printed_sheet(), printer));
  // Asked after print() has failed, on the same printer. The reason names the output file.
  EXPECT_EQ(RepairSheetDocument::print_failure(printer), path + " could not be written");
}

}  // namespace repair_sheet_document_test
}  // namespace veltrix::ui
