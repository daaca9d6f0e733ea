#pragma once
// RoundTripGrid: "Reply time" and a grid of the probe's round trips, one row
// per stretch of a session (minimum, median, 95 %, maximum in milliseconds to
// a tenth, and the number of replies), then the note that says what the time
// measures.

#include <QtWidgets/QWidget>
#include <cstdint>
#include <vector>

#include "veltrix/tasks/poll/round_trip.hpp"

namespace veltrix::ui {

struct RoundTripRow {
  QString label;
  tasks::poll::RoundTrip spread;

  friend bool operator==(const RoundTripRow&, const RoundTripRow&) = default;
};

// Microseconds as milliseconds to a tenth (halves away from zero) in the
// user's locale: 2345 → "2.3 ms", 850 → "0.9 ms", 12000 → "12 ms".
QString round_trip_ms(std::uint64_t us);

class RoundTripGrid final : public QWidget {
  Q_OBJECT

 public:
  explicit RoundTripGrid(const std::vector<RoundTripRow>& rows, QWidget* parent = nullptr);
};

}  // namespace veltrix::ui
