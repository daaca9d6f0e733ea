// compile_pages OUTPUT.cpp PAGE.md...
//
// Compiles the help page sources (data/help/<lang>/<id>.md: a front matter of
// id, title, weight and optional os, arch and features lines between "---"
// lines, then the markdown body) into a C++ source defining
// veltrix::help::compiled_pages(). For every page it resolves the body for
// the seven views with "help:" links and renders each to HTML with CommonMark
// (safe mode; level-2 and level-3 headings get their anchor as id), cuts the
// body into searchable sections of plain text, and stores equal HTML bodies
// once. A body that does not resolve, a link to a missing page or heading, or
// a malformed front matter stops the build with the reason.

#include <cmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "veltrix/core/utf8.hpp"
#include "veltrix/help/anchor.hpp"
#include "veltrix/help/raw_topic.hpp"
#include "veltrix/help/shortcode/piece.hpp"
#include "veltrix/help/shortcode/resolve.hpp"
#include "veltrix/help/shortcode/videos.hpp"

namespace {

namespace sc = veltrix::help::shortcode;

struct Failure {
  std::string message;
};

struct Section {
  std::vector<std::string> os;
  std::vector<std::string> arch;
  std::string text;
  std::optional<std::string> heading;
  std::optional<std::string> anchor;
};

struct Page {
  std::string path;
  std::string lang;
  std::string id;
  std::string title;
  unsigned long weight = 0;
  std::vector<std::string> features;
  std::vector<std::string> os;
  std::vector<std::string> arch;
  std::string body;
  std::vector<Section> sections;
  std::vector<std::string> views;  // HTML per view
  std::set<std::string> anchors;   // of level-2 and level-3 headings
  std::vector<std::string> refs;
};

[[noreturn]] void fail(const Page& page, const std::string& why) {
  throw Failure{"help page " + page.path + ": " + why};
}

std::vector<std::string> split_words(std::string_view s) {
  std::vector<std::string> out;
  std::istringstream in{std::string(s)};
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// ---- markdown helpers (cmark)

struct Doc {
  cmark_node* root;
  explicit Doc(std::string_view md)
      : root(cmark_parse_document(md.data(), md.size(), CMARK_OPT_DEFAULT)) {}
  ~Doc() { cmark_node_free(root); }
  Doc(const Doc&) = delete;
  Doc& operator=(const Doc&) = delete;
};

std::string collapse_white_space(std::string_view s) {
  std::string out;
  bool space = false;
  for (std::size_t at = 0; at < s.size();) {
    const auto d = veltrix::core::utf8::decode(s, at);
    if (d.well_formed() && veltrix::core::utf8::is_white_space(d.code)) {
      space = true;
    } else {
      if (space && !out.empty()) out += ' ';
      space = false;
      out += s.substr(at, d.size);
    }
    at += d.size;
  }
  return out;
}

// The text of a node and its descendants, markers dropped, links as their text.
std::string plain(cmark_node* node) {
  std::string out;
  cmark_iter* it = cmark_iter_new(node);
  for (cmark_event_type ev; (ev = cmark_iter_next(it)) != CMARK_EVENT_DONE;) {
    cmark_node* n = cmark_iter_get_node(it);
    const auto type = cmark_node_get_type(n);
    if (ev == CMARK_EVENT_ENTER) {
      switch (type) {
        case CMARK_NODE_TEXT:
        case CMARK_NODE_CODE:
        case CMARK_NODE_CODE_BLOCK:
        case CMARK_NODE_HTML_INLINE:
          out += cmark_node_get_literal(n);
          break;
        case CMARK_NODE_SOFTBREAK:
        case CMARK_NODE_LINEBREAK:
          out += ' ';
          break;
        default:
          break;
      }
    }
    if ((ev == CMARK_EVENT_EXIT || cmark_node_first_child(n) == nullptr) &&
        type >= CMARK_NODE_FIRST_BLOCK && type <= CMARK_NODE_LAST_BLOCK) {
      out += ' ';
    }
  }
  cmark_iter_free(it);
  return collapse_white_space(out);
}

std::string plain_markdown(std::string_view md) {
  Doc doc(md);
  return plain(doc.root);
}

// HTML of resolved markdown; level-2 and level-3 headings carry their anchor.
std::string render_html(const Page& page, std::string_view md, std::set<std::string>* anchors) {
  Doc doc(md);
  std::vector<cmark_node*> headings;
  cmark_iter* it = cmark_iter_new(doc.root);
  for (cmark_event_type ev; (ev = cmark_iter_next(it)) != CMARK_EVENT_DONE;) {
    cmark_node* n = cmark_iter_get_node(it);
    if (ev == CMARK_EVENT_ENTER && cmark_node_get_type(n) == CMARK_NODE_HEADING) {
      const int level = cmark_node_get_heading_level(n);
      if (level == 2 || level == 3) headings.push_back(n);
    }
  }
  cmark_iter_free(it);
  for (cmark_node* h : headings) {
    const std::string text = plain(h);
    for (const char c : text) {
      if (static_cast<unsigned char>(c) >= 0x80)
        fail(page, "heading \"" + text + "\" is not ASCII");
    }
    const std::string id = veltrix::help::anchor(text);
    if (anchors != nullptr) anchors->insert(id);
    char* rendered = cmark_render_html(h, CMARK_OPT_DEFAULT);
    std::string html = rendered;
    free(rendered);
    // "<hN>...</hN>\n" becomes "<hN id=\"...\">...</hN>".
    while (!html.empty() && html.back() == '\n') html.pop_back();
    html.insert(3, " id=\"" + id + "\"");
    cmark_node* custom = cmark_node_new(CMARK_NODE_CUSTOM_BLOCK);
    cmark_node_set_on_enter(custom, html.c_str());
    cmark_node_set_on_exit(custom, "");
    cmark_node_insert_before(h, custom);
    cmark_node_unlink(h);
    cmark_node_free(h);
  }
  char* rendered = cmark_render_html(doc.root, CMARK_OPT_DEFAULT);
  std::string html = rendered;
  free(rendered);
  return html;
}

// ---- pages

// Markdown of pieces outside blocks: links with "help:", videos as their title.
std::string flatten(const Page& page, std::string_view md, std::vector<sc::Block>* blocks) {
  auto pieces = sc::parse(md);
  if (!pieces) fail(page, pieces.error().message());
  std::string out;
  for (const auto& p : *pieces) {
    if (const auto* t = std::get_if<sc::Text>(&p)) {
      out += t->text;
    } else if (const auto* r = std::get_if<sc::Ref>(&p)) {
      out += "help:" + r->target;
    } else if (const auto* v = std::get_if<sc::Video>(&p)) {
      if (const auto info = sc::find_video(v->name)) out += info->title;
    } else if (blocks != nullptr) {
      blocks->push_back(std::get<sc::Block>(p));
    }
  }
  return out;
}

void cut_sections(Page& page) {
  // Parts: the introduction, then one per line beginning "## ".
  std::vector<std::pair<std::optional<std::string>, std::string>> parts{{std::nullopt, ""}};
  std::string_view rest = page.body;
  while (!rest.empty()) {
    const std::size_t nl = rest.find('\n');
    const std::string_view line =
        rest.substr(0, nl == std::string_view::npos ? rest.size() : nl + 1);
    rest.remove_prefix(line.size());
    if (line.starts_with("## ")) {
      parts.emplace_back(std::string(line), "");
    } else {
      parts.back().second += line;
    }
  }
  for (auto& [heading_line, md] : parts) {
    std::optional<std::string> heading;
    std::optional<std::string> anchor;
    if (heading_line) {
      heading = plain_markdown(*heading_line);
      anchor = veltrix::help::anchor(*heading);
    }
    std::vector<sc::Block> blocks;
    const std::string rest_md = flatten(page, md, &blocks);
    for (const auto& b : blocks) {
      Section s;
      (b.kind == sc::Kind::Os ? s.os : s.arch) = b.names;
      s.text = plain_markdown(flatten(page, b.content, nullptr));
      s.heading = heading;
      s.anchor = anchor;
      page.sections.push_back(std::move(s));
    }
    Section s;
    s.text = plain_markdown(rest_md);
    s.heading = heading;
    s.anchor = anchor;
    page.sections.push_back(std::move(s));
  }
}

Page read_page(const std::filesystem::path& path) {
  Page page;
  page.path = path.string();
  page.lang = path.parent_path().filename().string();
  std::ifstream in(path, std::ios::binary);
  if (!in) fail(page, "cannot be read");
  std::ostringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  if (!text.starts_with("---\n")) fail(page, "does not begin with a front matter line \"---\"");
  const std::size_t end = text.find("\n---", 3);
  if (end == std::string::npos) fail(page, "front matter is never closed with \"---\"");
  page.body = text.substr(end + 4);
  if (!page.body.starts_with("\n")) fail(page, "front matter must end with a line \"---\"");

  std::istringstream fm(text.substr(4, end - 3));
  bool has_weight = false;
  for (std::string line; std::getline(fm, line);) {
    if (line.empty()) continue;
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) fail(page, "front matter line \"" + line + "\" has no key");
    const std::string key = line.substr(0, colon);
    const std::string value(
        veltrix::core::utf8::trim_white_space(std::string_view(line).substr(colon + 1)));
    if (key == "id") {
      page.id = value;
    } else if (key == "title") {
      page.title = value;
    } else if (key == "weight") {
      try {
        page.weight = std::stoul(value);
      } catch (...) {
        fail(page, "weight \"" + value + "\" is not a number");
      }
      has_weight = true;
    } else if (key == "os" || key == "arch") {
      const auto kind = key == "os" ? sc::Kind::Os : sc::Kind::Arch;
      const auto known = sc::known_names(kind);
      for (const auto& n : split_words(value)) {
        if (std::find(known.begin(), known.end(), n) == known.end())
          fail(page, "unknown " + key + " `" + n + "`");
        (key == "os" ? page.os : page.arch).push_back(n);
      }
    } else if (key == "features") {
      page.features = split_words(value);
    } else {
      fail(page, "unknown front matter key `" + key + "`");
    }
  }
  if (page.id != path.stem().string())
    fail(page, "id \"" + page.id + "\" differs from the file name");
  if (page.id.empty() || page.id.front() == '-' || page.id.back() == '-' ||
      page.id.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") != std::string::npos) {
    fail(page, "id \"" + page.id + "\" is not lower-case words joined by \"-\"");
  }
  if (page.title.empty()) fail(page, "has no title");
  if (!has_weight) fail(page, "has no weight");

  auto pieces = sc::parse(page.body);
  if (!pieces) fail(page, pieces.error().message());
  for (const auto& p : *pieces) {
    if (const auto* r = std::get_if<sc::Ref>(&p)) page.refs.push_back(r->target);
    if (const auto* v = std::get_if<sc::Video>(&p); v && !sc::find_video(v->name)) {
      fail(page, "unknown video `" + v->name + "`");
    }
  }

  for (std::size_t v = 0; v < veltrix::help::kViewCount; ++v) {
    const auto view = v == veltrix::help::kAllView
                          ? sc::View::all()
                          : sc::View::platform(std::string(sc::kOsNames[v / 2]),
                                               std::string(sc::kArchNames[v % 2]));
    auto md = sc::resolve(page.body, view, "help:");
    if (!md) fail(page, md.error().message());
    page.views.push_back(
        render_html(page, *md, v == veltrix::help::kAllView ? &page.anchors : nullptr));
  }
  cut_sections(page);
  return page;
}

void check_links(const std::vector<Page>& pages) {
  for (const Page& page : pages) {
    for (const std::string& target : page.refs) {
      const std::size_t hash = target.find('#');
      const std::string id = target.substr(0, hash);
      const auto to = std::find_if(pages.begin(), pages.end(), [&](const Page& p) {
        return p.lang == page.lang && p.id == id;
      });
      if (to == pages.end()) fail(page, "links to the missing page \"" + id + "\"");
      if (hash != std::string::npos && !to->anchors.contains(target.substr(hash + 1))) {
        fail(page, "links to the missing heading \"" + target + "\"");
      }
    }
  }
}

// ---- output

std::string literal(std::string_view s) {
  std::string out = "\"";
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '"') {
      out += "\\\"";
    } else if (c == '\n') {
      out += "\\n\"\n    \"";
    } else if (c == '?') {
      out += "\\?";
    } else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    } else {
      out += ch;
    }
  }
  return out + "\"sv";
}

