#pragma once
// AnsweringPlatform: platform services whose panels answer what the test
// set (a save panel the file in `save_as`, the folder chooser `folder`, the
// open panel `files`), and that keep what the model asked of them: panels
// with their titles, messages and proposed names, choosers with their
// messages and buttons, files revealed, addresses opened, texts copied.

#include <QtCore/QString>
#include <optional>
#include <vector>

#include "veltrix/appmodel/platform_services.hpp"

namespace veltrix::appmodel {

class AnsweringPlatform final : public PlatformServices {
 public:
  struct Panel {
    QString title, message, suggested;
  };

  std::optional<QString> choose_save_file(const QString& title, const QString& suggested,
                                          const QString& filter) override {
    return choose_save_file_explained(title, {}, suggested, filter);
  }
  std::optional<QString> choose_save_file_explained(const QString& title, const QString& message,
                                                    const QString& suggested,
                                                    const QString&) override {
    panels.push_back({title, message, suggested});
    return save_as;
  }
  QStringList choose_open_files(const QString&, const QString&, bool) override { return files; }
  std::optional<QString> choose_folder(const QString&, const QString&) override { return folder; }
  QStringList choose_open_files_explained(const QString& title, const QString& message,
                                          const QString& prompt, const QString&, bool) override {
    choosers.push_back({title, message, prompt});
    return files;
  }
  std::optional<QString> choose_folder_explained(const QString& title, const QString& message,
                                                 const QString& prompt, const QString&) override {
    choosers.push_back({title, message, prompt});
    return folder;
  }
  void reveal_in_file_manager(const QString& path) override { revealed.push_back(path); }
  void open_url(const QUrl& url) override { opened.push_back(url); }
  void copy_to_clipboard(const QString& text) override { copied.push_back(text); }
  std::optional<quint32> inhibit_sleep(const QString&) override { return {}; }
  void end_sleep_inhibit(quint32) override {}
  bool print_html(const QString&, const QString&) override { return false; }
  bool write_pdf(const QString&, const QString&) override { return false; }
  void system_log(const QString&) override {}

  std::optional<QString> save_as;  // none: every save panel is cancelled
  std::optional<QString> folder;
  QStringList files;

  struct Chooser {
    QString title, message, prompt;
  };
  std::vector<Panel> panels;
  std::vector<Chooser> choosers;  // open panels and folder choosers
  std::vector<QString> revealed;
  std::vector<QUrl> opened;
  std::vector<QString> copied;
};

}  // namespace veltrix::appmodel
