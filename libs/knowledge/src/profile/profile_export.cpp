/*
 * Describes to the JSON layer how a finished profile export is written and read. The one function
 * builds a record that ties each JSON key to a member, and callers reach it by overload on the
 * pointer type. The three lists of problems are optional on reading, while the model file, its
 * path and its uid are not given a default.
 */
#include "veltrix/knowledge/profile/profile_export.hpp"

#include "veltrix/json/record.hpp"

namespace veltrix::knowledge::profile {

// The pointer only selects this overload by type and is never read, so a null one will do.
const json::Codec& json_codec(const ProfileExport*) {
  using T = ProfileExport;
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // between calls.
  static const auto record =
      json::Record<T>("ProfileExport",
                      "The result of [`capture_profile`]: the file, where it belongs, and what\n"
                      "a UI needs to decide whether to offer it.")
          .field("uid", &T::uid)
          .field("model", &T::model,
                 "\"MAC Aura, software 1.8.0\" — for a UI that wants to say what it is\n"
                 "about to write.")
          .field("file", &T::file)
          .field("suggested_path", &T::suggested_path,
                 "`<brand>/<model>.json`, the path under the library's `models/`\n"
                 "directory: the brand slugged as its table file is, the model slugged\n"
                 "from DEVICE_MODEL_DESCRIPTION, or `model-NNNN` from the ID.")
          .field("problems", &T::problems,
                 "Why this cannot be published, if it cannot. Empty is the normal\n"
                 "case; a UI offers the model file only when it is.")
          .defaulted()
          .field("warnings", &T::warnings,
                 "Things a curator should settle before merging — the brand check —\n"
                 "which are not reasons to withhold it.")
          .defaulted()
          .field("read_problems", &T::read_problems,
                 "Per-PID failures met on the way: a personality the fixture would not\n"
                 "describe, a sensor definition that came back malformed. The model file\n"
                 "is still whole where the fixture answered, and these say where it is\n"
                 "not.")
          .defaulted();
  return record;
}

}  // namespace veltrix::knowledge::profile
