// Wire-log handles on the simulated line, and the name an export is offered under.

#include "veltrix/client/services/wire_log_handles.hpp"

#include <gtest/gtest.h>

#include <QtCore/QLocale>
#include <clocale>
#include <ctime>

#include "veltrix/client/line/session_line_client.hpp"
#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::client {
namespace wire_log_handles_test {

using namespace std::chrono;

// Builds a moment in UTC from its calendar parts; sys_days has no time zone, so TZ does not affect
// it.
sys_seconds at(int y, unsigned mo, unsigned d, int h, int mi, int s) {
  return sys_days{year{y} / mo / d} + hours{h} + minutes{mi} + seconds{s};
}

TEST(WireLogExportName, StampUniverseAndTheNodesLettersAndNumbers) {
  const auto stamp = at(2025, 3, 1, 14, 30, 5);
  struct Case {
    std::optional<std::int64_t> universe;
    std::optional<std::string> node;
    std::string name;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, "20250301T143005Z-wire.jsonl"},
      {std::nullopt, "10.0.0.7", "20250301T143005Z-wire.jsonl"},  // no universe: no node either
      {0, std::nullopt, "20250301T143005Z-universe-0-wire.jsonl"},
      {3, "10.0.0.7:6454", "20250301T143005Z-universe-3-10-0-0-7-6454-wire.jsonl"},
      {3, "Art-Net Node 1", "20250301T143005Z-universe-3-Art-Net-Node-1-wire.jsonl"},
      {3, "..", "20250301T143005Z-universe-3-wire.jsonl"},
      {12, "Κόμβος Α", "20250301T143005Z-universe-12-Κόμβος-Α-wire.jsonl"},
      // "Café" with a combining acute accent: the mark is no letter, so it separates.
      {1, "Cafe\u0301 Nord", "20250301T143005Z-universe-1-Cafe-Nord-wire.jsonl"},
      {1, "\u0661\u0662 bay", "20250301T143005Z-universe-1-\u0661\u0662-bay-wire.jsonl"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WireLogFile::export_name(stamp, c.universe, c.node), c.name)
        << c.node.value_or("(none)");
}

TEST(WireLogExportName, UtcAndWesternDigitsWhateverTheZoneAndLocale) {
  // Setting TZ alone is not enough: tzset makes the C library take up the new zone.
  testing::EnvVar zone("TZ", "Asia/Kathmandu");
  ::tzset();
  // The name is copied into a string because the next setlocale call may overwrite the buffer the
  // pointer refers to.
  const std::string old_c_locale = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, "ar_EG.UTF-8");  // where installed
  const QLocale old_locale;
  QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));

  // 23:59:59 UTC is already the next day in Kathmandu (UTC+05:45).
  const auto name =
      WireLogFile::export_name(at(2025, 12, 31, 23, 59, 59) + milliseconds(999), 7, "nœud");

  // Both locales belong to the whole process, so they are put back before the check and later
  // tests do not inherit them.
  QLocale::setDefault(old_locale);
  std::setlocale(LC_ALL, old_c_locale.c_str());
  // The 999 ms are cut off and not rounded, since rounding up would give midnight of 1 January
  // 2026. Local time would have put the stamp on that day too, at 05:44:59.
  EXPECT_EQ(name, "20251231T235959Z-universe-7-nœud-wire.jsonl");
}

TEST(WireLogHandles, PagesOfAThousandAndAnEndedLogOutlivesItsClient) {
  EXPECT_EQ(wire_page_at(std::nullopt, false).limit, 1000u);
  // A missing offset stays missing and does not become 0, which would ask for the start of the log
  // instead of its newest page.
  EXPECT_EQ(wire_page_at(std::nullopt, false).offset, std::nullopt);
  EXPECT_EQ(wire_page_at(2000, true).offset, 2000u);
  EXPECT_TRUE(wire_page_at(2000, true).notable_only);

  // The discovery is there to put traffic into the wire log; without it there would be no rows to
  // compare.
  auto line = SessionLineClient::simulated();
  const auto found =
      testing::result_of(line->post([](session::Session& s) { return s.discover(); }));
  ASSERT_FALSE(found.empty());
  const LiveWireLog live = LiveWireLog::of(*line);
  // The ended handle has to be taken while the client still exists. No traffic runs between the
  // two handles, so both show the same page.
  const EndedWireLog ended = EndedWireLog::of(*line);
  const auto seen = ended.view(wire_page_at(std::nullopt, false));
  ASSERT_FALSE(seen.rows.empty());
  EXPECT_EQ(live.view(wire_page_at(std::nullopt, false)), seen);

  // The line is released first and the client destroyed after it. From here on only the ended
  // handle is read, because the live one was made for a client that is gone.
  line->release_line();
  line.reset();  // the client, its executor and its session are gone
  EXPECT_EQ(ended.view(wire_page_at(std::nullopt, false)), seen);

  testing::TempDir dir;
  const std::string path = (dir.path() / "visit.jsonl").string();
  ended.export_to(path);
  // Opening the export again shows that the written file can be read back, with as many rows as
  // the log had on its page.
  const WireLogFile saved = WireLogFile::open(path);
  EXPECT_EQ(saved.path(), path);
  EXPECT_EQ(saved.view(wire_page_at(0, false)).rows.size(), seen.rows.size());

  const std::string missing = (dir.path() / "none.jsonl").string();
  try {
    WireLogFile::open(missing);
    ADD_FAILURE() << "a missing file opened";
  } catch (const ClientError& e) {
    // The message leads with the path as it was given, so the user can see which file is meant.
    EXPECT_TRUE(e.message().starts_with(missing + ": ")) << e.message();
  }
  try {
    // The parent folders do not exist, and the export is expected to fail instead of creating
    // them.
    ended.export_to((dir.path() / "no" / "such" / "folder.jsonl").string());
    ADD_FAILURE() << "an export into a missing folder succeeded";
  } catch (const ClientError& e) {
    EXPECT_NE(e.message().find("folder.jsonl: "), std::string::npos) << e.message();
  }
}

}  // namespace wire_log_handles_test
}  // namespace veltrix::client
