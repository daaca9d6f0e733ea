#pragma once
// sweep_until: a whole mode sweep in one blocking call, for an assistant. It
// refuses a walk (a person judges those) and a load on a line that cannot
// drive, starts the sweep, enters every picked mode and runs its check (a
// load test in each mode reported on, for a load check), finishes, files the
// record and returns it. Two stop tests end it early; it always finishes, and
// so always tries to put the unit back. The tests are only read, never put on
// the controller's cancellation flags, so the SETs that put the unit back
// still go out after a stop. Only `read_stops`, flags the caller raises
// with its stops, are: while a mode's report is read, so that a stop cuts
// the read short rather than wait for its end.
//
//   auto record = sweep_until(controller, store, pids, models, locale, request, &marking,
//                             [&] { return stop_pressed(); }, [&] { return stop_pressed(); });

#include <filesystem>
#include <functional>
#include <optional>

#include "veltrix/core/result.hpp"
#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/findings/manufacturer_pids/manufacturer_pids.hpp"
#include "veltrix/knowledge/quirks/profile_library.hpp"
#include "veltrix/state/running/marker.hpp"
#include "veltrix/tasks/sweep/sweep_error.hpp"
#include "veltrix/tasks/sweep/sweep_progress.hpp"
#include "veltrix/tasks/sweep/sweep_record.hpp"
#include "veltrix/tasks/sweep/sweep_request.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/rdm_error.hpp"

namespace veltrix::tasks::sweep {

// Whether the sweep must stop now.
using StopTest = std::function<bool()>;

// The safety of one unattended sweep: while armed, going away (an exception
// unwinding through the call) sends SET DMX_PERSONALITY with the original
// personality, then SET DMX_START_ADDRESS with the original address, both to
// the root device, and ignores whatever comes of them.
class PutsBack {
 public:
  PutsBack(rdm::Controller& controller, const rdm::Uid& uid, std::uint16_t address,
           std::uint8_t personality)
      : controller_(controller), uid_(uid), address_(address), personality_(personality) {}
  PutsBack(const PutsBack&) = delete;
  PutsBack& operator=(const PutsBack&) = delete;
  ~PutsBack() noexcept;

  void arm() { armed_ = true; }
  void disarm() { armed_ = false; }
  bool armed() const { return armed_; }

 private:
  rdm::Controller& controller_;
  rdm::Uid uid_;
  std::uint16_t address_;
  std::uint8_t personality_;
  bool armed_ = false;
};

// What a caller follows of one unattended sweep, and what it learns at the end.
struct SweepFollow {
  // Told before each mode is entered (no times), when a mode's load starts
  // to hold (elapsed 0) and after each of its polls; answering true stops
  // the sweep as `poll_stop` does.
  std::function<bool(const SweepProgress&)> progress;
  // Set when the line failed while a mode was entered: the sweep stopped
  // there, put the unit back, filed its record and gave it all the same.
  std::optional<rdm::RdmError> line_error;
  // Where the record was filed.
  std::optional<std::filesystem::path> filed;
};

// `stop` is asked before each mode and at every step of a load's waits;
// `poll_stop` before each mode, once a load's hold has started and after each
// of its polls. Without a store nothing is filed; a store that cannot take
// the record adds "sweep-not-saved" to its problems. Without a marking no
// running-task entries are made. A line failing while a mode is entered
// stops the sweep; the failed mode's sentence goes into the record's
// problems, and the error to `follow`. A stop asked once a mode's report is
// read ends the sweep before that mode's load begins.
Result<SweepRecord, SweepError> sweep_until(rdm::Controller& controller,
                                            const std::optional<stores::captures::Captures>& captures,
                                            const findings::manufacturer_pids::ManufacturerPids& pids,
                                            const knowledge::quirks::ProfileLibrary& models,
                                            const text::Locale& locale, const SweepRequest& request,
                                            const state::running::Marking* marking, const StopTest& stop,
                                            const StopTest& poll_stop, SweepFollow* follow = nullptr,
                                            const rdm::CancelFlags& read_stops = {});

// Files `record` in `captures` and gives the file's path; when the store
// cannot take it, "sweep-not-saved" is added to the record's problems and
// nothing is given.
std::optional<std::filesystem::path> file_sweep(const stores::captures::Captures& captures,
                                                SweepRecord& record, const text::Locale& locale);

}  // namespace veltrix::tasks::sweep
