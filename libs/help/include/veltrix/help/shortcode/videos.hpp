#pragma once
// The demonstration videos a page can name with the "video" shortcode: a
// fixed table (data/help/videos.tsv, compiled in) of names, ids on the video
// host and titles.

#include <optional>
#include <span>
#include <string_view>

namespace veltrix::help::shortcode {

struct VideoInfo {
  std::string_view name;
  std::string_view id;
  std::string_view title;
};

// The video host's address prefix; a video's address is this followed by its id.
std::string_view video_host();
// Every video, in the table's order.
std::span<const VideoInfo> videos();
std::optional<VideoInfo> find_video(std::string_view name);

}  // namespace veltrix::help::shortcode
