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
//   reader.put(buffer, ec);             // until is_header_done()
//   if (reader.field("host")) ...
//   reader.body_limit(limit);
//   reader.put(buffer, ec);             // until is_done()
//
// The head's lookups match the message's own: `field` gives the first field
// of that name, `keep_alive` reads the first Connection field as
// message::keep_alive does.

// Boost 1.74's asio uses std::exchange without including <utility>.
#include <utility>

#include <boost/beast/http/basic_parser.hpp>
#include <boost/beast/http/rfc7230.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veltrix::mcp::http {

class RequestReader : public boost::beast::http::basic_parser<true> {
 public:
  using Fields = std::vector<std::pair<std::string, std::string>>;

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
  // would say (an HTTP/1.0 request only with keep-alive asked).
  bool keep_alive() const {
    const std::string* connection = field("connection");
    if (version_ < 11) return connection && boost::beast::http::token_list(*connection).exists("keep-alive");
    return !connection || !boost::beast::http::token_list(*connection).exists("close");
  }

  // What the request gives its route, moved out.
  Fields take_fields() { return std::move(fields_); }
  std::string take_body() { return std::move(body_); }

 private:
  using error_code = boost::beast::error_code;
  using string_view = boost::beast::string_view;

  void on_request_impl(boost::beast::http::verb, string_view method, string_view target, int version,
                       error_code&) override {
    method_.assign(method.data(), method.size());
    target_.assign(target.data(), target.size());
    version_ = static_cast<unsigned>(version);
  }
  void on_response_impl(int, string_view, int, error_code&) override {}
  void on_field_impl(boost::beast::http::field, string_view name, string_view value, error_code&) override {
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
  void on_header_impl(error_code&) override {}
  void on_body_init_impl(const boost::optional<std::uint64_t>& length, error_code&) override {
    if (length) body_.reserve(static_cast<std::size_t>(*length));
  }
  std::size_t on_body_impl(string_view part, error_code&) override {
    body_.append(part.data(), part.size());
    return part.size();
  }
  void on_chunk_header_impl(std::uint64_t, string_view, error_code&) override {}
  std::size_t on_chunk_body_impl(std::uint64_t, string_view part, error_code&) override {
    body_.append(part.data(), part.size());
    return part.size();
  }
  void on_finish_impl(error_code&) override {}

  std::string method_;
  std::string target_;
  unsigned version_ = 11;
  Fields fields_;
  std::string body_;
};

}  // namespace veltrix::mcp::http
