#pragma once
// ZipArchive: a ZIP archive built in memory (libzip), so that a file is only
// ever placed whole. Entries keep the order they are added in; every one is
// dated 1980-01-01 00:00 whatever the time of writing, so the same content
// gives the same bytes.
//
//   ZipArchive archive;
//   archive.add("report.txt", text);                  // no permissions recorded
//   archive.add("server/run", binary, 0100755);       // a Unix mode
//   auto bytes = archive.finish();                    // or the writer's message

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/core/result.hpp"

struct zip;
struct zip_source;

namespace veltrix::state::zip {

class ZipArchive {
 public:
  ZipArchive();
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // A file deflated at level 6; with `unix_mode` (e.g. 0100644) the entry
  // records it as made on Unix, else as made on MS-DOS with no permissions.
  void add(const std::string& name, std::string content,
           std::optional<std::uint32_t> unix_mode = std::nullopt);
  // A folder entry ("name/"), stored, with its Unix mode (e.g. 040755).
  void add_folder(const std::string& name, std::uint32_t unix_mode);

  // The finished archive's bytes, or the writer's message (also for an
  // earlier failure of add).
  Result<std::string, std::string> finish();

 private:
  void fail();
  // Dates entry `index` and records its mode; false on failure.
  bool describe(std::uint64_t index, std::optional<std::uint32_t> unix_mode);

  ::zip_source* source_ = nullptr;
  ::zip* zip_ = nullptr;
  std::vector<std::unique_ptr<std::string>> contents_;
  std::string failure_;
};

}  // namespace veltrix::state::zip
