#pragma once
// gdtf::GdtfError: why one GDTF file could not be read. Its sentence is what
// the bench shows and stores for the file ("not a readable GDTF container:
// ...", "description.xml inflates past 16 MiB, so it was not read", ...).

#include <cstdint>
#include <string>

#include "veltrix/core/io_error.hpp"

namespace veltrix::knowledge::gdtf {

class GdtfError {
 public:
  enum class Kind : std::uint8_t {
    Io,
    Zip,
    NoDescription,
    Xml,
    NoFixtureType,
    Inflates,
    TooDeep,
    TooManyReferences,
    SecondFixtureType,
    TooMany,
    DirectoryTooLarge,
    TooManyFiles,
  };

  static GdtfError io(IoError error);
  static GdtfError zip(std::string reader_error);
  static GdtfError no_description() { return GdtfError(Kind::NoDescription); }
  static GdtfError xml(std::string reader_error);
  static GdtfError no_fixture_type() { return GdtfError(Kind::NoFixtureType); }
  static GdtfError inflates(std::uint64_t bytes);
  static GdtfError too_deep(std::uint64_t levels);
  static GdtfError too_many_references(std::uint64_t count);
  static GdtfError second_fixture_type() { return GdtfError(Kind::SecondFixtureType); }
  // `what`: "DMX modes", "DMX channels", "personalities", "firmware versions".
  static GdtfError too_many(std::uint64_t count, std::string what);
  static GdtfError directory_too_large() { return GdtfError(Kind::DirectoryTooLarge); }
  static GdtfError too_many_files(std::uint64_t entries);

  Kind kind() const { return kind_; }
  std::uint64_t count() const { return count_; }
  // The sentence shown for the file.
  std::string message() const;

  friend bool operator==(const GdtfError&, const GdtfError&) = default;

 private:
  explicit GdtfError(Kind kind) : kind_(kind) {}
  Kind kind_;
  std::string text_;  // the I/O, ZIP or XML error's text; the noun of TooMany
  std::uint64_t count_ = 0;
};

}  // namespace veltrix::knowledge::gdtf
