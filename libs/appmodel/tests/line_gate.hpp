#pragma once
// LineGate: a job on a line's executor that holds every call queued behind
// it until the test opens the gate, so that a step's state while the line
// has not answered can be looked at however fast the line would answer.
// Without it a call that finishes before the model awaits it (a busy machine
// can pause the GUI thread that long) ends the step on the spot.
//
//   LineGate gate(bench.line());
//   model.show_share(std::nullopt);
//   EXPECT_TRUE(sheet.busy_line()->isVisible());
//   gate.open();

#include <future>
#include <memory>

#include "veltrix/client/line/session_line_client.hpp"

namespace veltrix::appmodel {

class LineGate {
 public:
  explicit LineGate(client::SessionLineClient& line) {
    line.post([opened = opened_.get_future().share()](session::Session&) { opened.wait(); });
  }
  // Opened on the way out, so a failed test never leaves the line stuck.
  ~LineGate() { open(); }
  LineGate(const LineGate&) = delete;
  LineGate& operator=(const LineGate&) = delete;

  void open() {
    if (is_open_) return;
    is_open_ = true;
    opened_.set_value();
  }

 private:
  std::promise<void> opened_;
  bool is_open_ = false;
};

}  // namespace veltrix::appmodel
