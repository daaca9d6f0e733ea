#include "veltrix/rdm/pid/text/stored.hpp"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

#include "pid/text/utf8.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/json/sink.hpp"
#include "veltrix/json/text_reader.hpp"
#include "veltrix/rdm/pid/text/device_text.hpp"
#include "veltrix/rdm/pid/text/read_back.hpp"

namespace veltrix::rdm::pid::text::stored {

std::string verbatim(std::span<const std::uint8_t> bytes) {
  std::string shown = decode_verbatim_text(bytes).shown;
  if (shown.size() > kProseMax) shown.resize(kProseMax);  // ASCII: any cut is a boundary
  return shown;
}

std::string verbatim(std::string_view stored) {
  return verbatim({reinterpret_cast<const std::uint8_t*>(stored.data()), stored.size()});
}

std::optional<std::string> read_back_hex(std::string_view stored) {
  if (stored.size() > kHexMax) return std::nullopt;
  for (char c : stored) {
    const bool ok =
        c == ' ' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    if (!ok) return std::nullopt;
  }
  return std::string(stored);
}

namespace {

// A rule: read as the carrier type by its own codec, then cleaned into the
// member. Written and described as the member's plain type.
template <class T, class Carrier = T>
class RuleCodec final : public json::Codec {
 public:
  using Fix = std::function<void(Carrier&&, T&)>;

  RuleCodec(const json::Codec& carrier, const json::Codec& written, Fix fix)
      : carrier_(carrier), written_(written), fix_(std::move(fix)) {}

  std::string expected() const override { return carrier_.expected(); }
  void write(json::Sink& out, const void* v) const override { written_.write(out, v); }
  bool read_text(json::TextReader& in, void* v) const override {
    Carrier c{};
    if (!carrier_.read_text(in, &c)) return false;
    fix_(std::move(c), *static_cast<T*>(v));
    return true;
  }
  bool read_value(json::ValueReader& in, const nlohmann::json& from, void* v) const override {
    Carrier c{};
    if (!carrier_.read_value(in, from, &c)) return false;
    fix_(std::move(c), *static_cast<T*>(v));
    return true;
  }
  nlohmann::json schema(json::SchemaBuilder& b) const override { return written_.schema(b); }
  bool nullable() const override { return written_.nullable(); }
  bool is_empty(const void* v) const override { return written_.is_empty(v); }
  void set_none(void* v) const override { written_.set_none(v); }
  void clean(void* v, const json::Cleaner& c) const override { written_.clean(v, c); }

 private:
  const json::Codec& carrier_;
  const json::Codec& written_;
  Fix fix_;
};

using Str = std::string;
using OptStr = std::optional<std::string>;
using Strs = std::vector<std::string>;
using OptStrs = std::optional<Strs>;

template <class T>
RuleCodec<T> same(std::function<void(T&&, T&)> fix) {
  return RuleCodec<T>(json::codec_of<T>(), json::codec_of<T>(), std::move(fix));
}

// The cleaned forms, reusing the string read when nothing changes.
void note_in_place(std::string& s) {
  Cleaned c = read_back_note(s);
  if (c.changed()) s = std::move(c).into_string();
}

void prose_in_place(std::string& s) {
  Cleaned c = without_layout_controls(s);
  if (c.changed()) s = std::move(c).into_string();
  if (s.size() > kProseMax) s.resize(utf8::floor_boundary(s, kProseMax));
}

void json_in_place(std::string& s) {
  Cleaned c = read_back_json(s);
  if (c.changed()) s = std::move(c).into_string();
}

std::string device_text(const std::string& s, std::size_t cap) {
  return Text::read_back(s, cap).shown;
}

// [number, note]: exactly two elements, an unsigned 16-bit number and a string.
class NumberedNoteCodec final : public json::Codec {
 public:
  static constexpr const char* kExpected = "a tuple of size 2";

  std::string expected() const override { return kExpected; }
  void write(json::Sink& out, const void* v) const override {
    const auto& n = *static_cast<const NumberedNote*>(v);
    out.begin_array();
    number_.write(out, &n.first);
    string_.write(out, &n.second);
    out.end_array();
  }
  bool read_text(json::TextReader& in, void* v) const override {
    auto& n = *static_cast<NumberedNote*>(v);
    const int c = in.peek();
    if (c < 0) return in.syntax_peek("EOF while parsing a value");
    if (c != '[') return in.invalid_type(kExpected);
    if (!in.enter()) return false;
    in.eat();
    bool first = true, ok = true;
    for (int i = 0; ok && i < 2; ++i) {
      const int k = in.next_element(first);
      if (k < 0) {
        ok = false;
      } else if (k == 0) {
        ok = in.fail_unplaced(json::Error::Kind::InvalidLength, length_sentence(i));
      } else {
        ok = i == 0 ? number_.read_text(in, &n.first) : string_.read_text(in, &n.second);
      }
    }
    in.leave();
    return in.finish_array(ok);  // a third element: "trailing characters"
  }
  bool read_value(json::ValueReader& in, const nlohmann::json& j, void* v) const override {
    auto& n = *static_cast<NumberedNote*>(v);
    if (!j.is_array()) return in.invalid_type(j, kExpected);
    if (j.size() < 2) return in.fail(json::Error::Kind::InvalidLength, length_sentence(j.size()));
    if (!number_.read_value(in, j[0], &n.first)) return false;
    if (!string_.read_value(in, j[1], &n.second)) return false;
    if (j.size() > 2)
      return in.fail(
          json::Error::Kind::InvalidLength,
          "invalid length " + std::to_string(j.size()) + ", expected fewer elements in array");
    return true;
  }
  nlohmann::json schema(json::SchemaBuilder& b) const override {
    return {{"type", "array"},
            {"prefixItems", {number_.schema(b), string_.schema(b)}},
            {"minItems", 2},
            {"maxItems", 2}};
  }

