// The model explored at random from seeds: each run draws 20-60 of the
// actions the views can call and an answer time (or failure, or none) for
// every line call, and ends by checking what must hold once a line is let
// go (explorer_run.hpp). A failing run prints its seed and its steps.
//
//   VELTRIX_EXPLORER_RUNS=5000 veltrix_appmodel_tests --gtest_filter='ModelExplorer.*'
//   VELTRIX_EXPLORER_SEED=1234 veltrix_appmodel_tests --gtest_filter='ModelExplorer.*'
//   VELTRIX_EXPLORER_PLANTED_WITHIN=2000 veltrix_appmodel_tests --gtest_filter='ModelExplorer.Planted*'
//
// The faults planted in the model one at a time (planted_fault.hpp) are
// each found within their table's number of seeds, by the invariant the
// table names; PLANTED_WITHIN tries every one that many seeds instead, to
// tell the first seed that finds each; PLANTED="stale modes read" tries that
// one alone.
//
// RUNS seeds from FIRST (1 unless VELTRIX_EXPLORER_FIRST says), or the one
// SEED alone with its steps printed. VELTRIX_EXPLORER_STEPS=1 prints every
// run's steps, to hold two runs of the same seeds side by side (an idle
// machine and a loaded one take the same steps).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>
#include <algorithm>
#include <array>
#include <optional>

#include "explorer/explorer_run.hpp"
#include "veltrix/appmodel/every_task.hpp"
#include "veltrix/appmodel/planted_fault.hpp"

#if defined(__has_include)
#if __has_include(<sanitizer/common_interface_defs.h>)
#include <sanitizer/common_interface_defs.h>
#define VELTRIX_EXPLORER_SANITIZED 1
#endif
#endif

