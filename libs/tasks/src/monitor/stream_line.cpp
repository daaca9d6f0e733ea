/*
 * Reads one line of a monitor session and gives the JSON codecs of the shapes it can have.
 * `read_stream_line` hands the text to the JSON library as a `StreamLine`, whose codec picks the
 * shape by key and leaves the fields to that shape's record. Each codec is a function-local
 * static, built on the first call and shared by reference afterwards.
 */
#include "veltrix/tasks/monitor/stream_line.hpp"

#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/json/untagged.hpp"

namespace veltrix::tasks::monitor {

Result<StreamLine, json::Error> read_stream_line(std::string_view line) {
  return json::read<StreamLine>(line);
}

const json::Codec& json_codec(const Baseline*) {
  static const auto record = json::Record<Baseline>("Baseline").field("baseline", &Baseline::baseline);
  return record;
}

const json::Codec& json_codec(const Poll*) {
  static const auto record =
      json::Record<Poll>("Poll",
                         "`t` is seconds since the session started; `sample` is `None` only\n"
                         "when the poll itself failed before reading anything.")
          .field("events", &Poll::events)
          .field("sample", &Poll::sample)
          .field("t", &Poll::t);
  return record;
}

const json::Codec& json_codec(const Summary*) {
  static const auto record = json::Record<Summary>("Summary").field("summary", &Summary::summary);
  return record;
}

const json::Codec& json_codec(const StreamLine*) {
  // The key list goes by position: baseline, poll, summary, with `nullptr` for the shape that has
  // no key of its own. A line holding `events`, `sample` and `t` matches neither named key and so
  // is read as a poll, which is why a poll must not gain a field called `baseline` or `summary`.
  static const json::Untagged<StreamLine> codec(
      "StreamLine",
      "One line of a `monitor --json` session stream (JSON Lines): the\n"
      "baseline snapshot first, one line per poll, the summary last. The\n"
      "shape the CLI writes and the app's fixtures and the MCP server read;\n"
      "untagged, since the three have no key in common.\n"
      "\n"
      "A line is not read by trying each shape in turn through a generic\n"
      "untagged reader: that reader holds the line in an intermediate form\n"
      "without 128-bit integers, and an E1.37-5 description's values are\n"
      "128-bit, so such a baseline (and its whole session) failed to read\n"
      "back. The line is parsed as one JSON value, which keeps them, and\n"
      "handed on by its key: `baseline`, else `summary`, else a poll.",
      {"baseline", nullptr, "summary"});
  return codec;
}

}  // namespace veltrix::tasks::monitor
