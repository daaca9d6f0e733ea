#include "veltrix/rdm/pid/metadata/metadata_error.hpp"

#include "veltrix/rdm/pid/metadata/walk.hpp"

namespace veltrix::rdm::pid::metadata {

std::string MetadataError::message() const {
  switch (kind_) {
    case Kind::Unreadable:
      return text_;
    case Kind::BadRef:
      return "$ref \"" + text_ + "\" does not point at a field in this description";
    case Kind::CircularRef:
      return "circular reference at \"" + text_ + "\"";
    case Kind::TooDeep:
      return "fields nest more than " + std::to_string(MAX_NESTING) +
             " deep (a field that contains itself, through a $ref)";
    case Kind::TooManyFields:
      return "the description expands to more than " + std::to_string(MAX_FIELDS) + " fields";
    case Kind::TooMuchText:
      return "the description, read, comes to more than " + std::to_string(MAX_TEXT_BYTES / 1024) +
             " KiB of text";
    case Kind::EndlessList:
      return "list \"" + text_ + "\" has an item that takes no bytes, so the list never ends";
    case Kind::MissingCommand:
      return "the description has no " + std::string(name(key_));
    case Kind::Short:
      return "field \"" + text_ + "\" needs " + std::to_string(missing_) + " more byte(s), " +
             std::to_string(left_) + " left";
  }
  return text_;
}

}  // namespace veltrix::rdm::pid::metadata
