#pragma once
// LineLetGo: what the core announces when a line is let go (a disconnect, an
// unplugged widget, a new connection's first step) and when it is released
// to quit: one signal (`CoreFacts::line_let_go`) with the epoch the line had.
// Each feature model hears it and lets go of its own work in its own files:
// it ends or closes its sheets, stops its loops and forgets what it held of
// the line. What the line itself must still be asked to end (a lit
// identify, held DMX output, an unfinished channel walk) is handed to
// `end_on`; the one who let the line go runs those calls in the background
// and keeps each client until they have run.
//
//   connect(&facts, &CoreFacts::line_let_go, this, [this](LineLetGo& going) {
//     if (sheet() && sheet()->running) set_sheet(std::nullopt);
//   });
//
// Released to quit (`quitting`), the line stays connected: the features end
// their work (loops, waits) but keep what they show, and they ask the line
// for nothing: the engine's release ends what the line holds.

#include <QtCore/QFuture>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "veltrix/appmodel/line_client_ptr.hpp"

namespace veltrix::appmodel {

struct LineLetGo {
  // The connection epoch of the line let go: work begun under it ends.
  std::uint64_t epoch = 0;
  // Released to quit rather than disconnected.
  bool quitting = false;
  // The calls that end what the line still holds, and the clients (or
  // anything else) to keep until they have run.
  std::vector<QFuture<void>> calls;
  std::vector<std::shared_ptr<void>> held;
  // What is done once every feature has let go, the line's clients still
  // set (the assistant server stops after the monitor and the walks).
  std::vector<std::function<void()>> last;

  // Asks `line` to end something, in the background, keeping the client
  // until the call has run; how it ends is not reported.
  template <class T>
  void end_on(LineClientPtr line, QFuture<T> call) {
    if constexpr (std::is_void_v<T>)
      calls.push_back(call.onFailed([] {}));
    else
      calls.push_back(call.then([](const T&) {}).onFailed([] {}));
    held.push_back(std::move(line));
  }
};

}  // namespace veltrix::appmodel
