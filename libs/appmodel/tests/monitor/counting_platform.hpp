/*
 * Lets a test check that sleep inhibitors are balanced: cookies count up from 1, and each stays in
 * `held` until it is given back. File choosers answer as if cancelled, and printing as if it had
 * failed.
 */
#pragma once
// CountingPlatform: platform services that grant every sleep inhibitor and
// count the ones taken and given back; everything else does nothing.

#include <set>

#include "veltrix/appmodel/platform_services.hpp"

namespace veltrix::appmodel {

class CountingPlatform final : public PlatformServices {
 public:
  std::optional<QString> choose_save_file(const QString&, const QString&, const QString&) override {
    return {};
  }
  QStringList choose_open_files(const QString&, const QString&, bool) override { return {}; }
  std::optional<QString> choose_folder(const QString&, const QString&) override { return {}; }
  void reveal_in_file_manager(const QString&) override {}
  void open_url(const QUrl&) override {}
  void copy_to_clipboard(const QString&) override {}
  std::optional<quint32> inhibit_sleep(const QString& why) override {
    reason = why;
    ++taken;
    held.insert(++last_cookie);
    return last_cookie;
  }
  // A cookie that is unknown or given back twice still raises `released` but leaves `held` alone,
  // so equal counts don't by themselves prove that nothing is held.
  void end_sleep_inhibit(quint32 cookie) override {
    ++released;
    held.erase(cookie);
  }
  bool print_html(const QString&, const QString&) override { return false; }
  bool write_pdf(const QString&, const QString&) override { return false; }

  int taken = 0;
  int released = 0;
  quint32 last_cookie = 0;
  std::set<quint32> held;
  QString reason;
};

}  // namespace veltrix::appmodel
