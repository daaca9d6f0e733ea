#pragma once
// LineClient: the application's client of one line (a USB DMX widget, the
// simulated line, replayed wire logs, or one universe of a rig). The model
// calls nothing else to reach a line. Implemented on a session::Session
// (SessionLineClient) and by the tests' fake.
//
// Its operations are grouped by the model feature that asks for them, one
// small interface each, in its own header: ReadingLine, WatchLine,
// KnowledgeLine, MonitorLine, OutputLine, ChangeLine, PlanLine, RepairLine,
// LibraryLine, RigLine, RecoveryLine, AgentLine and WireLogLine, with
// LineConnection, what every feature shares (the connection: release, widget
// check, locale, the line's fixed properties; the snapshot cache).
// LineClient is all of them together with the client's lifetime (gone()).
// A new operation goes into its feature's interface; the rules below hold
// for every one. A feature of the model is handed only the interfaces it
// calls (the model's `LineOf<Role>`), so of the model only connecting, the
// core and the line factory include this header, and a feature's sources
// compile just their interfaces' records.
//
// Two kinds of members:
// - queued: they return a QFuture and run one at a time on the line's own
//   serial executor, off the GUI thread; a long one (a discovery, a
//   snapshot, a sweep) holds the line until it ends, and every later one
//   waits. Failures arrive as ClientError.
// - at once: the stop, cancel and progress calls, the chosen set, the
//   widget check, the line's fixed properties, the label note and the plan
//   check and reflow run on the caller's thread, from any thread, and never wait for
//   the executor, so the GUI can watch and stop the very call that holds the
//   line. The engine keeps what they touch behind its own locks.
//
// Arguments name units by their UID text; results are the engine's own
// records. Integer arguments are the model's 64-bit integers, narrowed to
// the engine's widths: one that does not fit is a ClientError naming it.
//
// Snapshot cache (Snapshot = the engine's snapshot, shared):
// - written by snapshot, monitor_start and finish_repair (the closing
//   snapshot every finished repair carries) under the UID argument, and by monitor_start_line and
//   take_agent_scans under each snapshot's own UID; only after the engine call succeeded.
// - read by every operation that hands a unit's snapshot to the engine
//   (compare, channel_walk_start, profile_slots, quirks, gdtf_match,
//   share_shortlist, share_fetch with a UID, export_pids, export_pids_file,
//   read_complaint): no snapshot is "no snapshot taken for {uid}" before any
//   engine call.
// - whole-line reads (line_findings, rig_rows, rig_csv, rig_sensors_csv, the
//   line of read_complaint) take the cached snapshots of the UIDs given, in
//   their order, and skip the uncached: line findings of fewer than two are
//   empty, the rig sheet of none is empty, with no engine call.
// Template cache: read_template and load_template keep the engine's template
// under the UID or path; save_template and apply_template hand that very
// record back, or fail "no template read from {key}" with no engine call.
//
// What never fails, and what it gives instead:
//   stop_discovery, cancel_*        nothing (they only set a flag)
//   release_line                    the texts of what did not end cleanly
//   discovery_progress,
//   sweep_progress, plan_progress,
//   plan_put_back                   none when nothing runs
//   discovery_roster                none when there was no earlier visit
//   is_chosen                       true on any engine error
//   label_note                      none
//   take_agent_scans                the scans that read; the others dropped
//   agent_drive_active, universe,
//   node, controller_uid            plain reads
//   keep_wire_log                   the line's log
//   locale, starts_chosen, can_send_dmx, the monitor reads, dmx_ended,
//   the folder reads and sets, mcp_stop, mcp_url, mcp_password: plain reads
//   and sets of the session that cannot fail.
// Everything else fails with ClientError.

#include <QtCore/QFuture>
#include <QtCore/QPromise>

#include "veltrix/client/line/agent_line.hpp"
#include "veltrix/client/line/change_line.hpp"
#include "veltrix/client/line/knowledge_line.hpp"
#include "veltrix/client/line/library_line.hpp"
#include "veltrix/client/line/line_connection.hpp"
#include "veltrix/client/line/moment.hpp"
#include "veltrix/client/line/monitor_line.hpp"
#include "veltrix/client/line/output_line.hpp"
#include "veltrix/client/line/plan_line.hpp"
#include "veltrix/client/line/reading_line.hpp"
#include "veltrix/client/line/recovery_line.hpp"
#include "veltrix/client/line/repair_line.hpp"
#include "veltrix/client/line/rig_line.hpp"
#include "veltrix/client/line/watch_line.hpp"
#include "veltrix/client/line/wire_log_line.hpp"

namespace veltrix::client {

class LineClient : public LineConnection,
                   public ReadingLine,
                   public WatchLine,
                   public KnowledgeLine,
                   public MonitorLine,
                   public OutputLine,
                   public ChangeLine,
                   public PlanLine,
                   public RepairLine,
                   public LibraryLine,
                   public RigLine,
                   public RecoveryLine,
                   public AgentLine,
                   public WireLogLine {
 public:
  LineClient();
  // Finishes gone().
  virtual ~LineClient();
  LineClient(const LineClient&) = delete;
  LineClient& operator=(const LineClient&) = delete;

  // Finishes once this client is destroyed: its executor has ended its last
  // job and its line is closed (a widget's port free for another opening).
  // A future of its own for each call: one waiter each (moment.hpp).
  // From any thread.
  QFuture<void> gone() const { return gone_.future(); }

 private:
  Moment gone_;
};

}  // namespace veltrix::client
