/*
 * Gives an uploader as written or as a phrase for display.
 */
#include "veltrix/client/knowledge/share_uploader.hpp"

namespace veltrix::client {

std::string raw(const knowledge::share::Uploader& uploader) {
  return uploader.written();
}

std::string label(const knowledge::share::Uploader& uploader) {
  using Kind = knowledge::share::Uploader::Kind;
  switch (uploader.kind) {
    case Kind::Manufacturer:
      return "uploaded by the manufacturer";
    case Kind::User:
      return "uploaded by another Share user";
    // Other leaves the switch, so the uploader's own text is used, with a fixed phrase when that
    // is empty.
    case Kind::Other:
      break;
  }
  return uploader.text.empty() ? "uploader not stated" : uploader.text;
}

}  // namespace veltrix::client
