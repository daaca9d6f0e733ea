#pragma once
// MetadataError: why a parameter description could not be read, resolved,
// sized or used to decode parameter data. The one error of the metadata module.

#include <cstdint>
#include <string>

#include "veltrix/rdm/pid/metadata/command_key.hpp"

namespace veltrix::rdm::pid::metadata {

class MetadataError {
 public:
  enum class Kind : std::uint8_t {
    Unreadable,      // the description text could not be read
    BadRef,          // a "$ref" that points at no field
    CircularRef,     // too many "$ref" hops, or duplicated commands in a loop
    TooDeep,         // fields nest more than MAX_NESTING deep
    TooManyFields,   // a walk visits more than MAX_FIELDS fields
    TooMuchText,     // a walk's result holds more than MAX_TEXT_BYTES of text
    EndlessList,     // a list item took no bytes
    MissingCommand,  // the command asked for is absent
    Short,           // parameter data ran out inside a field
  };

  // `message` is the whole sentence, shown unchanged.
  static MetadataError unreadable(std::string message) {
    return {Kind::Unreadable, std::move(message)};
  }
  // `ref` is the reference text as written.
  static MetadataError bad_ref(std::string ref) { return {Kind::BadRef, std::move(ref)}; }
  // `at` is a reference text or a command name.
  static MetadataError circular_ref(std::string at) { return {Kind::CircularRef, std::move(at)}; }
  static MetadataError too_deep() { return {Kind::TooDeep, {}}; }
  static MetadataError too_many_fields() { return {Kind::TooManyFields, {}}; }
  static MetadataError too_much_text() { return {Kind::TooMuchText, {}}; }
  // `list` is the list field's name as field_name gives it.
  static MetadataError endless_list(std::string list) {
    return {Kind::EndlessList, std::move(list)};
  }
  static MetadataError missing_command(CommandKey key) {
    MetadataError e{Kind::MissingCommand, {}};
    e.key_ = key;
    return e;
  }
  // Field `field` needed `missing` more bytes than the `left` it had.
  static MetadataError short_data(std::string field, std::uint64_t missing, std::uint64_t left) {
    MetadataError e{Kind::Short, std::move(field)};
    e.missing_ = missing;
    e.left_ = left;
    return e;
  }

  Kind kind() const { return kind_; }
  // The message, reference text, command name, list or field name carried.
  const std::string& text() const { return text_; }
  CommandKey key() const { return key_; }
  std::uint64_t missing() const { return missing_; }
  std::uint64_t left() const { return left_; }

  // The error's sentence.
  std::string message() const;

  friend bool operator==(const MetadataError&, const MetadataError&) = default;

 private:
  MetadataError(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}

  Kind kind_;
  std::string text_;
  CommandKey key_ = CommandKey::GetRequest;
  std::uint64_t missing_ = 0;
  std::uint64_t left_ = 0;
};

}  // namespace veltrix::rdm::pid::metadata
