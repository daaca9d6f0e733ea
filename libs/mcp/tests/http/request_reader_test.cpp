// The request reader's framing: a table of cases taken from HTTP/1.1's
// message syntax (RFC 9112 §6, §7 and RFC 9110 §5.3), each fed whole and in
// pieces of every size; and a seeded differential test that feeds generated
// requests, cut at random points, to the reader and, whole, to Beast's own
// http::request_parser, and checks that they agree wherever HTTP/1.1 does
// not rule otherwise (the rulings are listed at `ruled_on`).

#include <gtest/gtest.h>

#include <boost/beast/http.hpp>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "http/request_reader.hpp"

namespace veltrix::mcp::http {
namespace request_reader_test {

namespace bhttp = boost::beast::http;

constexpr std::uint32_t kHeadLimit = 8 * 1024;

// What reading one request came to.
struct Read {
  enum Kind { whole, refused, failed, unfinished } kind = unfinished;
  unsigned status = 0;  // refused: the status the server answers
  std::string method, target;
  unsigned version = 0;
  RequestReader::Fields fields;
  std::string body;
  bool keep_alive = false;
  std::size_t used = 0;  // bytes of the stream the request took
};

// Reads the first request of `stream` the way the server does: the pieces
// cut at `cuts` come one after another into one buffer, which the reader is
// fed after each; the body's limit is set once the head is whole.
Read read_cut(const std::string& stream, std::vector<std::size_t> cuts, std::uint64_t body_limit) {
  std::sort(cuts.begin(), cuts.end());
  cuts.push_back(stream.size());
  RequestReader reader;
  reader.header_limit(kHeadLimit);
  bool limited = false;
  std::string buffer;
  std::size_t at = 0, used = 0;
  Read out;
  for (const std::size_t cut : cuts) {
    if (cut < at) continue;
    buffer.append(stream, at, cut - at);
    at = cut;
    for (;;) {
      boost::beast::error_code ec;
      const std::size_t n = reader.feed(boost::asio::const_buffer(buffer.data(), buffer.size()), ec);
      buffer.erase(0, n);
      used += n;
      if (reader.refusal()) {
        out.kind = Read::refused;
        out.status = reader.refusal()->status;
        return out;
      }
      if (ec && ec != bhttp::error::need_more) {
        out.kind = Read::failed;
        out.status = ec == bhttp::error::body_limit ? 413 : ec == bhttp::error::header_limit ? 431 : 400;
        return out;
      }
      if (reader.is_header_done() && !limited) {
        limited = true;
        reader.limit_body(body_limit);
        continue;  // what came with the head, under the limit
      }
      break;
    }
    if (reader.is_done()) break;
  }
  if (!reader.is_done()) return out;
  out.kind = Read::whole;
  out.method = reader.method();
  out.target = reader.target();
  out.version = reader.version();
  out.keep_alive = reader.keep_alive();
  out.fields = reader.take_fields();
  out.body = reader.take_body();
  out.used = used;
  return out;
}

// Fed whole, then one byte at a time, then in pieces of 2..7: the same.
Read read_every_way(const std::string& stream, std::uint64_t body_limit = 1 << 20) {
  const Read whole = read_cut(stream, {}, body_limit);
  for (std::size_t step = 1; step <= 7; ++step) {
    std::vector<std::size_t> cuts;
    for (std::size_t i = step; i < stream.size(); i += step) cuts.push_back(i);
    const Read cut = read_cut(stream, cuts, body_limit);
    EXPECT_EQ(cut.kind, whole.kind) << "pieces of " << step;
    EXPECT_EQ(cut.status, whole.status) << "pieces of " << step;
    EXPECT_EQ(cut.body, whole.body) << "pieces of " << step;
    EXPECT_EQ(cut.used, whole.used) << "pieces of " << step;
  }
  return whole;
}

const std::string kHead = "POST /mcp HTTP/1.1\r\nHost: localhost\r\n";

TEST(RequestReader, FramingAsHttp11Rules) {
  struct Case {
    const char* name;
    std::string stream;
    Read::Kind kind;
    unsigned status = 0;        // refused or failed
    std::string body = {};      // whole
    bool keep_alive = true;     // whole
  };
  const std::string second = "GET /mcp HTTP/1.1\r\nHost: localhost\r\n\r\n";
  const std::string second_chunked = "5\r\n" + second.substr(0, 5) + "\r\n0\r\n\r\n";
  std::vector<Case> cases = {
      {"a length", kHead + "Content-Length: 2\r\n\r\n{}", Read::whole, 0, "{}"},
      {"chunked", kHead + "Transfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n", Read::whole, 0, "{}"},
      {"chunked, any case", kHead + "Transfer-Encoding: ChUnKeD\r\n\r\n2\r\n{}\r\n0\r\n\r\n", Read::whole, 0,
       "{}"},
      {"empty chunked body", kHead + "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n", Read::whole, 0, ""},
      // §6.3 ¶4: the last coding not chunked: the length cannot be known.
      {"gzip alone, a request behind", kHead + "Transfer-Encoding: gzip\r\n\r\n" + second, Read::refused,
       400},
      {"identity", kHead + "Transfer-Encoding: identity\r\n\r\n" + second, Read::refused, 400},
      {"chunked, gzip", kHead + "Transfer-Encoding: chunked, gzip\r\n\r\n" + second, Read::refused, 400},
      {"chunked then gzip in two fields",
       kHead + "Transfer-Encoding: chunked\r\nTransfer-Encoding: gzip\r\n\r\n" + second, Read::failed, 400},
      {"an empty coding", kHead + "Transfer-Encoding: \r\n\r\n" + second, Read::refused, 400},
      // §7: chunked is applied once.
      {"chunked, chunked", kHead + "Transfer-Encoding: chunked, chunked\r\n\r\n" + second_chunked,
       Read::refused, 400},
      // §6.1: a coding not understood: 501.
      {"gzip, chunked", kHead + "Transfer-Encoding: gzip, chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n",
       Read::refused, 501},
      {"gzip then chunked in two fields",
       kHead + "Transfer-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n",
       Read::refused, 501},
      // §6.3 ¶3: both framings: an error, in either order.
      {"a length, then gzip", kHead + "Content-Length: 2\r\nTransfer-Encoding: gzip\r\n\r\n{}",
       Read::failed, 400},
      {"gzip, then a length", kHead + "Transfer-Encoding: gzip\r\nContent-Length: 2\r\n\r\n{}",
       Read::refused, 400},
      {"chunked, then a length",
       kHead + "Transfer-Encoding: chunked\r\nContent-Length: 2\r\n\r\n2\r\n{}\r\n0\r\n\r\n", Read::failed,
       400},
      // §3.2: one Host.
      {"two Host fields", kHead + "Host: elsewhere\r\nContent-Length: 0\r\n\r\n", Read::refused, 400},
      // §6.1: HTTP/1.0 with a coding: read, then the connection closes.
      {"HTTP/1.0 chunked, keep-alive asked",
       "POST /mcp HTTP/1.0\r\nHost: localhost\r\nConnection: keep-alive\r\nTransfer-Encoding: "
       "chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n",
       Read::whole, 0, "{}", false},
      {"HTTP/1.0 with a length, keep-alive asked",
       "POST /mcp HTTP/1.0\r\nHost: localhost\r\nConnection: keep-alive\r\nContent-Length: 2\r\n\r\n{}",
       Read::whole, 0, "{}", true},
      // RFC 9110 §5.3: fields of one name are one list.
      {"Connection: foo, then close", kHead + "Connection: foo\r\nConnection: close\r\nContent-Length: 0\r\n\r\n",
       Read::whole, 0, "", false},
      {"Connection: foo, close", kHead + "Connection: foo, close\r\nContent-Length: 0\r\n\r\n", Read::whole, 0,
       "", false},
      // §7.1.1, §7.1.2: extensions and trailers are read and dropped.
      {"extensions and trailers",
       kHead + "Transfer-Encoding: chunked\r\n\r\n2;a=b;c=\"d\"\r\n{}\r\n0;last\r\nX-Check: 1\r\n\r\n",
       Read::whole, 0, "{}"},
      {"an extension over the head's limit",
       kHead + "Transfer-Encoding: chunked\r\n\r\n2;a=" + std::string(20'000, 'b') + "\r\n{}\r\n0\r\n\r\n",
       Read::refused, 431},
      {"trailers over the head's limit",
       kHead + "Transfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\nX-Big: " + std::string(20'000, 'b') +
           "\r\n\r\n",
       Read::refused, 431},
      {"a chunk over the body's limit", kHead + "Transfer-Encoding: chunked\r\n\r\n1001\r\n", Read::failed, 413},
      // A chunk's line or the trailer section over the head's limit, whether
      // it comes whole or in pieces (read_every_way reads both).
      {"a size with 9,000 leading zeros",
       kHead + "Transfer-Encoding: chunked\r\n\r\n" + std::string(9'000, '0') + "2\r\n{}\r\n0\r\n\r\n",
       Read::refused, 431},
      {"a later chunk's size so written",
       kHead + "Transfer-Encoding: chunked\r\n\r\n1\r\n{\r\n" + std::string(9'000, '0') +
           "1\r\n}\r\n0\r\n\r\n",
       Read::refused, 431},
      {"the last chunk so written",
       kHead + "Transfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n" + std::string(9'000, '0') + "\r\n\r\n",
       Read::refused, 431},
      {"a trailer with 9,000 blanks",
       kHead + "Transfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\nX-Check:" + std::string(9'000, ' ') +
           "1\r\n\r\n",
       Read::refused, 431},
      {"a size line just within the limit",
       kHead + "Transfer-Encoding: chunked\r\n\r\n" + std::string(8'000, '0') + "2\r\n{}\r\n0\r\n\r\n",
       Read::whole, 0, "{}"},
  };
  // RFC 9112 §6.1: Transfer-Encoding is a list of codings; a value that is
  // none frames nothing (Beast's token_list ends quietly at the bad byte,
  // and its parser frames these as chunked).
  for (const char* coding : {"chunked\xff", "chunked\x80", "chunked@", "chunked\"", "chunked/1",
                             "chunked x", "chunked;", "chunked;a", "chunked;a=\"b", "@chunked"}) {
    cases.push_back({coding, kHead + "Transfer-Encoding: " + coding + "\r\n\r\n2\r\n{}\r\n0\r\n\r\n",
                     Read::refused, 400});
  }
  // A list as the grammar writes it: empty elements, blanks, parameters.
  for (const char* coding : {", chunked", "chunked ,", " chunked\t", "gzip;q=1 , chunked"}) {
    const bool other = std::string_view(coding).starts_with("gzip");
    cases.push_back({coding, kHead + "Transfer-Encoding: " + coding + "\r\n\r\n2\r\n{}\r\n0\r\n\r\n",
                     other ? Read::refused : Read::whole, other ? 501u : 0u, other ? "" : "{}"});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Read got = read_every_way(c.stream, 4096);
    EXPECT_EQ(got.kind, c.kind);
    EXPECT_EQ(got.status, c.status);
    if (c.kind == Read::whole) {
      EXPECT_EQ(got.body, c.body);
      EXPECT_EQ(got.keep_alive, c.keep_alive);
    }
  }
}

// Many small chunks whose extensions and trailers together pass the body's
// limit, though each is within the head's: 413.
TEST(RequestReader, ExtensionsAndTrailersCountAgainstTheBodysLimit) {
  std::string stream = kHead + "Transfer-Encoding: chunked\r\n\r\n";
  for (int i = 0; i < 10; ++i) stream += "1;e=" + std::string(1000, 'x') + "\r\na\r\n";
  stream += "0\r\n\r\n";
  const Read over = read_every_way(stream, 4096);
  EXPECT_EQ(over.kind, Read::failed);
  EXPECT_EQ(over.status, 413);
  const Read within = read_every_way(stream, 20'000);
  EXPECT_EQ(within.kind, Read::whole);
  EXPECT_EQ(within.body, "aaaaaaaaaa");
}

// A trailer field never stands in for a header: the fields are the head's.
TEST(RequestReader, TrailerFieldsAreNotTheHeads) {
  const Read got = read_every_way(kHead + "Transfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n"
                                          "Mcp-Session-Id: someone-elses\r\nAuthorization: Bearer x\r\n\r\n");
  ASSERT_EQ(got.kind, Read::whole);
  for (const auto& [name, value] : got.fields) {
    EXPECT_NE(name, "mcp-session-id");
    EXPECT_NE(name, "authorization");
  }
}

// The last chunk's line, then its closing CR and LF, each in a write of its
// own: read whole (Boost 1.81's parser asserts when handed fewer than five
// bytes past the last chunk's size).
TEST(RequestReader, AnEmptyChunkedBodyInThreeWrites) {
  const std::string head = kHead + "Transfer-Encoding: chunked\r\n\r\n";
  const std::string stream = head + "0\r\n\r\n";
  const Read got = read_cut(stream, {head.size() + 3, head.size() + 4}, 1 << 20);
  EXPECT_EQ(got.kind, Read::whole);
  EXPECT_EQ(got.body, "");
  EXPECT_EQ(got.used, stream.size());
  const Read with_head = read_cut(stream, {head.size() + 3 - 3, head.size() + 4}, 1 << 20);
  EXPECT_EQ(with_head.kind, Read::whole);
}

// --- the differential test ----------------------------------------------

struct Generated {
  std::string stream;
  // What HTTP/1.1 rules where Beast's parser is lenient (see ruled_on).
  std::optional<unsigned> ruled_status;
  bool ruled_close = false;  // HTTP/1.0 with a transfer coding
  bool trailers = false;
};

// A request of random method, version, fields and framing, and another
// behind it.
Generated generate(std::mt19937_64& random) {
  const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  Generated g;
  const bool v10 = pick(5) == 0;
  std::string head = std::string(pick(2) ? "POST" : "GET") + (pick(2) ? " /mcp" : " /mcp/a?b=c") +
                     (v10 ? " HTTP/1.0\r\n" : " HTTP/1.1\r\n");
  const std::size_t hosts = pick(6) == 0 ? 2 : 1;
  for (std::size_t i = 0; i < hosts; ++i) head += i ? "HOST: other\r\n" : "Host: localhost\r\n";
  static const std::vector<std::string> kConnections = {"close", "keep-alive", "foo", "foo, close",
                                                        "Keep-Alive, foo", "CLOSE"};
  bool close_asked = false;
  for (std::size_t i = pick(3); i > 0; --i) {
    const std::string& value = kConnections[pick(kConnections.size())];
    close_asked = close_asked || bhttp::token_list(value).exists("close");
    head += "Connection: " + value + "\r\n";
  }
  if (pick(2)) head += "X-Other:  spaced value \r\n";
  std::string data(pick(40), 'd');
  for (char& c : data) c = static_cast<char>('a' + pick(26));

  static const std::vector<std::vector<std::string>> kCodings = {
      {"chunked"}, {"chunked"}, {"chunked"}, {"gzip"}, {"identity"}, {"chunked, gzip"}, {"gzip, chunked"},
      {"chunked, chunked"}, {"gzip", "chunked"}, {"deflate, gzip, chunked"}, {"chunked\xff"},
      {"chunked@"}, {"gzip, chunked x"}, {"chunked", "chunked/1"}};
  const std::size_t framing = pick(3);  // none, a length, a coding
  std::vector<std::string> codings;
  bool length = framing == 1 || (framing == 2 && pick(6) == 0);
  if (framing == 2) codings = kCodings[pick(kCodings.size())];
  if (length && pick(2) && !codings.empty()) head += "Content-Length: " + std::to_string(data.size()) + "\r\n";
  for (const auto& c : codings) head += "Transfer-Encoding: " + c + "\r\n";
  if (length && head.find("Content-Length") == std::string::npos)
    head += "Content-Length: " + std::to_string(data.size()) + "\r\n";
  head += "\r\n";

  std::string body;
  std::vector<std::string> list;
  for (const auto& c : codings) {
    for (const auto t : bhttp::token_list(c)) list.emplace_back(t.data(), t.size());
  }
  const bool chunked = !list.empty() && list.back() == "chunked";
  if (!codings.empty()) {
    std::size_t at = 0;
    while (at < data.size()) {
      const std::size_t n = std::min(data.size() - at, 1 + pick(12));
      char size[16];
      std::snprintf(size, sizeof size, pick(2) ? "%zx" : "%zX", n);
      body += size;
      if (pick(4) == 0) body += ";ext=v";
      body += "\r\n" + data.substr(at, n) + "\r\n";
      at += n;
    }
    body += "0\r\n";
    if (pick(3) == 0) {
      body += "X-Trailer-Check: 1\r\n";
      g.trailers = true;
    }
    body += "\r\n";
  } else if (length) {
    body = data;
  }
  g.stream = head + body + "GET /mcp HTTP/1.1\r\nHost: localhost\r\n\r\n";

  // The rulings, in the order the reader applies them.
  const bool not_a_list = std::any_of(codings.begin(), codings.end(), [](const std::string& c) {
    return c.find_first_of("\xff@x/") != std::string::npos;
  });
  if (hosts > 1 || not_a_list) {
    g.ruled_status = 400;
  } else if (!codings.empty()) {
    const bool twice = std::count(list.begin(), list.end(), "chunked") > 1;
    if (length || !chunked || twice) {
      g.ruled_status = 400;
    } else if (list.size() > 1) {
      g.ruled_status = 501;
    } else if (v10) {
      g.ruled_close = true;
    }
  }
  if (v10 && close_asked) g.ruled_close = true;
  return g;
}

struct Oracle {
  bool whole = false;
  bool failed = false;
  std::size_t used = 0;
  std::unique_ptr<bhttp::request_parser<bhttp::string_body>> parser;
};

// Beast's own parser, given the stream whole.
Oracle oracle(const std::string& stream) {
  Oracle o;
  o.parser = std::make_unique<bhttp::request_parser<bhttp::string_body>>();
  o.parser->header_limit(kHeadLimit);
  o.parser->body_limit(1 << 20);
  o.parser->eager(true);
  boost::beast::error_code ec;
  while (!o.parser->is_done()) {
    const std::size_t left = stream.size() - o.used;
    if (left == 0) break;
    const std::size_t n = o.parser->put(boost::asio::const_buffer(stream.data() + o.used, left), ec);
    o.used += n;
    if (ec || n == 0) break;
  }
  o.failed = ec && ec != bhttp::error::need_more;
  o.whole = !o.failed && o.parser->is_done();
  return o;
}

// Where HTTP/1.1 rules otherwise than Beast's parser reads, the reader
// follows the rule, and the two are not compared:
// - a Transfer-Encoding that is not a list of codings ("chunked\xff",
//   "chunked@", "chunked x": §6.1, RFC 9110 §5.6.1: 400; Beast's token_list
//   stops at the first byte that cannot go on and its parser frames the
//   body as chunked, so what a peer before us read is unknown);
// - a Transfer-Encoding whose last coding is not chunked (RFC 9112 §6.3 ¶4:
//   400 and close; Beast reads no body, or the Content-Length);
// - a Transfer-Encoding beside a Content-Length, in either order (§6.3 ¶3:
//   an error; Beast takes some orders);
// - chunked applied twice (§7: Beast reads no body);
// - a coding other than chunked before it (§6.1: 501; Beast reads the
//   chunks);
// - two Host fields (§3.2: 400; Beast takes both);
// - HTTP/1.0 with a transfer coding (§6.1: close after it; Beast keeps the
//   connection when keep-alive is asked);
// - HTTP/1.0 asking both keep-alive and close (§9.3: close comes first;
//   Beast keeps the connection);
// - trailer fields, which Beast's message keeps among its fields and the
//   reader drops (§7.1.2: never a header's stand-in);
// - a chunk line or trailer section over the head's limit, whole in one
//   read or in pieces (Beast takes any length), and extensions
//   and trailers counted against the body's limit (bounds of this server;
//   the generated requests stay well inside them).
TEST(RequestReader, AgreesWithBeastsParserWhereHttpDoesNotRuleOtherwise) {
  std::mt19937_64 random(0x5eed'1691);
  std::size_t compared = 0, ruled = 0;
  for (int round = 0; round < 3000; ++round) {
    const Generated g = generate(random);
    std::vector<std::size_t> cuts;
    for (std::size_t i = random() % 6; i > 0; --i) cuts.push_back(random() % (g.stream.size() + 1));
    SCOPED_TRACE("round " + std::to_string(round) + ": " + g.stream);
    const Read read = read_cut(g.stream, cuts, 1 << 20);
    if (g.ruled_status) {
      ++ruled;
      const bool refused = read.kind == Read::refused || read.kind == Read::failed;
      EXPECT_TRUE(refused);
      EXPECT_EQ(read.status, *g.ruled_status);
      continue;
    }
    ++compared;
    Oracle o = oracle(g.stream);
    ASSERT_EQ(read.kind == Read::whole, o.whole);
    ASSERT_EQ(read.kind == Read::failed || read.kind == Read::refused, o.failed);
    if (!o.whole) continue;
    const auto& message = o.parser->get();
    EXPECT_EQ(read.used, o.used);
    EXPECT_EQ(read.method, std::string(message.method_string()));
    EXPECT_EQ(read.target, std::string(message.target()));
    EXPECT_EQ(read.version, message.version());
    EXPECT_EQ(read.body, message.body());
    if (g.ruled_close) {
      EXPECT_FALSE(read.keep_alive);
    } else {
      EXPECT_EQ(read.keep_alive, o.parser->keep_alive());
    }
    // The same fields, in Beast's order by name, trailers aside.
    std::vector<std::pair<std::string, std::string>> beasts;
    for (const auto& f : message) {
      std::string name(f.name_string());
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
      if (name.starts_with("x-trailer-")) continue;
      beasts.emplace_back(name, std::string(f.value()));
    }
    auto ours = read.fields;
    std::stable_sort(ours.begin(), ours.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::stable_sort(beasts.begin(), beasts.end(), [](auto& a, auto& b) { return a.first < b.first; });
    EXPECT_EQ(ours, beasts);
  }
  // Both kinds came up often.
  EXPECT_GT(compared, 1000u);
  EXPECT_GT(ruled, 300u);
}

}  // namespace request_reader_test
}  // namespace veltrix::mcp::http
