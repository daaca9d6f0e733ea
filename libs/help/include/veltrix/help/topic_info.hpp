#pragma once
// One topic of the help list. JSON form: {"id", "title", "available",
// "reason" (only when there is one)}.

#include <optional>
#include <string>

namespace veltrix::json {
class Codec;
}

namespace veltrix::help {

struct TopicInfo {
  std::string id;
  std::string title;
  bool available = true;
  std::optional<std::string> reason;
  friend bool operator==(const TopicInfo&, const TopicInfo&) = default;
};

const json::Codec& json_codec(const TopicInfo*);

}  // namespace veltrix::help
