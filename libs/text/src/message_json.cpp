// The JSON forms of Arg, Args, Message and Sentence, and the reader of stored
// argument maps.

#include <cstdint>
#include <limits>

#include "veltrix/text/message.hpp"
#include "veltrix/text/read_back_args.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/json/text_reader.hpp"
#include "veltrix/json/value_reader.hpp"
#include "veltrix/rdm/pid/text/read_back.hpp"

namespace veltrix::text {
namespace {

// Shared by both readers, so text and parsed JSON are refused in the same words.
constexpr const char* kNotAnArg = "data did not match any variant of untagged enum Arg";

constexpr const char* kArgDescription =
    "One parameter of a message. Numbers stay numbers so a platform can\n"
    "re-format them; a text argument is a value the message selects on\n"
    "(`standby`, `warning`) or quotes verbatim (a fixture's own label).";
constexpr const char* kMessageDescription =
    "A sentence by id: what to say and the values to say it with. Rendered\n"
    "through [`Message::render`] in a locale; carried on the wire next to\n"
    "the rendered text so a reader can render it again in another.";
constexpr const char* kSentenceDescription =
    "A message and the text it rendered to, as every core sentence travels:\n"
    "`{ id, args, text }`. Read `text` (it derefs to it, so a `Sentence`\n"
    "compares and prints as its text); keep `id` and `args` to render it\n"
    "again elsewhere.";

// Keeps a number an integer where int64 can hold it. 9223372036854775807 stays an Int;
// 9223372036854775808 is one too many and becomes a Float, which may round large values.
Arg from_number(const json::Number& n) {
  switch (n.kind) {
    case json::Number::Kind::Unsigned:
      if (n.u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return Arg(static_cast<std::int64_t>(n.u));
      return Arg(static_cast<double>(n.u));
    case json::Number::Kind::Signed:
      return Arg(n.i);
    case json::Number::Kind::Float:
      break;
  }
  return Arg(n.f);
}

// Maps an Arg to a bare JSON value with no tag: the JSON type alone decides the kind on reading.
// Booleans, null, arrays and objects are refused by both readers.
class ArgCodec final : public json::Codec {
 public:
  std::string expected() const override { return "untagged enum Arg"; }

  void write(json::Sink& out, const void* value) const override {
    const Arg& a = *static_cast<const Arg*>(value);
    switch (a.kind()) {
      case Arg::Kind::Int:
        out.integer(a.as_int());
        return;
      case Arg::Kind::Float:
        out.number(a.as_float());
        return;
      case Arg::Kind::Text:
        out.string(a.as_text());
        return;
    }
  }

  bool read_text(json::TextReader& in, void* value) const override {
    Arg& a = *static_cast<Arg*>(value);
    // A negative result means the input has ended, so it is tested before any comparison with a
    // character.
    const int c = in.peek();
    if (c < 0) return in.syntax_peek("EOF while parsing a value");
    if (c == '"') {
      in.eat();
      std::string s;
      if (!in.parse_string(s)) return false;
      a = Arg(std::move(s));
      return true;
    }
    // The first character is only peeked at, not eaten, because parse_number needs the sign or
    // digit as part of the number.
    if (c == '-' || (c >= '0' && c <= '9')) {
      json::Number n;
      if (!in.parse_number(n)) return false;
      a = from_number(n);
      return true;
    }
    // The whole value is looked at before it is refused.
    if (!in.skip_value()) return false;
    // Reached only when the value could be skipped; otherwise the failure of skip_value is the one
    // returned.
    return in.fail(json::Error::Kind::Custom, kNotAnArg);
  }

  bool read_value(json::ValueReader& in, const nlohmann::json& from, void* value) const override {
    Arg& a = *static_cast<Arg*>(value);
    // Must come before the is_number_integer test, which is also true for unsigned numbers. In the
    // other order a value above the int64 range would be converted to int64 instead of going
    // through from_number.
    if (from.is_number_unsigned()) {
      a = from_number({json::Number::Kind::Unsigned, from.get<std::uint64_t>(), 0, 0});
    } else if (from.is_number_integer()) {
      a = Arg(from.get<std::int64_t>());
    } else if (from.is_number_float()) {
      a = Arg(from.get<double>());
    } else if (from.is_string()) {
      a = Arg(from.get<std::string>());
    } else {
      return in.fail(json::Error::Kind::Custom, kNotAnArg);
    }
    return true;
  }

  // Gives a reference to the shared definition; the alternatives themselves are spelled out once
  // in definition_body.
  nlohmann::json schema(json::SchemaBuilder& builder) const override {
    return builder.reference(*this);
  }
  std::string_view definition_name() const override { return "Arg"; }
  // The written form also allows null: a float that is not finite (a sensor
  // reading NaN) is written so.
  nlohmann::json definition_body(json::SchemaBuilder& builder) const override {
    auto kinds = nlohmann::json::array({{{"type", "integer"}, {"format", "int64"}},
                                        {{"type", "number"}, {"format", "double"}},
                                        {{"type", "string"}}});
    // Neither reader accepts null, so it is added to the written form alone.
    if (builder.form() == json::SchemaForm::Written) kinds.push_back({{"type", "null"}});
    return {{"anyOf", std::move(kinds)}, {"description", kArgDescription}};
  }

  // Only text goes through the cleaner; numbers keep their value and kind.
  void clean(void* value, const json::Cleaner& cleaner) const override {
    Arg& a = *static_cast<Arg*>(value);
    if (a.is_text()) a = Arg(cleaner(a.as_text()));
  }
};

}  // namespace

// The one cleaning rule for stored text here: the records below name it for their fields, and the
// two read_back functions pass it to the Args codec. The result is bounded by kProseMax.
std::string clean_stored_prose(std::string text) {
  return rdm::pid::text::read_back_prose(text, rdm::pid::text::kProseMax);
}

// The pointer only selects the overload by type and its value is not used. The codec is built on
// the first call and lives until the program ends, so the reference may be kept.
const json::Codec& json_codec(const Arg*) {
  static const ArgCodec codec;
  return codec;
}

// Values go through the Arg codec above, so its rules on kinds hold for each argument in the map.
const json::Codec& json_codec(const Args*) {
  static const json::MapCodec codec(json::codec_ref<Arg>(), json::detail::map_ops<Args>());
  return codec;
}

// args is marked as defaulted while id is not. Both name clean_stored_prose as their cleaner.
const json::Codec& json_codec(const Message*) {
  static const auto record = json::Record<Message>("Message", kMessageDescription)
                                 .field("id", &Message::id_)
                                 .clean(&clean_stored_prose)
                                 .field("args", &Message::args_)
                                 .defaulted()
                                 .clean(&clean_stored_prose);
  return record;
}

// text is a stored field like the others: reading a Sentence takes the text as it was written and
// does not render it again, so it keeps the language it was first rendered in.
const json::Codec& json_codec(const Sentence*) {
  static const auto record = json::Record<Sentence>("Sentence", kSentenceDescription)
                                 .field("id", &Sentence::id_)
                                 .clean(&clean_stored_prose)
                                 .field("args", &Sentence::args_)
                                 .defaulted()
                                 .clean(&clean_stored_prose)
                                 .field("text", &Sentence::text_)
                                 .clean(&clean_stored_prose);
  return record;
}

// Cleaning is a separate pass, made in place on the finished map and only after the read
// succeeded. On failure the reader's error is handed on and no partial map is returned.
Result<Args, json::Error> read_back_args_text(std::string_view json_text) {
  auto r = json::read<Args>(json_text);
  if (!r) return std::move(r).error();
  json::codec_of<Args>().clean(&*r, &clean_stored_prose);
  return std::move(*r);
}

// The same two steps for JSON that is already parsed. Keep it in line with read_back_args_text, so
// that a stored map is cleaned alike by either route.
Result<Args, json::Error> read_back_args(const nlohmann::json& value) {
  auto r = json::from_value<Args>(value);
  if (!r) return std::move(r).error();
  json::codec_of<Args>().clean(&*r, &clean_stored_prose);
  return std::move(*r);
}

}  // namespace veltrix::text
