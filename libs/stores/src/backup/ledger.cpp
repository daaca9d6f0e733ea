/*
 * Keeps the list of written archives as a JSON file in the data folder; read() loads it and save()
 * replaces it whole.
 */
#include "veltrix/stores/backup/ledger.hpp"

#include <system_error>

#include "veltrix/state/atomic/atomic.hpp"
#include "veltrix/state/atomic/file.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::stores::backup {

const json::Codec& json_codec(const Ledger*) {
  static const auto record =
      json::Record<Ledger>("Ledger", "The backup archives this bench wrote.")
          .field("written", &Ledger::written, "Canonical paths of the archives, in the order they were written.");
  return record;
}

// A missing, unreadable or malformed file gives an empty ledger, with no error to tell these
// apart.
Ledger Ledger::read(const std::filesystem::path& data_dir) {
  auto text = state::atomic::read_file(data_dir / kLedgerName);
  if (!text) return {};
  auto ledger = json::read<Ledger>(*text);
  if (!ledger) return {};
  return std::move(ledger).value();
}

// Nothing is merged with the file on disk, so the caller passes the full list, earlier archives
// included.
Status<IoError> Ledger::save(const std::vector<std::string>& written, const std::filesystem::path& data_dir) {
  std::error_code ec;
  std::filesystem::create_directories(data_dir, ec);
  if (ec) return IoError::from_errno(ec.value());
  return state::atomic::replace(data_dir / kLedgerName, json::write_pretty(Ledger{written}));
}

}  // namespace veltrix::stores::backup
