// The wire log window's reading work and where a page is read from.

#include "wirelog/wire_log_reading.hpp"

#include <QtCore/QPointer>

#include "veltrix/appmodel/wirelog/wire_log_model.hpp"

namespace veltrix::appmodel {

namespace {

// Parameters are taken by value, so they live in the coroutine's frame across the await. That
// includes `work`, whose captures the running task still uses.
QCoro::Task<> reading(QPointer<WireLogModel> model, const CoreActions* actions,
                      std::function<QCoro::Task<>()> work, std::function<void()> on_error) {
  std::exception_ptr failure;
  try {
    auto working = work();
    co_await working;
  } catch (...) {
    failure = std::current_exception();
  }
  // `actions` is a plain pointer, so it is touched only once the model is known to be still there.
  if (!model || !failure) co_return;
  actions->fail(failure);
  if (on_error) on_error();
}

}  // namespace

// The returned task is dropped: a QCoro task starts at once and runs on by itself, so the caller
// does not wait.
void read_wire_log(WireLogModel& model, const CoreActions& actions,
                   std::function<QCoro::Task<>()> work, std::function<void()> on_error) {
  reading(QPointer<WireLogModel>(&model), &actions, std::move(work), std::move(on_error));
}

// Each reader captures its own copy of the log handle and the page, so the window's state may
// change while it runs in the background.
std::optional<std::function<state::wire::WireView()>> page_reader(
    const WireLogState& state, const std::optional<EndedWireLog>& ended,
    const state::wire::WirePage& page) {
  using Reader = std::function<state::wire::WireView()>;
  switch (state.source) {
    case WireLogState::Source::Ended:
      if (!ended) return std::nullopt;
      return Reader([log = client::EndedWireLog(ended->log, ended->ended_at), page] {
        return log.view(page);
      });
    case WireLogState::Source::File:
      if (!state.file) return std::nullopt;
      return Reader([file = *state.file, page] { return file.view(page); });
    case WireLogState::Source::Connection:
      if (!state.live) return std::nullopt;
      return Reader([live = *state.live, page] { return live.view(page); });
  }
  return std::nullopt;
}

}  // namespace veltrix::appmodel