 private:
  static std::string length_sentence(std::size_t n) {
    return "invalid length " + std::to_string(n) + ", expected " + kExpected;
  }

  const json::Codec& number_ = json::codec_of<std::uint16_t>();
  const json::Codec& string_ = json::codec_of<std::string>();
};

// One codec per cap, made on first use and kept for the life of the program
// (declarations hold references to them).
template <class Make>
const json::Codec& per_cap(std::size_t cap, Make make) {
  static std::mutex mutex;
  static std::map<std::size_t, std::unique_ptr<json::Codec>> made;
  const std::lock_guard lock(mutex);
  auto& slot = made[cap];
  if (!slot) slot = make(cap);
  return *slot;
}

}  // namespace

const json::Codec& one() {
  static const auto codec = same<Str>([](Str&& s, Str& out) { out = device_text(s, kLabelMax); });
  return codec;
}

const json::Codec& opt(std::size_t cap) {
  return per_cap(cap, [](std::size_t cap) -> std::unique_ptr<json::Codec> {
    return std::make_unique<RuleCodec<OptStr>>(json::codec_of<OptStr>(), json::codec_of<OptStr>(),
                                               [cap](OptStr&& s, OptStr& out) {
                                                 out.reset();
                                                 if (s) out = device_text(*s, cap);
                                               });
  });
}

const json::Codec& opt_text(std::size_t cap) {
  using OptText = std::optional<Text>;
  return per_cap(cap, [](std::size_t cap) -> std::unique_ptr<json::Codec> {
    return std::make_unique<RuleCodec<OptText, OptStr>>(
        json::codec_of<OptStr>(), json::codec_of<OptText>(), [cap](OptStr&& s, OptText& out) {
          out.reset();
          if (s) out = Text::read_back(*s, cap);
        });
  });
}

const json::Codec& tag() {
  static const auto codec = same<Str>([](Str&& s, Str& out) { out = verbatim(s); });
  return codec;
}

const json::Codec& vec_tag() {
  static const auto codec = same<Strs>([](Strs&& list, Strs& out) {
    for (auto& s : list) s = verbatim(s);
    out = std::move(list);
  });
  return codec;
}

const json::Codec& note() {
  static const auto codec = same<Str>([](Str&& s, Str& out) {
    note_in_place(s);
    out = std::move(s);
  });
  return codec;
}

const json::Codec& opt_note() {
  static const auto codec = same<OptStr>([](OptStr&& s, OptStr& out) {
    if (s) note_in_place(*s);
    out = std::move(s);
  });
  return codec;
}

const json::Codec& numbered_notes() {
  using Notes = std::vector<NumberedNote>;
  static const NumberedNoteCodec element;
  static const json::ListCodec list = json::list_codec<Notes>(element);
  static const RuleCodec<Notes> codec(list, list, [](Notes&& notes, Notes& out) {
    for (auto& n : notes) note_in_place(n.second);
    out = std::move(notes);
  });
  return codec;
}

const json::Codec& prose() {
  static const auto codec = same<Str>([](Str&& s, Str& out) {
    prose_in_place(s);
    out = std::move(s);
  });
  return codec;
}

const json::Codec& opt_prose() {
  static const auto codec = same<OptStr>([](OptStr&& s, OptStr& out) {
    if (s) prose_in_place(*s);
    out = std::move(s);
  });
  return codec;
}

const json::Codec& vec_prose() {
  static const auto codec = same<Strs>([](Strs&& list, Strs& out) {
    for (auto& s : list) prose_in_place(s);
    out = std::move(list);
  });
  return codec;
}

const json::Codec& opt_vec_prose() {
  static const auto codec = same<OptStrs>([](OptStrs&& list, OptStrs& out) {
    if (list)
      for (auto& s : *list) prose_in_place(s);
    out = std::move(list);
  });
  return codec;
}

const json::Codec& hex() {
  static const auto codec =
      same<Str>([](Str&& s, Str& out) { out = read_back_hex(s).value_or(std::string()); });
  return codec;
}

const json::Codec& opt_hex() {
  static const auto codec = same<OptStr>([](OptStr&& s, OptStr& out) {
    out.reset();
    if (s) out = read_back_hex(*s);
  });
  return codec;
}

const json::Codec& opt_json() {
  static const auto codec = same<OptStr>([](OptStr&& s, OptStr& out) {
    out.reset();
    if (!s || s->size() > kProseMax) return;
    json_in_place(*s);
    out = std::move(s);
  });
  return codec;
}

}  // namespace veltrix::rdm::pid::text::stored
