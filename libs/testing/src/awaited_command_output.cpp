#include "veltrix/testing/awaited_command_output.hpp"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace veltrix::testing {
namespace {

// The keeper: the forked child of a program that may have other threads, so
// only calls safe after fork. As the subreaper of everything it starts, it
// becomes the parent of each process orphaned below it; a process's children
// pass to it before that process can be waited for, so once waitpid finds no
// child left, nothing the command started is running.
[[noreturn]] void keep(const char* command, int out) {
  if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) ::_exit(126);
  const pid_t shell = ::fork();
  if (shell < 0) ::_exit(126);
  if (shell == 0) {
    if (::dup2(out, STDOUT_FILENO) < 0) ::_exit(127);
    ::execl("/bin/sh", "sh", "-c", command, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out);
  while (::waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
  }
  ::_exit(0);
}

}  // namespace

std::optional<std::string> awaited_command_output(const std::string& command) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t keeper = ::fork();
  if (keeper == 0) {
    ::close(fds[0]);
    keep(command.c_str(), fds[1]);
  }
  ::close(fds[1]);
  if (keeper < 0) {
    ::close(fds[0]);
    return std::nullopt;
  }
  std::string out;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n > 0) {
      out.append(buf, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(keeper, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

}  // namespace veltrix::testing
