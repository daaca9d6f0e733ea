#pragma once
// The pid of a child process that has already exited: it names no running
// process, as the marker of a bench process that died does.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>

namespace veltrix::session::checks {

inline std::uint32_t gone_pid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return static_cast<std::uint32_t>(child);
}

}  // namespace veltrix::session::checks
