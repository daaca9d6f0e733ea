#pragma once
// A streamable HTTP endpoint on loopback that does nothing: every request
// gets a canned answer, with the bytes the bench's server sends for the
// trivial call (the same head fields in the same order, the same body), so
// that a client timed against it measures the client and the wire alone.
// It answers what the official client sends in a benchmark run: initialize
// (a short result), notifications (202), the GET for an event stream (405),
// tools/call of `interrupted` (its empty result, under the request's id) and
// DELETE (200). One blocking thread per connection; no gate, no parser
// beyond finding the head's end and its content-length.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace veltrix::bench {

class CannedHttpServer {
 public:
  CannedHttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&at), size) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &size) != 0) {
      return;
    }
    port_ = ntohs(at.sin_port);
    acceptor_ = std::thread([this] { accept_loop(); });
  }
  ~CannedHttpServer() {
    ::shutdown(listener_, SHUT_RDWR);
    if (acceptor_.joinable()) acceptor_.join();
    ::close(listener_);
    std::lock_guard lock(mutex_);
    for (int fd : connections_) ::shutdown(fd, SHUT_RDWR);
    for (auto& t : threads_) t.join();
    for (int fd : connections_) ::close(fd);
  }
  CannedHttpServer(const CannedHttpServer&) = delete;
  CannedHttpServer& operator=(const CannedHttpServer&) = delete;

  // Empty when the listener could not start.
  std::string url() const {
    return port_ ? "http://127.0.0.1:" + std::to_string(port_) + "/mcp" : std::string();
  }

 private:
  static constexpr std::string_view kSession = "7fd04836b841f52b0ad9c2fb538d0a41";

  void accept_loop() {
    for (;;) {
      const int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) return;
      int one = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      std::lock_guard lock(mutex_);
      connections_.push_back(fd);
      threads_.emplace_back([fd] { serve(fd); });
    }
  }

  static std::string answer(std::string_view status, std::string_view body, bool json,
                            bool session, std::string_view allow = {}) {
    std::string out = "HTTP/1.1 ";
    out += status;
    out += "\r\n";
    if (!allow.empty()) {
      out += "allow: ";
      out += allow;
      out += "\r\n";
    }
    if (json) out += "content-type: application/json\r\n";
    if (session) {
      out += "mcp-session-id: ";
      out += kSession;
      out += "\r\n";
    }
    out += "content-length: " + std::to_string(body.size()) + "\r\n\r\n";
    out += body;
    return out;
  }

  static std::string answer_to(std::string_view head, std::string_view body) {
    if (head.starts_with("GET")) return answer("405 Method Not Allowed", "", false, false, "POST, DELETE");
    if (head.starts_with("DELETE")) return answer("200 OK", "", false, false);
    const auto id_at = body.find("\"id\":");
    if (id_at == std::string_view::npos) return answer("202 Accepted", "", false, true);
    if (body.find("\"initialize\"") != std::string_view::npos) {
      return answer(
          "200 OK",
          R"({"jsonrpc":"2.0","id":0,"result":{"capabilities":{"resources":{},"tools":{}},)"
          R"("protocolVersion":"2025-11-25","serverInfo":{"name":"veltrix","version":"0"}}})",
          true, true);
    }
    const long id = std::strtol(body.data() + id_at + 5, nullptr, 10);
    return answer("200 OK",
                  R"({"jsonrpc":"2.0","id":)" + std::to_string(id) +
                      R"(,"result":{"content":[{"text":"{\"runs\":[]}","type":"text"}],)"
                      R"("isError":false,"structuredContent":{"runs":[]}}})",
                  true, true);
  }

  static void serve(int fd) {
    std::string in;
    char chunk[16 * 1024];
    const auto more = [&] {
      const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) return false;
      in.append(chunk, static_cast<std::size_t>(n));
      return true;
    };
    for (;;) {
      std::size_t end;
      while ((end = in.find("\r\n\r\n")) == std::string::npos) {
        if (!more()) return;
      }
      const std::size_t head_size = end + 4;
      std::size_t length = 0;
      for (std::size_t at = 0; at < head_size;) {
        const auto eol = in.find("\r\n", at);
        constexpr std::string_view kLength = "content-length:";
        if (eol - at > kLength.size() &&
            std::equal(kLength.begin(), kLength.end(), in.begin() + static_cast<std::ptrdiff_t>(at),
                       [](char a, char b) { return (a | 0x20) == b; })) {
          length = std::strtoul(in.c_str() + at + kLength.size(), nullptr, 10);
        }
        at = eol + 2;
      }
      while (in.size() < head_size + length) {
        if (!more()) return;
      }
      const std::string out = answer_to(std::string_view(in).substr(0, head_size),
                                        std::string_view(in).substr(head_size, length));
      if (::send(fd, out.data(), out.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(out.size()))
        return;
      in.erase(0, head_size + length);
    }
  }

  int listener_ = -1;
  unsigned short port_ = 0;
  std::thread acceptor_;
  std::mutex mutex_;
  std::vector<int> connections_;
  std::vector<std::thread> threads_;
};

}  // namespace veltrix::bench
