// The moments the main window writes: the short time of day and the date
// with it, in the default locale, written again in another as soon as the
// default locale changes.

#include "veltrix/ui/toolbox/view_time.hpp"

#include <gtest/gtest.h>

#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>

#include "veltrix/ui/report/header_texts.hpp"
#include "veltrix/ui/toolbox/locale_lists.hpp"

namespace veltrix::ui {
namespace view_time_test {

constexpr std::uint64_t kAfternoonMs = 1772461800000;  // 2026-03-02 14:30 UTC; the tests run at UTC
constexpr std::uint64_t kMorningMs = kAfternoonMs - (5 * 60 + 25) * 60 * 1000;  // 09:05

struct DefaultLocale {
  QLocale saved;
  ~DefaultLocale() { QLocale::setDefault(saved); }
};

TEST(ViewTime, WritesTheDefaultLocaleAndFollowsItsChanges) {
  DefaultLocale restore;
  struct Case {
    const char* locale;  // none: the system's (en_US in the tests)
    const char* afternoon;
    const char* morning;
    const char* dated;  // the afternoon with its date
  };
  const Case cases[] = {
      {nullptr, "2:30 PM", "9:05 AM", "Mar 2, 2026, 2:30 PM"},
      {"de_DE", "14:30", "09:05", "März 2, 2026, 14:30"},
      {"ar_EG", "٢:٣٠ م", "٩:٠٥ ص", "مارس ٢, ٢٠٢٦, ٢:٣٠ م"},
      {"en_US", "2:30 PM", "9:05 AM", "Mar 2, 2026, 2:30 PM"},
      {"ja_JP", "14:30", "9:05", "3月 2, 2026, 14:30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale ? c.locale : "system");
    if (c.locale) QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
    EXPECT_EQ(time_of_day_ms(kAfternoonMs), QString::fromUtf8(c.afternoon));
    EXPECT_EQ(time_of_day_ms(kMorningMs), QString::fromUtf8(c.morning));
    EXPECT_EQ(time_of_day(std::chrono::system_clock::time_point(std::chrono::milliseconds(kMorningMs))),
              QString::fromUtf8(c.morning));
    EXPECT_EQ(date_and_time_ms(kAfternoonMs), QString::fromUtf8(c.dated));
  }
}

// A time of day reads the same in a banner as in the report under it (the
// unit pane's "this report is from …" over the report's Taken): the hour
// and minutes as written, and the day's half where the locale names it. A
// desktop with no language set had written 14:30:00 over 2:30:00 PM.
TEST(ViewTime, ATimeOfDayReadsAsTheReportsTakenTimeDoes) {
  DefaultLocale restore;
  static const QRegularExpression hour_and_minutes(QStringLiteral("^\\d{1,2}:\\d\\d"));
  static const QRegularExpression words(QStringLiteral("[A-Za-z]+"));
  for (const char* name : {"C", "en_US", "en_GB", "de_DE", "ja_JP"}) {
    SCOPED_TRACE(name);
    QLocale::setDefault(QLocale(QString::fromLatin1(name)));
    for (const std::uint64_t at : {kAfternoonMs, kMorningMs}) {
      const QString banner = time_of_day_ms(at);
      const QString taken = taken_text(at, current_locale_tag());
      const QRegularExpressionMatch clock = hour_and_minutes.match(banner);
      ASSERT_TRUE(clock.hasMatch()) << banner.toStdString();
      EXPECT_TRUE(taken.contains(clock.captured())) << banner.toStdString() << " beside " << taken.toStdString();
      for (auto word = words.globalMatch(banner); word.hasNext();) {
        const QString half = word.next().captured();
        EXPECT_TRUE(taken.contains(half)) << banner.toStdString() << " beside " << taken.toStdString();
      }
    }
  }
}

}  // namespace view_time_test
}  // namespace veltrix::ui
