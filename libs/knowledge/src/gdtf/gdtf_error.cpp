/*
 * Builds the error values for a GDTF file that could not be read, and words them for display. Each
 * named constructor fixes the kind and fills only the payload that kind needs: a text, a count, or
 * both for TooMany. message() later reads the same fields back by kind, so a constructor and its
 * case must agree on what the count or text means.
 */
#include "veltrix/knowledge/gdtf/gdtf_error.hpp"

namespace veltrix::knowledge::gdtf {

GdtfError GdtfError::io(IoError error) {
  GdtfError e(Kind::Io);
  e.text_ = error.message();
  return e;
}

GdtfError GdtfError::zip(std::string reader_error) {
  GdtfError e(Kind::Zip);
  e.text_ = std::move(reader_error);
  return e;
}

GdtfError GdtfError::xml(std::string reader_error) {
  GdtfError e(Kind::Xml);
  e.text_ = std::move(reader_error);
  return e;
}

GdtfError GdtfError::inflates(std::uint64_t bytes) {
  GdtfError e(Kind::Inflates);
  e.count_ = bytes;
  return e;
}

GdtfError GdtfError::too_deep(std::uint64_t levels) {
  GdtfError e(Kind::TooDeep);
  e.count_ = levels;
  return e;
}

GdtfError GdtfError::too_many_references(std::uint64_t count) {
  GdtfError e(Kind::TooManyReferences);
  e.count_ = count;
  return e;
}

GdtfError GdtfError::too_many(std::uint64_t count, std::string what) {
  GdtfError e(Kind::TooMany);
  e.count_ = count;
  e.text_ = std::move(what);
  return e;
}

// The count here is what the archive holds, since the message says "it holds n files"; the other
// counted kinds word theirs as a limit that was passed.
GdtfError GdtfError::too_many_files(std::uint64_t entries) {
  GdtfError e(Kind::TooManyFiles);
  e.count_ = entries;
  return e;
}

std::string GdtfError::message() const {
  const std::string n = std::to_string(count_);
  switch (kind_) {
    case Kind::Io: return text_;
    case Kind::Zip: return "not a readable GDTF container: " + text_;
    case Kind::NoDescription: return "no description.xml in the archive";
    case Kind::Xml: return "description.xml is not valid XML: " + text_;
    case Kind::NoFixtureType: return "description.xml has no <FixtureType>";
    // The count is in bytes and the division drops the remainder: 67108864 gives "64 MiB", while
    // anything under 1048576 would read as "0 MiB".
    case Kind::Inflates:
      return "description.xml inflates past " + std::to_string(count_ / 1048576) +
             " MiB, so it was not read";
    case Kind::TooDeep:
      return "description.xml nests its geometry deeper than " + n + " levels, so it was not read";
    case Kind::TooManyReferences:
      return "description.xml places more than " + n + " geometry references, so it was not read";
    case Kind::SecondFixtureType:
      return "description.xml declares more than one <FixtureType>, which GDTF does not allow, "
             "so it was not read";
    case Kind::TooMany:
      return "description.xml declares more than " + n + " " + text_ + ", so it was not read";
    case Kind::DirectoryTooLarge:
      return "its zip directory is larger than a GDTF's ever is, so it was not read";
    case Kind::TooManyFiles:
      return "it holds " + n + " files, more than a GDTF ever does, so it was not read";
  }
  // Reached only when kind_ matches none of the cases above.
  return text_;
}

}  // namespace veltrix::knowledge::gdtf
