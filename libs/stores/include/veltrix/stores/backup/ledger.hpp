#pragma once
// backup::Ledger: "backups-written.json" in the data folder, the canonical
// paths of the archives this bench wrote, oldest record first. Pruning only
// ever deletes an archive listed here.
//
//   {
//     "written": [
//       "/media/usb/backups/veltrix-backup-20240101T120000Z.zip"
//     ]
//   }
//
// Also read from the positional form [[...]]. Reading never fails: a missing,
// unreadable or malformed ledger is an empty one.

#include <filesystem>
#include <string>
#include <vector>

#include "veltrix/core/io_error.hpp"
#include "veltrix/core/result.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::stores::backup {

inline constexpr const char* kLedgerName = "backups-written.json";

struct Ledger {
  std::vector<std::string> written;

  static Ledger read(const std::filesystem::path& data_dir);
  // Creates the data folder when needed and replaces the ledger atomically.
  static Status<IoError> save(const std::vector<std::string>& written, const std::filesystem::path& data_dir);

  friend bool operator==(const Ledger&, const Ledger&) = default;
};

const json::Codec& json_codec(const Ledger*);

}  // namespace veltrix::stores::backup
