// The formats the sheets share: identifiers, plan addresses, table heights,
// abbreviated durations, counted words, byte counts and inline Markdown.

#include <gtest/gtest.h>

#include <QtCore/QLocale>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <cstdlib>

#include "veltrix/ui/toolbox/locale_lists.hpp"
#include "veltrix/ui/toolbox/sheet_formats.hpp"
#include "veltrix/ui/toolbox/sheet_frame.hpp"

namespace veltrix::ui {
namespace sheet_formats_test {

// Checks the text helpers the sheets share by comparing their output with exact strings, and the
// markdown label and sheet heading by firing their links and reading back what the callback got.
// Tests whose words depend on the language first make an EnglishLocale, which sets the
// process-wide default locale and puts the former one back when the test ends, even after a failed
// assertion. The link colour test does the same by hand with the application palette.
struct EnglishLocale {
  // A default-made QLocale copies the current default, and members are initialised before the
  // constructor's body, so this holds the locale from before the change.
  QLocale saved;
  EnglishLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  ~EnglishLocale() { QLocale::setDefault(saved); }
};

TEST(SheetFormats, IdentifiersAddressesAndTableHeights) {
  EXPECT_EQ(hex4(0x2B), "0x002B");
  EXPECT_EQ(hex4(0xABCD), "0xABCD");
  EXPECT_EQ(hex4(0x12345), "0x12345");  // never cut
  EXPECT_EQ(hex8(0x0102ABu), "0x000102AB");
  EXPECT_EQ(address3(7), "007");
  EXPECT_EQ(address3(512), "512");
  // The heights fit 31 plus 24 a row up to the limit given: 3 rows make 31 + 72 = 103, while 20
  // rows would make 511 and stop at 260.
  EXPECT_EQ(sheet_table_height(0, 260), 31);
  EXPECT_EQ(sheet_table_height(3, 260), 103);
  EXPECT_EQ(sheet_table_height(20, 260), 260);
}

TEST(SheetFormats, ShortDurationsKeepTheTwoLargestUnits) {
  EnglishLocale english;
  // Negative time reads as zero. 3725 s is 1 h 2 min 5 s and loses its seconds; 86459 s has no
  // whole hour or minute, so the empty units are passed over and the seconds come second.
  const std::pair<double, const char*> rows[] = {
      {0, "0s"},          {-5, "0s"},       {59.4, "59s"},      {60, "1m"},
      {3725, "1h 2m"},    {90061, "1d 1h"}, {86400 + 59, "1d 59s"},
  };
  for (const auto& [seconds, text] : rows) EXPECT_EQ(short_duration(seconds), text) << seconds;
}

TEST(SheetFormats, CountedWordsAndByteCounts) {
  EnglishLocale english;
  EXPECT_EQ(inflected(1, "unit", "units"), "unit");
  EXPECT_EQ(inflected(0, "unit", "units"), "units");
  EXPECT_EQ(inflected(2, "unit", "units"), "units");
  // Units step by 1000, with whole KB and one decimal from MB on. The unit is chosen after
  // rounding: 999,499 stays at 999 KB, but 999,600 would round to 1000 KB and so moves up to 1.0
  // MB.
  const std::pair<long long, const char*> sizes[] = {
      {0, "Zero KB"}, {1, "1 byte"}, {999, "999 bytes"}, {1000, "1 KB"}, {12'400, "12 KB"},
      {999'499, "999 KB"}, {999'600, "1.0 MB"}, {1'250'000, "1.3 MB"}, {3'000'000'000, "3.0 GB"},
  };
  for (const auto& [bytes, text] : sizes) EXPECT_EQ(byte_count(bytes), text) << bytes;
}

// Each of the locale's formats is made once and kept while the locale
// stays: writing durations, lists and plurals again on every poll makes none;
// another locale makes its own, in its own words, and coming back to the
// first makes its formats again, writing as before.
TEST(SheetFormats, TheLocalesFormatsAreMadeOncePerLocale) {
  EnglishLocale english;
  auto write_all = [] {
    return QStringList{wide_duration(125), short_duration(3725), locale_list({"A", "B", "C"}),
                       locale_list({"A", "B"}, ListStyle::Or), locale_list({"A", "B", "C"}, ListStyle::NarrowAnd),
                       inflected(1, "unit", "units")};
  };
  const QStringList english_words{"2 minutes, 5 seconds", "1h 2m", "A, B, and C", "A or B", "A, B, C", "unit"};
  EXPECT_EQ(write_all(), english_words);
  // Read after the first writing, so English's formats are already counted. The counter is only
  // compared with its own earlier values, so formats made before this test do not matter.
  const int made = locale_formats_made();
  for (int poll = 0; poll < 5; ++poll) EXPECT_EQ(write_all(), english_words);
  EXPECT_EQ(locale_formats_made(), made) << "none made again while the locale stays";

  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // Only the first duration and the "and" list are held to fixed German words; the whole list then
  // serves as the reference for the second writing.
  const QStringList german = write_all();
  EXPECT_EQ(german.at(0), "2 Minuten, 5 Sekunden");
  EXPECT_EQ(german.at(2), "A, B und C");
  EXPECT_GT(locale_formats_made(), made);
  const int german_made = locale_formats_made();
  EXPECT_EQ(write_all(), german);
  EXPECT_EQ(locale_formats_made(), german_made);

  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(write_all(), english_words);
  // Keeping the formats of both locales side by side would fail here.
  EXPECT_GT(locale_formats_made(), german_made);
}

TEST(SheetFormats, InlineMarkdownEscapesAndLinks) {
  // The label and the address are escaped separately: `<` in the text becomes `&lt;`, and `&`
  // inside the href becomes `&amp;`.
  EXPECT_EQ(markdown_inline_html("See [the <library>](https://example.org/a?b=1&c=2)."),
            "See <a href=\"https://example.org/a?b=1&amp;c=2\">the &lt;library&gt;</a>.");
  EXPECT_EQ(markdown_inline_html("**Bold** and `a<b` and *it*"), "<b>Bold</b> and <code>a&lt;b</code> and <i>it</i>");
  EXPECT_EQ(markdown_inline_html("[unclosed](no end"), "[unclosed](no end");

  QUrl opened;
  std::unique_ptr<QLabel> label(markdown_label("[here](https://example.org/)", [&](const QUrl& url) { opened = url; }));
  // Emitting the signal stands in for a click. No events are processed before the check, so the
  // callback has to run within the emit.
  Q_EMIT label->linkActivated(QStringLiteral("https://example.org/"));
  EXPECT_EQ(opened, QUrl("https://example.org/"));
}

// A link in a markdown label is drawn in the link colour of the look in
// use, also of a look the desktop changed to while the label shows.
TEST(SheetFormats, AMarkdownLinkTakesTheLinkColourOfALookChangedWhileItShows) {
  // Put back by the last line, which is reached because the checks here are all EXPECT; an ASSERT
  // that failed would return first and leave the changed palette to later tests.
  const QPalette was = QApplication::palette();
  QPalette light = was;
  light.setColor(QPalette::Window, Qt::white);
  light.setColor(QPalette::WindowText, Qt::black);
  light.setColor(QPalette::Link, QColor(0, 0, 255));
  QPalette dark = light;
  dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
  dark.setColor(QPalette::WindowText, Qt::white);
  dark.setColor(QPalette::Link, QColor(255, 140, 0));
  QApplication::setPalette(light);
  std::unique_ptr<QLabel> label(markdown_label("Files come from [the GDTF Share](https://example.org/) too", {}));
  label->setAutoFillBackground(true);
  label->show();
  // How many of the label's pixels are of `colour`, near enough (text is smoothed).
  const auto drawn_in = [&](const QColor& colour) {
    const QImage image = label->grab().toImage();
    int many = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor pixel = image.pixelColor(x, y);
        // The three channel differences are summed. Against the blue link, white differs by 510
        // and black by 255, so neither background nor plain text counts, while a smoothed pixel
        // such as (20, 20, 255) differs by 40 and does.
        if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                std::abs(pixel.blue() - colour.blue()) < 60)
          ++many;
      }
    return many;
  };
  EXPECT_GT(drawn_in(QColor(0, 0, 255)), 0) << "the light look's link";
  QApplication::setPalette(dark);
  // Lets any update put off to the event loop run before the next grab.
  QCoreApplication::processEvents();
  EXPECT_GT(drawn_in(QColor(255, 140, 0)), 0) << "the dark look's link";
  EXPECT_EQ(drawn_in(QColor(0, 0, 255)), 0) << "the light look's link colour left";
  QApplication::setPalette(was);
}

TEST(SheetFormats, CodeMarksDrawnAsCodeAndNothingElseRead) {
  struct Row {
    const char* text;
    // Empty when the text holds no complete, non-empty pair of marks, which is a different answer
    // from HTML equal to the text.
    std::optional<const char*> html;
  };
  const Row rows[] = {
      {"Drop the `.gdtf` files the console uses into the GDTF folder.",
       "Drop the <code>.gdtf</code> files the console uses into the GDTF folder."},
      {"run `claude` and ask `why`", "run <code>claude</code> and ask <code>why</code>"},
      // A unit's name is never read as a link or emphasis, and stays escaped.
      {"The **Spot** <b> [x](https://example.org) `a<b`",
       "The **Spot** &lt;b&gt; [x](https://example.org) <code>a&lt;b</code>"},
      {"No marks here.", std::nullopt},
      {"One ` mark alone", std::nullopt},
      {"Empty `` pair", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const auto html = code_marks_html(QString::fromUtf8(row.text));
    // Has to be an ASSERT: once both sides agree, a value in `html` means `row.html` has one too
    // and can be dereferenced below.
    ASSERT_EQ(html.has_value(), row.html.has_value());
    if (html) {
      EXPECT_EQ(*html, QString::fromUtf8(*row.html));
    }
  }
}

TEST(SheetFormats, SheetHeadingEndsInItsHelpLink) {
  SheetFrame sheet(QStringLiteral("Walk Channels"), QStringLiteral("02AB:00000001"));
  QString asked;
  sheet.set_help(QStringLiteral("channel-walk"), [&](const QString& topic) { asked = topic; });
  // Found by object name through the base button class, so the heading may change the kind of
  // button but not its name. The sheet is never shown; click() needs only an enabled button.
  auto* help = sheet.findChild<QAbstractButton*>(QStringLiteral("sheetHelp"));
  ASSERT_NE(help, nullptr);
  help->click();
  EXPECT_EQ(asked, "channel-walk");
}

}  // namespace sheet_formats_test
}  // namespace veltrix::ui
