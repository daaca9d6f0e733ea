#pragma once
// What the report's self-test section says: whether the unit self-tests,
// the line of the test running (or "Idle"), and one line per test it offers
// with its notes. Pure.
//
//   self_test_lines(info).status   // "Running test 3, run-all supported"

#include <QtCore/QString>
#include <optional>
#include <vector>

#include "veltrix/findings/snapshot/self_test_info.hpp"

namespace veltrix::ui {

struct SelfTestLine {
  QString test;                  // "{number}  {description}"
  std::optional<QString> notes;  // the entry's notes joined with ", "; none without any
  friend bool operator==(const SelfTestLine&, const SelfTestLine&) = default;
};

struct SelfTestLines {
  bool supported = false;
  QString status;  // "Not supported by this fixture." when not supported
  std::vector<SelfTestLine> tests;
  friend bool operator==(const SelfTestLines&, const SelfTestLines&) = default;
};

// A unit that does not self-test gets its one line and no tests, whatever
// the record holds.
SelfTestLines self_test_lines(const findings::snapshot::SelfTestInfo& info);

}  // namespace veltrix::ui