namespace veltrix::appmodel::explorer {
namespace {

std::uint64_t number_from(const char* name, std::uint64_t otherwise) {
  const char* text = std::getenv(name);
  if (!text || !*text) return otherwise;
  return std::strtoull(text, nullptr, 10);
}

// Faults the explorer found that the model still has: told as they show,
// not failed, until mended (then the entry goes). Each is its fault's text
// and the first seed that showed it; a run whose every fault is listed here
// passes, and any other fault fails it.
struct OpenFault {
  const char* text;
  std::uint64_t seed;  // 0: whatever the seed
};
// A fault the explorer finds and no one has mended yet goes here with its
// cause and seed, so that the run tells it without failing.
constexpr std::array<OpenFault, 0> kStillOpen{};

// Seeds that once showed a fault, mended since: each run again in every
// test run, past the first seeds the plain run takes.
constexpr std::array<std::uint64_t, 36> kOnceFailing{
    2004,  // a discovery put out the walk's unit: the explored line kept it lit
    2179,  // an identify walk stepped over a unit lit by hand: the explored line kept it lit
    2197,  // a discovery's put-out answered: the model showed the unit lit until the end
    2674,  // a channel walk finished: the explored line filed no record
    3649,  // an identify walk's stop asked at the let-go, never answered: the model stayed busy
    3984,  // a first hold answered after a channel walk took the output over showed held
    4948,  // a unit whose put-out failed and whose light did not read: not known, not compared
    5772,  // a walk's plan waits on the stop of the hold it takes over: compared once answered
    6495,  // the explored line said a unit it lit was out when asked
    6959,  // a poll failing under load: its loop waited on a load stop the let-go line never answered
    7063,  // a release answered after a later hold ended the hold the line put up after it
    6810,  // a hold asked before a release and answered after it: the release ends it
    8131,  // a unit's off answered after the on asked behind it: taken as the last word
    8657,  // a walk's stop asked at the let-go and never answered: counted as asked
    9216,  // a walk replaced by the next: its stop's put-out was not shown
    16905,  // a rig's hold asked again: its watch, started anew, dropped the end it was told
    19014,  // a walk on a rig's first universe lit a unit of the second (the explorer's own)
    20604,  // a walk's stop put out its unit lit after a discovery's put-out: the discovery lit it again
    30458,  // a walk lit a unit whose discovery put-out failed: the discovery's lit set dropped it
    30469,  // a monitor replaced on a rig's other universe before its start answered: never stopped
    45383,  // a walk on a rig's first universe stopped the hold on the second, and the stop failed
    56575,  // a unit switched off after a discovery read it lit: the discovery's lit set lit it again
    24089,  // a walk opened on a rig's second universe after a filed walk on the first, let go
            // before its start answered: finished on the first's line, left running
    12177,  // a line monitor's start answered after a stop asked behind it: shown running
    16120,  // the same, once the stop of the monitor standing beside it ran
    36933,  // the same on a rig's universe
    37122,  // a re-hold put back after a rig's watch heard the end, its stop failing: shown nowhere
    61881,  // a rig's let-go stopped a first hold in flight on the line of a hold ended before
    70517,  // a re-hold answered before the watch told an end it heard before it: shown ended
    92583,  // a re-hold asked behind a release's stop, answered after it: shown nowhere
    120435,  // a load on a rig's universe whose monitor's stop still worked as another universe's
             // monitor began: the let-go stopped only the other universe
    145252,  // a walk's stop answered after the switch on asked behind it: the unit shown out
    125950,  // a level changed while the release was on its way: a re-hold held the output again
    223187,  // a unit lit after its label was saved, its switch off failing: the explored line
             // took that off for the label's put-out and counted it out (the explorer's own)
    509434,  // a finished channel walk finished again: the line's answer (no record) showed it running
    713601,  // a first hold answered after the sheet moved to a unit of another of a rig's
             // lines and was held there: the first line kept its output, shown nowhere
};

bool still_open(const std::string& fault, std::uint64_t seed, const ExplorerRun& run) {
  for (const OpenFault& open : kStillOpen) {
    if (fault != open.text || (open.seed != 0 && open.seed != seed)) continue;
    // Busy is excused only where a call was never answered.
    if (fault.find("busy") != std::string::npos && !run.left_unanswered()) return false;
    return true;
  }
  return false;
}

// The run in progress, for a sanitizer's report: the process ends there,
// before any test can print what it ran.
const ExplorerRun* current = nullptr;

void print_steps(const ExplorerRun& run) {
  std::fprintf(stderr, "explorer: seed %llu, run it again alone with VELTRIX_EXPLORER_SEED=%llu\n",
               static_cast<unsigned long long>(run.seed()),
               static_cast<unsigned long long>(run.seed()));
  for (const std::string& step : run.steps()) std::fprintf(stderr, "  %s\n", step.c_str());
}

#ifdef VELTRIX_EXPLORER_SANITIZED
void on_sanitizer_report() {
  if (current) print_steps(*current);
}
#endif

// Runs `seed`, failing the test on a fault not listed still open; its steps
// printed when `print`, or when it fails and fewer than four did before.
void explore(std::uint64_t seed, bool print, std::uint64_t& failed) {
  ExplorerRun run(seed);
  current = &run;
  const std::vector<std::string> faults = run.run();
  current = nullptr;
  if (print) print_steps(run);
  std::vector<std::string> failing;
  for (const std::string& fault : faults)
    if (still_open(fault, seed, run))
      std::fprintf(stderr, "explorer: seed %llu shows a fault still open: %s\n",
                   static_cast<unsigned long long>(seed), fault.c_str());
    else
      failing.push_back(fault);
  if (failing.empty()) return;
  ++failed;
  std::ostringstream said;
  said << "seed " << seed << " (VELTRIX_EXPLORER_SEED=" << seed << "):";
  for (const std::string& fault : failing) said << "\n  " << fault;
  ADD_FAILURE() << said.str();
  if (!print && failed <= 3) print_steps(run);
}

TEST(ModelExplorer, SeededRunsKeepEveryInvariant) {
#ifdef VELTRIX_EXPLORER_SANITIZED
  __sanitizer_set_death_callback(on_sanitizer_report);
#endif
  const char* alone = std::getenv("VELTRIX_EXPLORER_SEED");
  const bool one = alone && *alone;
  const std::uint64_t first = one ? number_from("VELTRIX_EXPLORER_SEED", 1)
                                  : number_from("VELTRIX_EXPLORER_FIRST", 1);
  const std::uint64_t runs = one ? 1 : number_from("VELTRIX_EXPLORER_RUNS", 400);
  const bool print = one || number_from("VELTRIX_EXPLORER_STEPS", 0) != 0;
  std::uint64_t failed = 0;
  for (std::uint64_t seed = first; seed < first + runs; ++seed) explore(seed, print, failed);
  std::fprintf(stderr, "explorer: %llu runs from seed %llu, %llu failed\n",
               static_cast<unsigned long long>(runs), static_cast<unsigned long long>(first),
               static_cast<unsigned long long>(failed));
}

TEST(ModelExplorer, SeedsThatOnceFailedKeepEveryInvariant) {
#ifdef VELTRIX_EXPLORER_SANITIZED
  __sanitizer_set_death_callback(on_sanitizer_report);
#endif
  std::uint64_t failed = 0;
  for (std::uint64_t seed : kOnceFailing) explore(seed, false, failed);
}

// Each planted fault, the words of the fault the run tells for it and the
// seeds from 1 within which a run finds it (the first seed that does, with
// some room: a change to the steps or the answers draws every seed again).
// Within 0: no run found it yet (told, not failed); PLANTED_WITHIN tries it.
struct PlantedCase {
  PlantedFault fault;
  const char* name;
  const char* found_as;
  std::uint64_t within;
};
constexpr PlantedCase kPlanted[] = {
    {PlantedFault::hand_switch_off, "hand switch-off", " lit", 200},  // seed 45
    // The sheet opens only with no action running: a second opening while
    // the first one's modes are still to come needs the model idle before
    // they come, as a monitor's stop asked in the same turn leaves it.
    {PlantedFault::stale_modes_read, "stale modes read", "shows the modes call", 100},  // seed 54
    {PlantedFault::poll_never_answered_at_let_go, "poll never answered at let-go",
     "poll still runs", 150},  // seed 93
    {PlantedFault::line_adopted_after_quit, "line adopted after quit",
     "a line was adopted after the quit began", 30},  // seed 9
    {PlantedFault::timers_still_wait, "timers still wait", "timers still wait", 10},  // seed 1
    {PlantedFault::quit_release_never_finished, "quit's release never finished",
     "the quit's release never finished", 100},  // seed 8
    {PlantedFault::quit_puts_out_only_shown, "quit puts out only shown", "after the quit", 30},  // seed 8
    {PlantedFault::rig_ends_where_dropped, "rig ends where dropped", "the window's thread ended",
     20},  // seed 5
    {PlantedFault::let_go_keeps_compared_lines, "let-go keeps compared lines", "still keep it",
     200},  // seed 92
};

TEST(ModelExplorer, PlantedFaultsAreFound) {
  const std::uint64_t within = number_from("VELTRIX_EXPLORER_PLANTED_WITHIN", 0);
  const char* only = std::getenv("VELTRIX_EXPLORER_PLANTED");
  for (const PlantedCase& planted_case : kPlanted) {
    if (only && *only && std::string(only) != planted_case.name) continue;
    const std::uint64_t seeds = within != 0 ? within : planted_case.within;
    if (seeds == 0) {
      std::fprintf(stderr, "explorer: planted %s is not tried: no run found it yet\n",
                   planted_case.name);
      continue;
    }
    PlantedFaultScope planted(planted_case.fault);
    std::optional<std::uint64_t> found_at;
    std::string found;
    for (std::uint64_t seed = 1; seed <= seeds && !found_at; ++seed) {
      ExplorerRun run(seed);
      current = &run;
      const std::vector<std::string> faults = run.run();
      current = nullptr;
      // A loop the fault left running ends with the run, as at a quit.
      cancel_every_task();
      for (const std::string& fault : faults)
        if (fault.find(planted_case.found_as) != std::string::npos) {
          found_at = seed;
          found = fault;
          break;
        }
    }
    if (found_at)
      std::fprintf(stderr, "explorer: planted %s found at seed %llu: %s\n", planted_case.name,
                   static_cast<unsigned long long>(*found_at), found.c_str());
    EXPECT_TRUE(found_at) << "planted " << planted_case.name << " not found in " << seeds
                          << " seeds as \"" << planted_case.found_as << "\"";
  }
}

}  // namespace
}  // namespace veltrix::appmodel::explorer
