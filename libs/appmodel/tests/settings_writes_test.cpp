// Settings are written off the GUI thread: a change reads back at once, and
// reaches the file once the writer has had its turn: after a flush, when the
// store ends, when the model ends. The writer's delay is an hour here, so
// what is on disk before a flush shows that nothing was written on the
// caller's thread.

#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>
#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>
#include <fstream>
#include <sstream>

#include "model_fixture.hpp"
#include "veltrix/appmodel/first_line.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "settings_writer.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/client/format/temperature_unit.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::appmodel {
namespace settings_writes_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::optional<nlohmann::json> on_disk(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}

TEST(SettingsWrites, AChangeReadsAtOnceAndIsOnDiskAfterTheFlush) {
  testing::TempDir dir;
  const fs::path path = dir.path() / "Veltrix" / "settings.json";
  Settings settings(path, 1h);
  for (int n = 1; n <= 20; ++n) EXPECT_TRUE(settings.set("backupKeep", n));
  EXPECT_EQ(settings.number("backupKeep"), 20.0) << "read right after the write";
  EXPECT_FALSE(on_disk(path)) << "nothing written on the caller's thread";
  ASSERT_TRUE(settings.flush());
  EXPECT_EQ(on_disk(path), (nlohmann::json{{"backupKeep", 20}}));
  EXPECT_TRUE(settings.flush()) << "nothing left: at once";
  settings.set("backupKeep", 21);
  settings.remove("backupKeep");
  ASSERT_TRUE(settings.flush());
  EXPECT_EQ(on_disk(path), nlohmann::json::object());
}

TEST(SettingsWrites, WhatWasSetReachesTheFileWhenTheStoreOrTheModelEnds) {
  testing::TempDir dir;
  const fs::path path = dir.path() / "settings.json";
  {
    Settings settings(path, 1h);
    settings.set("textScale", 1.3);
  }
  EXPECT_EQ(on_disk(path), (nlohmann::json{{"textScale", 1.3}}));

  ModelServicesForTest test;
  test.settings = std::make_shared<Settings>(path, 1h);
  {
    AppModel model(test.services());
    model.store_temperature_unit(client::TemperatureUnit::Fahrenheit);
    EXPECT_EQ((*on_disk(path))["textScale"], 1.3);
    EXPECT_FALSE(on_disk(path)->contains("temperatureUnit"));
  }
  EXPECT_EQ(on_disk(path), (nlohmann::json{{"temperatureUnit", "fahrenheit"}, {"textScale", 1.3}}))
      << "the model's end flushes the store it was given";
}

// A write that fails in the background is told on the GUI thread once it
// has happened: the log line naming the file (the log has started), and the
// problem the views show; a later write that succeeds clears it.
TEST(SettingsWrites, AFailedBackgroundWriteIsToldOnceAndClearedByOneThatWorks) {
  ModelServicesForTest test;
  const fs::path folder = test.dir.path() / "Veltrix";
  std::ofstream(folder) << "a file where the folder goes";
  test.settings = std::make_shared<Settings>(folder / "settings.json", 0ms);
  AppModel model(test.services());
  tell_settings_problems(model);
  QSignalSpy told(&model.facts(), &CoreFacts::settings_problem_changed);

  model.store_temperature_unit(client::TemperatureUnit::Celsius);
  ASSERT_TRUE(told.wait(10000));
  ASSERT_TRUE(model.facts().settings_problem());
  EXPECT_NE(model.facts().settings_problem()->find("Settings cannot be saved to " +
                                                   (folder / "settings.json").string()),
            std::string::npos)
      << *model.facts().settings_problem();
  model.store_temperature_unit(client::TemperatureUnit::Fahrenheit);
  test.settings->flush();
  QCoreApplication::processEvents();
  std::vector<std::string> said;
  for (const auto& line : test.lines())
    if (line.starts_with("settings: ")) said.push_back(line);
  ASSERT_EQ(said.size(), 1u) << "said once, however many writes fail";
  EXPECT_NE(said[0].find((folder / "settings.json").string() + " could not be saved ("),
            std::string::npos)
      << said[0];

  fs::remove(folder);
  model.store_temperature_unit(client::TemperatureUnit::Celsius);
  EXPECT_TRUE(test.settings->flush());
  EXPECT_FALSE(model.facts().settings_problem());
  EXPECT_EQ((*on_disk(folder / "settings.json"))["temperatureUnit"], "celsius");
}

