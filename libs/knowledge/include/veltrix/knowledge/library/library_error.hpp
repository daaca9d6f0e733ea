#pragma once
// LibraryError: the one error of the parameter library, one case per failure,
// each rendering one sentence (`sentence()`). Only Expired also carries a
// structured message (`message()`), the one failure shown to the user:
// "pid-library-stale" up to 365 days past expiry, "pid-library-clock" beyond
// (the computer's date is then the likelier fault).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "veltrix/core/io_error.hpp"
#include "veltrix/knowledge/library/day.hpp"
#include "veltrix/knowledge/library/version.hpp"
#include "veltrix/findings/manufacturer_pids/load_error.hpp"
#include "veltrix/text/message.hpp"
#include "veltrix/json/error.hpp"

namespace veltrix::knowledge::library {

class LibraryError {
 public:
  enum class Kind : std::uint8_t {
    Io,                 // "{path}: {system error}"
    Json,               // "{path or address}: {reader's error}"
    Load,               // the table loader's sentence
    Download,           // "fetching {url}: {error}"
    Invalid,            // "{what}: {why}"
    TooOld,             // "library {version} is older than {oldest}, the oldest this build accepts"
    TimestampMismatch,  // "the library's timestamp does not name manifest {version}"
    Expired,            // "the PID library has not been re-signed since {signed} (...)"
    UpdateMismatch,     // "the update's manifest is not the one it describes"
    HashMismatch,       // "{file}: downloaded file does not match the manifest (...)"
    NotPlainName,       // "manifest entry \"{entry}\" is not a plain file name"
    BadModelPath,       // "manifest model \"{entry}\" is not a relative path to a .json file"
    NoParent,           // "{url} has no parent directory to serve models/ from"
  };

  static LibraryError io(const std::filesystem::path& path, IoError error);
  static LibraryError json(std::string where, json::Error error);
  static LibraryError load(findings::manufacturer_pids::LoadError error);
  static LibraryError download(std::string url, std::string error);
  static LibraryError invalid(std::string what, std::string why);
  static LibraryError too_old(Version version, Version oldest);
  static LibraryError timestamp_mismatch(Version version);
  static LibraryError expired(Day signed_on, Day expires, Day today);
  static LibraryError update_mismatch();
  static LibraryError hash_mismatch(std::string file, std::string got, std::string expected);
  static LibraryError not_plain_name(std::string entry);
  static LibraryError bad_model_path(std::string entry);
  static LibraryError no_parent(std::string url);

  Kind kind() const { return kind_; }
  // The path, address, file, what or entry the error names (empty for the
  // cases that name none).
  const std::string& subject() const { return subject_; }

  std::string sentence() const;
  // Expired only.
  std::optional<text::Message> message() const;

 private:
  explicit LibraryError(Kind kind) : kind_(kind) {}

  Kind kind_;
  std::string subject_;
  std::string detail_;  // system, reader or fetch error; why; got digest
  std::string expected_;
  std::optional<findings::manufacturer_pids::LoadError> load_;
  Version version_, oldest_;
  Day signed_, expires_, today_;
};

}  // namespace veltrix::knowledge::library
