/*
 * Builds a problem report as a zip. Logs are gathered, cut to their tail and redacted; the summary
 * is put together from them, the caller's details and the last panic; and a tape, when there is
 * one, becomes a file of JSON lines. write_report gathers the logs before it asks for the summary,
 * because the summary names them and may take its last error from them. The finished archive goes
 * to a part file beside its target, is synced and closed, and then takes a free name without
 * replacing a file already there.
 */
#include "veltrix/state/applog/report.hpp"

#include <algorithm>
#include <memory>

#include "veltrix/core/utf8.hpp"
#include "veltrix/state/applog/redact.hpp"
#include "veltrix/state/atomic/atomic.hpp"
#include "veltrix/state/files/stamp.hpp"
#include "veltrix/state/running/stale_parts.hpp"
#include "veltrix/state/zip/zip_archive.hpp"
#include "veltrix/json/json.hpp"

namespace veltrix::state::applog {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kClosing =
    "Everything in this file was checked for passwords, cookies and tokens before it was "
    "written, and anything shaped like one was replaced with [redacted]. The wire log is the "
    "RDM packets exchanged with the fixtures, as bytes.";

// Takes names ending in .log or -panic.json: app.log and app-panic.json pass, while .app.log,
// app.log.1 and names that are not UTF-8 are left out.
bool packed_name(const std::string& name) {
  return !name.empty() && name[0] != '.' && core::utf8::is_valid(name) &&
         (name.ends_with(".log") || name.ends_with("-panic.json"));
}

// The last line of a log whose second field is "ERROR", without its time
// (continuation lines begin with spaces and never match).
std::optional<std::string> last_error_line(std::string_view text) {
  // Overwritten by each later match, so the last one wins; stays empty when no line matches.
  std::optional<std::string> found;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t nl = text.find('\n', start);
    std::string_view line = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
    // Moved on before the checks below, so that a continue cannot meet the same line again; a last
    // line without a newline ends the loop.
    start = nl == std::string_view::npos ? text.size() : nl + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::size_t first = line.find(' ');
    if (first == std::string_view::npos) continue;
    const std::string_view rest = line.substr(first + 1);
    // "12:00:01 ERROR link down" gives "ERROR link down". Two leading spaces make the second field
    // empty, so there is no match.
    if (rest.substr(0, rest.find(' ')) == "ERROR") found = std::string(rest);
  }
  return found;
}

}  // namespace

// A folder that cannot be opened gives an empty list, and a log that cannot be read is left out
// rather than failing the whole report.
std::vector<GatheredLog> gather_logs(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code type_ec;
    // Links are not followed: a report packs only the log folder's own files.
    if (!it->is_regular_file(type_ec) || it->is_symlink(type_ec)) continue;
    std::string name = it->path().filename().string();
    if (packed_name(name)) names.push_back(std::move(name));
  }
  // Directory order is unspecified; sorting gives the summary and the zip the same order each
  // time.
  std::sort(names.begin(), names.end());
  std::vector<GatheredLog> logs;
  for (const std::string& name : names) {
    auto bytes = state::atomic::read_file(folder / name);
    if (!bytes) continue;
    std::string text;
    if (bytes->size() > kLogTail) {
      // The cut may fall inside a multi-byte character, so the tail is made valid UTF-8 first.
      text = core::utf8::to_valid(std::string_view(*bytes).substr(bytes->size() - kLogTail));
      // The tail's first line is probably incomplete, so it is dropped up to its newline. A tail
      // with no newline becomes empty, yet the log is still listed under its name.
      const std::size_t nl = text.find('\n');
      text = nl == std::string::npos ? std::string() : text.substr(nl + 1);
    } else {
      text = core::utf8::to_valid(*bytes);
    }
    logs.push_back(GatheredLog{name, redact(text)});
  }
  return logs;
}

