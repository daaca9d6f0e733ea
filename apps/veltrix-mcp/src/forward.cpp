/*
 * Carries one call to the application as a single HTTP POST and gives back the answer's text or an
 * error text. forward reads and checks the server file, parse_address splits the url joined with
 * the route, and exchange runs the connection on its own io_context, blocking the calling thread.
 * There, resolving, connecting, writing, reading the header and reading the body follow one
 * another as handlers, while a timer asks for cancellation beside them. The first to call finish
 * settles the outcome; handlers that run later see it and return.
 */
#include "veltrix/mcp/line/forward.hpp"

#include <signal.h>
#include <unistd.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <fstream>
#include <iterator>

#include "veltrix/core/utf8.hpp"
#include "veltrix/json/json.hpp"

namespace veltrix::mcp::line {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

using Outcome = Result<std::string, std::string>;

Outcome fail(std::string_view text) { return err(std::string(text)); }

// An "http://authority/path?query" address, split.
struct Address {
  std::string authority;  // as written, for the Host header
  std::string host;       // without the brackets of an IPv6 literal
  std::string port;
  std::string target;     // the path alone, "/" when there is none
};

std::optional<Address> parse_address(std::string_view text) {
  constexpr std::string_view kScheme = "http://";
  if (text.size() < kScheme.size()) return std::nullopt;
  for (std::size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != kScheme[i]) return std::nullopt;
  text.remove_prefix(kScheme.size());
  const auto end = text.find_first_of("/?#");
  Address a;
  a.authority = std::string(text.substr(0, end));
  std::string_view rest = end == std::string_view::npos ? std::string_view() : text.substr(end);
  std::string_view path = rest.substr(0, rest.find_first_of("?#"));
  a.target = path.empty() ? "/" : std::string(path);
  std::string_view authority = a.authority;
  if (const auto at = authority.rfind('@'); at != std::string_view::npos)
    authority.remove_prefix(at + 1);
  std::size_t colon;
  // Colons inside an IPv6 literal do not separate the port, so the closing bracket is found first:
  // "[::1]:8080" gives the host "::1" and the port "8080".
  if (!authority.empty() && authority.front() == '[') {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    a.host = std::string(authority.substr(1, close - 1));
    if (close + 1 >= authority.size() || authority[close + 1] != ':') return std::nullopt;
    colon = close + 1;
  } else {
    colon = authority.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    a.host = std::string(authority.substr(0, colon));
  }
  a.port = std::string(authority.substr(colon + 1));
  if (a.host.empty() || a.port.empty() ||
      a.port.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return a;
}

// Whether a header value may hold these bytes: visible characters, spaces,
// tabs and bytes above 0x7F.
bool header_value_ok(std::string_view value) {
  // The cast matters where char is signed: a byte such as 0xC3 would be negative there and count
  // as a control character.
  for (const char ch : value) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
  }
  return true;
}

// One POST on a private runtime run on this thread, raced against the
// cancellation ticker.
Outcome exchange(const Address& address, const std::string& body, const RunningServer& server,
                 const std::function<bool()>& cancelled) {
  // A line break in the token would end the Authorization line early, so the call stops here,
  // before any connection is opened.
  if (!header_value_ok(server.token)) return fail("asking Veltrix: failed to parse header value");
  asio::io_context io(1);
  tcp::resolver resolver(io);
  beast::tcp_stream stream(io);
  asio::steady_timer ticker(io);
  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  parser.body_limit(boost::none);  // the limit is checked once the status has been judged
  http::request<http::string_body> request{http::verb::post, address.target, 11};
  request.set(http::field::host, address.authority);
  request.set(http::field::content_type, "application/json");
  request.set(http::field::authorization, "Bearer " + server.token);
  request.body() = body;
  request.prepare_payload();

  std::optional<Outcome> outcome;
  // Keeps the first result and winds up the rest: cancelling the timer and resolver and closing
  // the socket completes pending operations with an error, so io.run() runs out of work and
  // returns. A cancellation during the body read, for instance, makes on_body run with an error
  // that it ignores, because outcome is set.
  const auto finish = [&](Outcome result) {
    if (outcome) return;
    outcome = std::move(result);
    beast::error_code ignored;
    ticker.cancel();
    resolver.cancel();
    stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream.socket().close(ignored);
  };

  // Rearms itself every 20 ms until there is an outcome; an empty cancelled never ends the call.
  // The handlers hold this function and the other locals by reference, so those must outlive
  // io.run().
  std::function<void()> tick = [&] {
    if (outcome) return;
    if (cancelled && cancelled()) return finish(fail(kCancelled));
    ticker.expires_after(std::chrono::milliseconds(20));
    ticker.async_wait([&](beast::error_code ec) {
      if (!ec) tick();
    });
  };
  asio::post(io, tick);

  const auto on_body = [&](beast::error_code ec, std::size_t) {
    if (outcome) return;
    if (ec) return finish(err("reading Veltrix's answer: " + ec.message()));
    std::string text = parser.release().body();
    if (!core::utf8::is_valid(text))
      return finish(fail("reading Veltrix's answer: stream did not contain valid UTF-8"));
    finish(std::move(text));
  };
  const auto on_head = [&](beast::error_code ec, std::size_t) {
    if (outcome) return;
    if (ec) return finish(fail(kNotConnected));
    const auto& head = parser.get();
    // The 401 is judged before the proof, so a refusal is reported as kRefused without one. On a
    // 200, a missing proof and a different one both give kGone.
    if (head.result_int() == 401) return finish(fail(kRefused));
    if (head.result_int() != 200) return finish(fail(kNotConnected));
    const auto proof = head.find("x-veltrix-proof");
    if (proof == head.end() || proof->value() != server.proof) return finish(fail(kGone));
    // A declared length is compared by hand because the header was parsed with no limit in force:
    // 10485760 bytes go on, 10485761 fail. The limit set next covers a body with no declared
    // length, such as a chunked one.
    if (const auto length = parser.content_length(); length && *length > kMostAnswerBytes)
      return finish(fail("reading Veltrix's answer: body limit exceeded"));
    parser.body_limit(kMostAnswerBytes);
    http::async_read(stream, buffer, parser, on_body);
  };
  const auto on_sent = [&](beast::error_code ec, std::size_t) {
    if (outcome) return;
    if (ec) return finish(fail(kNotConnected));
    http::async_read_header(stream, buffer, parser, on_head);
  };
  resolver.async_resolve(
      address.host, address.port, [&](beast::error_code ec, tcp::resolver::results_type results) {
        if (outcome) return;
        if (ec) return finish(fail(kNotConnected));
        stream.async_connect(results, [&](beast::error_code ec2, const tcp::endpoint&) {
          if (outcome) return;
          if (ec2) return finish(fail(kNotConnected));
          http::async_write(stream, request, on_sent);
        });
      });
  try {
    io.run();
  } catch (const std::exception& e) {
    return err("reaching Veltrix: " + std::string(e.what()));
  }
  if (!outcome) return fail(kNotConnected);
  return std::move(*outcome);
}

}  // namespace

