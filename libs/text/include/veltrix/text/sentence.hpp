#pragma once
// Sentence: a message together with the text it rendered to, as every
// finding, problem and event travels. It stands for its text wherever text is
// expected; id and args are kept so a reader can render it again elsewhere.

#include <iosfwd>
#include <string>
#include <string_view>

#include "veltrix/text/message.hpp"

namespace veltrix::text {

class Sentence {
 public:
  // Empty id and text; what a reader starts from.
  Sentence() = default;
  // Renders `message` once in `locale`; the id and arguments are kept unchanged
  // (temperature conversion shows only in the text).
  Sentence(Message message, const Locale& locale);
  // A sentence as stored: the text is taken as given, never rendered again.
  Sentence(std::string id, Args args, std::string text)
      : id_(std::move(id)), args_(std::move(args)), text_(std::move(text)) {}

  const std::string& id() const noexcept { return id_; }
  const Args& args() const noexcept { return args_; }
  const std::string& text() const noexcept { return text_; }
  Message message() const { return Message(id_, args_); }

  operator std::string_view() const noexcept {
    return text_;
  }  // NOLINT(google-explicit-constructor)

  // Whether two sentences report the same thing: equal ids and argument maps,
  // whatever locale their texts were rendered in.
  bool same_report(const Sentence& other) const { return id_ == other.id_ && args_ == other.args_; }

  friend bool operator==(const Sentence&, const Sentence&) = default;
  friend bool operator==(const Sentence& s, std::string_view text) { return s.text_ == text; }

 private:
  friend const json::Codec& json_codec(const Sentence*);
  std::string id_;
  Args args_;
  std::string text_;
};

// JSON form: {"id": ..., "args": {...}, "text": ...}, every member always
// written. Read like a message, with "text" required and cleaned as stored
// prose; an array form is [id, args, text].
const json::Codec& json_codec(const Sentence*);

std::ostream& operator<<(std::ostream& os, const Sentence& s);

}  // namespace veltrix::text
