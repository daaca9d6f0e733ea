/*
 * Reads the compiled-in, tab-separated video list once, on first use, and answers lookups from it.
 * One row gives the host that links start with; the others give a name and two more fields.
 */
#include "veltrix/help/shortcode/videos.hpp"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace veltrix::help::shortcode {
namespace resources {
std::string_view videos_tsv();  // data/help/videos.tsv, compiled in
}  // namespace resources

namespace {

// The host is a view into the compiled-in text, not a copy, so that text must outlive the table.
struct Table {
  std::string_view host;
  std::vector<VideoInfo> videos;
};

// The table is built-in data: a malformed line is a build mistake, caught by
// the first test that reads it.
[[noreturn]] void malformed(std::string_view line) {
  std::fprintf(stderr, "videos.tsv: malformed line \"%.*s\"\n", static_cast<int>(line.size()),
               line.data());
  std::abort();
}

Table load() {
  Table t;
  std::string_view rest = resources::videos_tsv();
  while (!rest.empty()) {
    const std::size_t nl = rest.find('\n');
    const std::string_view line = rest.substr(0, nl);
    // The last line may lack a newline; everything left is then consumed, which ends the loop.
    rest.remove_prefix(nl == std::string_view::npos ? rest.size() : nl + 1);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t a = line.find('\t');
    if (a == std::string_view::npos) malformed(line);
    // Tested before the second tab is looked for, because a host row has only one. If there are
    // several, the last one wins.
    if (line.substr(0, a) == "host") {
      t.host = line.substr(a + 1);
      continue;
    }
    const std::size_t b = line.find('\t', a + 1);
    if (b == std::string_view::npos) malformed(line);
    // The third field takes the rest of the line, further tabs included.
    t.videos.push_back({line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)});
  }
  return t;
}

const Table& table() {
  static const Table t = load();
  return t;
}

}  // namespace

std::string_view video_host() {
  return table().host;
}

std::span<const VideoInfo> videos() {
  return table().videos;
}

std::optional<VideoInfo> find_video(std::string_view name) {
  // A linear scan in file order, so the first of two equal names is the one found.
  for (const auto& v : table().videos) {
    if (v.name == name) return v;
  }
  return std::nullopt;
}

}  // namespace veltrix::help::shortcode