std::optional<RunningServer> read_server_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad() || !core::utf8::is_valid(text)) return std::nullopt;
  auto server = json::read<RunningServer>(text);
  if (!server) return std::nullopt;
  // A process id as the system takes it: 2^31 and above read as negative.
  const auto pid = static_cast<pid_t>(static_cast<std::int32_t>(server->pid));
  // Zero and negative ids are turned away before the probe, since kill takes them as process
  // groups or as every process it may signal: 4294967295 arrives here as -1.
  if (pid <= 0 || pid == ::getpid()) return std::nullopt;
  if (::kill(pid, 0) != 0) return std::nullopt;
  return std::move(*server);
}

Result<std::string, std::string> forward(const std::optional<std::filesystem::path>& server_file,
                                         std::string_view route, const std::string& body,
                                         const std::function<bool()>& cancelled) {
  if (!server_file) return fail(kNotConnected);
  const auto server = read_server_file(*server_file);
  if (!server) return fail(kNotConnected);
  std::string_view url = server->url;
  while (!url.empty() && url.back() == '/') url.remove_suffix(1);
  const auto address = parse_address(std::string(url) + std::string(route));
  if (!address) return fail(kNotConnected);
  return exchange(*address, body, *server, cancelled);
}

std::string unreadable(std::string_view fault) {
  return "Veltrix answered something unreadable: " + std::string(fault);
}

}  // namespace veltrix::mcp::line
