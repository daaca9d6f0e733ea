#pragma once
// WireLogModel: the wire log window (a live, ended or saved log) and problem reports.
// Owned by the application model and reached through it (`model.wire_log_model()`);
// each field has its change signal, and an equal write stays silent. GUI thread only.

#include <qcoro/qcorotask.h>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "veltrix/appmodel/states/universe_line.hpp"
#include "veltrix/appmodel/states/ended_wire_log.hpp"
#include "veltrix/appmodel/states/wire_log_state.hpp"
#include "veltrix/appmodel/store_changed.hpp"

namespace veltrix::appmodel {

class AppModel;
class CoreActions;
class CoreFacts;
struct LineLetGo;

class WireLogModel final : public QObject {
  Q_OBJECT

 public:
  // Acts through the core's actions and reads its facts, both made before it and kept for the
  // core's life.
  WireLogModel(CoreActions& actions, const CoreFacts& facts)
      : actions_(actions), facts_(facts) {
    follow_line_let_go();
  }


  // the problem report written last
  const std::optional<std::string>& problem_report() const { return problem_report_; }
  // the wire log window
  const std::optional<WireLogState>& wire_log() const { return wire_log_; }
  // grows to open the wire log window
  int wire_log_window_request() const { return wire_log_window_request_; }
  // the wire log kept from the last connection
  const std::optional<EndedWireLog>& ended_wire_log() const { return ended_wire_log_; }

  // Keeps the log of the connection just lost (the widget gone) for the
  // window and the problem report.
  void keep_ended_wire_log(const std::optional<EndedWireLog>& kept) { set_ended_wire_log(kept); }
  // A new connection begins: the log kept from the last one is forgotten,
  // and the window leaves it.
  void forget_ended_wire_log();

  // --- sidebar rows and selection
  std::optional<UniverseLine> wire_log_line(std::optional<std::uint16_t> universe) const;

  // --- the wire log window
  void show_wire_log();
  void show_wire_log_file(const std::string& path);
  void show_ended_wire_log();
  // Switching the filter jumps to the first page of a file, the newest of a
  // live or ended log; a page that arrives once the window shows another log
  // or filter is dropped.
  void show_wire_log_page(std::optional<std::uint64_t> offset, bool notable_only);
  // The window's timer, every second: the newest page of a live log when
  // something new arrived; an older page on show stays.
  void follow_wire_log();
  // The exchange the technician selected in the open window (none: no row);
  // nothing while the window is closed.
  void select_wire_log_exchange(std::optional<std::uint64_t> number) {
    if (!wire_log_ || wire_log_->selection == number) return;
    WireLogState state = *wire_log_;
    state.selection = number;
    set_wire_log(state);
  }
  // The window closed by the technician.
  void close_wire_log() { set_wire_log(std::nullopt); }
  void open_wire_log_file();
  void export_wire_log();
  // The path with one ".jsonl" where it ended in several.
  static std::string single_jsonl(const std::string& path);
  // What the export panel says of the file it writes.
  static QString wire_log_export_message();

  // --- problem report, backups
  void report_problem(const std::optional<std::string>& folder);
  // The alert saying where the report was written, dismissed.
  void dismiss_problem_report() { set_problem_report(std::nullopt); }

 Q_SIGNALS:
  void problem_report_changed();
  void wire_log_changed();
  void wire_log_window_request_changed();
  void ended_wire_log_changed();

 private:
  // The writer of the kept log: this model's alone (tests through their
  // own TestAccess); a connection and the banner tell it through the
  // operations above.
  friend struct TestAccess;
  // The window and the report's alert, which the views change through the
  // operations above; a page read apart from the model is handed the
  // window's writer.
  void set_problem_report(const std::optional<std::string>& value) {
    if (store_changed(problem_report_, value)) Q_EMIT problem_report_changed();
  }
  void set_wire_log(const std::optional<WireLogState>& value) {
    if (store_changed(wire_log_, value)) Q_EMIT wire_log_changed();
  }
  void set_wire_log_window_request(int value) {
    if (store_changed(wire_log_window_request_, value)) Q_EMIT wire_log_window_request_changed();
  }
  void set_ended_wire_log(const std::optional<EndedWireLog>& value) {
    if (store_changed(ended_wire_log_, value)) Q_EMIT ended_wire_log_changed();
  }

  // Lets go of this feature's work when its line is let go or released to
  // quit (line_let_go.hpp); in src/wirelog/line_let_go.cpp.
  void follow_line_let_go();
  void let_go_of_line(LineLetGo& going);
  CoreActions& actions_;
  const CoreFacts& facts_;
  std::optional<std::string> problem_report_;
  std::optional<WireLogState> wire_log_;
  int wire_log_window_request_{0};
  std::optional<EndedWireLog> ended_wire_log_;
};

}  // namespace veltrix::appmodel
