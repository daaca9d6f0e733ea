/*
 * Maps a struct to a JSON object through a table of fields, each with a codec, a key and rules for
 * writing and for absence. Writing walks the table in order and leaves out what a field's rule
 * omits. Reading takes an object by key or an array by position, from text or from a parsed tree.
 * After an object, settle_absent fills the fields that were not given or refuses the record;
 * arrays settle missing trailing fields themselves. A cleaner runs on a member right after it is
 * read.
 */
#include "veltrix/json/record.hpp"

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "sinks.hpp"
#include "veltrix/core/utf8.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/json/text_reader.hpp"
#include "veltrix/json/value_reader.hpp"

namespace veltrix::json {
namespace {

std::string positional_phrase(const std::string& expected, std::size_t n) {
  return expected + " with " + std::to_string(n) + (n == 1 ? " element" : " elements");
}

// A buffered positional form longer than its record of `m` fields.
std::string over_long_buffered(std::size_t n, std::size_t m) {
  return "invalid length " + std::to_string(n) + ", expected " + std::to_string(m) +
         (m == 1 ? " element" : " elements") + " in sequence";
}

// Whether the member is written exactly as the field's default is.
bool written_as_default(const RecordCodec::Field& f, const void* member) {
  // Both sides are compared as JSON trees, so the member's type needs no equality of its own. A
  // field with OmitWhenDefault must have write_default set, as it is called here without a test.
  detail::ValueSink value, fallback;
  f.codec->write(value, member);
  f.write_default(fallback);
  return value.take() == fallback.take();
}

}  // namespace

void RecordCodec::check_type(const Field& f, std::type_index given) const {
  if (f.type == given) return;
  std::fprintf(stderr, "json::Record %s: the default of `%s` is not of the member's type\n",
               name_.c_str(), f.key.c_str());
  // A wrong default type is a mistake in the program's own field table and not in any input, so it
  // ends the process instead of returning an error.
  std::abort();
}

std::size_t RecordCodec::find(std::string_view key) const {
  // The first field with the key wins; a result equal to fields_.size() means there is none, and
  // callers test for that before indexing.
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (fields_[i].key == key) return i;
  return fields_.size();
}

// Tells whether the key's bytes stand in JSON text exactly as they are, with nothing to escape or
// replace. A key holding a quote or a backslash does not qualify.
bool RecordCodec::written_plain(std::string_view key) {
  for (const char c : key)
    if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
  return core::utf8::is_valid(key);
}

void RecordCodec::write(Sink& out, const void* record) const {
  out.begin_object();
  write_members(out, record);
  out.end_object();
}

// Writes no braces, so that a caller can put members of its own into the same object, as the
// tagged variant codec does with its tag.
void RecordCodec::write_members(Sink& out, const void* record) const {
  for (const Field& f : fields_) {
    const void* m = f.at(record);
    if (f.write == WriteRule::OmitWhenEmpty && f.codec->is_empty(m)) continue;
    if (f.write == WriteRule::OmitWhenDefault && written_as_default(f, m)) continue;
    out.key(f.key);
    f.codec->write(out, m);
  }
}

bool RecordCodec::is_empty(const void* record) const {
  // A record counts as empty when no field holds anything, so one without fields is empty too.
  for (const Field& f : fields_)
    if (!f.codec->is_empty(f.at(record))) return false;
  return true;
}

// Exactly one of `text` and `value` is set, and the refusal goes to that reader. A default is
// preferred over none, so a nullable field with a default gets the default. Fields are checked in
// declaration order, which makes the first one missing the one reported.
bool RecordCodec::settle_absent(const char* seen, void* record, TextReader* text,
                                ValueReader* value) const {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (seen[i]) continue;
    const Field& f = fields_[i];
    void* m = f.at(record);
    if (f.has_default) {
      f.set_default(m);
    } else if (f.codec->nullable()) {
      f.codec->set_none(m);
    } else {
      std::string sentence = "missing field `" + f.key + "`";
      return text ? text->fail_unplaced(Error::Kind::MissingField, std::move(sentence))
                  : value->fail(Error::Kind::MissingField, std::move(sentence));
    }
  }
  return true;
}

