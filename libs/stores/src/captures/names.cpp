/*
 * Builds capture names of the form STAMP[-N]-KIND.EXT inside folders named after a unit, and takes
 * such paths apart again. fresh_name() and order_key() have to agree on this layout, as do
 * uid_folder() and check_kind() on the folder name. The checks look only at the path and do not
 * open the file.
 */
#include "veltrix/stores/captures/names.hpp"

#include <algorithm>
#include <charconv>

#include "veltrix/core/utf8.hpp"
#include "veltrix/state/files/file_error.hpp"
#include "veltrix/state/files/stamp.hpp"

namespace veltrix::stores::captures {

using state::files::invalid_input;
using state::files::stamp;


namespace fs = std::filesystem;

std::string uid_folder(const rdm::Uid& uid) {
  std::string name = uid.to_string();
  std::replace(name.begin(), name.end(), ':', '-');
  return name;
}

fs::path fresh_name(const fs::path& folder, std::string_view stamp, std::string_view kind,
                    std::string_view ext, std::uint32_t n) {
  std::string name(stamp);
  // The first file has no number, which order_key() reads back as 1.
  if (n > 1) name += "-" + std::to_string(n);
  name += '-';
  name += kind;
  name += '.';
  name += ext;
  return folder / name;
}

std::optional<OrderKey> order_key(const fs::path& path) {
  const std::string stem = path.filename().stem().string();
  if (stem.empty() || !core::utf8::is_valid(stem)) return std::nullopt;
  // The last hyphen cuts off the kind and the first one ends the stamp, so neither may contain a
  // hyphen. "S-2-note.json" gives S and 2; "S-note.json" gives S and 1.
  const std::size_t last = stem.rfind('-');
  if (last == std::string::npos) return std::nullopt;
  const std::string_view head = std::string_view(stem).substr(0, last);
  const std::size_t first = head.find('-');
  if (first == std::string_view::npos) return OrderKey{std::string(head), 1};
  std::string_view digits = head.substr(first + 1);
  // from_chars takes no plus sign, so one is removed first.
  if (digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  std::uint32_t n = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The whole text must be a number that fits 32 bits: "2x" and 4294967296 are both refused.
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return OrderKey{std::string(head.substr(0, first)), n};
}

Result<fs::path, IoError> captures_of(const fs::path& path) {
  const fs::path parent = path.parent_path();
  // A bare file name or a file directly under the root has no unit folder to step out of.
  if (parent.empty() || parent == parent.root_path()) {
    return invalid_input(path.string() + " is not in a unit's folder");
  }
  return parent.parent_path();
}

Status<IoError> check_kind(const fs::path& path, std::string_view suffix) {
  const auto refuse = [&] {
    return invalid_input(path.string() + " is not a " + std::string(suffix) + " file in a unit's folder");
  };
  const std::string name = path.filename().string();
  if (name.empty() || !core::utf8::is_valid(name) || !name.ends_with(suffix)) return refuse();
  if (!order_key(path)) return refuse();
  std::string folder = path.parent_path().filename().string();
  if (folder.empty() || !core::utf8::is_valid(folder)) return refuse();
  // Undoes the change made by uid_folder() so that the UID parser can judge the folder name.
  std::replace(folder.begin(), folder.end(), '-', ':');
  if (!rdm::Uid::parse(folder)) return refuse();
  return Unit{};
}

}  // namespace veltrix::stores::captures
