#pragma once
// RequestReader: Beast's HTTP/1.1 request parser, keeping what a request
// brings the way the routes take it: the method and target as sent, the
// fields in the order they came with their names in lower case (a repeated
// name's fields together, at its first place), and the body whole.
// Beast's own message parser keeps the fields in an indexed container, an
// allocation and a tree insertion for each, which a server reading a few
// small requests each millisecond pays on every one, and then copies them
// into the route's Request anyway. Internal to the http module.
//
//   RequestReader reader;
//   reader.header_limit(8 * 1024);
//   reader.feed(buffer, ec);            // until is_header_done()
//   if (reader.refusal()) ...           // framing refused: answer, close
//   if (reader.field("host")) ...
//   reader.limit_body(limit);
//   reader.feed(buffer, ec);            // until is_done()
//
// The head's lookups match the message's own: `field` gives the first field
// of that name; `keep_alive` reads every Connection field, as the parser's
// own flags do.
//
// Framing is held to HTTP/1.1's rules where the parser is lenient: a
// Transfer-Encoding that is not a list of codings, one whose last coding is
// not chunked, one beside a
// Content-Length, chunked given twice, and two Host fields are refused with
// 400; a coding other than chunked before it with 501. Trailer fields are
// read and dropped: none stands in for a header. A chunk's size line and
// the trailer section are read whole, so each is held within the head's
// limit (431 beyond), whether they come in one read or in pieces; what a chunked body brings, its chunks' extensions
// and trailers included, is held within the body's limit (413 beyond). A
// request of HTTP/1.0 that came with a transfer coding closes its
// connection after its answer.
//
// `feed` is how the parser is to be given bytes: it puts them in as long as
// it takes them, and never hands the parser fewer than five bytes of a
// chunked body that has not ended (every chunked body ends in at least
// "0\r\n\r\n"; Boost 1.81's parser asserts it is given that much once it
// has seen the last chunk's size).

// Boost 1.74's asio uses std::exchange without including <utility>.
#include <utility>

#include <boost/beast/http/basic_parser.hpp>
#include <boost/beast/http/rfc7230.hpp>

#include <boost/asio/buffer.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrix::mcp::http {

class RequestReader : public boost::beast::http::basic_parser<true> {
 public:
  using Fields = std::vector<std::pair<std::string, std::string>>;
  using error_code = boost::beast::error_code;

  // Room for the fields a request mostly brings, taken at once rather than
  // grown field by field.
  RequestReader() { fields_.reserve(16); }

  const std::string& method() const { return method_; }
  const std::string& target() const { return target_; }
  unsigned version() const { return version_; }
  // The fields as they came, names in lower case.
  const Fields& fields() const { return fields_; }
  // The value of the first field named `lower_name` (in lower case); null
  // when there is none.
  const std::string* field(std::string_view lower_name) const {
    for (const auto& [name, value] : fields_) {
      if (name == lower_name) return &value;
    }
    return nullptr;
  }
  // How many fields are named `lower_name`.
  std::size_t count(std::string_view lower_name) const {
    std::size_t n = 0;
    for (const auto& f : fields_) n += f.first == lower_name ? 1 : 0;
    return n;
  }
  // Whether the connection stays open after this request, as the message
  // would say (an HTTP/1.0 request only with keep-alive asked, and never
  // one that came with a transfer coding), every Connection field read.
  bool keep_alive() const {
    bool close = false, keep = false;
    for (const auto& [name, value] : fields_) {
      if (name != "connection") continue;
      boost::beast::http::token_list tokens(value);
      close = close || tokens.exists("close");
      keep = keep || tokens.exists("keep-alive");
    }
    if (version_ < 11) return keep && !close && !coded_;
    return !close;
  }

  // Why the request's framing is refused: its status and a sentence. Set
  // once the head is whole (or a chunk's line or the trailers grew over
  // the head's limit); the connection closes after the answer.
  struct Refusal {
    unsigned status = 400;
    std::string text;
  };
  const std::optional<Refusal>& refusal() const { return refusal_; }

  // The most the body may bring, its chunks' extensions and the trailers
  // included.
  void limit_body(std::uint64_t limit) {
    body_limit(limit);
    limit_ = limit;
  }

