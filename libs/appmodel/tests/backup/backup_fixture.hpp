#pragma once
// A model whose bench data lives in a temporary home folder (HOME set, no
// XDG_DATA_HOME), with panels that answer what the test chose, and a fake
// line on hand. Teardown ends the scheduler and the notice's clearing and
// fails every line call still open, so nothing is left suspended.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "end_open_work.hpp"
#include "model_fixture.hpp"
#include "veltrix/appmodel/backup/backup_model.hpp"
#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/qt/fake_line_client.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"

namespace veltrix::appmodel::backup_test {

namespace fs = std::filesystem;
using testing::wait_until;

// Panels answer with the folder or archive the test set (none: cancelled).
class ChoosingPlatform final : public PlatformServices {
 public:
  std::optional<QString> choose_save_file(const QString&, const QString&, const QString&) override {
    return {};
  }
  QStringList choose_open_files(const QString& title, const QString&, bool) override {
    asked.push_back(title);
    return archive ? QStringList{*archive} : QStringList{};
  }
  std::optional<QString> choose_folder(const QString& title, const QString&) override {
    asked.push_back(title);
    return folder;
  }
  QStringList choose_open_files_explained(const QString& title, const QString& message,
                                          const QString& prompt, const QString& filter,
                                          bool several) override {
    said.push_back({message, prompt});
    return choose_open_files(title, filter, several);
  }
  std::optional<QString> choose_folder_explained(const QString& title, const QString& message,
                                                 const QString& prompt,
                                                 const QString& start) override {
    said.push_back({message, prompt});
    return choose_folder(title, start);
  }
  void reveal_in_file_manager(const QString&) override {}
  void open_url(const QUrl&) override {}
  void copy_to_clipboard(const QString&) override {}
  std::optional<quint32> inhibit_sleep(const QString&) override { return {}; }
  void end_sleep_inhibit(quint32) override {}
  bool print_html(const QString&, const QString&) override { return false; }
  bool write_pdf(const QString&, const QString&) override { return false; }

  std::optional<QString> folder;
  std::optional<QString> archive;
  std::vector<QString> asked;  // panel titles, in order
  std::vector<std::pair<QString, QString>> said;  // each panel's message and button, in order
};

inline void put(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

class BackupFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ModelServices services = env.services();
    services.platform = platform;
    model = std::make_unique<AppModel>(services);
  }

  void TearDown() override {
    if (model->backup_model().backup_scheduler())
      model->backup_model().backup_scheduler()->cancel();
    if (model->backup_model().backup_from_menu_clear())
      model->backup_model().backup_from_menu_clear()->cancel();
    end_open_work({env.clock.get(), [this] { line->fail_open(); }, [this] { return line->calls.size(); }});
    EXPECT_FALSE(model->busy());
    EXPECT_FALSE(model->backup_model().scheduled_backup_running());
    model.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    expect_background_ended();
  }

  fs::path data() const { return home.path() / ".local/share/Veltrix"; }

  template <class Phase>
  const Phase* phase() const {
    return model->backup_model().backup()
               ? std::get_if<Phase>(&model->backup_model().backup()->phase)
               : nullptr;
  }
  // Waits for the sheet to reach `Phase` while failing every line call the
  // model makes meanwhile (the refreshes after a restore).
  template <class Phase>
  const Phase* await_phase() {
    wait_until([&] {
      for (auto& call : line->asked)
        if (!line->hooks.contains(call.name)) call.fail(client::ClientError("not on this bench"));
      return phase<Phase>() || phase<BackupState::Failed>();
    });
    if (auto* failed = phase<BackupState::Failed>();
        failed && !std::is_same_v<Phase, BackupState::Failed>)
      ADD_FAILURE() << "failed: " << failed->text;
    return phase<Phase>();
  }

  testing::TempDir home;
  testing::EnvVar home_var{"HOME", home.path().c_str()};
  testing::EnvVar data_var{"XDG_DATA_HOME", nullptr};
  ModelServicesForTest env;
  std::shared_ptr<ChoosingPlatform> platform = std::make_shared<ChoosingPlatform>();
  std::shared_ptr<testing::FakeLineClient> line = std::make_shared<testing::FakeLineClient>();
  std::unique_ptr<AppModel> model;
};

}  // namespace veltrix::appmodel::backup_test