bool RecordCodec::read_text(TextReader& in, void* record) const {
  const int c = in.peek();
  if (c < 0) return in.syntax_peek("EOF while parsing a value");
  if (c == '{') {
    if (!in.enter()) return false;
    in.eat();
    const bool ok = read_object(in, record);
    // Runs whether or not the members were read, so that each successful enter is matched before
    // finish_object gets the outcome.
    in.leave();
    return in.finish_object(ok);
  }
  if (c == '[') {
    if (!in.enter()) return false;
    in.eat();
    const bool ok = read_positional(in, record, true);
    in.leave();
    return in.finish_array(ok);
  }
  return in.invalid_type(expected());
}

bool RecordCodec::read_object(TextReader& in, void* record) const {
  // Which fields were given; on the stack for records of common size.
  constexpr std::size_t kOnStack = 64;
  char seen_here[kOnStack] = {};
  std::vector<char> seen_heap;
  char* seen = seen_here;
  if (fields_.size() > kOnStack) {
    seen_heap.assign(fields_.size(), 0);
    seen = seen_heap.data();
  }
  bool first = true;
  std::string scratch;
  std::string_view key;
  // Documents are mostly written in declaration order: the field after the
  // last one read is tried first (unless an earlier field has its key).
  std::size_t next = 0;
  for (;;) {
    // After the last field `next` equals fields_.size(), so the bound is tested before the field
    // is looked at. A shadowed field is never expected, because find would give its key to the
    // earlier one.
    const bool expecting = next < fields_.size() && !fields_[next].shadowed;
    const int k = expecting && fields_[next].plain_key
                      ? in.next_key(first, scratch, key, fields_[next].key, fields_[next].key_words)
                      : in.next_key(first, scratch, key);
    if (k < 0) return false;
    if (k == 0) break;
    // Result 2 means next_key matched the expected key itself, so no lookup is needed. Otherwise
    // the key is compared with the expected one, and only then searched for. With fields a, b, c,
    // reading a leaves `next` at 1 and b is hit directly; if c comes instead, find returns 2 and
    // `next` becomes 3.
    const std::size_t idx =
        k == 2 || (expecting && fields_[next].key == key) ? next : find(key);
    // An unknown key leaves `next` alone, so an extra member does not upset the guess for the one
    // after it. Its repeats are not noticed either, since only fields have a mark in `seen`.
    if (idx < fields_.size()) {
      if (seen[idx])
        return in.fail_unplaced(Error::Kind::DuplicateField,
                                "duplicate field `" + std::string(key) + "`");
      seen[idx] = 1;
      next = idx + 1;
    }
    if (!in.object_colon()) return false;
    if (idx == fields_.size()) {
      if (!in.skip_value()) return false;
      continue;
    }
    const Field& f = fields_[idx];
    void* m = f.at(record);
    if (!f.codec->read_text(in, m)) return false;
    if (f.cleaner) f.codec->clean(m, f.cleaner);
  }
  return settle_absent(seen, record, &in, nullptr);
}

// `first` says whether an element was already taken from the array; read_event_body passes on its
// own state after the kind. Too short an array is accepted only if each field left has a default:
// being nullable is not enough here, unlike in an object.
bool RecordCodec::read_positional(TextReader& in, void* record, bool first) const {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const Field& f = fields_[i];
    void* m = f.at(record);
    // Once the array has ended, each further defaulted field asks again, so next_element has to
    // keep answering 0 at the closing bracket.
    const int k = in.next_element(first);
    if (k < 0) return false;
    if (k == 0) {
      if (f.has_default) {
        f.set_default(m);
        continue;
      }
      return in.fail_unplaced(Error::Kind::InvalidLength,
                              "invalid length " + std::to_string(i) + ", expected " +
                                  positional_phrase(expected(), fields_.size()));
    }
    if (!f.codec->read_text(in, m)) return false;
    if (f.cleaner) f.codec->clean(m, f.cleaner);
  }
  // Without buffering, extra elements are left unread for the caller's finish_array to meet.
  if (!in.buffered()) return true;
  // Buffered: the elements past the record are counted, then refused.
  std::size_t n = fields_.size();
  for (;;) {
    const int k = in.next_element(first);
    if (k < 0) return false;
    if (k == 0) break;
    if (!in.skip_value()) return false;
    ++n;
  }
  if (n == fields_.size()) return true;
  return in.fail_unplaced(Error::Kind::InvalidLength, over_long_buffered(n, fields_.size()));
}