  // Puts what `buffer` holds into the parser while it takes some, up to the
  // end of the head when the head is not yet whole; gives what it took.
  // need_more when the message wants more bytes.
  std::size_t feed(boost::asio::const_buffer buffer, error_code& ec) {
    ec = {};
    std::size_t used = 0;
    // A head is given back once whole: its body waits for the limit the
    // route sets.
    const bool in_head = !is_header_done();
    while (!is_done() && !(in_head && is_header_done())) {
      const std::size_t left = buffer.size() - used;
      if (left == 0 || (is_header_done() && chunked() && left < 5)) {
        ec = boost::beast::http::error::need_more;
        break;
      }
      chunk_line_ = false;
      const std::size_t n = put(boost::asio::const_buffer(static_cast<const char*>(buffer.data()) + used, left), ec);
      used += n;
      if (ec || n == 0) break;
      // A chunk's line (or the last one with the trailers) taken whole in
      // one put is held to the limit it is held to when it comes in pieces
      // (below): the answer never depends on how the bytes were cut. The
      // put takes the line feeds around it besides.
      if (chunk_line_ && n > line_limit_ + 4) {
        over_line(ec);
        break;
      }
    }
    // A chunk's size line, or the trailer section, is read whole: what it
    // holds waiting is bounded as a head is.
    if (ec == boost::beast::http::error::need_more && is_header_done() && buffer.size() - used > line_limit_)
      over_line(ec);
    return used;
  }
  void header_limit(std::uint32_t limit) {
    basic_parser::header_limit(limit);
    line_limit_ = limit;
  }

  // What the request gives its route, moved out.
  Fields take_fields() { return std::move(fields_); }
  std::string take_body() { return std::move(body_); }

 private:
  using string_view = boost::beast::string_view;

