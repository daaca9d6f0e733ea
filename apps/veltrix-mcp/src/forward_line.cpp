/*
 * Turns each live call into a POST to its own route and the answer back into a typed report. The
 * overrides differ only in route and report type: relay builds the body, forward sends it, and
 * read_answer decodes the text. A failure in forward returns its error text at once, without
 * reaching the decoder. The line's two fields are not changed by a call, so calls share no state
 * through it.
 */
#include "veltrix/mcp/line/forward_line.hpp"

#include <variant>

#include "veltrix/json/json.hpp"
#include "veltrix/json/tagged.hpp"
#include "veltrix/mcp/line/forward.hpp"

namespace veltrix::mcp::line {

namespace {

using tasks::load::LoadReport;
using tasks::scan::ScanReport;
using tasks::sweep::SweepRecord;
using tasks::watch::LineWatchReport;
using tasks::watch::WatchReport;

// A route's answer: {"report": record} or {"error": text}.
template <class Report>
using Response = std::variant<Report, std::string>;

template <class Report>
const json::Codec& response_codec() {
  // Built once for each report type, on first use. The names follow the order of Response's
  // alternatives, "report" for the record and "error" for the text, so a change to one order needs
  // the other changed too.
  static const json::Tagged<Response<Report>> codec(
      "Response", "A forwarded-line route's answer: the record, or why there is none.",
      {"report", "error"});
  return codec;
}

template <class Report, class Request>
Answer<Report> relay(const ForwardLine& line, std::string_view route, const Request& request,
                     const Stop& stop) {
  auto text = forward(line.server_file(), route, line.body(request), stop);
  if (!text) return err(std::move(text).error());
  return read_answer<Report>(*text);
}

}  // namespace

template <class Report>
Answer<Report> read_answer(const std::string& text) {
  // Filled in place by the reader; when reading fails it is dropped whole, and the caller gets the
  // fault alone.
  Response<Report> response;
  if (auto read = json::read_with(response_codec<Report>(), text, &response); !read)
    return err(unreadable(read.error().message()));
  if (auto* error = std::get_if<std::string>(&response)) return err(std::move(*error));
  return std::get<Report>(std::move(response));
}

// The template's body is visible only in this source file, so a new report type needs its own line
// here or its callers elsewhere will not link.
template Answer<ScanReport> read_answer(const std::string&);
template Answer<WatchReport> read_answer(const std::string&);
template Answer<LineWatchReport> read_answer(const std::string&);
template Answer<LoadReport> read_answer(const std::string&);
template Answer<SweepRecord> read_answer(const std::string&);

// Splices the universe into the request's own JSON object instead of encoding it again: for
// universe 3, {"a":1} loses its opening brace and becomes {"universe":3,"a":1}. An empty request,
// "{}", is two characters long and gets no comma, giving {"universe":3}. This relies on
// json::write giving a compact object with no space before or inside the braces.
template <class Request>
std::string ForwardLine::body(const Request& request) const {
  std::string own = json::write(request);
  if (!universe_) return own;
  std::string out = "{\"universe\":" + std::to_string(*universe_);
  if (own.size() > 2) out += ',';
  out.append(own, 1);
  return out;
}

template std::string ForwardLine::body(const tasks::scan::ScanRequest&) const;
template std::string ForwardLine::body(const tasks::watch::WatchRequest&) const;
template std::string ForwardLine::body(const tasks::watch::LineWatchRequest&) const;
template std::string ForwardLine::body(const tasks::load::LoadRequest&) const;
template std::string ForwardLine::body(const tasks::sweep::SweepRequest&) const;

std::string ForwardLine::describe() const {
  if (universe_) return "universe " + std::to_string(*universe_) + " through the Veltrix app";
  return "the Veltrix app";
}

Answer<ScanReport> ForwardLine::scan(const tasks::scan::ScanRequest& request,
                                     const Stop& stop) {
  return relay<ScanReport>(*this, "/bench/scan", request, stop);
}

Answer<WatchReport> ForwardLine::monitor(const tasks::watch::WatchRequest& request,
                                         const Stop& stop) {
  return relay<WatchReport>(*this, "/bench/monitor", request, stop);
}

Answer<LineWatchReport> ForwardLine::monitor_line(
    const tasks::watch::LineWatchRequest& request, const Stop& stop) {
  return relay<LineWatchReport>(*this, "/bench/monitor-line", request, stop);
}

Answer<LoadReport> ForwardLine::load(const tasks::load::LoadRequest& request,
                                     const Stop& stop) {
  return relay<LoadReport>(*this, "/bench/load", request, stop);
}

Answer<SweepRecord> ForwardLine::sweep(const tasks::sweep::SweepRequest& request,
                                       const Stop& stop) {
  return relay<SweepRecord>(*this, "/bench/sweep", request, stop);
}

// A universe already bound is replaced, and this line stays as it was. Nothing is sent here, so a
// universe the application lacks shows up only at the first call.
OnAnswer ForwardLine::on(std::uint16_t universe) const {
  return Result<SharedLine, std::string>(std::make_shared<ForwardLine>(server_file_, universe));
}

}  // namespace veltrix::mcp::line
