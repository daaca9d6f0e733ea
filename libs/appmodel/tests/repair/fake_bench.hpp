#pragma once
// A model on a fake line, for the closing-a-repair sheets: the line answers
// the refreshes a read or a finish asks (nothing known, no findings), the
// platform records the save panel, the PDF writer, printing and revealing,
// and every call still open when the test ends is failed so no procedure is
// left suspended.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "end_open_work.hpp"
#include "model_fixture.hpp"
#include "veltrix/testing/qt/fake_line_client.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel::repair_test {

using testing::wait_until;

// Platform services that answer the save panel as the test set, and keep
// what the model asked: panels shown, sheets written or printed, files shown.
class SheetPlatform final : public PlatformServices {
 public:
  struct Panel {
    QString title, name, filter;
  };
  struct Written {
    tasks::repair_sheet::RepairSheet sheet;
    QString path;
  };

  std::optional<QString> answer;  // the save panel's file; none: cancelled
  bool writes = true;             // whether a PDF gets written
  // The PDF writer itself, when the test gives one (then it answers, not `writes`).
  std::function<bool(const tasks::repair_sheet::RepairSheet&, const QString&)> writer;
  std::vector<Panel> panels;
  std::vector<Written> written;
  std::vector<tasks::repair_sheet::RepairSheet> printed;
  std::optional<QString> print_fails;  // why a print fails; none: it prints
  std::vector<QString> revealed;

  std::optional<QString> choose_save_file(const QString& title, const QString& name,
                                          const QString& filter) override {
    panels.push_back({title, name, filter});
    return answer;
  }
  QStringList choose_open_files(const QString&, const QString&, bool) override { return {}; }
  std::optional<QString> choose_folder(const QString&, const QString&) override { return {}; }
  void reveal_in_file_manager(const QString& path) override { revealed.push_back(path); }
  void open_url(const QUrl&) override {}
  void copy_to_clipboard(const QString&) override {}
  std::optional<quint32> inhibit_sleep(const QString&) override { return {}; }
  void end_sleep_inhibit(quint32) override {}
  bool print_html(const QString&, const QString&) override { return false; }
  bool write_pdf(const QString&, const QString&) override { return false; }
  bool write_repair_sheet_pdf(const tasks::repair_sheet::RepairSheet& sheet,
                              const QString& path) override {
    written.push_back({sheet, path});
    return writer ? writer(sheet, path) : writes;
  }
  std::optional<QString> print_repair_sheet(
      const tasks::repair_sheet::RepairSheet& sheet) override {
    printed.push_back(sheet);
    return print_fails;
  }
  void system_log(const QString&) override {}
};

struct FakeBench {
  ModelServicesForTest env;
  std::shared_ptr<SheetPlatform> platform = std::make_shared<SheetPlatform>();
  std::shared_ptr<testing::FakeLineClient> line = std::make_shared<testing::FakeLineClient>();
  std::unique_ptr<AppModel> model;

  FakeBench() {
    ModelServices services = env.services();
    services.platform = platform;
    model = std::make_unique<AppModel>(services);
    TestAccess::set_client(*model, line);
    line->answer("line_findings", std::vector<findings::line::LineFinding>{});
    line->answer("complaint", std::vector<findings::symptom::Symptom>{});
    line->refuse_knowledge();
  }
  ~FakeBench() {
    end_open_work({env.clock.get(), [this] { line->fail_open(); }, [this] { return line->calls.size(); }});
    model.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    expect_background_ended();
  }

  std::size_t count(const std::string& name) const {
    return line->calls.count(name);
  }
  // The latest call of `name`, once it was asked.
  testing::FakeLineClient::Asked& asked(const std::string& name, std::size_t times = 1) {
    if (!wait_until([&] { return count(name) >= times; }, std::chrono::seconds(5)))
      throw std::runtime_error("no call of " + name);
    return *line->last(name);
  }
  template <class T>
  void answer(const std::string& name, T value, std::size_t times = 1) {
    asked(name, times).pending<T>().complete(std::move(value));
  }
  void finish(const std::string& name, std::size_t times = 1) {
    asked(name, times).pending<void>().complete();
  }
  void refuse(const std::string& name, const std::string& message, std::size_t times = 1) {
    asked(name, times).fail(client::ClientError(message));
  }
  bool settled() {
    return wait_until([&] { return !model->busy(); });
  }
};

inline rdm::Uid uid_of(const std::string& text) {
  return *rdm::Uid::parse(text);
}

// A unit's identity: manufacturer from the UID, the model and software ids given.
inline rdm::DeviceIdentity identity(const std::string& uid, std::uint16_t model,
                                    std::uint32_t software,
                                    std::optional<std::string> software_label = std::nullopt) {
  rdm::DeviceIdentity id;
  id.uid = uid_of(uid);
  id.info.model_id = model;
  id.info.software_version_id = software;
  if (software_label) {
    rdm::pid::text::Text label;
    label.shown = *software_label;
    id.software_version_label = label;
  }
  return id;
}

}  // namespace veltrix::appmodel::repair_test