  void on_request_impl(boost::beast::http::verb, string_view method, string_view target, int version,
                       error_code&) override {
    method_.assign(method.data(), method.size());
    target_.assign(target.data(), target.size());
    version_ = static_cast<unsigned>(version);
  }
  void on_response_impl(int, string_view, int, error_code&) override {}
  void on_field_impl(boost::beast::http::field, string_view name, string_view value, error_code& ec) override {
    if (is_header_done()) {
      // A trailer field: within the head's limit and the body's, and dropped.
      const std::size_t size = name.size() + value.size() + 4;
      trailers_ += size;
      extra_ += size;
      if (trailers_ > line_limit_) return over_line(ec);
      if (extra_ + body_.size() > limit_) ec = boost::beast::http::error::body_limit;
      return;
    }
    std::string lower(name.data(), name.size());
    for (char& c : lower) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    // Without the blanks around it, as the message's fields keep a value.
    std::size_t first = 0, last = value.size();
    while (first < last && (value[first] == ' ' || value[first] == '\t')) ++first;
    while (last > first && (value[last - 1] == ' ' || value[last - 1] == '\t')) --last;
    std::string kept(value.data() + first, last - first);
    // A name that came before keeps its fields together: this one goes
    // after the last of them, where the message's fields put it.
    for (auto at = fields_.rbegin(); at != fields_.rend(); ++at) {
      if (at->first == lower) {
        fields_.emplace(at.base(), std::move(lower), std::move(kept));
        return;
      }
    }
    fields_.emplace_back(std::move(lower), std::move(kept));
  }
  // The framing rules the parser leaves out (see the top).
  void on_header_impl(error_code& ec) override {
    const auto refuse = [&](unsigned status, std::string text) {
      refusal_ = Refusal{status, std::move(text)};
      ec = boost::beast::http::error::bad_transfer_encoding;
    };
    if (count("host") > 1) return refuse(400, "Bad Request: more than one Host field");
    if (count("transfer-encoding") == 0) return;
    coded_ = true;
    std::vector<std::string> codings;
    for (const auto& [name, value] : fields_) {
      if (name != "transfer-encoding") continue;
      // Read as RFC 9112 writes the list, not as Beast's token_list, which
      // ends quietly at the first byte that cannot go on (and Beast's own
      // parser frames "chunked\xff" as chunked): what a peer before us read
      // of such a value is anyone's guess.
      if (!codings_of(value, codings))
        return refuse(400, "Bad Request: a Transfer-Encoding that is not a list of codings");
    }
    if (count("content-length") > 0)
      return refuse(400, "Bad Request: a Transfer-Encoding beside a Content-Length");
    if (codings.empty() || codings.back() != "chunked")
      return refuse(400, "Bad Request: a Transfer-Encoding that does not end in chunked");
    for (std::size_t i = 0; i + 1 < codings.size(); ++i) {
      if (codings[i] == "chunked") return refuse(400, "Bad Request: chunked given more than once");
    }
    if (codings.size() > 1) {
      return refuse(501, "This server takes no transfer coding but chunked; \"" + codings.front() +
                             "\" is not one it reads.");
    }
  }
  // Appends the codings of one Transfer-Encoding value, their names in
  // lower case: `#transfer-coding`, each a token with its parameters
  // (`;` name `=` token or quoted string), empty elements skipped. False
  // when the value is not such a list.
  static bool codings_of(std::string_view value, std::vector<std::string>& out) {
    const auto tchar = [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
             std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
    };
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t i = 0;
    const auto skip_blanks = [&] {
      while (i < value.size() && blank(value[i])) ++i;
    };
    const auto token = [&] {
      const std::size_t from = i;
      while (i < value.size() && tchar(value[i])) ++i;
      return value.substr(from, i - from);
    };
    for (;;) {
      skip_blanks();
      if (i == value.size()) return true;
      if (value[i] == ',') {
        ++i;
        continue;
      }
      const std::string_view name = token();
      if (name.empty()) return false;
      std::string lower(name);
      for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      }
      out.push_back(std::move(lower));
      for (;;) {
        skip_blanks();
        if (i == value.size()) return true;
        if (value[i] == ',') {
          ++i;
          break;
        }
        if (value[i] != ';') return false;
        ++i;
        skip_blanks();
        if (token().empty()) return false;
        skip_blanks();
        if (i == value.size() || value[i] != '=') return false;
        ++i;
        skip_blanks();
        if (i < value.size() && value[i] == '"') {
          for (++i;; ++i) {
            if (i >= value.size()) return false;
            if (value[i] == '\\') {
              ++i;
              if (i >= value.size()) return false;
            } else if (value[i] == '"') {
              ++i;
              break;
            }
          }
        } else if (token().empty()) {
          return false;
        }
      }
    }
  }
  void on_body_init_impl(const boost::optional<std::uint64_t>& length, error_code&) override {
    if (length) body_.reserve(static_cast<std::size_t>(*length));
  }
  std::size_t on_body_impl(string_view part, error_code&) override {
    body_.append(part.data(), part.size());
    return part.size();
  }
  void on_chunk_header_impl(std::uint64_t, string_view extensions, error_code& ec) override {
    chunk_line_ = true;
    if (extensions.size() > line_limit_) return over_line(ec);
    extra_ += extensions.size();
    if (extra_ + body_.size() > limit_) ec = boost::beast::http::error::body_limit;
  }
  std::size_t on_chunk_body_impl(std::uint64_t, string_view part, error_code&) override {
    body_.append(part.data(), part.size());
    return part.size();
  }
  void on_finish_impl(error_code&) override {}

  // A chunk's line or the trailers over the head's limit: 431.
  void over_line(error_code& ec) {
    refusal_ = Refusal{431, "This request's chunk line or trailer fields are over the " +
                                std::to_string(line_limit_) + " bytes this server reads."};
    ec = boost::beast::http::error::header_limit;
  }

  std::string method_;
  std::string target_;
  unsigned version_ = 11;
  Fields fields_;
  std::string body_;
  std::optional<Refusal> refusal_;
  std::uint32_t line_limit_ = 8 * 1024;
  std::uint64_t limit_ = std::uint64_t(-1);
  std::uint64_t extra_ = 0;  // the body's chunk extensions and trailers
  std::uint64_t trailers_ = 0;
  bool coded_ = false;       // a Transfer-Encoding came
  bool chunk_line_ = false;  // the last put read a chunk's line
};

}  // namespace veltrix::mcp::http
