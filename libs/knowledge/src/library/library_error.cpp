/*
 * Builds the library's errors and turns them into text. Each factory sets kind_ and the fields
 * that sentence() reads for that kind, so a factory and its case must change together. sentence()
 * gives English text for each kind, while message() gives a translatable one for Expired alone.
 */
#include "veltrix/knowledge/library/library_error.hpp"

#include "veltrix/json/value_reader.hpp"

namespace veltrix::knowledge::library {

LibraryError LibraryError::io(const std::filesystem::path& path, IoError error) {
  LibraryError e(Kind::Io);
  e.subject_ = path.string();
  e.detail_ = error.message();
  return e;
}
LibraryError LibraryError::json(std::string where, json::Error error) {
  LibraryError e(Kind::Json);
  e.subject_ = std::move(where);
  e.detail_ = error.message();
  return e;
}
// subject_ is taken from error before error is moved into load_; the other way round would read a
// moved-from object. load_ must be set for this kind, as sentence() dereferences it unchecked.
LibraryError LibraryError::load(findings::manufacturer_pids::LoadError error) {
  LibraryError e(Kind::Load);
  e.subject_ = error.path().string();
  e.load_ = std::move(error);
  return e;
}
LibraryError LibraryError::download(std::string url, std::string error) {
  LibraryError e(Kind::Download);
  e.subject_ = std::move(url);
  e.detail_ = std::move(error);
  return e;
}
LibraryError LibraryError::invalid(std::string what, std::string why) {
  LibraryError e(Kind::Invalid);
  e.subject_ = std::move(what);
  e.detail_ = std::move(why);
  return e;
}
// Both arguments are Versions, so a swapped call would compile and turn the sentence around.
LibraryError LibraryError::too_old(Version version, Version oldest) {
  LibraryError e(Kind::TooOld);
  e.version_ = version;
  e.oldest_ = oldest;
  return e;
}
LibraryError LibraryError::timestamp_mismatch(Version version) {
  LibraryError e(Kind::TimestampMismatch);
  e.version_ = version;
  return e;
}
LibraryError LibraryError::expired(Day signed_on, Day expires, Day today) {
  LibraryError e(Kind::Expired);
  e.signed_ = signed_on;
  e.expires_ = expires;
  e.today_ = today;
  return e;
}
LibraryError LibraryError::update_mismatch() { return LibraryError(Kind::UpdateMismatch); }
// Three strings in a row: the file, the hash of the downloaded bytes, then the manifest's hash.
// Swapped hashes would compile and mislead the reader.
LibraryError LibraryError::hash_mismatch(std::string file, std::string got,
                                         std::string expected) {
  LibraryError e(Kind::HashMismatch);
  e.subject_ = std::move(file);
  e.detail_ = std::move(got);
  e.expected_ = std::move(expected);
  return e;
}
LibraryError LibraryError::not_plain_name(std::string entry) {
  LibraryError e(Kind::NotPlainName);
  e.subject_ = std::move(entry);
  return e;
}
LibraryError LibraryError::bad_model_path(std::string entry) {
  LibraryError e(Kind::BadModelPath);
  e.subject_ = std::move(entry);
  return e;
}
LibraryError LibraryError::no_parent(std::string url) {
  LibraryError e(Kind::NoParent);
  e.subject_ = std::move(url);
  return e;
}

std::string LibraryError::sentence() const {
  switch (kind_) {
    case Kind::Io:
    case Kind::Json:
    case Kind::Invalid:
      return subject_ + ": " + detail_;
    case Kind::Load:
      return load_->message();
    case Kind::Download:
      return "fetching " + subject_ + ": " + detail_;
    case Kind::TooOld:
      return "library " + version_.to_string() + " is older than " + oldest_.to_string() +
             ", the oldest this build accepts";
    case Kind::TimestampMismatch:
      return "the library's timestamp does not name manifest " + version_.to_string();
    case Kind::Expired:
      return "the PID library has not been re-signed since " + signed_.to_string() +
             " (it expired " + expires_.to_string() + "; today is " + today_.to_string() + ")";
    case Kind::UpdateMismatch:
      return "the update's manifest is not the one it describes";
    case Kind::HashMismatch:
      return subject_ + ": downloaded file does not match the manifest (sha256 " + detail_ +
             ", expected " + expected_ + ")";
    // The entry failed the name rule and may hold odd characters, so it is shown quoted.
    case Kind::NotPlainName:
      return "manifest entry " + json::debug_quoted(subject_) + " is not a plain file name";
    case Kind::BadModelPath:
      return "manifest model " + json::debug_quoted(subject_) +
             " is not a relative path to a .json file";
    case Kind::NoParent:
      return subject_ + " has no parent directory to serve models/ from";
  }
  // Reached only if kind_ matches no case. With no default label, a compiler can warn when a new
  // Kind is left out of the switch.
  return {};
}

// Empty for each kind but Expired, so a caller needs sentence() to fall back on.
std::optional<text::Message> LibraryError::message() const {
  if (kind_ != Kind::Expired) return std::nullopt;
  // With expiry on day 1000, day 1365 gives 365 and the stale message; day 1366 gives 366 and the
  // clock message, which names today in place of the expiry date.
  if (today_.days - expires_.days <= 365)
    return text::Message("pid-library-stale")
        .arg("signed", signed_.to_string())
        .arg("expires", expires_.to_string());
  return text::Message("pid-library-clock")
      .arg("signed", signed_.to_string())
      .arg("today", today_.to_string());
}

}  // namespace veltrix::knowledge::library
