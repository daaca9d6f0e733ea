// Releasing the line to quit with no event loop left to wait in: the
// program is being ended from under it (the platform's exit when the
// display has gone). The same steps as the quit's own release, each wait a
// blocking one that gives up at the deadline.

#include <QtCore/QFuture>
#include <chrono>
#include <thread>

#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/client/line/line_client.hpp"

namespace veltrix::appmodel {

namespace {

// Whether `future` finished by `deadline`, looked at every 2 ms.
template <class T>
bool finished_by(const QFuture<T>& future, std::chrono::steady_clock::time_point deadline) {
  while (!future.isFinished()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace

void ConnectModel::release_line_for_quit_now(std::chrono::steady_clock::time_point deadline) {
  std::optional<QFuture<std::vector<std::string>>> releasing = begin_quit_release();
  if (!releasing || !finished_by(*releasing, deadline)) return;
  std::vector<std::string> released;
  try {
    released = releasing->result();
  } catch (...) {
    // A release dropped unrun says nothing.
  }
  log_quit_release(released);

  const std::set<std::string> lit = features_.output.lit_or_lighting();
  for (const std::string& uid : lit) {
    LineClientPtr line = actions_.client_for(uid);
    if (!line) continue;
    QFuture<void> switching_off = line->set_identify_lit(uid, false);
    if (!finished_by(switching_off, deadline)) return;
  }
  features_.output.note_all_put_out();
}

}  // namespace veltrix::appmodel