std::string summary(const ReportDetails& details, const std::optional<Panic>& panic,
                    const std::optional<std::string>& last_error,
                    const std::vector<GatheredLog>& logs, std::uint64_t now_unix_ms) {
  std::string out = "Veltrix problem report\n\n";
  out += "Made:        " + state::files::iso8601(now_unix_ms) + "\n";
  out += "Program:     " + details.about.program + " " + details.about.version + "\n";
  out += "OS:          " + details.about.os + "\n";
  // Redacted here because an error handed in by the caller has not been through gather_logs.
  out += "Last error:  " + (last_error ? redact(*last_error) : std::string("none recorded")) + "\n";
  if (panic)
    out += "Internal error: " + state::files::iso8601(panic->at_unix_ms) + " on thread '" +
           panic->thread + "' at " + panic->location.value_or("an unknown place") + ": " +
           redact(panic->message) + "\n";
  else
    out += "Internal error: none recorded\n";
  if (details.tape) {
    // Taken in one call, so that both numbers below come from the same contents.
    const auto contents = details.tape->contents();
    out += "Wire log:    " + std::to_string(contents.exchanges.size()) + " exchanges";
    // With 200 exchanges kept and 35 dropped the line reads "200 exchanges, the 35 before them
    // dropped (wire.jsonl)".
    if (contents.dropped > 0)
      out += ", the " + std::to_string(contents.dropped) + " before them dropped";
    out += " (wire.jsonl)\n";
  } else {
    out += "Wire log:    none open\n";
  }
  out += "Logs:        ";
  if (logs.empty()) out += "none written yet";
  for (std::size_t i = 0; i < logs.size(); ++i) out += (i > 0 ? ", " : "") + logs[i].name;
  out += "\n\n";
  out += kClosing;
  out += "\n";
  return out;
}

std::string wire_jsonl(const state::wire::WireHeader& header,
                       const std::vector<rdm::wire::Exchange>& exchanges) {
  // The "header" key sets this first line apart from the exchanges that follow, one per line; with
  // no exchanges it is the sole line.
  std::string out = "{\"header\":" + json::write(header) + "}\n";
  for (const auto& e : exchanges) out += json::write(e) + "\n";
  return out;
}

Result<fs::path, IoError> write_report(const fs::path& log_folder, const fs::path& destination,
                                       const ReportDetails& given, std::uint64_t now_unix_ms) {
  // The line may go on recording: the summary and wire.jsonl read one copy.
  ReportDetails details = given;
  if (details.tape) details.tape = details.tape->copy();
  const std::vector<GatheredLog> logs = gather_logs(log_folder);
  const std::optional<Panic> panic = last_panic(log_folder, details.about.program);
  std::optional<std::string> last_error = details.last_error;
  // The caller's error wins. Otherwise the program's own log is searched, in its redacted tail, so
  // an error older than the tail is not found.
  if (!last_error) {
    const std::string current = details.about.program + ".log";
    for (const GatheredLog& log : logs)
      if (log.name == current) last_error = last_error_line(log.text);
  }
  const std::string report = summary(details, panic, last_error, logs, now_unix_ms);
  std::optional<std::string> wire;
  if (details.tape) wire = wire_jsonl(details.tape->header(), details.tape->exchanges());

  std::error_code ec;
  fs::create_directories(destination, ec);
  if (ec) return IoError::from_errno(ec.value());
  // What an earlier save cut off by a kill left in this folder goes first.
  (void)state::running::remove_stale_parts(destination);

  const std::string base = "veltrix-problem-" + state::files::stamp(now_unix_ms);
  fs::path path = destination / (base + ".zip");
  // symlink_status looks at the name itself, so a dangling link counts as taken too. A second
  // report within the same second ends in -2.zip, a third in -3.zip.
  for (int n = 2; fs::exists(fs::symlink_status(path, ec)); ++n)
    path = destination / (base + "-" + std::to_string(n) + ".zip");

  state::zip::ZipArchive archive;
  archive.add("report.txt", report);
  for (const GatheredLog& log : logs) archive.add("logs/" + log.name, log.text);
  if (wire) archive.add("wire.jsonl", *wire);
  auto bytes = archive.finish();
  if (!bytes) return IoError::other(bytes.error());

  // Made in the target's own folder, so that it can be linked or renamed into place on one file
  // system; true gives it mode 0600.
  auto part = state::atomic::create_part(path, true);
  if (!part) return std::move(part).error();
  auto put = [&]() -> Status<IoError> {
    if (auto w = part->file.write_all(*bytes); !w) return w;
    if (auto s = part->file.sync(); !s) return s;
    if (auto c = part->file.close(); !c) return c;
    // Does not replace: if another process took the name after the search above, this fails with
    // EEXIST and the report is not saved.
    return state::atomic::place_new(part->path, path);
  };
  const auto placed = put();
  // Closes the descriptor when put stopped before its own close.
  part->file = state::atomic::File();
  // Needed after success as well, since placing by link or copy leaves the part's name behind.
  // After a rename there is nothing to remove, which is no error here.
  fs::remove(part->path, ec);
  if (!placed) return placed.error();
  return path;
}

}  // namespace veltrix::state::applog
