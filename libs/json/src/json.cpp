/*
 * Joins codecs to the sinks and readers that carry JSON, either as text or as a parsed tree.
 * Writing runs the codec into a sink and hands back what the sink gathered. Reading builds a fresh
 * reader for each call, lets the codec fill the caller's storage, and takes the error out of the
 * reader only after a failure.
 */
#include "veltrix/json/json.hpp"
#include "veltrix/json/quoted.hpp"

#include "numbers.hpp"
#include "sinks.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/json/text_reader.hpp"

namespace veltrix::json {

std::string write_with(const Codec& codec, const void* value, Layout layout) {
  std::string out;
  detail::TextSink sink(out, layout);
  codec.write(sink, value);
  return out;
}

nlohmann::json to_value_with(const Codec& codec, const void* value) {
  detail::ValueSink sink;
  codec.write(sink, value);
  return sink.take();
}

Result<nlohmann::json, Error> to_value_checked_with(const Codec& codec, const void* value) {
  detail::ValueSink sink;
  codec.write(sink, value);
  // The refusal is looked at once the whole value is written; if there is one, the tree is
  // dropped.
  if (!sink.refusal().empty()) return err(Error(Error::Kind::InvalidValue, sink.refusal()));
  return sink.take();
}

Status<Error> read_with(const Codec& codec, std::string_view text, void* out) {
  TextReader reader(text);
  // Text left over after a good value is an error too, so end_document is asked only once the
  // codec has succeeded.
  if (codec.read_text(reader, out) && reader.end_document()) return Unit{};
  reader.place();
  return err(reader.take_error());
}

Status<Error> from_value_with(const Codec& codec, const nlohmann::json& v, void* out,
                              ValueMode mode) {
  ValueReader reader(mode);
  if (codec.read_value(reader, v, out)) return Unit{};
  return err(reader.take_error());
}

Status<Error> read_event_body_with(const Codec& body, std::string_view event_text, void* out) {
  // The cast to a reference throws std::bad_cast when the body is not a record codec.
  const auto& record = dynamic_cast<const RecordCodec&>(body);
  TextReader reader(event_text);
  reader.set_buffered(true);
  if (record.read_event_body(reader, out) && reader.end_document()) return Unit{};
  const Error e = reader.take_error();
  // Rebuilt from kind and sentence alone, because a position inside the event text would mean
  // nothing to a caller that cut it from a longer one.
  return err(Error(e.kind(), e.sentence()));
}

Status<Error> event_body_from_value_with(const Codec& body, const nlohmann::json& event,
                                         void* out) {
  (void)dynamic_cast<const RecordCodec&>(body);
  ValueReader reader(ValueMode::Buffered);
  bool ok;
  if (event.is_array()) {
    nlohmann::json rest = nlohmann::json::array();
    // Element 0 is the kind, so ["a",1,2] reaches the record as [1,2].
    for (std::size_t i = 1; i < event.size(); ++i) rest.push_back(event[i]);
    ok = body.read_value(reader, rest, out);
  } else {
    ok = body.read_value(reader, event, out);
  }
  if (ok) return Unit{};
  return err(reader.take_error());
}

std::string write(const nlohmann::json& value, Layout layout) {
  std::string out;
  detail::TextSink sink(out, layout);
  sink.value(value);
  return out;
}

void append_quoted(std::string& out, std::string_view text) { detail::append_escaped(out, text); }

Result<nlohmann::json, Error> parse(std::string_view text, RepeatedKeys keys) {
  TextReader reader(text);
  reader.set_unique_keys(keys == RepeatedKeys::Refused);
  nlohmann::json out;
  if (reader.parse_value(out) && reader.end_document()) return out;
  reader.place();
  return err(reader.take_error());
}

}  // namespace veltrix::json
