// Opening a saved wire log and exporting the one on show: the open panel
// for ".jsonl" files, and the save panel proposing a UTC-stamped name (with
// the rig universe and node), whose chosen file gets the ending ".jsonl"
// exactly once. A file shown from disk is not exported again.

#include <qcoro/qcorofuture.h>

#include <QtCore/QCoreApplication>
#include <filesystem>

#include "line_answer.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/wirelog/wire_log_model.hpp"
#include "veltrix/client/line/serial_executor.hpp"
#include "veltrix/client/services/wire_log_handles.hpp"

namespace veltrix::appmodel {

namespace {

constexpr const char* kJsonl = ".jsonl";

QString jsonl_filter() {
  return QCoreApplication::translate("AppModel", "Wire logs (*.jsonl)");
}

// The save panel keeps to wire logs: a name that does not end in ".jsonl" gets it.
std::string as_jsonl(const std::string& path) {
  if (std::filesystem::path(path).extension() == kJsonl) return path;
  return path + kJsonl;
}

}  // namespace

std::string WireLogModel::single_jsonl(const std::string& path) {
  std::filesystem::path name(path);
  while (name.extension() == kJsonl && name.stem().extension() == kJsonl) name.replace_extension();
  return name.string();
}

QString WireLogModel::wire_log_export_message() {
  return QCoreApplication::translate(
      "AppModel",
      "Every packet this connection sent and what came back, as bytes with their timing. Open "
      "Log… in the wire-log window reads it, and a replay connection answers from it.");
}

void WireLogModel::open_wire_log_file() {
  const QStringList chosen = actions_.services().platform->choose_open_files(
      QCoreApplication::translate("AppModel", "Open Wire Log"), jsonl_filter(), false);
  if (chosen.isEmpty() || chosen.front().isEmpty()) return;
  show_wire_log_file(chosen.front().toStdString());
}

void WireLogModel::export_wire_log() {
  if (!wire_log()) return;
  const WireLogState& state = *wire_log();
  std::function<void(const std::string&)> write;
  if (state.source == WireLogState::Source::Ended && ended_wire_log()) {
    client::EndedWireLog ended(ended_wire_log()->log, ended_wire_log()->ended_at);
    write = [ended](const std::string& path) { ended.export_to(path); };
  } else if (state.live) {
    write = [live = *state.live](const std::string& path) { live.export_to(path); };
  } else {
    return;
  }
  const std::optional<UniverseLine> line = wire_log_line(state.universe);
  const std::string name = client::WireLogFile::export_name(
      actions_.services().clock->now(),
      line ? std::optional<std::int64_t>(line->universe) : std::nullopt,
      line ? line->node : std::nullopt);
  actions_.run([this, write, name]() -> QCoro::Task<> {
    QPointer<WireLogModel> self(this);
    const QString title = QCoreApplication::translate("AppModel", "Export Wire Log");
    const QString message = wire_log_export_message();
    const QString proposed = QString::fromStdString(name);
    const QString filter = jsonl_filter();
    std::optional<QString> chosen =
        actions_.services().platform->choose_save_file_explained(title, message, proposed, filter);
    if (!self || !chosen || chosen->isEmpty()) co_return;
    const std::string path = single_jsonl(as_jsonl(chosen->toStdString()));
    auto writing = answer_of(client::in_background<void>([write, path] { write(path); }));
    co_await writing;
    if (!self) co_return;
    actions_.services().platform->reveal_in_file_manager(QString::fromStdString(path));
  });
}

}  // namespace veltrix::appmodel
