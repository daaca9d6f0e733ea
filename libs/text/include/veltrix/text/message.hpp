#pragma once
// Message: what to say (the id of a sentence of the translation resource) and
// the named values to say it with.
//
//   auto m = Message("status-overtemp").arg("d1", 3).arg("d2", 71);
//   m.render(locale);   // "Sensor 3 over temperature at 71 °C"

#include <string>
#include <string_view>
#include <utility>

#include "veltrix/text/args.hpp"
#include "veltrix/text/locale.hpp"

namespace veltrix::text {

class Message {
 public:
  // A message with an empty id; what a reader starts from.
  Message() = default;
  explicit Message(std::string id) : id_(std::move(id)) {}
  explicit Message(const char* id) : id_(id) {}
  explicit Message(std::string_view id) : id_(id) {}
  Message(std::string id, Args args) : id_(std::move(id)), args_(std::move(args)) {}

  // Adds (or replaces) the argument `name`; chains on a new message.
  [[nodiscard]] Message arg(std::string_view name, Arg value) &&;
  [[nodiscard]] Message arg(std::string_view name, Arg value) const&;

  const std::string& id() const noexcept { return id_; }
  const Args& args() const noexcept { return args_; }
  // The id and the arguments taken out of a message that goes (each once):
  // whoever keeps them (a finding) moves them rather than copies.
  std::string take_id() && noexcept { return std::move(id_); }
  Args take_args() && noexcept { return std::move(args_); }

  // The message's text in `locale`.
  std::string render(const Locale& locale) const;

  friend bool operator==(const Message&, const Message&) = default;

 private:
  friend class Sentence;
  friend const json::Codec& json_codec(const Message*);
  std::string id_;
  Args args_;
};

// JSON form: {"id": ..., "args": {...}}, "args" always written. Read from an
// object (members in any order, others skipped, "args" optional) or an array
// [id, args]; "id" and text arguments are cleaned as stored prose.
const json::Codec& json_codec(const Message*);

}  // namespace veltrix::text