class Writer {
 public:
  std::string names(const std::vector<std::string>& list) {
    if (list.empty()) return "{}";
    std::string key;
    for (const auto& n : list) key += n + " ";
    auto [it, fresh] = lists_.emplace(key, "kNames" + std::to_string(lists_.size()));
    if (fresh) {
      decls_ += "constexpr std::string_view " + it->second + "[] = {";
      for (std::size_t i = 0; i < list.size(); ++i) decls_ += (i ? ", " : "") + literal(list[i]);
      decls_ += "};\n";
    }
    return it->second;
  }
  std::string body(const std::string& html) {
    auto [it, fresh] = bodies_.emplace(html, "kBody" + std::to_string(bodies_.size()));
    if (fresh)
      decls_ += "constexpr std::string_view " + it->second + " =\n    " + literal(html) + ";\n";
    return it->second;
  }
  std::string optional(const std::optional<std::string>& s) {
    return s ? literal(*s) : "std::nullopt";
  }

  std::string decls_;
  std::size_t distinct_bodies() const { return bodies_.size(); }

 private:
  std::map<std::string, std::string> lists_;
  std::map<std::string, std::string> bodies_;
};

std::string generate(const std::vector<Page>& pages) {
  Writer w;
  std::string topics;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const Page& p = pages[i];
    const std::string sections = "kSections" + std::to_string(i);
    std::string s = "constexpr RawSection " + sections + "[] = {\n";
    for (const Section& sec : p.sections) {
      s += "    {" + w.names(sec.os) + ", " + w.names(sec.arch) + ",\n     " + literal(sec.text) +
           ",\n     " + w.optional(sec.heading) + ", " + w.optional(sec.anchor) + "},\n";
    }
    s += "};\n";
    std::string views;
    for (const auto& html : p.views) views += (views.empty() ? "" : ", ") + w.body(html);
    const std::string features = w.names(p.features);
    const std::string os = w.names(p.os);
    const std::string arch = w.names(p.arch);
    w.decls_ += s;
    topics += "    {" + literal(p.lang) + ", " + literal(p.id) + ", " + literal(p.title) + ", " +
              features + ", " + os + ", " + arch + ",\n     " + literal(p.body) + ",\n     " +
              sections + ", " + std::to_string(p.weight) + ", {" + views + "}},\n";
  }
  std::string out =
      "// Generated by compile_pages from the help page sources; do not edit.\n"
      "// " +
      std::to_string(pages.size()) + " pages, " + std::to_string(w.distinct_bodies()) +
      " distinct HTML bodies.\n"
      "#include \"veltrix/help/raw_topic.hpp\"\n\n"
      "namespace veltrix::help {\n"
      "namespace {\n"
      "using namespace std::string_view_literals;\n\n";
  out += w.decls_;
  out += "\nconstexpr RawTopic kPages[] = {\n" + topics + "};\n";
  out += "}  // namespace\n\n";
  out += "std::span<const RawTopic> compiled_pages() { return kPages; }\n\n";
  out += "}  // namespace veltrix::help\n";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: compile_pages OUTPUT.cpp PAGE.md...\n");
    return 2;
  }
  try {
    std::vector<Page> pages;
    for (int i = 2; i < argc; ++i) pages.push_back(read_page(argv[i]));
    check_links(pages);
    const std::string out = generate(pages);
    const std::string tmp = std::string(argv[1]) + ".tmp";
    {
      std::ofstream f(tmp, std::ios::binary);
      f << out;
      if (!f) throw Failure{"cannot write " + tmp};
    }
    std::filesystem::rename(tmp, argv[1]);
  } catch (const Failure& f) {
    std::fprintf(stderr, "%s\n", f.message.c_str());
    return 1;
  }
  return 0;
}
