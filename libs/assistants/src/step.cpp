#include "veltrix/assistants/step.hpp"

#include "veltrix/json/internally_tagged.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::assistants {

namespace step {

const json::Codec& json_codec(const Open*) {
  static const auto record =
      json::Record<Open>("Step::Open", "Open the target with the system.")
          .field("target", &Open::target,
                 "An install link, or the path of the extension bundle file.")
          .struct_variant();
  return record;
}

const json::Codec& json_codec(const Done*) {
  // There are no fields, so the kind is all that gets written.
  static const auto record =
      json::Record<Done>("Step::Done", "Nothing more to do.").struct_variant();
  return record;
}

const json::Codec& json_codec(const Snippet*) {
  static const auto record =
      json::Record<Snippet>("Step::Snippet", "Show the text for the user to paste.")
          .field("text", &Snippet::text, "The server configuration to paste.")
          .struct_variant();
  return record;
}

const json::Codec& json_codec(const Manual*) {
  static const auto record =
      json::Record<Manual>("Step::Manual",
                           "The user removes the bench in the assistant application itself.")
          .struct_variant();
  return record;
}

}  // namespace step

const json::Codec& json_codec(const Step*) {
  // The names carry no types, so they pair with the alternatives of Step by position; changing the
  // order on one side alone would mislabel the steps.
  static const json::InternallyTagged<Step> codec("Step", "What the caller does next.", "kind",
                                                  {"open", "done", "snippet", "manual"});
  return codec;
}

}  // namespace veltrix::assistants
