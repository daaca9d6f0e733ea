/*
 * Serves the compiled help pages for one locale and one platform. localized() picks one language
 * version per English page, and find(), topics() and write_pages() start from that list. Two paths
 * follow: page() wraps an HTML body rendered beforehand between head() and kTail, while document()
 * resolves the markdown shortcodes on each call and markdown() adds the title and note.
 * write_pages() takes its documents from page() and then turns their links into file links.
 */
#include "veltrix/help/help.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "veltrix/help/shortcode/resolve.hpp"

namespace veltrix::help {
namespace {

// find() strips this prefix and document() puts it before resolved links, so a link taken from the
// markdown can be passed back in.
constexpr std::string_view kLinkPrefix = "veltrix://help/";

// The processor this program was built for.
constexpr std::string_view built_arch() {
#if defined(__aarch64__)
  return "arm64";
#else
  return "x86_64";
#endif
}

constexpr std::string_view kStyle =
    ":root { color-scheme: light dark; --fg: #1d1d1f; --muted: #6e6e73; --rule: #d2d2d7; "
    "--code: #f2f2f5; --note: #fff4d6; --link: #0a64d6; }\n"
    "@media (prefers-color-scheme: dark) {\n"
    "  :root { --fg: #f2f2f7; --muted: #a1a1a6; --rule: #3a3a3c; --code: #2c2c2e; "
    "--note: #3d3420; --link: #5aa9ff; }\n"
    "}\n"
    "html { font: 14px/1.5 system-ui, -apple-system, \"Segoe UI\", Cantarell, sans-serif; "
    "color: var(--fg); background: Canvas; }\n"
    "body { margin: 0; padding: 20px 24px 40px; }\n"
    "article { max-width: 46em; }\n"
    "h1 { font-size: 1.6em; margin: 0 0 0.6em; }\n"
    "h2 { font-size: 1.2em; margin: 1.6em 0 0.4em; padding-bottom: 0.2em; "
    "border-bottom: 1px solid var(--rule); }\n"
    "h3 { font-size: 1.05em; margin: 1.2em 0 0.3em; }\n"
    "p, ul, ol, table { margin: 0 0 0.8em; }\n"
    "li { margin: 0.2em 0; }\n"
    "a { color: var(--link); text-decoration: none; }\n"
    "a:hover { text-decoration: underline; }\n"
    "code { font: 0.92em ui-monospace, \"SF Mono\", Menlo, Consolas, monospace; "
    "background: var(--code); padding: 0.1em 0.3em; border-radius: 4px; }\n"
    "pre { background: var(--code); padding: 0.7em 0.9em; border-radius: 6px; "
    "overflow-x: auto; }\n"
    "pre code { background: none; padding: 0; }\n"
    "table { border-collapse: collapse; }\n"
    "th, td { text-align: left; padding: 0.3em 0.8em 0.3em 0; "
    "border-bottom: 1px solid var(--rule); vertical-align: top; }\n"
    "blockquote { margin: 0 0 0.8em; padding: 0 0 0 0.9em; border-left: 3px solid var(--rule); "
    "color: var(--muted); }\n"
    ".note { background: var(--note); padding: 0.6em 0.9em; border-radius: 6px; }\n";

// Closes the elements that head() leaves open, so the two must change together.
constexpr std::string_view kTail = "</article></body></html>\n";

// Everything of a document before its body; lang and title unescaped.
std::string head(std::string_view lang, std::string_view title) {
  std::string out = "<!DOCTYPE html>\n<html lang=\"" + escape(lang) + "\">";
  out += "<head><meta charset=\"utf-8\">";
  out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">";
  out += "<title>" + escape(title) + "</title>";
  out += "<style>";
  // Goes in unescaped: escape() would turn the quotes around font names into entities, which a
  // style element does not decode.
  out += kStyle;
  out += "</style></head><body><article>\n";
  out += "<h1>" + escape(title) + "</h1>\n";
  return out;
}

// Every href="help:{target}" becomes a link to the page's file.
std::string link_files(std::string_view html) {
  // Turns "help:monitor#trends" into "monitor.html#trends": the extension goes before the hash so
  // that the fragment still names a heading.
  constexpr std::string_view kHref = "href=\"help:";
  std::string out;
  std::size_t at = 0;
  while (true) {
    const std::size_t h = html.find(kHref, at);
    if (h == std::string_view::npos) break;
    const std::size_t value = h + kHref.size();
    const std::size_t close = html.find('"', value);
    if (close == std::string_view::npos) break;
    out += html.substr(at, h - at);
    out += "href=\"";
    const std::string_view target = html.substr(value, close - value);
    const std::size_t hash = target.find('#');
    if (hash == std::string_view::npos) {
      out += target;
      out += ".html";
    } else {
      out += target.substr(0, hash);
      out += ".html";
      out += target.substr(hash);
    }
    // Resumes on the closing quote, not after it, so that the next copy writes it out.
    at = close;
  }
  out += html.substr(at);
  return out;
}

Status<WriteError> write_file(const std::filesystem::path& path, std::string_view text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return WriteError{path, std::error_code(errno, std::generic_category())};
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // Saved before fclose, which may overwrite errno. fclose stands first in the condition so that
  // the file is closed even after a short write; it also reports errors that appear only when
  // buffered bytes are flushed.
  const int write_errno = errno;
  if (std::fclose(f) != 0 || !written) {
    return WriteError{path,
                      std::error_code(written ? errno : write_errno, std::generic_category())};
  }
  return Unit{};
}

// Used only for a page that does not reach this machine, so at least one list has names. Limits of
// "macos" and "x86_64" give "For macOS, Intel/AMD only."
std::string note_text(const RawTopic& page) {
  std::string labels;
  for (const auto names : {page.os, page.arch}) {
    for (const auto& n : names) {
      if (!labels.empty()) labels += ", ";
      labels += shortcode::label(n);
    }
  }
  return "For " + labels + " only.";
}

bool admits(std::span<const std::string_view> list, std::string_view name) {
  return list.empty() || std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

std::string WriteError::message() const {
  return "cannot write " + path.string() + ": " + code.message();
}

Help::Help(std::string locale) : Help(std::move(locale), "linux", std::string(built_arch())) {}

Help::Help(std::string locale, std::string os, std::string arch)
    : locale_(std::move(locale)), os_(std::move(os)), arch_(std::move(arch)) {}

shortcode::View Help::view() const {
  return show_all_ ? shortcode::View::all() : shortcode::View::platform(os_, arch_);
}

// The English pages decide which ids exist, so a translation whose id has no English page does not
// appear. For locale "de-AT" each id is looked up as "de-AT", then as "de", and then the English
// page is taken. The pointers lead into the compiled table, so they outlive the returned vector.
std::vector<const RawTopic*> Help::localized() const {
  const std::string_view whole = locale_;
  const std::string_view language = whole.substr(0, whole.find_first_of("_-"));
  const auto pages = compiled_pages();
  std::vector<const RawTopic*> out;
  for (const RawTopic& english : pages) {
    if (english.lang != "en") continue;
    const RawTopic* chosen = nullptr;
    for (const std::string_view want : {whole, language}) {
      for (const RawTopic& p : pages) {
        if (p.id == english.id && p.lang == want) {
          chosen = &p;
          break;
        }
      }
      if (chosen != nullptr) break;
    }
    out.push_back(chosen != nullptr ? chosen : &english);
  }
  // Stable, so pages equal in weight and title keep their compiled order.
  std::stable_sort(out.begin(), out.end(), [](const RawTopic* a, const RawTopic* b) {
    if (a->weight != b->weight) return a->weight < b->weight;
    return a->title < b->title;
  });
  return out;
}

const RawTopic* Help::find(std::string_view id_or_link) const {
  if (id_or_link.starts_with(kLinkPrefix)) id_or_link.remove_prefix(kLinkPrefix.size());
  id_or_link = id_or_link.substr(0, id_or_link.find('#'));
  for (const RawTopic* p : localized()) {
    if (p->id == id_or_link) return p;
  }
  return nullptr;
}

bool Help::reaches(std::span<const std::string_view> os,
                   std::span<const std::string_view> arch) const {
  return admits(os, os_) && admits(arch, arch_);
}

std::optional<std::string> Help::standing(const RawTopic& page) const {
  if (reaches(page.os, page.arch)) return std::nullopt;
  return note_text(page);
}

// standing() ignores show_all_, so the choice between hiding a page that does not fit and listing
// it as unavailable is made here.
std::optional<Shown> Help::shown(const RawTopic& page) const {
  auto note = standing(page);
  if (!note) return Shown{true, std::nullopt};
  if (show_all_) return Shown{false, std::move(note)};
  return std::nullopt;
}

std::vector<TopicInfo> Help::topics() const {
  std::vector<TopicInfo> out;
  for (const RawTopic* p : localized()) {
    if (auto s = shown(*p)) {
      out.push_back(
          {std::string(p->id), std::string(p->title), s->available, std::move(s->reason)});
    }
  }
  return out;
}

std::optional<std::string> Help::page(std::string_view id_or_link) const {
  const RawTopic* p = find(id_or_link);
  if (p == nullptr) return std::nullopt;
  // Must agree with view(), which document() uses, so that the HTML and the markdown show the same
  // passages.
  const std::size_t view = show_all_ ? kAllView : view_index(os_, arch_);
  std::string out = head(p->lang, p->title);
  if (const auto note = standing(*p)) out += "<p class=\"note\">" + escape(*note) + "</p>\n";
  out += p->views[view];
  out += kTail;
  return out;
}

std::optional<Document> Help::document(std::string_view id_or_link) const {
  const RawTopic* p = find(id_or_link);
  if (p == nullptr) return std::nullopt;
  auto body = shortcode::resolve(p->body, view(), kLinkPrefix);
  // A body that fails to parse gives the same empty result as an unknown id.
  if (!body) return std::nullopt;
  std::string text = std::move(*body);
  // "\n\nOpen" becomes "Open"; a body of newlines alone becomes empty.
  text.erase(0, text.find_first_not_of('\n') == std::string::npos ? text.size()
                                                                  : text.find_first_not_of('\n'));
  Document d;
  d.id = p->id;
  d.title = p->title;
  d.features.assign(p->features.begin(), p->features.end());
  d.body = std::move(text);
  d.note = standing(*p);
  d.weight = p->weight;
  return d;
}

std::optional<std::string> Help::markdown(std::string_view id_or_link) const {
  auto d = document(id_or_link);
  if (!d) return std::nullopt;
  std::string out = "# " + d->title + "\n\n";
  if (d->note) out += "> " + *d->note + "\n\n";
  out += d->body;
  return out;
}

Status<WriteError> Help::write_pages(const std::filesystem::path& folder) const {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return WriteError{folder, ec};
  const auto pages = localized();
  for (const RawTopic* p : pages) {
    const auto html = page(p->id);
    // The id comes from localized(), the list find() searches, so page() has a value here. The
    // first failed write ends the loop: files already written stay, and the index is not written.
    if (auto s = write_file(folder / (std::string(p->id) + ".html"), link_files(*html)); !s) {
      return s;
    }
  }
  std::string index = head(locale_, "Veltrix Help");
  index += "<ul>\n";
  // Lists only what topics() shows, so a page for another platform can have a file but no entry
  // here.
  for (const TopicInfo& t : topics()) {
    index += "<li><a href=\"" + escape(t.id) + ".html\">" + escape(t.title) + "</a></li>\n";
  }
  index += "</ul>\n";
  index += kTail;
  return write_file(folder / "index.html", index);
}

// Looks at each input character once, so the ampersands it adds are not escaped again, but text
// already escaped is: "&lt;" becomes "&amp;lt;". Single quotes pass through, so an attribute
// holding the result needs double quotes.
std::string escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace veltrix::help
