/*
 * Lists what an MCP client can read from the bench and serves the content behind each URI. A
 * listing gathers three groups, JSON schemas, help topics and, when a store is set, the captures,
 * and gives each a title, description and MIME type. A read goes the other way: the URI's prefix
 * selects schema or help, and whatever is left is tried as a capture. Both directions share the
 * prefixes and the MIME rule, so a listed entry and its content agree.
 */
#include "veltrix/mcp/server/resources.hpp"

#include <cmath>
#include <cstdio>

#include "veltrix/core/utf8.hpp"
#include "veltrix/state/files/stamp.hpp"
#include "veltrix/help/help.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/value_reader.hpp"
#include "veltrix/mcp/schema/entry.hpp"
#include "veltrix/mcp/server/bench_server.hpp"
#include "veltrix/mcp/server/issues.hpp"

namespace veltrix::mcp::server {

namespace snapshot = findings::snapshot;
using state::files::iso8601;

namespace {

// These prefixes both build the listed URIs and recognize them on a read. The closing slash lets
// the rest be taken as the bare name. The descriptions below spell the schema URIs out as
// literals, so a change here must be repeated there.
constexpr std::string_view kSchemaUri = "veltrix://schema/";
constexpr std::string_view kHelpUri = "veltrix://help/";

nlohmann::json entry(std::string uri, std::string name, std::string title, std::string description,
                     std::string_view mime_type) {
  return {{"uri", std::move(uri)},
          {"name", std::move(name)},
          {"title", std::move(title)},
          {"description", std::move(description)},
          {"mimeType", std::string(mime_type)}};
}

// The cast to unsigned char is needed because std::toupper is undefined for negative values other
// than EOF, which a plain char can hold.
std::string upper(findings::assess::Severity severity) {
  std::string name(findings::assess::json_name(severity));
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// `format` must expect an unsigned long. With "%04lX", 0x1A becomes "001A"; snprintf bounds the
// output to 15 characters and the terminator.
std::string hex(const char* format, unsigned long value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

// Starts with a space, so the phrase can be dropped straight after a date and vanish entirely when
// there is no report.
std::string against(const std::optional<std::uint64_t>& about_unix_ms) {
  return about_unix_ms ? " against the report of " + iso8601(*about_unix_ms) : std::string();
}

// Keeps walk summaries in English inside the English descriptions, whatever locale the bench uses.
// Parsed once; the dereference relies on "en" being accepted.
const text::Locale& english() {
  static const text::Locale en = *text::Locale::parse("en");
  return en;
}

struct Described {
  std::string title;
  std::string description;
};

// Callers wrap this in std::string because adding a string_view to a string is not generally
// available.
constexpr std::string_view kDash = " \u2014 ";

// Takes separate facts rather than a snapshot, so a fully loaded capture and a listing's shorter
// record produce the same wording.
Described snapshot_described(const std::string& unit, const rdm::Uid& uid, std::uint64_t taken_at,
                             findings::assess::Severity rollup) {
  return {unit + std::string(kDash) + "snapshot",
          "Diagnostic snapshot of " + unit + " (" + uid.to_string() + ") taken " + iso8601(taken_at) +
              ", verdict " + upper(rollup) + ". Schema: veltrix://schema/diagnostic-snapshot"};
}

// Tries one kind after another, and the last is taken without a test. A new kind needs its own
// branch above that point, or std::get throws std::bad_variant_access.
Described describe(const captures::Kind& kind) {
  if (const auto* s = kind.get_if<snapshot::DiagnosticSnapshot>())
    return snapshot_described(unit_name(*s), s->uid, s->taken_at_unix_ms, s->rollup);
  // Polls are counted from the lines, events from the summary. Without a summary, 120 lines read
  // "120 polls, 0 events" and the worst verdict is left out.
  if (const auto* session = kind.get_if<captures::Session>()) {
    const std::string unit = unit_name(session->baseline);
    const auto& summary = session->summary;
    return {unit + std::string(kDash) + "monitor session",
            "Monitor session of " + unit + " (" + session->baseline.uid.to_string() + ") started " +
                iso8601(session->baseline.taken_at_unix_ms) + ": " +
                std::to_string(session->lines.size()) + " polls, " +
                std::to_string(summary ? summary->events.size() : 0) + " events" +
                (summary ? ", worst " + upper(summary->worst) : std::string()) +
                ". One JSON object per line; schema: veltrix://schema/monitor-stream"};
  }
  if (const auto* note = kind.get_if<stores::captures::RepairNote>()) {
    const std::string uid = note->uid.to_string();
    return {uid + std::string(kDash) + "repair note",
            "Repair note on " + uid + " written " + iso8601(note->written_at_unix_ms) +
                against(note->about_unix_ms) + ": " + json::debug_quoted(note->text) +
                ". Schema: veltrix://schema/repair-note"};
  }
  // The walk's summary brings its own full stop, as the load's does below, so " Schema:" starts
  // with only a space.
  if (const auto* walk = kind.get_if<tasks::walk::WalkRecord>()) {
    const std::string uid = walk->uid.to_string();
    return {uid + std::string(kDash) + "channel walk",
            "Channel walk of " + uid + " finished " + iso8601(walk->finished_at_unix_ms) +
                against(walk->about_unix_ms) + ": " + walk->summary(english()).text() +
                " Schema: veltrix://schema/walk-record"};
  }
  if (const auto* load = kind.get_if<tasks::load::LoadReport>()) {
    const std::string uid = load->uid.to_string();
    // Whole seconds, a tie going to the even number (2.5 s is "2 s").
    const double held = std::nearbyint(load->held_s);
    // The cast to a whole number matters: std::to_string on a double would print "90.000000"
    // instead of "90".
    return {uid + std::string(kDash) + "load run",
            "Load run of " + uid + " ended " + iso8601(load->ended_ms) + ": held at " +
                std::to_string(load->level) + " for " +
                std::to_string(static_cast<long long>(held)) + " s. " + load->summary.text() +
                " Schema: veltrix://schema/load-report"};
  }
  if (const auto* t = kind.get_if<tasks::template_::SettingsTemplate>()) {
    const std::string model = template_model(*t);
    return {model + std::string(kDash) + "settings template",
            "The settings this bench wants every " + model + " on, read " +
                iso8601(t->read_at_unix_ms) + " from " + t->source.to_string() + ": " +
                std::to_string(t->settings.size()) +
                " setting(s), the DMX address never among them. Schema: "
                "veltrix://schema/settings-template"};
  }
  const auto& table = std::get<findings::manufacturer_pids::ManufacturerPidFile>(kind.value);
  return {table.manufacturer + std::string(kDash) + "manufacturer PID table",
          "Manufacturer-specific PID names for " + table.manufacturer + " (ESTA ID 0x" +
              hex("%04lX", table.manufacturer_id) + "), " + std::to_string(table.pids.size()) +
              " entries. Schema: veltrix://schema/manufacturer-pid-file"};
}

std::string_view mime_of(const captures::Kind& kind) {
  return kind.is_session() ? "application/jsonl" : "application/json";
}

}  // namespace

// Names the model from whichever parts are known, then falls back to the IDs: 0x4D50 and 0x12 with
// no names give "4D50:0012". The firmware does likewise, with eight digits.
std::string template_model(const tasks::template_::SettingsTemplate& t) {
  std::string model;
  // Loops over pointers so the optionals are not copied; the space goes in only once something
  // stands before it.
  for (const auto* part : {&t.manufacturer, &t.model}) {
    if (!*part) continue;
    if (!model.empty()) model += ' ';
    model += **part;
  }
  if (model.empty()) model = hex("%04lX", t.manufacturer_id) + ":" + hex("%04lX", t.model_id);
  const std::string firmware =
      t.software_version ? *t.software_version : hex("%08lX", t.software_version_id);
  return model + " on firmware " + firmware;
}

nlohmann::json help_resources(const text::Locale& locale) {
  const help::Help help(locale.tag());
  nlohmann::json out = nlohmann::json::array();
  for (const help::TopicInfo& topic : help.topics()) {
    std::string description = "Veltrix help: " + topic.title + ".";
    if (topic.reason) description += " " + *topic.reason;
    out.push_back(entry(std::string(kHelpUri) + topic.id, "help/" + topic.id, topic.title,
                        std::move(description), "text/markdown"));
  }
  return out;
}

// File names can hold bytes that are not UTF-8, which JSON text cannot carry, hence to_valid.
nlohmann::json resource_for(const captures::Capture& capture) {
  Described d = describe(*capture.kind);
  return entry(captures::uri_of(capture.name), core::utf8::to_valid(capture.path.filename().native()),
               std::move(d.title), std::move(d.description), mime_of(*capture.kind));
}

// A listed capture has either `snapshot` or `whole`; when the first is empty the second must be
// set, as it is dereferenced unchecked. The MIME type follows the same choice.
nlohmann::json resource_for(const captures::Listed& listed) {
  const captures::Kept& kept = *listed.kept;
  Described d = kept.snapshot ? snapshot_described(unit_name(*kept.snapshot), kept.snapshot->uid,
                                                   kept.snapshot->taken_at_unix_ms,
                                                   kept.snapshot->rollup)
                              : describe(*kept.whole);
  return entry(captures::uri_of(listed.name),
               core::utf8::to_valid(std::filesystem::path(listed.path).filename().native()),
               std::move(d.title), std::move(d.description),
               kept.snapshot ? "application/json" : mime_of(*kept.whole));
}

nlohmann::json contents(std::string_view uri, std::string_view mime_type, std::string text) {
  return {{"uri", std::string(uri)}, {"mimeType", std::string(mime_type)}, {"text", std::move(text)}};
}

Result<std::string, protocol::RpcError> BenchServer::list_resources() const {
  nlohmann::json resources = nlohmann::json::array();
  for (const schema::Entry& e : schema::entries())
    resources.push_back(entry(std::string(kSchemaUri) + std::string(e.name),
                              "schema/" + std::string(e.name), std::string(e.title),
                              std::string(e.description), "application/schema+json"));
  // The temporary array lives until the loop ends, so its entries can be moved out rather than
  // copied.
  for (auto& help_entry : help_resources(setup_.locale)) resources.push_back(std::move(help_entry));
  if (setup_.store)
    for (const captures::Listed& c : setup_.store->all()) resources.push_back(resource_for(c));
  return json::write(nlohmann::json{{"resources", std::move(resources)}});
}

// Unknown names and unopened captures are answered as not found; a capture that opens but cannot
// be turned into text is an internal error.
Result<std::string, protocol::RpcError> BenchServer::read_resource(std::string_view uri) const {
  // Echoes the URI as requested, so the client can match the answer to its call.
  auto answer = [&](std::string_view mime_type, std::string text) {
    return json::write(
        nlohmann::json{{"contents", nlohmann::json::array({contents(uri, mime_type, std::move(text))})}});
  };
  if (uri.starts_with(kSchemaUri)) {
    const std::string_view name = uri.substr(kSchemaUri.size());
    const auto e = schema::entry(name);
    if (!e) return err(protocol::RpcError{protocol::kResourceNotFound, "no schema " + std::string(name)});
    return answer("application/schema+json", e->render());
  }
  if (uri.starts_with(kHelpUri)) {
    const help::Help help(setup_.locale.tag());
    // Help takes the whole URI, whereas the schema lookup above takes only the name after the
    // prefix.
    auto page = help.markdown(uri);
    if (!page)
      return err(protocol::RpcError{protocol::kResourceNotFound, "no help topic " + std::string(uri)});
    return answer("text/markdown", std::move(*page));
  }
  // Stays empty both without a store and when the store finds nothing, so the two cases share one
  // error.
  std::optional<captures::Capture> capture;
  if (setup_.store) capture = setup_.store->open(uri);
  if (!capture)
    return err(protocol::RpcError{protocol::kResourceNotFound, not_a_capture(uri)});
  auto text = capture->kind->text(setup_.locale);
  if (!text)
    return err(protocol::RpcError{protocol::kInternalError, std::string(uri) + ": " + text.error()});
  return answer(mime_of(*capture->kind), std::move(*text));
}

}  // namespace veltrix::mcp::server
