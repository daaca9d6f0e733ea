// The last scheduled backup's result as it is kept across restarts: the
// stored form, its round trip, and the documents that do not load.

#include "veltrix/appmodel/settings.hpp"
#include "veltrix/appmodel/states/scheduled_backup_result.hpp"

#include <gtest/gtest.h>

#include "model_fixture.hpp"
#include "veltrix/appmodel/backup/backup_model.hpp"

namespace veltrix::appmodel {
namespace scheduled_backup_result_test {

using namespace std::chrono_literals;
using Result_ = ScheduledBackupResult;

// 2025-01-02T03:04:05.678Z
const std::chrono::system_clock::time_point kAt(1735787045678ms);
// The same moment in seconds since 2001-01-01.
constexpr double kStoredAt = 1735787045.678 - 978307200.0;

// Each outcome is stored as an object whose single key names the case, with that case's fields
// beneath it. An absent prune failure leaves its key out instead of storing null, and Failed keeps
// its text under "_0". A renamed key here would make results already kept in the settings
// unreadable.
TEST(ScheduledBackupResult, StoredFormAndRoundTrip) {
  const std::pair<Result_::Outcome, const char*> cases[] = {
      {Result_::Written{"/media/usb/a.zip", 2, std::nullopt},
       R"({"written":{"path":"/media/usb/a.zip","pruned":2}})"},
      {Result_::Written{"/b/a.zip", 0, "the folder is read-only"},
       R"({"written":{"path":"/b/a.zip","pruned":0,"pruneFailed":"the folder is read-only"}})"},
      {Result_::Unreachable{"/media/usb"}, R"({"unreachable":{"folder":"/media/usb"}})"},
      {Result_::NoFolder{}, R"({"noFolder":{}})"},
      {Result_::Failed{"the disk is full"}, R"({"failed":{"_0":"the disk is full"}})"},
  };
  for (const auto& [outcome, form] : cases) {
    const Result_ result{kAt, outcome};
    const nlohmann::json stored = result.stored();
    // Compared as parsed JSON, so key order and spacing in the expected text do not matter.
    EXPECT_EQ(stored["outcome"], nlohmann::json::parse(form));
    // The time is a double of seconds, 757479845.678 for kAt, so it is checked to a microsecond
    // and not bit for bit.
    EXPECT_NEAR(stored["at"].get<double>(), kStoredAt, 1e-6);
    auto back = Result_::from_stored(stored);
    ASSERT_TRUE(back) << back.error();
    // Reading back has to give an equal result, not a near one, although the time went through a
    // double.
    EXPECT_EQ(*back, result) << form;
  }
}

// All the texts are valid JSON, so the refusal comes from from_stored and not from the parser.
// Only known cases are counted as keys: "later" counts as none and is refused with the same words
// as an empty outcome or one with two cases.
TEST(ScheduledBackupResult, RefusesWhatDoesNotRead) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"at":1,"outcome":{"written":{"path":"p","pruned":1},"failed":{"_0":"x"}}})",
       "Invalid number of keys found, expected one."},
      {R"({"at":1,"outcome":{"later":{}}})", "Invalid number of keys found, expected one."},
      {R"({"at":1,"outcome":{}})", "Invalid number of keys found, expected one."},
      {R"({"at":1,"outcome":{"failed":{}}})", "_0"},
      {R"({"at":1,"outcome":{"written":{"path":"p"}}})", "pruned"},
      {R"({"at":1,"outcome":{"unreachable":{}}})", "folder"},
      {R"({"outcome":{"noFolder":{}}})", "at"},
      {R"({"at":1})", "outcome"},
      {R"({"at":"1","outcome":{"noFolder":{}}})", "at"},
      {R"("written")", "not an object"},
  };
  for (const auto& [text, reason] : cases) {
    auto read = Result_::from_stored(nlohmann::json::parse(text));
    ASSERT_FALSE(read) << text;
    // Only a part of the error is pinned, mostly the name of the key at fault; the wording around
    // it may change.
    EXPECT_NE(read.error().find(reason), std::string::npos) << text << ": " << read.error();
  }
  // Keys that name no case are passed over, here and inside the case.
  auto read = Result_::from_stored(nlohmann::json::parse(
      R"({"at":0,"note":1,"outcome":{"extra":1,"failed":{"_0":"x","_1":2}}})"));
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->outcome, Result_::Outcome(Result_::Failed{"x"}));
}

TEST(ScheduledBackupResult, LoadedWhenTheModelIsMadeUnlessItDoesNotRead) {
  ModelServicesForTest env;
  const Result_ kept{kAt, Result_::Unreachable{"/media/usb"}};
  // Set before the model is built, because the kept result is taken up during construction.
  env.settings->set("backupLastResult", kept.stored());
  {
    AppModel model(env.services());
    EXPECT_EQ(model.backup_model().backup_last_result(), kept);
  }
  // Two known cases at once, which from_stored refuses; the model then starts with no result.
  const auto two = nlohmann::json::parse(
      R"({"at":1,"outcome":{"written":{"path":"p","pruned":1},"failed":{"_0":"x"}}})");
  env.settings->set("backupLastResult", two);
  AppModel model(env.services());
  EXPECT_EQ(model.backup_model().backup_last_result(), std::nullopt);
  // Left in place.
  EXPECT_EQ(env.settings->value("backupLastResult"), two);
}

}  // namespace scheduled_backup_result_test
}  // namespace veltrix::appmodel
