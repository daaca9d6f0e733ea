#pragma once
// line_jobs: how many jobs of all lines' executors (serial_executor.hpp) are
// queued or still running now. A job counts until it and what it holds are
// gone; one dropped unrun, until its future has failed; one refused its
// thread, not at all. A test's end waits for none, as it waits for the
// background's (background_jobs): a line let go still runs its last calls.
//
//   while (client::line_jobs() > 0) QCoreApplication::processEvents();

#include <cstddef>

namespace veltrix::client {

std::size_t line_jobs();

}  // namespace veltrix::client
