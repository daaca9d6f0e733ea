/*
 * Runs a program to its end with empty input and a time limit, and turns a failure into an error
 * that carries the program's own words. Standard output and standard error go into two pipes,
 * which one loop drains while it also checks whether the child has ended. An exit status of zero
 * is success and its output is dropped. Otherwise the message is standard error, then standard
 * output, then a description of the status, whichever is first not blank.
 */
#include "veltrix/assistants/run.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "veltrix/assistants/server.hpp"
#include "veltrix/core/io_error.hpp"
#include "veltrix/core/utf8.hpp"

extern char** environ;

namespace veltrix::assistants {

namespace {

// Owns one descriptor and closes it on destruction or reset; -1 means none. Copying is disabled
// because two owners would close the same number twice.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { reset(); }
  int get() const { return fd_; }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  Fd read, write;
  int open() {
    int fds[2];
    // Close-on-exec keeps the pipe's own descriptors out of the child. The copies made by dup2
    // lack that flag, so the child has just its standard streams.
    if (::pipe2(fds, O_CLOEXEC) != 0) return errno;
    read.reset(fds[0]);
    write.reset(fds[1]);
    return 0;
  }
};

// Output may be any bytes, so it is made valid UTF-8 before it is trimmed and put in a message.
std::string trimmed_text(const std::string& bytes) {
  const std::string text = core::utf8::to_valid(bytes);
  return std::string(core::utf8::trim_white_space(text));
}

std::string exit_words(int status) {
  if (WIFEXITED(status)) return "exit status: " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    std::string out = "signal: " + std::to_string(sig);
    if (const char* name = ::sigabbrev_np(sig)) out += std::string(" (SIG") + name + ")";
    if (WCOREDUMP(status)) out += " (core dumped)";
    return out;
  }
  return "exit status: " + std::to_string(status);
}

}  // namespace

veltrix::Status<Error> run(const std::filesystem::path& program, const std::vector<std::string>& args,
                  std::chrono::milliseconds limit) {
  std::string command = path_text(program);
  // This joined text serves only for messages, where {"a", "b c"} shows as a b c; the child gets
  // the arguments separately.
  for (const auto& a : args) command += " " + a;

  Pipe out, errs;
  if (int e = out.open(); e != 0) return Error::command_failed(command, core::io_message(e));
  if (int e = errs.open(); e != 0) return Error::command_failed(command, core::io_message(e));

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Reading from /dev/null gives end of file at once, so a tool that asks a question cannot wait
  // for an answer.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out.write.get(), 1);
  posix_spawn_file_actions_adddup2(&actions, errs.write.get(), 2);
  std::vector<char*> argv;
  std::string program_text = program.native();
  argv.push_back(program_text.data());
  // argv needs writable pointers, so the arguments are copied, and the copies must live until the
  // spawn returns.
  std::vector<std::string> owned = args;
  for (auto& a : owned) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return Error::command_failed(command, core::io_message(spawned));
  // The parent's write ends must be closed, or the reads would never see end of file after the
  // child exits.
  out.write.reset();
  errs.write.reset();

  // Both outputs are read as they come, so a chatty tool never blocks on a
  // full pipe, until the tool has ended and its outputs are drained (a
  // helper it left running may hold them open: what is there is taken) or
  // the time is up.
  std::array<std::string, 2> captured;
  std::array<pollfd, 2> fds = {pollfd{out.read.get(), POLLIN, 0},
                               pollfd{errs.read.get(), POLLIN, 0}};
  const auto deadline = std::chrono::steady_clock::now() + limit;
  bool timed_out = false, reaped = false;
  int status = 0;
  for (;;) {
    if (!reaped) {
      const pid_t w = ::waitpid(pid, &status, WNOHANG);
      // A waitpid error other than EINTR also counts as ended, as there is no child left to wait
      // for.
      reaped = w == pid || (w < 0 && errno != EINTR);
    }
    const bool open = fds[0].fd >= 0 || fds[1].fd >= 0;
    if (reaped && !open) break;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (!reaped && left.count() <= 0) {
      timed_out = true;
      break;
    }
    // A wait lasts at most 20 ms, so the child's end and the deadline are noticed even when no
    // output comes; with 7 ms left it waits 7. Once the child has ended nothing is waited for.
    const int wait_ms = reaped ? 0 : static_cast<int>(std::min<long long>(left.count(), 20));
    int n = 0;
    if (open) {
      n = ::poll(fds.data(), fds.size(), wait_ms);
      if (n < 0 && errno != EINTR) break;
    } else {
      ::usleep(static_cast<useconds_t>(wait_ms) * 1000);
    }
    // The child is gone and nothing is ready, so whatever still holds the pipes open is not waited
    // for.
    if (reaped && n <= 0) break;
    for (auto& f : fds) {
      if (f.fd < 0 || f.revents == 0) continue;
      char buf[4096];
      const ssize_t got = ::read(f.fd, buf, sizeof buf);
      // The position in fds picks the matching buffer, 0 for standard output and 1 for standard
      // error. At end of file the entry becomes -1, which poll ignores, while the Fd object still
      // closes the descriptor.
      if (got > 0) captured[static_cast<std::size_t>(&f - fds.data())].append(buf, static_cast<std::size_t>(got));
      else if (got == 0 || errno != EINTR) f.fd = -1;
    }
  }
  if (timed_out) {
    ::kill(pid, SIGKILL);
    // timed_out is set only while the child has not been reaped, so pid still belongs to it; this
    // wait collects it after the kill.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (timed_out) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit).count();
    return Error::command_failed(command, "timed out after " + std::to_string(seconds) + " s");
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return Unit{};
  std::string message = trimmed_text(captured[1]);
  if (message.empty()) message = trimmed_text(captured[0]);
  if (message.empty()) message = exit_words(status);
  return Error::command_failed(command, message);
}

}  // namespace veltrix::assistants
