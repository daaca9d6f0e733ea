/*
 * Claims a serial device for one user and moves raw bytes over it, handing failures back as errno
 * values. Opening takes exclusive use first, then sets the line up, then discards bytes left from
 * before, so the other methods work on a configured descriptor that the destructor releases. That
 * descriptor is non-blocking: reads and writes wait in poll, under a time limit.
 */
#include "veltrix/enttec/widget/serial_port.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "veltrix/enttec/widget/listed.hpp"

namespace veltrix::enttec::widget {

namespace {

// Call it straight after the failing call, as a later library call may overwrite errno.
IoFailure last_failure() {
  return IoFailure{errno};
}

// Raw 57600 baud 8N1, receiver on, modem lines ignored, no flow control;
// reads return at once (the wait is done with poll).
bool make_raw(int fd) {
  termios tio{};
  if (::tcgetattr(fd, &tio) != 0) return false;
  ::cfmakeraw(&tio);
  // CSIZE is a mask over the size bits, so it has to be cleared before CS8 is set.
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
  tio.c_cflag |= CS8 | CLOCAL | CREAD;
  tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  if (::cfsetispeed(&tio, B57600) != 0 || ::cfsetospeed(&tio, B57600) != 0) return false;
  return ::tcsetattr(fd, TCSANOW, &tio) == 0;
}

}  // namespace

Result<std::unique_ptr<SerialPort>, IoFailure> SerialPort::open(const std::string& path,
                                                                Listing listing) {
  // O_NOCTTY keeps the device from becoming the controlling terminal, O_CLOEXEC keeps an executed
  // program from inheriting the descriptor and its lock, and O_NONBLOCK keeps open from waiting
  // for a carrier.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return last_failure();
  // The error number is an argument, so it is taken before close can change errno. flock reports a
  // held lock as EWOULDBLOCK, which becomes EBUSY so that a taken port looks the same whichever
  // claim refused it.
  auto fail = [fd](int errnum) {
    ::close(fd);
    return IoFailure{errnum == EWOULDBLOCK ? EBUSY : errnum};
  };
  // TIOCEXCL keeps other users out, but not root; the lock does.
  if (::ioctl(fd, TIOCEXCL) != 0) return fail(errno);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return fail(errno);
  if (!make_raw(fd)) return fail(errno);
  ::tcflush(fd, TCIOFLUSH);
  return std::unique_ptr<SerialPort>(new SerialPort(fd, path, std::move(listing)));
}

SerialPort::~SerialPort() {
  ::ioctl(fd_, TIOCNXCL);
  ::close(fd_);  // also releases the lock
}

Result<std::size_t, IoFailure> SerialPort::read(std::span<std::uint8_t> buffer) {
  pollfd p{fd_, POLLIN, 0};
  const int ready = ::poll(&p, 1, static_cast<int>(kReadTimeout.count()));
  if (ready < 0) return last_failure();
  // A quiet line is zero bytes, not a failure.
  if (ready == 0) return std::size_t{0};
  const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
  if (n < 0) return last_failure();
  // Readable with nothing to read after a hang-up: the device went away.
  if (n == 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) return IoFailure{EIO};
  return static_cast<std::size_t>(n);
}

Status<IoFailure> SerialPort::write_all(std::span<const std::uint8_t> bytes) {
  // One deadline covers the whole span; a partial write does not extend it.
  const auto deadline = std::chrono::steady_clock::now() + kWriteTimeout;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes = bytes.subspan(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return last_failure();
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Less than a whole millisecond left rounds down to 0 and counts as expired.
    if (left.count() <= 0) return IoFailure{ETIMEDOUT};
    pollfd p{fd_, POLLOUT, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) return last_failure();
  }
  return Unit{};
}

Status<IoFailure> SerialPort::flush() {
  while (::tcdrain(fd_) != 0) {
    if (errno != EINTR) return last_failure();
  }
  return Unit{};
}

Result<std::size_t, IoFailure> SerialPort::unread() {
  int waiting = 0;
  if (::ioctl(fd_, TIOCINQ, &waiting) != 0) return last_failure();
  return static_cast<std::size_t>(waiting < 0 ? 0 : waiting);
}

bool SerialPort::vanished() {
  return !listed(path_, listing_);
}

}  // namespace veltrix::enttec::widget
