#pragma once
// Test clients of the assistant server: curl for whole exchanges, and a raw
// socket for what curl cannot do (stay silent, keep a connection open).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/testing/command_output.hpp"

namespace veltrix::mcp::testing {

struct Answer {
  unsigned status = 0;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
  std::string raw;  // all curl wrote
};

inline std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// Reads curl's "-i" output (the last response when there were several).
inline Answer read_answer(const std::string& out) {
  Answer a;
  std::size_t at = out.rfind("HTTP/1.1 ");
  if (at == std::string::npos) return a;
  const std::size_t end = out.find("\r\n\r\n", at);
  const std::string head = out.substr(at, end - at);
  a.body = end == std::string::npos ? "" : out.substr(end + 4);
  a.status = static_cast<unsigned>(std::stoul(head.substr(9, 3)));
  std::size_t line = head.find("\r\n");
  while (line != std::string::npos) {
    const std::size_t next = head.find("\r\n", line + 2);
    const std::string h = head.substr(line + 2, next == std::string::npos ? std::string::npos : next - line - 2);
    if (const auto colon = h.find(':'); colon != std::string::npos) {
      std::string name = h.substr(0, colon);
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      a.headers[name] = h.substr(colon + 2);
    }
    line = next;
  }
  return a;
}

// curl with the given arguments (already quoted) against `url`.
inline Answer curl(const std::string& args, const std::string& url) {
  const auto out = veltrix::testing::command_output("curl -sS -i --max-time 20 " + args + " " +
                                                    quoted(url) + " 2>&1");
  auto a = read_answer(out.value_or(""));
  a.raw = out.value_or("");
  return a;
}

class RawClient {
 public:
  explicit RawClient(std::uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~RawClient() { close(); }
  bool connected() const { return connected_; }
  void send(const std::string& s) { (void)::send(fd_, s.data(), s.size(), MSG_NOSIGNAL); }
  // Each send goes out at once as a segment of its own, however small.
  void no_delay() {
    const int one = 1;
    (void)::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  }
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  // What arrives until `marker` has come (or the server closed, or `wait`
  // ran out).
  std::string receive_until(std::string_view marker, std::chrono::milliseconds wait,
                            bool* closed = nullptr) {
    return read(wait, closed,
                [marker](const std::string& got) { return got.find(marker) != std::string::npos; });
  }

  // What arrives within `wait`; `closed` tells whether the server closed.
  // Without `until_close`, reading ends with a whole answer of a known length.
  std::string receive(std::chrono::milliseconds wait, bool* closed = nullptr,
                      bool until_close = false) {
    return read(wait, closed, [until_close](const std::string& got) {
      const auto head_end = got.find("\r\n\r\n");
      if (until_close || head_end == std::string::npos) return false;
      const auto cl = got.find("content-length: ");
      return cl != std::string::npos &&
             got.size() - (head_end + 4) >= std::stoul(got.substr(cl + 16, 20));
    });
  }

 private:
  // Reads until `enough` says so, the server closes or `wait` runs out.
  std::string read(std::chrono::milliseconds wait, bool* closed,
                   const std::function<bool(const std::string&)>& enough) {
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    if (closed) *closed = false;
    while (!enough(got)) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
      char buf[4096];
      const auto n = ::recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) {
        if (closed) *closed = true;
        break;
      }
      got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
  }

  int fd_ = -1;
  bool connected_ = false;
};

}  // namespace veltrix::mcp::testing
