/*
 * Builds the sentence shown for an error from its kind, where the subject is the application, path
 * or command concerned and the detail is the underlying reason.
 */
#include "veltrix/assistants/error.hpp"

namespace veltrix::assistants {

std::string Error::message() const {
  switch (kind_) {
    case Kind::NotInstalled:
      return subject_ + " is not installed on this machine";
    case Kind::NoBundle:
      return "this build has no Desktop Extension bundle to install";
    case Kind::NoHome:
      return "no home directory";
    case Kind::Io:
      return subject_ + ": " + detail_;
    case Kind::NotJson:
      return subject_ + ": not valid JSON: " + detail_;
    case Kind::CommandFailed:
      return "`" + subject_ + "` failed: " + detail_;
  }
  // Reached only if kind_ holds none of the enumerators above.
  return {};
}

}  // namespace veltrix::assistants
