#pragma once
// Help: the bench's help pages for one locale on one machine. It lists the
// topics, gives one page as a complete HTML document (links "help:<id>") or as
// markdown for assistants (links "veltrix://help/<id>"), writes every page to
// a folder, and searches the pages (search/search.hpp).
//
// Pages or passages limited to other platforms are hidden, or, with
// show_all, shown and labelled with the platforms they are for. A Help is a
// small value made for one request; after it is set up it is only read, so
// any number of threads may share it.
//
//   Help help("en-US");
//   for (const TopicInfo& t : help.topics()) ...
//   std::optional<std::string> html = help.page("monitor#trends");

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/help/feature_state.hpp"
#include "veltrix/help/raw_topic.hpp"
#include "veltrix/help/search/hit.hpp"
#include "veltrix/help/shortcode/view.hpp"
#include "veltrix/help/topic_info.hpp"

namespace veltrix::help {

// One page resolved for a Help's view.
struct Document {
  std::string id;
  std::string title;
  std::vector<std::string> features;
  std::string body;                 // markdown, every shortcode resolved, no leading newlines
  std::optional<std::string> note;  // the standing note when the page does not fit the machine
  std::uint32_t weight = 0;
};

// How a listed page is shown.
struct Shown {
  bool available = true;
  std::optional<std::string> reason;
  friend bool operator==(const Shown&, const Shown&) = default;
};

// The first failure of Help::write_pages.
struct WriteError {
  std::filesystem::path path;  // the folder or the file being written
  std::error_code code;
  // "cannot write {path}: {reason}"
  std::string message() const;
};

class Help {
 public:
  // The help of `locale` (kept exactly as given) on this machine: the OS and
  // processor the program was built for.
  explicit Help(std::string locale);
  // The help of `locale` on the machine named by a known OS name and a known
  // processor name.
  Help(std::string locale, std::string os, std::string arch);

  const std::string& locale() const { return locale_; }
  const std::string& os() const { return os_; }
  const std::string& arch() const { return arch_; }
  bool show_all() const { return show_all_; }
  void set_show_all(bool on) { show_all_ = on; }
  // Feature states given by the caller; kept, and read by no operation.
  const std::map<std::string, FeatureState>& features() const { return features_; }
  Help& features(std::map<std::string, FeatureState> states) {
    features_ = std::move(states);
    return *this;
  }

  // All platforms with show_all, else this machine's platform.
  shortcode::View view() const;

  // The pages of the locale (a translation for the whole tag, else for its
  // language, else English), by weight, then title in byte order.
  std::vector<const RawTopic*> localized() const;
  // The localized page named by a page id or link ("monitor",
  // "monitor#trends", "veltrix://help/monitor"); nullptr for none.
  const RawTopic* find(std::string_view id_or_link) const;
  // Both lists admit this machine (an empty list admits every machine).
  bool reaches(std::span<const std::string_view> os, std::span<const std::string_view> arch) const;
  // None when the page fits this machine, else its note ("For macOS only.").
  std::optional<std::string> standing(const RawTopic& page) const;
  // None when the page is not listed.
  std::optional<Shown> shown(const RawTopic& page) const;

  std::vector<TopicInfo> topics() const;
  // The page as a complete HTML document.
  std::optional<std::string> page(std::string_view id_or_link) const;
  std::optional<Document> document(std::string_view id_or_link) const;
  // "# {title}", the note quoted when there is one, then the body.
  std::optional<std::string> markdown(std::string_view id_or_link) const;
  // Writes "{id}.html" for every localized page, its "help:" links turned
  // into links between the files, then "index.html" listing the topics.
  // Files of other names in the folder are left alone.
  Status<WriteError> write_pages(const std::filesystem::path& folder) const;

  // The hits for `query`, best first, at most one per page.
  std::vector<search::Hit> search(std::string_view query) const;

 private:
  std::string locale_;
  std::string os_;
  std::string arch_;
  std::map<std::string, FeatureState> features_;
  bool show_all_ = false;
};

// `text` with "&", "<", ">" and the double quote escaped for HTML.
std::string escape(std::string_view text);

}  // namespace veltrix::help
