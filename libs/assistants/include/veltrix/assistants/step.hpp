#pragma once
// Step: what the caller does after connecting or disconnecting an assistant.
// JSON form: {"kind": ..., then the kind's one payload member}, compact:
//   {"kind":"open","target":"cursor://..."}  open it with the system
//   {"kind":"done"}                          nothing more to do
//   {"kind":"snippet","text":"..."}          show it for the user to paste
//   {"kind":"manual"}                        the user removes it in the application

#include <string>
#include <variant>

#include "veltrix/json/codec.hpp"

namespace veltrix::assistants {

namespace step {
struct Open {
  std::string target;
  friend bool operator==(const Open&, const Open&) = default;
};
struct Done {
  friend bool operator==(const Done&, const Done&) = default;
};
struct Snippet {
  std::string text;
  friend bool operator==(const Snippet&, const Snippet&) = default;
};
struct Manual {
  friend bool operator==(const Manual&, const Manual&) = default;
};
const json::Codec& json_codec(const Open*);
const json::Codec& json_codec(const Done*);
const json::Codec& json_codec(const Snippet*);
const json::Codec& json_codec(const Manual*);
}  // namespace step

struct Step : std::variant<step::Open, step::Done, step::Snippet, step::Manual> {
  using variant::variant;
};
const json::Codec& json_codec(const Step*);

}  // namespace veltrix::assistants
