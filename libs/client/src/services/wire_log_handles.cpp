/*
 * Lets the client page through and export wire logs from three sources: a running line, an ended
 * line and a file. Each handle holds a log and sends its calls through view_of or export_of, which
 * convert errors in one place. Callers build the page request with wire_page_at.
 */
#include "veltrix/client/services/wire_log_handles.hpp"

#include "veltrix/client/line/client_error.hpp"
#include "veltrix/client/line/line_client.hpp"

namespace veltrix::client {

namespace {

session::WireView view_of(const session::WireLog& log, const session::WirePage& page) {
  return converting_errors([&] { return log.view(page); });
}

void export_of(const session::WireLog& log, const std::string& path) {
  converting_errors([&] { log.export_to(path); });
}

}  // namespace

session::WirePage wire_page_at(std::optional<std::uint64_t> offset, bool notable_only) {
  session::WirePage page;
  // An absent offset is passed on as absent, leaving the choice of page to the log.
  page.offset = offset;
  page.limit = kWirePageRows;
  page.notable_only = notable_only;
  return page;
}

LiveWireLog LiveWireLog::of(LineClient& line) {
  return LiveWireLog(line.keep_wire_log());
}

session::WireView LiveWireLog::view(const session::WirePage& page) const {
  return view_of(*log_, page);
}
void LiveWireLog::export_to(const std::string& path) const {
  export_of(*log_, path);
}

EndedWireLog EndedWireLog::of(LineClient& line) {
  // Takes the line's log as the live handle does, and also records the moment the handle was made.
  return EndedWireLog(line.keep_wire_log(), std::chrono::system_clock::now());
}

session::WireView EndedWireLog::view(const session::WirePage& page) const {
  return view_of(*log_, page);
}
void EndedWireLog::export_to(const std::string& path) const {
  export_of(*log_, path);
}

WireLogFile WireLogFile::open(const std::string& path) {
  // The path is kept beside the opened log; if opening throws, no handle is made.
  return WireLogFile(converting_errors([&] { return session::open_wire_log(path); }), path);
}

session::WireView WireLogFile::view(const session::WirePage& page) const {
  return view_of(*log_, page);
}

}  // namespace veltrix::client