bool RecordCodec::read_event_body(TextReader& in, void* record) const {
  const int c = in.peek();
  if (c != '[') return read_text(in, record);
  if (!in.enter()) return false;
  in.eat();
  // The kind, taken out already.
  bool first = true;
  const int k = in.next_element(first);
  if (k < 0) return false;
  // For an empty array k is 0 and there is no kind to step over; the fields then settle as for any
  // array that is too short.
  if (k == 1 && !in.skip_value()) return false;
  const bool ok = read_positional(in, record, first);
  in.leave();
  return in.finish_array(ok);
}

bool RecordCodec::read_value(ValueReader& in, const nlohmann::json& j, void* record) const {
  // Scalars are not entered, as they go straight to the type refusal at the end.
  if ((j.is_object() || j.is_array()) && !in.enter()) return false;
  if (j.is_object()) {
    std::vector<char> seen(fields_.size(), 0);
    for (const auto& [key, v] : j.items()) {
      const std::size_t idx = find(key);
      // Members that match no field are ignored, which also lets a variant's tag pass through here
      // unread.
      if (idx == fields_.size()) continue;
      seen[idx] = 1;
      const Field& f = fields_[idx];
      void* m = f.at(record);
      if (!f.codec->read_value(in, v, m)) return false;
      if (f.cleaner) f.codec->clean(m, f.cleaner);
    }
    in.leave();
    return settle_absent(seen.data(), record, nullptr, &in);
  }
  // Variant content takes an array only in buffered mode; in other modes it is refused as a wrong
  // type.
  if (j.is_array() && (!variant_content_ || in.mode() == ValueMode::Buffered)) {
    const std::size_t len = j.size();
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      const Field& f = fields_[i];
      void* m = f.at(record);
      if (i >= len) {
        if (f.has_default) {
          f.set_default(m);
          continue;
        }
        return in.fail(Error::Kind::InvalidLength,
                       "invalid length " + std::to_string(i) + ", expected " +
                           positional_phrase(expected(), fields_.size()));
      }
      if (!f.codec->read_value(in, j[i], m)) return false;
      if (f.cleaner) f.codec->clean(m, f.cleaner);
    }
    // Surplus elements are refused after the fields have been read, so a bad element is reported
    // first. Five elements for three fields give "invalid length 5, expected 3 elements in
    // sequence" when buffered.
    if (len > fields_.size())
      return in.fail(Error::Kind::InvalidLength, in.mode() == ValueMode::Buffered
                                                     ? over_long_buffered(len, fields_.size())
                                                     : "invalid length " + std::to_string(len) +
                                                           ", expected fewer elements in array");
    in.leave();
    return true;
  }
  return in.invalid_type(j, variant_content_ ? "struct variant" : expected());
}

nlohmann::json RecordCodec::schema(SchemaBuilder& builder) const {
  // Variant content is described in place, and other records through a shared definition.
  return variant_content_ ? definition_body(builder) : builder.reference(*this);
}

nlohmann::json RecordCodec::definition_body(SchemaBuilder& builder) const {
  nlohmann::json properties = nlohmann::json::object();
  nlohmann::json required = nlohmann::json::array();
  for (const Field& f : fields_) {
    nlohmann::json s = f.codec->schema(builder);
    const bool annotated =
        !f.description.empty() || (f.has_default && f.schema_default && f.write_default);
    // A boolean schema cannot hold a description or default, so it is swapped for the object that
    // means the same: {} accepts everything and {"not":{}} nothing.
    if (s.is_boolean() && annotated)  // true / false with a description of their own
      s = s.get<bool>() ? nlohmann::json::object()
                        : nlohmann::json{{"not", nlohmann::json::object()}};
    if (!f.description.empty()) s["description"] = f.description;
    // The default is made by the field's own writer, so it has the form the member would have in a
    // document. It is given only for fields that are always written.
    if (f.has_default && f.schema_default && f.write == WriteRule::Always && f.write_default) {
      detail::ValueSink sink;
      f.write_default(sink);
      s["default"] = sink.take();
    }
    properties[f.key] = std::move(s);
    // The two forms can differ for one field: reading asks whether the member must be given,
    // writing whether it is sure to appear.
    const bool is_required =
        builder.form() == SchemaForm::Read ? f.required() : f.write == WriteRule::Always;
    if (is_required) required.push_back(f.key);
  }
  nlohmann::json body = {{"type", "object"}, {"properties", std::move(properties)}};
  if (!required.empty()) body["required"] = std::move(required);
  if (!description().empty()) body["description"] = description();
  return body;
}

}  // namespace veltrix::json
