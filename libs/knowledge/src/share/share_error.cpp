/*
 * Builds the errors of the GDTF Share code and puts them into words. Each factory fills just the
 * fields its kind needs, and message reads back the same fields for that kind. A new kind
 * therefore needs both a factory and a case in message that agree on the fields.
 */
#include "veltrix/knowledge/share/share_error.hpp"

#include "veltrix/core/utf8.hpp"

namespace veltrix::knowledge::share {

ShareError ShareError::rejected(std::optional<std::string> message) {
  ShareError e(Kind::Rejected);
  // A blank message counts as none, so message then gives the short sentence without a dangling
  // colon.
  if (message && !core::utf8::trim_white_space(*message).empty()) e.text_ = std::move(*message);
  return e;
}

ShareError ShareError::transport(std::string request, ShareTransportError error) {
  ShareError e(Kind::Transport);
  e.request_ = std::move(request);
  e.transport_ = std::move(error);
  return e;
}

ShareError ShareError::answer(std::string request, std::string text) {
  ShareError e(Kind::Answer);
  e.request_ = std::move(request);
  e.text_ = std::move(text);
  return e;
}

ShareError ShareError::io(std::filesystem::path path, IoError error) {
  ShareError e(Kind::Io);
  e.path_ = std::move(path);
  e.io_ = std::move(error);
  return e;
}

ShareError ShareError::not_gdtf(std::uint64_t rid, std::string error) {
  ShareError e(Kind::NotGdtf);
  e.rid_ = rid;
  e.text_ = std::move(error);
  return e;
}

// Keeps only the text of the error, not the error itself.
ShareError ShareError::secret(const state::secrets::SecretError& error) {
  ShareError e(Kind::Secret);
  e.text_ = error.message();
  return e;
}

std::string ShareError::message() const {
  switch (kind_) {
    case Kind::NotSignedIn:
      return "no GDTF Share account is signed in on this bench";
    case Kind::Rejected:
      return text_.empty() ? "the GDTF Share rejected the sign-in"
                           : "the GDTF Share rejected the sign-in: " + text_;
    case Kind::Transport:
      // transport_ is dereferenced unchecked; the transport factory is what fills it, as io does
      // for io_.
      return request_ + ": " + transport_->message();
    case Kind::Answer:
      return request_ + ": " + text_;
    case Kind::Io:
      return path_.string() + ": " + io_->message();
    case Kind::NotGdtf:
      return "revision " + std::to_string(rid_) + " did not arrive as a readable GDTF: " + text_;
    case Kind::Secret:
      // The stored text is already complete, so it leaves the switch and is returned without a
      // prefix.
      break;
  }
  return text_;
}

}  // namespace veltrix::knowledge::share
