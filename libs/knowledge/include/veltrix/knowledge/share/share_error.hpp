#pragma once
// ShareError: a failure of the GDTF Share client, one sentence per case.
// ShareTransportError: the failure of one request to the service.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "veltrix/core/io_error.hpp"
#include "veltrix/state/secrets/secrets.hpp"

namespace veltrix::knowledge::share {

class ShareTransportError {
 public:
  enum class Kind : std::uint8_t {
    NotSignedIn,  // the service answered 401 or 403
    Failed,       // anything else, with the HTTP client's description
  };
  static ShareTransportError not_signed_in() { return ShareTransportError(Kind::NotSignedIn, {}); }
  static ShareTransportError failed(std::string description) {
    return ShareTransportError(Kind::Failed, std::move(description));
  }
  Kind kind() const { return kind_; }
  // "not signed in to the GDTF Share", or the description.
  std::string message() const {
    return kind_ == Kind::NotSignedIn ? "not signed in to the GDTF Share" : text_;
  }
  friend bool operator==(const ShareTransportError&, const ShareTransportError&) = default;

 private:
  ShareTransportError(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}
  Kind kind_;
  std::string text_;
};

class ShareError {
 public:
  enum class Kind : std::uint8_t { NotSignedIn, Rejected, Transport, Answer, Io, NotGdtf, Secret };

  // "no GDTF Share account is signed in on this bench"
  static ShareError not_signed_in() { return ShareError(Kind::NotSignedIn); }
  // "the GDTF Share rejected the sign-in" and ": {message}" when it is not blank.
  static ShareError rejected(std::optional<std::string> message);
  // "{request}: {transport error}"; requests are "login.php", "getList.php", "downloadFile.php".
  static ShareError transport(std::string request, ShareTransportError error);
  // "{request}: {text}"
  static ShareError answer(std::string request, std::string text);
  // "{path}: {error}"
  static ShareError io(std::filesystem::path path, IoError error);
  // "revision {rid} did not arrive as a readable GDTF: {error}"
  static ShareError not_gdtf(std::uint64_t rid, std::string error);
  // The store's own text.
  static ShareError secret(const state::secrets::SecretError& error);

  Kind kind() const { return kind_; }
  const std::filesystem::path& path() const { return path_; }
  // Io only.
  const std::optional<IoError>& io_error() const { return io_; }
  // Transport only.
  const std::optional<ShareTransportError>& transport_error() const { return transport_; }
  std::string message() const;

 private:
  explicit ShareError(Kind kind) : kind_(kind) {}
  Kind kind_;
  std::string request_;  // Transport, Answer
  std::string text_;     // Rejected's message, Answer's text, NotGdtf's error, Secret's text
  std::uint64_t rid_ = 0;
  std::filesystem::path path_;
  std::optional<IoError> io_;
  std::optional<ShareTransportError> transport_;
};

}  // namespace veltrix::knowledge::share