// Two stores on one file, as two copies of the program or a copy and a tool
// have: each read the file before the other wrote. A write changes only its
// own keys, so what the other set stays, in turns and all at once.
TEST(SettingsWrites, TwoWritersOfOneFileKeepEachOthersKeys) {
  testing::TempDir dir;
  const fs::path path = dir.path() / "Veltrix" / "settings.json";
  {
    Settings seed(path, 1h);
    seed.set("backupKeep", 30);
    seed.set("textScale", 1.0);
    ASSERT_TRUE(seed.flush());
  }
  Settings first(path, 1h);
  Settings second(path, 1h);

  // In turns: each flush lands between the other's changes.
  first.set("textScale", 1.5);
  ASSERT_TRUE(first.flush());
  second.set("temperatureUnit", "celsius");
  ASSERT_TRUE(second.flush());
  first.remove("backupKeep");
  ASSERT_TRUE(first.flush());
  EXPECT_EQ(on_disk(path), (nlohmann::json{{"textScale", 1.5}, {"temperatureUnit", "celsius"}}))
      << "the second's unit kept, the first's scale and removal in place";
  EXPECT_EQ(second.number("textScale"), 1.0) << "what a store read stays its view until it sets the key";
  second.set("textScale", 2.0);
  ASSERT_TRUE(second.flush());
  EXPECT_EQ((*on_disk(path))["textScale"], 2.0) << "the later write of one key wins";

  // At once: both writers' threads write with no delay while the other does.
  Settings third(path, 0ms);
  Settings fourth(path, 0ms);
  constexpr int kKeys = 60;
  for (int n = 0; n < kKeys; ++n) {
    third.set("third" + std::to_string(n), n);
    fourth.set("fourth" + std::to_string(n), n);
  }
  ASSERT_TRUE(third.flush());
  ASSERT_TRUE(fourth.flush());
  const nlohmann::json stored = *on_disk(path);
  for (int n = 0; n < kKeys; ++n) {
    EXPECT_EQ(stored.value("third" + std::to_string(n), -1), n) << "third" << n;
    EXPECT_EQ(stored.value("fourth" + std::to_string(n), -1), n) << "fourth" << n;
  }
  EXPECT_EQ(stored["temperatureUnit"], "celsius");
  EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator{}), 1)
      << "the lock leaves no file beside the settings";
}

// The writer's thread starts with it, not at the first write; when no
// thread can be started (the process at its thread limit), a write is made on
// the caller's thread at once, and a later write takes up a thread again once
// one can be had. No write is lost and a flush never waits for a thread that
// is not there.
TEST(SettingsWrites, AWriterWithNoThreadWritesOnTheCallersThread) {
  testing::TempDir dir;
  const fs::path path = dir.path() / "Veltrix" / "settings.json";
  std::atomic<bool> refuse{true};
  std::atomic<int> asked{0};
  SettingsWriter::ThreadStart start = [&](std::function<void()> body) {
    ++asked;
    if (refuse) throw std::system_error(EAGAIN, std::generic_category(), "pthread_create");
    return std::thread(std::move(body));
  };
  std::mutex told_lock;
  std::vector<std::thread::id> told_on;  // the thread of each write's word
  auto told = [&] {
    const std::lock_guard held(told_lock);
    return told_on;
  };
  {
    SettingsWriter writer(
        path, 1h,
        [&] {
          const std::lock_guard held(told_lock);
          told_on.push_back(std::this_thread::get_id());
        },
        start);
    EXPECT_EQ(asked, 1) << "tried at once";
    writer.write(nlohmann::json{{"backupKeep", 3}}, "backupKeep");
    EXPECT_EQ(asked, 2) << "tried again at the write";
    EXPECT_EQ(on_disk(path), (nlohmann::json{{"backupKeep", 3}})) << "written before the call returned";
    EXPECT_EQ(told(), std::vector{std::this_thread::get_id()});
    EXPECT_FALSE(writer.flush()) << "nothing waits";

    refuse = false;
    writer.write(nlohmann::json{{"backupKeep", 4}}, "backupKeep");
    EXPECT_EQ(on_disk(path), (nlohmann::json{{"backupKeep", 3}})) << "handed to the thread now";
    writer.write(nlohmann::json{{"backupKeep", 5}}, "backupKeep");
    EXPECT_EQ(asked, 3) << "one thread, started once";
    EXPECT_FALSE(writer.flush());
    EXPECT_EQ(on_disk(path), (nlohmann::json{{"backupKeep", 5}}));
    ASSERT_TRUE(testing::wait_until([&] { return told().size() == 2; }));
    EXPECT_NE(told()[1], std::this_thread::get_id());
  }

  // Started with the writer: no thread is asked for at the write.
  asked = 0;
  SettingsWriter writer(path, 1h, nullptr, start);
  EXPECT_EQ(asked, 1);
  refuse = true;  // the limit reached after the start: the running thread serves
  writer.write(nlohmann::json{{"textScale", 1.5}}, "textScale");
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(writer.flush());
  EXPECT_EQ(on_disk(path), (nlohmann::json{{"backupKeep", 5}, {"textScale", 1.5}}));
}

}  // namespace settings_writes_test
}  // namespace veltrix::appmodel
