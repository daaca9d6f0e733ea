#pragma once
// The compare window's words: the label of an earlier visit in the
// "Against" picker and the one-line summary of a comparison. Moments are an
// abbreviated date with a short time in the current locale; the time
// between two readings is at most two abbreviated units, zero units dropped.
//
//   compare_visit_label(saved.snapshot);   // "Mar 4, 2026, 2:05 PM · WARNING"
//   compare_summary(comparison);           // "… → …, 2d 3h apart: 4 changes."

#include <QtCore/QString>

#include "veltrix/findings/compare/comparison.hpp"

namespace veltrix::ui {

// The visit's moment, " · " and its roll-up in capitals ("OK", "WARNING",
// "ERROR", as they stand in every language).
QString compare_visit_label(const findings::compare::SnapshotRef& visit);
// "{before} → {after}, {elapsed} apart: {n} changes." ending instead in
// ", between two different units." when the readings are of two units.
QString compare_summary(const findings::compare::Comparison& comparison);

}  // namespace veltrix::ui
