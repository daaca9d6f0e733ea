/*
 * Gives tests a line that needs no hardware and returns at once. The constructor's values come
 * back unchanged from the questions, while the long operations share one counter and ignore both
 * their request and their stop function. All of them succeed with a default report except the
 * load, which refuses, so a caller can be tested against both outcomes.
 */
#pragma once
// StubLine: a Line that answers from what the test set, counting the long
// operations it ran.

#include <atomic>
#include <string>

#include "veltrix/mcp/line/line.hpp"

namespace veltrix::mcp::testing {

class StubLine : public line::Line {
 public:
  StubLine(std::string description, std::optional<std::uint16_t> universe, bool monitor = true,
           bool drive = true, bool simulated = false)
      : description_(std::move(description)),
        universe_(universe),
        monitor_(monitor),
        drive_(drive),
        simulated_(simulated) {}

  // Atomic, so operations running on several threads can be counted without a lock.
  std::atomic<int> calls{0};

  std::string describe() const override { return description_; }
  line::Answer<tasks::scan::ScanReport> scan(const tasks::scan::ScanRequest&,
                                                   const line::Stop&) override {
    ++calls;
    return tasks::scan::ScanReport{};
  }
  bool is_simulated() const override { return simulated_; }
  bool can_monitor() const override { return monitor_; }
  // Answers even when `can_monitor()` is false: the flags are only reported, not enforced.
  line::Answer<tasks::watch::WatchReport> monitor(const tasks::watch::WatchRequest&,
                                                        const line::Stop&) override {
    ++calls;
    return tasks::watch::WatchReport{};
  }
  line::Answer<tasks::watch::LineWatchReport> monitor_line(
      const tasks::watch::LineWatchRequest&, const line::Stop&) override {
    ++calls;
    return tasks::watch::LineWatchReport{};
  }
  bool can_drive() const override { return drive_; }
  line::Answer<tasks::load::LoadReport> load(const tasks::load::LoadRequest&,
                                                   const line::Stop&) override {
    // Counted before the refusal, so a refused load still shows in `calls`.
    ++calls;
    return err(std::string("load refused by ") + description_);
  }
  line::Answer<tasks::sweep::SweepRecord> sweep(const tasks::sweep::SweepRequest&,
                                                      const line::Stop&) override {
    ++calls;
    return tasks::sweep::SweepRecord{};
  }
  std::optional<std::uint16_t> universe() const override { return universe_; }

 private:
  std::string description_;
  std::optional<std::uint16_t> universe_;
  bool monitor_, drive_, simulated_;
};

}  // namespace veltrix::mcp::testing
