#pragma once
// NullPlatformServices: platform services for headless tests: every panel is
// cancelled unless the test set its answer, nothing is shown, copied, printed,
// kept awake or logged. What was asked (and what a panel said) is kept so a
// test can see it.

#include <QtCore/QString>
#include <vector>

#include "veltrix/appmodel/platform_services.hpp"

namespace veltrix::testing {

class NullPlatformServices final : public appmodel::PlatformServices {
 public:
  std::optional<QString> choose_save_file(const QString&, const QString& suggested_name,
                                          const QString&) override {
    suggested.push_back(suggested_name);
    return save_answer;
  }
  QStringList choose_open_files(const QString& title, const QString&, bool) override {
    open_titles.push_back(title);
    return open_answer;
  }
  std::optional<QString> choose_folder(const QString&, const QString&) override {
    return folder_answer;
  }
  std::optional<QString> choose_save_file_explained(const QString& title, const QString& message,
                                                    const QString& suggested_name,
                                                    const QString& filter) override {
    said.push_back({title, message, {}});
    return choose_save_file(title, suggested_name, filter);
  }
  QStringList choose_open_files_explained(const QString& title, const QString& message,
                                          const QString& prompt, const QString& filter,
                                          bool several) override {
    said.push_back({title, message, prompt});
    return choose_open_files(title, filter, several);
  }
  std::optional<QString> choose_folder_explained(const QString& title, const QString& message,
                                                 const QString& prompt,
                                                 const QString& start) override {
    said.push_back({title, message, prompt});
    return choose_folder(title, start);
  }
  void reveal_in_file_manager(const QString& path) override { revealed.push_back(path); }
  void reveal_where_said(const QString& path) override { revealed_where_said.push_back(path); }
  void open_url(const QUrl& url) override { opened.push_back(url); }
  void copy_to_clipboard(const QString& text) override { copied.push_back(text); }
  std::optional<quint32> inhibit_sleep(const QString&) override { return {}; }
  void end_sleep_inhibit(quint32) override {}
  bool print_html(const QString&, const QString&) override { return false; }
  bool write_pdf(const QString&, const QString&) override { return false; }
  void system_log(const QString& line) override { system_logged.push_back(line); }

  std::optional<QString> save_answer;    // what the save panel answers
  QStringList open_answer;               // what the open panel answers
  std::optional<QString> folder_answer;  // what the folder chooser answers
  struct Said {
    QString title, message, prompt;
  };
  std::vector<Said> said;                // what each panel that explains itself said
  std::vector<QString> suggested;        // the names the save panel proposed
  std::vector<QString> open_titles;
  std::vector<QString> revealed;
  std::vector<QString> revealed_where_said;  // files shown whose place their caller says
  std::vector<QUrl> opened;
  std::vector<QString> copied;
  std::vector<QString> system_logged;
};

}  // namespace veltrix::testing
