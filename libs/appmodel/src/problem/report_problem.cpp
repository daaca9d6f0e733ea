// A problem report: the engine gathers the logs, the system's text, the
// last error the banner showed (even one dismissed since) and the wire log
// of the line (the connected line's up to now, else the one kept when the
// connection ended) into one file in the folder given, else the desktop
// folder, else the home folder. Once written, the internal-failure notice
// and the engine's record of it go, and the file is shown in the file
// manager where there is one (the report's alert says where it is); a
// failed write leaves both and shows why.

#include <qcoro/qcorofuture.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

#include "line_of.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/wirelog/wire_log_model.hpp"
#include "veltrix/client/line/wire_log_line.hpp"
#include "veltrix/client/services/app_log.hpp"

namespace veltrix::appmodel {

namespace {

std::filesystem::path default_report_folder() {
  const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  if (!desktop.isEmpty() && QFileInfo(desktop).isDir()) return desktop.toStdString();
  return QDir::homePath().toStdString();
}

}  // namespace

void WireLogModel::report_problem(const std::optional<std::string>& folder) {
  std::optional<client::EndedWireLog> wire;
  if (LineOf<client::WireLogLine> line = actions_.client())
    wire = client::EndedWireLog(line->keep_wire_log(), actions_.services().clock->now());
  else if (ended_wire_log())
    wire = client::EndedWireLog(ended_wire_log()->log, ended_wire_log()->ended_at);
  const std::optional<std::string> last_error = actions_.last_shown_error();
  const std::filesystem::path dir = folder ? std::filesystem::path(*folder) : default_report_folder();

  // The core's actions outlive this model, so they are there while it is.
  auto writing = [](QPointer<WireLogModel> model, CoreActions* core, std::filesystem::path dir,
                    std::optional<std::string> last_error,
                    std::optional<client::EndedWireLog> wire) -> QCoro::Task<> {
    std::filesystem::path written;
    std::exception_ptr failure;
    try {
      auto report = client::AppLog::write_report(dir, last_error, wire);
      written = co_await report;
    } catch (...) {
      failure = std::current_exception();
    }
    if (!model) co_return;
    if (failure) {
      core->fail(failure);
      co_return;
    }
    core->dismiss_internal_error();
    model->set_problem_report(written.string());
    // The alert the views show for it says where the file is: where no file
    // manager shows it, nothing more is put over the window.
    core->services().platform->reveal_where_said(QString::fromStdString(written.string()));
  };
  writing(QPointer<WireLogModel>(this), &actions_, dir, last_error, wire);
}

}  // namespace veltrix::appmodel
