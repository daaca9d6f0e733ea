/*
 * Answers platform requests at once with an empty, false or do-nothing result, so a benchmark can
 * run the models and views without a dialog, a clipboard change or a written file holding it up.
 */
#pragma once
// Platform services for the benchmarks of the model and the views: they show,
// ask and keep nothing.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <optional>

#include "veltrix/appmodel/platform_services.hpp"

namespace veltrix::bench {

class QuietPlatform final : public appmodel::PlatformServices {
 public:
  std::optional<QString> choose_save_file(const QString&, const QString&, const QString&) override {
    return {};
  }
  QStringList choose_open_files(const QString&, const QString&, bool) override { return {}; }
  std::optional<QString> choose_folder(const QString&, const QString&) override { return {}; }
  void reveal_in_file_manager(const QString&) override {}
  void open_url(const QUrl&) override {}
  void copy_to_clipboard(const QString&) override {}
  // No token is handed out, so there is nothing for end_sleep_inhibit to release.
  std::optional<quint32> inhibit_sleep(const QString&) override { return {}; }
  void end_sleep_inhibit(quint32) override {}
  // False reports that no page was printed, as write_pdf does for its file.
  bool print_html(const QString&, const QString&) override { return false; }
  bool write_pdf(const QString&, const QString&) override { return false; }
  void system_log(const QString&) override {}
};

}  // namespace veltrix::bench
