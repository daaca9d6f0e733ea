/*
 * Reads, writes and describes a variant as one JSON object whose tag member names the alternative,
 * with the alternative's own members beside it. Text is read in two passes over the same span:
 * scan_tag finds the tag wherever it stands, then the chosen record reads the span again from its
 * start. A parsed tree needs no first pass, as the tag is looked up directly. Both paths also take
 * an array whose first element is the tag. The entries of descriptions_ pair with the alternatives
 * by index.
 */
#include "veltrix/json/internally_tagged.hpp"

#include <nlohmann/json.hpp>

#include "veltrix/core/failure.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/json/sink.hpp"
#include "veltrix/json/text_reader.hpp"
#include "veltrix/json/value_reader.hpp"

namespace veltrix::json {

void InternallyTaggedCodec::write(Sink& out, const void* value) const {
  const std::size_t index = alternatives_.ops().index(value);
  if (index >= alternatives_.alternatives().size()) {  // a variant left valueless by an exception
    out.null();
    return;
  }
  const auto& a = alternatives_.alternatives()[index];
  out.begin_object();
  out.key(tag_);
  out.string(a.name);
  // The members go straight into the open object without braces of their own, so tag and fields
  // share one level: tag `kind` and field `x` give {"kind":"a","x":1}.
  a.record().write_members(out, alternatives_.ops().get(value));
  out.end_object();
}

namespace {

// Finds the tag among an object's members, or as an array's first element.
// The reader stands at the value's first byte. On refusal returns false with
// the error in `in`.
bool scan_tag(TextReader& in, const std::string& tag, std::string& kind) {
  const int c = in.peek();
  if (!in.enter()) return false;
  in.eat();
  bool first = true;
  if (c == '[') {
    const int k = in.next_element(first);
    if (k < 0) return false;
    if (k == 0) return in.fail(Error::Kind::MissingField, "missing field `" + tag + "`");
    if (in.peek() != '"') return in.invalid_type("variant identifier");
    in.eat();
    // The rest of the array stays unread here; the body pass goes through it and steps over this
    // first element.
    return in.parse_string(kind);
  }
  // The loop runs to the closing brace even after the tag is found, since a second tag further on
  // must be refused.
  bool seen = false;
  std::string key;
  for (;;) {
    const int k = in.next_key(first, key);
    if (k < 0) return false;
    if (k == 0) break;
    if (!in.object_colon()) return false;
    if (key != tag) {
      if (!in.skip_value()) return false;
      continue;
    }
    if (seen) return in.fail(Error::Kind::DuplicateField, "duplicate field `" + tag + "`");
    seen = true;
    if (in.peek() != '"') return in.invalid_type("variant identifier");
    in.eat();
    if (!in.parse_string(kind)) return false;
  }
  if (!seen) return in.fail(Error::Kind::MissingField, "missing field `" + tag + "`");
  return true;
}

}  // namespace

bool InternallyTaggedCodec::read_text(TextReader& in, void* value) const {
  const int c = in.peek();
  if (c < 0) return in.syntax_peek("EOF while parsing a value");
  if (c != '{' && c != '[') return in.invalid_type(expected());
  // The value is taken whole first; its tag and then its body are read from
  // that span, and a refusal inside it is placed at its end.
  const std::size_t start = in.offset();
  // The leave follows at once because skip_value starts from the opening byte itself; the pair
  // only gives enter the chance to refuse before the value is skipped.
  if (!in.enter()) return false;
  in.leave();
  if (!in.skip_value()) return false;
  const std::string_view span = in.text().substr(start, in.offset() - start);

  TextReader scan(span);
  std::string kind;
  if (!scan_tag(scan, tag_, kind)) {
    // The scan counts from the start of the span, not of the whole text, so just the kind and the
    // sentence pass on to `in`.
    const Error e = scan.take_error();
    return in.fail(e.kind(), e.sentence());
  }
  std::size_t index = 0;
  const auto* a = alternatives_.by_name(kind, index);
  if (!a) return in.fail(Error::Kind::UnknownVariant, alternatives_.unknown(kind));
  // The new alternative is put in place before its body is read, so a refused body leaves it
  // there, perhaps partly filled. The span still holds the tag, which the record skips like any
  // other key that names none of its fields.
  if (auto s = read_event_body_with(a->record(), span, alternatives_.ops().emplace(value, index));
      !s)
    return in.fail(s.error().kind(), s.error().sentence());
  return true;
}

bool InternallyTaggedCodec::read_value(ValueReader& in, const nlohmann::json& j,
                                       void* value) const {
  // Stays null for an object without the tag and for an empty array; both end as a missing field.
  const nlohmann::json* tag = nullptr;
  if (j.is_object()) {
    const auto it = j.find(tag_);
    if (it != j.end()) tag = &*it;
  } else if (j.is_array()) {
    if (!j.empty()) tag = &j[0];
  } else {
    return in.invalid_type(j, expected());
  }
  if (!tag) return in.fail(Error::Kind::MissingField, "missing field `" + tag_ + "`");
  if (!tag->is_string()) return in.invalid_type(*tag, "variant identifier");
  const auto& kind = tag->get_ref<const std::string&>();
  std::size_t index = 0;
  const auto* a = alternatives_.by_name(kind, index);
  if (!a) return in.fail(Error::Kind::UnknownVariant, alternatives_.unknown(kind));
  if (!in.enter()) return false;
  if (auto s =
          event_body_from_value_with(a->record(), j, alternatives_.ops().emplace(value, index));
      !s)
    return in.fail(s.error().kind(), s.error().sentence());
  in.leave();
  return true;
}

nlohmann::json InternallyTaggedCodec::schema(SchemaBuilder& builder) const {
  return builder.reference(*this);
}

void InternallyTaggedCodec::set_description(std::string_view kind, std::string description) {
  std::size_t index = 0;
  if (!alternatives_.by_name(kind, index)) core::fail("no kind to describe: " + std::string(kind));
  descriptions_[index] = std::move(description);
}

nlohmann::json InternallyTaggedCodec::definition_body(SchemaBuilder& builder) const {
  nlohmann::json alternatives = nlohmann::json::array();
  for (std::size_t i = 0; i < alternatives_.alternatives().size(); ++i) {
    const auto& a = alternatives_.alternatives()[i];
    nlohmann::json body;
    if (a.record().is_variant_content()) {
      body = a.record().definition_body(builder);
    } else {
      // A shared record is only referenced, so the tag goes beside the $ref and the definition
      // other schemas point to stays untouched.
      body = builder.reference(a.record());
      body["type"] = "object";
    }
    if (!descriptions_[i].empty()) body["description"] = descriptions_[i];
    body["properties"][tag_] = {{"type", "string"}, {"const", a.name}};
    // The tag leads and the record's own keys follow: tag `kind` with required ["x"] gives
    // ["kind","x"]. The old list is read from the body before the new one replaces it.
    nlohmann::json required = nlohmann::json::array({tag_});
    if (const auto it = body.find("required"); it != body.end())
      for (const auto& key : *it) required.push_back(key);
    body["required"] = std::move(required);
    alternatives.push_back(std::move(body));
  }
  nlohmann::json body = {{"oneOf", std::move(alternatives)}};
  if (!description_.empty()) body["description"] = description_;
  return body;
}

}  // namespace veltrix::json
