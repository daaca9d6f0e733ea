#pragma once
// One search result: a page, or a heading on it, with a snippet of the text
// that matched. JSON form, in this key order: "id", "title", "heading" and
// "anchor" (only when the hit points at a heading), "snippet", "available",
// "reason" (only when there is one).

#include <optional>
#include <string>

namespace veltrix::json {
class Codec;
}

namespace veltrix::help::search {

struct Hit {
  std::string id;
  std::string title;
  std::optional<std::string> heading;
  std::optional<std::string> anchor;
  std::string snippet;
  bool available = true;
  std::optional<std::string> reason;
  friend bool operator==(const Hit&, const Hit&) = default;
};

const json::Codec& json_codec(const Hit*);

}  // namespace veltrix::help::search
