/*
 * Describes the sweep's check kinds, its request and its record to the JSON layer. The pointer
 * parameters are unnamed and never read, so only their types choose the overload. Each codec is a
 * function-local static, built on first use, so the returned reference stays valid for later
 * callers.
 */
#include "veltrix/diagnostics/sweep/sweep_record.hpp"
#include "veltrix/diagnostics/sweep/sweep_request.hpp"
#include "veltrix/json/enumeration.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::diagnostics::sweep {

const json::Codec& json_codec(const SweepCheck*) {
  // The quoted words are the stored form of each check, so changing one changes what existing JSON
  // must say.
  static const auto codec = json::Enumeration<SweepCheck>(
      "SweepCheck", "What is run in each personality.",
      {
          {SweepCheck::Snapshot, "snapshot", "Read the unit's report."},
          {SweepCheck::Load, "load", "Also drive the footprint and read what moved."},
          {SweepCheck::Walk, "walk", "A channel walk judged by a person."},
      });
  return codec;
}

const json::Codec& json_codec(const SweepRequest*) {
  // uid is the one field given no default. The spelled-out defaults are a snapshot check and, for
  // a load, level 255 (the most a uint8_t holds), 30 seconds and 1000 ms between reads.
  static const auto record =
      json::Record<SweepRequest>("SweepRequest", "What a mode sweep is asked to do.")
          .field("uid", &SweepRequest::uid, "The unit to sweep.")
          .field("personalities", &SweepRequest::personalities,
                 "The personalities to check; empty: every one the unit lists.")
          .defaulted()
          .field("check", &SweepRequest::check, "What is run in each personality.")
          .defaults(SweepCheck::Snapshot)
          .field("level", &SweepRequest::level, "Under load: the level held.")
          .defaults(std::uint8_t{255})
          .field("seconds", &SweepRequest::seconds, "Under load: the hold per personality.")
          .defaults(std::uint32_t{30})
          .field("interval_ms", &SweepRequest::interval_ms, "Under load: how often to re-read.")
          .defaults(std::uint32_t{1000})
          .field("max_load_seconds", &SweepRequest::max_load_seconds,
                 "Under load: the most seconds of holding the sweep may take.")
          .defaulted();
  return record;
}

const json::Codec& json_codec(const SweepRecord*) {
  static const auto record = json::Record<SweepRecord>("SweepRecord", "What a mode sweep found.");
  return record;
}

}  // namespace veltrix::diagnostics::sweep
