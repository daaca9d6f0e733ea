#pragma once
// Taking description.xml out of a GDTF archive under hard limits, since the
// files come from anywhere: at most 4 MiB of raw reading while the ZIP
// directory is read, at most 10,000 entries, and at most 16 MiB inflated
// whatever the entry declares. The text must be strict UTF-8.
//
//   auto [cost, text] = read_description(folder / "Fixture.gdtf");
//   if (text) profile = parse_description(*text, path);
//
// The description is the first entry, in directory order, whose last name
// component is "description.xml" in any ASCII case (it may lie in a folder).

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "veltrix/core/result.hpp"
#include "veltrix/knowledge/gdtf/gdtf_error.hpp"

namespace veltrix::knowledge::gdtf {

inline constexpr std::uint64_t kDirectoryReadLimit = 4u << 20;  // 4 MiB
inline constexpr std::uint64_t kDescriptionLimit = 16u << 20;   // 16 MiB
inline constexpr std::uint64_t kMaxEntries = 10000;

// Raw bytes read from one archive. Reads fail with "read limit reached" once
// `read` reaches `limit`; the limit is lifted after the directory is read.
struct ReadMeter {
  std::uint64_t read = 0;
  std::uint64_t limit = kDirectoryReadLimit;
  // The bytes charged for the description: its length, or 16 MiB when it
  // could not be taken; 0 when reading failed before that.
  std::uint64_t inflated = 0;
};

// description.xml of an archive held in memory (a download being checked).
Result<std::string, GdtfError> open_description(std::span<const std::uint8_t> archive,
                                                ReadMeter& meter);

struct DescriptionRead {
  std::uint64_t cost = 0;  // inflated plus the raw reading, the latter at most 4 MiB
  Result<std::string, GdtfError> text;
};

// Opens the file and takes its description; cost 0 when it cannot be opened.
DescriptionRead read_description(const std::filesystem::path& file);

}  // namespace veltrix::knowledge::gdtf
