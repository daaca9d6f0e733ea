#pragma once
// How the captures store names its folders and files, and the order of
// stored file names. Pure functions of their arguments; none touches the disk
// or fails.
//
//   uid_folder(Uid{0x7FF1, 0x2A})                        == "7FF1-0000002A"
//   fresh_name(dir, "20231114T221320Z", "note", "json", 1) == dir / "20231114T221320Z-note.json"
//   fresh_name(dir, "20231114T221320Z", "note", "json", 2) == dir / "20231114T221320Z-2-note.json"
//   order_key("20240102T030405Z-2-snapshot.json")         == OrderKey{"20240102T030405Z", 2}
//   order_key("notes.json")                               == none

#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "veltrix/core/io_error.hpp"
#include "veltrix/core/result.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::stores::captures {


// A unit's folder name: its UID's text with the colon made a hyphen.
std::string uid_folder(const rdm::Uid& uid);

// Candidate n (from 1) of a fresh name in `folder`: "{stamp}-{kind}.{ext}",
// then "{stamp}-{n}-{kind}.{ext}" for n = 2, 3, ...
std::filesystem::path fresh_name(const std::filesystem::path& folder, std::string_view stamp,
                                 std::string_view kind, std::string_view ext, std::uint32_t n);

// Where a stored file stands among files of the same folder: its stamp, then
// its fresh-name number (1 for an unnumbered name). Compared stamp text first.
struct OrderKey {
  std::string stamp;
  std::uint32_t n = 1;
  friend auto operator<=>(const OrderKey&, const OrderKey&) = default;
};

// The key of a file name of the fresh-name scheme ("{head}-{kind}.{ext}", the
// head "{stamp}" or "{stamp}-{n}" with n an unsigned 32-bit decimal, a "+"
// allowed before it); none for any other name, or one that is not UTF-8.
std::optional<OrderKey> order_key(const std::filesystem::path& path);
// (std::optional's own ordering puts a name without a key before every other.)

// The store a file of a unit's folder belongs to: the parent of its parent.
// A path without a grandparent is refused with invalid input
// "{path} is not in a unit's folder".
Result<std::filesystem::path, IoError> captures_of(const std::filesystem::path& path);

// Whether `path` is a file of one kind in a unit's folder: its name ends with
// `suffix` ("-monitor.jsonl") and has an order key, and its folder's name
// with hyphens made colons reads as a UID (either case). Otherwise invalid
// input "{path} is not a {suffix} file in a unit's folder".
Status<IoError> check_kind(const std::filesystem::path& path, std::string_view suffix);

}  // namespace veltrix::stores::captures
