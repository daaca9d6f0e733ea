// Settings templates in the store: names, saving with replacement, reading,
// listing and deleting.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "veltrix/core/utf8.hpp"
#include "veltrix/state/atomic/atomic.hpp"
#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/state/files/file_error.hpp"
#include "veltrix/state/files/plain_file.hpp"
#include "veltrix/tasks/template/templates.hpp"
#include "veltrix/state/files/windows_device_name.hpp"
#include "veltrix/json/json.hpp"

namespace veltrix::tasks::template_ {

using state::files::invalid_input;
using state::files::kDocumentCap;
using state::files::read_capped;
using state::files::windows_device_name;


namespace fs = std::filesystem;
using template_::SettingsTemplate;

namespace {

// Folder under the store root that holds the saved documents. save_template, templates and
// delete_template each build their path from it, so they have to keep using the same constant to
// see the same files.
constexpr std::string_view kFolder = "templates";
constexpr std::string_view kSuffix = ".json";

// digits is a minimum width, not a limit: 0x12 with 4 digits gives "0012". A 32-bit value needs at
// most eight hex digits, so with the final zero byte the nine-byte buffer is just enough for
// widths up to 8.
std::string hex(std::uint32_t value, int digits, bool upper) {
  char buf[9];
  std::snprintf(buf, sizeof buf, upper ? "%0*X" : "%0*x", digits, value);
  return buf;
}

// ASCII letters (lower-cased) and digits kept; every run of anything else,
// a whole character at a time, one hyphen; hyphens trimmed at both ends.
std::string slug(std::string_view text) {
  // "Acme Spot 250+" becomes "acme-spot-250-" in the loop and "acme-spot-250" after the trim. Text
  // without a single ASCII letter or digit ends up empty, which template_name has to handle.
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')) {
      out += static_cast<char>(c);
    } else if (c >= 'A' && c <= 'Z') {
      out += static_cast<char>(c - 'A' + 'a');
    } else if (out.empty() || out.back() != '-') {
      out += '-';
    }
    // Continuation bytes of one character add nothing more.
    ++i;
    while (c >= 0x80 && i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  const auto first = out.find_first_not_of('-');
  if (first == std::string::npos) return {};
  return out.substr(first, out.find_last_not_of('-') - first + 1);
}

// Identity is the three ids alone. The names are optional text and can differ between two
// templates of one model, so they don't count when save_template decides whether to replace a
// file.
bool same_model(const SettingsTemplate& a, const SettingsTemplate& b) {
  return a.manufacturer_id == b.manufacturer_id && a.model_id == b.model_id &&
         a.software_version_id == b.software_version_id;
}

// Shared by listing and deleting, so what templates() leaves out because of its name can't be
// removed by delete_template either. The UTF-8 check comes first because the name is handed on as
// text.
bool template_file_name(const fs::path& path) {
  const std::string name = path.filename().string();
  return core::utf8::is_valid(name) && name.ends_with(kSuffix);
}

}  // namespace

std::string template_name(const SettingsTemplate& t) {
  // A missing name is replaced by its id in hex before slugging, so a template with only a model
  // name "Spot" might give "12ab-spot-00000102". The upper-case digits are lowered again by slug.
  const std::string joined = t.manufacturer.value_or(hex(t.manufacturer_id, 4, true)) + "-" +
                             t.model.value_or(hex(t.model_id, 4, true)) + "-" +
                             t.software_version.value_or(hex(t.software_version_id, 8, true));
  std::string name = slug(joined);
  // The slug is empty when all three names are present but hold no ASCII letter or digit. In that
  // case, and for a name Windows reserves for a device, the ids alone make the file name.
  if (!name.empty() && !windows_device_name(name)) return name;
  return hex(t.manufacturer_id, 4, false) + "-" + hex(t.model_id, 4, false) + "-" +
         hex(t.software_version_id, 8, false);
}

Result<fs::path, IoError> save_template(const stores::captures::Captures& store, const SettingsTemplate& t) {
  const fs::path folder = store.root() / kFolder;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return IoError::from_errno(ec.value());
  const std::string base = template_name(t);
  fs::path path;
  // Candidates run base, base-2, base-3: counter 2 tries the plain name and counter 3 appends
  // "-2". The loop stops at a name not in use or at a file already holding the same model, which
  // is then replaced.
  for (unsigned counter = 2;; ++counter) {
    path = folder / (std::string(counter == 2 ? base : base + "-" + std::to_string(counter - 1)) +
                     std::string(kSuffix));
    std::error_code missing;
    (void)fs::symlink_status(path, missing);
    if (missing) break;
    // A file that can't be read or parsed counts as taken, so the search moves on to the next
    // number and does not overwrite it.
    auto stored = read_template(path);
    if (stored && same_model(*stored, t)) break;
  }
  std::string doc = json::write_pretty(t);
  doc += '\n';
  if (auto written = state::atomic::replace(path, doc); !written) return std::move(written).error();
  return path;
}

Result<SettingsTemplate, IoError> read_template(const fs::path& path) {
  // The size cap applies before parsing. A parse failure is turned into an IoError carrying the
  // JSON message, so callers deal with one error type.
  auto text = read_capped(path, kDocumentCap);
  if (!text) return std::move(text).error();
  auto t = json::read<SettingsTemplate>(*text);
  if (!t) return IoError::other(t.error().message());
  return std::move(*t);
}

std::vector<SavedTemplate> templates(const stores::captures::Captures& store) {
  std::vector<SavedTemplate> out;
  std::error_code ec;
  fs::directory_iterator it(store.root() / kFolder, ec);
  // A folder that can't be opened, for instance because nothing has been saved yet, gives an empty
  // list and no error.
  if (ec) return out;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    const fs::path& path = it->path();
    if (!template_file_name(path)) continue;
    auto t = read_template(path);
    // One unreadable or malformed document is left out without hiding the others.
    if (!t) continue;
    std::string name = path.filename().string();
    // template_file_name has already confirmed the suffix, so the subtraction can't wrap below
    // zero.
    name.resize(name.size() - kSuffix.size());
    out.push_back({path, std::move(name), std::move(*t)});
  }
  // Directory order is unspecified, so the list is sorted by name. The comparison is by character
  // and not by number: "spot-10" comes before "spot-2".
  std::stable_sort(out.begin(), out.end(),
                   [](const SavedTemplate& a, const SavedTemplate& b) { return a.name < b.name; });
  return out;
}

Status<IoError> delete_template(const stores::captures::Captures& store, const fs::path& path) {
  const fs::path folder = store.root() / kFolder;
  // The parent is compared as a path, without looking at the disk, so the same folder spelled
  // another way is refused. Paths taken from templates() match because they are built from the
  // same root.
  if (path.parent_path() != folder || !template_file_name(path)) {
    return invalid_input(path.string() + ": not a template in " + folder.string());
  }
  if (::unlink(path.c_str()) != 0) return IoError::last();
  return Unit{};
}

}  // namespace veltrix::tasks::template_
