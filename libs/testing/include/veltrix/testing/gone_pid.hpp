#pragma once
// The pid of a child process that has already exited and been reaped: it
// names no running process, as a bench process that died leaves its pid in
// the names of its part files and markers.

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace veltrix::testing {

inline pid_t gone_pid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

}  // namespace veltrix::testing
